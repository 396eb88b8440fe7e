// Painting: the runs land where the page model puts them, aligned and clipped as designed.
#include "Ayuda.h"

#include "report/Pintor.h"
#include "report/Plantilla.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace reporte;

namespace {

// Scale shared by Pinta and Tinta. One pixel is 0.1 mm, which is finer than every tolerance the
// tests below use. The dot density set from it is 10 × 1000 = 10000 dots per metre, or 254 dpi.
constexpr double kPx = 10;   // pixels per mm

// Columns and rows (in mm) that hold ink inside the rectangle.
QRectF Tinta(const QImage &img, const QRectF &mm)
{
    // Turns the mm rectangle into pixels and rounds outward with toAlignedRect. It then clips to
    // the image so pixel() never reads outside it. For example, (20, 0, 100, 6) mm becomes x
    // 200..1199 and y 0..59.
    const QRect r = QRectF(mm.left() * kPx, mm.top() * kPx, mm.width() * kPx, mm.height() * kPx)
                        .toAlignedRect()
                        .intersected(img.rect());
    // These are sentinels. x1 stays -1 when no pixel in the area is darker than mid-grey, and the
    // check below turns that into an empty rectangle.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return {};
    // Converts the inclusive pixel bounds back to mm. A single dark pixel at (200, 0) gives (20,
    // 0, 0.1, 0.1).
    return QRectF(x0 / kPx, y0 / kPx, (x1 - x0 + 1) / kPx, (y1 - y0 + 1) / kPx);
}

QImage Pinta(const Documento &doc, int pagina)
{
    const QSizeF mm = doc.pagina.TamanoMm();
    QImage img(qRound(mm.width() * kPx), qRound(mm.height() * kPx), QImage::Format_RGB32);
    // With the image's density at 254 dpi, QPainter scales point-sized fonts at the same 10 px per
    // mm as the geometry, so text size and box size agree.
    img.setDotsPerMeterX(qRound(kPx * 1000));
    img.setDotsPerMeterY(qRound(kPx * 1000));
    img.fill(Qt::white);
    QPainter p(&img);
    // The same scale is passed for both axes. The runs are taken from the composed page, not from
    // the template.
    PintaPagina(p, doc.paginas.at(pagina), kPx, kPx);
    return img;
}

TEST(Pintor, CadaAlineacionPoneLaTintaContraSuBorde)
{
    Reporte rep;
    Banda b;
    b.alto = 30;
    const Alineacion alineaciones[] = {Alineacion::Izquierda, Alineacion::Centro, Alineacion::Derecha};
    // Three labels differ only in alignment. Each is 100 mm wide and 6 mm tall, placed 8 mm apart
    // in a 30 mm band. Every row's ink can then be measured inside its own box without touching
    // the others.
    for (int i = 0; i < 3; ++i) {
        Etiqueta e;
        e.x = 20;
        e.y = i * 8;
        e.ancho = 100;
        e.alto = 6;
        e.texto = QStringLiteral("HHHH");
        e.fuente.tamano = 12;
        e.alineacion = alineaciones[i];
        b.etiquetas.push_back(e);
    }
    rep.bandas = {b};
    const Documento doc = ComponeReporte(rep);
    const QImage img = Pinta(doc, 0);
    // Each run is checked against the box the composer gave it. Edge alignments get 1.5 mm of
    // slack for glyph side bearings, centring gets 1 mm, and the top of the text gets 2 mm.
    for (const Trazo &t : doc.paginas[0].bandas[0].trazos) {
        SCOPED_TRACE(NombreAlineacion(t.alineacion).toStdString());
        const QRectF tinta = Tinta(img, t.caja);
        ASSERT_FALSE(tinta.isEmpty());
        EXPECT_GT(tinta.width(), 10);   // 12 pt capitals: about 4 x 3 mm
        EXPECT_LT(tinta.width(), 20);
        switch (t.alineacion) {
        case Alineacion::Izquierda: EXPECT_NEAR(tinta.left(), t.caja.left(), 1.5); break;
        case Alineacion::Derecha: EXPECT_NEAR(tinta.right(), t.caja.right(), 1.5); break;
        case Alineacion::Centro: EXPECT_NEAR(tinta.center().x(), t.caja.center().x(), 1.0); break;
        }
        EXPECT_NEAR(tinta.top(), t.caja.top(), 2.0);
    }
}

TEST(Pintor, UnaBandaRecortadaNoPintaFueraDeSuParte)
{
    const Documento doc = ComponeReporte(LeePlantilla(prueba::RutaPlantilla(QStringLiteral("alta.QR2"))));
    ASSERT_EQ(doc.paginas.size(), 3u);
    const BandaColocada &alta = doc.paginas[1].bandas[0];
    // The first band of the second page must be flagged as cut by the page end before its drawing
    // is checked.
    ASSERT_TRUE(alta.recortada);
    const QImage img = Pinta(doc, 1);
    // "Cortada por el borde" starts 2 mm above the cut: its upper half is drawn, the rest not.
    EXPECT_FALSE(Tinta(img, QRectF(0, alta.caja.bottom() - 2, 100, 2)).isEmpty());
    // Nothing may be inked from the cut line down, across 100 mm and 100 mm below.
    EXPECT_TRUE(Tinta(img, QRectF(0, alta.caja.bottom(), 100, 100)).isEmpty());
}

TEST(Pintor, UnaEtiquetaFijaRecortaSuTextoYUnaAutomaticaNo)
{
    Reporte rep;
    Banda b;
    b.alto = 20;
    // Both labels share the same 15 mm box and text, far wider than 15 mm. The first is stored
    // before y and ajusteAutomatico change, so only the second sits 10 mm lower and is automatic.
    Etiqueta e;
    e.x = 0;
    e.ancho = 15;
    e.alto = 6;
    e.texto = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    b.etiquetas = {e};
    e.y = 10;
    e.ajusteAutomatico = true;
    b.etiquetas.push_back(e);
    rep.bandas = {b};
    const Documento doc = ComponeReporte(rep);
    const QImage img = Pinta(doc, 0);
    const auto &t = doc.paginas[0].bandas[0].trazos;
    // The scan is 200 mm wide so it would catch any overflow. The fixed label's ink must stop
    // within 0.2 mm, or two pixels, of its box's right edge.
    EXPECT_LE(Tinta(img, QRectF(0, t[0].caja.top(), 200, 6)).right(), t[0].caja.right() + 0.2);
    const QRectF automatica = Tinta(img, QRectF(0, t[1].caja.top(), 200, 6));
    // The automatic label must be drawn at least 20 mm past the fixed box, so it was widened
    // rather than clipped. Its right edge must also match the composer's measured box.
    EXPECT_GT(automatica.right(), t[0].caja.right() + 20);
    EXPECT_NEAR(automatica.right(), t[1].caja.right(), 1.5);   // measured width fits the ink
}

}   // namespace
