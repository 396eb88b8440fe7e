# Shared by ./run and ./test: install what is missing, configure and build.
# Sourced, not run; expects RAIZ to be the repository folder.

PAQUETES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev
  libsoci-dev libboost-dev libfbclient2
  firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev
  xvfb xauth fonts-dejavu-core fonts-liberation2
  unzip poppler-utils
)

instala_paquetes() {
  local faltan=()
  for p in "${PAQUETES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
  done
  if [ ${#faltan[@]} -gt 0 ]; then
    echo "Instalando: ${faltan[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${faltan[@]}"
  fi
  # The package may have started a server of its own; the scripts start theirs when needed.
  if command -v systemctl >/dev/null 2>&1 && systemctl is-active -q firebird3.0 2>/dev/null; then
    systemctl stop firebird3.0 || true
  fi
}

# Embedded engine lock files stay inside the build folder, apart from any server's.
export FIREBIRD_LOCK="$RAIZ/build/fblock"

compila() {
  mkdir -p "$RAIZ/build/fblock"
  if [ ! -f "$RAIZ/build/build.ninja" ]; then
    cmake -S "$RAIZ" -B "$RAIZ/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$RAIZ/build" -j "$(nproc)"
}
