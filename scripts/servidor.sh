# Starts and stops a Firebird server on 127.0.0.1 for the server leg of ./test.
# Sourced. The server is the machine's own binary, run as the firebird user, but with a root
# folder of its own in a temporary directory: its own firebird.conf (a free port other than
# 3050, bound to 127.0.0.1), its own security database with a SYSDBA password drawn for this
# run (handed to the tests in TZM_PRUEBA_CLAVE) and its own lock folder. A server already
# running on the machine and the system's security database are left untouched.

FB_RAIZ_SISTEMA=/usr/lib/x86_64-linux-gnu/firebird/3.0
FB_SEGURIDAD_SISTEMA=/var/lib/firebird/3.0/system/security3.fdb
FB_DIR=""
FB_PID=""

puerto_libre() {
  local p
  for p in $(seq 3061 3199); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return 0; fi
  done
  return 1
}

inicia_servidor() {
  local puerto f
  puerto="$(puerto_libre)" || { echo "No hay un puerto libre para el servidor de pruebas" >&2; return 1; }
  FB_DIR="$(mktemp -d /tmp/tzm-servidor.XXXXXX)"
  for f in firebird.msg intl lib plugins UDF plugins.conf fbtrace.conf; do
    ln -s "$FB_RAIZ_SISTEMA/$f" "$FB_DIR/$f"
  done
  mkdir "$FB_DIR/bloqueo" "$FB_DIR/bloqueo-local"
  # A copy of the system's security database: only the copy gets this run's password
  cp "$FB_SEGURIDAD_SISTEMA" "$FB_DIR/security3.fdb"
  cat >"$FB_DIR/firebird.conf" <<EOF
UdfAccess = None
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $puerto
SecurityDatabase = $FB_DIR/security3.fdb
EOF
  cat >"$FB_DIR/databases.conf" <<EOF
security.db = $FB_DIR/security3.fdb
{
  RemoteAccess = false
}
EOF
  TZM_PRUEBA_CLAVE="$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n' | cut -c1-16)"
  export TZM_PRUEBA_CLAVE
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$TZM_PRUEBA_CLAVE" |
    env -i PATH=/usr/bin:/bin FIREBIRD="$FB_DIR" FIREBIRD_LOCK="$FB_DIR/bloqueo-local" \
      isql-fb -q -user SYSDBA "$FB_DIR/security3.fdb" >/dev/null
  chown -R firebird:firebird "$FB_DIR"
  chmod 755 "$FB_DIR"
  # A UTF-8 locale, as systemd gives the system's service: the server reads the file names it
  # is sent in its locale's character set, and refuses accented ones in the "C" locale
  runuser -u firebird -- sh -c 'echo $$ >"$1/servidor.pid"; exec env -i PATH=/usr/bin:/bin LANG=C.UTF-8 \
      FIREBIRD="$1" FIREBIRD_LOCK="$1/bloqueo" /usr/sbin/firebird' sh "$FB_DIR" \
    >"$FB_DIR/servidor.log" 2>&1 &
  for _ in $(seq 1 50); do
    if [ -s "$FB_DIR/servidor.pid" ] && (exec 3<>"/dev/tcp/127.0.0.1/$puerto") 2>/dev/null; then
      FB_PID="$(cat "$FB_DIR/servidor.pid")"
      export TZM_PRUEBA_SERVIDOR="127.0.0.1/$puerto"
      return 0
    fi
    sleep 0.2
  done
  echo "El servidor Firebird de pruebas no arrancó en el puerto $puerto:" >&2
  cat "$FB_DIR/servidor.log" >&2
  detiene_servidor
  return 1
}

detiene_servidor() {
  if [ -z "$FB_PID" ] && [ -n "$FB_DIR" ] && [ -s "$FB_DIR/servidor.pid" ]; then
    FB_PID="$(cat "$FB_DIR/servidor.pid")"
  fi
  if [ -n "$FB_PID" ]; then
    kill "$FB_PID" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$FB_PID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$FB_PID" 2>/dev/null || true
    FB_PID=""
  fi
  if [ -n "$FB_DIR" ]; then rm -rf "$FB_DIR"; FB_DIR=""; fi
  unset TZM_PRUEBA_SERVIDOR
}
