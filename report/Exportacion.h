// Export filters. Each one reads the page model only, so what is exported is what the preview
// shows. Table-like formats (text, CSV, Excel, RTF) see a page as lines of runs: runs whose
// tops are within half a run's height form one line, ordered left to right. CSV and Excel put
// every run in the column of its label's designed left edge, so a label lands in the same
// column on every line. Every file is written to a temporary name and renamed over the old one.
#pragma once

#include "report/Composicion.h"

#include <QStringList>

namespace reporte {

enum class FormatoExportacion { Texto, Html, Rtf, Csv, Excel, Svg, Pdf };

struct DescripcionFormato {
    FormatoExportacion formato;
    QString nombre;     // as offered to the user
    QString extension;  // without the dot
};

// In the order the preview window offers them.
const std::vector<DescripcionFormato>& FormatosExportacion();

// Writes the document in that format and returns the files written: one, or one per page for
// SVG ("nombre_1.svg", "nombre_2.svg", ... with the number padded to the page count; a one-page
// document is written under the given name). Raises ErrorReporte with a Spanish text.
QStringList ExportaDocumento(const Documento& doc, FormatoExportacion formato, const QString& ruta);

// The bytes of the text formats, for callers that do not want a file.
QByteArray DocumentoComoTexto(const Documento& doc);  // UTF-8, pages separated by a form feed
QByteArray DocumentoComoHtml(const Documento& doc);   // XHTML-compatible HTML5, UTF-8
QByteArray DocumentoComoRtf(const Documento& doc);    // RTF 1.x, Windows-1252 with \u escapes
QByteArray DocumentoComoCsv(const Documento& doc);    // "," separator, UTF-8 with BOM, CRLF

// A line of runs of one page, left to right.
struct Renglon {
    double arriba = 0, abajo = 0;
    std::vector<const Trazo*> trazos;
};
std::vector<Renglon> RenglonesDe(const PaginaCompuesta& pagina);

}  // namespace reporte
