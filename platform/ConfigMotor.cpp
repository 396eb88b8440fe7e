/*
 * Finds, creates and edits the data engine's configuration file, an INI-like text of bracketed
 * sections and name=value lines. Every write goes through QSaveFile, so the old file stays until a
 * complete new one is committed, and then CompartePermisos is applied. AsignaConfigBDE first calls
 * IniciaConfigMotor, so a missing file is created with the initial content before any entry is
 * looked up. ProblemaConfigMotor only reports whether a later rewrite could succeed.
 */
#include "platform/ConfigMotor.h"

#include "common/Cp1252.h"
#include "platform/Ubicacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include <stdexcept>
#include <vector>

namespace {

// Two sections with one entry each, the ones AsignaLocalShare and AsignaTamanoBloque edit.
const char *const ContenidoInicial = "[\\SYSTEM\\INIT]\n"
                                     "LOCAL SHARE=FALSE\n"
                                     "\n"
                                     "[\\DRIVERS\\PARADOX\\TABLE CREATE]\n"
                                     "BLOCK SIZE=2048\n";

// Message followed by the path with the platform's separators.
[[noreturn]] void falla(const char *que, const QString &archivo)
{
    throw std::runtime_error(std::string(que) + QDir::toNativeSeparators(archivo).toStdString());
}

// Any failed open, short write or failed commit throws; the folder is created first so a first
// save can succeed.
void guarda(const QString &archivo, const QByteArray &contenido)
{
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size() || !f.commit())
        falla("No se puede escribir la configuración del motor de datos: ", archivo);
    CompartePermisos(archivo);
}

// Trims only blanks and tabs at both ends: "  a b\t" gives "a b".
QByteArray recorta(const QByteArray &s)
{
    qsizetype i = 0, j = s.size();
    while (i < j && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    while (j > i && (s[j - 1] == ' ' || s[j - 1] == '\t'))
        --j;
    return s.mid(i, j - i);
}

// Both sides are decoded from Cp1252 before the case-insensitive comparison.
bool igualSinMayusculas(const QByteArray &a, const std::string &b)
{
    return DeCp1252(a.toStdString()).compare(DeCp1252(b), Qt::CaseInsensitive) == 0;
}

}   // namespace

QString ArchivoConfigMotor()
{
    // Installed, with the workstation's other files, where its administrators may write it
    const Ubicaciones &u = UbicacionArchivos();
    if (u.Instalado)
        return u.Estacion + QStringLiteral("/ConfigMotor.cfg");
    // Beside the system settings store that stands for the registry of the local machine.
    const QSettings registro(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Quenda"),
                             QStringLiteral("TzmXXI"));
    return QFileInfo(registro.fileName()).absolutePath() + QStringLiteral("/ConfigMotor.cfg");
}

// True when the file already exists, throwing if it cannot be read, or was just created. False
// when the folder or file cannot be created, so callers carry on without it. A write failing after
// a successful open throws.
bool IniciaConfigMotor()
{
    const QString archivo = ArchivoConfigMotor();
    if (QFileInfo::exists(archivo)) {
        if (!QFileInfo(archivo).isReadable())
            falla("No se puede leer la configuración del motor de datos: ", archivo);
        return true;
    }
    // A user who may not create it (the system folder belongs to the administrator) works
    // without it, as a workstation whose configuration lacks the entries
    const QString carpeta = QFileInfo(archivo).absolutePath();
    if (!QDir().mkpath(carpeta))
        return false;
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray contenido(ContenidoInicial);
    if (f.write(contenido) != contenido.size() || !f.commit())
        falla("No se puede escribir la configuración del motor de datos: ", archivo);
    CompartePermisos(archivo);
    return true;
}

// Empty means no problem, including when the file does not exist yet.
std::string ProblemaConfigMotor()
{
    const QString archivo = ArchivoConfigMotor();
    const QFileInfo info(archivo);
    if (!info.exists())
        return {};
    // QSaveFile replaces it: the folder must take a new file and the file must be writable
    if (!info.isFile() || !info.isReadable() || !info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        return "No se puede escribir la configuración del motor de datos: "
            + QDir::toNativeSeparators(archivo).toStdString()
            + (UbicacionArchivos().Instalado ? "\rLa pueden escribir root y los usuarios del grupo planteladmin." : "");
    return {};
}

// Only the first entry named Nombre inside a section named Ruta is rewritten. When none matches,
// the file is left untouched; no entry is added.
void AsignaConfigBDE(const std::string &Ruta, const std::string &Nombre, const std::string &Valor)
{
    if (!IniciaConfigMotor())
        return;
    const QString archivo = ArchivoConfigMotor();
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        falla("No se puede leer la configuración del motor de datos: ", archivo);
    // Splitting on "\n" leaves a trailing "\r" on CRLF lines; each line notes it and writes it
    // back, so the file keeps its line ends.
    QList<QByteArray> lineas = f.readAll().split('\n');
    f.close();

    bool enRuta = false;
    for (QByteArray &linea : lineas) {
        const bool conRetorno = linea.endsWith('\r');
        const QByteArray texto = recorta(conRetorno ? linea.chopped(1) : linea);
        if (texto.startsWith('[') && texto.endsWith(']')) {
            enRuta = igualSinMayusculas(recorta(texto.mid(1, texto.size() - 2)), Ruta);
            continue;
        }
        const qsizetype igual = texto.indexOf('=');
        // Skips lines outside the section, lines without "=", lines with "=" first (empty name)
        // and comment lines.
        if (!enRuta || igual <= 0 || texto.startsWith(';') || texto.startsWith('#'))
            continue;
        const QByteArray nombre = recorta(texto.left(igual));
        if (!igualSinMayusculas(nombre, Nombre))
            continue;
        // A line break inside the value would make a new entry of the rest.
        std::string valor = Valor;
        for (char &c : valor)
            if (c == '\n' || c == '\r')
                c = ' ';
        // The name is kept as found but trimmed, and the spaces around "=" are dropped: "  Local
        // Share = TRUE\r" becomes "Local Share=FALSE\r".
        linea = nombre + '=' + QByteArray::fromStdString(valor) + (conRetorno ? "\r" : "");
        guarda(archivo, lineas.join('\n'));
        return;
    }
}

// Edits the entry in the first section of the initial content.
void AsignaLocalShare(const std::string &Valor)
{
    AsignaConfigBDE("\\SYSTEM\\INIT", "LOCAL SHARE", Valor);
}

// Edits the entry in the second section of the initial content.
void AsignaTamanoBloque(const std::string &Valor)
{
    AsignaConfigBDE("\\DRIVERS\\PARADOX\\TABLE CREATE", "BLOCK SIZE", Valor);
}
