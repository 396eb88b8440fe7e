#pragma once
// Thin layer over the Firebird client's object interface: the only place that knows about the
// engine. Texts are CP1252 byte strings end to end (character set NONE); every value reaches
// the engine as a bound parameter. Engine failures raise bd::Error with the engine's own text.

#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bd {

// What most likely went wrong, read from the engine's error codes (never from its wording).
enum class Causa {
    Ninguna,           // not an engine error (this layer's own checks)
    NoEncontrado,      // the file does not exist
    NoEsBase,          // a directory, or a file that is not a database
    SinPermiso,        // the operating system refused to open the file
    NoAbre,            // a server could not open the file (missing, or closed to its user)
    SinServidor,       // the server cannot be reached
    AccesoRechazado,   // user name or password refused
    NoEsPlantel,       // a database without the campus tables or procedures
    Danada,            // the file or its structures are damaged
    VersionDisco,      // on-disk structure of another engine version
    Bloqueada,         // in use by another embedded engine
    Otra               // an engine error without a hint of its own
};

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // An engine error: its status codes in order, and the system's errno when it gave one.
    Error(const std::string &texto, std::vector<long> codigos, int errnoSistema);

    const std::vector<long> &codigos() const { return codigos_; }
    int errnoSistema() const { return errno_; }
    Causa causa() const;

private:
    std::vector<long> codigos_;
    int errno_ = 0;
};

// The classification behind Error::causa(), for codes carried elsewhere (another process).
Causa CausaDe(const std::vector<long> &codigos, int errnoSistema);

// Another connection changed, holds or has just stored the same rows (an update or lock
// conflict, a key stored meanwhile): nothing of this transaction stays, and it may be repeated.
bool EsConcurrencia(const Error &E);

// The connection to a server was lost (the server stopped, the network failed): nothing of an
// open transaction stays. The connection attaches again by itself on its next operation.
bool EsConexionPerdida(const Error &E);
// What to tell the user after a save that met a lost connection (UTF-8)
inline constexpr const char *kAvisoConexionPerdida =
    "Se perdió la conexión con la base de datos: no se sabe si se guardó. Cuando el servidor responda, vuelva a "
    "intentarlo: el asistente se conecta de nuevo.";

// The disk or the file failed (an I/O error: the disk full, a file cut short or damaged), not
// the data: the engine's text is what tells the user what to do.
bool EsFallaDeArchivo(const Error &E);

// A date, a time or both; the engine column decides which parts count.
using FechaHora = std::tm;

class Valor {
public:
    Valor() = default;
    Valor(long long v) : dato_(v) {}
    Valor(int v) : dato_(static_cast<long long>(v)) {}
    Valor(double v) : dato_(v) {}
    Valor(std::string v) : dato_(std::move(v)) {}
    Valor(const char *v) : dato_(std::string(v)) {}
    Valor(const FechaHora &v) : dato_(v) {}

    bool esNulo() const { return std::holds_alternative<std::monostate>(dato_); }
    bool esTexto() const { return std::holds_alternative<std::string>(dato_); }
    bool esEntero() const { return std::holds_alternative<long long>(dato_); }
    bool esReal() const { return std::holds_alternative<double>(dato_); }
    bool esFecha() const { return std::holds_alternative<FechaHora>(dato_); }

    // Conversions as a data-aware field gives them: null is 0 / empty text.
    long long comoEntero() const;
    double comoReal() const;
    std::string comoTexto() const;
    FechaHora comoFecha() const;

private:
    std::variant<std::monostate, long long, double, std::string, FechaHora> dato_;
};

class Conexion {
public:
    struct Parametros {
        std::string servidor;   // the path as typed: local path (embedded) or host:path
        std::string usuario = "SYSDBA";
        std::string clave;
        std::string rol = "RDB$ADMIN";
        std::string juegoCaracteres = "NONE";
        // Seconds a server has to answer the attach; one that accepts the connection and then
        // answers nothing would otherwise keep it waiting for minutes (0: the client's own)
        int limiteConexion = 15;
    };

    Conexion();
    ~Conexion();
    Conexion(const Conexion &) = delete;
    Conexion &operator=(const Conexion &) = delete;

    // After a lost server connection (EsConexionPerdida) the next operation attaches again with
    // the same parameters before it runs; a read that meets the loss runs once more. Operations
    // inside a transaction that died with the connection fail until it is ended.
    void abre(const Parametros &p);
    // Never throws: what the engine refuses to free is given up, and a detach that does not
    // return within a few seconds is cancelled through the engine, then left behind (a
    // damaged file can make it wait for ever; see SeparacionAbandonada()).
    void cierra() noexcept;
    bool conectada() const;
    // Those of the last attach (a backup of the same database reaches it with them)
    const Parametros &parametros() const;
    // Drops the connected database: its file is deleted by the engine that holds it (a server's
    // file too). Nothing else may have it open. The connection is closed afterwards.
    void eliminaBase();

    // From any thread: the call running on this connection ends with the engine's
    // "operation was cancelled" error. With cortaConexion the connection itself is cut (the
    // only way out of a call to a server that answers nothing); the call is not run again, and
    // the next operation attaches again as after a lost connection.
    void cancela(bool cortaConexion = false) noexcept;

    // Outside an explicit transaction every statement runs in a read-write snapshot of its
    // own, committed when it succeeds, and a query that returns rows (Consulta::abre) reads in
    // a read-only snapshot of its own: a statement with rows that writes must run inside a
    // transaction. A commit the engine refuses is rolled back and its error thrown.
    void iniciaTransaccion();   // a read-write snapshot
    void confirma();
    void deshace();
    bool enTransaccion() const;

    struct Impl;
    Impl &impl();

private:
    std::unique_ptr<Impl> impl_;
};

// An engine call that the program's windows wait for. With an Espera installed, each call of
// this layer (attach, statement, commit...) runs on a thread of its own while the caller's
// thread waits in Espera::espera(), which may keep the windows painted, show a dialog and
// cancel the call; it must not return before the call has ended. Without one, calls run on
// the caller's thread.
class Llamada {
public:
    virtual bool terminada() const = 0;
    virtual void cancela() = 0;   // the engine's cancel: the call ends with its error
    virtual void corta() = 0;     // for a server that answers nothing: the connection is cut

protected:
    ~Llamada() = default;
};

class Espera {
public:
    virtual ~Espera() = default;
    virtual void espera(Llamada &llamada) = 0;
};

void InstalaEspera(Espera *espera);   // nullptr: calls run on the caller's thread again

// Once a detach was given up, the process ends without the client library's exit handlers
// (they would wait for ever for the thread left inside it): at exit, after stdio is flushed.
bool SeparacionAbandonada();

// ---- Backup and restore through the engine's backup service ----
// The database is named as a connection names it: a local path goes to the embedded engine's
// service, "host[/port]:path" to that server's. The backup file is a path where that engine
// runs: this machine for a local database, the server for host:path. A backup is consistent
// while other connections write (a snapshot of its own). Aviso receives each line the service
// reports, in order; the run ends when the service does. Errors are thrown as Error (the
// service's own text and codes), the password never in them. Aviso returning false stops the
// run: no more lines reach it, the engine's run (detaching leaves it going) is waited for to its
// end, and an Error with the engine's "cancelled" code is thrown; then nothing writes any more
// and the caller removes what the run wrote.
using AvisoServicio = std::function<bool(const std::string &Linea)>;
// The Error thrown when Aviso stopped the run
bool EsCancelacion(const Error &E);
// "host[/port]:path" names a server's database; anything else a path of this machine.
bool EsRutaDeServidor(const std::string &Ruta);
void Respalda(const Conexion::Parametros &Base, const std::string &Respaldo, const AvisoServicio &Aviso = {});
// Into a new database file: an existing file is never replaced (the engine refuses it).
void Restaura(const std::string &Respaldo, const Conexion::Parametros &Nueva, const AvisoServicio &Aviso = {});

// Rolls back on destruction unless confirmed.
class Transaccion {
public:
    explicit Transaccion(Conexion &c);
    ~Transaccion();
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;
    void confirma();

private:
    Conexion &con_;
    bool terminada_ = false;
};

// A statement with :NAMED parameters. abre() runs it and keeps every row in memory
// (the data sets of this program are small); ejecuta() runs a statement without rows.
class Consulta {
public:
    Consulta(Conexion &c, std::string sql = {});
    ~Consulta();

    void sql(std::string texto);   // closes the query
    const std::string &sql() const { return sql_; }
    void asigna(std::string_view parametro, Valor v);   // by name, case ignored

    void abre();
    void cierra();
    void ejecuta();
    bool activa() const { return activa_; }

    std::size_t numFilas() const { return filas_.size(); }
    const std::vector<std::string> &columnas() const { return columnas_; }
    int indiceColumna(std::string_view nombre) const;   // -1 when absent, case ignored
    const Valor &valor(std::size_t fila, std::size_t columna) const;
    const Valor &valor(std::size_t fila, std::string_view columna) const;   // Error when absent

    // Cursor in the manner of a data set
    void primero() { actual_ = 0; }
    void siguiente()
    {
        if (actual_ < filas_.size())
            ++actual_;
    }
    bool fin() const { return actual_ >= filas_.size(); }
    std::size_t filaActual() const { return actual_; }
    void mueveA(std::size_t fila) { actual_ = fila < filas_.size() ? fila : filas_.size(); }
    const Valor &campo(std::string_view columna) const { return valor(actual_, columna); }

private:
    struct Parametro {
        std::string nombre;
        Valor valor;
    };
    void corre(bool conFilas);

    Conexion &con_;
    std::string sql_;
    std::vector<Parametro> parametros_;
    std::vector<std::string> columnas_;
    std::vector<std::vector<Valor>> filas_;
    std::size_t actual_ = 0;
    bool activa_ = false;
};

// The general stored-procedure call: name it, prepare it (which reads its input parameters
// from the engine), set parameters by name, execute. Prepared once, it runs any number of
// times; parameters not set are null.
class Procedimiento {
public:
    explicit Procedimiento(Conexion &c);
    ~Procedimiento();

    void nombre(std::string nombre);   // unprepares
    const std::string &nombre() const { return nombre_; }
    void prepara();
    bool preparado() const;
    void asigna(std::string_view parametro, Valor v);   // Error for a name the procedure lacks
    void ejecuta();
    // Drops the prepared statement (the connection does this before it closes, so a
    // procedure prepared on one session is prepared anew on the next).
    void despreparar() noexcept;

    struct Preparado;

private:
    Conexion &con_;
    std::string nombre_;
    std::unique_ptr<Preparado> prep_;
};

}   // namespace bd
