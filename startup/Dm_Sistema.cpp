/*
 * Defines the system data module and its per-run work-directory handling. The constructor
 * publishes the module, registers the shared database components, loads the picture sheets and
 * runs Dm_SistemaCreate, which reads DirTemp.txt from the start-up directory before moving into
 * the workstation folder. CreaDirectorioPrivado later makes the work directories, sweeps private
 * directories a day old or more from DirTrabajo2 and creates a new randomly named one; the
 * destructor closes the connections and removes it. All names come from one shared generator,
 * reseeded from the clock each time a private directory is created.
 */
#include "startup/Dm_Sistema.h"

#include "common/Cp1252.h"
#include "platform/Estacion.h"
#include "platform/Sistema.h"
#include "platform/Ubicacion.h"
#include "startup/Errores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QStringDecoder>

#include <chrono>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Work directories are paths: they keep the file system's encoding (any letter a folder name
// may hold), never the CP1252 of the stored texts.
std::string aRuta(const QString &ruta)
{
    // encodeName gives the local 8-bit file-name bytes, matching deRuta's decodeName in the other
    // direction.
    return QFile::encodeName(ruta).toStdString();
}

QString deRuta(const std::string &ruta)
{
    return QFile::decodeName(QByteArray::fromStdString(ruta));
}

std::string directorioInicial(const char *nombre)
{
    return aRuta(UneRuta(CarpetaTemporalUsuario(), QString::fromLatin1(nombre)));
}

std::mt19937 &generador()
{
    // Fixed seed until siembraDelReloj runs, so names drawn before the first CreaDirectorioPrivado
    // repeat from one run to the next.
    static std::mt19937 g(12345u);
    return g;
}

void siembraDelReloj()
{
    // The clock's tick count is narrowed to the generator's seed type, keeping only its low bits.
    generador().seed(
        static_cast<std::mt19937::result_type>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

// The text of DirTemp.txt: UTF-8 when it reads as such, else CP1252.
QString decodifica(const QByteArray &datos)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(datos);
    // Invalid UTF-8 anywhere makes the whole file CP1252.
    return utf8.hasError() ? DeCp1252(datos.toStdString()) : texto;
}

// Value of the first line "Nombre=value" (name compared without regard to case).
QString valorDe(const QStringList &lineas, const QString &nombre)
{
    // First match wins and later duplicates are ignored; lines without "=" are skipped and the
    // value is not trimmed.
    for (const QString &linea : lineas) {
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual >= 0 && linea.left(igual).compare(nombre, Qt::CaseInsensitive) == 0)
            return linea.mid(igual + 1);
    }
    return {};
}

}   // namespace

// Computed during static initialisation; PonDirectoriosIniciales repeats the same computation.
std::string DirTrabajo1 = directorioInicial("QUENDAT1");
std::string DirTrabajo2 = directorioInicial("QUENDAT2");
std::string DirAplicacion;
bool VistaPreviaConEstilo = false;
TDm_Sistema *Dm_Sistema = nullptr;

void PonDirectoriosIniciales()
{
    DirTrabajo1 = directorioInicial("QUENDAT1");
    DirTrabajo2 = directorioInicial("QUENDAT2");
}

std::string NombreTemporal()
{
    // Four digits from 0 to 9, so 10000 possible names.
    std::uniform_int_distribution<int> digito(0, 9);
    std::string nombre = "Temp";
    for (int i = 0; i < 4; ++i)
        nombre += static_cast<char>('0' + digito(generador()));
    return nombre;
}

QDateTime TiempoCreacion(const QString &Ruta)
{
    const QByteArray ruta = QFile::encodeName(Ruta);
    struct statx sx {};
    // AT_SYMLINK_NOFOLLOW reads a link's own times; birth time is asked for, with modification
    // time as the fallback when the mask lacks it.
    if (::statx(AT_FDCWD, ruta.constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &sx) != 0)
        return {};
    const struct statx_timestamp &t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    // Seconds and nanoseconds become milliseconds: tv_sec 2 and tv_nsec 345678901 give 2345.
    return QDateTime::fromMSecsSinceEpoch(t.tv_sec * 1000 + t.tv_nsec / 1000000, Qt::UTC);
}

TDm_Sistema::TDm_Sistema()
    : DB_Datos(datos_.DB_Datos)
    , DB_DatosFotos(datos_.DB_DatosFotos)
    , Qu_Configuracion(datos_.Qu_Configuracion)
    , Qu_Variables(datos_.Qu_Variables)
    , Qu_UsuariosCombo(datos_.Qu_UsuariosCombo)
    , SP_Ejecuta(datos_.SP_Ejecuta)
{
    // Set first, so code reached from Dm_SistemaCreate can already find the module through
    // Dm_Sistema.
    Dm_Sistema = this;
    bd::registraDatosSistema(&datos_);
    // The pictures belong to the module itself, like the components: loaded before its handler.
    Png_Ejecuta = ImagenesDeHoja(QStringLiteral(":/hoja/botones.argb"), 104, 20);
    Png_IconosIntegradas = ImagenesDeHoja(QStringLiteral(":/hoja/iconos.argb"), 2, 42);
    // Errors are reported, not thrown, so construction always completes; steps after the failing
    // one are skipped.
    try {
        Dm_SistemaCreate();
    } catch (const std::exception &e) {
        ReportaError(e);
    }
}

TDm_Sistema::~TDm_Sistema()
{
    DataModuleDestroy();
    bd::registraDatosSistema(nullptr);
    // Cleared only if the global still points to this object.
    if (Dm_Sistema == this)
        Dm_Sistema = nullptr;
}

void TDm_Sistema::Dm_SistemaCreate()
{
    // The wizard restores the pointer once it has been shown.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Before the directory change: DirTemp.txt is read from the start-up directory.
    ObtenDirectoriosTrabajo();
    FormatoFechaCorta = "dd/mm/yyyy";
    // The program's folder of old: installed, the workstation's folder (Ubicacion.h)
    const QString carpeta = UbicacionArchivos().Estacion;
    // A throw here skips the rest of Dm_SistemaCreate, leaving ColorFijoRejilla at 0 and the hot
    // and disabled lists empty.
    if (carpeta.isEmpty() || !QDir::setCurrent(carpeta))
        throw std::runtime_error("Error de entrada/salida: no se puede cambiar al directorio "
                                 + QDir::toNativeSeparators(carpeta).toStdString());
    ColorFijoRejilla = 0x995700;
    VistaPreviaConEstilo = true;
    // Whole copies, the 2x pictures with them
    Png_IconosIntegradasHot = Png_IconosIntegradas;
    Png_EjecutaHot = Png_Ejecuta;
    Png_EjecutaDisabled = Png_Ejecuta;
}

void TDm_Sistema::DataModuleDestroy()
{
    // The only step of destruction; see BorraDirectorioPrivado.
    BorraDirectorioPrivado();
}

void TDm_Sistema::ObtenDirectoriosTrabajo()
{
    QString base;
    // Relative to the current directory, which is why Dm_SistemaCreate calls this before changing
    // it.
    const QFileInfo archivo(QDir::current().filePath(QStringLiteral("DirTemp.txt")));
    if (archivo.exists()) {
        // Something of that name that cannot be read as a file is an error, not a missing file.
        QFile f(archivo.filePath());
        if (!archivo.isFile() || !f.open(QIODevice::ReadOnly))
            throw std::runtime_error("No se puede leer el archivo "
                                     + QDir::toNativeSeparators(archivo.absoluteFilePath()).toStdString());
        // Splitting on LF and dropping a trailing CR accepts both line-ending styles.
        QStringList lineas = decodifica(f.readAll()).split(QLatin1Char('\n'));
        for (QString &l : lineas)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
        // Workstation entry first, kept only if it names an existing directory, then DEFAULT under
        // the same rule: with "PC1=/no/such" and "DEFAULT=/tmp/w", base becomes /tmp/w.
        base = valorDe(lineas, DeCp1252(Estacion));
        if (base.isEmpty() || !QFileInfo(base).isDir()) {
            base = valorDe(lineas, QStringLiteral("DEFAULT"));
            if (!base.isEmpty() && !QFileInfo(base).isDir())
                base.clear();
        }
    }
    // Also reached when DirTemp.txt is absent or neither entry gives a usable directory.
    if (base.isEmpty())
        base = CarpetaTemporalUsuario();
    DirTrabajo1 = aRuta(UneRuta(base, QStringLiteral("QUENDAT1")));
    DirTrabajo2 = aRuta(UneRuta(base, QStringLiteral("QUENDAT2")));
}

bool TDm_Sistema::CreaDirectorioPrivado()
{
    // Reseeding here makes this run's private names differ from other runs'.
    siembraDelReloj();
    const QString trabajo1 = deRuta(DirTrabajo1);
    const QString trabajo2 = deRuta(DirTrabajo2);
    // mkdir creates one level only, so a missing parent fails with the message.
    if (!QFileInfo(trabajo1).isDir() && !QDir().mkdir(trabajo1))
        throw std::runtime_error("No se puede crear Directorio Temporal1 !");
    if (!QFileInfo(trabajo2).isDir() && !QDir().mkdir(trabajo2))
        throw std::runtime_error("No se puede crear Directorio Temporal2 !");
    // Drawn before the sweep; the loop below redraws while the name is taken.
    DirPrivado = GeneraNombre();
    LimpiaDirectorio(DirTrabajo2);
    // Ten thousand names exist; a bound keeps a full directory from looping for ever.
    for (int intento = 0; QFileInfo::exists(UneRuta(trabajo2, DeCp1252(DirPrivado))); ++intento) {
        // 100000 draws over only 10000 names, so a directory holding all of them ends with the
        // error instead of looping.
        if (intento >= 100000)
            throw std::runtime_error("No se puede crear Directorio Temporal2 !");
        DirPrivado = GeneraNombre();
    }
    if (!QDir().mkdir(UneRuta(trabajo2, DeCp1252(DirPrivado))))
        throw std::runtime_error("No se puede crear Directorio Temporal2 !");
    return true;
}

void TDm_Sistema::LimpiaDirectorio(const std::string &Dir)
{
    // Directories created exactly 24 hours before Reloj() or earlier are removed.
    const QDateTime limite = Reloj().addSecs(-24 * 60 * 60);
    const QDir dir(deRuta(Dir));
    // Symbolic links are left alone: their targets are not ours to empty.
    const auto subdirectorios = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot
                                                  | QDir::NoSymLinks);
    for (const QFileInfo &sub : subdirectorios) {
        const QDateTime creado = TiempoCreacion(sub.filePath());
        // Unreadable times and directories newer than the limit are left alone.
        if (!creado.isValid() || creado > limite)
            continue;
        const QDir interior(sub.filePath());
        // Only files are removed, so a sub-directory that holds a directory keeps it, rmdir fails
        // silently and the sub-directory stays.
        for (const QFileInfo &archivo : interior.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(archivo.filePath());
        QDir().rmdir(sub.filePath());
    }
}

void TDm_Sistema::BorraDirectorioPrivado()
{
    // Both connections are closed first, even when no private directory was ever made.
    DB_DatosFotos.cierra();
    DB_Datos.cierra();
    if (DirPrivado.empty())
        return;
    const QString privado = UneRuta(deRuta(DirTrabajo2), deRuta(DirPrivado));
    // rmdir removes only an empty directory; leftover files keep it on disk.
    if (QFileInfo(privado).isDir())
        QDir().rmdir(privado);
}

void TDm_Sistema::BorraTemporalesCertificado()
{
    QString carpeta = UneRuta(UbicacionArchivos().Estacion, QStringLiteral("Temp"));
    // A workstation's files live in its own sub-folder of Temp.
    if (!Estacion.empty())
        carpeta = UneRuta(carpeta, DeCp1252(Estacion));
    // Only these five names, and only when they are regular files, are deleted.
    for (const char *nombre : {"pkey.key.pem", "IniciaVigencia.txt", "FinVigencia.txt", "Serial.txt", "Cert.txt"}) {
        const QFileInfo archivo(UneRuta(carpeta, QString::fromLatin1(nombre)));
        if (archivo.isFile())
            QFile::remove(archivo.filePath());
    }
}
