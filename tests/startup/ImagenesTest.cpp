#include "Principal.h"

#include <QImage>

namespace {

// The shape of a picture: its transparency alone, as the colour scheme keeps it.
QImage forma(const QImage &imagen)
{
    return imagen.convertToFormat(QImage::Format_Alpha8);
}

int diferenciaMaxima(const QImage &a, const QImage &b)
{
    int d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            d = std::max(d, std::abs(a.pixelColor(x, y).alpha() - b.pixelColor(x, y).alpha()));
    return d;
}

using Imagenes = Arranque;

TEST_F(Imagenes, ListasYTamanos)
{
    TDm_Sistema dm;
    ASSERT_EQ(dm.Png_Ejecuta.size(), 104);
    ASSERT_EQ(dm.Png_IconosIntegradas.size(), 2);
    for (const QImage &i : dm.Png_Ejecuta) {
        EXPECT_EQ(i.size(), QSize(20, 20));
        EXPECT_TRUE(i.hasAlphaChannel());
    }
    for (const QImage &i : dm.Png_IconosIntegradas)
        EXPECT_EQ(i.size(), QSize(42, 42));
}

TEST_F(Imagenes, FormasDistintasYNoVacias)
{
    TDm_Sistema dm;
    QList<QImage> todas = dm.Png_Ejecuta;
    for (int i = 0; i < todas.size(); ++i) {
        const QImage a = forma(todas[i]);
        int cubiertos = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                cubiertos += a.pixelColor(x, y).alpha() > 128;
        EXPECT_GT(cubiertos, 25) << "picture " << i << " is nearly empty";
        EXPECT_LT(cubiertos, 400) << "picture " << i << " has no outline";
        for (int j = 0; j < i; ++j)
            EXPECT_GT(diferenciaMaxima(a, forma(todas[j])), 100) << "pictures " << j << " and " << i;
    }
    EXPECT_GT(diferenciaMaxima(forma(dm.Png_IconosIntegradas[0]), forma(dm.Png_IconosIntegradas[1])), 100);
}

// The pictures look at their sheet in the program's read-only data until one is written to: the
// write goes to that picture alone, never to the sheet, the other pictures or another list of it.
TEST_F(Imagenes, EscribirUnaImagenNoTocaLaHojaNiLasDemas)
{
    const QString hoja = QStringLiteral(":/hoja/botones.argb");
    ListaImagenes a = ImagenesDeHoja(hoja, 104, 20);
    const ListaImagenes b = ImagenesDeHoja(hoja, 104, 20);
    ASSERT_EQ(a.size(), 104);
    EXPECT_EQ(a[7].constBits(), b[7].constBits()) << "each list copied the sheet";
    const QImage antes = b[7].copy();
    const QImage vecina = b[8].copy();

    QRgb *fila = reinterpret_cast<QRgb *>(a[7].scanLine(10));
    for (int x = 0; x < 20; ++x)
        fila[x] = qRgba(1, 2, 3, 200);

    EXPECT_EQ(a[7].pixel(5, 10), qRgba(1, 2, 3, 200));
    EXPECT_EQ(b[7], antes);
    EXPECT_EQ(a[8], vecina);
    EXPECT_EQ(ImagenesDeHoja(hoja, 104, 20)[7], antes);
    EXPECT_EQ(a[7].size(), QSize(20, 20));
}

// A sheet of another size, or none, gives transparent squares of the asked size.
TEST_F(Imagenes, HojaDeOtroTamanoOAusenteDaCuadrosTransparentes)
{
    for (const auto &[hoja, cuantas] :
         {std::pair{QStringLiteral(":/hoja/botones.argb"), 103}, {QStringLiteral(":/hoja/no-existe.argb"), 3}}) {
        const ListaImagenes lista = ImagenesDeHoja(hoja, cuantas, 20);
        ASSERT_EQ(lista.size(), cuantas);
        EXPECT_EQ(lista.last().size(), QSize(20, 20));
        EXPECT_EQ(lista.last().pixelColor(10, 10).alpha(), 0) << hoja.toStdString();
    }
}

// Paging and direction pictures come in mirrored pairs: first/last, previous/next, back/forward.
TEST_F(Imagenes, ParesEspejo)
{
    TDm_Sistema dm;
    for (auto [izquierda, derecha] : {std::pair{23, 26}, {24, 25}, {38, 36}}) {
        const QImage espejo = forma(dm.Png_Ejecuta[izquierda]).mirrored(true, false);
        EXPECT_LE(diferenciaMaxima(espejo, forma(dm.Png_Ejecuta[derecha])), 8) << izquierda << '/' << derecha;
    }
}

}   // namespace
