// Writes every export of the status report of a demo counting database into a folder, as a user
// gets it: the periods generated (dates and times of today), the shipped template, no campus
// data typed yet. Not a benchmark: bench/report/compara_exportaciones.py makes the database
// (sql/crea_base.sh ... demo S), runs this and compares the files with the PDF.
//
//     report_muestra_estado_demo DEMOCONTEO.FDB CARPETA
#include "database/BaseDatos.h"
#include "database/DatosSistema.h"
#include "report/Exportacion.h"
#include "report/Plantilla.h"
#include "wizard/Generacion.h"
#include "wizard/ReporteEstado.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s <base> <carpeta>\n", argv[0]);
        return 2;
    }
    bd::DatosSistema datos;
    bd::registraDatosSistema(&datos);
    int resultado = 0;
    try {
        bd::Conexion::Parametros p;
        p.servidor = argv[1];
        datos.DB_Datos.abre(p);
        const auto generados = GeneraPeriodos();
        if (!generados) {
            std::fprintf(stderr, "no se pudieron generar los periodos\n");
            resultado = 1;
        } else {
            std::fprintf(stderr, "periodos generados: %s; ampliados: %s\n", generados->Generados.c_str(),
                         generados->Ampliados.c_str());
            TReporteEstado reporte;
            const reporte::Documento doc = reporte.Compone(
                reporte::LeePlantilla(QStringLiteral(TZM_FUENTES "/resources/REPORTES/REP_ESTADO_RINS.QR2")));
            const QDir dir(QString::fromLocal8Bit(argv[2]));
            for (const reporte::DescripcionFormato &f : reporte::FormatosExportacion())
                for (const QString &archivo :
                     reporte::ExportaDocumento(doc, f.formato, dir.filePath(QStringLiteral("demo.") + f.extension)))
                    std::printf("%s\n", qPrintable(archivo));
        }
        datos.DB_Datos.cierra();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        resultado = 1;
    }
    bd::registraDatosSistema(nullptr);
    return resultado;
}
