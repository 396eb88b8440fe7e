// Gives a program folder its first list of known databases, as ./run does for the two demo
// databases.
//   RegistraServidores <SERVER.TXT> NOMBRE=ruta [NOMBRE=ruta ...]
// An existing file is left alone: a list the user has built is never replaced.
#include "common/Cp1252.h"
#include "wizard/Servidores.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <exception>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s <SERVER.TXT> NOMBRE=ruta [NOMBRE=ruta ...]\n", argv[0]);
        return 2;
    }
    const QString archivo = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(archivo))
        return 0;
    std::vector<EntradaServidor> entradas;
    for (int i = 2; i < argc; ++i) {
        const QString entrada = QString::fromLocal8Bit(argv[i]);
        const qsizetype igual = entrada.indexOf(QLatin1Char('='));
        // The list's lines are split on ';': neither the name nor the path may hold one
        if (igual <= 0 || entrada.contains(QLatin1Char(';'))) {
            std::fprintf(stderr, "entrada no válida: %s\n", argv[i]);
            return 2;
        }
        entradas.push_back({ACp1252(entrada.left(igual).toUpper()), ACp1252(entrada.mid(igual + 1))});
    }
    try {
        EscribeArchivoServidores(archivo, entradas);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
