/*
 * Implements the application-wide error net and the start-up helpers declared in the header. A
 * single process-wide handler slot, read and replaced through accessors, receives what
 * MuestraExcepcion or the notify override pass on, and the system message box is used when the
 * slot is empty; sinProteger counts each error that reached notify. AplicacionTzm's constructor
 * loads the Qt translations and the font substitutions before any widget exists, and its
 * destructor frees the shared message dialog.
 */
#include "dialogs/Aplicacion.h"

#include "dialogs/Fo_MensajePer.h"
#include "startup/Errores.h"

#include <QFont>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageBox>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace {

ManejadorExcepciones &Manejador()
{
    // A function-local static is built on first use, so it is ready whichever translation unit
    // calls first.
    static ManejadorExcepciones manejador;
    return manejador;
}

void EscribeError(const char *Donde, const char *Texto)
{
    std::fprintf(stderr, "%s: %s\n", Donde, Texto);
}

}   // namespace

ManejadorExcepciones ManejadorActual()
{
    return Manejador();
}

void AsignaManejador(ManejadorExcepciones Nuevo)
{
    Manejador() = std::move(Nuevo);
}

void MuestraErrorSistema(const std::exception &E)
{
    QMessageBox::critical(nullptr, QStringLiteral("Error"), TextoDeError(E));
}

void MuestraExcepcion(QObject *Sender, const std::exception &E)
{
    try {
        // Works on a copy, so a handler that calls AsignaManejador while it runs does not destroy
        // itself.
        const ManejadorExcepciones manejador = Manejador();
        if (manejador)
            manejador(Sender, E);
        else
            MuestraErrorSistema(E);
    } catch (const std::exception &otro) {
        // Both texts go to standard error so that neither error is lost.
        EscribeError("Error al mostrar un error", otro.what());
        EscribeError("Error original", E.what());
    } catch (...) {
        EscribeError("Error al mostrar un error", E.what());
    }
}

void MuestraTextoError(const QString &Texto)
{
    MuestraExcepcion(nullptr, std::runtime_error(Texto.toStdString()));
}

void PreparaFuentes()
{
    // Initialising a local static runs the substitutions only once, even with concurrent calls.
    static const bool hecho = [] {
        const QStringList sustitutas{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sustitutas);
        QFont::insertSubstitutions(QStringLiteral("Segoe UI"), sustitutas);
        return true;
    }();
    (void)hecho;
}

LecturaFuentes::LecturaFuentes()
{
    // The library is already loaded with Qt's; FcInit() is safe from any thread, and Qt's own
    // later call finds the configuration read
    using FuncionInicio = int (*)();
    // RTLD_DEFAULT searches the libraries already loaded and yields null where FcInit is absent.
    auto *inicia = reinterpret_cast<FuncionInicio>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (inicia == nullptr)
        return;
    try {
        hilo_ = std::thread([inicia] { inicia(); });
    } catch (const std::system_error &) {
        // no thread to be had: Qt reads it when it needs it
    }
}

LecturaFuentes::~LecturaFuentes()
{
    // A std::thread that is still joinable calls std::terminate when destroyed, so it is joined
    // first.
    espera();
}

void LecturaFuentes::espera()
{
    if (hilo_.joinable())
        hilo_.join();
}

bool CargaTraduccionesQt(QCoreApplication &Aplicacion)
{
    // The programs speak Spanish whatever the system's language; "qt" loads every module's
    // catalogue that is installed
    auto *traductor = new QTranslator(&Aplicacion);
    // With the es_MX locale, load tries "qt_es_MX" and then "qt_es" in Qt's translations folder.
    if (!traductor->load(QLocale(QLocale::Spanish, QLocale::Mexico), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traductor;
        return false;
    }
    return QCoreApplication::installTranslator(traductor);
}

AplicacionTzm::AplicacionTzm(int &argc, char **argv) : QApplication(argc, argv)
{
    CargaTraduccionesQt(*this);
    PreparaFuentes();
    // Set after the substitutions so that the requested font resolves to one that is installed.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

AplicacionTzm::~AplicacionTzm()
{
    LiberaMensajePer();
}

namespace {
std::atomic<int> sinProteger{0};
}

std::runtime_error ErrorNoIdentificado(QObject *Donde)
{
    // Our code throws std::exception only; name at least where it happened.
    const QString donde = Donde == nullptr
        ? QStringLiteral("?")
        : QString::fromLatin1(Donde->metaObject()->className()) + QLatin1Char(' ') + Donde->objectName();
    return std::runtime_error(("Error no identificado al atender un evento de " + donde).toStdString());
}

int ExcepcionesSinProteger()
{
    return sinProteger;
}

bool EsAltConLetra(const QKeyEvent &Evento)
{
    const Qt::KeyboardModifiers m = Evento.modifiers();
    // Alt must be held without Ctrl, AltGr or Meta.
    if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::GroupSwitchModifier | Qt::MetaModifier)))
        return false;
    const QString texto = Evento.text();
    // The text must be exactly one letter or digit.
    if (texto.size() != 1 || !texto[0].isLetterOrNumber())
        return false;
    // Qt's key codes of letters and digits are their upper-case characters
    return static_cast<int>(texto[0].toUpper().unicode()) == Evento.key();
}

bool AplicacionTzm::notify(QObject *Receptor, QEvent *Evento)
{
    try {
        if (Evento->type() == QEvent::KeyPress && EsAltConLetra(*static_cast<QKeyEvent *>(Evento))) {
            // The same press without its text, in its place; whether it was taken goes back
            auto *tecla = static_cast<QKeyEvent *>(Evento);
            QKeyEvent sinTexto(tecla->type(), tecla->key(), tecla->modifiers(), tecla->nativeScanCode(),
                               tecla->nativeVirtualKey(), tecla->nativeModifiers(), QString(), tecla->isAutoRepeat(),
                               static_cast<quint16>(tecla->count()), tecla->device());
            sinTexto.setTimestamp(tecla->timestamp());
            sinTexto.setAccepted(tecla->isAccepted());
            const bool atendido = QApplication::notify(Receptor, &sinTexto);
            // Copies acceptance back, so the sender sees whether the substitute event was taken.
            tecla->setAccepted(sinTexto.isAccepted());
            return atendido;
        }
        return QApplication::notify(Receptor, Evento);
    } catch (const std::exception &e) {
        // Counts what got past every Protege, for ExcepcionesSinProteger.
        ++sinProteger;
        MuestraExcepcion(Receptor, e);
    } catch (...) {
        ++sinProteger;
        MuestraExcepcion(Receptor, ErrorNoIdentificado(Receptor));
    }
    // Reports the failed event as handled, so that the message loop goes on.
    return true;
}
