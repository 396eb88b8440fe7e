/*
 * Platform helpers for joining paths, turning the short date format into Qt notation, finding the
 * program folder and a per-user temporary folder, reading drive parts of Windows paths, detecting
 * fixed disks, creating directories and starting detached programs. On Linux, the drive checks use
 * lstat, statfs and sysfs, where Windows uses Win32 calls. The only state is FormatoFechaCorta,
 * which start-up sets and FormatoFechaCortaQt reads. EjecutaPrograma looks up bare names in the
 * suite folder from UbicacionArchivos before it searches PATH.
 */
#include "platform/Sistema.h"

#include "common/Cp1252.h"
#include "platform/Ubicacion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cctype>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

std::string FormatoFechaCorta;

std::string UneRuta(const std::string &Base, const std::string &Nombre)
{
    if (Base.empty())
        return Nombre;
    std::string nombre = Nombre;
    // Only one leading separator is dropped. UneRuta("/a", "/b") and UneRuta("/a/", "b") both give
    // "/a/b".
    if (!nombre.empty() && nombre.front() == SeparadorRuta)
        nombre.erase(0, 1);
    if (Base.back() == SeparadorRuta)
        return Base + nombre;
    return Base + SeparadorRuta + nombre;
}

QString UneRuta(const QString &Base, const QString &Nombre)
{
    if (Base.isEmpty())
        return Nombre;
    const QChar sep = QLatin1Char(SeparadorRuta);
    const QString nombre = Nombre.startsWith(sep) ? Nombre.mid(1) : Nombre;
    return Base.endsWith(sep) ? Base + nombre : Base + sep + nombre;
}

QString FormatoFechaCortaQt()
{
    if (FormatoFechaCorta.empty())
        return QLocale::system().dateFormat(QLocale::ShortFormat);
    // Day and year letters are the same in both notations; the month is "m" here, "M" in Qt.
    QString f = DeCp1252(FormatoFechaCorta);
    // Every lowercase m becomes M, so "dd/mm/yyyy" becomes "dd/MM/yyyy".
    f.replace(QLatin1Char('m'), QLatin1Char('M'));
    return f;
}

QString CarpetaPrograma()
{
    // Without a QCoreApplication, applicationDirPath cannot be used, so the executable's path is
    // asked of the system directly.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
#ifdef _WIN32
    wchar_t ruta[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, ruta, MAX_PATH * 4);
    return QFileInfo(QString::fromWCharArray(ruta, static_cast<int>(n))).absolutePath();
#else
    // /proc/self/exe links to the running executable, and the folder of its target is the program
    // folder.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
#endif
}

#ifndef _WIN32
namespace {

// A directory of this user's alone: not a link, owned by us, nobody else may write in it.
bool esPropia(const QString &ruta)
{
    struct stat st {};
    // lstat does not follow links, so a symbolic link, even one to someone else's directory, is
    // not a directory here and is refused.
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}   // namespace
#endif

QString CarpetaTemporalUsuario()
{
#ifdef _WIN32
    return QStringLiteral("C:\\");
#else
    const QString sesion = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The session folder is taken only when it is absolute and private to this user. Otherwise the
    // next choice is tried.
    if (!sesion.isEmpty() && QFileInfo(sesion).isAbsolute() && esPropia(sesion))
        return sesion;
    const QString temporal = QDir::tempPath() + QStringLiteral("/tzm-") + QString::number(::geteuid());
    ::mkdir(QFile::encodeName(temporal).constData(), 0700);
    if (esPropia(temporal))
        return temporal;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty()) {
        const QString propia = cache + QStringLiteral("/Quenda");
        // The cache folder only has to be creatable and writable. It is not checked for privacy.
        if (QDir().mkpath(propia) && QFileInfo(propia).isWritable())
            return propia;
    }
    return QDir::tempPath();
#endif
}

std::string DirectorioActual()
{
    return ACp1252(QDir::toNativeSeparators(QDir::currentPath()));
}

std::string UnidadDe(const std::string &Ruta)
{
    // "C:\X" gives "C:". The cast keeps bytes above 127 from reaching isalpha as negative values.
    if (Ruta.size() >= 2 && Ruta[1] == ':' && std::isalpha(static_cast<unsigned char>(Ruta[0])))
        return Ruta.substr(0, 2);
    // "\\srv\share\X" is cut at the backslash after the share, giving "\\srv\share". "\\srv" or
    // "\\srv\share" with no further separator comes back whole.
    if (Ruta.size() >= 2 && Ruta[0] == '\\' && Ruta[1] == '\\') {
        const auto finServidor = Ruta.find('\\', 2);
        if (finServidor == std::string::npos)
            return Ruta;
        const auto finRecurso = Ruta.find('\\', finServidor + 1);
        return finRecurso == std::string::npos ? Ruta : Ruta.substr(0, finRecurso);
    }
    return {};
}

#ifndef _WIN32
namespace {

// File systems that are not a local disk of this machine.
bool esSistemaNoFijo(unsigned long tipo)
{
    switch (tipo) {
    // network
    case 0x6969:       // NFS
    case 0x517B:       // SMB
    case 0xFF534D42:   // CIFS
    case 0xFE534D42:   // SMB2
    case 0x564C:       // NCP
    case 0x73757245:   // CODA
    case 0x5346414F:   // AFS
    case 0x01021997:   // 9P
    case 0x00C36400:   // CEPH
    // optical
    case 0x9660:       // ISO 9660
    case 0x15013346:   // UDF
    // in memory or kernel views
    case 0x01021994:   // TMPFS
    case 0x858458F6:   // RAMFS
    case 0x9FA0:       // PROC
    case 0x62656572:   // SYSFS
    case 0x1CD1:       // DEVPTS
    case 0x27E0EB:     // CGROUP
    case 0x63677270:   // CGROUP2
    case 0x64626720:   // DEBUGFS
    case 0x74726163:   // TRACEFS
    case 0x73636673:   // SECURITYFS
        return true;
    default: return false;
    }
}

// The kernel's "removable" flag of the block device that holds Ruta (of its disk when the
// device is a partition). A file system without a block device (overlay, btrfs subvolumes)
// has none and counts as not removable.
bool esDispositivoRemovible(const QByteArray &ruta)
{
    struct stat st {};
    if (::stat(ruta.constData(), &st) != 0)
        return false;
    // For device 8:1 this is /sys/dev/block/8:1. A partition has no removable attribute of its
    // own, so the parent disk's entry, reached through "/..", is tried next.
    const QString dispositivo = QStringLiteral("/sys/dev/block/%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
    for (const QString &archivo :
         {dispositivo + QStringLiteral("/removable"), dispositivo + QStringLiteral("/../removable")}) {
        QFile f(archivo);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed() == "1";
    }
    return false;
}

}   // namespace
#endif

bool EsDiscoFijo(const std::string &Unidad)
{
#ifdef _WIN32
    if (Unidad.empty())
        return GetDriveTypeW(nullptr) == DRIVE_FIXED;
    // GetDriveTypeW expects a root ending in a backslash, so "C:" is passed as "C:\".
    const std::wstring raiz = DeCp1252(Unidad + "\\").toStdWString();
    return GetDriveTypeW(raiz.c_str()) == DRIVE_FIXED;
#else
    const QByteArray ruta = Unidad.empty() ? QDir::currentPath().toLocal8Bit() : DeCp1252(Unidad).toLocal8Bit();
    struct statfs sf {};
    // A path that statfs cannot query, because it is missing or not accessible, counts as not
    // fixed.
    if (::statfs(ruta.constData(), &sf) != 0)
        return false;
    if (esSistemaNoFijo(static_cast<unsigned long>(sf.f_type)))
        return false;
    return !esDispositivoRemovible(ruta);
#endif
}

bool CreaDirectorios(const std::string &Ruta)
{
    const QString ruta = DeCp1252(Ruta);
    if (ruta.isEmpty())
        return false;
    // The result of mkpath is not used. The isDir check also accepts a directory that already
    // existed.
    QDir().mkpath(ruta);
    return QFileInfo(ruta).isDir();
}

std::int64_t EjecutaPrograma(const std::string &Programa, const std::string &Argumentos)
{
    const QString programa = DeCp1252(Programa);
    QString ejecutable;
    // A name with either separator is used as given, with no search in the suite folder or along
    // PATH.
    if (programa.contains(QLatin1Char('/')) || programa.contains(QLatin1Char('\\'))) {
        ejecutable = programa;
    } else if (!programa.isEmpty()) {
        // A bare name such as "prog" is taken from the suite folder only when it is a regular
        // executable file there. Otherwise PATH is searched.
        const QFileInfo enCarpeta(UneRuta(UbicacionArchivos().Suite, programa));
        if (enCarpeta.isFile() && enCarpeta.isExecutable())
            ejecutable = enCarpeta.absoluteFilePath();
        else
            ejecutable = QStandardPaths::findExecutable(programa);
    }
    qint64 pid = 0;
    // An empty Programa, a name found nowhere, and a failed start all raise the same error.
    if (ejecutable.isEmpty()
        || !QProcess::startDetached(ejecutable, QProcess::splitCommand(DeCp1252(Argumentos)), QDir::currentPath(),
                                    &pid))
        throw std::runtime_error("No se puede iniciar la aplicación");
    return pid;
}
