#!/usr/bin/env bash
# The program itself on a real X server, connected to a copy of a demo database through its
# connect step, typed as a user types it. Then:
#   SIGTERM ends it at once with status 143 and the database closed;
#   the X server going away ends it with a non-zero status and the database closed
# (before, once connected, the database client took SIGTERM for itself and the window stayed
# with dead connections; a lost display left the process spinning for ever).
# Arguments: the program and the demo database. Everything happens in a temporary folder.
set -u
PROGRAMA="$1"
DEMO="$2"
TMP="$(mktemp -d /tmp/tzm-senales.XXXXXX)"
XPID=""
PID=""
limpia() {
  [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$TMP"
}
trap limpia EXIT
falla() { echo "FALLA: $*" >&2; exit 1; }

# Nothing of the machine's settings is touched: registry and work folders are the test's own
mkdir -p "$TMP/xdg" "$TMP/run" "$TMP/bloqueo"
chmod 700 "$TMP/run"
export XDG_CONFIG_DIRS="$TMP/xdg" XDG_CONFIG_HOME="$TMP/xdg" XDG_RUNTIME_DIR="$TMP/run" HOME="$TMP"
export FIREBIRD_LOCK="$TMP/bloqueo" QT_QPA_PLATFORM=xcb
unset TZM_SALIR_AL_MOSTRAR

# The program holds the database file open
abierta() {
  ls -l "/proc/$PID/fd" 2>/dev/null | grep -qF "$1"
}

# Another engine opens the database: nothing keeps it locked
se_abre() {
  echo "SELECT 1 FROM RDB\$DATABASE;" | timeout 20 isql-fb -q -user SYSDBA "$1" >/dev/null 2>&1
}

# Starts X and the program, connects it to a copy of the demo; the program's pid in PID
arranca() {
  local base="$TMP/$1/PLANTEL.FDB" n
  mkdir -p "$TMP/$1"
  cp "$DEMO" "$base"
  # The X server picks a free display itself and says which: a display guessed from the lock
  # files can be taken by another server meanwhile, or held by one that was killed
  : >"$TMP/$1/pantalla"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$TMP/$1/pantalla" >/dev/null 2>&1 &
  XPID=$!
  for _ in $(seq 1 100); do [ -s "$TMP/$1/pantalla" ] && break; sleep 0.1; done
  n="$(tr -dc 0-9 <"$TMP/$1/pantalla")"
  [ -n "$n" ] || falla "el servidor X no arrancó"
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.2; done
  "$PROGRAMA" >"$TMP/$1/salida.txt" 2>&1 &
  PID=$!
  local ventana
  ventana="$(xdotool search --sync --onlyvisible --pid "$PID" 2>/dev/null | head -1)"
  [ -n "$ventana" ] || falla "la ventana no apareció: $(cat "$TMP/$1/salida.txt" 2>/dev/null)"
  # No window manager gives it the focus: as a click on the window would
  xdotool windowfocus --sync "$ventana"
  sleep 1
  # The focus starts in the path box: the path, Tab (to "Conectar") and Space (presses it)
  xdotool type --delay 5 "$base"
  xdotool key Tab
  sleep 0.3
  xdotool key space
  for _ in $(seq 1 40); do abierta "$base" && break; sleep 0.25; done
  abierta "$base" || falla "$1: el asistente no se conectó a $base"
  BASE="$base"
}

# Waits up to Segundos for the program to end; its status in ESTADO
espera_fin() {
  local s
  for s in $(seq 1 $(($1 * 10))); do
    if ! kill -0 "$PID" 2>/dev/null; then
      wait "$PID"
      ESTADO=$?
      PID=""
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# 1. SIGTERM, connected
arranca sigterm
kill -TERM "$PID"
espera_fin 15 || falla "SIGTERM: el asistente no terminó en 15 segundos"
[ "$ESTADO" -eq 143 ] || falla "SIGTERM: estado $ESTADO, se esperaba 143"
se_abre "$BASE" || falla "SIGTERM: la base no se abre después"
kill "$XPID" 2>/dev/null; wait "$XPID" 2>/dev/null; XPID=""
echo "SIGTERM con la base conectada: terminó con 143 y la base se abre después"

# 2. The X server goes away, connected
arranca sinpantalla
kill -9 "$XPID"; wait "$XPID" 2>/dev/null; XPID=""
espera_fin 20 || falla "sin pantalla: el asistente no terminó en 20 segundos"
[ "$ESTADO" -ne 0 ] || falla "sin pantalla: terminó con 0"
se_abre "$BASE" || falla "sin pantalla: la base no se abre después"
echo "Sin servidor X con la base conectada: terminó con $ESTADO y la base se abre después"
exit 0
