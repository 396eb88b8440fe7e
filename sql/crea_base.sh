#!/usr/bin/env bash
# crea_base.sh DESTINO [demo] [S|N]
# Creates a campus database at DESTINO with the embedded engine: the schema, and with "demo"
# the demo data, whose TZM_CONTEOALU parameter takes the third argument (N by default).
# The file is built under a temporary name and renamed, so an interrupted run leaves nothing.
set -euo pipefail
dir="$(cd "$(dirname "$0")" && pwd)"
destino="$1"; datos="${2:-}"; conteo="${3:-N}"
case "$conteo" in S|N) ;; *) echo "conteo debe ser S o N" >&2; exit 2 ;; esac
tmp="$destino.nuevo.fdb"
guion="$(mktemp)"
trap 'rm -f "$guion"' EXIT
rm -f "$tmp"
mkdir -p "$(dirname "$destino")"
# isql reads a script file byte for byte; through a pipe it drops the bytes above 127
{
  printf "CREATE DATABASE '%s' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET NONE;\n" "$tmp"
  cat "$dir/schema.sql"
  if [ "$datos" = demo ]; then
    cat "$dir/demo.sql"
    printf "INSERT INTO CONFIGURACION VALUES (1, 0, 714, 'TZM_CONTEOALU', '%s');\nCOMMIT;\n" "$conteo"
  fi
} > "$guion"
isql-fb -q -b -ch NONE -i "$guion" >/dev/null
mv -f "$tmp" "$destino"
