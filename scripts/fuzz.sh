#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) with clang's libFuzzer, address and
# undefined-behaviour sanitizers, for the given seconds each, one job at a time:
#   scripts/fuzz.sh 180
#   scripts/fuzz.sh 60 plantilla numeros
# Builds in build-fuzz (apart from the ordinary build). Each target starts from its corpus in
# tests/fuzz/corpus/<target>/; what it learns stays in build-fuzz/corpus/<target>/, and an input
# that breaks a contract is kept in build-fuzz/hallazgos/<target>/. Prints the executions and the
# findings of each target; the exit status is 1 when any target found something.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
source "$RAIZ/scripts/comun.sh"

segundos="${1:-60}"
shift || true
TODOS=(scrambler servidores esquema plantilla archivo_var dirtemp numeros fechas texto)
if [ $# -gt 0 ]; then objetivos=("$@"); else objetivos=("${TODOS[@]}"); fi

# clang and its libFuzzer runtime come from Debian; only this script needs them
if ! command -v clang++ >/dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  echo "Instalando clang y libclang-rt-14-dev"
  apt_limpio apt-get update -qq || true
  apt_limpio apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi

FUZZ="$RAIZ/build-fuzz"
mkdir -p "$FUZZ/fblock"
export FIREBIRD_LOCK="$FUZZ/fblock"
export CCACHE_BASEDIR="$RAIZ" CCACHE_NOHASHDIR=true
# The build runs a picture tool built with the sanitizers: its exit-time allocations are Qt's
export ASAN_OPTIONS=detect_leaks=0
if [ ! -f "$FUZZ/build.ninja" ]; then
  cmake -S "$RAIZ" -B "$FUZZ" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTZM_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -fconstexpr-steps=100000000" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
cmake --build "$FUZZ" -j 2 --target "${objetivos[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
hallado=0
resumen=()
for o in "${objetivos[@]}"; do
  corpus="$FUZZ/corpus/$o"
  hallazgos="$FUZZ/hallazgos/$o"
  tmp="$FUZZ/tmp/$o"
  mkdir -p "$corpus" "$hallazgos" "$tmp"
  opciones=(-max_total_time="$segundos" -timeout=10 -print_final_stats=1 -artifact_prefix="$hallazgos/")
  [ -f "$RAIZ/tests/fuzz/$o.dict" ] && opciones+=(-dict="$RAIZ/tests/fuzz/$o.dict")
  echo "== $o ($segundos s)"
  registro="$FUZZ/$o.log"
  # The targets write only inside their temporary folder, itself inside build-fuzz
  set +e
  (cd "$tmp" && TMPDIR="$tmp" "$FUZZ/tests/fuzz/fuzz_$o" "${opciones[@]}" "$corpus" "$RAIZ/tests/fuzz/corpus/$o") \
    >"$registro" 2>&1
  estado=$?
  set -e
  ejecuciones="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$registro" | grep -o '[0-9]*$' | tail -1)"
  if [ $estado -eq 0 ]; then
    resultado="sin hallazgos"
  else
    hallado=1
    resultado="HALLAZGO (estado $estado): $(ls -t "$hallazgos" | head -1); ver $registro"
    grep -m3 -E "CONTRATO ROTO|ERROR: |runtime error" "$registro" || true
  fi
  resumen+=("$(printf '%-12s %12s ejecuciones  %s' "$o" "${ejecuciones:-?}" "$resultado")")
  rm -rf "$tmp"
done
echo "== Resumen"
printf '%s\n' "${resumen[@]}"
exit $hallado
