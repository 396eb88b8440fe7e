/*
 * Answers --help and --version by writing UTF-8 text to standard output. It also builds the help
 * lines that say where the program keeps its files, taken from UbicacionArchivos and the engine
 * configuration file's name. The installed layout and the build-tree layout describe the
 * workstation folder and the report template differently.
 */
#include "platform/LineaComandos.h"

#include "platform/ConfigMotor.h"
#include "platform/Ubicacion.h"

#include <QDir>

#include <cstdio>
#include <cstring>

#ifndef TZM_VERSION
// A build that defines no version still prints "<Programa> 0" for --version.
#define TZM_VERSION "0"
#endif

int AtiendeAyudaVersion(int argc, char *argv[], const QString &Programa, const QString &Ayuda)
{
    // The first argument that matches either option decides, and the rest are not looked at. So
    // "prog x --version --help" prints only the version, and an argument that matches neither
    // option is skipped.
    for (int i = 1; i < argc; ++i) {
        QString texto;
        if (std::strcmp(argv[i], "--help") == 0)
            texto = Ayuda;
        else if (std::strcmp(argv[i], "--version") == 0)
            texto = QStringLiteral("%1 %2\n").arg(Programa, QStringLiteral(TZM_VERSION));
        else
            continue;
        const QByteArray bytes = texto.toUtf8();
        // The text is written as its UTF-8 bytes, with no locale conversion, and flushed before
        // returning.
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        std::fflush(stdout);
        return 0;
    }
    return -1;
}

QString AyudaUbicaciones()
{
    const Ubicaciones &u = UbicacionArchivos();
    const QString estacion = QDir::toNativeSeparators(u.Estacion);
    QString texto = QStringLiteral("Archivos:\n");
    if (u.Instalado)
        texto += QStringLiteral("  %1\n      carpeta de la estación, compartida por root y el grupo planteladmin\n")
                     .arg(estacion);
    else
        texto += QStringLiteral("  %1\n      carpeta del programa (árbol de compilación)\n").arg(estacion);
    texto += QStringLiteral("  %1/SERVER.TXT\n      bases de datos conocidas de la estación\n").arg(estacion);
    texto += QStringLiteral("  %1/REPORTES/REP_ESTADO_RINS.QR2\n      plantilla del reporte de estado editada")
                 .arg(estacion);
    // Only the installed layout has a shipped copy of the template to fall back on. In a build
    // tree the line just ends.
    if (u.Instalado)
        texto += QStringLiteral("; sin ella, la instalada:\n  %1/REPORTES/REP_ESTADO_RINS.QR2\n")
                     .arg(QDir::toNativeSeparators(u.Compartidos));
    else
        texto += QLatin1Char('\n');
    texto += QStringLiteral("  %1/TZMIMAGE.DAT\n      esquema de colores (TZMIMAGE.<estación> con ESTACION)\n")
                 .arg(estacion);
    texto += QStringLiteral("  %1\n      configuración del motor de datos\n")
                 .arg(QDir::toNativeSeparators(ArchivoConfigMotor()));
    texto += QStringLiteral("  DirTemp.txt, *.VAR\n      en la carpeta donde se inicia el programa: carpetas de "
                            "trabajo y contraseña de SYSDBA (IBPASSENC.VAR, IBPass.VAR)\n");
    return texto;
}
