// Writes every export of a sample status report into a folder: the shipped template, campus
// data with accents, "ñ" and "€", the code "00123", 120 rows with bold headings, right-aligned
// counts, over-long texts and a forced new page. Not a test: bench/report/compara_exportaciones.py
// opens the files with other programs and compares them with the PDF.
#include "Ayuda.h"

#include "report/Exportacion.h"
#include "report/Plantilla.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace reporte;

namespace {

Documento Muestra()
{
    const Reporte rep = LeePlantilla(QStringLiteral(TZM_FUENTES "/resources/REPORTES/REP_ESTADO_RINS.QR2"));
    std::vector<QStringList> filas{{}, {"[FB]PERIODOS", "", "", "", "NEWPAGE"}, {}};
    // 20 periods of 6 rows: heading, data, three cycles, blank.
    for (int i = 0; i < 20; ++i) {
        const int anio = 2025 - i;
        const QString clave = i == 7 ? QStringLiteral("00123") : QString::number(anio);
        QString descripcion = QStringLiteral("Ciclo escolar %1-%2").arg(anio).arg(anio + 1);
        if (i == 3)
            descripcion = QStringLiteral("Periodo de conteo extraordinario del año con cuota de "
                                         "inscripción de 1 250,00 € por alumno y señal de pago");
        filas.push_back({"[FB]Clave", "[FB]Descripción", "[FB]Inscritos", "", "[FB]Status - Fecha - Hora"});
        filas.push_back({QStringLiteral("[FN]") + clave, QStringLiteral("[FN]") + descripcion,
                         QStringLiteral("[FN]%1").arg(1400 - 37 * i), QString(),
                         QStringLiteral("[FN]MODIFICADO - %1/08/%2 - 09:%3")
                             .arg(10 + i % 15).arg(anio).arg(i * 2, 2, 10, QLatin1Char('0'))});
        for (int c = 1; c <= 3; ++c)
            filas.push_back({QString(), QStringLiteral("[FN]%1-%2").arg(anio).arg(c)});
        filas.push_back({});
    }
    const std::vector<std::pair<QString, QString>> plantel{
        {"Nombre1", "Colegio Señorial del Año Nuevo y de las Artes y Oficios de la Región Norte"},
        {"Nombre2", "Educación Integral Ñandú, S.C."},
        {"Domicilio", "Av. Peñuelas Poniente"},
        {"NoExterior", "1204"},
        {"NoInterior", "B-3"},
        {"Colonia", "Cañada Honda"},
        {"Referencia_Domicilio", "Frente al jardín principal, junto a la panadería «La Espiga» y "
                                 "a la papelería del señor Núñez, a dos cuadras del mercado"},
        {"CP", "00123"},
        {"Ciudad", "Monterrey"},
        {"Municipio", "San Nicolás de los Garza"},
        {"Estado", "Nuevo León"},
        {"Pais", "México"},
        {"Lada", "81"},
        {"Telefonos", "8123 4567, 8123 4568"},
        {"Fax", "8123 4569"},
        {"Email", "dirección@señorial.edu.mx"},
        {"WebSite", "www.señorial.edu.mx"},
        {"Registro1", "ESA850101AB1"},
        {"Registro2", "SEP-19-0457"},
        {"Registro3", "Cuota 1 250,00 €"},
        {"Representante", "ÑUÑO ÁLVAREZ ÍÑIGUEZ"},
        {"Puesto", "Directora general"},
        {"Version", "5"},
        {"Ext", "DEW"},
    };
    return ComponeReporte(rep, prueba::ManejadorEstado(filas, plantel));
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <carpeta>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    try {
        const Documento doc = Muestra();
        for (const DescripcionFormato& f : FormatosExportacion())
            for (const QString& archivo :
                 ExportaDocumento(doc, f.formato, dir.filePath(QStringLiteral("muestra.") + f.extension)))
                std::printf("%s\n", qPrintable(archivo));
    } catch (const ErrorReporte& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
