#include "database/BaseDatos.h"

#include <soci/soci.h>

#include <dlfcn.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <typeinfo>

// The error class of SOCI's Firebird backend, declared as its header declares it (that header
// needs the client's development headers, which the program does not otherwise use). The
// backend is loaded only at the first connection, so its type information is not linked in:
// the type is recognised by its name and then reached with a plain downcast.
namespace soci {
class firebird_soci_error : public soci_error {
public:
    std::vector<std::intptr_t> status_;   // ISC_STATUS is intptr_t
};
}   // namespace soci

namespace bd {

namespace {

// Engine status codes (iberror.h) and the tags of a status vector
constexpr long isc_arg_end = 0, isc_arg_gds = 1, isc_arg_cstring = 3, isc_arg_unix = 7;
constexpr long isc_bad_db_format = 335544323, isc_bug_check = 335544333, isc_db_corrupt = 335544335,
               isc_io_error = 335544344, isc_metadata_corrupt = 335544346, isc_wrong_ods = 335544379,
               isc_random = 335544382, isc_login = 335544472, isc_dsql_relation_err = 335544580,
               isc_dsql_procedure_err = 335544581, isc_badpage = 335544235, isc_page_type_err = 335544650,
               isc_net_lookup_err = 335544706, isc_network_error = 335544721,
               isc_net_connect_err = 335544722, isc_io_open_err = 335544734, isc_io_read_err = 335544736,
               isc_already_opened = 335545107, isc_no_priv = 335544352, isc_deadlock = 335544336,
               isc_lock_conflict = 335544345, isc_no_dup = 335544349, isc_update_conflict = 335544451,
               isc_unique_key_violation = 335544665, isc_charset_not_found = 335544509,
               isc_no_crypt_plugin = 335545039, isc_decrypt_error = 335545043;

// The engine codes and the system's errno in a status vector of n entries. Pointers in the
// vector are not read: the strings they named may be gone by now
std::pair<std::vector<long>, int> codigosDe(const std::intptr_t *v, std::size_t n)
{
    std::pair<std::vector<long>, int> r{{}, 0};
    for (std::size_t i = 0; i + 1 < n && v[i] != isc_arg_end;) {
        const long tag = static_cast<long>(v[i]);
        const long dato = static_cast<long>(v[i + 1]);
        if (tag == isc_arg_gds)
            r.first.push_back(dato);
        else if (tag == isc_arg_unix && r.second == 0)
            r.second = static_cast<int>(dato);
        i += tag == isc_arg_cstring ? 3 : 2;
    }
    return r;
}

// Codes and errno of a backend error; nothing for other errors
std::pair<std::vector<long>, int> estadoDe(const std::exception &e)
{
    if (std::strcmp(typeid(e).name(), "N4soci19firebird_soci_errorE") != 0)
        return {{}, 0};
    const auto &v = static_cast<const soci::firebird_soci_error &>(static_cast<const soci::soci_error &>(e)).status_;
    return codigosDe(v.data(), v.size());
}


bool igualesSinCaso(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x))
                   == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string mayusculas(std::string s)
{
    for (auto &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// SOCI's connect string takes name="value" pairs. A double quote cannot be passed inside a
// value, so it is refused here rather than letting it end the value and start another pair.
std::string valorConexion(const std::string &v, const char *nombre)
{
    if (v.find('"') != std::string::npos)
        throw Error(std::string("El valor de ") + nombre
                    + " contiene comillas dobles (\"), que el cliente de la base de datos no admite");
    return "\"" + v + "\"";
}

// An engine or client message must never carry the password
std::string sinClave(std::string texto, const std::string &clave)
{
    if (clave.empty())
        return texto;
    for (auto p = texto.find(clave); p != std::string::npos; p = texto.find(clave, p + 8))
        texto.replace(p, clave.size(), "********");
    return texto;
}

// SOCI appends the statement and the values bound to it ("with :P_VALOR=...") to what():
// a stored form or a secret must never reach a message, so only the engine's own text is kept.
[[noreturn]] void relanza(const std::exception &e, const std::string &clave = {})
{
    auto [codigos, numero] = estadoDe(e);
    std::string texto = e.what();
    if (const auto *s = dynamic_cast<const soci::soci_error *>(&e))
        texto = s->get_error_message();
    while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\n'))
        texto.pop_back();
    throw Error(sinClave(std::move(texto), clave), std::move(codigos), numero);
}

// ---- Cleanup that cannot throw ----
//
// SOCI frees a statement and detaches a session in destructors that throw when the engine
// refuses (a server gone, a damaged file), and a throwing destructor ends the program. So a
// statement is freed here before it is destroyed, and a session is never destroyed: its
// attachment is ended by the client library's own call. What the engine refuses to free is
// kept for the rest of the run; the engine drops it with the process.

// Kept reachable for ever, so that nothing tries to free it again
void abandona(const void *objeto) noexcept
{
    static std::mutex m;
    static std::vector<const void *> *abandonados = new std::vector<const void *>;
    try {
        std::lock_guard<std::mutex> l(m);
        abandonados->push_back(objeto);
    } catch (...) {
        // out of memory: the object is simply lost
    }
}

void liberaSentencia(std::unique_ptr<soci::statement> &st) noexcept
{
    if (!st)
        return;
    try {
        st->clean_up();   // frees the engine's statement; its destructor then has nothing to free
        st.reset();
    } catch (...) {
        abandona(st.release());
    }
}

// The engine's handles in SOCI's Firebird session (firebird_session_backend), declared as its
// header declares them, right after the members of the base class: on 64 bits a handle is an
// unsigned int (FB_API_HANDLE).
struct ManejadoresFirebird : soci::details::session_backend {
    unsigned int dbhp;
    unsigned int trhp;
};

using FuncionCliente = std::intptr_t (*)(std::intptr_t *, unsigned int *);
using FuncionInicio = std::intptr_t (*)(std::intptr_t *, unsigned int *, short, ...);
using FuncionTexto = std::intptr_t (*)(char *, unsigned int, const std::intptr_t **);

struct Cliente {
    FuncionCliente deshace = nullptr;   // isc_rollback_transaction
    FuncionCliente separa = nullptr;    // isc_detach_database
    FuncionInicio inicia = nullptr;     // isc_start_transaction
    FuncionCliente confirma = nullptr;  // isc_commit_transaction
    FuncionTexto texto = nullptr;       // fb_interpret
};

// The client library was loaded with SOCI's backend; its functions are looked up, not linked,
// so that the program still starts without it.
Cliente cliente()
{
    static const Cliente c = [] {
        Cliente r;
        if (void *h = dlopen("libfbclient.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
            r.deshace = reinterpret_cast<FuncionCliente>(dlsym(h, "isc_rollback_transaction"));
            r.separa = reinterpret_cast<FuncionCliente>(dlsym(h, "isc_detach_database"));
            r.inicia = reinterpret_cast<FuncionInicio>(dlsym(h, "isc_start_transaction"));
            r.confirma = reinterpret_cast<FuncionCliente>(dlsym(h, "isc_commit_transaction"));
            r.texto = reinterpret_cast<FuncionTexto>(dlsym(h, "fb_interpret"));
        }
        return r;
    }();
    return c;
}

// How long a detach may take before its handle is given up: after some failures (a damaged
// file) the engine's detach never returns.
constexpr std::chrono::seconds plazoSeparacion{5};

std::atomic<bool> separacionAbandonada{false};

// The client reads a file name in the character set of the process's locale, and the program
// names files in UTF-8 whatever the locale: a process still in the "C" locale (one that never
// set it, or run with LANG unset) would refuse every path with an accent ("Cannot
// transliterate character between character sets") while another process opens it.
void nombresEnUtf8() noexcept
{
    const auto utf8 = [] { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; };
    if (utf8())
        return;
    if (std::setlocale(LC_CTYPE, "") && utf8())
        return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Ends the attachment of a session that was opened: any transaction left open is rolled back
// and the database detached on a thread of its own, waited for a short time only.
void termina(std::unique_ptr<soci::session> s) noexcept
{
    auto *b = s->get_backend();
    if (!b)
        return;   // never attached: nothing for its destructor to refuse
    abandona(s.release());
    const Cliente c = cliente();
    if (!c.deshace || !c.separa)
        return;
    auto *h = static_cast<ManejadoresFirebird *>(b);
    struct Espera {
        std::mutex m;
        std::condition_variable cv;
        bool hecho = false;
    };
    try {
        auto espera = std::make_shared<Espera>();
        std::thread([h, c, espera] {
            std::intptr_t estado[20] = {};
            if (h->trhp != 0)
                c.deshace(estado, &h->trhp);
            c.separa(estado, &h->dbhp);
            std::lock_guard<std::mutex> l(espera->m);
            espera->hecho = true;
            espera->cv.notify_all();
        }).detach();
        std::unique_lock<std::mutex> l(espera->m);
        if (!espera->cv.wait_for(l, plazoSeparacion, [&] { return espera->hecho; }))
            separacionAbandonada = true;
    } catch (...) {
        // no thread to be had: the attachment ends with the process
    }
}

// A status vector of the client's calls
using Estado = std::array<std::intptr_t, 20>;

// An error reported by a call of this layer to the client library: its codes and its text
[[noreturn]] void lanzaEstado(const Cliente &c, const Estado &estado)
{
    auto [codigos, numero] = codigosDe(estado.data(), estado.size());
    std::string texto;
    if (c.texto) {
        char linea[512];
        const std::intptr_t *v = estado.data();
        while (c.texto(linea, sizeof linea, &v) > 0)
            texto += (texto.empty() ? "" : "\n") + std::string(linea);
    }
    throw Error(texto.empty() ? "Error de la base de datos" : texto, std::move(codigos), numero);
}

// The spelling of each :NAME in the statement, so that a parameter set as "p_modulo" binds
// to ":P_MODULO" (SOCI compares names exactly).
std::vector<std::string> nombresEnSql(const std::string &sql)
{
    std::vector<std::string> nombres;
    char comilla = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        if (comilla) {
            if (c == comilla)
                comilla = 0;
        } else if (c == '\'' || c == '"') {
            comilla = c;
        } else if (c == ':' && i + 1 < sql.size()
                   && (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_')) {
            std::size_t j = i + 1;
            while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_' || sql[j] == '$'))
                ++j;
            nombres.push_back(sql.substr(i + 1, j - i - 1));
            i = j - 1;
        }
    }
    return nombres;
}

const Valor &nulo()
{
    static const Valor v;
    return v;
}

// Storage of one bound parameter: SOCI keeps references to it until the statement dies.
struct Enlace {
    enum class Tipo { Entero, Real, Texto, Fecha } tipo = Tipo::Texto;
    std::string nombre;
    long long entero = 0;
    double real = 0;
    std::string texto;
    std::tm fecha{};
    soci::indicator ind = soci::i_null;

    void pon(const Valor &v)
    {
        if (v.esNulo()) {
            ind = soci::i_null;
            return;
        }
        ind = soci::i_ok;
        switch (tipo) {
        case Tipo::Entero: entero = v.comoEntero(); break;
        case Tipo::Real: real = v.comoReal(); break;
        case Tipo::Texto: texto = v.comoTexto(); break;
        case Tipo::Fecha: fecha = v.comoFecha(); break;
        }
    }

    void enlaza(soci::statement &st)
    {
        switch (tipo) {
        case Tipo::Entero: st.exchange(soci::use(entero, ind, nombre)); break;
        case Tipo::Real: st.exchange(soci::use(real, ind, nombre)); break;
        case Tipo::Texto: st.exchange(soci::use(texto, ind, nombre)); break;
        case Tipo::Fecha: st.exchange(soci::use(fecha, ind, nombre)); break;
        }
    }
};

Enlace::Tipo tipoDe(const Valor &v)
{
    if (v.esEntero())
        return Enlace::Tipo::Entero;
    if (v.esReal())
        return Enlace::Tipo::Real;
    if (v.esFecha())
        return Enlace::Tipo::Fecha;
    return Enlace::Tipo::Texto;
}

Valor valorDeFila(const soci::row &r, std::size_t i)
{
    if (r.get_indicator(i) == soci::i_null)
        return {};
    switch (r.get_properties(i).get_data_type()) {
    case soci::dt_string: return Valor(r.get<std::string>(i));
    case soci::dt_double: return Valor(r.get<double>(i));
    case soci::dt_integer: return Valor(static_cast<long long>(r.get<int>(i)));
    case soci::dt_long_long: return Valor(r.get<long long>(i));
    case soci::dt_unsigned_long_long:
        return Valor(static_cast<long long>(r.get<unsigned long long>(i)));
    case soci::dt_date: return Valor(r.get<std::tm>(i));
    default: return Valor(r.get<std::string>(i));
    }
}

}   // namespace

// ---- Error ----

Error::Error(const std::string &texto, std::vector<long> codigos, int errnoSistema)
    : std::runtime_error(texto), codigos_(std::move(codigos)), errno_(errnoSistema)
{
}

Causa Error::causa() const
{
    return CausaDe(codigos_, errno_);
}

bool EsConcurrencia(const Error &E)
{
    for (long c : E.codigos())
        if (c == isc_deadlock || c == isc_lock_conflict || c == isc_update_conflict || c == isc_no_dup
            || c == isc_unique_key_violation)
            return true;
    return false;
}

bool EsFallaDeArchivo(const Error &E)
{
    const auto &c = E.codigos();
    return std::find(c.begin(), c.end(), isc_io_error) != c.end() || E.causa() == Causa::Danada;
}

bool SeparacionAbandonada() noexcept
{
    return separacionAbandonada;
}

Causa CausaDe(const std::vector<long> &codigos, int errnoSistema)
{
    if (codigos.empty())
        return Causa::Ninguna;
    const auto hay = [&](long c) { return std::find(codigos.begin(), codigos.end(), c) != codigos.end(); };
    // The most telling code first
    if (hay(isc_login))
        return Causa::AccesoRechazado;
    if (hay(isc_network_error) || hay(isc_net_connect_err) || hay(isc_net_lookup_err))
        return Causa::SinServidor;
    if (hay(isc_wrong_ods))
        return Causa::VersionDisco;
    if (hay(isc_already_opened))
        return Causa::Bloqueada;
    if (hay(isc_bad_db_format))
        return Causa::NoEsBase;
    // A page with garbage reads as encrypted (the file carries no key); garbage over the
    // character sets' table loses the set NONE itself
    if (hay(isc_db_corrupt) || hay(isc_bug_check) || hay(isc_badpage) || hay(isc_page_type_err)
        || hay(isc_metadata_corrupt) || hay(isc_decrypt_error) || hay(isc_no_crypt_plugin)
        || hay(isc_charset_not_found))
        return Causa::Danada;
    if (hay(isc_dsql_procedure_err) || hay(isc_dsql_relation_err))
        return Causa::NoEsPlantel;
    // "no permission for read-write access to database": a file or file system the engine may
    // only read
    if (hay(isc_no_priv))
        return Causa::SinPermiso;
    if (hay(isc_io_error)) {
        switch (errnoSistema) {
        case ENOENT:
        case ENOTDIR: return Causa::NoEncontrado;
        case EACCES:
        case EPERM:
        case EROFS: return Causa::SinPermiso;
        case EISDIR: return Causa::NoEsBase;
        case 0:
            // A server sends the system's error as text only: an open that failed is a file
            // missing or closed to the server's user; a read that failed or came short, no database
            if (hay(isc_io_open_err))
                return Causa::NoAbre;
            if (hay(isc_io_read_err) || hay(isc_random))
                return Causa::NoEsBase;
            break;
        default: break;
        }
    }
    return Causa::Otra;
}

// ---- Valor ----

long long Valor::comoEntero() const
{
    if (auto p = std::get_if<long long>(&dato_))
        return *p;
    if (auto p = std::get_if<double>(&dato_))
        return static_cast<long long>(*p);
    if (auto p = std::get_if<std::string>(&dato_))
        return std::strtoll(p->c_str(), nullptr, 10);
    return 0;
}

double Valor::comoReal() const
{
    if (auto p = std::get_if<double>(&dato_))
        return *p;
    if (auto p = std::get_if<long long>(&dato_))
        return static_cast<double>(*p);
    if (auto p = std::get_if<std::string>(&dato_))
        return std::strtod(p->c_str(), nullptr);
    return 0;
}

std::string Valor::comoTexto() const
{
    if (auto p = std::get_if<std::string>(&dato_))
        return *p;
    if (auto p = std::get_if<long long>(&dato_))
        return std::to_string(*p);
    if (auto p = std::get_if<double>(&dato_)) {
        char b[64];
        std::snprintf(b, sizeof b, "%.15g", *p);
        return b;
    }
    if (auto p = std::get_if<FechaHora>(&dato_)) {
        char b[32];
        std::snprintf(b, sizeof b, "%02d/%02d/%04d", p->tm_mday, p->tm_mon + 1, p->tm_year + 1900);
        return b;
    }
    return {};
}

FechaHora Valor::comoFecha() const
{
    if (auto p = std::get_if<FechaHora>(&dato_))
        return *p;
    return FechaHora{};
}

// ---- Conexion ----

struct Conexion::Impl {
    std::unique_ptr<soci::session> sesion;   // null when closed
    bool transaccion = false;
    // While a statement reads in a transaction of its own: the session's handle it stands in for
    bool leyendo = false;
    unsigned int previa = 0;
    // Procedures prepared on this session: their statements must go before the session does
    std::vector<Procedimiento *> preparados;

    soci::session &abierta();   // Error when closed

    // The backend keeps one transaction open per session; outside an explicit transaction
    // each statement is committed (or undone) right after it runs, like shared auto-commit,
    // and a read in a transaction of its own (iniciaLectura) ends that one instead.
    void finSentencia(bool bien)
    {
        if (leyendo) {
            terminaLectura(bien);
            return;
        }
        if (transaccion)
            return;
        if (bien) {
            sesion->commit();
        } else {
            try {
                sesion->rollback();
            } catch (const std::exception &) {
                // the statement's own error is the one to report
            }
        }
    }

    // Outside an explicit transaction a statement that returns rows reads in a read-only
    // snapshot of its own: ending it writes nothing, where ending the session's read-write
    // transaction is a write the engine forces to disk. SOCI runs the statement in whatever
    // transaction the session's handle names, so that handle stands in for the session's
    // until finSentencia(). Nothing changes when the client's calls cannot be had.
    void iniciaLectura()
    {
        const Cliente c = cliente();
        if (transaccion || leyendo || !c.inicia || !c.confirma || !c.deshace)
            return;
        auto *h = static_cast<ManejadoresFirebird *>(abierta().get_backend());
        static const char tpb[] = {3 /* isc_tpb_version3 */, 8 /* isc_tpb_read */,
                                   2 /* isc_tpb_concurrency */, 6 /* isc_tpb_wait */};
        Estado estado{};
        unsigned int propia = 0;
        if (c.inicia(estado.data(), &propia, 1, &h->dbhp, static_cast<unsigned short>(sizeof tpb), tpb) != 0)
            lanzaEstado(c, estado);
        previa = h->trhp;
        h->trhp = propia;
        leyendo = true;
    }

    // Ends the read started by iniciaLectura() (committed when it went well) and gives the
    // session its own handle back
    void terminaLectura(bool bien)
    {
        leyendo = false;
        const Cliente c = cliente();
        auto *h = static_cast<ManejadoresFirebird *>(sesion->get_backend());
        Estado estado{};
        const std::intptr_t fallo = bien ? c.confirma(estado.data(), &h->trhp) : 0;
        if ((!bien || fallo != 0) && h->trhp != 0) {
            // a read that cannot be undone either ends with the attachment
            Estado otro{};
            c.deshace(otro.data(), &h->trhp);
        }
        h->trhp = previa;
        previa = 0;
        if (bien && fallo != 0)
            lanzaEstado(c, estado);
    }
};

Conexion::Conexion() : impl_(std::make_unique<Impl>()) {}
Conexion::~Conexion()
{
    cierra();
}

Conexion::Impl &Conexion::impl()
{
    return *impl_;
}

void Conexion::abre(const Parametros &p)
{
    cierra();
    nombresEnUtf8();
    std::string cadena = "service=" + valorConexion(p.servidor, "la ruta de la base de datos")
        + " user=" + valorConexion(p.usuario, "el usuario")
        + " password=" + valorConexion(p.clave, "la contraseña")
        + " charset=" + valorConexion(p.juegoCaracteres, "el juego de caracteres");
    if (!p.rol.empty())
        cadena += " role=" + valorConexion(p.rol, "el rol");
    try {
        // By name: SOCI loads the backend (and the client library) at the first connection and
        // keeps it for the rest of the run, so the program starts without them
        auto s = std::make_unique<soci::session>();
        s->open("firebird", cadena);
        // A session whose handles are not where they are expected to be could not be ended
        auto *h = static_cast<ManejadoresFirebird *>(s->get_backend());
        if (!h || h->dbhp == 0 || h->trhp != 0) {
            termina(std::move(s));
            throw Error("El cliente de la base de datos no es de la versión esperada");
        }
        impl_->sesion = std::move(s);
    } catch (const Error &) {
        throw;
    } catch (const std::exception &e) {
        relanza(e, p.clave);
    }
}

void Conexion::cierra() noexcept
{
    if (!impl_->sesion)
        return;
    // Statements first, then the attachment; the open transaction is rolled back with it
    impl_->transaccion = false;
    for (Procedimiento *p : std::vector<Procedimiento *>(impl_->preparados))
        p->despreparar();
    impl_->preparados.clear();
    termina(std::move(impl_->sesion));
}

bool Conexion::conectada() const
{
    return impl_->sesion && impl_->sesion->get_backend() != nullptr;
}

soci::session &Conexion::Impl::abierta()
{
    if (!sesion)
        throw Error("La base de datos no está conectada");
    return *sesion;
}

void Conexion::iniciaTransaccion()
{
    if (impl_->transaccion)
        throw Error("Ya hay una transacción activa");
    try {
        impl_->abierta().begin();
    } catch (const std::exception &e) {
        relanza(e);
    }
    impl_->transaccion = true;
}

void Conexion::confirma()
{
    try {
        impl_->abierta().commit();
    } catch (const std::exception &e) {
        // A commit the engine refused leaves the transaction open on the connection: it is
        // rolled back, and the caller hears the commit's own error
        try {
            impl_->abierta().rollback();
        } catch (...) {
            // the engine discards it with the connection
        }
        impl_->transaccion = false;
        relanza(e);
    }
    impl_->transaccion = false;
}

void Conexion::deshace()
{
    impl_->transaccion = false;
    try {
        impl_->abierta().rollback();
    } catch (const std::exception &e) {
        relanza(e);
    }
}

bool Conexion::enTransaccion() const
{
    return impl_->transaccion;
}

Transaccion::Transaccion(Conexion &c) : con_(c)
{
    con_.iniciaTransaccion();
}

Transaccion::~Transaccion()
{
    if (!terminada_) {
        try {
            con_.deshace();
        } catch (...) {
            // the engine discards an unfinished transaction with the connection anyway
        }
    }
}

void Transaccion::confirma()
{
    con_.confirma();   // rolls back itself when the commit fails
    terminada_ = true;
}

// ---- Consulta ----

Consulta::Consulta(Conexion &c, std::string sql) : con_(c), sql_(std::move(sql)) {}
Consulta::~Consulta() = default;

void Consulta::sql(std::string texto)
{
    cierra();
    sql_ = std::move(texto);
    parametros_.clear();
}

void Consulta::asigna(std::string_view parametro, Valor v)
{
    for (auto &p : parametros_) {
        if (igualesSinCaso(p.nombre, parametro)) {
            p.valor = std::move(v);
            return;
        }
    }
    parametros_.push_back({std::string(parametro), std::move(v)});
}

void Consulta::cierra()
{
    activa_ = false;
    filas_.clear();
    columnas_.clear();
    actual_ = 0;
}

void Consulta::abre()
{
    cierra();
    corre(true);
    activa_ = true;
}

void Consulta::ejecuta()
{
    cierra();
    corre(false);
}

void Consulta::corre(bool conFilas)
{
    if (!con_.conectada())
        throw Error("La base de datos no está conectada");
    auto &ses = con_.impl().abierta();
    // Parameter names as written in the statement, in order, so SOCI sees each once
    std::vector<Enlace> enlaces;
    enlaces.reserve(parametros_.size());
    const auto enSql = nombresEnSql(sql_);
    for (const auto &p : parametros_) {
        auto it = std::find_if(enSql.begin(), enSql.end(),
                               [&](const std::string &n) { return igualesSinCaso(n, p.nombre); });
        if (it == enSql.end())
            continue;   // a parameter the statement does not use
        Enlace e;
        e.nombre = *it;
        e.tipo = tipoDe(p.valor);
        e.pon(p.valor);
        enlaces.push_back(std::move(e));
    }
    try {
        if (conFilas)
            con_.impl().iniciaLectura();
        soci::row fila;
        auto sentencia = std::make_unique<soci::statement>(ses);
        struct Libera {
            std::unique_ptr<soci::statement> &st;
            ~Libera() { liberaSentencia(st); }
        } libera{sentencia};
        soci::statement &st = *sentencia;
        if (conFilas)
            st.exchange(soci::into(fila));
        for (auto &e : enlaces)
            e.enlaza(st);
        st.alloc();
        st.prepare(sql_);
        st.define_and_bind();
        bool hay = st.execute(true);
        if (conFilas) {
            if (hay || fila.size() > 0) {
                for (std::size_t i = 0; i < fila.size(); ++i)
                    columnas_.push_back(fila.get_properties(i).get_name());
            }
            while (hay) {
                std::vector<Valor> valores;
                valores.reserve(fila.size());
                for (std::size_t i = 0; i < fila.size(); ++i)
                    valores.push_back(valorDeFila(fila, i));
                filas_.push_back(std::move(valores));
                hay = st.fetch();
            }
        }
        liberaSentencia(sentencia);
        con_.impl().finSentencia(true);
    } catch (const Error &) {
        // this layer's own errors already carry the engine's codes
        cierra();
        con_.impl().finSentencia(false);
        throw;
    } catch (const std::exception &e) {
        cierra();
        con_.impl().finSentencia(false);
        relanza(e);
    }
}

int Consulta::indiceColumna(std::string_view nombre) const
{
    for (std::size_t i = 0; i < columnas_.size(); ++i)
        if (igualesSinCaso(columnas_[i], nombre))
            return static_cast<int>(i);
    return -1;
}

const Valor &Consulta::valor(std::size_t fila, std::size_t columna) const
{
    if (fila >= filas_.size() || columna >= columnas_.size())
        return nulo();
    return filas_[fila][columna];
}

const Valor &Consulta::valor(std::size_t fila, std::string_view columna) const
{
    int i = indiceColumna(columna);
    if (i < 0)
        throw Error("Campo no encontrado: " + std::string(columna));
    return valor(fila, static_cast<std::size_t>(i));
}

// ---- Procedimiento ----

struct Procedimiento::Preparado {
    std::vector<Enlace> enlaces;
    std::unique_ptr<soci::statement> st;
    ~Preparado() { liberaSentencia(st); }
};

Procedimiento::Procedimiento(Conexion &c) : con_(c) {}
Procedimiento::~Procedimiento()
{
    despreparar();
}

void Procedimiento::despreparar() noexcept
{
    if (!prep_)
        return;
    auto &lista = con_.impl().preparados;
    lista.erase(std::remove(lista.begin(), lista.end(), this), lista.end());
    prep_.reset();
}

void Procedimiento::nombre(std::string n)
{
    despreparar();
    nombre_ = std::move(n);
}

bool Procedimiento::preparado() const
{
    return prep_ != nullptr;
}

void Procedimiento::prepara()
{
    despreparar();
    // Input parameters and their types, as the engine declares them
    Consulta meta(con_,
                  "SELECT TRIM(P.RDB$PARAMETER_NAME) AS NOMBRE, F.RDB$FIELD_TYPE AS TIPO, "
                  "F.RDB$FIELD_SCALE AS ESCALA "
                  "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F "
                  "ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                  "WHERE P.RDB$PROCEDURE_NAME = :NOMBRE AND P.RDB$PARAMETER_TYPE = 0 "
                  "AND P.RDB$PACKAGE_NAME IS NULL ORDER BY P.RDB$PARAMETER_NUMBER");
    meta.asigna("NOMBRE", mayusculas(nombre_));
    meta.abre();
    Consulta existe(con_, "SELECT COUNT(*) AS N FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :NOMBRE");
    existe.asigna("NOMBRE", mayusculas(nombre_));
    existe.abre();
    if (existe.valor(0, std::size_t{0}).comoEntero() == 0)
        throw Error("El procedimiento " + nombre_ + " no existe en la base de datos", {isc_dsql_procedure_err}, 0);

    auto p = std::make_unique<Preparado>();
    p->enlaces.reserve(meta.numFilas());
    std::string sql = "EXECUTE PROCEDURE " + mayusculas(nombre_);
    for (std::size_t i = 0; i < meta.numFilas(); ++i) {
        Enlace e;
        e.nombre = meta.valor(i, "NOMBRE").comoTexto();
        long long tipo = meta.valor(i, "TIPO").comoEntero();
        long long escala = meta.valor(i, "ESCALA").comoEntero();
        if ((tipo == 7 || tipo == 8 || tipo == 16) && escala == 0)
            e.tipo = Enlace::Tipo::Entero;
        else if (tipo == 7 || tipo == 8 || tipo == 16 || tipo == 10 || tipo == 27)
            e.tipo = Enlace::Tipo::Real;
        else if (tipo == 12 || tipo == 13 || tipo == 35)
            e.tipo = Enlace::Tipo::Fecha;
        else
            e.tipo = Enlace::Tipo::Texto;
        sql += (i == 0 ? "(:" : ", :") + e.nombre;
        p->enlaces.push_back(std::move(e));
    }
    if (!p->enlaces.empty())
        sql += ")";
    try {
        p->st = std::make_unique<soci::statement>(con_.impl().abierta());
        for (auto &e : p->enlaces)
            e.enlaza(*p->st);
        p->st->alloc();
        p->st->prepare(sql);
        p->st->define_and_bind();
    } catch (const std::exception &e) {
        relanza(e);
    }
    prep_ = std::move(p);
    con_.impl().preparados.push_back(this);
}

void Procedimiento::asigna(std::string_view parametro, Valor v)
{
    if (!prep_)
        prepara();
    for (auto &e : prep_->enlaces) {
        if (igualesSinCaso(e.nombre, parametro)) {
            e.pon(v);
            return;
        }
    }
    throw Error("El procedimiento " + nombre_ + " no tiene el parámetro " + std::string(parametro));
}

void Procedimiento::ejecuta()
{
    if (!prep_)
        prepara();
    try {
        prep_->st->execute(true);
        con_.impl().finSentencia(true);
    } catch (const std::exception &e) {
        con_.impl().finSentencia(false);
        relanza(e);
    }
}

}   // namespace bd
