/*
 * Checks a template against the band and label names the wizard's status report looks for, and
 * lays it out with sample data for the preview. RevisaReporteEstado only reads the template and
 * returns one line per expected piece, saying whether it was found. ComponeMuestra works on a
 * copy: it sets the loop band to print once per sample row, then fills labels by name from the
 * engine's per-band callback. Both rely on the same two band names, the column count and the
 * EtiquetasPlantel list.
 */
#include "designer/Revision.h"

namespace disenador {

namespace {

const QString kTitulo = QStringLiteral("BANDA_TITULO");
const QString kRepetir = QStringLiteral("BANDA_REPETIR");
// The number of ColDato labels checked and of cells in each sample row.
constexpr int kColumnas = 5;

// Sample rows shaped like the wizard's: a heading row, periods, their cycles.
const char *const kFilas[][kColumnas] = {
    {"PERIODOS", "", "", "", ""},
    {"Clave", "Descripción", "Inscritos", "", "Status - Fecha - Hora"},
    {"2024-1", "Primer periodo de 2024", "1250", "", "MODIFICADO - 15/01/2024 - 10:30"},
    {"", "1-1", "", "", ""},
    {"2024-2", "Segundo periodo de 2024", "1187", "", "MODIFICADO - 01/08/2024 - 09:15"},
    {"", "2-1", "", "", ""},
};

}   // namespace

const QStringList &EtiquetasPlantel()
{
    // The names the wizard's status report fills (its campus record's fields).
    static const QStringList nombres{
        QStringLiteral("Nombre1"),    QStringLiteral("Nombre2"),    QStringLiteral("Domicilio"),
        QStringLiteral("Colonia"),    QStringLiteral("CP"),         QStringLiteral("Ciudad"),
        QStringLiteral("Lada"),       QStringLiteral("Telefonos"),  QStringLiteral("Fax"),
        QStringLiteral("Email"),      QStringLiteral("WebSite"),    QStringLiteral("Registro1"),
        QStringLiteral("Registro2"),  QStringLiteral("Registro3"),  QStringLiteral("Representante"),
        QStringLiteral("Puesto"),     QStringLiteral("Ext"),        QStringLiteral("Version"),
        QStringLiteral("NoExterior"), QStringLiteral("NoInterior"), QStringLiteral("Referencia_Domicilio"),
        QStringLiteral("Municipio"),  QStringLiteral("Estado"),     QStringLiteral("Pais"),
    };
    return nombres;
}

std::vector<LineaRevision> RevisaReporteEstado(const reporte::Reporte &rep)
{
    std::vector<LineaRevision> lineas;
    const reporte::Banda *titulo = rep.BuscaBanda(kTitulo);
    // Lines come out in a fixed order: title band, loop band, the five ColDato labels, then the 24
    // campus labels, 31 in all.
    lineas.push_back({QStringLiteral("Banda \"%1\"").arg(kTitulo), titulo != nullptr});
    const reporte::Banda *repetir = rep.BuscaBanda(kRepetir);
    // A loop band of the wrong kind gets its own failing line; its ColDato labels are still looked
    // up in it below.
    if (repetir && repetir->tipo != reporte::TipoBanda::Ciclo)
        lineas.push_back({QStringLiteral("Banda \"%1\" (debe ser de tipo ciclo)").arg(kRepetir), false});
    else
        lineas.push_back({QStringLiteral("Banda \"%1\" de tipo ciclo").arg(kRepetir), repetir != nullptr});
    for (int i = 1; i <= kColumnas; ++i) {
        const QString nombre = QStringLiteral("ColDato%1").arg(i);
        lineas.push_back({QStringLiteral("Etiqueta \"%1\" en \"%2\"").arg(nombre, kRepetir),
                          repetir && repetir->BuscaEtiqueta(nombre)});
    }
    for (const QString &nombre : EtiquetasPlantel())
        lineas.push_back({QStringLiteral("Etiqueta del plantel \"%1\" en \"%2\"").arg(nombre, kTitulo),
                          titulo && titulo->BuscaEtiqueta(nombre)});
    return lineas;
}

reporte::Documento ComponeMuestra(const reporte::Reporte &rep)
{
    // Six sample rows, so the loop band prints six times; working on a copy leaves the edited
    // template untouched.
    const int filas = int(std::size(kFilas));
    reporte::Reporte copia = rep;
    if (reporte::Banda *b = copia.BuscaBanda(kRepetir))
        b->vecesImprime = filas;
    return reporte::ComponeReporte(copia, [filas](reporte::EventoBanda &ev) {
        // Nombre1 gets a sample campus name and every other campus label shows its own name in
        // parentheses; a name with no matching label is skipped.
        if (reporte::MismoNombre(ev.banda.nombre, kTitulo)) {
            for (const QString &nombre : EtiquetasPlantel())
                if (reporte::Etiqueta *e = ev.BuscaEtiqueta(nombre))
                    e->texto = nombre == QStringLiteral("Nombre1") ? QStringLiteral("Plantel de muestra")
                                                                   : QStringLiteral("(%1)").arg(nombre);
        } else if (reporte::MismoNombre(ev.banda.nombre, kRepetir) && ev.vez < filas) {
            // Rows 0 and 1 are headings and print bold; the check on ev.vez above keeps the row
            // index inside kFilas.
            for (int c = 0; c < kColumnas; ++c)
                if (reporte::Etiqueta *e = ev.BuscaEtiqueta(QStringLiteral("ColDato%1").arg(c + 1))) {
                    e->texto = QString::fromUtf8(kFilas[ev.vez][c]);
                    e->fuente.negrita = ev.vez < 2;
                }
        }
    });
}

}   // namespace disenador
