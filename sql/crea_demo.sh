#!/usr/bin/env bash
# crea_demo.sh CARPETA: the two demo campus databases, made once: DEMO.FDB follows the
# linear flow (TZM_CONTEOALU "N"), DEMOCONTEO.FDB the counting flow ("S").
set -euo pipefail
dir="$(cd "$(dirname "$0")" && pwd)"
carpeta="$1"
mkdir -p "$carpeta"
[ -f "$carpeta/DEMO.FDB" ] || "$dir/crea_base.sh" "$carpeta/DEMO.FDB" demo N
[ -f "$carpeta/DEMOCONTEO.FDB" ] || "$dir/crea_base.sh" "$carpeta/DEMOCONTEO.FDB" demo S
