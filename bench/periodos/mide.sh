#!/usr/bin/env bash
# The periods benchmarks on the large campus (embedded engine): the page's available-cycles
# load against isql-fb, the lookup dialog's steps against the bare procedure calls, and the
# engine's plans. Usage: bench/periodos/mide.sh [build folder]   (default: build)
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$(cd "${1:-$RAIZ/build}" && pwd)"
ninja -C "$BUILD" tzm_bench_periodos >/dev/null
mkdir -p "$BUILD/fblock"
export FIREBIRD_LOCK="$BUILD/fblock"
SALIDA="$(mktemp)"
trap 'rm -f "$SALIDA"' EXIT
"$BUILD/bench/periodos/tzm_bench_periodos" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$SALIDA" --benchmark_out_format=json >/dev/null
python3 - "$SALIDA" <<'PY'
import json, sys
datos = json.load(open(sys.argv[1]))
media = {b["run_name"].split("/min_time")[0]: b["real_time"] for b in datos["benchmarks"]
         if b.get("aggregate_name") == "median"}
c = media["BM_CargaCiclosDisponibles"]
i0, i10 = media["BM_IsqlCiclos/0"], media["BM_IsqlCiclos/10"]
isql = (i10 - i0) / 10
print(f"CargaCiclosDisponibles {c:.1f} ms; misma consulta por la capa {media['BM_CapaCiclosDisponibles']:.1f} ms; "
      f"isql-fb por consulta {isql:.1f} ms (proceso con una conexión {i0:.0f} ms); cociente {c / isql:.2f}")
for nombre in sorted(k for k in media if k.startswith("Dialogo/")):
    d, b = media[nombre], media["Capa/" + nombre[len("Dialogo/"):]]
    print(f"{nombre[len('Dialogo/'):]:22s} diálogo {d:7.2f} ms  llamadas {b:7.2f} ms  cociente {d / b:.2f}")
PY
BASE="$(ls "$BUILD"/banco/periodos_*.fdb | head -1)"
COPIA="$(mktemp -d)/planes.fdb"
cp "$BASE" "$COPIA"
{ echo "CONNECT '$COPIA' USER 'SYSDBA';"; cat "$RAIZ/bench/periodos/planes.sql"; } > "${COPIA%.fdb}.sql"
isql-fb -q -i "${COPIA%.fdb}.sql" 2>&1 | grep -v '^$'
rm -rf "$(dirname "$COPIA")"
