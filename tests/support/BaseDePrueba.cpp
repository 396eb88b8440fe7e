/*
 * Builds a database file for one test by copying a template into a fresh temporary folder. It then
 * tells how to reach that file, either as a local path or through the server named in the
 * environment.
 */
#include "tests/support/BaseDePrueba.h"

#include <QFile>
#include <cstdlib>
#include <stdexcept>

namespace prueba {

namespace {
std::string entorno(const char *nombre)
{
    // An unset variable and an empty one both give an empty string, so either means no server and
    // no password.
    const char *v = std::getenv(nombre);
    return v ? v : "";
}
}   // namespace

BaseDePrueba::BaseDePrueba(Contenido contenido)
{
    if (!dir_.isValid())
        throw std::runtime_error("No se pudo crear la carpeta temporal de la prueba");
    const QString plantilla = QStringLiteral(TZM_PLANTILLAS_DIR)
        + (contenido == Contenido::Demo ? QStringLiteral("/demo.fdb") : QStringLiteral("/vacia.fdb"));
    const QString destino = dir_.filePath(QStringLiteral("PLANTEL.FDB"));
    // A failed copy aborts construction, so no object ever refers to a file that is not there.
    if (!QFile::copy(plantilla, destino))
        throw std::runtime_error("No se pudo copiar la base de plantilla " + plantilla.toStdString());
    // The server runs as another user: it must be able to open and lock the copy
    QFile::setPermissions(dir_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
                              | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    QFile::setPermissions(destino,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                              | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    archivo_ = destino.toStdString();
}

bool BaseDePrueba::contraServidor()
{
    return !entorno("TZM_PRUEBA_SERVIDOR").empty();
}

std::string BaseDePrueba::servidor() const
{
    const std::string host = entorno("TZM_PRUEBA_SERVIDOR");
    // E.g. host "db" and file /tmp/a/PLANTEL.FDB give "db:/tmp/a/PLANTEL.FDB"; with no host the
    // bare path is used.
    return host.empty() ? archivo_ : host + ":" + archivo_;
}

std::string BaseDePrueba::carpeta() const
{
    return dir_.path().toStdString();
}

bd::Conexion::Parametros BaseDePrueba::parametros() const
{
    bd::Conexion::Parametros p;
    p.servidor = servidor();
    // Only the server and the password are set; an unset password leaves the key empty.
    p.clave = entorno("TZM_PRUEBA_CLAVE");
    return p;
}

}   // namespace prueba
