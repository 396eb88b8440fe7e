#!/usr/bin/env python3
"""What a screen reader receives from the wizard, read on the AT-SPI bus.

Started by arbol_accesible.sh inside its own X server and D-Bus session, with the program
already running. Keys go to the window as a keyboard user types them (xdotool); everything
else is read through AT-SPI, as a screen reader reads it: the accessible tree of the connect
page, the focus after each key, and the tree of the periods page. Exit status 0 when every
expected name and role is there.

Arguments: the program's pid and the path of the counting database to connect to.
"""
import signal
import subprocess
import sys
import time

import pyatspi

PID = int(sys.argv[1])
RUTA = sys.argv[2]
faltas = []


def falla(texto):
    faltas.append(texto)
    print("FALTA: " + texto, flush=True)


def espera(condicion, segundos, que):
    limite = time.monotonic() + segundos
    while time.monotonic() < limite:
        try:
            valor = condicion()
        except Exception:  # the tree changes while it is read
            valor = None
        if valor:
            return valor
        time.sleep(0.1)
    print("ABANDONO: no llegó " + que, flush=True)
    sys.exit(1)


def aplicacion():
    escritorio = pyatspi.Registry.getDesktop(0)
    for i in range(escritorio.childCount):
        app = escritorio.getChildAtIndex(i)
        if app is not None and app.get_process_id() == PID:
            return app
    return None


def visibles(raiz):
    """Every showing object under raiz: (depth, role, name, object)"""
    salida = []

    def recorre(acc, nivel):
        for i in range(acc.childCount):
            hijo = acc.getChildAtIndex(i)
            if hijo is None or not hijo.getState().contains(pyatspi.STATE_SHOWING):
                continue
            salida.append((nivel, hijo.getRoleName(), hijo.name, hijo))
            recorre(hijo, nivel + 1)

    recorre(raiz, 0)
    return salida


def lista(titulo, objetos):
    print("== " + titulo, flush=True)
    for nivel, rol, nombre, _ in objetos:
        print("  " * nivel + "[%s] %s" % (rol, nombre), flush=True)


def busca(objetos, rol, nombre):
    return [o for _, r, n, o in objetos if r == rol and n == nombre]


def exige(objetos, esperados, donde):
    for rol, nombre in esperados:
        if not busca(objetos, rol, nombre):
            falla("%s: no hay [%s] %r" % (donde, rol, nombre))


def etiquetado_por(acc):
    for rel in acc.getRelationSet():
        if rel.getRelationType() == pyatspi.RELATION_LABELLED_BY and rel.getNTargets() > 0:
            return rel.getTarget(0).name
    return None


def foco(app):
    """The control with the focus. Fresh states, not the client's cache; list entries left out:
    the current entry of a list says "focused" whether or not its list has the focus"""
    app.clear_cache()
    for _, rol, nombre, o in visibles(app):
        if rol != "list item" and o.getState().contains(pyatspi.STATE_FOCUSED):
            return (rol, nombre)
    return None


def tecla(*teclas):
    subprocess.run(["xdotool", "key", "--delay", "50"] + list(teclas), check=True, timeout=20)


def escribe(texto):
    subprocess.run(["xdotool", "type", "--delay", "5", texto], check=True, timeout=30)


def espera_foco(app, rol, nombre):
    espera(lambda: foco(app) == (rol, nombre), 15, "el foco a [%s] %r" % (rol, nombre))
    print("foco: [%s] %s" % (rol, nombre), flush=True)


def tabula_hasta(app, rol, nombre, veces=30):
    for _ in range(veces):
        if foco(app) == (rol, nombre):
            print("foco: [%s] %s" % (rol, nombre), flush=True)
            return
        tecla("Tab")
        time.sleep(0.1)
    espera_foco(app, rol, nombre)


signal.alarm(150)  # never hangs: the whole check ends within this
app = espera(aplicacion, 30, "el programa al bus de accesibilidad")
ventana = espera(lambda: [o for n, _, _, o in visibles(app) if n == 0], 30, "la ventana")[0]
print("ventana: [%s] %s" % (ventana.getRoleName(), ventana.name), flush=True)

# The connect page, as shown before anything is typed
conexion = espera(lambda: (lambda v: v if busca(v, "push button", "Conectar") else None)(visibles(app)),
                  30, "la página de conexión")
lista("Página de conexión", conexion)
exige(conexion, [("combo box", "Directorio de datos del Plantel :"),
                 ("push button", "Buscar el archivo de la base de datos"),
                 ("push button", "Conectar"), ("push button", "Probar"),
                 ("push button", "Respaldar"), ("push button", "Restaurar"),
                 ("text", "Nombre del Servidor"),
                 ("push button", "Anterior"), ("push button", "Siguiente"), ("push button", "Cancelar")],
      "conexión")
for rol, nombre, etiqueta in [("text", "Nombre del Servidor", "Nombre del Servidor"),
                              ("combo box", "Directorio de datos del Plantel :",
                               "Directorio de datos del Plantel :")]:
    for o in busca(conexion, rol, nombre):
        if etiquetado_por(o) != etiqueta:
            falla("conexión: [%s] %r no está etiquetado por %r (%r)" % (rol, nombre, etiqueta, etiquetado_por(o)))

# The focus starts in the path box (the box or its edit, both named as the box)
espera(lambda: (foco(app) or ("", ""))[1] == "Directorio de datos del Plantel :", 15, "el foco a la ruta")
print("foco: [%s] %s" % foco(app), flush=True)
# Keys, as a keyboard user: the path, Enter to "Conectar", Space on it, the server name, Tab
escribe(RUTA)
tecla("Return")
espera_foco(app, "push button", "Conectar")
tecla("space")
espera_foco(app, "text", "Nombre del Servidor")
escribe("CONTEO")
tecla("Tab")
espera_foco(app, "push button", "Siguiente")
tecla("space")

# The options page: "Definir periodos" with Down, then "Siguiente"
espera(lambda: busca(visibles(app), "radio button", "Definir periodos"), 15, "la página de opciones")
tabula_hasta(app, "radio button", "Datos de Instalación")
tecla("Down")
espera_foco(app, "radio button", "Definir periodos")
tabula_hasta(app, "push button", "Siguiente")
tecla("space")

# The periods page
periodos = espera(lambda: (lambda v: v if busca(v, "list", "Ciclos escolares disponibles") else None)(visibles(app)),
                  15, "la página de periodos")
lista("Página de periodos", periodos)
exige(periodos, [("text", "Clave periodo"), ("text", "Descripción"),
                 ("list", "Ciclos escolares disponibles"), ("list", "Ciclos del periodo"),
                 ("push button", "Agregar todos"), ("push button", "Agregar"),
                 ("push button", "Quitar"), ("push button", "Quitar todos"),
                 ("push button", "Eliminar"), ("push button", "Modificar"),
                 ("push button", "Aceptar"), ("push button", "Cancelar"), ("push button", "Consulta"),
                 ("push button", "Generar periodos por ciclo admvo."),
                 ("text", "Status"), ("text", "Fecha "), ("text", "Hora")],
      "periodos")
for _, rol, nombre, _ in periodos:
    if rol in ("push button", "text", "list", "combo box", "check box", "radio button") and not nombre.strip():
        falla("periodos: un [%s] sin nombre" % rol)

# "Agregar" (the record button; the move button of the same name is disabled while browsing),
# then Enter on the first available cycle moves it into the period
tabula_hasta(app, "push button", "Agregar")
tecla("space")
espera_foco(app, "text", "Clave periodo")
tabula_hasta(app, "list", "Ciclos escolares disponibles")
periodo = busca(visibles(app), "list", "Ciclos del periodo")[0]
antes = periodo.childCount
tecla("Return")
espera(lambda: periodo.childCount > antes, 10, "el ciclo movido con Enter")
print("Enter movió un ciclo: %d → %d entradas en «Ciclos del periodo»" % (antes, periodo.childCount), flush=True)
tabula_hasta(app, "push button", "Quitar todos")

print("FALTAS: %d" % len(faltas), flush=True)
sys.exit(1 if faltas else 0)
