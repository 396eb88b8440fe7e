// The application object and its handler of errors that no code handles.
//
// Qt dispatches every event through QApplication::notify; AplicacionTzm catches there whatever
// an event handler throws, hands it to the installed handler (the message dialog's AppException
// once the dialog exists, Fo_MensajePer.h) and goes back to the message loop. Without a
// handler the error is shown in the system's message box under the caption "Error".
#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>
#include <thread>

using ManejadorExcepciones = std::function<void(QObject *Sender, const std::exception &E)>;

// The handler now in force (may be empty) and its replacement.
ManejadorExcepciones ManejadorActual();
void AsignaManejador(ManejadorExcepciones Manejador);

// Shows E through the handler in force, or the system's message box without one. Never throws:
// whatever fails while showing ends as a line on standard error.
void MuestraExcepcion(QObject *Sender, const std::exception &E);

// What is shown for something thrown that is not a std::exception: where it happened.
std::runtime_error ErrorNoIdentificado(QObject *Donde);

// Runs Accion and hands whatever it throws to the handler in force, right here: an exception
// must never unwind through Qt's frames (Qt is built without exception tables; its objects on
// the way would never be destroyed). Every slot and event handler that can fail runs its body
// through this; AplicacionTzm::notify stays as the last net and counts what still reaches it.
template <class Funcion>
void Protege(QObject *Emisor, Funcion &&Accion) noexcept
{
    try {
        std::forward<Funcion>(Accion)();
    } catch (const std::exception &e) {
        MuestraExcepcion(Emisor, e);
    } catch (...) {
        MuestraExcepcion(Emisor, ErrorNoIdentificado(Emisor));
    }
}

// A member slot for connect(), run through Protege (receiver, slot and arguments as they are).
template <class Receptor, class... Argumentos>
auto Protegido(Receptor *R, void (Receptor::*Slot)(Argumentos...))
{
    return [R, Slot](Argumentos... A) { Protege(R, [&] { (R->*Slot)(A...); }); };
}

// Errors that reached AplicacionTzm::notify, past every Protege, in this run (none is the aim).
int ExcepcionesSinProteger();

// The system's own message box: caption "Error", error icon, E's text.
void MuestraErrorSistema(const std::exception &E);

// For the start-up's error routine (startup/Errores.h): shows Texto as MuestraExcepcion does.
void MuestraTextoError(const QString &Texto);

// "MS Sans Serif" and "Segoe UI", the forms' fonts, are not on Linux: both are drawn with
// DejaVu Sans, whose 8-point line is 13 pixels high like theirs. Safe to call more than once.
void PreparaFuentes();

// Reading the system's font configuration is the longest single step before the first paint,
// and nothing needs it until the first text is laid out: an object of this class reads it on
// another thread from its creation, and espera() waits for it (the destructor too). Nothing
// happens where the configuration library is not the one Qt uses.
class LecturaFuentes {
public:
    LecturaFuentes();
    ~LecturaFuentes();
    LecturaFuentes(const LecturaFuentes &) = delete;
    LecturaFuentes &operator=(const LecturaFuentes &) = delete;
    void espera();

private:
    std::thread hilo_;
};

// Qt's own texts (file and print dialogs, context menus, standard buttons) in Spanish, from
// the translations the system ships (qt6-translations-l10n); without them they stay in English.
// For every program of the suite: AplicacionTzm calls it; returns whether they were found.
bool CargaTraduccionesQt(QCoreApplication &Aplicacion);

class QKeyEvent;
// Accessibility mend: Alt with a letter or digit is a key for a command, never text. True for
// such a press (Alt, no Ctrl, no AltGr, its text the key's own letter or digit): its text must
// not reach a field. AltGr (GroupSwitch, or Ctrl+Alt where it arrives so) keeps typing, and
// so does a letter that Alt itself composes (its text is not the key's own letter).
bool EsAltConLetra(const QKeyEvent &Evento);

class AplicacionTzm : public QApplication {
    Q_OBJECT

public:
    AplicacionTzm(int &argc, char **argv);
    // Frees the shared message dialog while the widgets still work.
    ~AplicacionTzm() override;

    // Catches what event handlers throw; a key press that EsAltConLetra names goes on without
    // its text, so that no field types it (shortcuts and access keys took it before, if any).
    bool notify(QObject *Receptor, QEvent *Evento) override;
};
