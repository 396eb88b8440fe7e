#pragma once
// SERVER.TXT: the known databases of this workstation, one scrambled line per entry
// ("server name;path"), lines ended by CR LF, in the program folder.

#include <QString>
#include <string>
#include <vector>

struct EntradaServidor {
    std::string nombre;   // text before the first ";"
    std::string ruta;     // text between the first and the second ";"
};

// Every line of the file, unscrambled and split. No file: an empty list. A file that exists
// but cannot be read raises std::runtime_error with a Spanish message.
std::vector<EntradaServidor> LeeArchivoServidores(const QString &archivo);

// Writes the entries as a new file: first to a temporary file beside it, then renamed over the
// old one, so a failed write (full disk, no permission) leaves the old list intact. Raises
// std::runtime_error with a Spanish message on failure, and std::invalid_argument, writing
// nothing, when a name or a path holds ";" (it would read back cut).
void EscribeArchivoServidores(const QString &archivo, const std::vector<EntradaServidor> &entradas);

EntradaServidor SeparaEntradaServidor(const std::string &texto);
