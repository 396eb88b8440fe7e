// Backups as the administrator takes them, from the wizard or from RespaldaPlantel: named after
// the database and the time, checked by a restore apart; and restores into new files only. A
// path "host[/port]:path" is a server's: then folders, backups and new files are the server's.
#pragma once

#include "database/BaseDatos.h"

#include <string>

namespace bd {

// Folder/NAME_yyyy-MM-dd_HHmm.fbk for the database Base (its file's name without extension),
// with _2, _3... while a file of this machine has the name already.
std::string NombreRespaldo(const std::string &Base, const std::string &Carpeta);

// A backup of Base into Carpeta, checked by restoring it into a file apart, opening it and
// dropping it. Returns the backup's path. When the backup fails or Aviso stops it (its check
// included), what it wrote on this machine is removed; a backup that fails its check stays, and
// the error says so.
std::string RespaldaComprobado(const Conexion::Parametros &Base, const std::string &Carpeta,
                               const AvisoServicio &Aviso = {});

// Restores Respaldo into Nueva, which must not exist (refused with an Error naming it; an
// answer that is not "no such file" counts as there), and opens the result to check it. A
// restore that fails or is stopped leaves nothing behind.
void RestauraNueva(const std::string &Respaldo, const Conexion::Parametros &Nueva, const AvisoServicio &Aviso = {});

}   // namespace bd
