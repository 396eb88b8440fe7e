#include "startup/Terminacion.h"

#include "database/BaseDatos.h"
#include "database/DatosSistema.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSenales[] = {SIGTERM, SIGINT, SIGHUP};
// Time for the orderly end (two detaches within their limit); then the process ends regardless
constexpr unsigned kSegundosParaTerminar = 12;

int tubo[2] = {-1, -1};
volatile std::sig_atomic_t senalRecibida = 0;
std::atomic<bool> salidaNormal{false};
bool alSalirRegistrado = false;

// Only what may run in a signal handler: the event loop does the rest
extern "C" void AlRecibirSenal(int Senal)
{
    if (senalRecibida != 0)
        ::_exit(CodigoDeSenal(Senal));   // told twice: at once
    senalRecibida = Senal;
    ::alarm(kSegundosParaTerminar);
    const char c = static_cast<char>(Senal);
    [[maybe_unused]] const ssize_t escrito = ::write(tubo[1], &c, 1);
}

void PonManejadores()
{
    struct sigaction accion {};
    accion.sa_handler = AlRecibirSenal;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (int s : kSenales)
        ::sigaction(s, &accion, nullptr);
    // The limit of the orderly end: SIGALRM's own action ends the process
    struct sigaction alarma {};
    alarma.sa_handler = SIG_DFL;
    sigemptyset(&alarma.sa_mask);
    ::sigaction(SIGALRM, &alarma, nullptr);
}

// Rolls back and detaches what is open, then ends the process without exit handlers
[[noreturn]] void Termina(int Codigo)
{
    if (bd::DatosSistema *dm = bd::datosSistema()) {
        for (bd::Conexion *c : {&dm->DB_Datos, &dm->DB_DatosFotos}) {
            try {
                if (c->enTransaccion())
                    c->deshace();
            } catch (...) {
                // the detach below rolls back what is still open
            }
            c->cierra();
        }
    }
    std::fflush(nullptr);
    ::_exit(Codigo);
}

extern "C" void AlSalir()
{
    // The normal end: every exit handler runs (after a detach given up, the database layer's
    // own handler ends the process before the client library's)
    if (salidaNormal)
        return;
    Termina(EXIT_FAILURE);
}

}   // namespace

void InstalaTerminacion()
{
    if (tubo[0] >= 0)
        return;
    if (::pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *aviso = new QSocketNotifier(tubo[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [] {
        char c = 0;
        if (::read(tubo[0], &c, 1) == 1)
            Termina(CodigoDeSenal(static_cast<unsigned char>(c)));
    });
    PonManejadores();
}

void ReafirmaTerminacion()
{
    if (tubo[0] < 0)
        return;
    PonManejadores();
    // Registered after the client library was loaded, so it runs before the library's own
    if (!alSalirRegistrado)
        alSalirRegistrado = std::atexit(AlSalir) == 0;
}

void TerminacionNormal(int)
{
    salidaNormal = true;
}
