// DisenaReporte [plantilla]: the report template designer. Without an argument it starts with
// a new template; with one it opens that file (a file that cannot be read is reported and the
// designer starts empty).
#include "common/Texto.h"
#include "designer/VentanaDiseno.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/SalirAlMostrar.h"
#include "dialogs/Esquema.h"
#include "platform/Estacion.h"
#include "platform/LineaComandos.h"
#include "platform/Ubicacion.h"

#include <QDir>
#include <QStringList>

namespace {

QString Ayuda()
{
    const Ubicaciones &u = UbicacionArchivos();
    QString texto = QStringLiteral(
        "Uso: disenareporte [OPCIÓN] [PLANTILLA]\n"
        "\n"
        "DisenaReporte, el diseñador de plantillas de reporte (.QR2) de InstalaPlantel: bandas y\n"
        "etiquetas a escala, propiedades, revisión de la plantilla del reporte de estado y vista\n"
        "preliminar con datos de muestra. Sin PLANTILLA empieza una plantilla nueva.\n"
        "\n"
        "Opciones:\n"
        "  --help       muestra esta ayuda y termina\n"
        "  --version    muestra la versión y termina\n"
        "\n");
    texto += AyudaUbicaciones();
    if (u.Instalado)
        texto += QStringLiteral(
                     "\nLa plantilla instalada es de sólo lectura: \"Guardar\" la guarda como la copia de la\n"
                     "estación, %1/REPORTES/REP_ESTADO_RINS.QR2, que es la que usa el asistente.\n")
                     .arg(QDir::toNativeSeparators(u.Estacion));
    texto += QStringLiteral("\nVariables de entorno:\n"
                            "  ESTACION         código de la estación (elige el esquema de colores)\n");
    return texto;
}

}   // namespace

int main(int argc, char *argv[])
{
    if (const int opcion = AtiendeAyudaVersion(argc, argv, QStringLiteral("DisenaReporte"), Ayuda()); opcion >= 0)
        return opcion;
    // The workstation code chooses the colour scheme file, as in the wizard.
    IniciaEstacion();
    IniciaTexto();
    AplicacionTzm app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DisenaReporte"));
    QGuiApplication::setDesktopFileName(QStringLiteral("mx.quenda.disenareporte"));
    CargaEsquema();

    disenador::VentanaDiseno ventana;
    SalirAlMostrarSiSePide(&ventana);
    const QStringList argumentos = QCoreApplication::arguments();
    ventana.show();
    if (argumentos.size() > 1)
        ventana.Abre(argumentos.at(1));
    return app.exec();
}
