// DirTemp.txt. Any bytes give two work directories QUENDAT1 and QUENDAT2 under one base that
// exists as a directory when its bytes go straight to the file system (paths keep the file
// system's encoding). In a plain ASCII file the first "01=" line naming a directory, else the
// first "DEFAULT=" line naming one, is that base; else the user's own temporary folder.
// The work station is "01"; the current directory holds the folders "estacion", "defecto",
// "Cañada" and "日本" for relative paths in the corpus.
#include "Comun.h"

#include "platform/Estacion.h"
#include "platform/Sistema.h"
#include "startup/Dm_Sistema.h"

#include <QFileInfo>

#include <algorithm>
#include <cctype>

#include <sys/stat.h>

using fuzz::Exige;

namespace {

struct Entorno {
    TDm_Sistema *dm = nullptr;
    std::string porOmision;
};

const Entorno &Prepara()
{
    static const Entorno entorno = [] {
        Entorno e;
        const QString carpeta = fuzz::Carpeta();
        for (const char *d : {"estacion", "defecto", "Cañada", "日本"})
            QDir(carpeta).mkdir(QString::fromUtf8(d));
        // The user's own temporary folder is made inside ours
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(carpeta));
        e.porOmision = QFile::encodeName(CarpetaTemporalUsuario()).toStdString();
        Exige(QDir::setCurrent(carpeta), "cambio de directorio");
        e.dm = new TDm_Sistema;   // lives for the whole run, as in the program
        return e;
    }();
    return entorno;
}

bool EsDirectorio(const std::string &ruta)
{
    struct stat st {};
    return ruta.find('\0') == std::string::npos && ::stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool TerminaEn(const std::string &s, const std::string &fin)
{
    return s.size() >= fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0;
}

// The value of the first line "Nombre=..." (name without regard to case), or nothing.
std::optional<std::string> Valor(const std::string &archivo, const std::string &nombre)
{
    for (std::size_t inicio = 0; inicio <= archivo.size();) {
        std::size_t fin = archivo.find('\n', inicio);
        if (fin == std::string::npos)
            fin = archivo.size();
        std::string linea = archivo.substr(inicio, fin - inicio);
        if (!linea.empty() && linea.back() == '\r')
            linea.pop_back();
        const std::size_t igual = linea.find('=');
        if (igual != std::string::npos && igual == nombre.size()
            && std::equal(nombre.begin(), nombre.end(), linea.begin(), [](char a, char b) {
                   return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
               }))
            return linea.substr(igual + 1);
        inicio = fin + 1;
    }
    return std::nullopt;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    const Entorno &entorno = Prepara();
    Exige(QDir::setCurrent(fuzz::Carpeta()), "cambio de directorio");
    fuzz::EscribeEntrada(QStringLiteral("DirTemp.txt"), datos, largo);
    Estacion = "01";
    entorno.dm->ObtenDirectoriosTrabajo();

    Exige(TerminaEn(DirTrabajo1, "/QUENDAT1") && TerminaEn(DirTrabajo2, "/QUENDAT2"), "nombres de los directorios",
          DirTrabajo1 + "|" + DirTrabajo2);
    const std::string base = DirTrabajo1.substr(0, DirTrabajo1.size() - 8);
    Exige(DirTrabajo2.compare(0, base.size(), base) == 0, "bases distintas", DirTrabajo1 + "|" + DirTrabajo2);
    Exige(EsDirectorio(base), "la base no es un directorio del sistema de archivos", base);

    const std::string archivo = fuzz::Texto(datos, largo);
    const bool ascii = std::all_of(archivo.begin(), archivo.end(),
                                   [](char c) { return c != '\0' && static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        std::string esperada = entorno.porOmision;
        for (const char *nombre : {"01", "DEFAULT"}) {
            const auto v = Valor(archivo, nombre);
            if (v && !v->empty() && EsDirectorio(*v)) {
                esperada = *v;
                break;
            }
        }
        const std::string unida = esperada.empty() || esperada.back() == '/' ? esperada : esperada + "/";
        Exige(base == unida, "base distinta de la del archivo", base + "|" + unida);
    }
    return 0;
}
