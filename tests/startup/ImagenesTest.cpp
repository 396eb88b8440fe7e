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
