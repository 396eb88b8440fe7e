// The tax-regime dialog driven through its own controls, on a real database: what "Aceptar" and
// "Cerrar" leave in REGIMENFISCAL, under which RFC, and what a failed save leaves behind.
#include "wizard/Fo_RegimenFiscal.h"

#include "common/Cp1252.h"
#include "database/BaseDatos.h"
#include "database/DatosSistema.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Esquema.h"
#include "dialogs/Respuestas.h"
#include "tests/support/BaseDePrueba.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using prueba::BaseDePrueba;

// Readable failures for the texts shown
void PrintTo(const QString &Texto, std::ostream *Salida)
{
    *Salida << '"' << Texto.toStdString() << '"';
}

namespace {

using Fila = std::pair<int, std::string>;   // NR, REGIMEN (CP1252)

// Fixture sharing one empty test database and one registered DatosSistema across the whole suite,
// so every dialog opened here loads and saves through datos_->DB_Datos; each test gets its own
// reader connection and an emptied REGIMENFISCAL.
class RegimenFiscalTest : public ::testing::Test {
protected:
    // Runs once per suite: the system data is opened on the test database and only then
    // registered, so the dialog finds an open connection when it loads or saves.
    static void SetUpTestSuite()
    {
        base_ = new BaseDePrueba(BaseDePrueba::Contenido::Vacia);
        datos_ = new bd::DatosSistema;
        datos_->DB_Datos.abre(base_->parametros());
        bd::registraDatosSistema(datos_);
    }
    // Unregisters before deleting, so the registration never points at a deleted DatosSistema; the
    // objects go in the reverse order of their creation.
    static void TearDownTestSuite()
    {
        bd::registraDatosSistema(nullptr);
        delete datos_;
        delete base_;
        datos_ = nullptr;
        base_ = nullptr;
    }

    void SetUp() override
    {
        // Rows are read back on a connection of their own: only committed work counts
        lector_.abre(base_->parametros());
        // Every test starts with no rows at all, whatever the previous test saved under any RFC.
        bd::Consulta(lector_, "DELETE FROM REGIMENFISCAL").ejecuta();
    }

    // Seeds through the dialog's own connection with the text "SEMBRADO n", so a seeded row can be
    // told apart from one the dialog wrote, which carries the catalogue name; one query is reused
    // and its parameters are rebound for each NR.
    static void Siembra(const std::string &Rfc, const std::vector<int> &Numeros)
    {
        bd::Consulta q(datos_->DB_Datos, "INSERT INTO REGIMENFISCAL (RFC, NR, REGIMEN) VALUES (:R, :N, :T)");
        for (int nr : Numeros) {
            q.asigna("R", Rfc);
            q.asigna("N", nr);
            q.asigna("T", "SEMBRADO " + std::to_string(nr));
            q.ejecuta();
        }
    }

    // Rows of one RFC, compared byte for byte (CP1252 keys work) and ordered by NR; read on
    // lector_, so a row the dialog has not committed is not seen.
    std::vector<Fila> Filas(const std::string &Rfc)
    {
        bd::Consulta q(lector_, "SELECT NR, REGIMEN FROM REGIMENFISCAL WHERE RFC = :R ORDER BY NR");
        q.asigna("R", Rfc);
        q.abre();
        std::vector<Fila> filas;
        for (q.primero(); !q.fin(); q.siguiente())
            filas.emplace_back(static_cast<int>(q.campo("NR").comoEntero()), q.campo("REGIMEN").comoTexto());
        return filas;
    }

    // Counts rows under every RFC, so a row written under an unexpected key still shows up.
    std::size_t TotalFilas()
    {
        bd::Consulta q(lector_, "SELECT COUNT(*) AS N FROM REGIMENFISCAL");
        q.abre();
        return static_cast<std::size_t>(q.campo("N").comoEntero());
    }

    // The dialog as the campus page opens it, but shown without blocking.
    static std::unique_ptr<TFo_RegimenFiscal> Abre(const QString &Rfc)
    {
        // The RFC is set before show(), because the ticks loaded on showing are those of the RFC
        // in the box; the caller owns the dialog and it is destroyed when the pointer leaves
        // scope.
        auto d = std::make_unique<TFo_RegimenFiscal>();
        RfcDe(*d)->setText(Rfc);
        d->show();
        return d;
    }

    // Controls are found by object name; a renamed control gives a null pointer and the test
    // crashes on first use.
    static QLineEdit *RfcDe(TFo_RegimenFiscal &D) { return D.findChild<QLineEdit *>("Ed_RFC"); }
    static QListWidget *ListaDe(TFo_RegimenFiscal &D) { return D.findChild<QListWidget *>("ChLB_RegimenFiscal"); }
    static QPushButton *BotonDe(TFo_RegimenFiscal &D, const char *Nombre) { return D.findChild<QPushButton *>(Nombre); }

    // Positions counted from 1 (NR) of the ticked entries.
    static std::vector<int> Marcados(TFo_RegimenFiscal &D)
    {
        std::vector<int> nrs;
        QListWidget *lista = ListaDe(D);
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->checkState() == Qt::Checked)
                nrs.push_back(i + 1);
        return nrs;
    }

    // Ticks or unticks entry NR by a click on its check box, as the user would.
    static void CambiaMarca(TFo_RegimenFiscal &D, int Nr)
    {
        // The list is scrolled first so the item has a visible rect; the click lands on the
        // indicator's centre, which is the row's left edge plus the focus-frame margin plus one,
        // plus half the indicator width.
        QListWidget *lista = ListaDe(D);
        QListWidgetItem *item = lista->item(Nr - 1);
        lista->scrollToItem(item);
        const QRect r = lista->visualItemRect(item);
        const int margen = lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1;
        const int ancho = lista->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, lista);
        const Qt::CheckState antes = item->checkState();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(r.left() + margen + ancho / 2, r.center().y()));
        // An ASSERT inside a helper returns only from the helper, so the calling test goes on
        // after a missed click.
        ASSERT_NE(item->checkState(), antes) << "el clic no cambió la marca de " << Nr;
    }

    // Converts a UTF-8 literal to the CP1252 bytes the table stores.
    static std::string Cp(std::string_view Utf8)
    {
        return ACp1252(QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size())));
    }

    // The row the dialog is expected to write for a ticked NR: the catalogue name at index NR - 1
    // in CP1252; FilaDe(4), for example, takes kRegimenesFiscales[3].
    static Fila FilaDe(int Nr) { return {Nr, Cp(kRegimenesFiscales[static_cast<std::size_t>(Nr - 1)])}; }

    // Suite-wide and shared by every test; created and destroyed only by SetUpTestSuite and
    // TearDownTestSuite.
    static BaseDePrueba *base_;
    static bd::DatosSistema *datos_;
    // Per-test connection for reading back and for writes made as by another station.
    bd::Conexion lector_;
};

BaseDePrueba *RegimenFiscalTest::base_ = nullptr;
bd::DatosSistema *RegimenFiscalTest::datos_ = nullptr;

TEST_F(RegimenFiscalTest, MuestraLosControlesYLosVeinteRegimenes)
{
    auto d = Abre("AAA010101AAA");
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Régimen Fiscal"));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    // The captions shown, each with its access key underlined ("&" before the letter)
    EXPECT_EQ(BotonDe(*d, "OKBtn")->text(), "&Aceptar");
    EXPECT_EQ(BotonDe(*d, "BB_Cancelar")->text(), "&Cerrar");
    bool hayEtiqueta = false;
    for (const QLabel *l : d->findChildren<QLabel *>())
        hayEtiqueta = hayEtiqueta || l->text() == "&RFC Emisor";
    EXPECT_TRUE(hayEtiqueta);
    ASSERT_EQ(d->findChildren<QGroupBox *>().size(), 1);
    EXPECT_EQ(d->findChildren<QGroupBox *>().front()->title(), QString::fromUtf8("Régimen &Fiscal"));
    EXPECT_EQ(RfcDe(*d)->text(), "AAA010101AAA");
    EXPECT_FALSE(RfcDe(*d)->isReadOnly());

    QListWidget *lista = ListaDe(*d);
    // Exactly twenty entries for an RFC without rows, each checkable and unticked, in catalogue
    // order.
    ASSERT_EQ(lista->count(), 20);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i + 1);
        const std::string_view nombre = kRegimenesFiscales[static_cast<std::size_t>(i)];
        EXPECT_EQ(lista->item(i)->text(), QString::fromUtf8(nombre.data(), static_cast<qsizetype>(nombre.size())));
        EXPECT_TRUE(lista->item(i)->flags() & Qt::ItemIsUserCheckable);
        EXPECT_EQ(lista->item(i)->checkState(), Qt::Unchecked);
    }
    EXPECT_EQ(lista->item(2)->text(), QString::fromUtf8("RÉGIMEN INTERMEDIO"));
    EXPECT_EQ(lista->item(19)->text(), QString::fromUtf8("RÉGIMEN GENERAL DE LEY PERSONAS MORALES"));
}

TEST_F(RegimenFiscalTest, AlMostrarseTomaLosColoresDelEsquema)
{
    // The scheme is applied before the dialog opens, and the expected colours are captured before
    // ReiniciaEsquema restores it, so a failing expectation below does not leave scheme 6 for
    // later tests.
    Esquema().EsquemaActual = 6;
    AsignaPaleta();
    AplicaColoresGenerales();
    auto d = Abre("ESQ010101AAA");
    const QColor fondo = ColorQt(Esquema().FondoVentanas);
    const QColor texto = ColorQt(Esquema().ColorTexto);
    ReiniciaEsquema();
    EXPECT_EQ(d->palette().color(QPalette::Window), fondo);
    for (const QLabel *l : d->findChildren<QLabel *>())
        EXPECT_EQ(l->palette().color(QPalette::WindowText), texto) << l->objectName().toStdString();
    EXPECT_EQ(RfcDe(*d)->palette().color(QPalette::Text), texto);
    EXPECT_EQ(ListaDe(*d)->palette().color(QPalette::Text), texto);
    // The RFC box keeps its grey face under any scheme
    EXPECT_EQ(RfcDe(*d)->palette().color(QPalette::Base), QColor(0xF0, 0xF0, 0xF0));
}

TEST_F(RegimenFiscalTest, AceptarGuardaExactamenteLosMarcadosYAlReabrirSeVenMarcados)
{
    const std::string rfc = "QUE010101AB1";
    // Clicks on 1, 5 and 2 turn the seeded {1, 5, 12} into {2, 12}; NR 12 comes back with its
    // catalogue name and not "SEMBRADO 12", so the save rewrites every ticked row rather than
    // keeping seeded ones.
    Siembra(rfc, {1, 5, 12});
    {
        auto d = Abre(QString::fromStdString(rfc));
        EXPECT_EQ(Marcados(*d), (std::vector<int>{1, 5, 12}));
        CambiaMarca(*d, 1);
        CambiaMarca(*d, 5);
        CambiaMarca(*d, 2);
        QTest::mouseClick(BotonDe(*d, "OKBtn"), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    EXPECT_EQ(Filas(rfc),
              (std::vector<Fila>{{2, "ACTIVIDAD EMPRESARIAL Y PROFESIONAL"}, {12, "GENERAL DE LEY PERSONA MORAL"}}));
    // The first dialog was destroyed at the end of the block; this one loads the stored ticks
    // afresh.
    auto d = Abre(QString::fromStdString(rfc));
    EXPECT_EQ(Marcados(*d), (std::vector<int>{2, 12}));
}

TEST_F(RegimenFiscalTest, AbreRegimenFiscalEsModalYUsaElRfcTalComoSeEscribio)
{
    // Lower case and a trailing blank: the key is the text as typed
    const QString rfc = QString::fromUtf8("ñañ010101ab1 ");
    Siembra(Cp("ÑAÑ010101AB1"), {3});
    QString visto;
    // Runs inside the modal loop that AbreRegimenFiscal starts, since that call does not return
    // until the dialog closes.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TFo_RegimenFiscal *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        visto = RfcDe(*d)->text();
        EXPECT_TRUE(Marcados(*d).empty());
        // Ticks NR 4 directly, without a click.
        ListaDe(*d)->item(3)->setCheckState(Qt::Checked);
        QTest::mouseClick(BotonDe(*d, "OKBtn"), Qt::LeftButton);
    });
    AbreRegimenFiscal(nullptr, rfc);
    EXPECT_EQ(visto, rfc);
    // After the accept, no modal widget is left.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The new row sits under the key as typed, with FilaDe(4) as its text.
    EXPECT_EQ(Filas("\xF1"
                    "a\xF1"
                    "010101ab1 "),
              (std::vector<Fila>{FilaDe(4)}));
    // The seeded row under the other spelling is untouched, so the key is not normalised before
    // the delete either.
    EXPECT_EQ(Filas("\xD1"
                    "A\xD1"
                    "010101AB1"),
              (std::vector<Fila>{{3, "SEMBRADO 3"}}));
    // AbreRegimenFiscal destroys the dialog it created once it closes.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFo_RegimenFiscal *>(w), nullptr) << "el diálogo no se destruyó";
}

TEST_F(RegimenFiscalTest, CerrarNoGuardaNada)
{
    struct Caso {
        const char *Nombre;
        void (*Cierra)(TFo_RegimenFiscal &);
    };
    // Three ways to close the dialog, each expected to end with Rejected and an unchanged table.
    const Caso casos[] = {
        {"Cerrar", [](TFo_RegimenFiscal &d) { QTest::mouseClick(BotonDe(d, "BB_Cancelar"), Qt::LeftButton); }},
        {"Escape", [](TFo_RegimenFiscal &d) { QTest::keyClick(ListaDe(d), Qt::Key_Escape); }},
        {"ventana", [](TFo_RegimenFiscal &d) { d.close(); }},
    };
    const std::string rfc = "CER010101AAA";
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nombre);
        // Each case starts from the same two seeded rows.
        bd::Consulta(lector_, "DELETE FROM REGIMENFISCAL").ejecuta();
        Siembra(rfc, {7, 9});
        auto d = Abre(QString::fromStdString(rfc));
        // Ticks and the RFC are changed before closing, so a save under either key would show in
        // the checks below.
        CambiaMarca(*d, 7);
        CambiaMarca(*d, 20);
        RfcDe(*d)->setText("OTRO010101AAA");
        c.Cierra(*d);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_EQ(Filas(rfc), (std::vector<Fila>{{7, "SEMBRADO 7"}, {9, "SEMBRADO 9"}}));
        // Two rows in total also proves nothing was written under "OTRO010101AAA".
        EXPECT_EQ(TotalFilas(), 2u);
    }
}

TEST_F(RegimenFiscalTest, RfcEditadoGuardaSoloBajoElNuevoYNoTocaOtros)
{
    // ORIG, AJENO and NUEVO start with 2, 3 and 1 rows.
    Siembra("ORIG010101AAA", {1, 2});
    Siembra("AJENO010101AA", {2, 12, 19});
    Siembra("NUEVO010101AA", {20});
    auto d = Abre("ORIG010101AAA");
    EXPECT_EQ(Marcados(*d), (std::vector<int>{1, 2}));
    CambiaMarca(*d, 14);
    RfcDe(*d)->clear();
    // Typed key by key after clear(), so the text reaches the field through keyboard events.
    QTest::keyClicks(RfcDe(*d), "NUEVO010101AA");
    QTest::mouseClick(BotonDe(*d, "OKBtn"), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());

    // The ticks shown (those of the RFC opened) replace the rows of the edited RFC
    EXPECT_EQ(Filas("NUEVO010101AA"), (std::vector<Fila>{FilaDe(1), FilaDe(2), FilaDe(14)}));
    EXPECT_EQ(Filas("ORIG010101AAA"), (std::vector<Fila>{{1, "SEMBRADO 1"}, {2, "SEMBRADO 2"}}));
    EXPECT_EQ(Filas("AJENO010101AA"), (std::vector<Fila>{{2, "SEMBRADO 2"}, {12, "SEMBRADO 12"}, {19, "SEMBRADO 19"}}));
    // 2 (ORIG) + 3 (AJENO) + 3 (NUEVO, its NR 20 replaced by 1, 2 and 14) = 8.
    EXPECT_EQ(TotalFilas(), 8u);
}

TEST_F(RegimenFiscalTest, NadaMarcadoBorraLasFilasDelRfc)
{
    // A number outside the list is never shown, and the save replaces every row of the RFC
    Siembra("VAC010101AAA", {4, 21});
    Siembra("AJENO010101AA", {4});
    auto d = Abre("VAC010101AAA");
    EXPECT_EQ(Marcados(*d), (std::vector<int>{4}));
    // Unticking 4 leaves nothing, so the save deletes both NR 4 and the unshown NR 21.
    CambiaMarca(*d, 4);
    QTest::mouseClick(BotonDe(*d, "OKBtn"), Qt::LeftButton);
    EXPECT_TRUE(Filas("VAC010101AAA").empty());
    // The same NR under another RFC stays.
    EXPECT_EQ(Filas("AJENO010101AA"), (std::vector<Fila>{{4, "SEMBRADO 4"}}));
}

TEST_F(RegimenFiscalTest, LosVeinteNombresSeGuardanByteAByteEnCp1252)
{
    auto d = Abre("TODOS010101AA");
    QListWidget *lista = ListaDe(*d);
    // Ticks every entry directly, without clicks.
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setCheckState(Qt::Checked);
    QTest::mouseClick(BotonDe(*d, "OKBtn"), Qt::LeftButton);

    const std::vector<Fila> filas = Filas("TODOS010101AA");
    ASSERT_EQ(filas.size(), 20u);
    for (int nr = 1; nr <= 20; ++nr)
        EXPECT_EQ(filas[static_cast<std::size_t>(nr - 1)], FilaDe(nr));
    // Raw byte checks on some of the names, apart from the Cp helper that FilaDe uses.
    EXPECT_EQ(filas[2].second, "R\xC9GIMEN INTERMEDIO");
    EXPECT_EQ(filas[3].second, "PEQUE\xD1O CONTRIBUYENTE");
    EXPECT_EQ(filas[10].second, "DEM\xC1S INGRESOS PERSONA F\xCDSICA");
    EXPECT_EQ(filas[12].second, "CONSOLIDACI\xD3N F\xCDSCAL");

    // A second dialog reads all twenty back as ticked.
    auto otra = Abre("TODOS010101AA");
    EXPECT_EQ(Marcados(*otra).size(), 20u);
}

TEST_F(RegimenFiscalTest, FalloAMitadDeLaGrabacionDejaLasFilasAnteriores)
{
    // Only this test's RFC trips the trigger, on the second insert
    bd::Consulta(datos_->DB_Datos, "CREATE EXCEPTION E_PRUEBA_REGIMEN 'REGIMEN RECHAZADO POR LA PRUEBA'").ejecuta();
    bd::Consulta(datos_->DB_Datos,
                 "CREATE TRIGGER T_PRUEBA_REGIMEN FOR REGIMENFISCAL BEFORE INSERT AS BEGIN "
                 "IF (NEW.RFC = 'FALLA010101AA' AND NEW.NR = 12) THEN EXCEPTION E_PRUEBA_REGIMEN; END")
        .ejecuta();
    // Seeded {1, 3}; the clicks below untick 1 and tick 2, 12 and 14, leaving {2, 3, 12, 14} to
    // save, and the insert for NR 12 fails.
    Siembra("FALLA010101AA", {1, 3});
    Siembra("AJENO010101AA", {12});

    // Records each message the dialog raises, read back through Preguntas().
    GuionRespuestas guion;
    auto d = Abre("FALLA010101AA");
    CambiaMarca(*d, 1);
    CambiaMarca(*d, 2);
    CambiaMarca(*d, 12);
    CambiaMarca(*d, 14);
    QTest::mouseClick(BotonDe(*d, "OKBtn"), Qt::LeftButton);

    // The seeded rows are still there after the failure: the delete and the inserts before the
    // failing one are undone together.
    EXPECT_EQ(Filas("FALLA010101AA"), (std::vector<Fila>{{1, "SEMBRADO 1"}, {3, "SEMBRADO 3"}}));
    EXPECT_EQ(Filas("AJENO010101AA"), (std::vector<Fila>{{12, "SEMBRADO 12"}}));
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_EQ(guion.Preguntas()[0].Titulo, "Error");
    EXPECT_EQ(guion.Preguntas()[0].Tipo, 16);
    EXPECT_TRUE(
        guion.Preguntas()[0].Texto.startsWith(QString::fromUtf8("Error al grabar los regímenes fiscales ... \r")));
    EXPECT_TRUE(guion.Preguntas()[0].Texto.contains("REGIMEN RECHAZADO POR LA PRUEBA"));
    // The dialog stays open with its ticks and the normal pointer, ready for another try
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Marcados(*d), (std::vector<int>{2, 3, 12, 14}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The failed save leaves no transaction open on the shared connection, so the next save can
    // begin one.
    EXPECT_FALSE(datos_->DB_Datos.enTransaccion());

    // Without NR 12 the second attempt saves {2, 3, 14}, and NR 3 now carries its catalogue name.
    CambiaMarca(*d, 12);
    QTest::mouseClick(BotonDe(*d, "OKBtn"), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(Filas("FALLA010101AA"), (std::vector<Fila>{FilaDe(2), FilaDe(3), FilaDe(14)}));
}

// Another station saves the regimes of the RFC after this dialog loaded them (the saves do
// not overlap): "Aceptar" stores nothing, names the regimes that changed and shows the stored
// ones; "Aceptar" again then saves
TEST_F(RegimenFiscalTest, OtraEstacionGraboDespuesDeAbrirNoSeSobrescribe)
{
    Siembra("OTRA010101AA", {1, 3});
    GuionRespuestas guion;
    auto d = Abre("OTRA010101AA");
    ASSERT_EQ(Marcados(*d), (std::vector<int>{1, 3}));
    // The other station, on a connection of its own: 3 out, 5 in
    bd::Consulta(lector_, "DELETE FROM REGIMENFISCAL WHERE RFC = 'OTRA010101AA' AND NR = 3").ejecuta();
    bd::Consulta(lector_, "INSERT INTO REGIMENFISCAL (RFC, NR, REGIMEN) VALUES ('OTRA010101AA', 5, 'DE LA OTRA')")
        .ejecuta();
    CambiaMarca(*d, 14);
    QTest::mouseClick(BotonDe(*d, "OKBtn"), Qt::LeftButton);

    // The local {1, 3, 14} was not written; the rows remain the other station's.
    EXPECT_EQ(Filas("OTRA010101AA"), (std::vector<Fila>{{1, "SEMBRADO 1"}, {5, "DE LA OTRA"}}));
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    // The message names the entries whose stored tick changed since loading: NR 3 removed and NR 5
    // added.
    EXPECT_EQ(guion.Preguntas()[0].Texto,
              QString::fromUtf8("Error al grabar los regímenes fiscales ... \r")
                  + QString::fromUtf8(kOtraEstacionRegimenes)
                  + QString::fromUtf8(
                      "\rCambiaron: RÉGIMEN INTERMEDIO, ARRENDAMIENTO.\rLos regímenes guardados no se modificaron."));
    EXPECT_TRUE(d->isVisible());
    // The list is reloaded to the stored ticks, so the local tick on 14 is lost and set again
    // below.
    EXPECT_EQ(Marcados(*d), (std::vector<int>{1, 5})) << "the stored ticks";
    EXPECT_FALSE(datos_->DB_Datos.enTransaccion());

    CambiaMarca(*d, 14);
    QTest::mouseClick(BotonDe(*d, "OKBtn"), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    // With the dialog holding the latest rows, the second accept saves.
    EXPECT_EQ(Filas("OTRA010101AA"), (std::vector<Fila>{FilaDe(1), FilaDe(5), FilaDe(14)}));
}

TEST_F(RegimenFiscalTest, RfcEnBlancoNoSeGuarda)
{
    // Rows under the empty RFC and under the opened RFC must both survive every blank case.
    Siembra("", {1});
    Siembra("BLA010101AAA", {6});
    // A text of blanks alone is refused like an empty one.
    for (const char *rfc : {"", "   "}) {
        SCOPED_TRACE(std::string("'") + rfc + "'");
        GuionRespuestas guion;
        auto d = Abre("BLA010101AAA");
        CambiaMarca(*d, 8);
        RfcDe(*d)->setText(rfc);
        QTest::mouseClick(BotonDe(*d, "OKBtn"), Qt::LeftButton);
        ASSERT_EQ(guion.Preguntas().size(), 1u);
        EXPECT_EQ(guion.Preguntas()[0].Titulo, QString::fromUtf8("Información"));
        EXPECT_EQ(guion.Preguntas()[0].Texto, "Es necesario especificar el RFC ! ");
        EXPECT_TRUE(d->isVisible());
        // Focus goes back to the RFC box for correction.
        EXPECT_EQ(d->focusWidget(), RfcDe(*d));
    }
    EXPECT_EQ(Filas(""), (std::vector<Fila>{{1, "SEMBRADO 1"}}));
    EXPECT_EQ(Filas("BLA010101AAA"), (std::vector<Fila>{{6, "SEMBRADO 6"}}));
    EXPECT_EQ(TotalFilas(), 2u);
}

TEST_F(RegimenFiscalTest, SinBaseDeDatosAvisaYNoDejaAceptar)
{
    Siembra("SIN010101AAA", {5});
    GuionRespuestas guion;
    // Unregistered only while the dialog opens, so the load fails; registered again right away so
    // the following steps and teardown see the system data.
    bd::registraDatosSistema(nullptr);
    auto d = Abre("SIN010101AAA");
    bd::registraDatosSistema(datos_);

    ASSERT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_EQ(guion.Preguntas()[0].Titulo, "Error");
    EXPECT_TRUE(
        guion.Preguntas()[0].Texto.startsWith(QString::fromUtf8("Error al leer los regímenes fiscales ... \r")));
    EXPECT_TRUE(guion.Preguntas()[0].Texto.contains(QString::fromUtf8("no está conectada")));
    // The stored ticks are unknown: saving now would wipe them
    EXPECT_EQ(ListaDe(*d)->count(), 20);
    EXPECT_FALSE(BotonDe(*d, "OKBtn")->isEnabled());
    EXPECT_TRUE(BotonDe(*d, "BB_Cancelar")->isEnabled());
    QTest::mouseClick(BotonDe(*d, "BB_Cancelar"), Qt::LeftButton);
    // Closing saves nothing, so the seeded row stays.
    EXPECT_EQ(Filas("SIN010101AAA"), (std::vector<Fila>{{5, "SEMBRADO 5"}}));
}

TEST_F(RegimenFiscalTest, RfcConCaracteresFueraDeCp1252NoSeGuarda)
{
    GuionRespuestas guion;
    // The first character of this RFC has no CP1252 form.
    auto d = Abre(QString::fromUtf8("ŁAA010101AAA"));
    CambiaMarca(*d, 3);
    QTest::mouseClick(BotonDe(*d, "OKBtn"), Qt::LeftButton);
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_TRUE(guion.Preguntas()[0].Texto.contains(QString::fromUtf8("\"RFC Emisor\"")));
    // The message names the field and ends with the character that cannot be stored.
    EXPECT_TRUE(guion.Preguntas()[0].Texto.endsWith(QString::fromUtf8(": Ł")));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->focusWidget(), RfcDe(*d));
    // Nothing is written under any key.
    EXPECT_EQ(TotalFilas(), 0u);
}

// Every check box stands apart from the next, and the twenty fit without scrolling
TEST_F(RegimenFiscalTest, LasCasillasNoSeTocan)
{
    auto d = Abre("AAA010101AAA");
    QListWidget *lista = ListaDe(*d);
    // Until events are processed the items may not have their final rects.
    QApplication::processEvents();   // the list lays its items out later
    const int casilla = lista->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, lista);
    for (int i = 0; i + 1 < lista->count(); ++i) {
        const QRect una = lista->visualItemRect(lista->item(i));
        const QRect otra = lista->visualItemRect(lista->item(i + 1));
        // Centred in their rows: the gap between two boxes is the rows' distance minus a box
        const int hueco = (otra.center().y() - una.center().y()) - casilla;
        EXPECT_GE(hueco, 4) << i + 1;
    }
    EXPECT_FALSE(lista->verticalScrollBar()->isVisible());
    // The last row lies wholly inside the viewport, with its bottom edge and the viewport height
    // printed on failure.
    EXPECT_TRUE(lista->viewport()->rect().contains(lista->visualItemRect(lista->item(19))))
        << lista->visualItemRect(lista->item(19)).bottom() << " > " << lista->viewport()->height();
}

}   // namespace

int main(int argc, char **argv)
{
    // The application object is created before any test builds a widget.
    AplicacionTzm app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
