// The database engine's persistent configuration: a tree of paths ("\SYSTEM\INIT") with named
// text entries, kept in a file of ours beside the system settings store (Registro.h):
//
//   [\SYSTEM\INIT]
//   LOCAL SHARE=FALSE
//   [\DRIVERS\PARADOX\TABLE CREATE]
//   BLOCK SIZE=2048
//
// Installed, the file is in the workstation's folder (Ubicacion.h). The file is created with
// these default entries the first time the engine configuration is used, where the user may create it; a file that does not exist and cannot be created counts
// as a configuration without entries (nothing is written, no error). Only an existing entry is
// ever written; paths and names are compared without regard to
// case. Lines that are not a path or an entry are kept as they are.
#pragma once

#include <QString>

#include <string>

// Full name of the configuration file.
QString ArchivoConfigMotor();

// Makes sure the configuration file exists (creating it with the default entries). False when
// it does not exist and this user cannot create it. Throws std::runtime_error when it exists
// and cannot be read, or when writing it failed half-way.
bool IniciaConfigMotor();

// Why the configuration could not be written, found before anything is saved: the file
// exists and this user cannot read it or replace it. Empty when it can be written, and when it
// does not exist (IniciaConfigMotor then creates it or counts it as absent).
std::string ProblemaConfigMotor();

// Sets the entry Nombre under Ruta to Valor. Nothing happens when Ruta or Nombre is not in the
// configuration. Throws std::runtime_error when the file cannot be read or written.
void AsignaConfigBDE(const std::string &Ruta, const std::string &Nombre, const std::string &Valor);
// AsignaConfigBDE("\SYSTEM\INIT", "LOCAL SHARE", Valor)
void AsignaLocalShare(const std::string &Valor);
// AsignaConfigBDE("\DRIVERS\PARADOX\TABLE CREATE", "BLOCK SIZE", Valor)
void AsignaTamanoBloque(const std::string &Valor);
