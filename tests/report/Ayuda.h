// Helpers of the report engine tests: fixture paths, the golden-file comparison, the scripted
// band handlers and reading back what the exporters wrote.
#pragma once

#include "report/Composicion.h"

#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

// Readable QString in test failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline std::ostream &operator<<(std::ostream &os, const QString &s)
{
    return os << s.toStdString();
}

namespace prueba {

QString RutaPlantilla(const QString &nombre);   // a fixture of tests/report/plantillas
QByteArray LeeArchivo(const QString &ruta);

// Compares the dump with tests/report/golden/<nombre>.txt. A difference fails the test and
// prints a unified diff; the text obtained is left in the build folder for review. The
// reference is written only when TZM_ACTUALIZA_REFERENCIAS=1 is set on purpose; a missing
// reference is a failure, never created on the fly.
void ComparaConReferencia(const QString &nombre, const QString &obtenido);

// Sets a label from a cell with the markup tokens of the status report: "[FN]" normal weight,
// "[FB]" bold, "[DER]" right, "[IZQ]" left; the tokens are removed from the caption. A label
// keeps the look that the last token gave it.
void AsignaCelda(reporte::Banda &banda, const QString &etiqueta, const QString &celda);

// A handler that behaves like the program's status report: when "BANDA_TITULO" prints it sets
// the given title labels and the print count of "BANDA_REPETIR"; every print of
// "BANDA_REPETIR" takes the next row, starts a new page first when its fifth cell is "NEWPAGE"
// (which is not printed) and fills "ColDato1" to "ColDato5".
reporte::ManejadorBanda ManejadorEstado(std::vector<QStringList> filas,
                                        std::vector<std::pair<QString, QString>> titulo = {});

// The status report of a campus with every field filled (accents, "ñ", "€", long texts), 20
// periods with dates and times ("MODIFICADO - 16/12/2026 - 05:43"), the key "00123", an
// over-long description and the periods on a new page, laid out on that template.
reporte::Documento ReportePlantel(const QString &plantilla);

// The hostile captions every export must carry safely: markup characters, quotes, a line
// break, a tab, a long word, cells a spreadsheet would run; in the title too.
extern const QString kTituloHostil;
reporte::Documento ReporteHostil();

// Output of a program, or a failed test when it cannot run.
QByteArray Ejecuta(const QString &programa, const QStringList &argumentos);

}   // namespace prueba
