#include "platform/Ubicacion.h"

#include "platform/Sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>
#include <optional>

#ifndef _WIN32
#include <unistd.h>
#endif

// Paths from the installed program's folder, fixed by the build (CMake's install directories)
#ifndef TZM_RUTA_COMPARTIDOS
#define TZM_RUTA_COMPARTIDOS "../share/instalaplantel"
#endif
#ifndef TZM_RUTA_ESTACION
#define TZM_RUTA_ESTACION "../../var/lib/instalaplantel"
#endif
#ifndef TZM_RUTA_SUITE
#define TZM_RUTA_SUITE "../lib/tzmxxi"
#endif

namespace {

std::optional<Ubicaciones> &fijadas()
{
    static std::optional<Ubicaciones> u;
    return u;
}

QString desde(const QString &Carpeta, const char *Relativa)
{
    return QDir::cleanPath(Carpeta + QLatin1Char('/') + QLatin1String(Relativa));
}

bool dentroDe(const QString &Ruta, const QString &Carpeta)
{
    const QString carpeta = QDir::cleanPath(QFileInfo(Carpeta).absoluteFilePath());
    const QString ruta = QDir::cleanPath(QFileInfo(Ruta).absoluteFilePath());
    return ruta.startsWith(carpeta + QLatin1Char('/'));
}

}   // namespace

Ubicaciones UbicacionesDe(const QString &Carpeta)
{
    Ubicaciones u;
    u.Programa = Carpeta;
    const QString compartidos = desde(Carpeta, TZM_RUTA_COMPARTIDOS);
    // A build tree has no shipped folder beside the program's: everything is in its own folder
    if (Carpeta.isEmpty() || !QFileInfo(compartidos).isDir()) {
        u.Compartidos = u.Estacion = u.Suite = Carpeta;
        return u;
    }
    u.Instalado = true;
    u.Compartidos = compartidos;
    u.Estacion = desde(Carpeta, TZM_RUTA_ESTACION);
    u.Suite = desde(Carpeta, TZM_RUTA_SUITE);
    return u;
}

const Ubicaciones &UbicacionArchivos()
{
    static std::once_flag una;
    std::call_once(una, [] {
        if (!fijadas())
            fijadas() = UbicacionesDe(CarpetaPrograma());
    });
    return *fijadas();
}

void FijaUbicaciones(const Ubicaciones &U)
{
    UbicacionArchivos();
    fijadas() = U;
}

QString BuscaArchivo(const QString &Carpeta, const QString &Relativo)
{
    const QString propio = UneRuta(Carpeta, Relativo);
    const Ubicaciones &u = UbicacionArchivos();
    if (QFileInfo::exists(propio) || !u.Instalado)
        return propio;
    const QString enviado = UneRuta(u.Compartidos, Relativo);
    return QFileInfo::exists(enviado) ? enviado : propio;
}

QString DestinoGuardado(const QString &Ruta)
{
    const Ubicaciones &u = UbicacionArchivos();
    if (!u.Instalado || !dentroDe(Ruta, u.Compartidos))
        return Ruta;
    const QString relativo =
        QDir(QFileInfo(u.Compartidos).absoluteFilePath()).relativeFilePath(QFileInfo(Ruta).absoluteFilePath());
    return QDir::cleanPath(u.Estacion + QLatin1Char('/') + relativo);
}

void CompartePermisos(const QString &Archivo)
{
#ifndef _WIN32
    const Ubicaciones &u = UbicacionArchivos();
    if (!u.Instalado || !dentroDe(Archivo, u.Estacion))
        return;
    // The group of the folder gets what the folder gives it
    const QFileInfo carpeta(u.Estacion);
    const QFileDevice::Permissions grupo = carpeta.permissions()
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    const QFileInfo archivo(Archivo);
    if (!archivo.exists() || archivo.isSymLink() || archivo.ownerId() != ::geteuid())
        return;
    QFileDevice::Permissions permisos = archivo.permissions() | (grupo & ~QFileDevice::ExeGroup);
    if (archivo.isDir())
        permisos |= grupo;
    QFile::setPermissions(Archivo, permisos);
#else
    Q_UNUSED(Archivo);
#endif
}

void PreparaBloqueosMotor()
{
    if (!UbicacionArchivos().Instalado || qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    // The engine maps its lock tables from these files: kept in memory (the runtime folder), away
    // from a disk that may fill up, and private, since the engine makes them writable by their
    // owner and group only. Two users never share a database through them: the engine refuses
    // a file that another engine instance holds open.
    const QString carpeta = UneRuta(CarpetaTemporalUsuario(), QStringLiteral("instalaplantel-firebird"));
    QDir().mkpath(carpeta);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(carpeta));
}
