// genera_campus DESTINO CICLOS ADMVOS PERIODOS CICLOS_POR_PERIODO INSCRIPCIONES [CADA_BAJA]
// Writes a large campus database at DESTINO (a copy of the cached one), for timing by hand
// with isql-fb.
#include "bench/campus/Campus.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 7) {
        std::fprintf(stderr, "uso: %s DESTINO CICLOS ADMVOS PERIODOS CICLOS_POR_PERIODO INSCRIPCIONES [CADA_BAJA]\n",
                     argv[0]);
        return 2;
    }
    try {
        campus::Tamanos t;
        t.ciclos = std::stoi(argv[2]);
        t.ciclosAdministrativos = std::stoi(argv[3]);
        t.periodos = std::stoi(argv[4]);
        t.ciclosPorPeriodo = std::stoi(argv[5]);
        t.inscripciones = std::stoll(argv[6]);
        t.cadaBaja = argc > 7 ? std::stoi(argv[7]) : 0;
        const auto inicio = std::chrono::steady_clock::now();
        campus::CopiaCampus(t, argv[1]);
        const std::chrono::duration<double> s = std::chrono::steady_clock::now() - inicio;
        std::printf("%s: %.1f s\n", t.Nombre().c_str(), s.count());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
