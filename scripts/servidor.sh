# Starts and stops a Firebird server on 127.0.0.1 for the server leg of ./test.
# Sourced; runs the server directly as the firebird user (no systemd), with a SYSDBA
# password drawn for this run and handed to the tests in TZM_PRUEBA_CLAVE.

FB_SEGURIDAD=/var/lib/firebird/3.0/system/security3.fdb
FB_PID=""

inicia_servidor() {
  pkill -u firebird -x firebird 2>/dev/null || true
  TZM_PRUEBA_CLAVE="$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n' | cut -c1-16)"
  export TZM_PRUEBA_CLAVE
  local bloqueo
  bloqueo="$(mktemp -d)"
  # The security database is opened embedded while no server runs
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$TZM_PRUEBA_CLAVE" |
    FIREBIRD_LOCK="$bloqueo" isql-fb -q -user SYSDBA "$FB_SEGURIDAD" >/dev/null
  rm -rf "$bloqueo"
  chown firebird:firebird "$FB_SEGURIDAD"
  mkdir -p /tmp/firebird && chown firebird:firebird /tmp/firebird
  runuser -u firebird -- env -i PATH=/usr/bin:/bin FIREBIRD_LOCK=/tmp/firebird /usr/sbin/firebird \
    >/tmp/firebird-servidor.log 2>&1 &
  FB_PID=$!
  for _ in $(seq 1 50); do
    if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then return 0; fi
    sleep 0.2
  done
  echo "El servidor Firebird no arrancó:" >&2
  cat /tmp/firebird-servidor.log >&2
  return 1
}

detiene_servidor() {
  if [ -n "$FB_PID" ]; then
    kill "$FB_PID" 2>/dev/null || true
    wait "$FB_PID" 2>/dev/null || true
    FB_PID=""
  fi
}
