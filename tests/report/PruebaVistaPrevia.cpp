// The preview window: navigation, zoom, the two tool bars and exporting through its seams.
#include "Ayuda.h"

#include "report/Plantilla.h"
#include "report/VistaPrevia.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace reporte;

namespace {

Documento TresPaginas()
{
    Reporte rep = LeePlantilla(prueba::RutaPlantilla(QStringLiteral("corta.QR2")));
    return ComponeReporte(rep, [](EventoBanda& ev) {
        if (ev.banda.nombre == QStringLiteral("FILAS"))
            ev.BuscaEtiqueta(u"Texto")->texto = QStringLiteral("Renglón %1").arg(ev.vez + 1);
    });
}

QAction* Accion(VistaPrevia& v, const QString& texto)
{
    for (QAction* a : v.actions())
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
    EXPECT_FALSE(Accion(v, "Anterior")->isEnabled());
    EXPECT_FALSE(Accion(v, "Primera")->isEnabled());
    EXPECT_TRUE(Accion(v, "Siguiente")->isEnabled());

    struct Paso {
        const char* accion;
        int pagina;
    };
    const Paso pasos[] = {{"Siguiente", 2}, {"Siguiente", 3}, {"Anterior", 2}, {"Última", 3}, {"Primera", 1}};
    for (const Paso& p : pasos) {
        Accion(v, p.accion)->trigger();
        EXPECT_EQ(v.PaginaActual(), p.pagina) << p.accion;
    }
    v.UltimaPagina();
    EXPECT_FALSE(Accion(v, "Siguiente")->isEnabled());
    EXPECT_FALSE(Accion(v, "Última")->isEnabled());

    // The page box of the tool bar moves the view, and shows "de 3".
    auto* pagina = v.findChild<QSpinBox*>(QStringLiteral("Ed_Pagina"));
    ASSERT_NE(pagina, nullptr);
    pagina->setValue(2);
    EXPECT_EQ(v.PaginaActual(), 2);
    EXPECT_EQ(pagina->maximum(), 3);
    EXPECT_EQ(v.findChild<QLabel*>(QStringLiteral("La_Estado"))->text(), QStringLiteral("Página 2 de 3"));
}

TEST(VistaPrevia, ElZoomCambiaPorPasosYSeAjustaALaVentana)
{
    VistaPrevia v(TresPaginas());
    v.resize(900, 700);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.AsignaZoom(1.0);
    EXPECT_DOUBLE_EQ(v.Zoom(), 1.0);
    v.Acerca();
    EXPECT_DOUBLE_EQ(v.Zoom(), 1.25);
    v.Aleja();
    v.Aleja();
    EXPECT_DOUBLE_EQ(v.Zoom(), 0.8);
    EXPECT_EQ(v.findChild<QComboBox*>(QStringLiteral("Co_Zoom"))->currentText(), QStringLiteral("80 %"));
    v.AsignaZoom(100);  // held at the maximum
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
    v.pideArchivo = [&](const DescripcionFormato& f) {
        pedido = f.extension;
        return dir.filePath(QStringLiteral("tarjeta.") + f.extension);
    };
    QStringList avisos;
    v.avisa = [&](const QString&, const QString& t) { avisos << t; };

    QMenu* menu = Accion(v, "Exportar")->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), int(FormatosExportacion().size()));
    for (QAction* a : menu->actions())
        if (a->text().contains(QStringLiteral("*.csv")))
            a->trigger();
    EXPECT_EQ(pedido, QStringLiteral("csv"));
    EXPECT_TRUE(prueba::LeeArchivo(dir.filePath(QStringLiteral("tarjeta.csv"))).contains("Renglón 20"));
    EXPECT_TRUE(avisos.isEmpty());

    // A failure reaches the caller's notice, not an exception.
    EXPECT_FALSE(v.Exporta(FormatoExportacion::Pdf, dir.filePath(QStringLiteral("no/hay/x.pdf"))));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("No se pudo exportar el reporte")));

    // Cancelling the file question writes nothing.
    v.pideArchivo = [](const DescripcionFormato&) { return QString(); };
    menu->actions().first()->trigger();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(VistaPrevia, SinEstiloMuestraLaBarraSimple)
{
    VistaPrevia v(TresPaginas(), false);
    QSignalSpy mostrada(&v, &VistaPrevia::mostrada);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_EQ(mostrada.count(), 1);
    EXPECT_TRUE(v.findChild<QToolBar*>(QStringLiteral("BarraSimple"))->isVisible());
    EXPECT_EQ(v.findChild<QWidget*>(QStringLiteral("Cinta")), nullptr);
}

TEST(VistaPrevia, ConEstiloMuestraLaCintaEnLosColoresDelEsquema)
{
    ColoresVista c = ColoresVista::Omision();
    c.barraVista = QColor(0xAF, 0xCC, 0xE1);
    c.barra = QColor(0x95, 0x6C, 0x36);
    c.iconos = QColor(0x12, 0x34, 0x56);
    c.iconosActivos = QColor(0xFE, 0xDC, 0xBA);
    c.fondo = QColor(0xE1, 0xCC, 0xAF);
    VistaPrevia v(TresPaginas(), true, c);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));

    EXPECT_FALSE(v.findChild<QToolBar*>(QStringLiteral("BarraSimple"))->isVisible());
    QWidget* cinta = v.findChild<QWidget*>(QStringLiteral("Cinta"));
    ASSERT_NE(cinta, nullptr);
    EXPECT_TRUE(cinta->isVisible());
    EXPECT_EQ(cinta->grab().toImage().pixelColor(cinta->width() / 2, cinta->height() - 10), c.barraVista);
    QWidget* pestanas = v.findChild<QWidget*>(QStringLiteral("CintaPestanas"));
    EXPECT_EQ(pestanas->grab().toImage().pixelColor(pestanas->width() / 2, 1), c.barra);
    EXPECT_EQ(v.palette().color(QPalette::Window), c.fondo);

    // Pictures tinted: normal in ColorIconos, under the mouse in ColorIconosActivos, alpha kept.
    QToolButton* imprimir = nullptr;
    for (QToolButton* b : cinta->findChildren<QToolButton*>())
        if (b->text() == QStringLiteral("Imprimir"))
            imprimir = b;
    ASSERT_NE(imprimir, nullptr);
    for (const auto& [modo, color] : {std::pair{QIcon::Normal, c.iconos}, std::pair{QIcon::Active, c.iconosActivos}}) {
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
    for (QToolButton* b : cinta->findChildren<QToolButton*>()) {
        if (b->text() == QStringLiteral("Siguiente")) {
            EXPECT_FALSE(b->isEnabled());
        }
    }
    EXPECT_EQ(v.findChild<QSpinBox*>(QStringLiteral("Ed_PaginaCinta"))->value(), 3);
}

TEST(ColoresVista, UnColorDeWindowsLlevaElRojoEnElByteBajo)
{
    EXPECT_EQ(ColoresVista::DesdeWindows(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColoresVista::DesdeWindows(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ColoresVista::DesdeWindows(0x9B5029), QColor(0x29, 0x50, 0x9B));
    EXPECT_EQ(ColoresVista::Omision().barra, QColor(0x00, 0x40, 0x80));
}

}  // namespace
