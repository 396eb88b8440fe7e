// Whole-process start-up: from starting the program to its main window painted, against a
// minimal Qt program that shows one empty window (and, for reference, a plain window with the
// controls of the wizard's first step). All end themselves once painted
// (TZM_SALIR_AL_MOSTRAR=1). Run under a display, or with QT_QPA_PLATFORM=offscreen;
// bench/arranque/mide.sh runs both and prints the ratio.
#include "startup/Dm_Sistema.h"

#include <QDir>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

void ejecuta(const char *programa)
{
    char *argv[] = {const_cast<char *>(programa), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, programa, nullptr, nullptr, argv, environ) != 0)
        throw std::runtime_error(std::string("cannot start ") + programa);
    int estado = 0;
    waitpid(pid, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        throw std::runtime_error(std::string(programa) + " failed");
}

void BM_Arranque(benchmark::State &state, const char *programa)
{
    setenv("TZM_SALIR_AL_MOSTRAR", "1", 1);
    ejecuta(programa);   // warm the file cache once
    for (auto _ : state)
        ejecuta(programa);
}

// The part of the start-up that is ours: creating the main data module, pictures included.
void BM_CreaDmSistema(benchmark::State &state)
{
    const QString inicial = QDir::currentPath();
    for (auto _ : state) {
        TDm_Sistema dm;
        benchmark::DoNotOptimize(dm.Png_Ejecuta.data());
        QGuiApplication::restoreOverrideCursor();
        QDir::setCurrent(inicial);
    }
}

}   // namespace

BENCHMARK_CAPTURE(BM_Arranque, VentanaMinima, TZM_VENTANA_MINIMA)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_Arranque, VentanaTextos, TZM_VENTANA_TEXTOS)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_Arranque, InstalaPlantel, TZM_INSTALA_PLANTEL)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

BENCHMARK(BM_CreaDmSistema)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
