// A child process saving in a loop, killed with SIGKILL at a random moment, a few dozen times
// per save routine: every time, what the database holds afterwards is exactly one whole state
// (the one before the save cut short, or the one after it), never a mix and never empty. The
// moments come from a seeded generator; the seed is printed, and TZM_MATAR_SEMILLA repeats a
// run (TZM_MATAR_VECES changes the number of kills).
#include "tests/support/BaseDePrueba.h"
#include "tests/wizard/Concurrencia.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using concurrencia::Operacion;
using prueba::BaseDePrueba;

namespace {

unsigned long Entorno(const char *Nombre, unsigned long Omision)
{
    const char *v = std::getenv(Nombre);
    return v && *v ? std::strtoul(v, nullptr, 10) : Omision;
}

std::string Texto(const std::vector<std::string> &Lineas)
{
    std::ostringstream s;
    for (const auto &l : Lineas)
        s << "  " << l << '\n';
    return s.str();
}

const Operacion kOperaciones[] = {Operacion::RegInsta, Operacion::Regimenes, Operacion::Periodo, Operacion::Generacion};

// Each round starts one child per save routine, each on a database of its own, and kills
// each at its own moment; the next round's child reports what it finds before it saves (one
// process at a time opens an embedded file, and starting one takes most of a round)
TEST(Matar, CadaGrabacionDejaUnEstadoEntero)
{
    const unsigned long rondas = Entorno("TZM_MATAR_VECES", 24);
    const auto semilla = static_cast<unsigned>(Entorno("TZM_MATAR_SEMILLA", std::random_device{}()));
    std::cout << "TZM_MATAR_SEMILLA=" << semilla << std::endl;
    std::mt19937 azar(semilla);

    struct Base {
        Operacion op;
        std::unique_ptr<BaseDePrueba> base = std::make_unique<BaseDePrueba>();
        unsigned long vistos[2] = {0, 0}, guardados = 0;
    };
    std::vector<Base> bases;
    for (Operacion op : kOperaciones) {
        bases.push_back({op});
        concurrencia::Estacion estacion(bases.back().base->parametros());
        concurrencia::Prepara(estacion, op);
    }   // closed: with the embedded engine only one process at a time opens the file

    // What a child found: the state left by the kill before it (round 0: the prepared state 0)
    auto revisa = [&](Base &B, concurrencia::Hijo &H, unsigned long Ronda) {
        const QStringList lineas = H.Lineas();
        const auto estado = std::find_if(lineas.begin(), lineas.end(),
                                         [](const QString &l) { return l.startsWith(QStringLiteral("ESTADO ")); });
        ASSERT_NE(estado, lineas.end()) << H.Errores().toStdString();
        if (*estado == QStringLiteral("ESTADO 0"))
            ++B.vistos[0];
        else if (*estado == QStringLiteral("ESTADO 1"))
            ++B.vistos[1];
        else
            ADD_FAILURE()
                << concurrencia::NombreDe(B.op) << ": tras la muerte " << Ronda << " (semilla " << semilla
                << ") no queda un estado entero:\n"
                << lineas.filter(QRegularExpression(QStringLiteral("^\\| "))).join(QLatin1Char('\n')).toStdString();
    };

    for (unsigned long ronda = 0; ronda < rondas && !HasFailure(); ++ronda) {
        std::vector<std::unique_ptr<concurrencia::Hijo>> hijos;
        for (Base &b : bases)
            hijos.push_back(std::make_unique<concurrencia::Hijo>(b.op, b.base->servidor(), "10", 0));
        for (std::size_t i = 0; i < bases.size(); ++i) {
            concurrencia::Hijo &hijo = *hijos[i];
            ASSERT_TRUE(hijo.EsperaLinea(QStringLiteral("LISTO"), 60000)) << hijo.Errores().toStdString();
            if (ronda > 0)
                revisa(bases[i], hijo, ronda);
            // Past a whole save or two now and then, then a moment anywhere in the next ones
            for (int k = std::uniform_int_distribution<int>(0, 2)(azar); k > 0; --k)
                ASSERT_TRUE(hijo.EsperaLinea(QStringLiteral("BIEN"), 60000))
                    << hijo.Lineas().join(QLatin1Char('\n')).toStdString() << hijo.Errores().toStdString();
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(azar)));
            hijo.Mata();
            for (const QString &l : hijo.Lineas()) {
                EXPECT_FALSE(l.startsWith(QStringLiteral("FALLA"))) << l.toStdString();
                bases[i].guardados += l == QStringLiteral("BIEN");
            }
        }
    }
    // The last kill, looked at here
    for (Base &b : bases) {
        concurrencia::Estacion estacion(b.base->parametros());
        const std::vector<std::string> leido = concurrencia::Lee(estacion.datos().DB_Datos, b.op);
        if (leido == concurrencia::Esperado(b.op, 0))
            ++b.vistos[0];
        else if (leido == concurrencia::Esperado(b.op, 1))
            ++b.vistos[1];
        else
            ADD_FAILURE() << concurrencia::NombreDe(b.op) << ": tras la última muerte no queda un estado entero:\n"
                          << Texto(leido);
        std::cout << concurrencia::NombreDe(b.op) << ": " << rondas << " muertes"
                  << (BaseDePrueba::contraServidor() ? " (servidor)" : " (embebido)") << ", " << b.guardados
                  << " grabaciones completas entre ellas; quedó el estado 0 " << b.vistos[0] << " veces, el 1 "
                  << b.vistos[1] << " veces" << std::endl;
    }
}

}   // namespace

namespace {

// Told to end (a desktop's shutdown, a supervisor, Ctrl+C, a closed terminal) in the middle of
// its saves, the program ends within a few seconds with the signal's status, and what is
// stored is one whole state. Before, the database client took SIGTERM and SIGINT for itself
// once connected: the process went on with dead connections.
TEST(Terminar, UnaSenalTerminaPronto)
{
    const auto semilla = static_cast<unsigned>(Entorno("TZM_MATAR_SEMILLA", std::random_device{}()));
    std::cout << "TZM_MATAR_SEMILLA=" << semilla << std::endl;
    std::mt19937 azar(semilla);
    const struct {
        Operacion op;
        int senal;
    } casos[] = {{Operacion::RegInsta, SIGTERM},
                 {Operacion::Periodo, SIGINT},
                 {Operacion::Generacion, SIGHUP},
                 {Operacion::Regimenes, SIGTERM}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(concurrencia::NombreDe(c.op)) + " " + std::to_string(c.senal));
        BaseDePrueba base;
        {
            concurrencia::Estacion estacion(base.parametros());
            concurrencia::Prepara(estacion, c.op);
        }
        concurrencia::Hijo hijo(c.op, base.servidor(), "10", 0, true);
        ASSERT_TRUE(hijo.EsperaLinea(QStringLiteral("LISTO"), 60000)) << hijo.Errores().toStdString();
        ASSERT_TRUE(hijo.EsperaLinea(QStringLiteral("BIEN"), 60000)) << hijo.Errores().toStdString();
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(azar)));
        hijo.Senal(c.senal);
        // Ended by its own handling (its status), not by the signal nor by the time limit
        EXPECT_EQ(hijo.Fin(30000), 128 + c.senal) << hijo.Errores().toStdString();
        for (const QString &l : hijo.Lineas())
            EXPECT_FALSE(l.startsWith(QStringLiteral("FALLA"))) << l.toStdString();
        concurrencia::Estacion estacion(base.parametros());
        const std::vector<std::string> leido = concurrencia::Lee(estacion.datos().DB_Datos, c.op);
        EXPECT_TRUE(leido == concurrencia::Esperado(c.op, 0) || leido == concurrencia::Esperado(c.op, 1))
            << Texto(leido);
    }
}

}   // namespace
