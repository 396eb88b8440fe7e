// Workstation files Name.VAR: the first line of a small text file in the start-up directory.
#include "config/ArchivosVar.h"

#include "common/Cp1252.h"
#include "common/Texto.h"
#include "platform/Sistema.h"

#include <QFile>

namespace {

// Past this the file is not a workstation setting but something else: leave the field alone.
constexpr qint64 LargoMaximoLinea = 64 * 1024;

// Text files of this kind may end with the old end-of-file mark.
constexpr char FinDeTexto = 26;

}   // namespace

// The directory is not cut to a width: a longer start-up directory would silently lose every
// workstation file, the SYSDBA password among them.
std::string RutaArchivoVar(const std::string &Directorio, const std::string &Nombre)
{
    return UneRuta(QuitaBlancosDer(Directorio), QuitaBlancosDer(Nombre.substr(0, 20)) + ".VAR");
}

std::optional<std::string> LeePrimeraLineaVar(const std::string &Directorio, const std::string &Nombre)
{
    const std::string ruta = RutaArchivoVar(Directorio, Nombre);
    if (!ExisteArchivo(ruta))
        return std::nullopt;
    QFile archivo(DeCp1252(ruta));
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::string linea;
    char bloque[4096];
    for (;;) {
        const qint64 leidos = archivo.read(bloque, sizeof bloque);
        if (leidos < 0)
            return std::nullopt;   // input error
        if (leidos == 0)
            break;
        bool fin = false;
        for (qint64 i = 0; i < leidos && !fin; ++i) {
            const char c = bloque[i];
            if (c == '\n' || c == '\r' || c == FinDeTexto)
                fin = true;
            else if (c == '\0')
                return std::nullopt;   // binary: not a text file
            else
                linea += c;
        }
        // Checked also when the line ends in this block: the block may cross the limit
        if (static_cast<qint64>(linea.size()) > LargoMaximoLinea)
            return std::nullopt;
        if (fin)
            break;
    }
    if (linea.empty())
        return std::nullopt;
    return linea;
}

void LeeArchivoVar(const std::string &Directorio, const std::string &Nombre, char &Campo)
{
    if (const auto linea = LeePrimeraLineaVar(Directorio, Nombre))
        Campo = (*linea)[0];
}

void LeeArchivoVarTexto(const std::string &Directorio, const std::string &Nombre, std::string &Campo)
{
    if (const auto linea = LeePrimeraLineaVar(Directorio, Nombre))
        Campo = *linea;
}
