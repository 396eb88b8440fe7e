#pragma once
// The campus identity record and its storage as rows of module 0 of CONFIGURACION, one row
// per field (three for the names, two for the street address), every value scrambled.

#include "config/Parametros.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// How a field of the record is stored (see RegInsta.def) and where the wizard shows it.
enum class FormaCampo : std::uint8_t { Simple, Piezas, Numero, Codigo };
enum class PaginaCampo : std::uint8_t { Ninguna, Plantel, Contacto };

// The member type of each form and its value in a new record.
template <FormaCampo F>
struct MiembroDe {
    using tipo = TextoAcotado;
    static tipo inicial(std::size_t Ancho) { return TextoAcotado(Ancho); }
};
template <>
struct MiembroDe<FormaCampo::Numero> {
    using tipo = std::string;
    static tipo inicial(std::size_t) { return {}; }
};
template <>
struct MiembroDe<FormaCampo::Codigo> {
    using tipo = std::int32_t;
    static tipo inicial(std::size_t) { return 0; }
};

// One member per line of RegInsta.def. Text fields are cut to their width whenever they are
// assigned.
struct TReg_Insta {
#define TZM_CAMPO_PLANTEL(campo, forma, ancho, numero, control, etiqueta, pagina, posicion)                            \
    MiembroDe<FormaCampo::forma>::tipo campo = MiembroDe<FormaCampo::forma>::inicial(ancho);
#include "config/RegInsta.def"
#undef TZM_CAMPO_PLANTEL
};

using MiembroRegInsta = std::variant<TextoAcotado TReg_Insta::*, std::string TReg_Insta::*, std::int32_t TReg_Insta::*>;

// One line of RegInsta.def.
struct CampoRegInsta {
    const char *Nombre;   // the member's name
    FormaCampo Forma;
    std::size_t Ancho;   // 0 for Numero and Codigo
    int Numero;          // parameter number (the first piece's)
    MiembroRegInsta Miembro;
    const char *Control;    // object name of the wizard's control; nullptr: none
    const char *Etiqueta;   // object name of its label; nullptr: none
    PaginaCampo Pagina;
    int Posicion;   // place among its page's boxes; 0: not a box
};

// The fields in record order, which is the order of their parameter numbers.
inline constexpr CampoRegInsta kCamposRegInsta[] = {
#define TZM_CAMPO_PLANTEL(campo, forma, ancho, numero, control, etiqueta, pagina, posicion)                            \
    {#campo, FormaCampo::forma, ancho, numero, &TReg_Insta::campo, control, etiqueta, PaginaCampo::pagina, posicion},
#include "config/RegInsta.def"
#undef TZM_CAMPO_PLANTEL
};

// NoExterior and NoInterior hold this for "no number".
inline constexpr std::string_view kSinNumero = "0";

// The working copy for the whole run.
extern TReg_Insta Reg_Insta;

// Width of the value column of CONFIGURACION.
constexpr std::size_t AnchoValorConfig = 50;
// The names and the street address are stored in pieces of this many bytes.
constexpr std::size_t AnchoPieza = 40;

// Stored form of Texto that fits the value column: new key bytes are tried while the stored
// form is too long (another key changes which bytes need escaping). Empty when no key makes
// it fit; "" also for the empty text, so callers test Texto.empty() first.
std::string GuardadoQueCabe(const std::string &Texto, std::size_t Ancho = AnchoValorConfig);

// The row texts of a pieced field: Texto padded with blanks to Ancho (120 for the names, 80
// for the street address), in pieces of AnchoPieza bytes.
std::vector<std::string> PiezasDeCampo(const std::string &Texto, std::size_t Ancho);

// How many rows a field takes: one, or one per piece.
constexpr int NumFilas(const CampoRegInsta &C)
{
    return C.Forma == FormaCampo::Piezas ? static_cast<int>((C.Ancho + AnchoPieza - 1) / AnchoPieza) : 1;
}

// The field's value as text (a Codigo in decimal).
std::string ValorDeCampo(const TReg_Insta &R, const CampoRegInsta &C);
// Sets the field from Texto: a text cut to its width, a Codigo read as a number (0 when it is
// none).
void PonCampo(TReg_Insta &R, const CampoRegInsta &C, std::string_view Texto);
// The plain texts of the rows that store Valor (a value as the record holds it), from the
// field's parameter number up; an empty text is stored as an empty row.
std::vector<std::string> FilasDeCampo(const CampoRegInsta &C, const std::string &Valor);

// True when Texto (one row) can be stored: empty, or GuardadoQueCabe finds a form.
bool CabeEnValor(const std::string &Texto);

// No key gives a stored form of Texto shorter than this (its packed runs and the key byte);
// 0 for the empty text. It never shrinks when bytes are added at the end of Texto.
std::size_t LargoMinimoGuardado(const std::string &Texto);

// Reads the record from module 0 (rows arrive in ascending parameter number) into an empty
// record: a field without a row is empty (0 for PaisCodigo). The value column's trailing
// blanks are padding, never part of a stored form. Database errors propagate to the caller
// and leave Reg_Insta as it was. Returns true.
// It is also kept as Reg_InstaLeido, what this station read.
bool LeeRegInsta();

// The record as stored now, read into a new record (the working copy and Reg_InstaLeido stay
// as they are). Database errors propagate.
TReg_Insta RegInstaGuardado();

// What this station last read or saved; none before the first read.
extern std::optional<TReg_Insta> Reg_InstaLeido;

// The fields (their names, ", "-separated) in which two records differ; empty when none.
std::string CamposDistintos(const TReg_Insta &A, const TReg_Insta &B);

// Rewrites module 0 in one transaction: delete, then one row per field. Any error (an engine
// error, a value whose stored form cannot fit) rolls everything back and returns false; the
// message is left in ErrorGrabacion (kOtraEstacion when another workstation saved the record
// at the same time).
// With Leido, the stored record is first compared with it inside the same transaction: when
// another station changed it since, nothing is written, *Cambiado is set and the message
// (kOtraEstacionAntes and the fields that differ) is left in ErrorGrabacion. A save that is
// done becomes Reg_InstaLeido.
bool GrabaRegInsta(std::string *ErrorGrabacion = nullptr, const TReg_Insta *Leido = nullptr, bool *Cambiado = nullptr);
extern const char *const kOtraEstacion;        // UTF-8
extern const char *const kOtraEstacionAntes;   // UTF-8

// Adds one row of module 0 through SP_Ejecuta, already named CONFIGURACION_AGREGAR and prepared.
void AgregaParametro(int Numero, const std::string &Valor);
