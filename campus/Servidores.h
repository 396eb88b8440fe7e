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

// The known databases as the connect step keeps them between the file and its lists: the
// entries that have a name, in file order. A name of blanks only is no name.
class ListaServidores {
public:
    // The file's entries in place of these; when there is no file the entries stay as they
    // are. Raises std::runtime_error when the file exists but cannot be read.
    void Lee(const QString &Archivo);
    // Every entry named Nombre (letter case aside) takes the path Ruta; an unknown name joins
    // at the end; a blank name is not recorded.
    void Asigna(const std::string &Nombre, const std::string &Ruta);
    // Writes the entries (EscribeArchivoServidores).
    void Escribe(const QString &Archivo) const;

    const std::vector<EntradaServidor> &Entradas() const { return entradas_; }

private:
    std::vector<EntradaServidor> entradas_;
};
