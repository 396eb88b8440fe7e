// Directories, drives, the process-wide date format and starting another program.
#pragma once

#include <cstdint>
#include <string>

class QString;

// The separator of the paths this program builds ('/' on Linux, '\' on Windows).
#ifdef _WIN32
inline constexpr char SeparadorRuta = '\\';
#else
inline constexpr char SeparadorRuta = '/';
#endif

// Base and Nombre with exactly one separator between them; Nombre alone when Base is empty.
std::string UneRuta(const std::string &Base, const std::string &Nombre);
// The same, for a path that is already a QString.
QString UneRuta(const QString &Base, const QString &Nombre);

// Short date format of the process, in the day/month/year picture notation ("dd/mm/yyyy");
// empty until start-up sets it (the system's own format until then).
extern std::string FormatoFechaCorta;
// FormatoFechaCorta in the notation of QDate::toString ("dd/MM/yyyy"); the system's short
// format while FormatoFechaCorta is empty.
QString FormatoFechaCortaQt();

// The folder that holds the program file (works before the application object exists).
QString CarpetaPrograma();

// The base of the work directories when the workstation names none: a folder of this user's
// own, since a fixed folder in the shared temporary directory, made by the first user, would
// block every other. $XDG_RUNTIME_DIR when the session has one; else <temp>/tzm-<uid>,
// created private to the user and refused when someone else owns it; else the user's cache
// folder; the shared temporary folder as the last resort. Created when missing.
QString CarpetaTemporalUsuario();

// The current directory of the process, with native separators.
std::string DirectorioActual();

// The drive part of a Windows path: "C:" for "C:\X", "\\server\share" for "\\server\share\X",
// empty when there is none (every POSIX path).
std::string UnidadDe(const std::string &Ruta);

// True when the operating system reports the root of Unidad as a fixed disk. On Linux Unidad
// is a path (empty: the current directory), and "fixed" means the file system holding it is a
// local disk that is neither removable nor a network, optical or in-memory file system.
bool EsDiscoFijo(const std::string &Unidad);

// Creates Ruta and every missing parent; true when Ruta exists as a directory afterwards.
bool CreaDirectorios(const std::string &Ruta);

// Starts Programa with the arguments of Argumentos (split at blanks, double quotes group;
// no shell is involved) in the current directory, and returns its process id without waiting.
// A Programa without a directory part is looked for in the suite's folder first (the program
// folder in a build tree, Ubicacion.h), then along PATH. Throws std::runtime_error("No se puede iniciar la aplicación") when it cannot start.
std::int64_t EjecutaPrograma(const std::string &Programa, const std::string &Argumentos);
