// Export filters. Each one reads the page model only, so what is exported is what the preview
// shows: the lines of a label that its box holds, each cut at the label's box (LineasVisibles),
// so no label's text ever runs into another's. Table-like formats (text, CSV, Excel, RTF) see a
// page as lines of pieces (one line of a run each): pieces whose tops are within half a piece's
// height form one line, ordered left to right. CSV and Excel put every piece in the column of
// its label's designed left edge, so a label lands in the same column on every line; in Excel a
// label spans (merged) the columns its box covers, and a plain number ("12", "-3.50"; not
// "00123" or "1,234") is a number, never cut. Every file is written to a temporary name and
// renamed over the old one.
#pragma once

#include "report/Composicion.h"

#include <QStringList>

namespace reporte {

enum class FormatoExportacion { Texto, Html, Rtf, Csv, Excel, Svg, Pdf };

struct DescripcionFormato {
    FormatoExportacion formato;
    QString nombre;      // as offered to the user
    QString extension;   // without the dot
};

// In the order the preview window offers them.
const std::vector<DescripcionFormato> &FormatosExportacion();

// Writes the document in that format and returns the files written: one, or one per page for
// SVG ("nombre_1.svg", "nombre_2.svg", ... with the number padded to the page count; a one-page
// document is written under the given name). Raises ErrorReporte with a Spanish text.
QStringList ExportaDocumento(const Documento &doc, FormatoExportacion formato, const QString &ruta);

// The bytes of the text formats, for callers that do not want a file.
// Text: UTF-8, pages separated by a form feed; 6 lines per inch, each line placed from the
// distance to the one above it, so that evenly spaced rows stay even. A label starts at its
// designed place at 10 characters per inch, further right when the labels on its left need the
// room: every label gets the characters its text needs, and the labels of a band at one left
// edge share their start on every print, so a band's rows keep their columns. A text the page
// cuts is cut there too and marked with "…" where it was cut. Lines may pass 80 characters.
QByteArray DocumentoComoTexto(const Documento &doc);
QByteArray DocumentoComoHtml(const Documento &doc);   // XHTML-compatible HTML5, UTF-8
QByteArray DocumentoComoRtf(const Documento &doc);    // RTF 1.x, Windows-1252 with \u escapes
// "," separator, UTF-8 with BOM, CRLF; every row as many fields as the widest. A cell a
// spreadsheet would take for a formula (first character "=", "+", "-", "@", tab or carriage
// return) starts with an apostrophe, unless it is a plain number ("-3.50").
QByteArray DocumentoComoCsv(const Documento &doc);

// One line of a run as the page shows it.
struct Pieza {
    const Trazo *trazo = nullptr;
    QString texto;               // what the box shows of the line (may be empty: cut away)
    QString completo;            // the caption's whole line
    QRectF caja;                 // the line's part of the run's box
    bool siguenLineas = false;   // the last line the box holds, of a caption with more
};

// A line of pieces of one page, left to right.
struct Renglon {
    double arriba = 0, abajo = 0;
    std::vector<Pieza> piezas;
};
std::vector<Renglon> RenglonesDe(const PaginaCompuesta &pagina);

}   // namespace reporte
