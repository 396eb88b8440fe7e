/*
 * Takes checked backups and restores into new files on top of the engine's backup service,
 * choosing for each path whether it belongs to this machine or to a server. RespaldaComprobado
 * names the backup, runs Respalda, restores the result into a file beside it, opens that file and
 * drops it. RestauraNueva refuses a target that already exists, restores into it and opens the
 * result. On failure the helpers remove what was written: local files through Qt, and server
 * databases by attaching to them and dropping them.
 */
#include "database/Respaldos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bd {

namespace {

QString Nombre(const std::string &Ruta)
{
    return QFile::decodeName(QByteArray::fromStdString(Ruta));
}

std::string Prefijo(const std::string &Ruta)
{
    // Keeps the "host[/port]:" part with its colon, e.g. "srv/3050:/d/a.fdb" gives "srv/3050:", so
    // a sibling file on the same server can be named; a local path gives empty text.
    return EsRutaDeServidor(Ruta) ? Ruta.substr(0, Ruta.find(':') + 1) : std::string();
}

std::string Archivo(const std::string &Ruta)
{
    return EsRutaDeServidor(Ruta) ? Ruta.substr(Ruta.find(':') + 1) : Ruta;
}

bool ExisteLocal(const std::string &Ruta)
{
    return !EsRutaDeServidor(Ruta) && QFileInfo::exists(Nombre(Ruta));
}

// Opens the database and reads its parameters: it is whole, and it is a campus
void Comprueba(const Conexion::Parametros &P)
{
    Conexion c;
    c.abre(P);
    // Reading CONFIGURACION fails on a database without the campus tables, so a restore that
    // yields an unreadable or foreign database is caught here.
    Consulta q(c, "SELECT COUNT(*) AS N FROM CONFIGURACION");
    q.abre();
    c.cierra();
}

// A database this program created and could not finish is removed, wherever it is
void Elimina(const Conexion::Parametros &P)
{
    // A local file is removed directly, with no engine involved; a server's database can only be
    // reached by attaching to it and dropping it.
    if (!EsRutaDeServidor(P.servidor)) {
        QFile::remove(Nombre(P.servidor));
        return;
    }
    try {
        Conexion c;
        c.abre(P);
        c.eliminaBase();
    } catch (const std::exception &) {
        // nothing was left, or nothing can be done from here
    }
}

bool Existe(const Conexion::Parametros &P)
{
    if (!EsRutaDeServidor(P.servidor))
        return ExisteLocal(P.servidor);
    try {
        Conexion c;
        c.abre(P);
        c.cierra();
        return true;
    } catch (const Error &e) {
        // Only "not found" and "cannot open" count as absent; a refused password, damage or an
        // unreachable server counts as present, so the restore is refused.
        return e.causa() != Causa::NoEncontrado && e.causa() != Causa::NoAbre;
    }
}

}   // namespace

std::string NombreRespaldo(const std::string &Base, const std::string &Carpeta)
{
    const QString nombre = QFileInfo(Nombre(Archivo(Base))).completeBaseName();
    const QString base = QDir::cleanPath(Nombre(Carpeta)) + QLatin1Char('/') + nombre + QLatin1Char('_')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmm"));
    QString respaldo = base + QStringLiteral(".fbk");
    // Numbering is checked only on this machine; a server path keeps the plain name.
    for (int n = 2; !EsRutaDeServidor(Base) && QFileInfo::exists(respaldo); ++n)
        respaldo = base + QStringLiteral("_%1.fbk").arg(n);
    return QFile::encodeName(respaldo).toStdString();
}

std::string RespaldaComprobado(const Conexion::Parametros &Base, const std::string &Carpeta, const AvisoServicio &Aviso)
{
    if (!EsRutaDeServidor(Base.servidor) && !QFileInfo(Nombre(Carpeta)).isDir())
        throw Error("No existe la carpeta " + Carpeta);
    const std::string respaldo = NombreRespaldo(Base.servidor, Carpeta);
    try {
        Respalda(Base, respaldo, Aviso);
    } catch (...) {
        if (!EsRutaDeServidor(Base.servidor))
            QFile::remove(Nombre(respaldo));
        throw;
    }
    // Restored apart and opened: the backup can be used
    Conexion::Parametros prueba = Base;
    // The check file lies next to the backup, on the same server when there is one, e.g.
    // "srv:/r/x.fbk" gives "srv:/r/x.fbk.verifica.fdb".
    prueba.servidor = Prefijo(Base.servidor) + respaldo + ".verifica.fdb";
    try {
        // A leftover from an earlier interrupted check is dropped first, since Restaura never
        // replaces a file.
        Elimina(prueba);
        Restaura(respaldo, prueba, Aviso);
        Comprueba(prueba);
        Elimina(prueba);
    } catch (const Error &e) {
        Elimina(prueba);
        // Stopped while checking: the whole backup was, and nothing of it stays
        if (EsCancelacion(e)) {
            if (!EsRutaDeServidor(Base.servidor))
                QFile::remove(Nombre(respaldo));
            throw;
        }
        std::vector<long> codigos = e.codigos();
        throw Error("Se escribió el respaldo " + respaldo
                        + ", pero no pasó la comprobación (no confíe en él): " + std::string(e.what()),
                    std::move(codigos), e.errnoSistema());
    }
    return respaldo;
}

void RestauraNueva(const std::string &Respaldo, const Conexion::Parametros &Nueva, const AvisoServicio &Aviso)
{
    if (Existe(Nueva))
        throw Error("Ya existe " + Archivo(Nueva.servidor)
                    + ": la restauración nunca reemplaza un archivo. Indique una ruta nueva.");
    if (!EsRutaDeServidor(Nueva.servidor) && !QFileInfo::exists(Nombre(Respaldo)))
        throw Error("No existe el respaldo " + Respaldo);
    try {
        Restaura(Respaldo, Nueva, Aviso);
        Comprueba(Nueva);
    } catch (...) {
        // It was not there before: whatever the failed restore left is removed
        Elimina(Nueva);
        throw;
    }
}

}   // namespace bd
