/*
 * Tests scheme handling. It covers reading TZMIMAGE.DAT line by line into the global DatosEsquema
 * that Esquema() returns, the palettes AsignaPaleta sets by scheme number, and the tint
 * ColoreaImagenes gives image lists at 1x and 2x. It also covers how BotonGlow switches between
 * its plain, hot and disabled pictures, and how AplicaEsquema restyles a window's controls by
 * class and tag. The Esquemas fixture writes scheme files into a temporary folder and loads them
 * from there; ConDmSistema adds the system data module, whose image lists the scheme tints. A last
 * test checks that the fonts the forms ask for still resolve after LecturaFuentes.
 */
#include "Comun.h"

#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"
#include "dialogs/Esquema.h"
#include "dialogs/Fo_MensajePer.h"
#include "platform/Estacion.h"
#include "startup/Dm_Sistema.h"

#include <QCheckBox>
#include <QDir>
#include <QEnterEvent>
#include <QFontInfo>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <string>

namespace {

class Esquemas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        // The scheme is global state read through Esquema(); resetting it and the station name
        // before and after each test keeps one test's colours or file name out of the next.
        ReiniciaEsquema();
        Estacion.clear();
    }
    void TearDown() override
    {
        ReiniciaEsquema();
        Estacion.clear();
    }

    // A scheme file with the given lines (by number, from 1); the others empty.
    void Escribe(const std::map<int, QByteArray> &Lineas, const QString &Nombre = QStringLiteral("TZMIMAGE.DAT"))
    {
        QByteArray contenido;
        // The highest line number sets the line count, and each line ends in a newline: {{3,
        // "10"}, {21, ""}} writes 21 lines with only the third holding text, and an empty map
        // writes an empty file.
        const int ultima = Lineas.empty() ? 0 : Lineas.rbegin()->first;
        for (int i = 1; i <= ultima; ++i) {
            const auto it = Lineas.find(i);
            contenido += (it == Lineas.end() ? QByteArray() : it->second) + '\n';
        }
        EscribeBytes(contenido, Nombre);
    }
    // Writes the bytes exactly as given, with no line end added, for files that are not lines of
    // text; a file that cannot be opened fails the test.
    void EscribeBytes(const QByteArray &Contenido, const QString &Nombre = QStringLiteral("TZMIMAGE.DAT"))
    {
        QFile f(tmp_.filePath(Nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Contenido);
    }
    // Loads from the temporary folder, where Escribe and EscribeBytes put the file.
    void Carga() { CargaEsquema(tmp_.path()); }

    QTemporaryDir tmp_;
};

// ---- the scheme file ----

TEST_F(Esquemas, SinArchivoEsquema8)
{
    // With no TZMIMAGE.DAT in the folder, loading falls back to scheme 8 and its colours.
    Carga();
    const DatosEsquema &e = Esquema();
    EXPECT_EQ(e.EsquemaActual, 8);
    EXPECT_EQ(e.FondoVentanas, 0xF5F5F5);
    EXPECT_EQ(e.TextoVentanas, 0x000000);
    EXPECT_EQ(e.ColorActivo, 0x9B5029);
    // Colours are stored with red in the low byte: 0x9B5029 becomes red 0x29, green 0x50 and blue
    // 0x9B once ColorQt turns it into a QColor.
    EXPECT_EQ(ColorQt(e.ColorActivo), QColor(0x29, 0x50, 0x9B)) << "blue-green-red order";
}

struct CasoArchivo {
    const char *Nombre;
    std::map<int, QByteArray> Lineas;
    std::function<void(const DatosEsquema &)> Comprueba;
};

TEST_F(Esquemas, Archivos)
{
    // A default-constructed DatosEsquema is the baseline for the cases that expect a colour left
    // unchanged.
    const DatosEsquema inicio;
    const CasoArchivo casos[] = {
        {"custom scheme, every colour line empty",
         {{3, "10"}, {21, ""}},
         [](const DatosEsquema &e) {
             EXPECT_EQ(e.EsquemaActual, 10);
             EXPECT_EQ(e.ColorFondo, 0xFFFFFF);
             EXPECT_EQ(e.ColorIconos, 0x000000);
             EXPECT_EQ(e.ColorTexto, 0x000000);
             EXPECT_EQ(e.ColorActivo, 0x197DED);
             EXPECT_EQ(e.ColorTextoActivo, 0xFFFFFF);
             EXPECT_EQ(e.ColorBarra, 0x421D15);
             EXPECT_EQ(e.ColorLinea14, 0xE8A059);
             EXPECT_EQ(e.ColorBorde, 0x000000);
             EXPECT_EQ(e.ColorIconosActivos, 0xFFFFFF);
             EXPECT_EQ(e.ColorBarraVista, 0xFFFFFF);
             EXPECT_EQ(e.ColorLinea21, 0xFFFFFF);
             EXPECT_EQ(e.FondoVentanas, 0xFFFFFF);
         }},
        {"custom scheme, line 8 FF0000 is blue, and so is the preview bar",
         {{3, "10"}, {8, "FF0000"}},
         [](const DatosEsquema &e) {
             EXPECT_EQ(e.ColorFondo, 0xFF0000);
             EXPECT_EQ(ColorQt(e.ColorFondo), QColor(0, 0, 255));
             EXPECT_EQ(e.ColorBarraVista, 0xFF0000);
             EXPECT_EQ(e.FondoVentanas, 0xFF0000);
         }},
        {"a leading $ changes nothing",
         {{3, "10"}, {8, "$00FF7F"}, {11, "00FF7F"}, {10, "$123"}, {19, ""}},
         [](const DatosEsquema &e) {
             EXPECT_EQ(e.ColorFondo, 0x00FF7F);
             EXPECT_EQ(e.ColorActivo, 0x00FF7F);
             EXPECT_EQ(e.ColorTexto, 0x000123);
             EXPECT_EQ(e.ColorLinea19, 0x000123) << "line 19 defaults to line 10";
         }},
        {"line 16 empty keeps its value",
         {{3, "10"}, {16, ""}},
         [&inicio](const DatosEsquema &e) { EXPECT_EQ(e.ColorLinea16, inicio.ColorLinea16); }},
        {"a named scheme ignores the colour lines",
         {{3, "3"}, {8, "FF0000"}},
         [](const DatosEsquema &e) {
             EXPECT_EQ(e.ColorFondo, 0xD9F8F9);
             EXPECT_EQ(e.ColorIconos, 0x000000);
             EXPECT_EQ(e.ColorBarraVista, 0xD9F8F9);
         }},
        {"unknown scheme number sets no colour",
         {{3, "12"}, {8, "FF0000"}},
         [&inicio](const DatosEsquema &e) {
             // 12 is kept as the scheme number but sets no palette, so every colour stays as it
             // was before loading and the window background takes ColorFondo.
             EXPECT_EQ(e.EsquemaActual, 12);
             EXPECT_EQ(e.ColorFondo, inicio.ColorFondo);
             EXPECT_EQ(e.ColorTexto, inicio.ColorTexto);
             EXPECT_EQ(e.ColorActivo, inicio.ColorActivo);
             EXPECT_EQ(e.FondoVentanas, inicio.ColorFondo);
         }},
        {"negative scheme number sets no colour",
         {{3, "-1"}},
         [&inicio](const DatosEsquema &e) {
             EXPECT_EQ(e.EsquemaActual, -1);
             EXPECT_EQ(e.ColorFondo, inicio.ColorFondo);
         }},
        {"line 18 read whatever the scheme",
         {{3, "8"}, {18, "7"}},
         [](const DatosEsquema &e) { EXPECT_EQ(e.NumeroLinea18, 7); }},
        {"line 18 negative", {{18, "-5"}}, [](const DatosEsquema &e) { EXPECT_EQ(e.NumeroLinea18, 0); }},
        // Bad input: the defaults, never an error.
        {"line 3 not a number", {{3, "diez"}}, [](const DatosEsquema &e) { EXPECT_EQ(e.EsquemaActual, 8); }},
        {"line 3 with text after the number",
         {{3, "10x"}},
         [](const DatosEsquema &e) { EXPECT_EQ(e.EsquemaActual, 8); }},
        {"line 18 not a number", {{18, "abc"}}, [](const DatosEsquema &e) { EXPECT_EQ(e.NumeroLinea18, 0); }},
        {"a NUL inside a number",
         {{3,
           QByteArray("1\0"
                      "2",
                      3)},
          {18, QByteArray("7\0", 2)}},
         [](const DatosEsquema &e) {
             EXPECT_EQ(e.EsquemaActual, 8);
             EXPECT_EQ(e.NumeroLinea18, 0);
         }},
        {"colour lines that are not colours",
         {{3, "10"}, {8, "zz"}, {9, "$"}, {10, "123456789"}, {11, "12 34"}, {12, "-1"}, {20, "$G0"}},
         [](const DatosEsquema &e) {
             // Non-hex text, a lone "$", nine digits, an inner blank, a minus sign and "$G0" all
             // end in the same values the empty lines gave in the first case.
             EXPECT_EQ(e.ColorFondo, 0xFFFFFF);
             EXPECT_EQ(e.ColorIconos, 0x000000);
             EXPECT_EQ(e.ColorTexto, 0x000000);
             EXPECT_EQ(e.ColorActivo, 0x197DED);
             EXPECT_EQ(e.ColorTextoActivo, 0xFFFFFF);
             EXPECT_EQ(e.ColorBarraVista, 0xFFFFFF);
         }},
        {"Windows line ends and blanks around values",
         {{3, " 10\r"}, {8, " $0000FF \r"}, {10, "FFFFFF\r"}},
         [](const DatosEsquema &e) {
             // Blanks and the carriage return of Windows line ends are stripped before parsing: "
             // 10\r" reads as 10 and " $0000FF \r" as 0x0000FF.
             EXPECT_EQ(e.EsquemaActual, 10);
             EXPECT_EQ(e.ColorFondo, 0x0000FF);
             EXPECT_EQ(e.ColorTexto, 0xFFFFFF);
         }},
    };
    for (const CasoArchivo &c : casos) {
        SCOPED_TRACE(c.Nombre);
        // Reset before each case, since an unknown scheme number keeps whatever colours were
        // loaded before it, as the next test shows.
        ReiniciaEsquema();
        Escribe(c.Lineas);
        Carga();
        c.Comprueba(Esquema());
    }
}

TEST_F(Esquemas, EsquemaDesconocidoConservaLosColoresAnteriores)
{
    // Scheme 6 first, then the unknown 12: the colours of 6 remain, including its bar colour
    // 0x0A52A0 from its row in PaletasConNombre.
    Escribe({{3, "6"}});
    Carga();
    const DatosEsquema capuccino = Esquema();
    Escribe({{3, "12"}});
    Carga();
    EXPECT_EQ(Esquema().ColorFondo, capuccino.ColorFondo);
    EXPECT_EQ(Esquema().ColorBarra, 0x0A52A0);
    EXPECT_EQ(Esquema().FondoVentanas, capuccino.ColorFondo);
}

TEST_F(Esquemas, ArchivosDanadosNoRompenNada)
{
    QByteArray basura;
    // 5000 bytes cycling through every byte value, including NUL and newline, stand for a damaged
    // file; it loads as the default scheme 8.
    for (int i = 0; i < 5000; ++i)
        basura += static_cast<char>((i * 37) % 256);
    EscribeBytes(basura);
    Carga();
    EXPECT_EQ(Esquema().EsquemaActual, 8);

    EscribeBytes(QByteArray("x\npath\n3\n") + QByteArray(1 << 20, 'A') + "\n\n\n\n");
    Carga();
    EXPECT_EQ(Esquema().EsquemaActual, 3);

    // A directory with the scheme file's name is expected to count as no file, which gives the
    // default scheme rather than an error.
    ASSERT_TRUE(QFile::remove(tmp_.filePath(QStringLiteral("TZMIMAGE.DAT"))));
    ASSERT_TRUE(QDir(tmp_.path()).mkdir(QStringLiteral("TZMIMAGE.DAT")));
    Carga();
    EXPECT_EQ(Esquema().EsquemaActual, 8) << "a directory of that name is no scheme file";
}

TEST_F(Esquemas, ArchivoDeLaEstacion)
{
    // Estacion picks the file name: with "02" loading reads TZMIMAGE.02, and once it is cleared it
    // reads TZMIMAGE.DAT again.
    Escribe({{3, "1"}});
    Escribe({{3, "5"}}, QStringLiteral("TZMIMAGE.02"));
    Estacion = "02";
    Carga();
    EXPECT_EQ(Esquema().EsquemaActual, 5);
    Estacion.clear();
    Carga();
    EXPECT_EQ(Esquema().EsquemaActual, 1);
}

TEST_F(Esquemas, PaletasConNombre)
{
    struct Caso {
        int Numero;
        std::int32_t Fondo, Texto, Borde, Activo, TextoActivo, Iconos, IconosActivos, Barra, BarraVista;
    };
    // Each row is the palette AsignaPaleta sets for one scheme number, which the loop puts
    // straight into the global scheme without any file.
    const Caso casos[] = {
        {0, 0xAFCCE1, 0x000000, 0x8DB7D4, 0x366C95, 0xAFCCE1, 0x366C95, 0xAFCCE1, 0x366C95, 0xAFCCE1},
        {3, 0xD9F8F9, 0x404080, 0xB4B3B5, 0x197DED, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xD9F8F9},
        {6, 0xB3CBD7, 0x3F6478, 0x808080, 0x3F6478, 0xFFFFFF, 0x3F6478, 0xFFFFFF, 0x0A52A0, 0xB3CBD7},
        {8, 0xF5F5F5, 0x000000, 0x808080, 0x9B5029, 0xFFFFFF, 0x9B5029, 0xFFFFFF, 0x804000, 0xF5F5F5},
        // Defaults: the highlight colour, and the preview bar is left as it was (here 0x123456).
        {9, 0xFFFFFF, 0x000000, 0x808080, 0xF2D5C2, clHighlight, 0x804000, 0xC67C1C, 0x804000, 0x123456},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Numero);
        // ColorBarraVista is preset to 0x123456 so the row for 9 can show that this scheme leaves
        // it alone while the others overwrite it.
        Esquema().ColorBarraVista = 0x123456;
        Esquema().EsquemaActual = c.Numero;
        AsignaPaleta();
        const DatosEsquema &e = Esquema();
        EXPECT_EQ(e.ColorFondo, c.Fondo);
        EXPECT_EQ(e.ColorTexto, c.Texto);
        EXPECT_EQ(e.ColorBorde, c.Borde);
        EXPECT_EQ(e.ColorActivo, c.Activo);
        EXPECT_EQ(e.ColorTextoActivo, c.TextoActivo);
        EXPECT_EQ(e.ColorIconos, c.Iconos);
        EXPECT_EQ(e.ColorIconosActivos, c.IconosActivos);
        EXPECT_EQ(e.ColorBarra, c.Barra);
        EXPECT_EQ(e.ColorBarraVista, c.BarraVista);
    }
    // clHighlight is not a stored colour; ColorQt maps it to the application palette's highlight.
    EXPECT_EQ(ColorQt(clHighlight), QGuiApplication::palette().color(QPalette::Highlight));
}

// ---- tinting ----

TEST(ColoreaImagenes, CadaPixelTomaElColorYConservaSuAlfa)
{
    // A picture of its side and its 2x twin, each with alphas of its own
    const auto patron = [](int Lado) {
        // Each pixel gets its own colour and alpha. For side 16 the alpha is x*16 + y, so (15, 15)
        // is 255; for side 32 it is x*8 + y, which wraps past 255, e.g. (31, 31) gives 279 % 256 =
        // 23.
        QImage imagen(Lado, Lado, QImage::Format_ARGB32);
        for (int y = 0; y < Lado; ++y)
            for (int x = 0; x < Lado; ++x)
                imagen.setPixel(x, y, qRgba(x * 16 % 256, y * 16 % 256, 200, (x * 256 / Lado + y) % 256));
        return imagen;
    };
    for (QImage::Format formato : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(formato);
        const QImage original = patron(16);
        const QImage originalDoble = patron(32);
        // The list holds a converted copy and the original, and Dobles holds the same at 32x32, so
        // every 1x and 2x entry is checked against its own source.
        ListaImagenes lista{original.convertToFormat(formato), original};
        lista.Dobles = {originalDoble.convertToFormat(formato), originalDoble};
        ColoreaImagenes(lista, 0x9B5029);
        // Walks the 1x list against the 16x16 pattern and the 2x list against the 32x32 one.
        for (const auto &[tenidas, fuente] : {std::pair{QList<QImage>(lista), original}, {lista.Dobles, originalDoble}}) {
            for (const QImage &tenida : tenidas) {
                const QImage t = tenida.convertToFormat(QImage::Format_ARGB32);
                ASSERT_EQ(t.size(), fuente.size());
                for (int y = 0; y < t.height(); ++y) {
                    for (int x = 0; x < t.width(); ++x) {
                        const QRgb p = t.pixel(x, y);
                        const int alfa = qAlpha(fuente.pixel(x, y));
                        ASSERT_EQ(qAlpha(p), alfa) << x << "," << y;
                        // Colour channels are compared only in the unpremultiplied run and only
                        // where alpha is above 0. A fully transparent pixel has no colour to
                        // check, and premultiplied values lose precision at low alpha when they
                        // are converted back.
                        if (alfa > 0 && formato == QImage::Format_ARGB32) {
                            ASSERT_EQ(qRgb(qRed(p), qGreen(p), qBlue(p)), qRgb(0x29, 0x50, 0x9B)) << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(BotonGlow, ImagenHotBajoElRatonYApagadaSinRaton)
{
    // Three lists of the same shape, each with a distinct colour at index 1, and 2x pictures one
    // step off from the 1x ones, so every pixel read tells which list and which ratio was drawn.
    ListaImagenes normal{QImage(20, 20, QImage::Format_ARGB32), QImage(20, 20, QImage::Format_ARGB32)};
    normal.Dobles = {QImage(40, 40, QImage::Format_ARGB32), QImage(40, 40, QImage::Format_ARGB32)};
    ListaImagenes hot = normal;
    ListaImagenes apagada = normal;
    normal[1].fill(qRgba(10, 20, 30, 255));
    hot[1].fill(qRgba(200, 100, 50, 255));
    apagada[1].fill(qRgba(128, 128, 128, 120));
    // The 2x pictures apart from the 1x ones, to see which one Qt takes
    normal.Dobles[1].fill(qRgba(11, 21, 31, 255));
    hot.Dobles[1].fill(qRgba(201, 101, 51, 255));
    apagada.Dobles[1].fill(qRgba(129, 129, 129, 121));
    BotonGlow boton;
    boton.AsignaImagenes(&normal, &hot, &apagada);
    boton.AsignaImageIndex(1);
    // Draws the icon at 20x20 for a mode and a device ratio, checks that the pixmap size scales
    // with the ratio, and returns one pixel.
    const auto color = [&boton](QIcon::Mode Modo, qreal Proporcion = 1.0) {
        const QPixmap p = boton.icon().pixmap(QSize(20, 20), Proporcion, Modo);
        EXPECT_EQ(p.size(), QSize(20, 20) * Proporcion);
        return p.toImage().pixel(5, 5);
    };
    EXPECT_EQ(color(QIcon::Normal), qRgba(10, 20, 30, 255));
    EXPECT_EQ(color(QIcon::Active), qRgba(10, 20, 30, 255)) << "focus alone is not hot";
    // Disabled mode draws the apagada list, recognised by its alpha of 120, or 121 at 2x.
    EXPECT_EQ(qAlpha(color(QIcon::Disabled)), 120);
    EXPECT_EQ(color(QIcon::Normal, 2.0), qRgba(11, 21, 31, 255));
    EXPECT_EQ(color(QIcon::Active, 2.0), qRgba(11, 21, 31, 255));
    EXPECT_EQ(qAlpha(color(QIcon::Disabled, 2.0)), 121);

    // An enter event switches the Normal icon to the hot list at both ratios, and a leave event
    // switches it back.
    QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&boton, &entra);
    EXPECT_EQ(color(QIcon::Normal), qRgba(200, 100, 50, 255));
    EXPECT_EQ(color(QIcon::Normal, 2.0), qRgba(201, 101, 51, 255));
    QEvent sale(QEvent::Leave);
    QApplication::sendEvent(&boton, &sale);
    EXPECT_EQ(color(QIcon::Normal), qRgba(10, 20, 30, 255));

    // A tint shows after ActualizaImagen, as AplicaEsquema does, at both ratios.
    ColoreaImagenes(normal, 0x0000FF);
    boton.ActualizaImagen();
    // 0x0000FF is red once the bytes are swapped; the tint replaced the colour of every visible
    // pixel in the list, at 1x and 2x alike.
    EXPECT_EQ(color(QIcon::Normal), qRgba(255, 0, 0, 255));
    EXPECT_EQ(color(QIcon::Normal, 2.0), qRgba(255, 0, 0, 255));
}

// The picture drawn follows the face. A window opened under a pointer that has not moved gets
// the enter but draws the plain face until the first move: the plain picture there, since the
// hot one is in the colour of the hot face and on the plain one it vanished. Moved over, both
// turn hot.
TEST(BotonGlow, LaImagenDibujadaSigueALaCara)
{
    ListaImagenes normal{QImage(20, 20, QImage::Format_ARGB32)};
    ListaImagenes hot = normal;
    normal[0].fill(qRgba(200, 0, 0, 255));
    hot[0].fill(qRgba(0, 200, 0, 255));
    QWidget ventana;
    ventana.resize(120, 80);
    auto *boton = new BotonGlow(&ventana);
    boton->setGeometry(10, 10, 49, 38);
    AsignaTag(boton, 1);   // its own pictures, the scheme's face
    boton->AsignaImagenes(&normal, &hot, nullptr);
    boton->AsignaImageIndex(0);
    AplicaEsquema(&ventana);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    // The hot face is drawn in the scheme's active colour, so pixel (3, 3) near the corner tells
    // which face is showing, while (24, 19) samples the picture.
    const QColor caraHot = ColorQt(Esquema().ColorActivo);
    const auto dibujo = [boton] { return boton->grab().toImage().convertToFormat(QImage::Format_ARGB32); };

    QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), boton->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(boton, &entra);
    QImage d = dibujo();
    ASSERT_NE(d.pixelColor(3, 3), caraHot) << "the face is plain until the pointer moves";
    EXPECT_EQ(d.pixel(24, 19), qRgba(200, 0, 0, 255)) << "a hot picture on the plain face";

    // Two moves to different points, so the pointer really changes position over the button,
    // before the hot face and the hot picture are expected.
    QTest::mouseMove(boton, QPoint(20, 20));
    QTest::mouseMove(boton, QPoint(24, 19));
    d = dibujo();
    ASSERT_EQ(d.pixelColor(3, 3), caraHot);
    EXPECT_EQ(d.pixel(24, 19), qRgba(0, 200, 0, 255));
}

// ---- with the main data module: its pictures and the windows ----

class ConDmSistema : public Esquemas {
protected:
    // The data module is created after the scheme reset, and the working directory is noted first
    // so TearDown can restore it.
    void SetUp() override
    {
        Esquemas::SetUp();
        inicial_ = QDir::currentPath();
        dm_ = std::make_unique<TDm_Sistema>();
    }
    void TearDown() override
    {
        // The data module is destroyed first; then every override cursor left on the stack is
        // popped and the working directory restored, so none of them reach the next test.
        dm_.reset();
        while (QGuiApplication::overrideCursor() != nullptr)
            QGuiApplication::restoreOverrideCursor();
        QDir::setCurrent(inicial_);
        Esquemas::TearDown();
    }

    QString inicial_;
    std::unique_ptr<TDm_Sistema> dm_;
};

// True only when the picture has at least one visible pixel and every pixel with alpha above 0 has
// exactly Color's red, green and blue; a fully transparent picture gives false.
bool DeUnColor(const QImage &Imagen, QRgb Color)
{
    const QImage i = Imagen.convertToFormat(QImage::Format_ARGB32);
    bool alguno = false;
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            if (qAlpha(i.pixel(x, y)) > 0) {
                if ((i.pixel(x, y) & 0xFFFFFF) != (Color & 0xFFFFFF))
                    return false;
                alguno = true;
            }
    return alguno;
}

TEST_F(ConDmSistema, CargaEsquemaTineLasListas)
{
    // A copy taken before loading, to show afterwards that the disabled list, 1x and 2x, is left
    // exactly as it was.
    const ListaImagenes apagadas = dm_->Png_EjecutaDisabled;
    Escribe({{3, "6"}});
    Carga();
    // Scheme 6 puts icons in 0x3F6478 and active icons in 0xFFFFFF, as in its row in
    // PaletasConNombre.
    const QRgb iconos = ColorQt(0x3F6478).rgb();
    const QRgb activos = ColorQt(0xFFFFFF).rgb();
    TFo_MensajePer *m = MensajePer();
    // At 1x and at 2x alike
    for (const bool doble : {false, true}) {
        // Doble gives the 2x picture at an index, so the same checks run at both ratios.
        const auto imagen = [doble](const ListaImagenes &Lista, int Indice) {
            return doble ? Lista.Doble(Indice) : Lista[Indice];
        };
        EXPECT_TRUE(DeUnColor(imagen(dm_->Png_Ejecuta, 3), iconos)) << doble;
        EXPECT_TRUE(DeUnColor(imagen(dm_->Png_EjecutaHot, 3), activos)) << doble;
        EXPECT_TRUE(DeUnColor(imagen(m->PngIL_Botones, 6), iconos)) << doble;
        EXPECT_TRUE(DeUnColor(imagen(m->PngIL_iconos, 1), iconos)) << doble;
        EXPECT_TRUE(DeUnColor(imagen(m->PngIL_BotonesHot, 6), activos)) << doble;
    }
    EXPECT_EQ(dm_->Png_EjecutaDisabled, apagadas) << "disabled pictures are not tinted";
    EXPECT_EQ(dm_->Png_EjecutaDisabled.Dobles, apagadas.Dobles);
}

// A window with one control of each kind, some nested.
struct Ventana {
    // w is the first member, so it already exists when the later initializers parent their
    // controls to it.
    QWidget w;
    Panel *panel = new Panel(&w);
    Panel *panelTag1 = new Panel(&w);
    QLabel *etiqueta = new QLabel(QStringLiteral("Nombre"), panel);   // inside a panel
    QLabel *etiquetaTag5 = new QLabel(QStringLiteral("Fija"), &w);
    QCheckBox *casilla = new QCheckBox(QStringLiteral("Ejecutar"), &w);
    QLineEdit *edicion = new QLineEdit(panel);
    BotonGlow *glow0 = new BotonGlow(&w);
    BotonGlow *glow1 = new BotonGlow(&w);
    BotonGlow *glow2 = new BotonGlow(&w);
    QTableWidget *rejillaTexto = new QTableWidget(2, 2, &w);
    QTableView *rejillaDatos = new QTableView(&w);
    QFrame *linea = new QFrame(&w);
    QTabWidget *pestanas = new QTabWidget(&w);
    // enPestana and enArea start without a parent; the constructor gives them to a tab page and to
    // the scroll area, so AplicaEsquema reaches them only through those containers.
    QLabel *enPestana = new QLabel(QStringLiteral("En la página"));
    QScrollArea *area = new QScrollArea(&w);
    QLabel *enArea = new QLabel(QStringLiteral("En el área"));
    // propias feeds all three glow buttons, so after AplicaEsquema the list each button points at
    // shows whether its pictures were replaced.
    ListaImagenes propias{QImage(20, 20, QImage::Format_ARGB32), QImage(20, 20, QImage::Format_ARGB32)};

    Ventana()
    {
        panel->setFrameShape(QFrame::Panel);
        panelTag1->setFrameShape(QFrame::Panel);
        // Tag 1 on a panel and tag 5 on a label mark controls that AplicaEsquema is expected to
        // leave partly or wholly as designed.
        AsignaTag(panelTag1, 1);
        AsignaTag(etiquetaTag5, 5);
        QFont negrita = etiqueta->font();
        negrita.setBold(true);
        etiqueta->setFont(negrita);
        AsignaTag(glow1, 1);
        AsignaTag(glow2, 2);
        for (BotonGlow *b : {glow0, glow1, glow2}) {
            b->AsignaImagenes(&propias, &propias, nullptr);
            b->AsignaImageIndex(1);
        }
        linea->setFrameShape(QFrame::HLine);
        linea->setFrameShadow(QFrame::Sunken);
        auto *pagina = new QWidget;
        enPestana->setParent(pagina);
        pestanas->addTab(pagina, QStringLiteral("Uno"));
        area->setWidget(enArea);
    }
};

TEST_F(ConDmSistema, AplicaEsquemaPorClaseYTag)
{
    Escribe({{3, "0"}});   // fondoNuez: background AFCCE1, text 000000, active 366C95
    Carga();
    Ventana v;
    AplicaEsquema(&v.w);
    const QColor fondo = ColorQt(0xAFCCE1);
    const QColor texto = ColorQt(0x000000);

    EXPECT_EQ(v.w.palette().color(QPalette::Window), fondo);
    EXPECT_TRUE(v.w.autoFillBackground());

    EXPECT_TRUE(v.panel->autoFillBackground());
    EXPECT_EQ(v.panel->palette().color(QPalette::Window), fondo);
    // The untagged panel loses its frame and takes the scheme's background and font, while the tag
    // 1 panel keeps its frame and does not fill.
    EXPECT_EQ(v.panel->frameShape(), QFrame::NoFrame) << "no bevels";
    EXPECT_EQ(v.panel->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(v.panel->font().pointSize(), 8);
    EXPECT_EQ(v.panelTag1->frameShape(), QFrame::Panel) << "tag 1 panel left as designed";
    EXPECT_FALSE(v.panelTag1->autoFillBackground());

    EXPECT_EQ(v.etiqueta->palette().color(QPalette::WindowText), texto);
    EXPECT_EQ(v.etiqueta->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_TRUE(v.etiqueta->font().bold()) << "the style stays";
    // The tag 5 label keeps its own font family.
    EXPECT_NE(v.etiquetaTag5->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(v.casilla->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(v.edicion->palette().color(QPalette::Text), texto);
    EXPECT_EQ(v.edicion->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(v.enPestana->font().family(), QStringLiteral("Segoe UI")) << "reached through the tab page";
    EXPECT_EQ(v.enArea->font().family(), QStringLiteral("Segoe UI")) << "reached through the scroll area";

    // Glow buttons: tag 0 takes the data module's pictures, tag 1 keeps its own, tag 2 untouched.
    EXPECT_EQ(v.glow0->Imagenes(), &dm_->Png_Ejecuta);
    EXPECT_EQ(v.glow1->Imagenes(), &v.propias);
    EXPECT_EQ(v.glow2->Imagenes(), &v.propias);
    // The active colour of scheme 0 is expected in the style sheet of the tag 0 and tag 1 buttons,
    // and tag 1 also gets square corners.
    const QString hover = ColorQt(0x366C95).name();
    EXPECT_TRUE(v.glow0->styleSheet().contains(hover));
    EXPECT_TRUE(v.glow1->styleSheet().contains(hover));
    EXPECT_TRUE(v.glow1->styleSheet().contains(QStringLiteral("border-radius: 0px")));
    EXPECT_TRUE(v.glow2->styleSheet().isEmpty());

    // Both grids take the scheme background on their buttons, but the text grid keeps a white
    // base.
    EXPECT_EQ(v.rejillaTexto->palette().color(QPalette::Button), fondo);
    EXPECT_EQ(v.rejillaTexto->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(v.rejillaTexto->palette().color(QPalette::Text), texto);
    EXPECT_EQ(v.rejillaDatos->palette().color(QPalette::Button), fondo);
    EXPECT_EQ(v.rejillaDatos->palette().color(QPalette::Text), QColor(Qt::black));

    EXPECT_EQ(v.linea->palette().color(QPalette::WindowText), texto);
}

TEST_F(ConDmSistema, BotonesApagadosEnPlataConFondoBlanco)
{
    Escribe({{3, "2"}});   // fondoPistache: white background
    Carga();
    Ventana v;
    AplicaEsquema(&v.w);
    // The grey button background comes with the white-background scheme 2. Loading 6 and applying
    // again to the same window removes it, so a second AplicaEsquema replaces the earlier style
    // sheet.
    EXPECT_TRUE(v.glow0->styleSheet().contains(QStringLiteral("background-color: #c0c0c0")));
    Escribe({{3, "6"}});
    Carga();
    AplicaEsquema(&v.w);
    EXPECT_FALSE(v.glow0->styleSheet().contains(QStringLiteral("background-color: #c0c0c0")));
}

}   // namespace

// The configuration read on another thread is the one Qt then uses: the forms' fonts still
// resolve to their Linux stand-in, however often the reading is waited for or left to its end
TEST(LecturaFuentes, LasFuentesDeLosFormulariosSiguenResolviendose)
{
    {
        // espera may be called more than once on the same reading.
        LecturaFuentes f;
        f.espera();
        f.espera();
    }
    {
        LecturaFuentes sinEsperar;   // its destructor waits
    }
    // After the reading, both families the forms ask for are expected to resolve to DejaVu Sans at
    // size 8.
    PreparaFuentes();
    for (const char *familia : {"MS Sans Serif", "Segoe UI"})
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(familia), 8)).family(), QStringLiteral("DejaVu Sans")) << familia;
}
