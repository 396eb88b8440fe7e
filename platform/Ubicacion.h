// Where the program's files are: the one lookup every layer asks.
//
// Run from its build tree, every place is the program's own folder, as ./run and ./test expect.
// Installed, the places follow the file system hierarchy and are found from the program's own
// folder (<prefix>/bin), so that an installed tree unpacked elsewhere finds its files too:
//
//   shipped, read-only            <prefix>/share/instalaplantel   (REPORTES/, the template)
//   the workstation's own files   <root>/var/lib/instalaplantel   (SERVER.TXT, edited REPORTES/,
//                                  TZMIMAGE.DAT, ConfigMotor.cfg, Temp/), shared by root and
//                                  the administrators' group
//   the suite's main program      <prefix>/lib/tzmxxi, then PATH
//   embedded engine lock files    the user's runtime folder (PreparaBloqueosMotor)
//
// The installed layout is recognised by the shipped folder beside the program's; the paths
// relative to the program's folder are fixed when the build is configured.
#pragma once

#include <QString>

struct Ubicaciones {
    bool Instalado = false;
    QString Programa;      // the folder of the program file
    QString Compartidos;   // read-only files shipped with the program
    QString Estacion;      // the workstation's writable files: the program's folder of old
    QString Suite;         // where the suite's main program is looked for before PATH
};

// The places of this process, worked out once.
const Ubicaciones &UbicacionArchivos();

// Tests: the places the rest of the process sees.
void FijaUbicaciones(const Ubicaciones &U);

// The places of a program whose file is in Carpeta (no lookup is cached).
Ubicaciones UbicacionesDe(const QString &Carpeta);

// Relativo under Carpeta (normally the workstation's folder) when it is there; otherwise the
// copy shipped with an installed program, when there is one; otherwise Carpeta/Relativo.
QString BuscaArchivo(const QString &Carpeta, const QString &Relativo);

// Where a file is saved: a file shipped read-only with an installed program (the status
// report template) is saved as the workstation's own copy, under the same relative path, which
// BuscaArchivo then prefers; any other path is itself.
QString DestinoGuardado(const QString &Ruta);

// After this process wrote Archivo in the workstation's folder: the administrators' group may
// write it too (the folder is theirs), whatever this user's umask. Nothing elsewhere.
void CompartePermisos(const QString &Archivo);

// An installed program run without FIREBIRD_LOCK keeps the embedded engine's lock files in a
// folder of the user's own, in the session's runtime folder when there is one. Runs before the
// engine is loaded.
void PreparaBloqueosMotor();
