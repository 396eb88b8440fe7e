// platform/: what the Windows platform gave the original program, on Linux (and through the same
// Qt calls on Windows): the registry of the local machine, the workstation settings read from
// the environment or that registry (Estacion), the database engine's persistent configuration,
// drive types, directories and starting another program.
// Texts in and out are std::string of CP1252 bytes, like the rest of the lower layers; they
// become QString only at the Qt call. Errors are std::runtime_error with a UTF-8 Spanish text.
//
// Data flow: at start the program entry calls IniciaEstacion(); the configuration layer asks
// LeeValorEstacion() for overrides; the wizard's last step writes the engine configuration and
// starts the suite's main program.
#pragma once

#include "platform/ConfigMotor.h"
#include "platform/Estacion.h"
#include "platform/Registro.h"
#include "platform/Sistema.h"
