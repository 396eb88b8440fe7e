// Both flows of the wizard finished with the keyboard alone, the real dialogs included (no
// scripted answers): the linear flow from the path to "Terminar"; the counting flow with a
// period built and saved, picked again in the lookup, a generation confirmed, and leaving
// confirmed. No mouse event reaches the program.
#include "tests/wizard/Asistente.h"
#include "tests/wizard/ControlesPeriodos.h"
#include "tests/wizard/SinRaton.h"

#include "common/Texto.h"
#include "database/BaseDatos.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <utility>

namespace {

// Answers each modal dialog, each time it shows, with the next key of its list, pressed where
// the dialog's focus is; keeps each showing's caption. A showing with no key left, or that its
// key does not answer, is a failure and is closed, so that a broken test cannot hang.
class Contestador : public QObject {
public:
    Contestador() { QApplication::instance()->installEventFilter(this); }
    ~Contestador() override { QApplication::instance()->removeEventFilter(this); }
    void Tecla(Qt::Key Codigo, Qt::KeyboardModifiers Mod = Qt::NoModifier) { teclas_.push_back({Codigo, Mod}); }
    const QStringList &Titulos() const { return titulos_; }
    std::size_t Pendientes() const { return teclas_.size(); }

protected:
    bool eventFilter(QObject *Objeto, QEvent *Evento) override
    {
        auto *dialogo = qobject_cast<QWidget *>(Objeto);
        if (Evento->type() == QEvent::Show && dialogo && dialogo->isWindow() && dialogo->isModal())
            Contesta(dialogo);
        return false;
    }

private:
    // The dialog's caption and texts, for a failure's message
    static std::string Describe(const QWidget *Dialogo)
    {
        QStringList textos{Dialogo->windowTitle()};
        for (const QLabel *l : Dialogo->findChildren<QLabel *>())
            if (!l->text().isEmpty())
                textos << l->text();
        return textos.join(QStringLiteral(" | ")).toStdString();
    }

    void Contesta(QWidget *Dialogo)
    {
        titulos_ << Dialogo->windowTitle();
        const int showing = ++mostrados_;
        if (teclas_.empty()) {
            ADD_FAILURE() << "a dialog with no key left: " << Describe(Dialogo);
            QTimer::singleShot(0, Dialogo, [Dialogo] { Dialogo->close(); });
            return;
        }
        const auto [codigo, mod] = teclas_.front();
        teclas_.pop_front();
        QPointer<QWidget> dialogo(Dialogo);
        // Active, as a window manager makes a dialog that opens (the offscreen platform does
        // not), and after it has taken its focus
        QTimer::singleShot(20, Dialogo, [dialogo, codigo, mod] {
            dialogo->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo));
            QWidget *foco = QApplication::focusWidget();
            QTest::keyClick(foco && foco->window() == dialogo ? foco : dialogo.data(), codigo, mod);
        });
        QTimer::singleShot(10000, Dialogo, [this, dialogo, showing] {
            if (dialogo && dialogo->isVisible() && mostrados_ == showing) {
                ADD_FAILURE() << "the key did not answer: " << Describe(dialogo);
                dialogo->close();
            }
        });
    }

    int mostrados_ = 0;
    std::deque<std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas_;
    QStringList titulos_;
};

class SoloTeclado : public Asistente {
protected:
    // Shown and active, as the program's window is when it starts: the keys go to it
    void MuestraActiva()
    {
        Muestra();
        registrar_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(registrar_.get()));
    }

    // The focused control of the window. A window manager gives the window back its activation
    // when a dialog closes; the offscreen platform has none, so the test does
    QWidget *Enfocado()
    {
        // (nor moves the focus out of a dialog that closed)
        const QWidget *foco = QApplication::focusWidget();
        if ((!foco || foco->window() != registrar_.get()) && registrar_->isVisible()
            && !QApplication::activeModalWidget()) {
            registrar_->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(registrar_.get()));
        }
        return QApplication::focusWidget();
    }

    QString Foco()
    {
        QWidget *w = Enfocado();
        return w ? w->objectName() : QString();
    }

    void Tecla(Qt::Key Codigo, Qt::KeyboardModifiers Mod = Qt::NoModifier)
    {
        QWidget *w = Enfocado();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Codigo, Mod);
    }

    void Escribe(const QString &Texto)
    {
        QWidget *w = Enfocado();
        ASSERT_NE(w, nullptr);
        QTest::keyClicks(w, Texto);
    }

    // Tab until the focus is on Destino, at most twice round the window
    void TabulaHasta(const char *Destino)
    {
        for (int i = 0; i < 80 && Foco() != QLatin1String(Destino); ++i)
            Tecla(Qt::Key_Tab);
        ASSERT_EQ(Foco(), QString::fromLatin1(Destino));
    }

    // The connect step: the path typed, Enter to "Conectar", Space, the name, Tab to "Siguiente"
    void ConectaConTeclas(const QString &Ruta, const QString &Nombre)
    {
        TabulaHasta("CB_DirDat");
        Escribe(Ruta);
        Tecla(Qt::Key_Return);
        ASSERT_EQ(Foco(), QStringLiteral("BB_Conectar"));
        Tecla(Qt::Key_Space);
        ASSERT_TRUE(dm_->Conectado());
        ASSERT_EQ(Foco(), QStringLiteral("Ed_AliasServer"));
        Escribe(Nombre);
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(Foco(), QStringLiteral("BB_Siguiente"));
        Tecla(Qt::Key_Space);
    }
};

TEST_F(SoloTeclado, FlujoLineal)
{
    const SinRaton raton;
    Contestador contestador;
    ASSERT_NO_FATAL_FAILURE(MuestraActiva());
    ASSERT_NO_FATAL_FAILURE(ConectaConTeclas(DeCp1252(base_->servidor()), QStringLiteral("demo")));
    ASSERT_EQ(registrar_->Paso(), 2);
    ASSERT_EQ(Foco(), QStringLiteral("Ed_Nombre1"));
    Tecla(Qt::Key_End);
    Tecla(Qt::Key_Home, Qt::ShiftModifier);
    Escribe(QStringLiteral("Colegio del Teclado"));
    for (const auto &[caja, texto] : {std::pair{"Ed_Domicilio", "Av. Juarez"}, std::pair{"Ed_CP", "44100"},
                                      std::pair{"Ed_Municipio", "Guadalajara"}, std::pair{"Ed_Estado", "Jalisco"}}) {
        TabulaHasta(caja);
        Tecla(Qt::Key_End);
        Tecla(Qt::Key_Home, Qt::ShiftModifier);
        Escribe(QString::fromUtf8(texto));
    }
    TabulaHasta("BB_Siguiente");
    Tecla(Qt::Key_Space);
    ASSERT_EQ(registrar_->Paso(), 3);
    TabulaHasta("Ed_Registro1");
    Tecla(Qt::Key_End);
    Tecla(Qt::Key_Home, Qt::ShiftModifier);
    Escribe(QStringLiteral("TEC850101AB1"));
    TabulaHasta("BB_Siguiente");
    Tecla(Qt::Key_Space);
    ASSERT_EQ(registrar_->Paso(), 5);
    // The suite's program is not started: its box unticked with Space
    TabulaHasta("Ch_TzmXXI");
    Tecla(Qt::Key_Space);
    TabulaHasta("BB_Siguiente");
    Tecla(Qt::Key_Space);
    EXPECT_FALSE(registrar_->isVisible());
    LeeRegInsta();
    const auto guardado = [](const char *Control) {
        for (const CampoRegInsta &c : kCamposRegInsta)
            if (c.Control && QLatin1String(c.Control) == QLatin1String(Control))
                return DeCp1252(QuitaBlancosDer(ValorDeCampo(Reg_Insta, c)));
        return QString();
    };
    EXPECT_EQ(guardado("Ed_Nombre1"), QStringLiteral("Colegio del Teclado"));
    EXPECT_EQ(guardado("Ed_Domicilio"), QStringLiteral("Av. Juarez"));
    EXPECT_EQ(guardado("Ed_Registro1"), QStringLiteral("TEC850101AB1"));
    EXPECT_TRUE(contestador.Titulos().isEmpty()) << contestador.Titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(raton.Eventos(), 0);
}

TEST_F(SoloTeclado, FlujoDeConteo)
{
    {
        bd::Conexion c;
        c.abre(base_->parametros());
        bd::Consulta q(c, "UPDATE CONFIGURACION SET VALOR = 'S' WHERE MODULO = 1 AND NOMBREPARAMETRO = 'TZM_CONTEOALU'");
        q.ejecuta();
        c.cierra();
    }
    const SinRaton raton;
    Contestador contestador;
    ASSERT_NO_FATAL_FAILURE(MuestraActiva());
    ASSERT_NO_FATAL_FAILURE(ConectaConTeclas(DeCp1252(base_->servidor()), QStringLiteral("conteo")));
    ASSERT_EQ(registrar_->Paso(), 2);
    TabulaHasta("RB_Opcion0");
    Tecla(Qt::Key_Down);
    TabulaHasta("BB_Siguiente");
    Tecla(Qt::Key_Space);
    ASSERT_EQ(registrar_->Paso(), 6);
    const ControlesPeriodos p(BuscaPaginaPeriodos(*registrar_));

    // A period built and saved
    TabulaHasta("BB_Agregar");
    Tecla(Qt::Key_Space);
    ASSERT_EQ(Foco(), QStringLiteral("Ed_PeriodoClave"));
    Escribe(QStringLiteral("k2025"));
    Tecla(Qt::Key_Return);
    Escribe(QStringLiteral("solo teclado"));
    TabulaHasta("LB_Ciclos");
    Tecla(Qt::Key_Return);
    ASSERT_EQ(p.LB_Periodo->count(), 1);
    TabulaHasta("BB_Grabar");
    Tecla(Qt::Key_Space);
    ASSERT_EQ(p.Ed_PeriodoClave->text().trimmed(), QStringLiteral("K2025"));

    // Picked again in the lookup, after another period was shown: its first row is the newest
    // key (the lookup lists keys descending) and Alt+A accepts it
    TabulaHasta("BB_Buscar");
    contestador.Tecla(Qt::Key_A, Qt::AltModifier);
    Tecla(Qt::Key_Space);
    EXPECT_EQ(contestador.Titulos().value(0), QStringLiteral("Ayuda de Periodos"));
    EXPECT_FALSE(p.Ed_PeriodoClave->text().trimmed().isEmpty());
    EXPECT_EQ(p.LB_Periodo->count() > 0, true);

    // A generation confirmed with Alt+S; its closing notice acknowledged with Space on "Aceptar"
    TabulaHasta("BB_GenerarPeriodos");
    contestador.Tecla(Qt::Key_S, Qt::AltModifier);
    contestador.Tecla(Qt::Key_Space);
    Tecla(Qt::Key_Space);
    EXPECT_EQ(contestador.Titulos().value(1), QStringLiteral("Confirme"));
    EXPECT_EQ(contestador.Pendientes(), 0u);

    // Leaving: "Cancelar" back to the options, "Salir" and its question answered with Alt+S
    TabulaHasta("BB_Cancelar");
    Tecla(Qt::Key_Space);
    ASSERT_EQ(registrar_->Paso(), 2);
    TabulaHasta("BB_Cancelar");
    contestador.Tecla(Qt::Key_S, Qt::AltModifier);
    Tecla(Qt::Key_Space);
    EXPECT_FALSE(registrar_->isVisible());
    EXPECT_EQ(contestador.Titulos().size(), 4) << contestador.Titulos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(raton.Eventos(), 0);
}

}   // namespace
