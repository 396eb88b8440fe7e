#include "dialogs/Imagenes.h"

#include "startup/Dm_Sistema.h"

// Drawn from resources/dialogs/*.svg into two sheets when the program is built (dialogs/CMakeLists.txt)
ListaImagenes ImagenesBotonesMensaje()
{
    return ImagenesDeHoja(QStringLiteral(":/hoja_dialogos/botones.argb"), 8, 20);
}

ListaImagenes IconosMensaje()
{
    return ImagenesDeHoja(QStringLiteral(":/hoja_dialogos/iconos.argb"), 5, 42);
}
