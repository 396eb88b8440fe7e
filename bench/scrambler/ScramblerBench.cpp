// Throughput of the stored-value scrambler on a field-sized value (50 bytes) and a large one
// (64 KiB). Texts are Spanish-looking CP1252 prose, so packing rarely finds runs.
#include "common/Scrambler.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

std::string Texto(std::size_t largo)
{
    static const std::string palabras[] = {"Escuela",
                                           "Secundaria",
                                           "T\xE9"
                                           "cnica",
                                           "N\xFAm.",
                                           "7",
                                           "Calle",
                                           "5",
                                           "de",
                                           "Mayo",
                                           "Col.",
                                           "Centro",
                                           "C.P.",
                                           "06000",
                                           "Tel.",
                                           "55-1234-5678"};
    std::mt19937 azar(7);
    std::uniform_int_distribution<std::size_t> cual(0, std::size(palabras) - 1);
    std::string t;
    while (t.size() < largo)
        t += palabras[cual(azar)] + ' ';
    t.resize(largo);
    return t;
}

void BM_ScrambleValue(benchmark::State &state)
{
    const std::string t = Texto(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ScrambleValue(t));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// One attempt with a fixed key: the cost of the four steps alone. The large text above almost
// always holds a line feed, so it also pays for the 500 attempts (each dropped at its first
// line feed).
void BM_ScrambleValueUnaClave(benchmark::State &state)
{
    const std::string t = Texto(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ScrambleValue(t, std::uint8_t{77}));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_UnscrambleValue(benchmark::State &state)
{
    const std::string t = Texto(static_cast<std::size_t>(state.range(0)));
    const std::string guardado = ScrambleValue(t);
    for (auto _ : state)
        benchmark::DoNotOptimize(UnscrambleValue(guardado));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}   // namespace

BENCHMARK(BM_ScrambleValue)->Arg(50)->Arg(64 * 1024);
BENCHMARK(BM_ScrambleValueUnaClave)->Arg(50)->Arg(64 * 1024);
BENCHMARK(BM_UnscrambleValue)->Arg(50)->Arg(64 * 1024);

BENCHMARK_MAIN();
