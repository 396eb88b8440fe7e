// Workstation settings: an environment variable of the setting's name, else the value of that
// name under the suite's registry key (Registro.h). The workstation code Estacion selects
// per-workstation files and directories.
#pragma once

#include <string>

// Workstation code: at most 3 bytes, may be empty. Set once by IniciaEstacion().
extern std::string Estacion;

// The environment variable Nombre, else the registry value Nombre under ClaveTzmXXI of the
// local machine; trailing blanks removed. Empty when neither has it; never fails.
std::string LeeValorEstacion(const std::string &Nombre);

// Estacion := first 3 bytes of LeeValorEstacion("ESTACION") with blanks removed at both ends.
// Runs before any window exists.
void IniciaEstacion();

// With a workstation code: Archivo without its last three bytes followed by the code
// (TZMIMAGE.DAT with 02 gives TZMIMAGE.02); without one, Archivo unchanged.
std::string NombrePorEstacion(const std::string &Archivo);
