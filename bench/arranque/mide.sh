#!/usr/bin/env bash
# Start-up of InstalaPlantel against a minimal Qt window, as a ratio of mean times; for reference,
# the same ratio for a plain window with the controls of the wizard's first step.
# Usage: bench/arranque/mide.sh [build folder]   (default: build). Uses xvfb-run without a display.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$RAIZ/build}"
ninja -C "$BUILD" tzm_bench_arranque >/dev/null
SALIDA="$(mktemp)"
trap 'rm -f "$SALIDA"' EXIT
# The repetitions of the three programs are run in random order, mixed: this machine's speed drifts
# over seconds, and series run one after another put that drift into the ratio
BENCH=("$BUILD/bench/arranque/tzm_bench_arranque" --benchmark_filter=BM_Arranque --benchmark_repetitions=10
       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
       --benchmark_out="$SALIDA" --benchmark_out_format=json)
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  xvfb-run -a "${BENCH[@]}"
else
  "${BENCH[@]}"
fi
python3 - "$SALIDA" <<'PY'
import json, sys
datos = json.load(open(sys.argv[1]))
def agregado(nombre):
    return {b["run_name"].split("/")[1]: b["real_time"] for b in datos["benchmarks"]
            if b.get("aggregate_name") == nombre and b["run_name"].startswith("BM_Arranque/")}
media, mediana, cv = agregado("mean"), agregado("median"), agregado("cv")
m, t, p = media["VentanaMinima"], media["VentanaTextos"], media["InstalaPlantel"]
print(f"ventana minima {m:.1f} ms, InstalaPlantel {p:.1f} ms, cociente {p / m:.2f}")
print(f"referencia: ventana con los controles del primer paso {t:.1f} ms, cociente {t / m:.2f}")
# The spread: the medians and the variation within each series tell how much the machine's load
# moved the figures
print(f"cociente de las medianas {mediana['InstalaPlantel'] / mediana['VentanaMinima']:.2f}; variacion "
      + ", ".join(f"{n} {cv[n]:.0%}" for n in ("VentanaMinima", "VentanaTextos", "InstalaPlantel")))
PY
