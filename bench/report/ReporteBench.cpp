// A 200-page status report: the shipped template, its loop band printed once per row with all
// five cells filled and their look changed row to row, as the program's handler does.
//   Composicion: layout only.     PDF: layout and rendering to a PDF in memory.
//   PintaPDF: rendering an already laid-out document.
#include "report/Pintor.h"
#include "report/Plantilla.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

using namespace reporte;

namespace {

// Verifica fails any run whose document does not have exactly this many pages. The page rate
// counters are also this value times the iterations.
constexpr int kPaginas = 200;
// First page: (242.4 - 100) / 5 = 28 rows under the title; then 48 rows a page.
constexpr int kRenglones = 28 + (kPaginas - 1) * 48;

// The function-local static reads the template only on the first call, so later iterations do not
// pay for reading the file.
const Reporte &Plantilla()
{
    static const Reporte rep = LeePlantilla(QStringLiteral(TZM_FUENTES "/resources/REPORTES/REP_ESTADO_RINS.QR2"));
    return rep;
}

ManejadorBanda Manejador()
{
    // The returned handler changes the band in the event before it prints, once for each time the
    // band is printed.
    return [](EventoBanda &ev) {
        if (ev.banda.nombre == QStringLiteral("BANDA_TITULO")) {
            for (Etiqueta &e : ev.banda.etiquetas)
                if (e.texto.isEmpty())
                    e.texto = QStringLiteral("Valor de %1").arg(e.nombre);
            // This is set while the title band prints, before the loop band runs, so the loop band
            // prints kRenglones times: 28 + 199 × 48 = 9580.
            ev.reporte.BuscaBanda(u"BANDA_REPETIR")->vecesImprime = kRenglones;
        } else if (ev.banda.nombre == QStringLiteral("BANDA_REPETIR")) {
            // Rows 0, 6, 12, … are bold headers ("Columna 1"…). The rest hold data, such as row 7
            // column 2 → "Dato 2 del renglón 7", so the font and text change every row.
            const bool encabezado = ev.vez % 6 == 0;
            for (int c = 0; c < 5; ++c) {
                Etiqueta *e = ev.BuscaEtiqueta(QStringLiteral("ColDato%1").arg(c + 1));
                e->fuente.negrita = encabezado;
                e->texto = encabezado ? QStringLiteral("Columna %1").arg(c + 1)
                                      : QStringLiteral("Dato %1 del renglón %2").arg(c + 1).arg(ev.vez);
            }
        }
    };
}

Documento Compone()
{
    return ComponeReporte(Plantilla(), Manejador());
}

QByteArray Pdf(const Documento &doc)
{
    QByteArray datos;
    QBuffer buffer(&datos);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        ImprimeDocumento(doc, pdf);
    }
    return datos;
}

bool Verifica(benchmark::State &state, const Documento &doc)
{
    // A template or layout change that alters the page count stops the benchmark with an error
    // instead of giving a misleading rate.
    if (int(doc.paginas.size()) != kPaginas) {
        state.SkipWithError("the report does not have 200 pages");
        return false;
    }
    return true;
}

void BM_Composicion(benchmark::State &state)
{
    for (auto _ : state) {
        Documento doc = Compone();
        if (!Verifica(state, doc))
            return;
        benchmark::DoNotOptimize(doc);
    }
    state.counters["paginas/s"] = benchmark::Counter(double(kPaginas) * state.iterations(),
                                                     benchmark::Counter::kIsRate);
}

void BM_PDF(benchmark::State &state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        const Documento doc = Compone();
        if (!Verifica(state, doc))
            return;
        // Only the size from the last iteration is kept, so "KiB" is the size of one PDF.
        bytes = Pdf(doc).size();
    }
    state.counters["paginas/s"] = benchmark::Counter(double(kPaginas) * state.iterations(),
                                                     benchmark::Counter::kIsRate);
    state.counters["KiB"] = double(bytes) / 1024;
}

void BM_PintaPDF(benchmark::State &state)
{
    // Layout happens once, outside the timed loop, so only rendering is measured.
    const Documento doc = Compone();
    if (!Verifica(state, doc))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(Pdf(doc));
    state.counters["paginas/s"] = benchmark::Counter(double(kPaginas) * state.iterations(),
                                                     benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Composicion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PDF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PintaPDF)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);   // fonts for measuring and painting
    benchmark::Initialize(&argc, argv);
    // Unrecognised command-line options end the program with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
