#include "Principal.h"

#include <QIcon>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QPixmap>

#include <algorithm>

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

// Mean of the alpha differences, pixel by pixel.
double diferenciaMedia(const QImage &a, const QImage &b)
{
    double suma = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            suma += std::abs(a.pixelColor(x, y).alpha() - b.pixelColor(x, y).alpha());
    return suma / (a.width() * a.height());
}

// Pixels whose alpha differs by Umbral or more.
int pixelesDistintos(const QImage &a, const QImage &b, int Umbral)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(a.pixelColor(x, y).alpha() - b.pixelColor(x, y).alpha()) >= Umbral;
    return n;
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
    for (const ListaImagenes *l : {&dm.Png_Ejecuta, &dm.Png_IconosIntegradas}) {
        ASSERT_EQ(l->Dobles.size(), l->size());
        for (const QImage &i : l->Dobles)
            EXPECT_EQ(i.size(), 2 * l->first().size());
    }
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

// Each picture at 2x is drawn from its source at twice the side, not the 1x picture enlarged:
// brought down to 1x it is the same picture, yet it differs from the 1x one enlarged at the
// edges, where its own pixels are finer.
TEST_F(Imagenes, CadaImagenTieneSusPixelesADoble)
{
    const struct {
        const char *hoja;
        int cuantas, lado;
    } hojas[] = {{":/hoja/botones.argb", 104, 20}, {":/hoja/iconos.argb", 2, 42}};
    for (const auto &h : hojas) {
        const ListaImagenes lista = ImagenesDeHoja(QString::fromLatin1(h.hoja), h.cuantas, h.lado);
        ASSERT_EQ(lista.Dobles.size(), h.cuantas) << h.hoja;
        for (int i = 0; i < h.cuantas; ++i) {
            const QImage uno = lista[i];
            const QImage doble = lista.Doble(i);
            ASSERT_EQ(doble.size(), QSize(2 * h.lado, 2 * h.lado)) << h.hoja << ' ' << i;
            const QImage reducida = doble.scaled(uno.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_LE(diferenciaMedia(forma(reducida), forma(uno)), 12) << h.hoja << ' ' << i << ": another picture";
            const QImage ampliada = uno.scaled(doble.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_GE(pixelesDistintos(forma(ampliada), forma(doble), 64), 4)
                << h.hoja << ' ' << i << ": the 1x picture enlarged";

            // What Qt is given: the 1x picture at ratio 1, the 2x one at ratio 2 and above 1
            const QIcon icono = IconoDe(lista, i);
            const QPixmap a2 = icono.pixmap(QSize(h.lado, h.lado), 2.0);
            EXPECT_EQ(a2.size(), doble.size()) << h.hoja << ' ' << i;
            EXPECT_EQ(a2.devicePixelRatio(), 2.0) << h.hoja << ' ' << i;
            EXPECT_EQ(a2.toImage().convertToFormat(QImage::Format_ARGB32), doble) << h.hoja << ' ' << i;
            EXPECT_EQ(icono.pixmap(QSize(h.lado, h.lado), 1.0).toImage().convertToFormat(QImage::Format_ARGB32), uno)
                << h.hoja << ' ' << i;
            // At 1.5 the 2x picture, brought down: never the 1x one enlarged
            EXPECT_GE(icono.pixmap(QSize(h.lado, h.lado), 1.5).width(), h.lado * 3 / 2) << h.hoja << ' ' << i;
            for (const auto &[proporcion, esperada] : {std::pair{1.0, uno}, {1.5, doble}, {2.0, doble}}) {
                const QPixmap p = PixmapDe(lista, i, proporcion);
                EXPECT_EQ(p.devicePixelRatio(), esperada.width() / h.lado) << h.hoja << ' ' << i << " at " << proporcion;
                EXPECT_EQ(p.toImage().convertToFormat(QImage::Format_ARGB32), esperada) << h.hoja << ' ' << i;
            }
        }
    }
}

// The 2x sheet is named after the 1x one; without it a list has its 1x pictures alone, and Qt
// gets those at any ratio
TEST_F(Imagenes, SinHojaDobleSoloLaSencilla)
{
    EXPECT_EQ(HojaDoble(QStringLiteral(":/hoja/botones.argb")), QStringLiteral(":/hoja/botones@2x.argb"));
    EXPECT_EQ(HojaDoble(QStringLiteral(":/hoja.d/botones")), QStringLiteral(":/hoja.d/botones@2x"));

    ListaImagenes aMano{QImage(20, 20, QImage::Format_ARGB32)};
    aMano[0].fill(qRgba(10, 20, 30, 255));
    EXPECT_TRUE(aMano.Dobles.isEmpty());
    EXPECT_TRUE(aMano.Doble(0).isNull());
    const QPixmap p = PixmapDe(aMano, 0, 2.0);
    EXPECT_EQ(p.size(), QSize(20, 20));
    EXPECT_EQ(p.devicePixelRatio(), 1.0);
    EXPECT_EQ(IconoDe(aMano, 0).pixmap(QSize(20, 20), 1.0).toImage().pixel(3, 3), qRgba(10, 20, 30, 255));
    EXPECT_TRUE(IconoDe(aMano, 1).isNull());
    EXPECT_TRUE(PixmapDe(aMano, -1, 1.0).isNull());

    const ListaImagenes ausente = ImagenesDeHoja(QStringLiteral(":/hoja/no-existe.argb"), 3, 20);
    EXPECT_EQ(ausente.size(), 3);
    EXPECT_TRUE(ausente.Dobles.isEmpty());
}

// On screens of ratio 1 the 2x sheet is not even read (its tint and icons would cost start-up
// time for nothing); a screen above 1, or the setting, reads it
TEST_F(Imagenes, LaHojaDobleSoloConPantallaDoble)
{
    const QByteArray antes = qgetenv("TZM_IMAGENES_2X");
    qunsetenv("TZM_IMAGENES_2X");
    const QList<QScreen *> pantallas = QGuiApplication::screens();
    const bool doble = std::any_of(pantallas.begin(), pantallas.end(),
                                   [](const QScreen *P) { return P->devicePixelRatio() > 1; });
    EXPECT_EQ(PantallaDoble(), doble);
    EXPECT_EQ(ImagenesDeHoja(QStringLiteral(":/hoja/botones.argb"), 104, 20).Dobles.isEmpty(), !doble);
    qputenv("TZM_IMAGENES_2X", "1");
    EXPECT_TRUE(PantallaDoble());
    EXPECT_EQ(ImagenesDeHoja(QStringLiteral(":/hoja/botones.argb"), 104, 20).Dobles.size(), 104);
    if (antes.isNull())
        qunsetenv("TZM_IMAGENES_2X");
    else
        qputenv("TZM_IMAGENES_2X", antes);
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
