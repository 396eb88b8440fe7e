// platform/: what the Windows platform gave the original program, on Linux (and through the same
// Qt calls on Windows): the registry of the local machine, the workstation settings read from
// the environment or that registry (Estacion), the database engine's persistent configuration,
// drive types, directories and starting another program; and where the program's files are,
// in its build tree or installed (Ubicacion), and the command line's --help and --version.
// Texts in and out are std::string of CP1252 bytes, like the rest of the lower layers; they
// become QString only at the Qt call. Errors are std::runtime_error with a UTF-8 Spanish text.
//
// Data flow: at start the program entry answers --help and --version, points the embedded
// engine's lock files at the user's own folder when installed and calls IniciaEstacion(); every
// layer asks UbicacionArchivos() where a file is; the configuration layer asks
// LeeValorEstacion() for overrides; the wizard's last step writes the engine configuration and
// starts the suite's main program.
#pragma once

#include "platform/ConfigMotor.h"
#include "platform/Estacion.h"
#include "platform/LineaComandos.h"
#include "platform/Registro.h"
#include "platform/Sistema.h"
#include "platform/Ubicacion.h"
