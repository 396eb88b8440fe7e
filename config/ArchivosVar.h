// Workstation files: Directorio/Nombre.VAR (CP1252 paths), read once at program start.
#pragma once

#include <optional>
#include <string>

// The directory (whole, trailing blanks removed), the name (first 20 bytes, trailing blanks
// removed) and ".VAR".
std::string RutaArchivoVar(const std::string &Directorio, const std::string &Nombre);

// The first line (without its end), or nothing when the file is missing, cannot be read, is
// binary (a NUL in its first line), has an empty first line or a first line past 64 KiB.
std::optional<std::string> LeePrimeraLineaVar(const std::string &Directorio, const std::string &Nombre);

// Campo := first character of the first line; unchanged when there is nothing to read.
// Nothing is ever reported.
void LeeArchivoVar(const std::string &Directorio, const std::string &Nombre, char &Campo);
// Campo := the whole first line; unchanged when there is nothing to read.
void LeeArchivoVarTexto(const std::string &Directorio, const std::string &Nombre, std::string &Campo);
