// What a failed connection most likely means, and the "Probar" check of a database path.
// The hint is chosen from the engine's error codes (bd::Causa), never from its wording. The
// check runs the attachment in a child process of the program (the program file run again
// with ArgumentoPrueba), so an engine that crashes or hangs on a damaged file takes the child
// down, not the wizard; the child answers on its standard output.
#pragma once

#include "database/BaseDatos.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// A path as typed: "host:path" or "host/port:path" through a server, a local path otherwise.
struct DestinoBase {
    bool remoto = false;
    QString host;
    int puerto = 3050;
    QString ruta;
};
DestinoBase SeparaDestino(const QString &Servidor);

// One line "Sugerencia: ..." for the cause, or empty when the cause has no hint of its own.
// A refused password is traced to the place it came from (Reg_OrigenClave).
QString PistaConexion(bd::Causa Causa, const QString &Servidor);

// The place the workstation's SYSDBA password came from, as the hints name it:
// "la del archivo «/ruta/IBPass.VAR»", "la del ajuste CLAVESYSDBA ...", ...
QString LugarDeLaClave();

// When IBPASSENC.VAR does not unscramble to a usable password: the message that names the
// file and says how to mend it, sent instead of trying the password. Empty otherwise.
QString ClaveIlegible();

// The cause of a failed attach to Servidor: the engine's (bd::Error::causa), except that a
// local file which begins with a database header page is a damaged database, not another kind
// of file (the engine reports a file cut short as it reports a file too short to be one).
bd::Causa CausaDeFalla(const bd::Error &E, const QString &Servidor);

// One line of the check: passed or not, and its text.
struct PasoPrueba {
    bool bien = false;
    QString texto;
};

// How the check starts its child and how long it waits for it.
struct ProgramaPrueba {
    QString programa;            // the program file
    QStringList argumentos;      // ending with ArgumentoPrueba
    int limiteMs = 15000;        // the attachment's time limit
    int limitePuertoMs = 3000;   // the server's port must answer within this
};

inline constexpr const char *ArgumentoPrueba = "--tzm-prueba-conexion";

// The program itself as the child.
ProgramaPrueba ProgramaPruebaPropio();

// The checks in order, up to the first that fails: for a local path that the file exists, is
// a regular file, and this user may read and write it; for a server that its name resolves and
// its port answers; then the attachment in the child, and that the database is a campus one.
// AbiertaAqui: the caller holds this local database open with the embedded engine, which
// keeps every other process out; the child is not run and the attachment counts as done.
std::vector<PasoPrueba> PruebaConexion(const QString &Servidor, const std::string &Clave,
                                       const ProgramaPrueba &Programa = ProgramaPruebaPropio(),
                                       bool AbiertaAqui = false);

// The lines as one text, a tick or a cross before each, lines broken by carriage returns.
QString TextoPrueba(const std::vector<PasoPrueba> &Pasos);

// The child's side: when argv carries ArgumentoPrueba, reads the path and the password from
// the standard input, attaches, answers and returns the exit code; otherwise returns -1 and
// the program starts as usual.
int AtiendePruebaConexion(int argc, char *argv[]);
