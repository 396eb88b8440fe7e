// DisenaReporte [plantilla]: the report template designer. Without an argument it starts with
// a new template; with one it opens that file (a file that cannot be read is reported and the
// designer starts empty).
#include "common/Texto.h"
#include "designer/VentanaDiseno.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Esquema.h"
#include "platform/Estacion.h"

#include <QStringList>

int main(int argc, char *argv[])
{
    // The workstation code chooses the colour scheme file, as in the wizard.
    IniciaEstacion();
    IniciaTexto();
    AplicacionTzm app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DisenaReporte"));
    CargaEsquema();

    disenador::VentanaDiseno ventana;
    const QStringList argumentos = QCoreApplication::arguments();
    ventana.show();
    if (argumentos.size() > 1)
        ventana.Abre(argumentos.at(1));
    return app.exec();
}
