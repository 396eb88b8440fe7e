// Where the start-up value of Reg_Parametros.ClaveSysdba comes from, before the workstation
// files IBPASSENC.VAR / IBPass.VAR can replace it.
#pragma once

#include <string>

// Workstation setting (environment variable, else registry value) that replaces the factory
// password on one machine.
inline constexpr const char *AjusteClaveSysdba = "CLAVESYSDBA";

// The setting AjusteClaveSysdba when not empty, else the factory password fixed at build time
// (CMake cache variable TZM_CLAVE_SYSDBA_FABRICA). Never shown, logged or put in an error text.
std::string ClaveSysdbaConfigurada();
