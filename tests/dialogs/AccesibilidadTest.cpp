// Accessibility mends of every dialog, on a real database for the lookup and the tax regimes:
// what a screen reader is told through QAccessible (every control named, with a role that says
// what it is; the picture buttons named after their hints; the messages announced when they
// show), and the lookup and the tax-regime dialog used with key events only.
#include "Comun.h"

#include "common/Cp1252.h"
#include "database/BaseDatos.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"
#include "dialogs/Fo_Ayuda.h"
#include "dialogs/Fo_Calendario.h"
#include "dialogs/Fo_Confirme.h"
#include "dialogs/Fo_Mensaje.h"
#include "dialogs/Fo_MensajePer.h"
#include "startup/Dm_Sistema.h"
#include "tests/support/Accesibilidad.h"
#include "tests/support/BaseDePrueba.h"
#include "ui_Fo_Ayuda.h"
#include "wizard/Fo_RegimenFiscal.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using prueba::BaseDePrueba;

// Readable failures for the texts compared
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &Texto, std::ostream *Salida)
{
    *Salida << '"' << Texto.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

void Activa(QWidget *Ventana)
{
    Ventana->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Ventana));
}

// The data module (pictures, the main connection) on a fresh database with 40 periods
class Dialogos : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base_ = new BaseDePrueba(BaseDePrueba::Contenido::Vacia);
        dm_ = new TDm_Sistema;
        QApplication::restoreOverrideCursor();
        dm_->DB_Datos.abre(base_->parametros());
        bd::Transaccion t(dm_->DB_Datos);
        bd::Consulta q(dm_->DB_Datos, "INSERT INTO PERIODOSCONTEO (CLAVE, DESCRIPCION, STATUS) VALUES (:C, :D, 0)");
        for (int i = 1; i <= 40; ++i) {
            q.asigna("C", Clave(i));
            q.asigna("D", "PERIODO " + std::to_string(i));
            q.ejecuta();
        }
        t.confirma();
    }
    static void TearDownTestSuite()
    {
        LiberaAyuda();
        delete dm_;
        delete base_;
        dm_ = nullptr;
        base_ = nullptr;
    }
    void SetUp() override
    {
        LiberaAyuda();
        CreaAyuda();
    }

    static std::string Clave(int I) { return (I < 10 ? "K0" : "K") + std::to_string(I); }

    // Opens the lookup over the periods; Accion runs while it shows; gives the accepted key
    static QString Ayuda(std::function<void(TFo_Ayuda &)> Accion)
    {
        QString elegida = QStringLiteral("<nada>");
        CuandoAparezca([Accion](QWidget *) { Accion(*Fo_Ayuda); });
        MuestraAyuda(QStringLiteral("Ayuda de Periodos"), "PERIODOSCONTEO",
                     [&elegida](const bd::Consulta &Q) { elegida = DeCp1252(Q.campo("Clave").comoTexto()); });
        return elegida;
    }

    static BaseDePrueba *base_;
    static TDm_Sistema *dm_;
};

BaseDePrueba *Dialogos::base_ = nullptr;
TDm_Sistema *Dialogos::dm_ = nullptr;

// What a walk found in one window: the faults, the names of the controls asked for, and the
// labels of the combo boxes (on Linux a combo box is named by its value and announced with the
// label that names it as its buddy)
struct Visto {
    QStringList faltas;
    std::vector<std::pair<std::string, QString>> nombres;
    QStringList etiquetasDeListas;
};

Visto Recorre(QWidget *Ventana, const std::vector<std::string> &Objetos)
{
    Visto v;
    v.faltas = FaltasDeAccesibilidad(Ventana);
    for (const std::string &o : Objetos)
        v.nombres.emplace_back(o, NombreAccesible(Ventana, QString::fromStdString(o)));
    for (QComboBox *lista : Ventana->findChildren<QComboBox *>()) {
        QString etiqueta;
        if (QAccessibleInterface *ia = QAccessible::queryAccessibleInterface(lista))
            for (const auto &[otro, relacion] : ia->relations(QAccessible::Label))
                etiqueta += otro->text(QAccessible::Name);
        v.etiquetasDeListas << lista->objectName() + QStringLiteral(": ") + etiqueta;
    }
    return v;
}

struct Nombre {
    const char *objeto;
    const char *nombre;
};

void Compara(const Visto &V, const std::vector<Nombre> &Esperados)
{
    EXPECT_EQ(V.faltas, QStringList());
    ASSERT_EQ(V.nombres.size(), Esperados.size());
    for (std::size_t i = 0; i < Esperados.size(); ++i)
        EXPECT_EQ(V.nombres[i].second, QString::fromUtf8(Esperados[i].nombre)) << Esperados[i].objeto;
}

std::vector<std::string> Objetos(const std::vector<Nombre> &Esperados)
{
    std::vector<std::string> r;
    for (const Nombre &n : Esperados)
        r.emplace_back(n.objeto);
    return r;
}

// Every dialog walked as a screen reader sees it, with the names its buttons must have
TEST_F(Dialogos, CadaControlTieneNombreYRol)
{
    struct Caso {
        const char *dialogo;
        std::vector<Nombre> nombres;
        // Shows the dialog, runs Mirar on it while it shows, and closes it
        std::function<void(std::function<void(QWidget *)> Mirar)> abre;
    };
    const auto mensaje = [](int Tipo) {
        return [Tipo](std::function<void(QWidget *)> Mirar) {
            CuandoAparezca([Mirar](QWidget *w) {
                Mirar(w);
                w->close();
            });
            MensajeDlg(QStringLiteral("¿Desea borrar el registro actual?"), QStringLiteral("Confirme"), Tipo);
        };
    };
    const auto modal = [](std::function<void()> Abrir) {
        return [Abrir](std::function<void(QWidget *)> Mirar) {
            CuandoAparezca([Mirar](QWidget *w) {
                Mirar(w);
                w->close();
            });
            Abrir();
        };
    };
    TFo_Confirme confirme;
    TFo_Mensaje notaInicio;
    notaInicio.Texto = QStringLiteral("Proceso terminado");
    const std::vector<Caso> casos = {
        {"mensaje 0", {{"BB_Boton1", "Aceptar"}}, mensaje(0x10)},
        {"mensaje 1", {{"BB_Boton1", "Aceptar"}, {"BB_Boton2", "Cancelar"}}, mensaje(1)},
        {"mensaje 2",
         {{"BB_Boton1", "Abortar"}, {"BB_Boton2", "Reintentar"}, {"BB_Boton3", "Ignorar"}},
         mensaje(0x32)},
        {"mensaje 3", {{"BB_Boton1", "Si"}, {"BB_Boton2", "No"}, {"BB_Boton3", "Cancelar"}}, mensaje(3)},
        {"mensaje 4", {{"BB_Boton1", "Si"}, {"BB_Boton2", "No"}}, mensaje(292)},
        {"mensaje 5", {{"BB_Boton1", "Reintentar"}, {"BB_Boton2", "Cancelar"}}, mensaje(0x45)},
        {"Confirme", {{"BitBtn1", "Si"}, {"BitBtn2", "No"}}, modal([&confirme] { confirme.exec(); })},
        {"ayuda",
         {{"AdvGlowButton1", "Consultar"},
          {"BB_Grabar", "Aceptar"},
          {"BB_Cancelar", "Cancelar"},
          {"BB_First", "Primera página"},
          {"BB_Prior", "Página anterior"},
          {"BB_Next", "Página siguiente"},
          {"BB_Last", "Última página"},
          {"Ed_Busqueda", "Texto a buscar"},
          {"DBG_Ayuda", "Registros"}},
         modal([] { MuestraAyuda(QStringLiteral("Ayuda de Periodos"), "PERIODOSCONTEO", {}); })},
        {"calendario",
         {{"PrevMonthBtn", "Mes anterior"},
          {"NextMonthBtn", "Mes Siguiente"},
          {"OkBtn", "Aceptar"},
          {"CancelBtn", "Cancelar"},
          {"EC_Calendario", "Calendario"}},
         modal([] { PideFecha(QStringLiteral("29/02/2024")); })},
        {"Mensajes de Tizamar", {{"OKBtn", "Continuar"}}, modal([&notaInicio] { notaInicio.exec(); })},
        {"régimen fiscal",
         {{"Ed_RFC", "RFC Emisor"}, {"ChLB_RegimenFiscal", "Régimen Fiscal"}, {"OKBtn", "Aceptar"},
          {"BB_Cancelar", "Cerrar"}},
         modal([] { AbreRegimenFiscal(nullptr, QStringLiteral("AAA010101AAA")); })},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dialogo);
        Visto visto;
        bool mirado = false;
        c.abre([&](QWidget *w) {
            visto = Recorre(w, Objetos(c.nombres));
            mirado = true;
        });
        ASSERT_TRUE(mirado);
        Compara(visto, c.nombres);
        EXPECT_EQ(visto.etiquetasDeListas, c.dialogo == std::string("ayuda")
                                               ? QStringList{QStringLiteral("CB_Campos: Buscar por")}
                                               : QStringList());
    }
}

// The messages are announced when they show: the text is the window's description and screen
// readers get an alert from the window
class Anuncios : public Dialogos {
protected:
    void SetUp() override
    {
        Dialogos::SetUp();
        alertas_.clear();
        // Qt passes events on only while a screen reader listens: the test listens in its place
        anterior_ = AsignaReceptorAlertas(&Anota);
    }
    void TearDown() override { AsignaReceptorAlertas(anterior_); }
    static void Anota(QAccessibleEvent *Evento)
    {
        if (Evento->type() == QAccessible::Alert)
            alertas_.push_back(Evento->object());
    }
    static std::vector<QObject *> alertas_;
    ReceptorAlertas anterior_ = nullptr;
};

std::vector<QObject *> Anuncios::alertas_;

TEST_F(Anuncios, LosMensajesSeAnuncianAlMostrarse)
{
    TFo_Confirme confirme;
    confirme.AsignaPregunta(QStringLiteral("¿Desea salir?"));
    TFo_Mensaje nota;
    nota.Texto = QStringLiteral("Proceso terminado");
    struct Caso {
        const char *dialogo;
        QString texto;
        std::function<void()> abre;
    };
    const std::vector<Caso> casos = {
        {"mensaje", QStringLiteral("Fin del proceso !\nPeriodos generados: 4"),
         [] { MensajeInfo(QStringLiteral("Fin del proceso !\rPeriodos generados: 4")); }},
        {"Confirme", QStringLiteral("¿Desea salir?"), [&confirme] { confirme.exec(); }},
        {"Mensajes de Tizamar", QStringLiteral("Proceso terminado"), [&nota] { nota.exec(); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dialogo);
        alertas_.clear();
        QWidget *ventana = nullptr;
        QString descripcion;
        QAccessible::Role rol = QAccessible::NoRole;
        CuandoAparezca([&](QWidget *w) {
            ventana = w;
            if (QAccessibleInterface *ia = QAccessible::queryAccessibleInterface(w)) {
                descripcion = ia->text(QAccessible::Description);
                rol = ia->role();
            }
            w->close();
        });
        c.abre();
        ASSERT_NE(ventana, nullptr);
        EXPECT_EQ(descripcion, c.texto);
        EXPECT_EQ(rol, QAccessible::Dialog);
        EXPECT_EQ(std::count(alertas_.begin(), alertas_.end(), ventana), 1);
    }
}

// ---- The lookup and the tax regimes with the keyboard alone ----

struct CasoAyuda {
    const char *nombre;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas;
    QString elegida;
    int regIni;   // the page shown when it closed
};

TEST_F(Dialogos, LaAyudaSoloConTeclas)
{
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const std::vector<CasoAyuda> casos = {
        {"flechas y Alt+A", {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}, {Qt::Key_A, alt}}, "K03", 1},
        {"Alt+C", {{Qt::Key_Down, {}}, {Qt::Key_C, alt}}, "<nada>", 1},
        // Enter and Esc in the grid still do nothing
        {"Enter y Esc nada, luego Alt+A", {{Qt::Key_Return, {}}, {Qt::Key_Escape, {}}, {Qt::Key_A, alt}}, "K01", 1},
        {"página siguiente", {{Qt::Key_PageDown, alt}, {Qt::Key_A, alt}}, "K19", 19},
        {"última y anterior", {{Qt::Key_End, alt}, {Qt::Key_PageUp, alt}, {Qt::Key_Up, {}}, {Qt::Key_A, alt}}, "K05", 5},
        {"última y primera", {{Qt::Key_End, alt}, {Qt::Key_Home, alt}, {Qt::Key_A, alt}}, "K01", 1},
        // Alt+B to the column list, Tab to the search box, a key's start and Enter; Tab to the grid
        {"buscar con Enter",
         {{Qt::Key_B, alt}, {Qt::Key_Tab, {}}, {Qt::Key_K, {}}, {Qt::Key_3, {}}, {Qt::Key_Return, {}},
          {Qt::Key_Tab, {}}, {Qt::Key_Down, {}}, {Qt::Key_A, alt}},
         "K31", 1},
        // The second column chosen with the arrow key, the search by its button's access key
        {"buscar con Alt+O",
         {{Qt::Key_B, alt}, {Qt::Key_Down, {}}, {Qt::Key_Tab, {}}, {Qt::Key_4, {}}, {Qt::Key_0, {}}, {Qt::Key_O, alt},
          {Qt::Key_A, alt}},
         "K40", 1},
    };
    for (const CasoAyuda &c : casos) {
        SCOPED_TRACE(c.nombre);
        LiberaAyuda();
        CreaAyuda();
        bool enLaRejilla = false;
        const QString elegida = Ayuda([&](TFo_Ayuda &a) {
            Activa(&a);
            enLaRejilla = QApplication::focusWidget() == a.ui()->DBG_Ayuda;
            for (const auto &[tecla, mod] : c.teclas) {
                QTest::keyClick(QApplication::focusWidget(), tecla, mod);
                QTest::qWait(120);   // a pressed picture button acts at once; let paging settle
            }
        });
        EXPECT_TRUE(enLaRejilla);
        EXPECT_EQ(elegida, c.elegida);
        EXPECT_EQ(Fo_Ayuda->RegIni, c.regIni);
    }
}

TEST_F(Dialogos, LasPistasDeLaAyudaNombranLasTeclas)
{
    Ui::TFo_Ayuda *ui = Fo_Ayuda->ui();
    const std::pair<QAbstractButton *, QKeySequence> casos[] = {
        {ui->BB_Grabar, QKeySequence(Qt::ALT | Qt::Key_A)},       {ui->BB_Cancelar, QKeySequence(Qt::ALT | Qt::Key_C)},
        {ui->AdvGlowButton1, QKeySequence(Qt::ALT | Qt::Key_O)},  {ui->BB_First, QKeySequence(Qt::ALT | Qt::Key_Home)},
        {ui->BB_Prior, QKeySequence(Qt::ALT | Qt::Key_PageUp)},   {ui->BB_Next, QKeySequence(Qt::ALT | Qt::Key_PageDown)},
        {ui->BB_Last, QKeySequence(Qt::ALT | Qt::Key_End)},
    };
    for (const auto &[boton, tecla] : casos) {
        SCOPED_TRACE(boton->objectName().toStdString());
        EXPECT_TRUE(boton->toolTip().endsWith(QLatin1Char('\n') + tecla.toString(QKeySequence::NativeText)))
            << boton->toolTip().toStdString();
        EXPECT_TRUE(boton->accessibleDescription().endsWith(tecla.toString(QKeySequence::NativeText)));
    }
}

// The tax regimes: a regime ticked with Space, saved by Alt+A or Enter; Esc and Alt+C store nothing
TEST_F(Dialogos, RegimenFiscalSoloConTeclas)
{
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    struct Caso {
        const char *nombre;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas;
        std::vector<int> guardados;
    };
    const std::vector<Caso> casos = {
        {"Tab, Espacio, Alt+A", {{Qt::Key_Tab, {}}, {Qt::Key_Space, {}}, {Qt::Key_A, alt}}, {1}},
        {"Alt+F, abajo, Espacio, Enter", {{Qt::Key_F, alt}, {Qt::Key_Down, {}}, {Qt::Key_Space, {}}, {Qt::Key_Return, {}}},
         {1, 2}},
        {"Esc", {{Qt::Key_F, alt}, {Qt::Key_Space, {}}, {Qt::Key_Escape, {}}}, {1, 2}},
        {"Alt+C", {{Qt::Key_F, alt}, {Qt::Key_Space, {}}, {Qt::Key_C, alt}}, {1, 2}},
        // Alt+R to the RFC box; Alt+S, no key of this dialog, types nothing there
        {"Alt+R, Alt+S no escribe, Alt+A",
         {{Qt::Key_R, alt}, {Qt::Key_End, {}}, {Qt::Key_S, alt}, {Qt::Key_A, alt}},
         {1, 2}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QString rfc;
        CuandoAparezca([&](QWidget *w) {
            Activa(w);
            for (const auto &[tecla, mod] : c.teclas) {
                QTest::keyClick(QApplication::focusWidget(), tecla, mod);
                QTest::qWait(120);
            }
            if (w->isVisible())
                ADD_FAILURE() << "still open";
            rfc = w->findChild<QLineEdit *>(QStringLiteral("Ed_RFC"))->text();
        });
        AbreRegimenFiscal(nullptr, QStringLiteral("XAXX010101000"));
        EXPECT_EQ(rfc, QStringLiteral("XAXX010101000"));
        bd::Consulta q(dm_->DB_Datos, "SELECT NR FROM REGIMENFISCAL WHERE RFC = 'XAXX010101000' ORDER BY NR");
        q.abre();
        std::vector<int> guardados;
        for (q.primero(); !q.fin(); q.siguiente())
            guardados.push_back(static_cast<int>(q.campo("NR").comoEntero()));
        EXPECT_EQ(guardados, c.guardados);
    }
}

}   // namespace

int main(int argc, char **argv)
{
    AplicacionTzm app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
