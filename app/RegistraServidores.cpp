// Gives the workstation its first list of known databases, as ./run does for the two demo
// databases, or adds databases to it.
//   RegistraServidores [--agrega] [SERVER.TXT] NOMBRE=ruta [NOMBRE=ruta ...]
// Without a file, the workstation's SERVER.TXT (Ubicacion.h). Without --agrega an existing
// file is left alone: a list the user has built is never replaced.
#include "common/Cp1252.h"
#include "platform/LineaComandos.h"
#include "platform/Sistema.h"
#include "platform/Ubicacion.h"
#include "campus/Servidores.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace {

QString Ayuda()
{
    return QStringLiteral(
               "Uso: registraservidores [--agrega] [ARCHIVO] NOMBRE=ruta [NOMBRE=ruta ...]\n"
               "\n"
               "RegistraServidores escribe la lista de bases de datos conocidas de la estación (SERVER.TXT)\n"
               "que el asistente InstalaPlantel muestra para elegir con \"Conectar\". Cada NOMBRE=ruta es\n"
               "un nombre de servidor y la ruta de su base de datos (un archivo local o servidor:/ruta).\n"
               "Sin --agrega, una lista que ya existe no se toca.\n"
               "\n"
               "Opciones:\n"
               "  --agrega     agrega las bases a la lista existente (un nombre que ya está cambia de ruta)\n"
               "  --help       muestra esta ayuda y termina\n"
               "  --version    muestra la versión y termina\n"
               "\n"
               "Archivos:\n"
               "  %1\n"
               "      la lista de la estación, cuando no se da ARCHIVO\n")
        .arg(QDir::toNativeSeparators(UneRuta(UbicacionArchivos().Estacion, QStringLiteral("SERVER.TXT"))));
}

}   // namespace

int main(int argc, char **argv)
{
    if (const int opcion = AtiendeAyudaVersion(argc, argv, QStringLiteral("RegistraServidores"), Ayuda()); opcion >= 0)
        return opcion;
    int i = 1;
    const bool agrega = i < argc && std::strcmp(argv[i], "--agrega") == 0;
    if (agrega)
        ++i;
    QString archivo = UneRuta(UbicacionArchivos().Estacion, QStringLiteral("SERVER.TXT"));
    if (i < argc && std::strchr(argv[i], '=') == nullptr)
        archivo = QString::fromLocal8Bit(argv[i++]);
    if (i >= argc) {
        std::fprintf(stderr, "uso: registraservidores [--agrega] [SERVER.TXT] NOMBRE=ruta [NOMBRE=ruta ...]\n");
        return 2;
    }
    if (!agrega && QFileInfo::exists(archivo))
        return 0;
    try {
        std::vector<EntradaServidor> entradas;
        if (agrega)
            entradas = LeeArchivoServidores(archivo);
        for (; i < argc; ++i) {
            const QString entrada = QString::fromLocal8Bit(argv[i]);
            const qsizetype igual = entrada.indexOf(QLatin1Char('='));
            // The list's lines are split on ';': neither the name nor the path may hold one
            if (igual <= 0 || entrada.contains(QLatin1Char(';'))) {
                std::fprintf(stderr, "entrada no válida: %s\n", argv[i]);
                return 2;
            }
            const EntradaServidor nueva{ACp1252(entrada.left(igual).toUpper()), ACp1252(entrada.mid(igual + 1))};
            bool cambiada = false;
            for (EntradaServidor &e : entradas)
                if (e.nombre == nueva.nombre) {
                    e.ruta = nueva.ruta;
                    cambiada = true;
                }
            if (!cambiada)
                entradas.push_back(nueva);
        }
        EscribeArchivoServidores(archivo, entradas);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
