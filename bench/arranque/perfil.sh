#!/usr/bin/env bash
# Where the start-up of InstalaPlantel goes, against the minimal Qt window: instructions counted
# by callgrind (steady on a busy machine, unlike wall time) for the whole process up to the first
# paint, and the inclusive share of the program's start-up steps.
# Usage: bench/arranque/perfil.sh [build folder]   (default: build). Needs valgrind.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$RAIZ/build}"
ninja -C "$BUILD" InstalaPlantel tzm_ventana_minima >/dev/null
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mide() {
  QT_QPA_PLATFORM=offscreen TZM_SALIR_AL_MOSTRAR=1 FIREBIRD_LOCK="$TMP" \
    valgrind --tool=callgrind --callgrind-out-file="$TMP/$2" "$1" >/dev/null 2>&1
  callgrind_annotate --inclusive=yes --threshold=100 "$TMP/$2" 2>/dev/null
}
mide "$BUILD/bench/arranque/tzm_ventana_minima" minima >"$TMP/minima.txt"
mide "$BUILD/app/InstalaPlantel" plantel >"$TMP/plantel.txt"
total() { grep "PROGRAM TOTALS" "$1" | awk '{gsub(",", "", $1); print $1}'; }
m=$(total "$TMP/minima.txt"); p=$(total "$TMP/plantel.txt")
echo "instrucciones: ventana minima $m, InstalaPlantel $p, cociente $(python3 -c "print(f'{$p/$m:.2f}')")"
# Page faults too: on a virtual machine each first touch of a page can cost several microseconds
fallos() {
  python3 - "$1" "$TMP" <<'PY'
import os, sys
entorno = dict(os.environ, QT_QPA_PLATFORM="offscreen", TZM_SALIR_AL_MOSTRAR="1", FIREBIRD_LOCK=sys.argv[2])
nulo = os.open(os.devnull, os.O_WRONLY)
pid = os.posix_spawn(sys.argv[1], [sys.argv[1]], entorno, file_actions=[(os.POSIX_SPAWN_DUP2, nulo, 1), (os.POSIX_SPAWN_DUP2, nulo, 2)])
_, estado, uso = os.wait4(pid, 0)
print(uso.ru_minflt if estado == 0 else "?")
PY
}
echo "fallos de pagina: ventana minima $(fallos "$BUILD/bench/arranque/tzm_ventana_minima"), InstalaPlantel $(fallos "$BUILD/app/InstalaPlantel")"
echo "pasos de InstalaPlantel (inclusivo):"
for f in '_dl_start ' 'AplicacionTzm::AplicacionTzm' 'TDm_Sistema::TDm_Sistema()' 'Ui_TFo_Registrar::setupUi' \
         'QFontDatabasePrivate::ensureFontDatabase' 'TFo_Registrar::FormCreate' 'TFo_Registrar::FormShow' \
         'CargaEsquema()' 'MensajePer()' 'AplicaEsquema(QWidget' 'QApplication::exec()'; do
  { grep -F "$f" "$TMP/plantel.txt" || true; } | head -1 | awk -v f="$f" '{gsub(",", "", $1); printf "  %-42s %12s\n", f, $1}'
done
