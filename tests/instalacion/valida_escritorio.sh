#!/usr/bin/env bash
# valida_escritorio.sh <escritorio/ of the sources> <escritorio/ of the build>: the desktop
# entries, the MIME type and both AppStream files pass their validators without a remark.
set -euo pipefail
FUENTES=$1
BUILD=$2
fallo=0

for f in "$FUENTES"/*.desktop; do
  salida="$(desktop-file-validate "$f" 2>&1)" || fallo=1
  if [ -n "$salida" ]; then echo "$salida"; fallo=1; fi
done

for f in "$BUILD"/*.metainfo.xml; do
  # --no-net: the screenshots' addresses are checked for form, not fetched
  if ! appstreamcli validate --no-net --pedantic "$f"; then fallo=1; fi
done

# The MIME type compiles into a database of its own
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/mime/packages"
cp "$FUENTES/instalaplantel.xml" "$T/mime/packages/"
salida="$(XDG_DATA_DIRS="$T" update-mime-database "$T/mime" 2>&1)" || fallo=1
if [ -n "$salida" ]; then echo "$salida"; fallo=1; fi
grep -q "application/x-tzm-plantilla-qr2" "$T/mime/globs2" || { echo "*.qr2 no quedó registrado"; fallo=1; }

[ $fallo -eq 0 ] && echo "escritorio: todo válido"
exit $fallo
