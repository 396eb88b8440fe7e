// Writes every export of two sample reports into a folder: "muestra", the status report of a
// campus on the shipped template (accents, "ñ" and "€", the code "00123", 120 rows with bold
// headings, right-aligned counts, dates and times, over-long texts and a forced new page), and
// "hostil", captions with markup characters, quotes, a line break, a tab and a long word.
// Not a test: bench/report/compara_exportaciones.py opens the files with other programs and
// compares them with the PDF.
#include "Ayuda.h"

#include "report/Exportacion.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace reporte;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <carpeta>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    try {
        const std::pair<QString, Documento> muestras[] = {
            {QStringLiteral("muestra"),
             prueba::ReportePlantel(QStringLiteral(TZM_FUENTES "/resources/REPORTES/REP_ESTADO_RINS.QR2"))},
            {QStringLiteral("hostil"), prueba::ReporteHostil()},
        };
        for (const auto &[nombre, doc] : muestras)
            for (const DescripcionFormato &f : FormatosExportacion())
                for (const QString &archivo :
                     ExportaDocumento(doc, f.formato, dir.filePath(nombre + QLatin1Char('.') + f.extension)))
                    std::printf("%s\n", qPrintable(archivo));
    } catch (const ErrorReporte &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
