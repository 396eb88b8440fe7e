// Accessibility mends for the keyboard alone: Alt with a letter never types into a field, and
// the dialogs that need no database are answered, accepted or cancelled with key events only
// (Enter and Esc keep doing nothing where they did nothing).
#include "Comun.h"

#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"
#include "dialogs/Fo_Calendario.h"
#include "dialogs/Fo_Mensaje.h"
#include "dialogs/Fo_MensajePer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

// An access key reaches its window only while that window is the active one, as when a user types
void Activa(QWidget *Ventana)
{
    Ventana->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Ventana));
}

// ---- Alt and a letter ----

// A window with a field, a button with an underlined access key and a window shortcut
class VentanaCampo : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *capa = new QVBoxLayout(&ventana_);
        campo_ = new QLineEdit(QStringLiteral("Av. Juárez"), &ventana_);
        auto *boton = new QPushButton(QStringLiteral("&Guardar"), &ventana_);
        capa->addWidget(campo_);
        capa->addWidget(boton);
        QObject::connect(boton, &QPushButton::clicked, [this] { ++guardar_; });
        auto *atajo = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_X), &ventana_);
        QObject::connect(atajo, &QShortcut::activated, [this] { ++atajo_; });
        ventana_.show();
        Activa(&ventana_);
        campo_->setFocus();
        campo_->end(false);
    }

    QWidget ventana_;
    QLineEdit *campo_ = nullptr;
    int guardar_ = 0;
    int atajo_ = 0;
};

struct CasoTecla {
    const char *Nombre;
    Qt::Key Tecla;
    Qt::KeyboardModifiers Modificadores;
    const char *Texto;   // UTF-8, what the keyboard produced
    const char *Queda;   // the field afterwards
};

TEST_F(VentanaCampo, AltConLetraNoEscribeYAltGrSi)
{
    const CasoTecla casos[] = {
        {"letra sola", Qt::Key_S, Qt::NoModifier, "s", "Av. Juárezs"},
        {"Alt+S", Qt::Key_S, Qt::AltModifier, "s", "Av. Juárez"},
        {"Alt+Mayús+S", Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, "S", "Av. Juárez"},
        {"Alt+5", Qt::Key_5, Qt::AltModifier, "5", "Av. Juárez"},
        {"Alt+ñ", Qt::Key_Ntilde, Qt::AltModifier, "ñ", "Av. Juárez"},
        // AltGr types what it types, as the GroupSwitch modifier or as Ctrl+Alt
        {"AltGr+2 (@)", Qt::Key_At, Qt::GroupSwitchModifier, "@", "Av. Juárez@"},
        {"AltGr+2 como Ctrl+Alt", Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "@", "Av. Juárez@"},
        {"AltGr que da una letra", Qt::Key_L, Qt::GroupSwitchModifier | Qt::AltModifier, "ł", "Av. Juárezł"},
        {"AltGr como Ctrl+Alt que da una letra", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, "é", "Av. Juárezé"},
        // A letter that Alt itself composes is not the key's own letter: it is typed
        {"Alt que compone ß", Qt::Key_S, Qt::AltModifier, "ß", "Av. Juárezß"},
        {"Alt+- no es letra", Qt::Key_Minus, Qt::AltModifier, "-", "Av. Juárez-"},
    };
    for (const CasoTecla &c : casos) {
        SCOPED_TRACE(c.Nombre);
        campo_->setText(QStringLiteral("Av. Juárez"));
        QTest::sendKeyEvent(QTest::Click, campo_, c.Tecla, QString::fromUtf8(c.Texto), c.Modificadores);
        EXPECT_EQ(campo_->text(), QString::fromUtf8(c.Queda));
    }
    EXPECT_EQ(guardar_, 0);
    EXPECT_EQ(atajo_, 0);
}

// The keys of the report: Alt+S, Alt+A and Alt+C typed into a street name left it "Av. Juárezsac"
TEST_F(VentanaCampo, LaSecuenciaDelReporteNoCambiaElCampo)
{
    for (Qt::Key k : {Qt::Key_S, Qt::Key_A, Qt::Key_C})
        QTest::keyClick(campo_, k, Qt::AltModifier);
    EXPECT_EQ(campo_->text(), QStringLiteral("Av. Juárez"));
    EXPECT_TRUE(campo_->hasFocus());
}

// Shortcuts and access keys still take their keys, and typing goes on afterwards
TEST_F(VentanaCampo, LosAtajosYLasTeclasDeAccesoSiguen)
{
    QTest::keyClick(campo_, Qt::Key_G, Qt::AltModifier);
    QTest::qWait(150);   // an access key presses its button as an animated click
    QTest::keyClick(campo_, Qt::Key_X, Qt::AltModifier);
    QTest::keyClicks(campo_, QStringLiteral(" 5"));
    EXPECT_EQ(guardar_, 1);
    EXPECT_EQ(atajo_, 1);
    EXPECT_EQ(campo_->text(), QStringLiteral("Av. Juárez 5"));
}

// ---- The message dialog: every button of every set by its access key ----

struct CasoTeclaBoton {
    int Tipo;
    std::vector<std::pair<Qt::Key, int>> Teclas;   // access key, result, left to right
};

const CasoTeclaBoton kTeclasDeConjuntos[] = {
    {0, {{Qt::Key_A, 1}}},
    {1, {{Qt::Key_A, 1}, {Qt::Key_C, 2}}},
    {2, {{Qt::Key_A, 3}, {Qt::Key_R, 4}, {Qt::Key_I, 5}}},
    {3, {{Qt::Key_S, 6}, {Qt::Key_N, 7}, {Qt::Key_C, 2}}},
    {4, {{Qt::Key_S, 6}, {Qt::Key_N, 7}}},
    {5, {{Qt::Key_R, 4}, {Qt::Key_C, 2}}},
    {292, {{Qt::Key_S, 6}, {Qt::Key_N, 7}}},
};

int MuestraMensaje(int Tipo, std::function<void(QWidget *)> Accion)
{
    CuandoAparezca(std::move(Accion));
    return MensajeDlg(QStringLiteral("Elija con el teclado"), QStringLiteral("Prueba"), Tipo);
}

BotonGlow *BotonDeMensaje(int I)
{
    return Control<BotonGlow>(MensajePer(), ("BB_Boton" + std::to_string(I + 1)).c_str());
}

TEST(MensajePerTeclado, CadaBotonPorSuTeclaDeAcceso)
{
    for (const CasoTeclaBoton &c : kTeclasDeConjuntos) {
        for (std::size_t i = 0; i < c.Teclas.size(); ++i) {
            const auto [tecla, resultado] = c.Teclas[i];
            const QString nombreTecla = QKeySequence(Qt::ALT | tecla).toString(QKeySequence::NativeText);
            SCOPED_TRACE("kind " + std::to_string(c.Tipo) + " " + nombreTecla.toStdString());
            bool focoEnElPrimero = false;
            const int r = MuestraMensaje(c.Tipo, [&, tecla = tecla](QWidget *w) {
                Activa(w);
                focoEnElPrimero = QApplication::focusWidget() == BotonDeMensaje(0);
                // The hints name the keys, one letter per button of the set
                for (std::size_t b = 0; b < c.Teclas.size(); ++b)
                    EXPECT_EQ(BotonDeMensaje(static_cast<int>(b))->toolTip(),
                              QKeySequence(Qt::ALT | c.Teclas[b].first).toString(QKeySequence::NativeText));
                QTest::keyClick(w, tecla, Qt::AltModifier);
            });
            EXPECT_EQ(r, resultado);
            EXPECT_TRUE(focoEnElPrimero);
        }
    }
}

// A button that the set does not show keeps its caption but not its key; Enter and Esc as
// before: Esc nothing, Enter the focused first button
TEST(MensajePerTeclado, UnBotonOcultoNoContestaYEnterYEscComoAntes)
{
    MuestraMensaje(3, [](QWidget *w) {
        Activa(w);
        QTest::keyClick(w, Qt::Key_C, Qt::AltModifier);
    });
    bool sigueAbierta = false;
    const int r = MuestraMensaje(4, [&](QWidget *w) {
        Activa(w);
        QTest::keyClick(w, Qt::Key_C, Qt::AltModifier);   // "Cancelar" of the last set, hidden now
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::qWait(150);
        sigueAbierta = w->isVisible();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(sigueAbierta);
    EXPECT_EQ(r, 6);
}

// ---- The calendar and the notice form ----

struct CasoCalendario {
    const char *Nombre;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Teclas;
    const char *Da;
};

TEST(CalendarioTeclado, SoloConTeclas)
{
    const CasoCalendario casos[] = {
        {"Alt+A acepta", {{Qt::Key_Right, {}}, {Qt::Key_A, Qt::AltModifier}}, "09/09/2022"},
        {"Alt+C cancela", {{Qt::Key_Right, {}}, {Qt::Key_C, Qt::AltModifier}}, "08/09/2022"},
        {"AvPág pasa de mes", {{Qt::Key_PageDown, {}}, {Qt::Key_Return, {}}}, "08/10/2022"},
        // The month buttons take no focus: from "Aceptar" the keys named in their hints turn the month
        {"RePág desde Aceptar",
         {{Qt::Key_Tab, {}}, {Qt::Key_PageUp, {}}, {Qt::Key_PageUp, {}}, {Qt::Key_Space, {}}},
         "08/07/2022"},
        {"AvPág desde Cancelar, Alt+A",
         {{Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_PageDown, {}}, {Qt::Key_A, Qt::AltModifier}},
         "08/10/2022"},
        // Enter presses the button that has the focus, as everywhere
        {"Enter en Cancelar cancela", {{Qt::Key_Right, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Return, {}}},
         "08/09/2022"},
        {"Esc cancela", {{Qt::Key_PageDown, {}}, {Qt::Key_Escape, {}}}, "08/09/2022"},
    };
    for (const CasoCalendario &c : casos) {
        SCOPED_TRACE(c.Nombre);
        CuandoAparezca([&c](QWidget *w) {
            Activa(w);
            for (const auto &[tecla, mod] : c.Teclas)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, tecla, mod);
        });
        EXPECT_EQ(PideFecha(QStringLiteral("08/09/2022")), QString::fromLatin1(c.Da));
    }
}

TEST(CalendarioTeclado, LasPistasNombranLasTeclas)
{
    // Qt names the keys in the language of its translations ("Re Pág", "Av Pág" in Spanish)
    const auto nombre = [](QKeyCombination Tecla) {
        return QKeySequence(Tecla).toString(QKeySequence::NativeText).toStdString();
    };
    TFo_Calendario forma;
    const std::pair<const char *, std::string> casos[] = {
        {"PrevMonthBtn", " Mes anterior \n" + nombre(QKeyCombination(Qt::Key_PageUp))},
        {"NextMonthBtn", " Mes Siguiente \n" + nombre(QKeyCombination(Qt::Key_PageDown))},
        {"OkBtn", nombre(Qt::ALT | Qt::Key_A)},
        {"CancelBtn", nombre(Qt::ALT | Qt::Key_C)},
    };
    for (const auto &[boton, pista] : casos)
        EXPECT_EQ(Control<QWidget>(&forma, boton)->toolTip().toStdString(), pista) << boton;
    EXPECT_EQ(nombre(QKeyCombination(Qt::Key_PageUp)), "Re Pág");
}

TEST(MensajeTeclado, ContinuarConEnterOEspacioYEscCierra)
{
    const std::pair<Qt::Key, int> casos[] = {
        {Qt::Key_Return, QDialog::Accepted},
        {Qt::Key_Space, QDialog::Accepted},
        {Qt::Key_Escape, QDialog::Rejected},
    };
    TFo_Mensaje forma;
    forma.Texto = QStringLiteral("Proceso terminado");
    for (const auto &[tecla, resultado] : casos) {
        SCOPED_TRACE(QKeySequence(tecla).toString().toStdString());
        CuandoAparezca([tecla = tecla](QWidget *w) {
            Activa(w);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, tecla);
        });
        EXPECT_EQ(forma.exec(), resultado);
    }
}

}   // namespace
