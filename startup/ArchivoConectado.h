#pragma once
// The file an embedded connection attached, as it was then. A save checks first that the file
// at the connected path is still that one: deleted, renamed over or copied over while the
// engine holds it open, every save would report success and be lost (or the live connection
// would write its pages over the copy). What is checked: the path still names the same file
// (device and inode) holding the same database (the creation stamp of its header page), and
// no other process has written the file since (the engine keeps its own handle open for the
// whole connection, so a file closed after writing is another writer: cp, a restore, an editor).

#include <optional>
#include <string>

struct IdentidadArchivo {
    unsigned long long Dispositivo = 0;
    unsigned long long Inodo = 0;
    unsigned long long Creacion = 0;   // the header's creation stamp (8 bytes)
    bool operator==(const IdentidadArchivo &) const = default;
};

// What the file at Ruta is now; none when it cannot be read or holds no database header.
std::optional<IdentidadArchivo> LeeIdentidadArchivo(const std::string &Ruta);

// Whether the file at Ruta begins with a database header page (page type and a page size the
// engine writes), whatever the rest of it holds.
bool EsCabeceraDeBase(const std::string &Ruta);

class ArchivoConectado {
public:
    ArchivoConectado() = default;
    ~ArchivoConectado();
    ArchivoConectado(const ArchivoConectado &) = delete;
    ArchivoConectado &operator=(const ArchivoConectado &) = delete;

    // From now on Ruta is the connected file (as it is now); nothing is watched when it
    // cannot be read.
    void Vigila(const std::string &Ruta);
    void Deja();
    // True when nothing is watched, or the file is still the one of Vigila, unwritten by others.
    bool Intacto();

private:
    std::string ruta_;
    std::optional<IdentidadArchivo> identidad_;
    int avisos_ = -1;        // inotify descriptor
    bool escrito_ = false;   // another process wrote the file and closed it
};
