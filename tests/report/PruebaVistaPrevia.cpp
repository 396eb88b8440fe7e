// The preview window: navigation, zoom, the two tool bars and exporting through its seams.
#include "Ayuda.h"

#include "report/Plantilla.h"
#include "report/VistaPrevia.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace reporte;

namespace {

Documento TresPaginas()
{
    Reporte rep = LeePlantilla(prueba::RutaPlantilla(QStringLiteral("corta.QR2")));
    // Composes corta.QR2, whose FILAS band prints 20 times. The callback sets each row's Texto
    // label to "Renglón n" with n = vez + 1, so the rows read 1 to 20 across three pages.
    return ComponeReporte(rep, [](EventoBanda &ev) {
        if (ev.banda.nombre == QStringLiteral("FILAS"))
            ev.BuscaEtiqueta(u"Texto")->texto = QStringLiteral("Renglón %1").arg(ev.vez + 1);
    });
}

// Finds a window action by its visible text and returns the first match. When none matches, it
// records a non-fatal failure and returns nullptr.
QAction *Accion(VistaPrevia &v, const QString &texto)
{
    for (QAction *a : v.actions())
        if (a->text() == texto)
            return a;
    ADD_FAILURE() << "no hay acción " << texto.toStdString();
    return nullptr;
}

TEST(VistaPrevia, NavegaEntrePaginasYHabilitaSoloLoQueTieneSentido)
{
    VistaPrevia v(TresPaginas());
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    ASSERT_EQ(v.TotalPaginas(), 3);
    EXPECT_EQ(v.PaginaActual(), 1);
    // On page 1 of 3 only the moves forward are enabled.
    EXPECT_FALSE(Accion(v, "Anterior")->isEnabled());
    EXPECT_FALSE(Accion(v, "Primera")->isEnabled());
    EXPECT_TRUE(Accion(v, "Siguiente")->isEnabled());

    struct Paso {
        const char *accion;
        int pagina;
    };
    // Each action is paired with the page it must lead to. It steps forward twice, back once, then
    // jumps to the last and the first page.
    const Paso pasos[] = {{"Siguiente", 2}, {"Siguiente", 3}, {"Anterior", 2}, {"Última", 3}, {"Primera", 1}};
    for (const Paso &p : pasos) {
        Accion(v, p.accion)->trigger();
        EXPECT_EQ(v.PaginaActual(), p.pagina) << p.accion;
    }
    // Calling UltimaPagina directly must also disable the forward actions, not only triggering
    // them.
    v.UltimaPagina();
    EXPECT_FALSE(Accion(v, "Siguiente")->isEnabled());
    EXPECT_FALSE(Accion(v, "Última")->isEnabled());

    // The page box of the tool bar moves the view, and shows "de 3".
    auto *pagina = v.findChild<QSpinBox *>(QStringLiteral("Ed_Pagina"));
    ASSERT_NE(pagina, nullptr);
    // Setting the Ed_Pagina box moves the view. Its maximum equals the page count, and the
    // La_Estado label then reads "Página 2 de 3".
    pagina->setValue(2);
    EXPECT_EQ(v.PaginaActual(), 2);
    EXPECT_EQ(pagina->maximum(), 3);
    EXPECT_EQ(v.findChild<QLabel *>(QStringLiteral("La_Estado"))->text(), QStringLiteral("Página 2 de 3"));
}

TEST(VistaPrevia, ElZoomCambiaPorPasosYSeAjustaALaVentana)
{
    VistaPrevia v(TresPaginas());
    v.resize(900, 700);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.AsignaZoom(1.0);
    EXPECT_DOUBLE_EQ(v.Zoom(), 1.0);
    // One step up from 100 % gives 125 %, and two steps down from there give 80 %. The Co_Zoom
    // combo must show that last value as "80 %".
    v.Acerca();
    EXPECT_DOUBLE_EQ(v.Zoom(), 1.25);
    v.Aleja();
    v.Aleja();
    EXPECT_DOUBLE_EQ(v.Zoom(), 0.8);
    EXPECT_EQ(v.findChild<QComboBox *>(QStringLiteral("Co_Zoom"))->currentText(), QStringLiteral("80 %"));
    v.AsignaZoom(100);   // held at the maximum
    // Held at the maximum, zooming in further is disabled.
    EXPECT_FALSE(Accion(v, "Acercar")->isEnabled());
    // A 4-inch card fits the width of a 900-pixel window far above actual size, and a whole
    // page fits at a smaller zoom than the width does.
    v.AjustaAncho();
    const double ancho = v.Zoom();
    EXPECT_GT(ancho, 1.5);
    v.AjustaPagina();
    EXPECT_LT(v.Zoom(), ancho);
}

TEST(VistaPrevia, ExportaPorElMenuConElArchivoQueDaElLlamador)
{
    QTemporaryDir dir;
    VistaPrevia v(TresPaginas());
    QString pedido;
    // pideArchivo, avisa and informa replace the dialogs and message boxes. The file callback
    // records the extension asked for and returns a path in the temporary folder.
    v.pideArchivo = [&](const DescripcionFormato &f) {
        pedido = f.extension;
        return dir.filePath(QStringLiteral("tarjeta.") + f.extension);
    };
    QStringList avisos, informes;
    v.avisa = [&](const QString &, const QString &t) { avisos << t; };
    v.informa = [&](const QString &, const QString &t) { informes << t; };

    QMenu *menu = Accion(v, "Exportar")->menu();
    ASSERT_NE(menu, nullptr);
    // The Exportar menu holds one entry per format in FormatosExportacion. The loop triggers the
    // one whose text includes "*.csv".
    ASSERT_EQ(menu->actions().size(), int(FormatosExportacion().size()));
    for (QAction *a : menu->actions())
        if (a->text().contains(QStringLiteral("*.csv")))
            a->trigger();
    EXPECT_EQ(pedido, QStringLiteral("csv"));
    // The CSV must contain the last row's text, so a single file holds every page.
    EXPECT_TRUE(prueba::LeeArchivo(dir.filePath(QStringLiteral("tarjeta.csv"))).contains("Renglón 20"));
    EXPECT_TRUE(avisos.isEmpty());
    // Success is reported only through informa, with the path in native separators.
    EXPECT_EQ(informes,
              QStringList{QStringLiteral("El reporte se guardó en \"%1\".")
                              .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("tarjeta.csv"))))});

    // A failure reaches the caller's notice, not an exception.
    EXPECT_FALSE(v.Exporta(FormatoExportacion::Pdf, dir.filePath(QStringLiteral("no/hay/x.pdf"))));
    // The only notice so far is the failure just caused.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("No se pudo exportar el reporte")));

    // Cancelling the file question writes nothing.
    v.pideArchivo = [](const DescripcionFormato &) { return QString(); };
    menu->actions().first()->trigger();
    // Only tarjeta.csv is in the folder, so the cancelled export created no file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// The offscreen screen (800 × 600) is smaller than the window's 980 × 720; the caller's window
// far to the right, as on a desktop of two screens.
TEST(VistaPrevia, AbreCentradaEnLaPantallaYNoMasGrandeQueSuAreaLibre)
{
    // Both window modes are tried. The caller at x = 2319 lies past the right edge of the
    // 800-pixel offscreen screen, yet the preview must open on a screen, inside its free area.
    for (bool estilo : {false, true}) {
        SCOPED_TRACE(estilo ? "con estilo" : "sin estilo");
        QWidget llamador;
        llamador.setGeometry(2319, 40, 300, 200);
        VistaPrevia v(TresPaginas(), estilo, ColoresVista::Omision(), &llamador);
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        const QRect zona = v.screen()->availableGeometry();
        const QRect marco = v.frameGeometry();
        EXPECT_TRUE(zona.contains(marco))
            << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
        // The left and right gaps must differ by at most one pixel, and so must the top and bottom
        // gaps, which means the window is centred.
        EXPECT_LE(std::abs((marco.left() - zona.left()) - (zona.right() - marco.right())), 1);
        EXPECT_LE(std::abs((marco.top() - zona.top()) - (zona.bottom() - marco.bottom())), 1);
    }
}

// Answers the next file dialog, once it is open, with `accion`.
void RespondeDialogo(std::function<void(QFileDialog *)> accion)
{
    // Triggering an export opens the dialog modally, and control returns only when it closes. This
    // 20 ms timer runs inside the dialog's event loop and acts on the first QFileDialog it finds.
    // It then stops and deletes itself, so it answers once.
    auto *reloj = new QTimer;
    reloj->setInterval(20);
    QObject::connect(reloj, &QTimer::timeout, [reloj, accion] {
        if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            reloj->stop();
            reloj->deleteLater();
            accion(d);
        }
    });
    reloj->start();
}

// The process's variables for one test.
class Entorno {
public:
    // Keeps the old value and whether the variable was set at all, so the destructor can restore
    // it or unset it. An unset variable and an empty one are told apart. nombre is stored as a
    // pointer and must outlive the object.
    Entorno(const char *nombre, const QString &valor)
        : nombre_(nombre)
        , antes_(qgetenv(nombre))
        , habia_(qEnvironmentVariableIsSet(nombre))
    {
        qputenv(nombre, valor.toLocal8Bit());
    }
    ~Entorno()
    {
        if (habia_)
            qputenv(nombre_, antes_);
        else
            qunsetenv(nombre_);
    }

private:
    const char *nombre_;
    QByteArray antes_;
    bool habia_;
};

TEST(VistaPrevia, ExportarEmpiezaEnDocumentosLuegoEnLaUltimaCarpetaYDiceDondeGuardo)
{
    QTemporaryDir casa, otra;
    // HOME and XDG_CONFIG_HOME point into a temporary folder before the window exists, so both the
    // Documents folder and any remembered last folder are isolated. The ASSERT confirms
    // QStandardPaths resolves Documents there.
    const Entorno home("HOME", casa.path());
    const Entorno configuracion("XDG_CONFIG_HOME", casa.filePath(QStringLiteral(".config")));
    const QString documentos = casa.filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(documentos));
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documentos);

    VistaPrevia v(TresPaginas());
    QStringList informes, avisos;
    v.informa = [&](const QString &, const QString &t) { informes << t; };
    v.avisa = [&](const QString &, const QString &t) { avisos << t; };
    // Arms the responder, triggers the menu entry for the extension, and returns the folder the
    // dialog opened in. carpeta is filled during the trigger, while the modal dialog runs, before
    // the return.
    const auto exporta = [&](const QString &extension, const QString &archivo) {
        QString carpeta;
        RespondeDialogo([&](QFileDialog *d) {
            carpeta = d->directory().absolutePath();
            d->selectFile(archivo);
            // What the user types in the name box, whatever the dialog selected meanwhile.
            if (auto *nombre = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                nombre->setText(archivo);
            static_cast<QDialog *>(d)->accept();
        });
        for (QAction *a : Accion(v, "Exportar")->menu()->actions())
            if (a->text().contains(QStringLiteral("*.") + extension + QLatin1Char(')')))
                a->trigger();
        return carpeta;
    };

    // The first export opens in Documents even though it saves elsewhere.
    EXPECT_EQ(exporta(QStringLiteral("csv"), otra.filePath(QStringLiteral("uno.csv"))), documentos);
    ASSERT_TRUE(QFile::exists(otra.filePath(QStringLiteral("uno.csv"))));
    // The next export starts where the last one wrote.
    EXPECT_EQ(exporta(QStringLiteral("svg"), otra.filePath(QStringLiteral("dos.svg"))), otra.path());
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join('\n');
    ASSERT_EQ(informes.size(), 2);
    EXPECT_EQ(informes[0],
              QStringLiteral("El reporte se guardó en \"%1\".")
                  .arg(QDir::toNativeSeparators(otra.filePath(QStringLiteral("uno.csv")))));
    // SVG is written as one file per page, numbered _1 to _3. The message names the folder and the
    // first and last file.
    EXPECT_EQ(informes[1],
              QStringLiteral("El reporte se guardó en 3 archivos, uno por página, en la carpeta "
                             "\"%1\": de \"dos_1.svg\" a \"dos_3.svg\".")
                  .arg(QDir::toNativeSeparators(otra.path())));
}

TEST(VistaPrevia, SinEstiloMuestraLaBarraSimple)
{
    VistaPrevia v(TresPaginas(), false);
    // mostrada must be emitted exactly once when the window is shown.
    QSignalSpy mostrada(&v, &VistaPrevia::mostrada);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_EQ(mostrada.count(), 1);
    EXPECT_TRUE(v.findChild<QToolBar *>(QStringLiteral("BarraSimple"))->isVisible());
    // In the simple mode the ribbon is never created, not merely hidden.
    EXPECT_EQ(v.findChild<QWidget *>(QStringLiteral("Cinta")), nullptr);
}

TEST(VistaPrevia, ConEstiloMuestraLaCintaEnLosColoresDelEsquema)
{
    // Each colour role gets a distinct colour, so every sampled pixel shows which role painted it.
    ColoresVista c = ColoresVista::Omision();
    c.barraVista = QColor(0xAF, 0xCC, 0xE1);
    c.barra = QColor(0x95, 0x6C, 0x36);
    c.iconos = QColor(0x12, 0x34, 0x56);
    c.iconosActivos = QColor(0xFE, 0xDC, 0xBA);
    c.fondo = QColor(0xE1, 0xCC, 0xAF);
    VistaPrevia v(TresPaginas(), true, c);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));

    EXPECT_FALSE(v.findChild<QToolBar *>(QStringLiteral("BarraSimple"))->isVisible());
    QWidget *cinta = v.findChild<QWidget *>(QStringLiteral("Cinta"));
    ASSERT_NE(cinta, nullptr);
    EXPECT_TRUE(cinta->isVisible());
    // A pixel near the ribbon's lower middle shows the view bar colour, the top row of the tab
    // strip shows barra, and the window palette takes fondo.
    EXPECT_EQ(cinta->grab().toImage().pixelColor(cinta->width() / 2, cinta->height() - 10), c.barraVista);
    QWidget *pestanas = v.findChild<QWidget *>(QStringLiteral("CintaPestanas"));
    EXPECT_EQ(pestanas->grab().toImage().pixelColor(pestanas->width() / 2, 1), c.barra);
    EXPECT_EQ(v.palette().color(QPalette::Window), c.fondo);

    // Pictures tinted: normal in ColorIconos, under the mouse in ColorIconosActivos, alpha kept.
    QToolButton *imprimir = nullptr;
    for (QToolButton *b : cinta->findChildren<QToolButton *>())
        if (b->text() == QStringLiteral("Imprimir"))
            imprimir = b;
    ASSERT_NE(imprimir, nullptr);
    // For each icon mode, every fully opaque pixel must be exactly that mode's colour. Requiring
    // more than 50 opaque and more than 50 transparent pixels shows the 32 px picture kept its
    // shape and alpha. Partly transparent edge pixels are not checked.
    for (const auto &[modo, color] : {std::pair{QIcon::Normal, c.iconos}, std::pair{QIcon::Active, c.iconosActivos}}) {
        const QImage img = imprimir->icon().pixmap(32, modo).toImage().convertToFormat(QImage::Format_ARGB32);
        int opacos = 0, transparentes = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (qAlpha(p) == 255) {
                    ++opacos;
                    ASSERT_EQ(QColor(p).rgb(), color.rgb());
                } else if (qAlpha(p) == 0) {
                    ++transparentes;
                }
            }
        EXPECT_GT(opacos, 50);
        EXPECT_GT(transparentes, 50);
    }
    // The ribbon's buttons follow the actions.
    v.UltimaPagina();
    for (QToolButton *b : cinta->findChildren<QToolButton *>()) {
        if (b->text() == QStringLiteral("Siguiente")) {
            EXPECT_FALSE(b->isEnabled());
        }
    }
    EXPECT_EQ(v.findChild<QSpinBox *>(QStringLiteral("Ed_PaginaCinta"))->value(), 3);
}

TEST(ColoresVista, UnColorDeWindowsLlevaElRojoEnElByteBajo)
{
    // DesdeWindows takes red from the low byte, green from the middle one and blue from the high
    // one: 0x9B5029 gives red 0x29, green 0x50, blue 0x9B.
    EXPECT_EQ(ColoresVista::DesdeWindows(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColoresVista::DesdeWindows(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ColoresVista::DesdeWindows(0x9B5029), QColor(0x29, 0x50, 0x9B));
    EXPECT_EQ(ColoresVista::Omision().barra, QColor(0x00, 0x40, 0x80));
}

}   // namespace
