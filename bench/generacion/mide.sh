#!/usr/bin/env bash
# CuentaInscritos and GeneraPeriodos against isql-fb, as ratios of mean times, and the plans the
# engine chose. The campuses are generated once into the build folder (about half a minute for
# the million enrolments). Usage: bench/generacion/mide.sh [build folder]   (default: build)
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$(cd "${1:-$RAIZ/build}" && pwd)"
ninja -C "$BUILD" tzm_bench_generacion >/dev/null
mkdir -p "$BUILD/fblock"
export FIREBIRD_LOCK="$BUILD/fblock"
PROGRAMA="$BUILD/bench/generacion/tzm_bench_generacion"
SALIDA="$(mktemp)"
trap 'rm -f "$SALIDA"' EXIT
echo "Planes:"
"$PROGRAMA" --planes
"$PROGRAMA" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$SALIDA" --benchmark_out_format=json
python3 - "$SALIDA" <<'PY'
import json, sys
datos = json.load(open(sys.argv[1]))
media = {b["run_name"].split("/min_time")[0].split("/iterations")[0].replace("/real_time", ""): b["real_time"]
         for b in datos["benchmarks"] if b.get("aggregate_name") == "mean"}
c, i1, i101 = media["BM_CuentaInscritos"], media["BM_IsqlCuenta/1"], media["BM_IsqlCuenta/101"]
por_consulta = (i101 - i1) / 100
print(f"CuentaInscritos {c:.2f} ms; isql-fb la misma unión {por_consulta:.2f} ms por consulta "
      f"({i1:.1f} ms con arranque); cociente {c / por_consulta:.2f}")
print(f"Subconsulta correlacionada en isql-fb: {media['BM_IsqlCuentaCorrelacionada']:.0f} ms")
g, ig = media["BM_GeneraPeriodos"], media["BM_IsqlGenera"]
print(f"GeneraPeriodos {g:.0f} ms; isql-fb los mismos INSERT {ig:.0f} ms; cociente {g / ig:.2f}")
PY
