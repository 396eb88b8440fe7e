#include "database/BaseDatos.h"

#include <firebird/Interface.h>

#include <dlfcn.h>
#include <langinfo.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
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
#include <exception>
#include <mutex>
#include <thread>

namespace bd {

namespace {

namespace fb = Firebird;

// ---- The client library ----

// Opened at the first connection through its one entry point, so the program starts without it
struct Cliente {
    fb::IMaster *maestro = nullptr;
    fb::IProvider *proveedor = nullptr;
    fb::IUtil *util = nullptr;
    std::string falla;   // why it could not be had
};

const Cliente &cliente()
{
    static const Cliente c = [] {
        Cliente r;
        void *h = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char *e = dlerror();
            r.falla = e ? e : "libfbclient.so.2";
            return r;
        }
        using Entrada = fb::IMaster *(*)();
        auto entrada = reinterpret_cast<Entrada>(dlsym(h, "fb_get_master_interface"));
        if (!entrada) {
            r.falla = "fb_get_master_interface";
            return r;
        }
        r.maestro = entrada();
        r.proveedor = r.maestro->getDispatcher();
        r.util = r.maestro->getUtilInterface();
        return r;
    }();
    if (!c.maestro)
        throw Error("No se pudo cargar el cliente de la base de datos (" + c.falla + ")");
    return c;
}

// A status of the client's calls that throws fb::FbException on an error
class Estado {
public:
    Estado() : w_(cliente().maestro->getStatus()) {}
    ~Estado() { w_.dispose(); }
    Estado(const Estado &) = delete;
    Estado &operator=(const Estado &) = delete;
    fb::ThrowStatusWrapper *w() { return &w_; }

private:
    fb::ThrowStatusWrapper w_;
};

// The same, for calls whose failure is looked at, never thrown
class EstadoMudo {
public:
    EstadoMudo() : w_(cliente().maestro->getStatus()) {}
    ~EstadoMudo() { w_.dispose(); }
    EstadoMudo(const EstadoMudo &) = delete;
    EstadoMudo &operator=(const EstadoMudo &) = delete;
    fb::CheckStatusWrapper *w() { return &w_; }
    bool fallo() const { return (w_.getState() & fb::IStatus::STATE_ERRORS) != 0; }

private:
    fb::CheckStatusWrapper w_;
};

// The engine codes and the system's errno in a status vector. Pointers in the vector are not
// read: the strings they named may be gone by now
std::pair<std::vector<long>, int> codigosDe(const std::intptr_t *v)
{
    std::pair<std::vector<long>, int> r{{}, 0};
    for (std::size_t i = 0; v && v[i] != isc_arg_end;) {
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

// An engine message must never carry the password
std::string sinClave(std::string texto, const std::string &clave)
{
    if (clave.empty())
        return texto;
    for (auto p = texto.find(clave); p != std::string::npos; p = texto.find(clave, p + 8))
        texto.replace(p, clave.size(), "********");
    return texto;
}

// The engine's error: its codes and its own text, one message a line. Nothing of the statement
// or of the values bound to it is added.
Error errorDe(fb::IStatus *s, const std::string &clave = {})
{
    auto [codigos, numero] = codigosDe(s->getErrors());
    std::string texto;
    char b[2048];
    const unsigned n = cliente().util->formatStatus(b, sizeof b, s);
    texto.assign(b, std::min<std::size_t>(n, sizeof b - 1));
    // The client starts each following message on a line of its own with "-"
    for (auto p = texto.find("\n-"); p != std::string::npos; p = texto.find("\n-", p + 1))
        texto.erase(p + 1, 1);
    while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\n'))
        texto.pop_back();
    if (texto.empty())
        texto = "Error de la base de datos";
    return Error(sinClave(std::move(texto), clave), std::move(codigos), numero);
}

[[noreturn]] void lanza(const fb::FbException &e, const std::string &clave = {})
{
    throw errorDe(e.getStatus(), clave);
}

bool igualesSinCaso(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string mayusculas(std::string s)
{
    for (auto &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A double quote was refused in every connection value by the earlier client, whose connect
// string could not carry one; it is still refused, so that the same values connect everywhere.
void compruebaValor(const std::string &v, const char *nombre)
{
    if (v.find('"') != std::string::npos)
        throw Error(std::string("El valor de ") + nombre
                    + " contiene comillas dobles (\"), que el cliente de la base de datos no admite");
}

// ---- Transactions ----

// Read-only snapshot, for a read outside an explicit transaction: ending it writes nothing
const unsigned char kLectura[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
// Read-write snapshot that waits for a conflicting one to end, for every write
const unsigned char kEscritura[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};

fb::ITransaction *inicia(fb::IAttachment *att, bool escribe)
{
    Estado st;
    return escribe ? att->startTransaction(st.w(), sizeof kEscritura, kEscritura)
                   : att->startTransaction(st.w(), sizeof kLectura, kLectura);
}

// Rolls a transaction back and frees it whatever the engine answers
void deshaceCallado(fb::ITransaction *tra) noexcept
{
    if (!tra)
        return;
    try {
        EstadoMudo st;
        tra->rollback(st.w());   // frees the interface when it succeeds
        if (st.fallo())
            tra->release();
    } catch (...) {
        // no status to be had: the engine ends the transaction with the attachment
    }
}

// Commits; a commit the engine refuses is rolled back and its error thrown
void confirmaODeshace(fb::ITransaction *tra)
{
    try {
        Estado st;
        tra->commit(st.w());   // frees the interface when it succeeds
    } catch (const fb::FbException &e) {
        Error error = errorDe(e.getStatus());
        deshaceCallado(tra);
        throw error;
    }
}

void liberaSentencia(fb::IStatement *st) noexcept
{
    if (!st)
        return;
    try {
        EstadoMudo s;
        st->free(s.w());   // frees the interface when it succeeds
        if (s.fallo())
            st->release();
    } catch (...) {
    }
}

// ---- Statements and their messages ----

// A statement with :NAME parameters as the engine takes it (each one a "?") and the names in
// their order; quoted texts and comments are left as they are
struct Posicional {
    std::string sql;
    std::vector<std::string> nombres;
};

Posicional posicional(const std::string &sql)
{
    Posicional r;
    r.sql.reserve(sql.size());
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const std::size_t fin = sql.find(c, i + 1);
            const std::size_t hasta = fin == std::string::npos ? sql.size() : fin + 1;
            r.sql.append(sql, i, hasta - i);
            i = hasta - 1;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const std::size_t fin = sql.find('\n', i);
            const std::size_t hasta = fin == std::string::npos ? sql.size() : fin;
            r.sql.append(sql, i, hasta - i);
            i = hasta - 1;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const std::size_t fin = sql.find("*/", i + 2);
            const std::size_t hasta = fin == std::string::npos ? sql.size() : fin + 2;
            r.sql.append(sql, i, hasta - i);
            i = hasta - 1;
        } else if (c == ':' && i + 1 < sql.size()
                   && (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_')) {
            std::size_t j = i + 1;
            while (j < sql.size()
                   && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_' || sql[j] == '$'))
                ++j;
            r.nombres.push_back(sql.substr(i + 1, j - i - 1));
            r.sql += '?';
            i = j - 1;
        } else {
            r.sql += c;
        }
    }
    return r;
}

const Valor &nulo()
{
    static const Valor v;
    return v;
}

// Days before each month in a common year
constexpr int kDiasAntes[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool bisiesto(int anio)
{
    return (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
}

// Dates and times as the client's decoding gives them: the other fields zero, the week and
// year day filled in for a date
FechaHora fechaDe(fb::IUtil *util, const ISC_DATE *d, const ISC_TIME *t)
{
    FechaHora r{};
    if (d) {
        unsigned a = 0, m = 0, dia = 0;
        util->decodeDate(*d, &a, &m, &dia);
        r.tm_year = static_cast<int>(a) - 1900;
        r.tm_mon = static_cast<int>(m) - 1;
        r.tm_mday = static_cast<int>(dia);
        r.tm_wday = static_cast<int>(((*d + 3) % 7 + 7) % 7);   // day 0 was a Wednesday
        r.tm_yday = kDiasAntes[(m - 1) % 12] + static_cast<int>(dia) - 1
            + (m > 2 && bisiesto(static_cast<int>(a)) ? 1 : 0);
    }
    if (t) {
        unsigned h = 0, mi = 0, s = 0, fr = 0;
        util->decodeTime(*t, &h, &mi, &s, &fr);
        r.tm_hour = static_cast<int>(h);
        r.tm_min = static_cast<int>(mi);
        r.tm_sec = static_cast<int>(s);
    }
    return r;
}

bool esTextoSql(unsigned tipo)
{
    return tipo == SQL_TEXT || tipo == SQL_VARYING;
}

// The input message of a statement: the engine's description of each "?", and the message
// built for the values of one execution. A value keeps its own type (the engine converts it
// and reports what does not fit); its layout is built again only when the types change.
class Entrada {
public:
    void describe(fb::IStatement *st)
    {
        Estado s;
        fb::IMessageMetadata *m = st->getInputMetadata(s.w());
        const unsigned n = m->getCount(s.w());
        tipos_.resize(n);
        for (unsigned i = 0; i < n; ++i)
            tipos_[i] = {m->getType(s.w(), i) & ~1u, m->getLength(s.w(), i), m->getCharSet(s.w(), i)};
        descrita_ = m;
    }

    ~Entrada()
    {
        if (meta_)
            meta_->release();
        if (descrita_)
            descrita_->release();
    }

    std::size_t cuantos() const { return tipos_.size(); }

    // The message for these values, one per "?" in order
    void pon(const std::vector<const Valor *> &valores)
    {
        if (tipos_.empty())
            return;
        const Cliente &c = cliente();
        std::vector<Campo> &campos = nuevos_;
        campos.resize(tipos_.size());
        for (std::size_t i = 0; i < campos.size(); ++i)
            campos[i] = campoDe(i, i < valores.size() && valores[i] ? *valores[i] : nulo());
        if (!meta_ || campos != campos_) {
            Estado s;
            fb::IMetadataBuilder *b = descrita_->getBuilder(s.w());
            try {
                for (unsigned i = 0; i < campos.size(); ++i) {
                    b->setType(s.w(), i, campos[i].tipo | 1u);
                    b->setSubType(s.w(), i, 0);
                    b->setLength(s.w(), i, campos[i].largo);
                    b->setCharSet(s.w(), i, campos[i].juego);
                    b->setScale(s.w(), i, 0);
                }
                fb::IMessageMetadata *m = b->getMetadata(s.w());
                b->release();
                if (meta_)
                    meta_->release();
                meta_ = m;
            } catch (...) {
                b->release();
                throw;
            }
            campos_.swap(campos);
            desplaza_.resize(campos_.size());
            nulos_.resize(campos_.size());
            for (unsigned i = 0; i < campos_.size(); ++i) {
                desplaza_[i] = meta_->getOffset(s.w(), i);
                nulos_[i] = meta_->getNullOffset(s.w(), i);
            }
            buffer_.assign(meta_->getMessageLength(s.w()), 0);
        }
        for (std::size_t i = 0; i < campos_.size(); ++i) {
            const Valor &v = i < valores.size() && valores[i] ? *valores[i] : nulo();
            unsigned char *p = buffer_.data() + desplaza_[i];
            const short nul = v.esNulo() ? -1 : 0;
            std::memcpy(buffer_.data() + nulos_[i], &nul, sizeof nul);
            if (v.esNulo())
                continue;
            switch (campos_[i].tipo) {
            case SQL_INT64: {
                const ISC_INT64 x = v.comoEntero();
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_DOUBLE: {
                const double x = v.comoReal();
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_VARYING: {
                const std::string t = v.comoTexto();
                const auto largo = static_cast<unsigned short>(t.size());
                std::memcpy(p, &largo, sizeof largo);
                std::memcpy(p + sizeof largo, t.data(), t.size());
                break;
            }
            case SQL_TYPE_DATE: {
                const FechaHora f = v.comoFecha();
                const ISC_DATE d = c.util->encodeDate(static_cast<unsigned>(f.tm_year + 1900),
                                                      static_cast<unsigned>(f.tm_mon + 1),
                                                      static_cast<unsigned>(f.tm_mday));
                std::memcpy(p, &d, sizeof d);
                break;
            }
            case SQL_TYPE_TIME: {
                const FechaHora f = v.comoFecha();
                const ISC_TIME t = c.util->encodeTime(static_cast<unsigned>(f.tm_hour), static_cast<unsigned>(f.tm_min),
                                                      static_cast<unsigned>(f.tm_sec), 0);
                std::memcpy(p, &t, sizeof t);
                break;
            }
            case SQL_TIMESTAMP: {
                const FechaHora f = v.comoFecha();
                ISC_TIMESTAMP ts;
                ts.timestamp_date = c.util->encodeDate(static_cast<unsigned>(f.tm_year + 1900),
                                                       static_cast<unsigned>(f.tm_mon + 1),
                                                       static_cast<unsigned>(f.tm_mday));
                ts.timestamp_time = c.util->encodeTime(static_cast<unsigned>(f.tm_hour),
                                                       static_cast<unsigned>(f.tm_min), static_cast<unsigned>(f.tm_sec),
                                                       0);
                std::memcpy(p, &ts, sizeof ts);
                break;
            }
            default: break;   // a null kept in the engine's own type
            }
        }
    }

    fb::IMessageMetadata *meta() const { return meta_ ? meta_ : descrita_; }
    unsigned char *buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }

private:
    struct Tipo {
        unsigned tipo, largo, juego;
    };
    struct Campo {
        unsigned tipo = 0, largo = 0, juego = 0;
        bool operator==(const Campo &) const = default;
    };

    Campo campoDe(std::size_t i, const Valor &v) const
    {
        const Tipo &d = tipos_[i];
        if (v.esNulo())
            return {d.tipo, d.largo, d.juego};
        if (v.esEntero())
            return {SQL_INT64, 8, 0};
        if (v.esReal())
            return {SQL_DOUBLE, 8, 0};
        if (v.esFecha()) {
            if (d.tipo == SQL_TYPE_DATE || d.tipo == SQL_TYPE_TIME)
                return {d.tipo, 4, 0};
            return {SQL_TIMESTAMP, 8, 0};
        }
        // Text in the parameter's own character set, byte for byte; one longer than the
        // parameter reaches the engine whole, which refuses it instead of cutting it
        const std::size_t largo = v.comoTexto().size();
        const unsigned propio = esTextoSql(d.tipo) ? d.largo : 0;
        const unsigned l = static_cast<unsigned>(
            std::min<std::size_t>(std::max<std::size_t>({largo, propio, 1}), 32765));
        return {SQL_VARYING, l, esTextoSql(d.tipo) ? d.juego : 0};
    }

    std::vector<Tipo> tipos_;
    fb::IMessageMetadata *descrita_ = nullptr;
    fb::IMessageMetadata *meta_ = nullptr;
    std::vector<Campo> campos_, nuevos_;
    std::vector<unsigned> desplaza_, nulos_;
    std::vector<unsigned char> buffer_;
};

// The output message of a statement and the conversion of its fields to values
class Salida {
public:
    explicit Salida(fb::IStatement *st)
    {
        Estado s;
        meta_ = st->getOutputMetadata(s.w());
        const unsigned n = meta_->getCount(s.w());
        campos_.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            Campo &c = campos_[i];
            c.nombre = meta_->getAlias(s.w(), i);
            c.tipo = meta_->getType(s.w(), i) & ~1u;
            c.largo = meta_->getLength(s.w(), i);
            c.escala = meta_->getScale(s.w(), i);
            c.desplaza = meta_->getOffset(s.w(), i);
            c.nulo = meta_->getNullOffset(s.w(), i);
        }
        buffer_.assign(meta_->getMessageLength(s.w()), 0);
    }
    ~Salida() { meta_->release(); }
    Salida(const Salida &) = delete;
    Salida &operator=(const Salida &) = delete;

    fb::IMessageMetadata *meta() const { return meta_; }
    unsigned char *buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }
    std::size_t cuantos() const { return campos_.size(); }
    const std::string &nombre(std::size_t i) const { return campos_[i].nombre; }

    Valor valor(std::size_t i, fb::IAttachment *att, fb::ITransaction *tra) const
    {
        const Campo &c = campos_[i];
        short nul = 0;
        std::memcpy(&nul, buffer_.data() + c.nulo, sizeof nul);
        if (nul)
            return {};
        const unsigned char *p = buffer_.data() + c.desplaza;
        switch (c.tipo) {
        case SQL_TEXT: return Valor(std::string(reinterpret_cast<const char *>(p), c.largo));
        case SQL_VARYING: {
            unsigned short largo = 0;
            std::memcpy(&largo, p, sizeof largo);
            return Valor(std::string(reinterpret_cast<const char *>(p + sizeof largo), largo));
        }
        case SQL_SHORT: {
            std::int16_t x;
            std::memcpy(&x, p, sizeof x);
            return escalado(x, c.escala);
        }
        case SQL_LONG: {
            std::int32_t x;
            std::memcpy(&x, p, sizeof x);
            return escalado(x, c.escala);
        }
        case SQL_INT64: {
            std::int64_t x;
            std::memcpy(&x, p, sizeof x);
            return escalado(x, c.escala);
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, p, sizeof x);
            return Valor(static_cast<double>(x));
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, p, sizeof x);
            return Valor(x);
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, p, sizeof d);
            return Valor(fechaDe(cliente().util, &d, nullptr));
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, p, sizeof t);
            return Valor(fechaDe(cliente().util, nullptr, &t));
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            return Valor(fechaDe(cliente().util, &ts.timestamp_date, &ts.timestamp_time));
        }
        case SQL_BOOLEAN: return Valor(static_cast<long long>(*p != 0));
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            return Valor(leeBlob(att, tra, id));
        }
        default: return {};
        }
    }

private:
    struct Campo {
        std::string nombre;
        unsigned tipo = 0, largo = 0;
        int escala = 0;
        unsigned desplaza = 0, nulo = 0;
    };

    // Whole numbers stay whole; a scale makes the number a real one
    static Valor escalado(std::int64_t x, int escala)
    {
        if (escala == 0)
            return Valor(static_cast<long long>(x));
        double r = static_cast<double>(x);
        for (int e = escala; e < 0; ++e)
            r /= 10;
        for (int e = escala; e > 0; --e)
            r *= 10;
        return Valor(r);
    }

    static std::string leeBlob(fb::IAttachment *att, fb::ITransaction *tra, ISC_QUAD id)
    {
        Estado s;
        fb::IBlob *b = att->openBlob(s.w(), tra, &id, 0, nullptr);
        std::string r;
        try {
            char trozo[16384];
            for (;;) {
                unsigned n = 0;
                const int res = b->getSegment(s.w(), sizeof trozo, trozo, &n);
                if (res != fb::IStatus::RESULT_OK && res != fb::IStatus::RESULT_SEGMENT)
                    break;
                r.append(trozo, n);
            }
            b->close(s.w());
        } catch (...) {
            b->release();
            throw;
        }
        return r;
    }

    fb::IMessageMetadata *meta_ = nullptr;
    std::vector<Campo> campos_;
    std::vector<unsigned char> buffer_;
};

bool tieneCursor(fb::IStatement *st)
{
    Estado s;
    const unsigned tipo = st->getType(s.w());
    return tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
}

// ---- Closing ----

// How long a detach may take before the call is cancelled, and then given up: after some
// failures (a damaged file, a server that answers nothing) the engine's detach never returns.
constexpr std::chrono::seconds plazoSeparacion{5};
constexpr std::chrono::seconds plazoCancelacion{2};

std::atomic<bool> separacionAbandonada{false};

// A detach given up leaves a thread inside the engine holding its locks, and the exit handlers
// of the client library and of the engine's plugins would wait for them for ever: the process
// then ends here, before them, once the program's own buffered output is written.
void alSalir(int estado, void *)
{
    std::fflush(nullptr);
    _exit(estado);
}

// Registered when the detach is given up, after every plugin the engine loaded meanwhile has
// registered its own handlers, so that it runs first
void abandonaSeparacion() noexcept
{
    if (!separacionAbandonada.exchange(true))
        on_exit(alSalir, nullptr);
}

// Rolls back what is left and detaches on a thread of its own, waited for a short time only.
// The thread holds nothing of this layer's but the shared state below and one reference of
// its own to the attachment, so a thread given up reads no freed memory.
void termina(fb::IAttachment *att, fb::ITransaction *tra) noexcept
{
    struct Separacion {
        std::mutex m;
        std::condition_variable cv;
        bool hecho = false;
        fb::IAttachment *att = nullptr;
        // The extra reference goes on the closing thread once the detach has returned: the
        // detach's thread then touches nothing of the client's, which may be shutting down
        void suelta()
        {
            if (att)
                att->release();
            att = nullptr;
        }
        ~Separacion() { suelta(); }
    };
    try {
        auto sep = std::make_shared<Separacion>();
        att->addRef();
        sep->att = att;
        std::thread([sep, tra] {
            deshaceCallado(tra);
            try {
                EstadoMudo st;
                sep->att->detach(st.w());   // frees the interface when it succeeds
                if (st.fallo())
                    sep->att->release();
            } catch (...) {
            }
            std::lock_guard<std::mutex> l(sep->m);
            sep->hecho = true;
            sep->cv.notify_all();
        }).detach();
        std::unique_lock<std::mutex> l(sep->m);
        if (sep->cv.wait_for(l, plazoSeparacion, [&] { return sep->hecho; })) {
            sep->suelta();
            return;
        }
        // The engine's own way out: a remote connection is closed on the client's side, an
        // embedded attachment is shut down
        try {
            EstadoMudo st;
            sep->att->cancelOperation(st.w(), fb_cancel_abort);
        } catch (...) {
        }
        if (sep->cv.wait_for(l, plazoCancelacion, [&] { return sep->hecho; }))
            sep->suelta();
        else
            abandonaSeparacion();
    } catch (...) {
        // no thread to be had: the attachment ends with the process
        abandonaSeparacion();
    }
}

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

}   // namespace

bool SeparacionAbandonada()
{
    return separacionAbandonada.load();
}

// ---- Error ----

Error::Error(const std::string &texto, std::vector<long> codigos, int errnoSistema)
    : std::runtime_error(texto)
    , codigos_(std::move(codigos))
    , errno_(errnoSistema)
{
}

Causa Error::causa() const
{
    return CausaDe(codigos_, errno_);
}

bool EsFallaDeArchivo(const Error &E)
{
    const auto &c = E.codigos();
    return std::find(c.begin(), c.end(), isc_io_error) != c.end() || E.causa() == Causa::Danada;
}

bool EsConexionPerdida(const Error &E)
{
    for (long c : E.codigos())
        if (c == isc_network_error || c == isc_net_read_err || c == isc_net_write_err || c == isc_lost_db_connection
            || c == isc_conn_lost || c == isc_att_shutdown)
            return true;
    return false;
}

bool EsConcurrencia(const Error &E)
{
    for (long c : E.codigos())
        if (c == isc_deadlock || c == isc_lock_conflict || c == isc_update_conflict || c == isc_no_dup
            || c == isc_unique_key_violation)
            return true;
    return false;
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
    // Read by cancela() from other threads; changed only under the mutex
    std::mutex m;
    fb::IAttachment *att = nullptr;
    fb::ITransaction *tra = nullptr;   // the explicit transaction, when one is open
    // Procedures prepared on this attachment: their statements must go before it does
    std::vector<Procedimiento *> preparados;
    // The last attach's parameters, for attaching again after the server connection was lost
    Conexion::Parametros parametros;
    // The server connection was lost: the next operation attaches again first. With an
    // explicit transaction open at the time, the transaction died with it: every operation
    // fails until it is ended, so that nothing meant for it runs outside it.
    bool rota = false;
    bool transaccionPerdida = false;
    // Cut on purpose (cancela with cortaConexion): the call it ends is not run again
    std::atomic<bool> cortada{false};
    // Operations under way on the caller's thread (the outermost one handles the loss)
    int profundidad = 0;

    fb::IAttachment *abierta() const
    {
        if (!att)
            throw Error("La base de datos no está conectada");
        return att;
    }
};

namespace {

std::atomic<Espera *> esperaInstalada{nullptr};
// On the thread of a watched call: the calls it makes in turn run there directly
thread_local bool enLlamada = false;

class LlamadaEnCurso final : public Llamada {
public:
    explicit LlamadaEnCurso(Conexion &c) : con_(c) {}
    bool terminada() const override
    {
        std::lock_guard<std::mutex> l(m_);
        return hecho_;
    }
    void cancela() override { con_.cancela(false); }
    void corta() override { con_.cancela(true); }

    void termina()
    {
        std::lock_guard<std::mutex> l(m_);
        hecho_ = true;
        cv_.notify_all();
    }
    bool esperaHasta(std::chrono::milliseconds plazo)
    {
        std::unique_lock<std::mutex> l(m_);
        return cv_.wait_for(l, plazo, [this] { return hecho_; });
    }
    void esperaFin()
    {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [this] { return hecho_; });
    }
    std::exception_ptr error;

private:
    Conexion &con_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool hecho_ = false;
};

// Runs f as a call the caller waits for through the installed Espera (see BaseDatos.h). The
// thread is always joined: nothing outlives the caller's frame.
template <typename F>
void vigilada(Conexion &con, F &&f)
{
    // A call made meanwhile on the waiting thread (a timer's) runs there without a wait of its own
    static std::atomic<int> enCurso{0};
    Espera *e = esperaInstalada.load();
    if (!e || enLlamada || enCurso.load() > 0) {
        f();
        return;
    }
    struct Cuenta {
        Cuenta() { ++enCurso; }
        ~Cuenta() { --enCurso; }
    } cuenta;
    LlamadaEnCurso llamada(con);
    std::thread hilo([&] {
        enLlamada = true;
        try {
            f();
        } catch (...) {
            llamada.error = std::current_exception();
        }
        llamada.termina();
    });
    // A short call ends before anything is shown
    if (!llamada.esperaHasta(std::chrono::milliseconds(100)))
        e->espera(llamada);
    llamada.esperaFin();
    hilo.join();
    if (llamada.error)
        std::rethrow_exception(llamada.error);
}

Error errorTransaccionPerdida()
{
    return Error("Se perdió la conexión con la base de datos: la transacción en curso no se confirmó",
                 {isc_lost_db_connection}, 0);
}

// The server connection is gone: its handles are dropped (the server has ended what they
// held) and the next operation attaches again
void marcaRota(Conexion::Impl &c)
{
    fb::ITransaction *tra = nullptr;
    {
        std::lock_guard<std::mutex> l(c.m);
        c.rota = true;
        std::swap(tra, c.tra);
    }
    if (tra) {
        c.transaccionPerdida = true;
        tra->release();
    }
}

// Attaches again with the last parameters. A failure leaves the connection marked, to try
// again on the operation after.
void reconecta(Conexion &con)
{
    Conexion::Impl &c = con.impl();
    const Conexion::Parametros p = c.parametros;
    try {
        con.abre(p);
    } catch (const Error &e) {
        // Whatever the attach said (the server refused, is unreachable...), to the caller it is
        // still the lost connection
        c.rota = true;
        std::vector<long> codigos = e.codigos();
        codigos.push_back(isc_lost_db_connection);
        throw Error(e.what(), std::move(codigos), e.errnoSistema());
    } catch (...) {
        c.rota = true;
        throw;
    }
}

// An operation on the attached connection. After the server connection was lost it first
// attaches again; a read that meets the loss runs once more on the new attachment (nothing of
// it was stored). A write is never repeated: whether the server got it cannot be known, and
// the caller says that it failed.
template <typename F>
void enConexion(Conexion &con, bool repetible, F &&f)
{
    Conexion::Impl &c = con.impl();
    if (enLlamada || c.profundidad > 0) {
        vigilada(con, f);
        return;
    }
    struct Nivel {
        int &n;
        explicit Nivel(int &N) : n(N) { ++n; }
        ~Nivel() { --n; }
    } nivel(c.profundidad);
    if (c.transaccionPerdida)
        throw errorTransaccionPerdida();
    if (c.rota)
        reconecta(con);
    try {
        vigilada(con, f);
    } catch (const Error &e) {
        if (!EsConexionPerdida(e) || !c.att)
            throw;
        const bool enTransaccion = c.tra != nullptr;
        // Cut on purpose because the server answered nothing: not tried again now (it may still
        // answer nothing), only on the next operation, as "Conectar" would
        const bool cortada = c.cortada.exchange(false);
        marcaRota(c);
        if (!repetible || enTransaccion || cortada)
            throw;
        reconecta(con);
        vigilada(con, f);
    }
}

}   // namespace

void InstalaEspera(Espera *espera)
{
    esperaInstalada = espera;
}

Conexion::Conexion() : impl_(std::make_unique<Impl>())
{
}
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
    nombresEnUtf8();
    vigilada(*this, [&] {
        cierra();
        compruebaValor(p.servidor, "la ruta de la base de datos");
        compruebaValor(p.usuario, "el usuario");
        compruebaValor(p.clave, "la contraseña");
        compruebaValor(p.juegoCaracteres, "el juego de caracteres");
        compruebaValor(p.rol, "el rol");
        const Cliente &c = cliente();
        try {
            Estado st;
            fb::IXpbBuilder *dpb = c.util->getXpbBuilder(st.w(), fb::IXpbBuilder::DPB, nullptr, 0);
            fb::IAttachment *att = nullptr;
            try {
                dpb->insertString(st.w(), isc_dpb_user_name, p.usuario.c_str());
                dpb->insertString(st.w(), isc_dpb_password, p.clave.c_str());
                // NONE is the engine's own default: not naming it keeps the bytes as they are and
                // spares an attach that some damaged files make hang
                if (!p.juegoCaracteres.empty() && !igualesSinCaso(p.juegoCaracteres, "NONE"))
                    dpb->insertString(st.w(), isc_dpb_lc_ctype, p.juegoCaracteres.c_str());
                if (!p.rol.empty())
                    dpb->insertString(st.w(), isc_dpb_sql_role_name, p.rol.c_str());
                if (p.limiteConexion > 0)
                    dpb->insertInt(st.w(), isc_dpb_connect_timeout, p.limiteConexion);
                att = c.proveedor->attachDatabase(st.w(), p.servidor.c_str(), dpb->getBufferLength(st.w()),
                                                  dpb->getBuffer(st.w()));
            } catch (...) {
                dpb->dispose();
                throw;
            }
            dpb->dispose();
            std::lock_guard<std::mutex> l(impl_->m);
            impl_->att = att;
            impl_->parametros = p;
        } catch (const fb::FbException &e) {
            lanza(e, p.clave);
        }
    });
}

void Conexion::cierra() noexcept
{
    // Statements first, then the attachment; the open transaction is rolled back with it
    for (Procedimiento *p : std::vector<Procedimiento *>(impl_->preparados))
        p->despreparar();
    impl_->preparados.clear();
    fb::IAttachment *att = nullptr;
    fb::ITransaction *tra = nullptr;
    {
        std::lock_guard<std::mutex> l(impl_->m);
        std::swap(att, impl_->att);
        std::swap(tra, impl_->tra);
        impl_->rota = false;
        impl_->transaccionPerdida = false;
        impl_->cortada = false;
    }
    if (att)
        termina(att, tra);
}

void Conexion::eliminaBase()
{
    vigilada(*this, [&] {
        for (Procedimiento *p : std::vector<Procedimiento *>(impl_->preparados))
            p->despreparar();
        impl_->preparados.clear();
        fb::IAttachment *att = impl_->abierta();
        if (impl_->tra)
            throw Error("Hay una transacción activa");
        try {
            Estado st;
            att->dropDatabase(st.w());   // frees the interface when it succeeds
        } catch (const fb::FbException &e) {
            lanza(e);
        }
        std::lock_guard<std::mutex> l(impl_->m);
        impl_->att = nullptr;
        impl_->rota = false;
    });
}

const Conexion::Parametros &Conexion::parametros() const
{
    return impl_->parametros;
}

bool Conexion::conectada() const
{
    // A lost server connection still counts: the next operation attaches again
    return impl_->att != nullptr || impl_->rota;
}

void Conexion::cancela(bool cortaConexion) noexcept
{
    std::lock_guard<std::mutex> l(impl_->m);
    if (!impl_->att)
        return;
    if (cortaConexion)
        impl_->cortada = true;
    try {
        EstadoMudo st;
        impl_->att->cancelOperation(st.w(), cortaConexion ? fb_cancel_abort : fb_cancel_raise);
    } catch (...) {
    }
}

void Conexion::iniciaTransaccion()
{
    // Nothing has been done in it yet: after a lost connection it starts on a new attachment
    enConexion(*this, true, [&] {
        if (impl_->tra)
            throw Error("Ya hay una transacción activa");
        fb::IAttachment *att = impl_->abierta();
        try {
            fb::ITransaction *tra = inicia(att, true);
            std::lock_guard<std::mutex> l(impl_->m);
            impl_->tra = tra;
        } catch (const fb::FbException &e) {
            lanza(e);
        }
    });
}

void Conexion::confirma()
{
    if (impl_->transaccionPerdida) {
        impl_->transaccionPerdida = false;
        throw errorTransaccionPerdida();
    }
    enConexion(*this, false, [&] {
        fb::ITransaction *tra = nullptr;
        {
            std::lock_guard<std::mutex> l(impl_->m);
            std::swap(tra, impl_->tra);
        }
        if (tra)
            confirmaODeshace(tra);
    });
}

void Conexion::deshace()
{
    // The server ended the transaction with the connection
    if (impl_->transaccionPerdida) {
        impl_->transaccionPerdida = false;
        return;
    }
    vigilada(*this, [&] {
        fb::ITransaction *tra = nullptr;
        {
            std::lock_guard<std::mutex> l(impl_->m);
            std::swap(tra, impl_->tra);
        }
        if (!tra)
            return;
        try {
            Estado st;
            tra->rollback(st.w());   // frees the interface when it succeeds
        } catch (const fb::FbException &e) {
            Error error = errorDe(e.getStatus());
            tra->release();
            throw error;
        }
    });
}

bool Conexion::enTransaccion() const
{
    return impl_->tra != nullptr;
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
    // A commit the engine refuses has already been rolled back by the connection
    con_.confirma();
    terminada_ = true;
}

// ---- Consulta ----

namespace {

// The transaction a statement runs in: the connection's explicit one, or one of its own that
// ends with the statement (read-only for a read)
class Propia {
public:
    Propia(Conexion::Impl &c, bool escribe) : tra_(c.tra)
    {
        if (!tra_) {
            tra_ = inicia(c.abierta(), escribe);
            propia_ = true;
        }
    }
    ~Propia()
    {
        if (propia_ && tra_)
            deshaceCallado(tra_);
    }
    Propia(const Propia &) = delete;
    Propia &operator=(const Propia &) = delete;
    fb::ITransaction *tra() const { return tra_; }
    void termina()
    {
        if (propia_) {
            fb::ITransaction *t = tra_;
            tra_ = nullptr;
            confirmaODeshace(t);
        }
    }

private:
    fb::ITransaction *tra_;
    bool propia_ = false;
};

// A prepared statement freed on every way out
struct Sentencia {
    fb::IStatement *st = nullptr;
    ~Sentencia() { liberaSentencia(st); }
};

}   // namespace

Consulta::Consulta(Conexion &c, std::string sql) : con_(c), sql_(std::move(sql))
{
}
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
    // A read in a snapshot of its own may run again on a new attachment; a write may not
    enConexion(con_, conFilas && !con_.enTransaccion(), [&] {
        if (!con_.conectada())
            throw Error("La base de datos no está conectada");
        Conexion::Impl &c = con_.impl();
        const Posicional pos = posicional(sql_);
        // Each "?" takes the value set for its name (case ignored); a name not set is null
        std::vector<const Valor *> valores;
        valores.reserve(pos.nombres.size());
        for (const auto &n : pos.nombres) {
            auto it = std::find_if(parametros_.begin(), parametros_.end(),
                                   [&](const Parametro &p) { return igualesSinCaso(p.nombre, n); });
            valores.push_back(it == parametros_.end() ? nullptr : &it->valor);
        }
        try {
            Propia tra(c, !conFilas);
            Sentencia s;
            {
                Estado st;
                s.st = c.att->prepare(st.w(), tra.tra(), static_cast<unsigned>(pos.sql.size()), pos.sql.c_str(),
                                      SQL_DIALECT_V6, fb::IStatement::PREPARE_PREFETCH_METADATA);
            }
            Entrada entrada;
            entrada.describe(s.st);
            entrada.pon(valores);
            Salida salida(s.st);
            Estado st;
            if (tieneCursor(s.st)) {
                fb::IResultSet *rs = s.st->openCursor(st.w(), tra.tra(), entrada.meta(), entrada.buffer(),
                                                      salida.meta(), 0);
                try {
                    while (rs->fetchNext(st.w(), salida.buffer()) == fb::IStatus::RESULT_OK) {
                        if (!conFilas)
                            continue;
                        std::vector<Valor> fila;
                        fila.reserve(salida.cuantos());
                        for (std::size_t i = 0; i < salida.cuantos(); ++i)
                            fila.push_back(salida.valor(i, c.att, tra.tra()));
                        filas_.push_back(std::move(fila));
                    }
                    rs->close(st.w());   // frees the interface when it succeeds
                } catch (...) {
                    rs->release();
                    throw;
                }
            } else {
                s.st->execute(st.w(), tra.tra(), entrada.meta(), entrada.buffer(), salida.meta(), salida.buffer());
                if (conFilas && salida.cuantos() > 0) {
                    std::vector<Valor> fila;
                    for (std::size_t i = 0; i < salida.cuantos(); ++i)
                        fila.push_back(salida.valor(i, c.att, tra.tra()));
                    filas_.push_back(std::move(fila));
                }
            }
            if (conFilas)
                for (std::size_t i = 0; i < salida.cuantos(); ++i)
                    columnas_.push_back(salida.nombre(i));
            liberaSentencia(s.st);
            s.st = nullptr;
            tra.termina();
        } catch (const fb::FbException &e) {
            cierra();
            lanza(e);
        } catch (const Error &) {
            cierra();
            throw;
        }
    });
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
    // The declared type of each input parameter decides how a value set to it is converted
    enum class Tipo { Entero, Real, Texto, Fecha };
    struct Enlace {
        std::string nombre;
        Tipo tipo = Tipo::Texto;
        Valor valor;
    };
    std::vector<Enlace> enlaces;
    std::vector<const Valor *> valores;   // of the links, in order
    fb::IStatement *st = nullptr;
    Entrada entrada;
    std::unique_ptr<Salida> salida;
    ~Preparado() { liberaSentencia(st); }
};

Procedimiento::Procedimiento(Conexion &c) : con_(c)
{
}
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
    enConexion(con_, !con_.enTransaccion(), [&] {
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

        using Tipo = Preparado::Tipo;
        auto p = std::make_unique<Preparado>();
        p->enlaces.reserve(meta.numFilas());
        std::string sql = "EXECUTE PROCEDURE " + mayusculas(nombre_);
        for (std::size_t i = 0; i < meta.numFilas(); ++i) {
            Preparado::Enlace e;
            e.nombre = meta.valor(i, "NOMBRE").comoTexto();
            long long tipo = meta.valor(i, "TIPO").comoEntero();
            long long escala = meta.valor(i, "ESCALA").comoEntero();
            if ((tipo == 7 || tipo == 8 || tipo == 16) && escala == 0)
                e.tipo = Tipo::Entero;
            else if (tipo == 7 || tipo == 8 || tipo == 16 || tipo == 10 || tipo == 27)
                e.tipo = Tipo::Real;
            else if (tipo == 12 || tipo == 13 || tipo == 35)
                e.tipo = Tipo::Fecha;
            else
                e.tipo = Tipo::Texto;
            sql += i == 0 ? "(?" : ", ?";
            p->enlaces.push_back(std::move(e));
        }
        if (!p->enlaces.empty())
            sql += ")";
        for (const auto &e : p->enlaces)
            p->valores.push_back(&e.valor);
        Conexion::Impl &c = con_.impl();
        try {
            // Prepared in a read of its own (the engine reads the procedure's metadata); the
            // statement then runs in any transaction
            Propia tra(c, false);
            Estado st;
            p->st = c.abierta()->prepare(st.w(), tra.tra(), static_cast<unsigned>(sql.size()), sql.c_str(),
                                         SQL_DIALECT_V6, fb::IStatement::PREPARE_PREFETCH_METADATA);
            p->entrada.describe(p->st);
            p->salida = std::make_unique<Salida>(p->st);
            tra.termina();
        } catch (const fb::FbException &e) {
            lanza(e);
        }
        prep_ = std::move(p);
        c.preparados.push_back(this);
    });
}

void Procedimiento::asigna(std::string_view parametro, Valor v)
{
    if (!prep_)
        prepara();
    using Tipo = Preparado::Tipo;
    for (auto &e : prep_->enlaces) {
        if (igualesSinCaso(e.nombre, parametro)) {
            if (v.esNulo())
                e.valor = Valor();
            else if (e.tipo == Tipo::Entero)
                e.valor = Valor(v.comoEntero());
            else if (e.tipo == Tipo::Real)
                e.valor = Valor(v.comoReal());
            else if (e.tipo == Tipo::Fecha)
                e.valor = Valor(v.comoFecha());
            else
                e.valor = Valor(v.comoTexto());
            return;
        }
    }
    throw Error("El procedimiento " + nombre_ + " no tiene el parámetro " + std::string(parametro));
}

void Procedimiento::ejecuta()
{
    enConexion(con_, false, [&] {
        if (!prep_)
            prepara();
        Conexion::Impl &c = con_.impl();
        try {
            Propia tra(c, true);
            prep_->entrada.pon(prep_->valores);
            Estado st;
            prep_->st->execute(st.w(), tra.tra(), prep_->entrada.meta(), prep_->entrada.buffer(), prep_->salida->meta(),
                               prep_->salida->buffer());
            tra.termina();
        } catch (const fb::FbException &e) {
            lanza(e);
        }
    });
}

// ---- Backup and restore ----

bool EsCancelacion(const Error &E)
{
    return std::find(E.codigos().begin(), E.codigos().end(), isc_cancelled) != E.codigos().end();
}

bool EsRutaDeServidor(const std::string &Ruta)
{
    const auto dosPuntos = Ruta.find(':');
    return !Ruta.empty() && Ruta[0] != '/' && dosPuntos != std::string::npos && dosPuntos > 0;
}

namespace {

struct DestinoServicio {
    std::string servicio;   // the service manager to attach to
    std::string ruta;       // the database as that engine sees it
};

DestinoServicio destinoServicio(const std::string &Base)
{
    if (!EsRutaDeServidor(Base))
        return {"service_mgr", Base};
    const auto dosPuntos = Base.find(':');
    return {Base.substr(0, dosPuntos + 1) + "service_mgr", Base.substr(dosPuntos + 1)};
}

// Runs one action of the backup service to its end, passing on each line it reports
// Returns the lines the service reported.
std::vector<std::string> correServicio(const Conexion::Parametros &Credenciales, const std::string &Servicio,
                                       unsigned char Accion,
                                       const std::vector<std::pair<unsigned char, std::string>> &Textos, int Opciones,
                                       const AvisoServicio &Aviso)
{
    std::vector<std::string> lineas;
    nombresEnUtf8();
    compruebaValor(Credenciales.usuario, "el usuario");
    compruebaValor(Credenciales.clave, "la contraseña");
    const Cliente &c = cliente();
    fb::IService *svc = nullptr;
    try {
        Estado st;
        fb::IXpbBuilder *spb = c.util->getXpbBuilder(st.w(), fb::IXpbBuilder::SPB_ATTACH, nullptr, 0);
        try {
            spb->insertString(st.w(), isc_spb_user_name, Credenciales.usuario.c_str());
            spb->insertString(st.w(), isc_spb_password, Credenciales.clave.c_str());
            svc = c.proveedor->attachServiceManager(st.w(), Servicio.c_str(), spb->getBufferLength(st.w()),
                                                    spb->getBuffer(st.w()));
        } catch (...) {
            spb->dispose();
            throw;
        }
        spb->dispose();
        fb::IXpbBuilder *inicio = c.util->getXpbBuilder(st.w(), fb::IXpbBuilder::SPB_START, nullptr, 0);
        try {
            inicio->insertTag(st.w(), Accion);
            for (const auto &[etiqueta, texto] : Textos)
                inicio->insertString(st.w(), etiqueta, texto.c_str());
            if (Opciones != 0)
                inicio->insertInt(st.w(), isc_spb_options, Opciones);
            inicio->insertTag(st.w(), isc_spb_verbose);
            svc->start(st.w(), inicio->getBufferLength(st.w()), inicio->getBuffer(st.w()));
        } catch (...) {
            inicio->dispose();
            throw;
        }
        inicio->dispose();
        // One line per question until the service has nothing more to say
        const unsigned char pide[] = {isc_info_svc_line};
        std::vector<unsigned char> respuesta(16384);
        // Some failures reach the output only (a backup cut short): the run fails with them
        std::string errores;
        // Detaching does not stop the engine's run: after a stop it is read to its end unshown,
        // so that nothing writes the files any more when the caller removes them
        bool cancelado = false;
        for (;;) {
            svc->query(st.w(), 0, nullptr, sizeof pide, pide, static_cast<unsigned>(respuesta.size()),
                       respuesta.data());
            if (respuesta[0] != isc_info_svc_line)
                break;
            const unsigned largo = static_cast<unsigned>(respuesta[1]) | (static_cast<unsigned>(respuesta[2]) << 8);
            if (largo == 0)
                break;
            const std::string linea(reinterpret_cast<const char *>(respuesta.data() + 3),
                                    std::min<std::size_t>(largo, respuesta.size() - 3));
            if (linea.find("ERROR:") != std::string::npos)
                errores += (errores.empty() ? "" : "\n") + linea.substr(linea.find("ERROR:") + 6);
            lineas.push_back(linea);
            if (!cancelado && Aviso && !Aviso(linea))
                cancelado = true;
        }
        svc->detach(st.w());
        svc = nullptr;
        // A run that failed or was stopped leaves one of the engine's threads at work for a
        // moment on what it gave up; the exit handlers would unload the engine under it (a
        // segmentation fault at the process's end, now and then): the process ends before
        // them, as after a detach given up
        if (cancelado || !errores.empty())
            abandonaSeparacion();
        if (cancelado)
            throw Error("Cancelado por el usuario", {isc_cancelled}, 0);
        if (!errores.empty()) {
            const auto primero = errores.find_first_not_of(' ');
            throw Error(primero == std::string::npos ? errores : errores.substr(primero));
        }
        return lineas;
    } catch (const fb::FbException &e) {
        const Error error = errorDe(e.getStatus(), Credenciales.clave);
        abandonaSeparacion();
        if (svc) {
            EstadoMudo mudo;
            svc->detach(mudo.w());
            if (mudo.fallo())
                svc->release();
        }
        throw error;
    }
}

}   // namespace

void Respalda(const Conexion::Parametros &Base, const std::string &Respaldo, const AvisoServicio &Aviso)
{
    const DestinoServicio d = destinoServicio(Base.servidor);
    compruebaValor(d.ruta, "la ruta de la base de datos");
    compruebaValor(Respaldo, "la ruta del respaldo");
    correServicio(Base, d.servicio, isc_action_svc_backup, {{isc_spb_dbname, d.ruta}, {isc_spb_bkp_file, Respaldo}}, 0,
                  Aviso);
}

void Restaura(const std::string &Respaldo, const Conexion::Parametros &Nueva, const AvisoServicio &Aviso)
{
    const DestinoServicio d = destinoServicio(Nueva.servidor);
    compruebaValor(d.ruta, "la ruta de la base de datos");
    compruebaValor(Respaldo, "la ruta del respaldo");
    const std::vector<std::string> lineas = correServicio(Nueva, d.servicio, isc_action_svc_restore,
                                                          {{isc_spb_bkp_file, Respaldo}, {isc_spb_dbname, d.ruta}},
                                                          isc_spb_res_create, Aviso);
    // A backup cut short ends the restore early with no error of the service's own (the engine
    // asks for its next volume on the console): only a restore that reached its last step counts
    const bool completa = std::any_of(lineas.begin(), lineas.end(), [](const std::string &l) {
        return l.find("finishing, closing, and going home") != std::string::npos;
    });
    if (!completa)
        throw Error("El respaldo está incompleto o dañado: la restauración no llegó al final");
}

}   // namespace bd
