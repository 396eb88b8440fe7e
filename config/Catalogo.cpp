// The key catalogue and the keyless fields, generated from Parametros.def, and the checks that
// the list is coherent, made while compiling.
#include "config/Parametros.h"

#include <algorithm>

namespace {

// Tags a default as a start-up value only. PonDefectos applies such defaults only when it is
// called with conInicio, which happens in IniciaParametros and not in later reloads.
#define INICIO(v) ValorInicial(v, ValorInicial::SoloInicio{})
// Builds a Fecha from a year, month and day for the date defaults written in Parametros.def.
#define FECHA(a, m, d)                                                                                                 \
    Fecha                                                                                                              \
    {                                                                                                                  \
        std::chrono::year{a}, std::chrono::month{m}, std::chrono::day                                                  \
        {                                                                                                              \
            d                                                                                                          \
        }                                                                                                              \
    }

// Catalogue entries from TZM_CLAVE get !ConservaCaso, so Carga upper-cases their values with
// MayusculasEsp. Entries from TZM_CLAVE_CASO keep the stored case.
constexpr bool ConservaCaso = true;

}   // namespace

// Each TZM_CLAVE or TZM_CLAVE_CASO line becomes one entry: position, key, the field's name as
// text, kind, default, rule, case flag and member pointer. TZM_CAMPO lines expand to nothing here.
constexpr std::array<ClaveParametro, NumClaves> CatalogoClaves = {{
#define TZM_CLAVE(pos, clave, campo, K, defecto, regla)                                                                \
    {pos, clave, #campo, Tipo::K, ValorInicial(defecto), regla, !ConservaCaso, &TParametros::campo},
#define TZM_CLAVE_CASO(pos, clave, campo, K, defecto, regla)                                                           \
    {pos, clave, #campo, Tipo::K, ValorInicial(defecto), regla, ConservaCaso, &TParametros::campo},
#define TZM_CAMPO(campo, K, defecto)
#include "config/Parametros.def"
#undef TZM_CLAVE
#undef TZM_CAMPO
}};

// Here TZM_CLAVE expands to nothing, so the TZM_CAMPO lines supply the fields that take a default
// but are never looked up by key.
constexpr std::array<CampoSinClave, NumCamposSinClave> CamposSinClave = {{
#define TZM_CLAVE(pos, clave, campo, K, defecto, regla)
#define TZM_CAMPO(campo, K, defecto) {#campo, Tipo::K, ValorInicial(defecto), &TParametros::campo},
#include "config/Parametros.def"
#undef TZM_CLAVE
#undef TZM_CAMPO
}};

namespace {

// The default's type must be the one the kind's field takes.
constexpr bool DefectoDeSuTipo(Tipo t, const ValorInicial &d)
{
    const auto &v = d.valor;
    switch (t) {
    case Tipo::F:
    case Tipo::FS: return std::holds_alternative<char>(v);
    case Tipo::T:
    case Tipo::T1:
    case Tipo::C2:
    case Tipo::C3:
    case Tipo::C4:
    case Tipo::C5:
    case Tipo::C10:
    case Tipo::C15: return std::holds_alternative<std::string_view>(v);
    case Tipo::I:
    case Tipo::I1: return std::holds_alternative<std::int32_t>(v);
    case Tipo::R: return std::holds_alternative<double>(v);
    case Tipo::D: return std::holds_alternative<Fecha>(v);
    case Tipo::B: return std::holds_alternative<bool>(v);
    }
    // Reached only for a Tipo value outside the listed enumerators; returning false then makes
    // DefectosCoherentes fail the build.
    return false;
}

constexpr char Mayuscula(char c)
{
    // ASCII only: CP1252 accented letters compare as their own bytes, so "Ñ" and "ñ" count as
    // different keys here.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool IgualesSinCaso(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Mayuscula(a[i]) != Mayuscula(b[i]))
            return false;
    return true;
}

constexpr bool PosicionesEnOrden()
{
    for (std::size_t i = 0; i < CatalogoClaves.size(); ++i)
        if (CatalogoClaves[i].posicion != static_cast<int>(i) + 1)
            return false;
    return true;
}

constexpr bool DefectosCoherentes()
{
    for (const auto &c : CatalogoClaves)
        if (!DefectoDeSuTipo(c.tipo, c.defecto) || c.regla < 0 || c.regla > 14)
            return false;
    for (const auto &c : CamposSinClave)
        if (!DefectoDeSuTipo(c.tipo, c.defecto))
            return false;
    return true;
}

constexpr bool MenorSinCaso(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (Mayuscula(a[i]) != Mayuscula(b[i]))
            return Mayuscula(a[i]) < Mayuscula(b[i]);
    return a.size() < b.size();
}

// Keys are looked up without regard to case, so they must differ in more than case.
constexpr bool ClavesUnicas()
{
    // The keys are copied because the constexpr catalogue cannot be reordered. Sorting is O(n log
    // n), and each key is then compared only with its neighbour.
    std::array<std::string_view, NumClaves> claves{};
    for (std::size_t i = 0; i < NumClaves; ++i)
        claves[i] = CatalogoClaves[i].clave;
    std::sort(claves.begin(), claves.end(), MenorSinCaso);
    for (std::size_t i = 1; i < NumClaves; ++i)
        if (IgualesSinCaso(claves[i - 1], claves[i]))
            return false;
    return true;
}

// Pins the number of keys, so adding or removing a key in Parametros.def fails the build until
// NumClaves and this check are updated together.
static_assert(NumClaves == 755);
static_assert(PosicionesEnOrden(), "positions must run 1, 2, 3 ... in list order");
static_assert(DefectosCoherentes(), "a default does not match its kind");
static_assert(ClavesUnicas(), "a key appears twice");

}   // namespace
