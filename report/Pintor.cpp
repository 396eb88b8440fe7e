#include "report/Pintor.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>

namespace reporte {

namespace {

int FlagsDe(const Trazo &t)
{
    int f = Qt::AlignTop;
    switch (t.alineacion) {
    case Alineacion::Izquierda: f |= Qt::AlignLeft; break;
    case Alineacion::Centro: f |= Qt::AlignHCenter; break;
    case Alineacion::Derecha: f |= Qt::AlignRight; break;
    }
    // A fixed-size label clips its caption as designed; an auto-size one was measured at
    // another resolution and must never lose a letter to rounding.
    if (t.ajusteAutomatico)
        f |= Qt::TextDontClip;
    return f;
}

// The font of a run; a family name with markup characters (a damaged template) loses them,
// for the SVG generator writes the name into an attribute as it is.
QFont FuenteDe(const Trazo &t)
{
    QFont f = t.fuente.QFontDe();
    static const QRegularExpression marcas(QStringLiteral("[\"&<>']"));
    if (t.fuente.familia.contains(marcas))
        f.setFamily(QString(t.fuente.familia).remove(marcas));
    return f;
}

}   // namespace

void PintaPagina(QPainter &p, const PaginaCompuesta &pagina, double pxPorMmX, double pxPorMmY)
{
    const auto px = [&](const QRectF &r) {
        return QRectF(r.left() * pxPorMmX, r.top() * pxPorMmY, r.width() * pxPorMmX, r.height() * pxPorMmY);
    };
    p.save();
    p.setPen(Qt::black);
    for (const auto &b : pagina.bandas) {
        if (b.recortada)
            p.setClipRect(px(b.caja));
        for (const auto &t : b.trazos) {
            if (t.texto.isEmpty())
                continue;
            p.setFont(FuenteDe(t));
            // Whole characters only: the preview, the PDF and the SVG show the same text that
            // the other exports carry; the clip stays for rounding at other resolutions.
            p.drawText(px(t.caja), FlagsDe(t), TextoVisible(t));
        }
        if (b.recortada)
            p.setClipping(false);
    }
    p.restore();
}

void ImprimeDocumento(const Documento &doc, QPagedPaintDevice &dispositivo, int desde, int hasta)
{
    const int total = int(doc.paginas.size());
    if (hasta <= 0 || hasta > total)
        hasta = total;
    desde = std::max(desde, 1);

    dispositivo.setPageLayout(doc.DisenoPagina());
    QPainter p;
    if (!p.begin(&dispositivo))
        throw ErrorReporte(QStringLiteral("No se pudo comenzar a imprimir el reporte."));
    const double sx = dispositivo.logicalDpiX() / 25.4;
    const double sy = dispositivo.logicalDpiY() / 25.4;
    for (int i = desde; i <= hasta; ++i) {
        if (i > desde)
            dispositivo.newPage();
        PintaPagina(p, doc.paginas[i - 1], sx, sy);
    }
    p.end();
}

}   // namespace reporte
