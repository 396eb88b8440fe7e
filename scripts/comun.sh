# Shared by ./run and ./test: install what is missing, configure and build.
# Sourced, not run; expects RAIZ to be the repository folder.

PAQUETES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev qt6-translations-l10n
  firebird-dev libfbclient2
  firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev
  xvfb xauth fonts-dejavu-core fonts-liberation2
  unzip poppler-utils xdotool
  desktop-file-utils appstream shared-mime-info strace
  dbus-daemon at-spi2-core python3-pyatspi
)

# apt-get and dpkg run with an environment of their own: the maintainer scripts of the
# Firebird packages run isql-fb, and a variable of ours (FIREBIRD_LOCK pointing into a build
# folder that does not exist yet) made them fail and left the server package half-configured.
apt_limpio() {
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

paquetes_faltantes() {
  local p
  for p in "${PAQUETES[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -qx "install ok installed" || echo "$p"
  done
}

instala_paquetes() {
  local faltan
  mapfile -t faltan < <(paquetes_faltantes)
  if [ ${#faltan[@]} -gt 0 ]; then
    echo "Instalando: ${faltan[*]}"
    # A package left half-configured by an earlier failed run is finished first
    apt_limpio dpkg --configure -a || true
    apt_limpio apt-get update -qq || true
    if ! apt_limpio apt-get install -y -qq --no-install-recommends "${faltan[@]}"; then
      apt_limpio apt-get install -y -qq -f || true
    fi
    mapfile -t faltan < <(paquetes_faltantes)
    if [ ${#faltan[@]} -gt 0 ]; then
      echo "No se pudieron instalar estos paquetes: ${faltan[*]}" >&2
      echo "Revise la salida de apt-get de arriba y vuelva a intentarlo." >&2
      return 1
    fi
  fi
}

compila() {
  mkdir -p "$RAIZ/build/fblock"
  # Embedded engine lock files stay inside the build folder, apart from any server's
  export FIREBIRD_LOCK="$RAIZ/build/fblock"
  # The compiler cache keys on paths relative to the clone, so a second clone reuses it
  export CCACHE_BASEDIR="$RAIZ" CCACHE_NOHASHDIR=true
  if [ ! -f "$RAIZ/build/build.ninja" ]; then
    cmake -S "$RAIZ" -B "$RAIZ/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  fi
  cmake --build "$RAIZ/build" -j "$(nproc)"
}
