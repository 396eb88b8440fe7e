// Where the start-up value of Reg_Parametros.ClaveSysdba comes from, before the workstation
// files IBPASSENC.VAR / IBPass.VAR can replace it, and which of the sources it came from.
#pragma once

#include <string>

// Workstation setting (environment variable, else registry value) that replaces the factory
// password on one machine.
inline constexpr const char *AjusteClaveSysdba = "CLAVESYSDBA";

// The setting AjusteClaveSysdba when not empty, else the factory password fixed at build time
// (CMake cache variable TZM_CLAVE_SYSDBA_FABRICA). Never shown, logged or put in an error text.
std::string ClaveSysdbaConfigurada();

// Where Reg_Parametros.ClaveSysdba came from, so that a refused password can be traced to its
// place. Never holds the password itself.
struct OrigenClave {
    enum Tipo { Fabrica, Ajuste, IBPass, IBPASSENC };
    Tipo tipo = Fabrica;
    std::string archivo;     // the .VAR file read (CP1252 path), for IBPass and IBPASSENC;
                             // else the folder where none was found
    bool ilegible = false;   // IBPASSENC.VAR whose unscrambled text is not a usable password
};

// Set by IniciaParametros with the password.
extern OrigenClave Reg_OrigenClave;

// Reg_OrigenClave as the messages name it (UTF-8): "la del archivo «/ruta/IBPass.VAR»", "la
// del ajuste CLAVESYSDBA (...)", "la de fábrica del programa (...)".
std::string DescribeOrigenClave();

// Fabrica or Ajuste, as ClaveSysdbaConfigurada decides.
OrigenClave::Tipo OrigenConfigurado();

// A password the client can send: not empty, printable ASCII only. Anything else read from
// IBPASSENC.VAR is what unscrambling a file that was not scrambled gives.
bool ClaveUtilizable(const std::string &Clave);

// Writes Clave scrambled as the first line of Directorio/IBPASSENC.VAR, through a temporary
// file that replaces the old one, readable by the owner and the owner's group only. Throws
// std::runtime_error, in Spanish, when Clave is not usable (ClaveUtilizable, no double quote)
// or the file cannot be written; an old file is then left as it was.
void EscribeClaveCifrada(const std::string &Directorio, const std::string &Clave);
