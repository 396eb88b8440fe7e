#!/usr/bin/env bash
# Conecta on the demo database against isql-fb running the same statements, as a ratio of
# mean times (embedded engine). Usage: bench/conecta/mide.sh [build folder]   (default: build)
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$(cd "${1:-$RAIZ/build}" && pwd)"
ninja -C "$BUILD" tzm_bench_conecta >/dev/null
mkdir -p "$BUILD/fblock"
export FIREBIRD_LOCK="$BUILD/fblock"
SALIDA="$(mktemp)"
trap 'rm -f "$SALIDA"' EXIT
"$BUILD/bench/conecta/tzm_bench_conecta" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$SALIDA" --benchmark_out_format=json
python3 - "$SALIDA" <<'PY'
import json, sys
datos = json.load(open(sys.argv[1]))
media = {b["run_name"]: b["real_time"] for b in datos["benchmarks"] if b.get("aggregate_name") == "mean"}
clave = lambda n: media[f"{n}/min_time:2.000/real_time"]
c, a, i = clave("BM_Conecta"), clave("BM_AbreYCierra"), clave("BM_IsqlMismasConsultas")
d = clave("BM_AttachDesnudo")
print(f"Conecta {c:.2f} ms (de ellos abrir y cerrar {a:.2f} ms), isql-fb {i:.2f} ms, cociente {c / i:.2f}")
print(f"Abrir y cerrar por la capa {a:.2f} ms, con el cliente desnudo {d:.2f} ms, cociente {a / d:.2f}")
PY
