// Several processes on one campus database. Each save under test writes one of a few whole,
// known states; Lee gives back what is stored as text lines, so a stored state is "exactly
// state n" when the lines are equal, and anything else (a mix, a half) is a fault. The writer
// is this test program run again as a child (Hijo), which the kill tests end with SIGKILL and
// the workstation tests run two at a time.
#pragma once

#include "database/BaseDatos.h"
#include "database/DatosSistema.h"

#include <QProcess>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace concurrencia {

enum class Operacion { RegInsta, Regimenes, Periodo, Generacion };

const char *NombreDe(Operacion Op);

// State 0 and 1 of every operation: two whole campus records, two regime lists of one RFC,
// two versions of one period (with cycles in common, in another order), no generated period
// and a whole generation. Periodo also has state 2: a second period holding the first cycle
// of state 0.
constexpr int kEstados = 2;

// The connection and the shared components of one workstation, registered while it lives.
class Estacion {
public:
    explicit Estacion(const bd::Conexion::Parametros &P);
    ~Estacion();
    bd::DatosSistema &datos() { return datos_; }

    // Writes state Estado through the routine under test (Generacion: state 1 generates,
    // state 0 deletes the generated periods in one transaction). Raises std::runtime_error
    // with the routine's own message when it fails.
    void Escribe(Operacion Op, int Estado);

private:
    bd::DatosSistema datos_;
};

// What an operation needs besides its state (cycles, a period and an RFC no save may touch),
// then state 0.
void Prepara(Estacion &E, Operacion Op);

// The stored data an operation writes, as lines.
std::vector<std::string> Lee(bd::Conexion &Con, Operacion Op);
// What Lee gives for state Estado.
std::vector<std::string> Esperado(Operacion Op, int Estado);

// The child: "--tzm-hijo <operación> <servidor> <estados> <veces>". It connects, prints
// "ESTADO n" for the whole state n it finds stored (else "ESTADO ?" and the lines read, each
// after "| "), then "LISTO"; waits for a line on its input when veces > 0, then writes the states of <estados>
// (digits, in turn) veces times, or for ever when veces is 0, printing "BIEN" or "FALLA
// <mensaje>" after each save. Returns -1 when the arguments are not a child's.
// With TZM_HIJO_TERMINACION=1 it ends as the program does when told to (startup/Terminacion.h):
// its saves then run one per turn of its event loop, as a window's actions do.
int AtiendeHijo(int argc, char **argv);

// The child, started on the database Servidor (the path or host:path the user types).
class Hijo {
public:
    // ConTerminacion: the child ends on SIGTERM, SIGINT and SIGHUP as the program does
    Hijo(Operacion Op, const std::string &Servidor, const std::string &Estados, int Veces, bool ConTerminacion = false);
    ~Hijo();
    // Reads lines until one not seen by an earlier wait starts with Prefijo
    bool EsperaLinea(const QString &Prefijo, int Ms);
    void Arranca();      // the line that starts the saves
    void Mata();         // SIGKILL, and waits for the end
    void Senal(int S);   // sends signal S
    // Waits up to Ms for the end: its exit status (-1: still running, or ended by a signal)
    int Fin(int Ms);
    bool Termina(int Ms);                            // waits for a normal exit
    QStringList Lineas() const { return lineas_; }   // every line read so far
    QString Errores();

private:
    void Lee();
    QProcess proceso_;
    QByteArray pendiente_;
    QStringList lineas_;
    qsizetype leidas_ = 0;   // lines already looked at by EsperaLinea
};

}   // namespace concurrencia
