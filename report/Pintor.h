// Painting of the page model: the same code draws the preview, the printer's pages, the PDF
// and the SVG pictures.
#pragma once

#include "report/Composicion.h"

class QPainter;
class QPagedPaintDevice;

namespace reporte {

// Draws the runs of one page; the painter's origin is the paper's top-left corner and its
// device has pxPorMm device pixels per millimetre. Draws no background.
void PintaPagina(QPainter &p, const PaginaCompuesta &pagina, double pxPorMmX, double pxPorMmY);

// Prints pages desde..hasta (1-based, inclusive; 0: up to the last) on any paged device
// (QPrinter, QPdfWriter): gives the device the document's paper in full-page mode and starts
// one device page per page. Raises ErrorReporte when the device cannot be painted on.
void ImprimeDocumento(const Documento &doc, QPagedPaintDevice &dispositivo, int desde = 1, int hasta = 0);

}   // namespace reporte
