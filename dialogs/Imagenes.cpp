#include "dialogs/Imagenes.h"

#include <QPainter>
#include <QSvgRenderer>

static void RegistraRecursos()
{
    // The resources live in a static library: nothing else would pull them into the program.
    Q_INIT_RESOURCE(dialogos);
}

namespace {

QImage Dibuja(const QString &Nombre, int Lado)
{
    QImage imagen(Lado, Lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/dialogos/") + Nombre + QStringLiteral(".svg"));
    if (svg.isValid()) {
        QPainter p(&imagen);
        svg.render(&p);
    }
    return imagen.convertToFormat(QImage::Format_ARGB32);
}

ListaImagenes DibujaLista(std::initializer_list<const char *> Nombres, int Lado)
{
    RegistraRecursos();
    ListaImagenes lista;
    for (const char *nombre : Nombres)
        lista.append(Dibuja(QString::fromLatin1(nombre), Lado));
    return lista;
}

} // namespace

ListaImagenes ImagenesBotonesMensaje()
{
    return DibujaLista({"boton_Dunny", "boton_Aceptar", "boton_Cancelar", "boton_Abortar", "boton_Reintentar",
                        "boton_Ignorar", "boton_Si", "boton_No"},
                       20);
}

ListaImagenes IconosMensaje()
{
    return DibujaLista({"icono_cruz", "icono_error", "icono_pregunta", "icono_advertencia", "icono_informacion"}, 42);
}
