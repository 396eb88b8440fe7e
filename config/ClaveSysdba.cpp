/*
 * Decides and describes where the SYSDBA password comes from, and writes it scrambled. The
 * configured value is the LeeSustitucion setting, or the build's factory value when that setting
 * is empty. Reg_OrigenClave records which of the two applies, or which .VAR file overrode them at
 * start-up, and DescribeOrigenClave turns that record into a Spanish message. EscribeClaveCifrada
 * accepts only a password that ClaveUtilizable allows and that has no double quote. It writes the
 * file to a temporary name and then renames it over IBPASSENC.VAR.
 */
#include "config/ClaveSysdba.h"

#include "common/Cp1252.h"
#include "common/Scrambler.h"
#include "config/ArchivosVar.h"
#include "config/Sustitucion.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#ifndef TZM_CLAVE_SYSDBA_FABRICA
#error "TZM_CLAVE_SYSDBA_FABRICA comes from config/CMakeLists.txt"
#endif

OrigenClave Reg_OrigenClave;

std::string ClaveSysdbaConfigurada()
{
    std::string clave = LeeSustitucion(AjusteClaveSysdba);
    return clave.empty() ? std::string(TZM_CLAVE_SYSDBA_FABRICA) : clave;
}

std::string DescribeOrigenClave()
{
    // For the Ajuste and Fabrica origins, archivo holds the start-up directory rather than a file,
    // so the message text speaks of the folder.
    const std::string archivo = DeCp1252(Reg_OrigenClave.archivo).toStdString();
    const std::string ajuste = AjusteClaveSysdba;
    const std::string ninguno = "no hay IBPASSENC.VAR ni IBPass.VAR en «" + archivo
        + "», la carpeta en que se inició el asistente";
    switch (Reg_OrigenClave.tipo) {
    case OrigenClave::IBPASSENC: return "la del archivo cifrado «" + archivo + "»";
    case OrigenClave::IBPass: return "la del archivo «" + archivo + "»";
    case OrigenClave::Ajuste: return "la del ajuste " + ajuste + " (" + ninguno + ")";
    case OrigenClave::Fabrica: break;
    }
    return "la de fábrica del programa (" + ninguno + ", ni el ajuste " + ajuste + ")";
}

OrigenClave::Tipo OrigenConfigurado()
{
    // Must test the same setting as ClaveSysdbaConfigurada so that the recorded origin matches the
    // password actually chosen.
    return LeeSustitucion(AjusteClaveSysdba).empty() ? OrigenClave::Fabrica : OrigenClave::Ajuste;
}

bool ClaveUtilizable(const std::string &Clave)
{
    if (Clave.empty())
        return false;
    // Read as unsigned so that CP1252 bytes of 128 and above exceed 0x7e and are refused; only
    // printable ASCII, space included, passes.
    for (const unsigned char c : Clave)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

void EscribeClaveCifrada(const std::string &Directorio, const std::string &Clave)
{
    if (!ClaveUtilizable(Clave))
        throw std::runtime_error(
            "La contraseña sólo puede tener letras sin acentos, cifras, blancos y signos, y no puede "
            "quedar vacía.");
    // The database layer refuses it in any password
    if (Clave.find('"') != std::string::npos)
        throw std::runtime_error("La contraseña no puede tener comillas dobles (\").");
    // The file system's bytes for the name (the program's paths are CP1252)
    const std::string ruta = QFile::encodeName(DeCp1252(RutaArchivoVar(Directorio, "IBPASSENC"))).toStdString();
    const std::string temporal = ruta + ".nuevo";
    // The line ends in CRLF; LeePrimeraLineaVar stops at the '\r', so the reader sees only the
    // scrambled text.
    const std::string linea = ScrambleValue(Clave) + "\r\n";
    const auto falla = [&](const char *que) {
        // strerror is taken before remove, which may change errno. The lambda returns the
        // exception rather than throwing it, so each caller throws.
        const std::string causa = std::strerror(errno);
        std::remove(temporal.c_str());
        return std::runtime_error(std::string("No se pudo ") + que + " " + ruta + ": " + causa);
    };
    // Created with its final permissions: the secret is never in a file others may read
    ::unlink(temporal.c_str());
    const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0640);
    if (fd < 0)
        throw falla("escribir");
    // A short write counts as a failure. fsync forces the data to disk before the rename makes it
    // the live file.
    const bool escrito = ::write(fd, linea.data(), linea.size()) == static_cast<ssize_t>(linea.size())
        && ::fsync(fd) == 0;
    // errno is saved because close may overwrite it, and it is restored before falla reads it.
    const int error = errno;
    ::close(fd);
    if (!escrito) {
        errno = error;
        throw falla("escribir");
    }
    // rename replaces an existing IBPASSENC.VAR in one step, because the temporary file sits
    // beside it; if rename fails, falla removes the temporary file.
    if (::rename(temporal.c_str(), ruta.c_str()) != 0)
        throw falla("reemplazar");
}
