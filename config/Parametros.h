// The suite's global parameters in memory: the record Reg_Parametros (one field per named key of
// module 1 of CONFIGURACION, plus keyless and workstation fields), the numbered sets of modules 2
// and 3 (Reg_Modulos23), the key catalogue that drives the load, and the loads themselves.
// Fields and catalogue are generated from Parametros.def and Modulos23.def, so they cannot drift.
//
// Everything runs on the user-interface thread; the records are written only by the loads.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

// Kind of a key: how its prepared value is stored.
enum class Tipo : std::uint8_t {
    F,    // first character
    FS,   // "S" whatever the value
    T,    // whole text
    T1,   // first character, as a text
    C2,
    C3,
    C4,
    C5,
    C10,
    C15,   // first n characters
    I,     // integer
    I1,    // first character as an integer
    R,     // real
    D,     // date (RECINVF only)
    B,     // true when the first character is "S"
};

// A date with no time part.
using Fecha = std::chrono::year_month_day;

// Text of at most ancho() bytes: longer values are cut on assignment.
class TextoAcotado {
public:
    explicit TextoAcotado(std::size_t ancho) : ancho_(ancho) {}
    TextoAcotado(const TextoAcotado &) = default;
    // Keeps its own width: a value from a wider field is cut.
    TextoAcotado &operator=(const TextoAcotado &o) { return *this = std::string_view(o.texto_); }
    TextoAcotado &operator=(std::string_view v)
    {
        texto_.assign(v.substr(0, ancho_));
        return *this;
    }

    const std::string &texto() const { return texto_; }
    operator const std::string &() const { return texto_; }
    std::size_t ancho() const { return ancho_; }
    bool empty() const { return texto_.empty(); }
    friend bool operator==(const TextoAcotado &a, std::string_view b) { return a.texto_ == b; }

private:
    std::string texto_;
    std::size_t ancho_;
};

// Field type of each kind. T1 is a plain text: TZM_SEMTRUNKEY starts as "10".
template <Tipo K>
struct CampoDe {
    using tipo = char;
    static tipo inicial() { return '\0'; }
};
template <>
struct CampoDe<Tipo::T> {
    using tipo = std::string;
    static tipo inicial() { return {}; }
};
template <>
struct CampoDe<Tipo::T1> : CampoDe<Tipo::T> {
};
template <std::size_t N>
struct CampoAcotado {
    using tipo = TextoAcotado;
    static tipo inicial() { return TextoAcotado(N); }
};
template <>
struct CampoDe<Tipo::C2> : CampoAcotado<2> {
};
template <>
struct CampoDe<Tipo::C3> : CampoAcotado<3> {
};
template <>
struct CampoDe<Tipo::C4> : CampoAcotado<4> {
};
template <>
struct CampoDe<Tipo::C5> : CampoAcotado<5> {
};
template <>
struct CampoDe<Tipo::C10> : CampoAcotado<10> {
};
template <>
struct CampoDe<Tipo::C15> : CampoAcotado<15> {
};
template <>
struct CampoDe<Tipo::I> {
    using tipo = std::int32_t;
    static tipo inicial() { return 0; }
};
template <>
struct CampoDe<Tipo::I1> : CampoDe<Tipo::I> {
};
template <>
struct CampoDe<Tipo::R> {
    using tipo = double;
    static tipo inicial() { return 0.0; }
};
template <>
struct CampoDe<Tipo::D> {
    using tipo = Fecha;
    static tipo inicial() { return Fecha{}; }
};
template <>
struct CampoDe<Tipo::B> {
    using tipo = bool;
    static tipo inicial() { return false; }
};

// The record. Created zeroed (empty texts, '\0', 0, false) when the program starts.
struct TParametros {
#define TZM_CLAVE(pos, clave, campo, K, defecto, regla) CampoDe<Tipo::K>::tipo campo = CampoDe<Tipo::K>::inicial();
#define TZM_CLAVE_COMPARTIDA(pos, clave, campo, K, defecto, regla)
#define TZM_CAMPO(campo, K, defecto) CampoDe<Tipo::K>::tipo campo = CampoDe<Tipo::K>::inicial();
#include "config/Parametros.def"
#undef TZM_CLAVE
#undef TZM_CAMPO
};

extern TParametros Reg_Parametros;

// The numbered parameters of modules 2 and 3 (fields M2_nnn, M3_nnn).
template <char K>
struct NumeroDe;
template <>
struct NumeroDe<'B'> {
    using tipo = bool;
};
template <>
struct NumeroDe<'I'> {
    using tipo = std::int32_t;
};
template <>
struct NumeroDe<'R'> {
    using tipo = double;
};
template <>
struct NumeroDe<'T'> {
    using tipo = std::string;
};

struct TModulos23 {
#define TZM_NUMERO(modulo, numero, unido, campo, K, defecto) NumeroDe<#K[0]>::tipo campo{};
#include "config/Modulos23.def"
#undef TZM_NUMERO
};

extern TModulos23 Reg_Modulos23;

// ---- The catalogue ----

// A load default or, with soloInicio, a value given only at start-up.
struct ValorInicial {
    struct SoloInicio {};
    using Valor = std::variant<std::monostate, char, std::string_view, std::int32_t, double, Fecha, bool>;

    constexpr ValorInicial(char v) : valor(v) {}
    constexpr ValorInicial(const char *v) : valor(std::string_view(v)) {}
    constexpr ValorInicial(int v) : valor(static_cast<std::int32_t>(v)) {}
    constexpr ValorInicial(double v) : valor(v) {}
    constexpr ValorInicial(Fecha v) : valor(v) {}
    constexpr ValorInicial(bool v) : valor(v) {}
    template <class V>
    constexpr ValorInicial(V v, SoloInicio) : ValorInicial(v)
    {
        soloInicio = true;
    }

    Valor valor;
    bool soloInicio = false;   // true: the load does not reset the field
};

// Where a key's value goes in TParametros.
using Destino =
    std::variant<char TParametros::*, std::string TParametros::*, TextoAcotado TParametros::*,
                 std::int32_t TParametros::*, double TParametros::*, Fecha TParametros::*, bool TParametros::*>;

struct ClaveParametro {
    int posicion;             // 1-based load order
    std::string_view clave;   // NOMBREPARAMETRO
    std::string_view campo;   // field name in TParametros
    Tipo tipo;
    ValorInicial defecto;
    int regla;           // 0, or the special rule 1 to 14 applied right after the key
    bool conservaCaso;   // prepared without the conversion to upper case
    Destino destino;
};

// A field without a key (rules, workstation files).
struct CampoSinClave {
    std::string_view campo;
    Tipo tipo;
    ValorInicial defecto;
    Destino destino;
};

inline constexpr std::size_t NumClaves = 0
#define TZM_CLAVE(pos, clave, campo, K, defecto, regla) +1
#define TZM_CAMPO(campo, K, defecto)
#include "config/Parametros.def"
#undef TZM_CLAVE
#undef TZM_CAMPO
    ;
inline constexpr std::size_t NumCamposSinClave = 0
#define TZM_CLAVE(pos, clave, campo, K, defecto, regla)
#define TZM_CAMPO(campo, K, defecto) +1
#include "config/Parametros.def"
#undef TZM_CLAVE
#undef TZM_CAMPO
    ;

// Every key in load order.
extern const std::array<ClaveParametro, NumClaves> CatalogoClaves;
extern const std::array<CampoSinClave, NumCamposSinClave> CamposSinClave;

// ---- The loads ----

// A key value that cannot be converted (RECINVF that is not a date).
class ErrorConversion : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Program start, once, before any data module: start-up values, the workstation files of the
// current directory, then a load that sees only workstation overrides. Never fails: a RECINVF
// override that is not a date keeps its default there, as nothing could handle the error.
void IniciaParametros();
// The same with the workstation files of Directorio (CP1252 path).
void IniciaParametros(const std::string &Directorio);

// Resets every field with a load default and reads every key in catalogue order (one query
// for all module-1 rows when the database is connected). All or nothing: on an error the
// record keeps the values it had before the call. Throws ErrorConversion for a RECINVF value
// that is not a date, bd::Error for a database failure.
void CargaParametros();

// The part of CargaParametros after its query: every key read from the rows that AbreVariables
// (Configuracion.h) left open, or from the workstation overrides alone when BaseConectada is false.
void CargaDesdeVariables();

// Fills Reg_Modulos23 from modules 2 and 3 (one query each). Throws bd::Error.
void CargaModulos23();

// Sets the fixed group of flags that TZM_REGINGBTN forces to "S", and REPPAGARE.
void ForzaOpciones(TParametros &Reg);
void ForzaOpciones();
