#!/usr/bin/env bash
# The status report's row table against isql-fb running the same set-based statements, the
# period-by-period build, and the time to the first preview page.
# Usage: bench/reporte_estado/mide.sh [build folder]   (default: build)
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$(cd "${1:-$RAIZ/build}" && pwd)"
ninja -C "$BUILD" tzm_bench_reporte_estado >/dev/null
mkdir -p "$BUILD/fblock"
export FIREBIRD_LOCK="$BUILD/fblock"
SALIDA="$(mktemp)"
trap 'rm -f "$SALIDA"' EXIT
"$BUILD/bench/reporte_estado/tzm_bench_reporte_estado" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_out="$SALIDA" --benchmark_out_format=json
python3 - "$SALIDA" <<'PY'
import json, sys
datos = json.load(open(sys.argv[1]))
media = {b["run_name"].split("/min_time")[0].split("/iterations")[0].replace("/real_time", ""): b["real_time"]
         for b in datos["benchmarks"] if b.get("aggregate_name") == "mean"}
t, p, i, v = (media[k] for k in ("BM_LlenaTablaReporte", "BM_TablaPeriodoAPeriodo", "BM_IsqlTabla", "BM_PrimeraPagina"))
print(f"LlenaTablaReporte {t:.0f} ms; periodo a periodo {p:.0f} ms; isql-fb {i:.0f} ms; cociente {t / i:.2f}")
print(f"Hasta la primera página de la vista previa: {v:.0f} ms")
PY
