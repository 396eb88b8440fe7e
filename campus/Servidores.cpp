/*
 * Keeps the list of servers, each a name and a path, in a file with one scrambled "name;path" text
 * per line ending in CR LF. Reading unscrambles each line and splits it at its semicolons.
 * ListaServidores holds the entries: Lee replaces them from the file, Asigna updates or adds one
 * by name, and Escribe writes them all back. Writing goes through QSaveFile, so the file is
 * replaced only when every line has been written.
 */
#include "campus/Servidores.h"

#include "common/Cp1252.h"
#include "common/Scrambler.h"
#include "platform/Ubicacion.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

EntradaServidor SeparaEntradaServidor(const std::string &texto)
{
    EntradaServidor e;
    const auto p1 = texto.find(';');
    // With no ";" the whole text is the name and the path stays empty. Anything after a second ";"
    // is dropped: "A;B;C" gives name "A" and path "B".
    e.nombre = texto.substr(0, p1);
    if (p1 != std::string::npos) {
        const auto p2 = texto.find(';', p1 + 1);
        e.ruta = texto.substr(p1 + 1, p2 == std::string::npos ? std::string::npos : p2 - p1 - 1);
    }
    return e;
}

std::vector<EntradaServidor> LeeArchivoServidores(const QString &archivo)
{
    std::vector<EntradaServidor> entradas;
    QFile f(archivo);
    // A missing file yields an empty list rather than an error.
    if (!f.exists())
        return entradas;
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("No se puede leer el archivo " + archivo.toStdString() + " : "
                                 + f.errorString().toStdString());
    const QByteArray datos = f.readAll();
    // Lines end in CR LF; a file edited elsewhere may use LF alone. A stored form never holds
    // CR, so CR is a safe separator; a lone LF only ends a line when the file has no CR at all.
    const char fin = datos.contains('\r') ? '\r' : '\n';
    qsizetype inicio = 0;
    // A final line terminator ends the loop without adding an empty entry. Blank lines inside the
    // file still produce empty entries.
    while (inicio < datos.size()) {
        qsizetype fin_linea = datos.indexOf(fin, inicio);
        if (fin_linea < 0)
            fin_linea = datos.size();
        std::string linea(datos.constData() + inicio, static_cast<std::size_t>(fin_linea - inicio));
        inicio = fin_linea + 1;
        // Skips the LF of a CR LF pair, so it is not read as the start of the next line.
        if (fin == '\r' && inicio < datos.size() && datos[inicio] == '\n')
            ++inicio;
        entradas.push_back(SeparaEntradaServidor(UnscrambleValue(linea)));
    }
    return entradas;
}

void EscribeArchivoServidores(const QString &archivo, const std::vector<EntradaServidor> &entradas)
{
    // A ";" would move the rest of the line into another field at the next read
    for (const auto &e : entradas)
        if (e.nombre.find(';') != std::string::npos || e.ruta.find(';') != std::string::npos)
            throw std::invalid_argument("No se puede guardar en " + archivo.toStdString()
                                        + " un nombre o una ruta con \";\": " + e.nombre + ";" + e.ruta);
    // QSaveFile writes to a temporary file and replaces the target on commit. If writing fails,
    // the previous file is kept.
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("No se puede escribir el archivo " + archivo.toStdString() + " : "
                                 + f.errorString().toStdString());
    for (const auto &e : entradas) {
        const std::string linea = ScrambleValue(e.nombre + ";" + e.ruta) + "\r\n";
        f.write(linea.data(), static_cast<qint64>(linea.size()));
    }
    if (!f.commit())
        throw std::runtime_error("No se puede escribir el archivo " + archivo.toStdString() + " : "
                                 + f.errorString().toStdString());
    CompartePermisos(archivo);
}

namespace {

bool SinNombre(const std::string &Nombre)
{
    // An empty name, or one made only of spaces, counts as no name.
    return Nombre.find_first_not_of(' ') == std::string::npos;
}

}   // namespace

void ListaServidores::Lee(const QString &Archivo)
{
    // A missing file leaves the current entries untouched. An existing file replaces them all.
    if (!QFile::exists(Archivo))
        return;
    std::vector<EntradaServidor> leidas = LeeArchivoServidores(Archivo);
    // A line without a name (empty, or damaged) is not an entry
    std::erase_if(leidas, [](const EntradaServidor &e) { return SinNombre(e.nombre); });
    entradas_ = std::move(leidas);
}

void ListaServidores::Asigna(const std::string &Nombre, const std::string &Ruta)
{
    if (SinNombre(Nombre))
        return;
    // Names are compared in upper case after decoding, so "srv" matches "SRV". Every matching
    // entry gets the new path, and each keeps its own spelling.
    const QString buscado = DeCp1252(Nombre).toUpper();
    bool hallado = false;
    for (EntradaServidor &e : entradas_) {
        if (DeCp1252(e.nombre).toUpper() == buscado) {
            e.ruta = Ruta;
            hallado = true;
        }
    }
    if (!hallado)
        entradas_.push_back({Nombre, Ruta});
}

void ListaServidores::Escribe(const QString &Archivo) const
{
    EscribeArchivoServidores(Archivo, entradas_);
}
