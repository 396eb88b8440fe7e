// The options every program answers on its command line, before any window: --help and
// --version, in Spanish, on standard output.
#pragma once

#include <QString>

// Ayuda for --help, "<Programa> <version>" for --version; the exit code (0) when one of them
// was given, -1 otherwise. Options are looked for in every argument.
int AtiendeAyudaVersion(int argc, char *argv[], const QString &Programa, const QString &Ayuda);

// The lines of a help text that name where the program keeps its files, from the places of
// this process (Ubicacion.h).
QString AyudaUbicaciones();
