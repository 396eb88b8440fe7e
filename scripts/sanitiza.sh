#!/usr/bin/env bash
# Runs the whole suite built with the address and undefined-behaviour sanitizers (g++, Debug,
# no recovery from undefined behaviour): every suite with the embedded engine, the database
# suites again against the loopback Firebird server, and the fuzz corpus (the fuzz_* suites).
#   scripts/sanitiza.sh            # everything
#   scripts/sanitiza.sh -R plantel # only the suites ctest selects with these arguments
# Builds in build-san, apart from the ordinary build. Leaks are reported only for our own code:
# the suppressions name the system's libraries (fontconfig, D-Bus, X, the Firebird client and
# engine) and nothing else. The exit status is 1 when any suite fails.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
source "$RAIZ/scripts/comun.sh"
instala_paquetes

SAN="$RAIZ/build-san"
mkdir -p "$SAN/fblock"
export FIREBIRD_LOCK="$SAN/fblock"
export CCACHE_BASEDIR="$RAIZ" CCACHE_NOHASHDIR=true
banderas="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# The build runs a picture tool built with the sanitizers: its exit-time allocations are Qt's
export ASAN_OPTIONS=detect_leaks=0
if [ ! -f "$SAN/build.ninja" ]; then
  cmake -S "$RAIZ" -B "$SAN" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_CXX_FLAGS="$banderas" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
cmake --build "$SAN" -j "$(nproc)"

supresiones="$SAN/lsan.supp"
cat >"$supresiones" <<'EOF'
leak:libfontconfig
leak:libdbus
leak:libX11
leak:libxcb
leak:libfbclient
leak:libEngine12
leak:libyvalve
leak:libicu
leak:libQt6Gui
EOF
ubsan="$SAN/ubsan.supp"
# No suppression of undefined behaviour
: >"$ubsan"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$supresiones:print_suppressions=0"
export UBSAN_OPTIONS="suppressions=$ubsan:print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
cd "$SAN"
fallo=0
echo "== Pruebas con los sanitizadores (motor embebido) =="
# The installed programs run under strace there, and the leak checker cannot work under ptrace:
# that suite runs apart, with the address checks and without the leak check
ctest --output-on-failure -j "$(nproc)" -E '^programas_instalados$' "$@" || fallo=1
if [ $# -eq 0 ]; then
  ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
    ctest --output-on-failure -R '^programas_instalados$' || fallo=1
fi
source "$RAIZ/scripts/servidor.sh"
inicia_servidor
trap detiene_servidor EXIT
echo "== Pruebas de base de datos con los sanitizadores (servidor Firebird en 127.0.0.1) =="
ctest --output-on-failure -L db "$@" || fallo=1
detiene_servidor
trap - EXIT
exit $fallo
