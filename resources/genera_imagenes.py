#!/usr/bin/env python3
"""Draws the button pictures (20x20) and the large icons (42x42) as SVG, and the resource file.

The colour scheme recolours every pixel of a picture and keeps its transparency, so each picture
is a one-colour shape whose meaning lies in its outline alone. The indices the windows use get
their meaning (yes, no, search, paging, exit, connect, forward, back); every other index gets a
plain shape with a cut-out pattern, no two alike.

Run from any folder: python3 resources/genera_imagenes.py  (rewrites resources/imagenes/ and
resources/imagenes.qrc).
"""
import math
import os

AQUI = os.path.dirname(os.path.abspath(__file__))
CARPETA = os.path.join(AQUI, "imagenes")
TOTAL_BOTONES = 104


def svg(tam, cuerpo):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{tam}" height="{tam}" '
            f'viewBox="0 0 {tam} {tam}">\n{cuerpo}\n</svg>\n')


def poligono(puntos):
    return "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in puntos) + " Z"


def circulo(cx, cy, r):
    return (f"M{cx - r:.2f} {cy:.2f} a{r:.2f} {r:.2f} 0 1 0 {2 * r:.2f} 0 "
            f"a{r:.2f} {r:.2f} 0 1 0 {-2 * r:.2f} 0 Z")


def rect(x, y, w, h):
    return poligono([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])


def regular(n, cx, cy, r, giro=0.0):
    return poligono([(cx + r * math.cos(giro + 2 * math.pi * i / n),
                      cy + r * math.sin(giro + 2 * math.pi * i / n)) for i in range(n)])


def trazo(d, color, ancho):
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{ancho}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def relleno(d, color):
    return f'<path d="{d}" fill="{color}" fill-rule="evenodd"/>'


# ---- pictures with a meaning -------------------------------------------------------------

VERDE, ROJO, AZUL, GRIS = "#2e7d32", "#c62828", "#1565c0", "#455a64"


def flecha(derecha, color):
    pts = [(2, 8), (10, 8), (10, 3.5), (18, 10), (10, 16.5), (10, 12), (2, 12)]
    if not derecha:
        pts = [(20 - x, y) for x, y in pts]
    return relleno(poligono(pts), color)


def triangulo(derecha, x0, x1):
    pts = [(x0, 3.5), (x1, 10), (x0, 16.5)] if derecha else [(x1, 3.5), (x0, 10), (x1, 16.5)]
    return poligono(pts)


SIGNIFICADO = {
    3: ("si / aceptar", trazo("M3.5 10.5 L8 15 L16.5 4.5", VERDE, 3.2)),
    4: ("no / cancelar", trazo("M4.5 4.5 L15.5 15.5 M15.5 4.5 L4.5 15.5", ROJO, 3.2)),
    21: ("buscar", trazo(circulo(8.5, 8.5, 5), AZUL, 2.4)
         + trazo("M12.3 12.3 L17 17", AZUL, 3.4)),
    23: ("primera pagina", relleno(rect(3, 3.5, 2.6, 13) + " " + triangulo(False, 6.5, 16.5), AZUL)),
    24: ("pagina anterior", relleno(triangulo(False, 5, 15), AZUL)),
    25: ("pagina siguiente", relleno(triangulo(True, 5, 15), AZUL)),
    26: ("ultima pagina", relleno(triangulo(True, 3.5, 13.5) + " " + rect(14.4, 3.5, 2.6, 13), AZUL)),
    27: ("cancelar / salir",   # an open door and an arrow leaving through it
         trazo("M9 3 L3 3 L3 17 L9 17", ROJO, 2)
         + relleno(poligono([(6, 8.6), (12.5, 8.6), (12.5, 5), (18.5, 10), (12.5, 15),
                             (12.5, 11.4), (6, 11.4)]), ROJO)),
    28: ("conectar",   # a plug: two prongs, body, cable
         relleno(rect(6, 1.5, 2.2, 5) + " " + rect(11.8, 1.5, 2.2, 5), GRIS)
         + relleno("M4 6.5 L16 6.5 L16 10 Q16 13.5 12.5 13.5 L7.5 13.5 Q4 13.5 4 10 Z", GRIS)
         + trazo("M10 13.5 L10 16 Q10 18.5 13 18.5 L17 18.5", GRIS, 2)),
    36: ("adelante", flecha(True, VERDE)),
    38: ("atras", flecha(False, VERDE)),
}

# ---- plain pictures: an outline with a cut-out pattern -----------------------------------

CONTORNOS = [
    lambda: circulo(10, 10, 8.5),
    lambda: rect(2, 2, 16, 16),
    lambda: regular(4, 10, 10, 9.2),                       # diamond
    lambda: regular(6, 10, 10, 9, math.pi / 6),            # hexagon
    lambda: "M6 4 L14 4 A6 6 0 0 1 14 16 L6 16 A6 6 0 0 1 6 4 Z",   # pill
    lambda: regular(5, 10, 10.8, 9.2, -math.pi / 2),       # pentagon
    lambda: regular(3, 10, 11.6, 9.8, -math.pi / 2),       # triangle
    lambda: "M2 6 Q2 2 6 2 L14 2 Q18 2 18 6 L18 14 Q18 18 14 18 L6 18 Q2 18 2 14 Z",
]

def mas(cx, cy, a, b):
    return poligono([(cx - b, cy - a), (cx + b, cy - a), (cx + b, cy - b), (cx + a, cy - b),
                     (cx + a, cy + b), (cx + b, cy + b), (cx + b, cy + a), (cx - b, cy + a),
                     (cx - b, cy + b), (cx - a, cy + b), (cx - a, cy - b), (cx - b, cy - b)])


HUECOS = [
    lambda: "",
    lambda: circulo(10, 11, 2.2),
    lambda: rect(6, 10, 8, 2),
    lambda: rect(9, 6.5, 2, 8),
    lambda: mas(10, 11, 3.6, 1.1),
    lambda: circulo(10, 11, 4) + " " + circulo(10, 11, 2.2),   # a ring: evenodd fills the middle
    lambda: circulo(7.3, 11, 1.5) + " " + circulo(12.7, 11, 1.5),
    lambda: circulo(10, 8.3, 1.5) + " " + circulo(10, 13.7, 1.5),
    lambda: " ".join(circulo(x, y, 1.2) for x in (7.8, 12.2) for y in (8.8, 13.2)),
    lambda: poligono([(7.2, 12.8), (12.8, 7.2), (13.8, 8.2), (8.2, 13.8)]),     # slash
    lambda: poligono([(8.2, 7.2), (13.8, 12.8), (12.8, 13.8), (7.2, 8.2)]),   # backslash
    lambda: regular(3, 10, 11.4, 3.4, -math.pi / 2),                          # triangle
    lambda: " ".join(circulo(x, 11, 1.1) for x in (6.6, 10, 13.4)),
]

PALETA = ["#1565c0", "#6a1b9a", "#00838f", "#ef6c00", "#2e7d32", "#ad1457", "#4e342e",
          "#283593", "#00695c", "#9e9d24", "#5d4037", "#37474f", "#c62828"]


def sencillas():
    """Outline x cut-out combinations, outline varying fastest, never repeated."""
    for h in range(len(HUECOS)):
        for c in range(len(CONTORNOS)):
            yield c, h


# ---- large icons (42x42) -----------------------------------------------------------------

ICONOS = [
    ("informacion", relleno(circulo(21, 21, 19) + " " + circulo(21, 11.5, 3)
                            + " " + rect(18.5, 17, 5, 16), AZUL)),
    ("plantel",   # a school building: roof, walls, door and windows cut out
     relleno(poligono([(3, 17), (21, 5), (39, 17)]) + " " + rect(6, 18.5, 30, 18.5)
             + " " + rect(18, 27, 6, 10) + " " + rect(9.5, 22, 5, 5) + " " + rect(27.5, 22, 5, 5)
             + " " + circulo(21, 12.5, 2.5), VERDE)),
]


def main():
    os.makedirs(CARPETA, exist_ok=True)
    for viejo in os.listdir(CARPETA):
        if viejo.endswith(".svg"):
            os.remove(os.path.join(CARPETA, viejo))
    combinaciones = sencillas()
    nombres = []
    for i in range(TOTAL_BOTONES):
        if i in SIGNIFICADO:
            que, cuerpo = SIGNIFICADO[i]
            cuerpo = f"<!-- {que} -->\n{cuerpo}"
        else:
            c, h = next(combinaciones)
            d = CONTORNOS[c]()
            hueco = HUECOS[h]()
            cuerpo = relleno(d + (" " + hueco if hueco else ""), PALETA[i % len(PALETA)])
        nombre = f"imagenes/boton{i:03d}.svg"
        with open(os.path.join(AQUI, nombre), "w") as f:
            f.write(svg(20, cuerpo))
        nombres.append(nombre)
    for i, (que, cuerpo) in enumerate(ICONOS):
        nombre = f"imagenes/icono{i}.svg"
        with open(os.path.join(AQUI, nombre), "w") as f:
            f.write(svg(42, f"<!-- {que} -->\n{cuerpo}"))
        nombres.append(nombre)
    with open(os.path.join(AQUI, "imagenes.qrc"), "w") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/">\n')
        for n in nombres:
            f.write(f"  <file>{n}</file>\n")
        f.write("</qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
