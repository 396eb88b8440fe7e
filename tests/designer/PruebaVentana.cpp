// The designer's window driven as a person would: the mouse on the real canvas, the arrow keys,
// the property panel, and the questions of the message dialog answered by a script.
#include "designer/Lienzo.h"
#include "designer/Propiedades.h"
#include "designer/VentanaDiseno.h"
#include "dialogs/Respuestas.h"
#include "platform/Ubicacion.h"
#include "report/Plantilla.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace disenador;
using namespace reporte;

namespace {

const QString kEstado = QStringLiteral(TZM_FUENTES "/resources/REPORTES/REP_ESTADO_RINS.QR2");

class Ventana : public ::testing::Test {
protected:
    void SetUp() override
    {
        ruta_ = dir_.filePath(QStringLiteral("REP_ESTADO_RINS.QR2"));
        ASSERT_TRUE(QFile::copy(kEstado, ruta_));
        v_.resize(1200, 800);
        ASSERT_TRUE(v_.Abre(ruta_));
        v_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v_));
        l_ = v_.Canvas();
        l_->AsignaZoom(1.0);
    }

    RefEtiqueta Ref(const char *banda, const char *etiqueta) const
    {
        const auto &b = modelo().bandas;
        for (int i = 0; i < int(b.size()); ++i)
            if (b[i].nombre == QLatin1String(banda))
                for (int j = 0; j < int(b[i].etiquetas.size()); ++j)
                    if (b[i].etiquetas[j].nombre == QLatin1String(etiqueta))
                        return {i, j};
        return {};
    }
    int Banda(const char *nombre) const
    {
        for (int i = 0; i < int(modelo().bandas.size()); ++i)
            if (modelo().bandas[i].nombre == QLatin1String(nombre))
                return i;
        return -1;
    }
    const Reporte &modelo() const { return const_cast<VentanaDiseno &>(v_).Modelo()->reporte(); }
    QPoint Px(double mm) const { return QPoint(int(std::lround(mm * l_->PixelesPorMm())), 0); }

    // A press, a few moves and a release, as a hand makes them.
    void Arrastra(QPoint desde, QPoint hasta, Qt::KeyboardModifiers mod = {})
    {
        QTest::mousePress(l_, Qt::LeftButton, mod, desde);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(l_, desde + (hasta - desde) * i / 4);
        QTest::mouseRelease(l_, Qt::LeftButton, mod, hasta);
    }

    QTemporaryDir dir_;
    QString ruta_;
    VentanaDiseno v_;
    Lienzo *l_ = nullptr;
};

TEST_F(Ventana, ArrastrarUnaEtiqueta10MmALaDerechaYDeshacer)
{
    const RefEtiqueta r = Ref("BANDA_TITULO", "La_Datos");
    const Etiqueta antes = *v_.Modelo()->Etiqueta(r);
    ASSERT_EQ(antes.x, 0);
    // La_Datos spans the band: shrink it first through the panel so that it can move.
    l_->Selecciona({r});
    QLineEdit *ancho = v_.Panel()->Campo(QStringLiteral("Ed_Ancho"));
    ancho->setText(QStringLiteral("60"));
    emit ancho->editingFinished();
    // Nothing else of the label changes through the panel (font, caption, alignment).
    Etiqueta esperada = antes;
    esperada.ancho = 60;
    ASSERT_EQ(*v_.Modelo()->Etiqueta(r), esperada);

    const Reporte previo = modelo();
    const QPoint centro = l_->RectPantalla(r).center();
    Arrastra(centro, centro + Px(10));
    const Etiqueta &e = *v_.Modelo()->Etiqueta(r);
    EXPECT_EQ(e.x, 10);
    EXPECT_EQ(e.y, antes.y);
    EXPECT_EQ(e.ancho, 60);
    EXPECT_EQ(e.alto, antes.alto);
    EXPECT_TRUE(v_.isWindowModified());
    EXPECT_TRUE(v_.windowTitle().contains(QStringLiteral("[*]")));

    // Ctrl+Z through the window's own shortcut.
    QTest::keyClick(&v_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(modelo(), previo);
    EXPECT_EQ(v_.Modelo()->pila()->count(), 2);
}

TEST_F(Ventana, ArrastrarElBordeDeUnaBandaCambiaSuAltoYNoBajaDeSusEtiquetas)
{
    const int b = Banda("BANDA_REPETIR");
    const double alto = modelo().bandas[b].alto;
    const Reporte previo = modelo();
    // On the edge, in the left margin where no label is.
    const QPoint borde(int(l_->APantalla({5, 0}).x()), int(std::lround(l_->BordeInferiorBanda(b))));
    Arrastra(borde, borde + QPoint(0, Px(7).x()));
    EXPECT_EQ(modelo().bandas[b].alto, alto + 7);
    EXPECT_EQ(l_->BandaSeleccionada(), b);
    EXPECT_EQ(v_.Modelo()->pila()->count(), 1);

    // Up past its labels (4.5 mm high from 0.5): it stops at 5 mm.
    const QPoint nuevo(borde.x(), int(std::lround(l_->BordeInferiorBanda(b))));
    Arrastra(nuevo, nuevo - QPoint(0, Px(11).x()));
    EXPECT_EQ(modelo().bandas[b].alto, 5);

    v_.Modelo()->pila()->undo();
    v_.Modelo()->pila()->undo();
    EXPECT_EQ(modelo(), previo);
    EXPECT_FALSE(v_.isWindowModified());
}

TEST_F(Ventana, LasFlechasEmpujanMedioMilimetroYConMayusculasCinco)
{
    const RefEtiqueta r = Ref("BANDA_TITULO", "La_Domicilio");
    const QPoint centro = l_->RectPantalla(r).center();
    QTest::mouseClick(l_, Qt::LeftButton, {}, centro);
    ASSERT_EQ(l_->Seleccion(), std::vector<RefEtiqueta>{r});
    const Etiqueta antes = *v_.Modelo()->Etiqueta(r);

    QTest::keyClick(l_, Qt::Key_Right);
    QTest::keyClick(l_, Qt::Key_Right);
    QTest::keyClick(l_, Qt::Key_Down, Qt::ShiftModifier);
    const Etiqueta &e = *v_.Modelo()->Etiqueta(r);
    EXPECT_EQ(e.x, antes.x + 1);
    EXPECT_EQ(e.y, antes.y + 5);
    // The two right nudges are one step, the Shift one another.
    EXPECT_EQ(v_.Modelo()->pila()->count(), 1);
    // At the band's left edge a nudge left stops there.
    QTest::keyClick(l_, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(v_.Modelo()->Etiqueta(r)->x, 0);
    // The panel follows.
    EXPECT_EQ(v_.Panel()->Campo(QStringLiteral("Ed_Arriba"))->text(), QString::number(antes.y + 5));
}

TEST_F(Ventana, RectanguloYCtrlClicSeleccionanVarias)
{
    const RefEtiqueta d = Ref("BANDA_TITULO", "La_Domicilio"), c = Ref("BANDA_TITULO", "La_Colonia");
    const RefEtiqueta cp = Ref("BANDA_TITULO", "La_CP");
    // From the left margin across the two labels.
    const QPoint desde(int(l_->APantalla({3, 0}).x()), l_->RectPantalla(d).top() + 2);
    const QPoint hasta(l_->RectPantalla(c).left() + 10, l_->RectPantalla(c).bottom() - 2);
    Arrastra(desde, hasta);
    EXPECT_EQ(l_->Seleccion(), (std::vector<RefEtiqueta>{d, c}));

    QTest::mouseClick(l_, Qt::LeftButton, Qt::ControlModifier, l_->RectPantalla(cp).center());
    EXPECT_EQ(l_->Seleccion(), (std::vector<RefEtiqueta>{d, c, cp}));
    QTest::mouseClick(l_, Qt::LeftButton, Qt::ControlModifier, l_->RectPantalla(c).center());
    EXPECT_EQ(l_->Seleccion(), (std::vector<RefEtiqueta>{d, cp}));

    // Dragging one of them moves both.
    const double xd = v_.Modelo()->Etiqueta(d)->x, xcp = v_.Modelo()->Etiqueta(cp)->x;
    const QPoint centro = l_->RectPantalla(d).center();
    Arrastra(centro, centro + Px(2));
    EXPECT_EQ(v_.Modelo()->Etiqueta(d)->x, xd + 2);
    EXPECT_EQ(v_.Modelo()->Etiqueta(cp)->x, xcp + 2);
}

TEST_F(Ventana, ElPanelRechazaValoresInvalidosConUnMensajeYNoEscribe)
{
    const RefEtiqueta r = Ref("BANDA_REPETIR", "ColDato1");
    l_->Selecciona({r});
    const Reporte previo = modelo();
    const struct {
        const char *campo;
        const char *valor;
        const char *mensaje;
    } casos[] = {
        {"Ed_Ancho", "-3", "no pueden ser negativos"},
        {"Ed_Alto", "9", "quedaría fuera de su banda"},
        {"Ed_Izquierda", "diez", "no es un número válido"},
        {"Ed_Nombre", "ColDato2", "Ya hay una etiqueta llamada \"ColDato2\""},
        {"Ed_Nombre", "COLDATO2", "Ya hay una etiqueta llamada \"COLDATO2\""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo);
        GuionRespuestas guion;
        guion.Responde(1);
        QLineEdit *ed = v_.Panel()->Campo(QString::fromLatin1(c.campo));
        ASSERT_NE(ed, nullptr);
        const QString antes = ed->text();
        ed->setText(QString::fromUtf8(c.valor));
        emit ed->editingFinished();
        ASSERT_EQ(guion.Preguntas().size(), 1u);
        EXPECT_TRUE(guion.Preguntas()[0].Texto.contains(QString::fromUtf8(c.mensaje)))
            << guion.Preguntas()[0].Texto.toStdString();
        EXPECT_EQ(ed->text(), antes);
        EXPECT_EQ(modelo(), previo);
    }
    EXPECT_EQ(v_.Modelo()->pila()->count(), 0);

    // A band that would leave its labels out, and a repeated band name.
    l_->Selecciona({}, Banda("BANDA_REPETIR"));
    for (const auto &[campo, valor] :
         {std::pair{"Ed_AltoBanda", "3"}, std::pair{"Ed_NombreBanda", "PIE"}, std::pair{"Ed_NombreBanda", "pie"}}) {
        GuionRespuestas guion;
        guion.Responde(1);
        QLineEdit *ed = v_.Panel()->Campo(QString::fromLatin1(campo));
        ed->setText(QString::fromLatin1(valor));
        emit ed->editingFinished();
        EXPECT_EQ(guion.Preguntas().size(), 1u) << campo;
        EXPECT_EQ(modelo(), previo) << campo;
    }
}

// A label or band renamed to its own name in another letter case is not taken for another
TEST_F(Ventana, CambiarLaCajaDeSuPropioNombre)
{
    struct Caso {
        const char *campo;
        QString nuevo;
        std::function<QString()> nombre;
        std::function<void()> selecciona;
    };
    const RefEtiqueta r = Ref("BANDA_REPETIR", "ColDato1");
    const int pie = Banda("PIE");
    ASSERT_GE(r.banda, 0);
    ASSERT_GE(pie, 0);
    const std::vector<Caso> casos = {
        {"Ed_Nombre", QStringLiteral("COLDATO1"), [&] { return v_.Modelo()->Etiqueta(r)->nombre; },
         [&] { l_->Selecciona({r}); }},
        {"Ed_NombreBanda", QStringLiteral("Pie"), [&] { return modelo().bandas[pie].nombre; },
         [&] { l_->Selecciona({}, pie); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        c.selecciona();
        GuionRespuestas guion;
        QLineEdit *ed = v_.Panel()->Campo(QString::fromLatin1(c.campo));
        ASSERT_NE(ed, nullptr);
        ed->setText(c.nuevo);
        emit ed->editingFinished();
        EXPECT_TRUE(guion.Preguntas().empty()) << guion.Preguntas().front().Texto.toStdString();
        EXPECT_EQ(c.nombre(), c.nuevo);
    }
}

TEST_F(Ventana, CerrarConCambiosPreguntaYGuardar)
{
    ASSERT_EQ(v_.Modelo()->CambiaTitulo(QStringLiteral("Nuevo título")), QString());
    {
        GuionRespuestas guion;
        guion.Responde(2);   // Cancelar
        EXPECT_FALSE(v_.close());
        ASSERT_EQ(guion.Preguntas().size(), 1u);
        EXPECT_TRUE(guion.Preguntas()[0].Texto.contains(QStringLiteral("cambios sin guardar")));
        EXPECT_TRUE(v_.isVisible());
    }
    {
        GuionRespuestas guion;
        guion.Responde(6);   // Sí: saved over the file, atomically
        EXPECT_TRUE(v_.close());
        EXPECT_EQ(LeePlantilla(ruta_).titulo, QStringLiteral("Nuevo título"));
        EXPECT_FALSE(v_.isWindowModified());
    }
}

// "Guardar como" with a name that has no extension writes the file "Abrir" lists; a file of
// that name already there is replaced only when the user says so
TEST_F(Ventana, GuardarComoAgregaLaExtension)
{
    ASSERT_TRUE(QFile::copy(kEstado, dir_.filePath(QStringLiteral("EXISTE.QR2"))));
    const qint64 tamanoExistente = QFileInfo(dir_.filePath(QStringLiteral("EXISTE.QR2"))).size();
    struct Caso {
        const char *dado;
        const char *escrito;   // nullptr: nothing saved
        int respuesta;         // to the question about replacing (0: none asked)
    };
    const std::vector<Caso> casos = {
        {"NUEVA", "NUEVA.QR2", 0}, {"PUNTO.", "PUNTO.QR2", 0},
        {"CON.QR2", "CON.QR2", 0}, {"minusculas.qr2", "minusculas.qr2", 0},
        {"EXISTE", nullptr, 7},    {"EXISTE", "EXISTE.QR2", 6},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dado);
        ASSERT_EQ(v_.Modelo()->CambiaTitulo(QString::fromLatin1(c.dado)), QString());
        const QString dado = dir_.filePath(QString::fromLatin1(c.dado));
        v_.pideArchivoGuardar = [&] { return dado; };
        GuionRespuestas guion;
        if (c.respuesta)
            guion.Responde(c.respuesta);
        EXPECT_EQ(v_.GuardaComo(), c.escrito != nullptr);
        EXPECT_EQ(guion.Preguntas().size(), c.respuesta ? 1u : 0u);
        if (!QString::fromLatin1(c.dado).endsWith(QStringLiteral("QR2"), Qt::CaseInsensitive)) {
            EXPECT_FALSE(QFile::exists(dado)) << "a file Abrir does not list";
        }
        if (c.escrito) {
            const QString escrito = dir_.filePath(QString::fromLatin1(c.escrito));
            EXPECT_EQ(v_.Modelo()->ruta(), escrito);
            EXPECT_EQ(LeePlantilla(escrito).titulo, QString::fromLatin1(c.dado));
        } else {
            EXPECT_EQ(QFileInfo(dir_.filePath(QStringLiteral("EXISTE.QR2"))).size(), tamanoExistente);
        }
    }
}

// Redo by Ctrl+Y as well as by Ctrl+Shift+Z, through the window's own shortcuts
TEST_F(Ventana, RehacerConAmbasTeclas)
{
    const Reporte antes = modelo();
    ASSERT_EQ(v_.Modelo()->CambiaTitulo(QStringLiteral("Otro título")), QString());
    const Reporte despues = modelo();
    struct Caso {
        const char *nombre;
        Qt::Key tecla;
        Qt::KeyboardModifiers con;
    };
    for (const Caso &c : {Caso{"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier},
                          Caso{"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}}) {
        SCOPED_TRACE(c.nombre);
        QTest::keyClick(&v_, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(modelo(), antes);
        QTest::keyClick(&v_, c.tecla, c.con);
        EXPECT_EQ(modelo(), despues);
    }
}

TEST_F(Ventana, UnaPlantillaQueNoSeLeeMuestraArchivoYLinea)
{
    const QString mala = dir_.filePath(QStringLiteral("MALA.QR2"));
    QFile f(mala);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<reporte>\n<banda/>\n");
    f.close();
    GuionRespuestas guion;
    guion.Responde(1);
    EXPECT_FALSE(v_.Abre(mala));
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_TRUE(guion.Preguntas()[0].Texto.contains(QStringLiteral("\"MALA.QR2\"")));
    EXPECT_TRUE(guion.Preguntas()[0].Texto.contains(QStringLiteral("línea 2")));
    EXPECT_EQ(v_.Modelo()->ruta(), ruta_);   // the open template stays
}

TEST_F(Ventana, LaRevisionListaLoQueFaltaYNoImpideGuardar)
{
    auto faltan = [&] {
        int n = 0;
        for (int i = 0; i < v_.ListaRevision()->count(); ++i)
            n += v_.ListaRevision()->item(i)->text().contains(QStringLiteral("Falta")) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(faltan(), 0);
    l_->Selecciona({Ref("BANDA_REPETIR", "ColDato4")});
    QTest::keyClick(l_, Qt::Key_Delete);
    EXPECT_EQ(faltan(), 1);
    EXPECT_TRUE(v_.Guarda());
    EXPECT_FALSE(LeePlantilla(ruta_).BuscaBanda(u"BANDA_REPETIR")->BuscaEtiqueta(u"ColDato4"));
}

TEST_F(Ventana, CopiarYPegarEtiquetasEnOtraBanda)
{
    const RefEtiqueta d = Ref("BANDA_TITULO", "La_Domicilio"), c = Ref("BANDA_TITULO", "Domicilio");
    l_->Selecciona({d, c});
    QTest::keyClick(l_, Qt::Key_C, Qt::ControlModifier);
    const int pie = Banda("PIE");
    const std::size_t antes = modelo().bandas[pie].etiquetas.size();
    l_->Selecciona({}, pie);
    QTest::keyClick(l_, Qt::Key_V, Qt::ControlModifier);
    const auto &et = modelo().bandas[pie].etiquetas;
    ASSERT_EQ(et.size(), antes + 2);
    EXPECT_EQ(et[antes].texto, QStringLiteral("Domicilio:"));
    EXPECT_EQ(et[antes + 1].nombre, QStringLiteral("Domicilio"));
    EXPECT_EQ(l_->Seleccion().size(), 2u);   // the pasted ones
    EXPECT_EQ(v_.Modelo()->pila()->count(), 1);
    // Pasted again into the same band: the names are made unique.
    QTest::keyClick(l_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(modelo().bandas[pie].etiquetas.back().nombre, QStringLiteral("Domicilio1"));
    EXPECT_TRUE(ModeloDiseno::Problema(modelo()).isEmpty());
}

// Pasted back into its band a label lands clear of the labels already there, down and right as
// far as the band has room; cut and pasted, it goes back to its place
TEST_F(Ventana, PegarSobreElOriginalSeDesplaza)
{
    struct Caso {
        const char *nombre;
        const char *banda;
        const char *etiqueta;
        bool cortar;
        std::vector<QPointF> pegadas;   // where each paste in turn lands
    };
    const std::vector<Caso> casos = {
        // 5 mm band and 4.5 mm label: only to the right
        {"sobre su original y otra vez", "BANDA_REPETIR", "ColDato1", false, {{2, 0.5}, {4, 0.5}}},
        // as wide as the band: only down
        {"a todo lo ancho", "BANDA_TITULO", "Nombre1", false, {{0, 2}}},
        {"cortada", "BANDA_REPETIR", "ColDato1", true, {{0, 0.5}}},
    };
    const Reporte original = modelo();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(v_.Abre(ruta_));
        ASSERT_EQ(modelo(), original);
        const int banda = Banda(c.banda);
        l_->Selecciona({Ref(c.banda, c.etiqueta)});
        QTest::keyClick(l_, c.cortar ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        for (const QPointF &donde : c.pegadas) {
            l_->Selecciona({}, banda);
            QTest::keyClick(l_, Qt::Key_V, Qt::ControlModifier);
            const auto &pegada = modelo().bandas[banda].etiquetas.back();
            EXPECT_EQ(QPointF(pegada.x, pegada.y), donde);
        }
        EXPECT_TRUE(ModeloDiseno::Problema(modelo()).isEmpty()) << "inside its band";
        GuionRespuestas guion;
        guion.Responde(7);   // no: leave the file as it was for the next case
        ASSERT_TRUE(v_.PuedeCerrar());
    }
}

TEST_F(Ventana, AjustarAlAnchoYPaginaCompleta)
{
    const QWidget *vista = l_->parentWidget();   // the scroll area's viewport
    const double ancho = modelo().pagina.TamanoMm().width();
    v_.AjustaAncho();
    const double papel = ancho * l_->PixelesPorMm();
    EXPECT_LE(papel + 2 * Lienzo::kBorde + Lienzo::kRotulos, vista->width() + 1);
    EXPECT_GE(papel + 2 * Lienzo::kBorde + Lienzo::kRotulos, vista->width() - 20);
    v_.AjustaPagina();
    const QSizeF pagina = l_->TamanoDibujado() * l_->PixelesPorMm();
    EXPECT_LE(pagina.height() + 2 * Lienzo::kBorde, vista->height() + 1);
    EXPECT_LE(pagina.width() + 2 * Lienzo::kBorde + Lienzo::kRotulos, vista->width() + 1);
    EXPECT_LT(l_->Zoom(), 1.0);
}

TEST_F(Ventana, LaEsquinaDeUnaEtiquetaCambiaSuTamano)
{
    const RefEtiqueta r = Ref("BANDA_TITULO", "Domicilio");
    l_->Selecciona({r});
    const Etiqueta antes = *v_.Modelo()->Etiqueta(r);
    const QPoint esquina = l_->RectPantalla(r).bottomRight();
    Arrastra(esquina, esquina - Px(20) + QPoint(0, Px(2.3).x()));
    const Etiqueta &e = *v_.Modelo()->Etiqueta(r);
    EXPECT_EQ(e.x, antes.x);
    EXPECT_EQ(e.ancho, antes.ancho - 20);
    EXPECT_EQ(e.alto, 7);   // the lower edge from 32.5 mm to the 1 mm grid at 35 mm
    EXPECT_EQ(v_.Modelo()->pila()->count(), 1);
}

// The rulers' 0 mm is the paper's corner, wherever the canvas is scrolled or zoomed to.
TEST_F(Ventana, LasReglasEmpiezanEnLaEsquinaDelPapel)
{
    for (double zoom : {1.0, 2.5, 0.5}) {
        l_->AsignaZoom(zoom);
        QCoreApplication::processEvents();
        const QPoint papel = l_->mapTo(&v_, QPoint(Lienzo::kBorde, Lienzo::kBorde));
        EXPECT_EQ(v_.ReglaHorizontal()->mapTo(&v_, QPoint(0, 0)).x() + v_.ReglaHorizontal()->Origen(), papel.x())
            << zoom;
        EXPECT_EQ(v_.ReglaVertical()->mapTo(&v_, QPoint(0, 0)).y() + v_.ReglaVertical()->Origen(), papel.y()) << zoom;
    }
}

// A caption of two lines does not fit the one-line field: editing another field keeps it, and
// typing a new caption replaces it.
TEST_F(Ventana, UnTextoDeVariasLineasSobreviveAlPanel)
{
    const RefEtiqueta r = Ref("BANDA_TITULO", "La_Datos");
    Etiqueta e = *v_.Modelo()->Etiqueta(r);
    e.texto = QStringLiteral("DATOS\r\nDEL PLANTEL");
    ASSERT_EQ(v_.Modelo()->CambiaEtiqueta(r, e), QString());
    l_->Selecciona({r});
    QLineEdit *alto = v_.Panel()->Campo(QStringLiteral("Ed_Alto"));
    alto->setText(QStringLiteral("10"));
    emit alto->editingFinished();
    EXPECT_EQ(v_.Modelo()->Etiqueta(r)->alto, 10);
    EXPECT_EQ(v_.Modelo()->Etiqueta(r)->texto, e.texto);

    QLineEdit *texto = v_.Panel()->Campo(QStringLiteral("Ed_Texto"));
    texto->selectAll();
    QTest::keyClicks(texto, QStringLiteral("Datos"));
    emit texto->editingFinished();
    EXPECT_EQ(v_.Modelo()->Etiqueta(r)->texto, QStringLiteral("Datos"));
}

}   // namespace

// Installed, the shipped template is read-only: "Guardar" writes the workstation's copy (the
// one the wizard prefers), given to the administrators' group, and the shipped file stays
TEST(VentanaInstalada, GuardarLaPlantillaInstaladaEscribeLaDeLaEstacion)
{
    QTemporaryDir raiz;
    Ubicaciones u;
    u.Instalado = true;
    u.Programa = raiz.filePath(QStringLiteral("usr/bin"));
    u.Compartidos = raiz.filePath(QStringLiteral("usr/share/instalaplantel"));
    u.Estacion = raiz.filePath(QStringLiteral("var/lib/instalaplantel"));
    u.Suite = raiz.filePath(QStringLiteral("usr/lib/tzmxxi"));
    ASSERT_TRUE(QDir().mkpath(u.Compartidos + QStringLiteral("/REPORTES")));
    ASSERT_TRUE(QDir().mkpath(u.Estacion));
    QFile::setPermissions(u.Estacion,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    const QString enviada = u.Compartidos + QStringLiteral("/REPORTES/REP_ESTADO_RINS.QR2");
    const QString propia = u.Estacion + QStringLiteral("/REPORTES/REP_ESTADO_RINS.QR2");
    ASSERT_TRUE(QFile::copy(kEstado, enviada));
    const Ubicaciones antes = UbicacionArchivos();
    FijaUbicaciones(u);

    VentanaDiseno v;
    ASSERT_TRUE(v.Abre(enviada));
    ASSERT_EQ(v.Modelo()->CambiaTitulo(QStringLiteral("Título de la estación")), QString());
    EXPECT_TRUE(v.Guarda());
    FijaUbicaciones(antes);

    EXPECT_EQ(v.Modelo()->ruta(), propia);
    EXPECT_EQ(LeePlantilla(propia).titulo, QStringLiteral("Título de la estación"));
    EXPECT_NE(LeePlantilla(enviada).titulo, QStringLiteral("Título de la estación"));
    EXPECT_TRUE(QFileInfo(propia).permissions() & QFileDevice::WriteGroup);
    EXPECT_TRUE(QFileInfo(QFileInfo(propia).absolutePath()).permissions() & QFileDevice::WriteGroup);
}
