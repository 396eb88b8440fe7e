#!/usr/bin/env bash
# What a screen reader receives from the program: the wizard started with accessibility on, in
# an X server and a D-Bus session of its own with the AT-SPI bus, connected by keys to a copy of
# a demo database set to the counting flow and taken to the periods page. arbol_accesible.py
# lists the accessible tree of the connect page and of the periods page and checks names, roles
# and where the focus goes.
# Arguments: the program and the demo database. Everything happens in a temporary folder.
set -u
AQUI="$(cd "$(dirname "$0")" && pwd)"

if [ "${1:-}" = "--dentro" ]; then
  # Inside xvfb-run and dbus-run-session
  PROGRAMA="$2"
  BASE="$3"
  export QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$TMP/bus.txt" 2>&1 &
  BUS=$!
  "$PROGRAMA" >"$TMP/salida.txt" 2>&1 &
  PID=$!
  trap 'kill -9 $PID 2>/dev/null; kill $BUS 2>/dev/null; wait 2>/dev/null' EXIT
  ventana="$(timeout 30 xdotool search --sync --onlyvisible --pid "$PID" 2>/dev/null | head -1)"
  if [ -z "$ventana" ]; then
    echo "FALLA: la ventana no apareció: $(cat "$TMP/salida.txt")" >&2
    exit 1
  fi
  # No window manager gives it the focus: as a click on the window would
  xdotool windowfocus --sync "$ventana"
  sleep 0.5
  # The system's Python, where the distribution puts pyatspi (not one earlier in PATH)
  timeout 160 /usr/bin/python3 "$AQUI/arbol_accesible.py" "$PID" "$BASE"
  estado=$?
  [ $estado -eq 0 ] || { echo "-- salida del programa:"; cat "$TMP/salida.txt"; }
  exit $estado
fi

PROGRAMA="$1"
DEMO="$2"
TMP="$(mktemp -d /tmp/tzm-accesible.XXXXXX)"
trap 'rm -rf "$TMP"' EXIT
# Nothing of the machine's settings is touched: registry and work folders are the check's own
mkdir -p "$TMP/xdg" "$TMP/run" "$TMP/bloqueo" "$TMP/conteo"
chmod 700 "$TMP/run"
export TMP XDG_CONFIG_DIRS="$TMP/xdg" XDG_CONFIG_HOME="$TMP/xdg" XDG_RUNTIME_DIR="$TMP/run" HOME="$TMP"
export FIREBIRD_LOCK="$TMP/bloqueo"
unset TZM_SALIR_AL_MOSTRAR DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

BASE="$TMP/conteo/PLANTEL.FDB"
cp "$DEMO" "$BASE"
# The counting flow, which has the periods page
echo "UPDATE CONFIGURACION SET VALOR = 'S' WHERE MODULO = 1 AND NOMBREPARAMETRO = 'TZM_CONTEOALU'; COMMIT;" \
  | timeout 30 isql-fb -q -user SYSDBA "$BASE" || { echo "FALLA: no se pudo preparar $BASE" >&2; exit 1; }

cd "$TMP" || exit 1
# The X server picks a free display itself and says which (xvfb-run -a guesses one from the lock
# files, and another check started at the same time can take it meanwhile)
XPID=""
trap 'cd /; [ -n "$XPID" ] && kill "$XPID" 2>/dev/null; wait 2>/dev/null; rm -rf "$TMP"' EXIT
: >"$TMP/pantalla"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$TMP/pantalla" >/dev/null 2>&1 &
XPID=$!
for _ in $(seq 1 100); do [ -s "$TMP/pantalla" ] && break; sleep 0.1; done
n="$(tr -dc 0-9 <"$TMP/pantalla")"
[ -n "$n" ] || { echo "FALLA: el servidor X no arrancó" >&2; exit 1; }
export DISPLAY=":$n"
timeout -k 5 200 dbus-run-session -- "$AQUI/$(basename "$0")" --dentro "$PROGRAMA" "$BASE"
