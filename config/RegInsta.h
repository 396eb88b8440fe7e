#pragma once
// The campus identity record and its storage as rows of module 0 of CONFIGURACION, one row
// per field (three for the names, two for the street address), every value scrambled.

#include "config/Parametros.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Text fields are cut to their width whenever they are assigned.
struct TReg_Insta {
    TextoAcotado Nombre1{120};
    TextoAcotado Nombre2{120};
    TextoAcotado Domicilio{80};
    TextoAcotado Colonia{50};
    TextoAcotado CP{5};
    TextoAcotado Ciudad{50};
    TextoAcotado Lada{5};
    TextoAcotado Telefonos{50};
    TextoAcotado Fax{20};
    TextoAcotado Email{60};
    TextoAcotado WebSite{60};
    TextoAcotado Registro1{25};
    TextoAcotado Registro2{25};
    TextoAcotado Registro3{25};
    TextoAcotado Representante{40};
    TextoAcotado Puesto{30};
    TextoAcotado Ext{3};
    TextoAcotado Version{4};
    std::string NoExterior;   // "0" stands for no number
    std::string NoInterior;
    TextoAcotado Referencia_Domicilio{60};
    TextoAcotado Municipio{40};
    TextoAcotado Estado{30};
    TextoAcotado Pais{50};
    std::int32_t PaisCodigo = 0;   // list position; 0 none chosen; -1 typed, not in the list
};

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
