/*
 * Reads the header page of a database file to tell whether a path holds a database and to
 * fingerprint it by device, inode and creation stamp. Vigila records that fingerprint and opens an
 * inotify watch for closes after writing; Intacto drains pending events and compares the
 * fingerprint again; Deja drops both. Before Vigila succeeds, Intacto reports true.
 */
#include "startup/ArchivoConectado.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The database header page (on-disk structure 12): a page header of 16 bytes whose first byte
// is the page type, then the page size, ...; the creation stamp at 44.
constexpr std::size_t kLargoCabecera = 52;
constexpr std::size_t kTamanoPagina = 16;
constexpr std::size_t kCreacion = 44;
constexpr unsigned char kPaginaCabecera = 1;

unsigned long long Lee(const unsigned char *Datos, std::size_t Largo)
{
    unsigned long long v = 0;
    // Bytes are combined from the last one down, so {0x00, 0x10} with Largo 2 gives 0x1000, that
    // is 4096.
    for (std::size_t i = Largo; i-- > 0;)   // little-endian, as the engine writes on this machine
        v = (v << 8) | Datos[i];
    return v;
}

// The header page of the file at Ruta, and what the file is
bool LeeCabecera(const std::string &Ruta, unsigned char (&Cabecera)[kLargoCabecera], struct stat &Info)
{
    const int fd = ::open(Ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool leido = ::fstat(fd, &Info) == 0
        && ::pread(fd, Cabecera, sizeof Cabecera, 0) == static_cast<ssize_t>(sizeof Cabecera);
    ::close(fd);
    // Computed even after a failed read, but leido then rejects the result.
    const unsigned long long pagina = Lee(Cabecera + kTamanoPagina, 2);
    return leido && Cabecera[0] == kPaginaCabecera
        && (pagina == 4096 || pagina == 8192 || pagina == 16384 || pagina == 32768);
}

}   // namespace

std::optional<IdentidadArchivo> LeeIdentidadArchivo(const std::string &Ruta)
{
    unsigned char cabecera[kLargoCabecera] = {};
    struct stat info {};
    if (!LeeCabecera(Ruta, cabecera, info))
        return std::nullopt;
    return IdentidadArchivo{info.st_dev, info.st_ino, Lee(cabecera + kCreacion, 8)};
}

bool EsCabeceraDeBase(const std::string &Ruta)
{
    unsigned char cabecera[kLargoCabecera] = {};
    struct stat info {};
    return LeeCabecera(Ruta, cabecera, info);
}

ArchivoConectado::~ArchivoConectado()
{
    Deja();
}

void ArchivoConectado::Vigila(const std::string &Ruta)
{
    Deja();
    identidad_ = LeeIdentidadArchivo(Ruta);
    // An unreadable or non-database path leaves identidad_ empty, so Intacto answers true from
    // then on.
    if (!identidad_)
        return;
    ruta_ = Ruta;
    avisos_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Without a watch, Intacto relies only on the identity comparison.
    if (avisos_ >= 0 && ::inotify_add_watch(avisos_, Ruta.c_str(), IN_CLOSE_WRITE) < 0) {
        ::close(avisos_);
        avisos_ = -1;
    }
}

void ArchivoConectado::Deja()
{
    if (avisos_ >= 0)
        ::close(avisos_);
    avisos_ = -1;
    identidad_.reset();
    escrito_ = false;
    ruta_.clear();
}

bool ArchivoConectado::Intacto()
{
    if (!identidad_)
        return true;
    if (avisos_ >= 0) {
        alignas(inotify_event) char eventos[4096];
        // The descriptor is non-blocking, so read fails once drained and ends the loop; each
        // record is the fixed header plus len name bytes.
        for (ssize_t n; (n = ::read(avisos_, eventos, sizeof eventos)) > 0;)
            for (ssize_t i = 0; i < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(eventos + i);
                // Once set, escrito_ stays true until Deja.
                escrito_ = escrito_ || (e->mask & IN_CLOSE_WRITE) != 0;
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
    }
    // A deleted or replaced file gives nullopt or another identity, so it fails here.
    return !escrito_ && LeeIdentidadArchivo(ruta_) == identidad_;
}
