#!/usr/bin/env bash
# Builds the Debian package on a fresh machine and checks it with lintian:
#   scripts/paquete.sh [carpeta]      (the .deb is left in carpeta, by default ./paquete)
# Installs the packaging tools and the build dependencies of debian/control, builds a copy of
# the sources outside the work tree (which stays as it is) and runs lintian on the result.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
source "$RAIZ/scripts/comun.sh"
SALIDA="$(mkdir -p "${1:-$RAIZ/paquete}" && cd "${1:-$RAIZ/paquete}" && pwd)"

HERRAMIENTAS=(dpkg-dev debhelper fakeroot lintian)
apt_limpio dpkg --configure -a || true
apt_limpio apt-get update -qq || true
apt_limpio apt-get install -y -qq --no-install-recommends "${HERRAMIENTAS[@]}"
apt_limpio apt-get build-dep -y -qq "$RAIZ"

# The sources the repository tracks (with uncommitted changes), without any build folder
COPIA="$(mktemp -d)"
trap 'rm -rf "$COPIA"' EXIT
mkdir "$COPIA/instalaplantel"
git -C "$RAIZ" ls-files -z --cached --others --exclude-standard |
  tar -C "$RAIZ" --null --no-recursion --ignore-failed-read -T - -cf - 2>/dev/null |
  tar -xf - -C "$COPIA/instalaplantel"
(cd "$COPIA/instalaplantel" && env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$COPIA" LANG=C.UTF-8 \
  DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -b -us -uc)
cp "$COPIA"/*.deb "$COPIA"/*.buildinfo "$COPIA"/*.changes "$SALIDA"/
echo "== Paquete =="
ls -l "$SALIDA"/*.deb
echo "== lintian =="
# Informational and pedantic tags shown too; an error or a warning fails the script
lintian --fail-on error,warning --display-info --pedantic "$SALIDA"/*.changes
echo "lintian: sin errores ni avisos"
