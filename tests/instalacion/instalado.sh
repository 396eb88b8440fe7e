#!/usr/bin/env bash
# instalado.sh <build> <bindir> <shipped folder> <workstation folder> <demo database>
#
# The build installed into a temporary root (cmake --install with DESTDIR) and started from
# there by users who are not root: numeric users and a numeric administrators' group taken on
# with setpriv, so that nothing outside the temporary folder changes. The installed programs
# find their shipped and writable files in the installed places of that root, write nothing
# beside the programs, and two administrators share the workstation's list of databases.
set -euo pipefail
BUILD=$1
BINDIR=$2
COMPARTIDOS=$3
ESTACION_DIR=$4
DEMO=$5

if [ "$(id -u)" -ne 0 ]; then
  echo "Se necesita root para tomar otros usuarios: se omite"
  exit 77
fi

T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
chmod 755 "$T"
RAIZ="$T/raiz"
DESTDIR="$RAIZ" cmake --install "$BUILD" >/dev/null
BIN="$RAIZ$BINDIR"
SHIP="$RAIZ$COMPARTIDOS"
EST="$RAIZ$ESTACION_DIR"

# What the package's postinst does, with a group number in place of planteladmin
ADMINS=64500
A=64501      # administrator
B=64502      # another administrator
C=64503      # a user outside the group
chown root:$ADMINS "$EST"
chmod 2775 "$EST"
# The programs' folders open to everyone: a file written beside the programs would stay there
chmod 1777 "$BIN" "$SHIP" "$SHIP/REPORTES"

fallos=0
falla() { echo "FALLA: $*"; fallos=$((fallos + 1)); }

# como <uid> <groups or -> <command...>: the command as that user from their home folder, with
# an environment of their own (a private runtime folder) and offscreen windows; under the
# tracer of TRAZA when it is set
TRAZA=()
como() {
  local uid=$1 grupos=$2
  shift 2
  local casa="$T/casa$uid" sesion="$T/sesion$uid"
  mkdir -p "$casa" "$sesion"
  chown "$uid:$uid" "$casa" "$sesion"
  chmod 700 "$sesion"
  local g=(--clear-groups)
  [ "$grupos" != - ] && g=(--groups "$grupos")
  # A sanitized build's settings go through the wiped environment (its leak checker cannot run
  # under the trace)
  local san=()
  for v in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    if [ -n "${!v:-}" ]; then san+=("$v=${!v}"); fi
  done
  (cd "$casa" && env -i "${san[@]}" PATH="$BIN:/usr/bin:/bin" HOME="$casa" XDG_RUNTIME_DIR="$sesion" LANG=C.UTF-8 \
     QT_QPA_PLATFORM=offscreen TZM_SALIR_AL_MOSTRAR=1 \
     "${TRAZA[@]}" setpriv --reuid "$uid" --regid "$uid" "${g[@]}" --inh-caps=-all -- "$@")
}

# Lines of the trace of a successful call on a path (the path alone, no prefix match)
abrio() { grep -E "$1\(.*\"$2\"[^)]*\) = [0-9]" "$3" >/dev/null; }

touch "$T/marca"
sleep 1

# -- The command line: Spanish help naming the installed places of this root, and the version
for prog in registraclave respaldaplantel; do
  [ -x "$BIN/$prog" ] || { falla "no se instaló $BIN/$prog"; continue; }
  como $C - "$prog" --version | grep -Eq "^[A-Za-z]+ [0-9]" || falla "$prog --version"
  como $C - "$prog" --help | grep -q "^Uso: $prog" || falla "$prog --help no dice su uso"
done
for prog in instalaplantel disenareporte registraservidores; do
  [ -x "$BIN/$prog" ] || { falla "no se instaló $BIN/$prog"; continue; }
  como $C - "$prog" --version | grep -Eq "^[A-Za-z]+ [0-9]" || falla "$prog --version"
  ayuda="$(como $C - "$prog" --help)" || falla "$prog --help terminó con error"
  grep -q "^Uso: $prog" <<<"$ayuda" || falla "$prog --help no dice su uso"
  grep -qF "$EST/SERVER.TXT" <<<"$ayuda" || falla "$prog --help no nombra $EST/SERVER.TXT"
done
grep -qF "$SHIP/REPORTES/REP_ESTADO_RINS.QR2" <<<"$(como $C - instalaplantel --help)" \
  || falla "la ayuda del asistente no nombra la plantilla instalada"
grep -qF "$EST/ConfigMotor.cfg" <<<"$(como $C - instalaplantel --help)" \
  || falla "la configuración del motor no está en la carpeta de la estación"

# -- Two administrators share the list of databases; a user outside the group changes nothing
cp "$DEMO" "$T/demo.fdb"
como $A $ADMINS registraservidores "DEMO=$T/demo.fdb" || falla "el administrador A no pudo escribir la lista"
[ -f "$EST/SERVER.TXT" ] || falla "la lista no está en $EST"
[ "$(stat -c %g "$EST/SERVER.TXT")" = $ADMINS ] || falla "la lista no es del grupo de administradores"
[ "$(stat -c %A "$EST/SERVER.TXT" | cut -c6)" = w ] || falla "el grupo no puede escribir la lista: $(stat -c %A "$EST/SERVER.TXT")"
como $B $ADMINS registraservidores --agrega "OTRA=servidor:/datos/otra.fdb" || falla "el administrador B no pudo agregar a la lista de A"
[ "$(wc -l <"$EST/SERVER.TXT")" = 2 ] || falla "la lista no tiene las bases de A y de B"
antes="$(md5sum <"$EST/SERVER.TXT")"
if salida="$(como $C - registraservidores --agrega "AJENA=/tmp/x.fdb" 2>&1)"; then
  falla "un usuario fuera del grupo escribió la lista"
fi
grep -q "No se puede escribir el archivo" <<<"$salida" || falla "sin mensaje claro para el usuario fuera del grupo: $salida"
[ "$(md5sum <"$EST/SERVER.TXT")" = "$antes" ] || falla "la lista cambió"

# -- The scrambled password file: written from the standard input, for its owner and group only
printf 'Clave de A\n' | como $A $ADMINS registraclave "$EST" || falla "el administrador A no pudo escribir IBPASSENC.VAR"
[ "$(stat -c %a "$EST/IBPASSENC.VAR" 2>/dev/null)" = 640 ] || falla "IBPASSENC.VAR no es 640: $(stat -c %a "$EST/IBPASSENC.VAR" 2>&1)"
grep -q "Clave de A" "$EST/IBPASSENC.VAR" && falla "IBPASSENC.VAR guarda la contraseña sin cifrar"
rm -f "$EST/IBPASSENC.VAR"

# -- The wizard as administrator A and the designer as B: what they open, where they work
# One trace file per thread: no call split across the lines of two threads
TRAZA=(strace -ff -qq -e trace=%file -o "$T/asistente")
como $A $ADMINS instalaplantel || falla "el asistente instalado no arrancó"
cat "$T"/asistente.* >"$T/asistente.log"
abrio openat "$EST/SERVER.TXT" "$T/asistente.log" || falla "el asistente no leyó la lista de la estación"
abrio chdir "$EST" "$T/asistente.log" || falla "el asistente no trabaja en la carpeta de la estación"
grep -qF "\"$EST/TZMIMAGE.DAT\"" "$T/asistente.log" || falla "el asistente no buscó el esquema en la estación"
[ -d "$T/sesion$A/instalaplantel-firebird" ] || falla "sin carpeta de bloqueos del motor en la sesión de A"

TRAZA=(strace -ff -qq -e trace=%file -o "$T/disenador")
como $B $ADMINS disenareporte "$SHIP/REPORTES/REP_ESTADO_RINS.QR2" || falla "el diseñador instalado no arrancó"
cat "$T"/disenador.* >"$T/disenador.log"
TRAZA=()
abrio openat "$SHIP/REPORTES/REP_ESTADO_RINS.QR2" "$T/disenador.log" || falla "el diseñador no abrió la plantilla instalada"
grep -qF "\"$EST/TZMIMAGE.DAT\"" "$T/disenador.log" || falla "el diseñador no buscó el esquema en la estación"

# -- Nothing written beside the programs or among the shipped files
nuevos="$(find "$RAIZ" -newer "$T/marca" ! -path "$EST" ! -path "$EST/*")"
[ -z "$nuevos" ] || falla "se escribió fuera de la carpeta de la estación: $nuevos"

if [ $fallos -eq 0 ]; then
  echo "programas instalados: todo bien"
  exit 0
fi
echo "$fallos fallas"; exit 1
