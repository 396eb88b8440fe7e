// Layout: a template and the program's band handler in, the page model out.
//
// Order on the page: the page header at the top of every page (the first one only when
// encabezadoPrimeraPagina), then on the first page the title band, then the body, then the
// summary; the page footer at the bottom of every page (the last one only when
// piePaginaUltima). The body runs once per record (OpcionesComposicion::registros): its detail
// bands print once, its loop bands vecesImprime times, in template order. Before every print
// the handler is called with a working copy of the template, so whatever it changes (captions,
// bold, alignment, print counts) stays changed for the following prints, and the template the
// caller passed is never touched.
#pragma once

#include "report/Reporte.h"

#include <QPageLayout>

#include <functional>

namespace reporte {

// What the band handler sees and may change before one print of a band.
struct EventoBanda {
    Banda &banda;               // the band about to print, in the working copy
    Reporte &reporte;           // the working copy: other bands may be changed too, never added or removed
    int pagina;                 // page number it would print on
    int registro;               // body record (0-based); -1 for title, summary, page header and footer
    int vez;                    // print of a loop band (0-based); 0 for the other kinds
    bool imprimir = true;       // false: this print is skipped
    bool nuevaPagina = false;   // start a new page before this band (body and summary bands)

    void NuevaPagina() { nuevaPagina = true; }
    Etiqueta *BuscaEtiqueta(QStringView nombre) { return banda.BuscaEtiqueta(nombre); }
};

using ManejadorBanda = std::function<void(EventoBanda &)>;

struct OpcionesComposicion {
    int registros = 1;           // body records; 0 prints only what imprimeSiVacio allows
    int maximoPaginas = 20000;   // a runaway print count stops with an error, not exhausted memory
};

// A label as placed on a page.
struct Trazo {
    QString etiqueta;   // label name
    // As printed (a special label's value included); may be empty. Line breaks are "\n" and
    // a tab or another control character is a blank: every format shows the same lines.
    QString texto;
    QRectF caja;                // page coordinates, mm, after auto-size
    double xColumna = 0;        // the label's designed left edge on the page: column of table exports
    double anchoDisenado = 0;   // the label's designed width (an auto-size box may differ)
    Fuente fuente;
    Alineacion alineacion = Alineacion::Izquierda;
    bool ajusteAutomatico = false;
};

struct BandaColocada {
    QString nombre;
    TipoBanda tipo = TipoBanda::Detalle;
    QRectF caja;              // the part of the band on the page
    bool recortada = false;   // taller than the room on an empty page: cut at the bottom
    int registro = -1, vez = 0;
    std::vector<Trazo> trazos;
};

struct PaginaCompuesta {
    int numero = 0;
    std::vector<BandaColocada> bandas;
};

struct Documento {
    QString titulo;
    Pagina pagina;   // paper, orientation and margins of the template
    std::vector<PaginaCompuesta> paginas;

    // Paper of the document, full-page mode (no margins: the runs are placed on the paper).
    QPageLayout DisenoPagina() const;
};

// Raises ErrorReporte when the template is not valid or the page limit is passed.
// Needs a QGuiApplication (auto-size labels are measured with the font).
Documento ComponeReporte(const Reporte &plantilla, const ManejadorBanda &manejador = {},
                         const OpcionesComposicion &opciones = {});

// Width of a caption in mm with that font (the widest line of a multi-line caption).
double AnchoTexto(const Fuente &fuente, const QString &texto);

// One line cut to the whole characters that fit `ancho`, as a box of that alignment clips it:
// a left-aligned box keeps the start, a right-aligned one the end, a centred one the middle.
// `mide` gives the width of a piece of the line in the unit of `ancho` (mm, characters...).
QString RecortaLinea(const QString &linea, Alineacion alineacion, double ancho,
                     const std::function<double(QStringView)> &mide);

// A caption as the page model keeps it: "\r\n" and "\r" become "\n", a tab or another
// control character a blank.
QString NormalizaTexto(const QString &texto);

// Height in mm of one line of that font, and the distance from one line's top to the next's.
double AltoLinea(const Fuente &fuente);
double PasoLinea(const Fuente &fuente);

// The lines of a run's text that its box shows, top to bottom: only the lines the box's height
// holds whole (the first one always), each cut at the box's width with the run's font. An
// auto-size run's lines are never cut in width. The painter and every export start from these.
QStringList LineasVisibles(const Trazo &t);
// Those lines joined with "\n".
QString TextoVisible(const Trazo &t);

// Plain-text dump of the laid-out pages, one line per page, band and run, lengths with two
// decimals: what the golden-file tests compare.
QString DescribeDocumento(const Documento &doc);

}   // namespace reporte
