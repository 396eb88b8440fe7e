#!/usr/bin/env bash
# crea_demo.sh CARPETA: the two demo campus databases, made once: DEMO.FDB follows the
# linear flow (TZM_CONTEOALU "N"), DEMOCONTEO.FDB the counting flow ("S"). A demo database
# that already exists keeps its data and is brought up to the present schema (actualiza.sql).
set -euo pipefail
dir="$(cd "$(dirname "$0")" && pwd)"
carpeta="$1"
mkdir -p "$carpeta"
for par in DEMO.FDB:N DEMOCONTEO.FDB:S; do
  base="$carpeta/${par%%:*}"
  if [ ! -f "$base" ]; then
    "$dir/crea_base.sh" "$base" demo "${par##*:}"
  elif ! isql-fb -q -b -ch NONE -i "$dir/actualiza.sql" "$base" >/dev/null 2>&1; then
    echo "Aviso: no se pudo poner al día $base (¿abierta por otro programa, o un ciclo en dos periodos?);" \
         "bórrela para que ./run la cree de nuevo" >&2
  fi
done
