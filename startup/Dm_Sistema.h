// startup/: the data modules the program creates before its windows. Dm_Sistema owns the
// shared database components (bd::DatosSistema, registered for the layers below for its whole
// life), the button pictures every window uses, and the per-run file-system state: the work
// directories DirTrabajo1/DirTrabajo2 read from DirTemp.txt and the private directory each
// connection gets under DirTrabajo2. Dm_Tzmxxi only sets the date format again.
// No widgets here: errors that no code handles go to the routine of Errores.h.
#pragma once

#include "database/DatosSistema.h"
#include "startup/ArchivoConectado.h"
#include "startup/ListaImagenes.h"

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <string>

// Work directories (paths in the file system's encoding, no trailing separator). Until
// ObtenDirectoriosTrabajo runs they hold the start-up defaults <user's own temporary
// folder>/QUENDAT1 and .../QUENDAT2 (CarpetaTemporalUsuario).
extern std::string DirTrabajo1;
extern std::string DirTrabajo2;
// Folder of the program file, no trailing separator (CP1252); the wizard sets it when its
// window is made (the workstation's folder, Ubicacion.h).
extern std::string DirAplicacion;
// True: report previews show the themed tool bar. Set by Dm_SistemaCreate.
extern bool VistaPreviaConEstilo;

// Gives DirTrabajo1 and DirTrabajo2 their start-up defaults again.
void PonDirectoriosIniciales();

// "Temp" followed by four random decimal digits (Temp0000 to Temp9999).
std::string NombreTemporal();

// What every attach of the program sends for a database path as typed (CP1252): the bytes of
// the file system for the path, the workstation's SYSDBA password. Throws, naming the file,
// when IBPASSENC.VAR does not unscramble to a password.
bd::Conexion::Parametros ParametrosConexion(const std::string &Servidor);

class TDm_Sistema {
public:
    // Loads the picture lists, then runs Dm_SistemaCreate. An error inside Dm_SistemaCreate
    // ends it at the failing step and is reported (Errores.h); the object is usable anyway.
    TDm_Sistema();
    // DataModuleDestroy.
    ~TDm_Sistema();
    TDm_Sistema(const TDm_Sistema &) = delete;
    TDm_Sistema &operator=(const TDm_Sistema &) = delete;

private:
    bd::DatosSistema datos_;   // first: the references below point into it

public:
    // Shared database components, opened by the connection.
    bd::Conexion &DB_Datos;
    bd::Conexion &DB_DatosFotos;
    bd::Consulta &Qu_Configuracion;
    bd::Consulta &Qu_Variables;
    bd::Consulta &Qu_UsuariosCombo;
    bd::Procedimiento &SP_Ejecuta;
    bool Conectado() const { return datos_.Conectado(); }

    // Button pictures 20x20 (104) and large icons 42x42 (2), each with its 2x twin; the hot and
    // disabled lists start as copies, and the colour scheme tints them.
    ListaImagenes Png_Ejecuta;
    ListaImagenes Png_EjecutaHot;
    ListaImagenes Png_EjecutaDisabled;
    ListaImagenes Png_IconosIntegradas;
    ListaImagenes Png_IconosIntegradasHot;

    // Name (not path) of this run's private directory under DirTrabajo2; empty until the first
    // connection.
    std::string DirPrivado;
    // Colour of the fixed cells of grids, 0x00BBGGRR.
    std::uint32_t ColorFijoRejilla = 0;

    // DirTrabajo1 and DirTrabajo2 from DirTemp.txt of the current directory: the entry named
    // after the workstation, else "DEFAULT", else the user's own temporary folder. Throws when DirTemp.txt
    // exists but cannot be read; the work directories are then left as they were.
    void ObtenDirectoriosTrabajo();
    // Creates DirTrabajo1 and DirTrabajo2 when missing (one level), clears stale private
    // directories and creates a new one, named in DirPrivado. True on success; throws
    // "No se puede crear Directorio Temporal1 !" / "... Temporal2 !" otherwise.
    bool CreaDirectorioPrivado();
    // Empties and removes the sub-directories of Dir created 24 hours or more before Reloj().
    // One level only; a sub-directory that still holds a directory stays; errors are ignored.
    void LimpiaDirectorio(const std::string &Dir);
    // Closes the database connections and removes the private directory when it is empty.
    void BorraDirectorioPrivado();
    // Deletes the leftover certificate work files of <program folder>/Temp[/<Estacion>].
    void BorraTemporalesCertificado();

    // Opens the campus database ServerName (a local path for the embedded engine, or
    // host:path) and runs the loads every window expects after a connection: campus record,
    // users list, global parameters, modules 2 and 3, the optional picture database. Any
    // failure is shown as "Error al conectarse con la Base de Datos " + CR + the error's text,
    // closes DB_Datos (Conectado() is then false).
    void Conecta(const std::string &ServerName);
    // Whether the file of an embedded connection is still the one Conecta attached
    // (ArchivoConectado.h); always true for a server's database or without a connection.
    bool ArchivoSigueConectado();
    // The engine session's directories as the last Conecta set them (the embedded engine does
    // not use them; they are kept for the suite's other engines and for tests).
    std::string DirectorioRed;      // network control directory; empty when not set
    std::string DirectorioSesion;   // DirTrabajo2 / DirPrivado

    // Seams for tests: the current time, and the drawing of private-directory names.
    std::function<QDateTime()> Reloj = [] { return QDateTime::currentDateTime(); };
    std::function<std::string()> GeneraNombre = NombreTemporal;

private:
    ArchivoConectado archivoConectado_;   // embedded connections only
    void Dm_SistemaCreate();
    void DataModuleDestroy();
};

// The main data module of the process (set while one exists).
extern TDm_Sistema *Dm_Sistema;

// Everything of Path up to and including its last separator, then "TZMRED"; just "TZMRED"
// when Path has none.
std::string RutaRed(const std::string &Path);

// Creation time of a directory as the file system records it (birth time where it keeps one,
// else the last modification), as an instant; invalid when the entry cannot be read.
QDateTime TiempoCreacion(const QString &Ruta);
