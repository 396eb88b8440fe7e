#pragma once
// The status report: the campus record and every counting period with its enrolment count,
// status and cycles, printed through the report template REPORTES/REP_ESTADO_RINS.QR2.
//
// The template names the pieces: the title band "BANDA_TITULO" holds labels named after the
// campus record's fields; the loop band "BANDA_REPETIR" prints one row of the row table
// Sg_RepEstado per print through its labels "ColDato1".."ColDato5". Cells carry the markup
// tokens "[FN]" (normal), "[FB]" (bold), "[DER]" (right), "[IZQ]" (left), which set the look
// of the label that prints them and are not printed; a label keeps the look the last token
// gave it. A fifth cell "NEWPAGE" is not printed: a new page starts before its row.
//
// Templates that do not follow the pattern still print sensibly: the row table is built once
// per report, on the first print of the title band (or before the report when the template has
// no title band), so a title band that prints again never restarts the rows; a template
// without the loop band prints the campus data alone; prints past the last row are skipped.

#include "campus/ReporteEstado.h"
#include "config/RegInsta.h"
#include "report/Composicion.h"

#include <cstdint>
#include <string>

class QWidget;

class TReporteEstado {
public:
    // Five columns; 200 rows to start with, more when the periods need them (campus/ReporteEstado.h).
    RejillaReporte Sg_RepEstado;
    std::int32_t RenglonReporte = 0;   // next row to print

    // Builds the row table from the database; the number of rows to print (1 with no period).
    // Database errors are raised.
    int LlenaTablaReporte();

    void RepBandBeforePrint(reporte::EventoBanda &Ev);

    // Lays the report out on the template (the database is read while it runs, the campus
    // record included).
    reporte::Documento Compone(const reporte::Reporte &Plantilla);

    // The cells of a row (five texts), for tests and benchmarks.
    QStringList Renglon(int Fila) const;

private:
    int renglones_ = 0;
    bool tablaLlena_ = false;
    TReg_Insta plantel_;   // the campus record as stored when the report is composed
};

// Sets the caption of the band's own label of that name; nothing when there is none.
void AsignaEtiqueta(reporte::Banda &Banda, QStringView Nombre, const QString &Texto);
// The same from a cell with markup tokens (see above).
void AsignaEtiquetaFormato(reporte::Banda &Banda, QStringView Nombre, const QString &Celda);

// Path of the template in the program's folder; the file name as the user knows it.
std::string RutaReporteEstado();

// The options page's "Reporte de Estado": the template laid out on the campus database and
// shown in the preview window over Padre (ImprimeReporteEstado.cpp). A missing template is
// said; a damaged one, like a database error, is raised.
void ImprimeReporteEstado(QWidget *Padre);
