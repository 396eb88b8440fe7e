// What the installation wizard's status report needs of its template, checked in the designer:
// the title band "BANDA_TITULO", the loop band "BANDA_REPETIR" with its labels
// "ColDato1".."ColDato5", and the campus labels of the title band. A missing piece is listed and
// never blocks a save: the report still prints without it (the wizard skips what it does not
// find).
#pragma once

#include "report/Composicion.h"
#include "report/Reporte.h"

#include <QStringList>

#include <vector>

namespace disenador {

struct LineaRevision {
    QString texto;
    bool presente = false;
};

// Labels of the title band that the wizard fills from the campus record.
const QStringList &EtiquetasPlantel();

// One line per piece, in the order above.
std::vector<LineaRevision> RevisaReporteEstado(const reporte::Reporte &rep);

// The template laid out with made-up campus data and a few sample rows, for the preview.
reporte::Documento ComponeMuestra(const reporte::Reporte &rep);

}   // namespace disenador
