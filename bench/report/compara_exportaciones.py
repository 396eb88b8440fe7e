#!/usr/bin/python3
"""Opens every export of three sample reports with the programs people use and compares it
with the PDF: page count and the words of each page, and whether any text runs over another.
The samples: "muestra", a status report of a campus with every field filled; "hostil",
captions with "&", "<", quotes, a line break, a tab, a long word and cells a spreadsheet would
run; "demo", the status report of the demo counting database after generating its periods.

Not part of ./test (LibreOffice is large). Needs: libreoffice-core, libreoffice-writer,
libreoffice-calc, librsvg2-bin, python3-openpyxl, poppler-utils, fonts-crosextra-carlito (the
metrics of the spreadsheet's default font, by which column widths are counted), isql-fb; and
the programs report_muestra_exportaciones and report_muestra_estado_demo of the build folder,
which write the samples.

    bench/report/compara_exportaciones.py [--build build] [--carpeta DIR]

Readers: LibreOffice headless turns RTF, xlsx, text, CSV and HTML into PDF; rsvg-convert turns
each SVG into PDF; the PDFs are read with pdftotext. The HTML is also read as a browser lays
it out (one box per label, one block per page), the xlsx with openpyxl, the CSV with Python's
csv reader. A word cut at a different letter counts as the same word; the text file's cut mark
"…" is no letter. A CSV file has no pages: LibreOffice's page count for it is shown, not
compared; neither is the HTML's in LibreOffice (absolute positions are for browsers). Every
SVG page and the HTML must be well-formed XML.
"""

import argparse
import collections
import csv
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def ejecuta(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw)


def paginas_pdf(ruta):
    salida = ejecuta("pdfinfo", ruta).stdout.decode()
    return int(re.search(r"Pages:\s+(\d+)", salida).group(1))


def palabras_pdf(ruta):
    texto = ejecuta("pdftotext", "-enc", "UTF-8", ruta, "-").stdout.decode("utf-8")
    paginas = texto.split("\f")
    if paginas and not paginas[-1].strip():
        paginas.pop()
    return [p.split() for p in paginas]


def encimados_pdf(ruta):
    """Pairs of words that overlap on a page: text of one label drawn over another's."""
    xml = ejecuta("pdftotext", "-bbox", "-enc", "UTF-8", ruta, "-").stdout.decode("utf-8")
    xml = re.sub(r"<!DOCTYPE[^>]*>", "", xml)
    xml = xml.replace(' xmlns="http://www.w3.org/1999/xhtml"', "")
    raiz = ET.fromstring(xml)
    casos = []
    for n, pagina in enumerate(raiz.iter("page"), 1):
        cajas = [(float(w.get("xMin")), float(w.get("yMin")), float(w.get("xMax")),
                  float(w.get("yMax")), w.text or "") for w in pagina.iter("word")]
        cajas.sort()
        for i, a in enumerate(cajas):
            for b in cajas[i + 1:]:
                if b[0] >= a[2] - 0.5:
                    break
                alto = min(a[3] - a[1], b[3] - b[1])
                vertical = min(a[3], b[3]) - max(a[1], b[1])
                if alto > 0 and vertical > alto / 2:
                    casos.append((n, a[4], b[4]))
    return casos


def mismo(a, b):
    return a == b or a.startswith(b) or b.startswith(a) or a.endswith(b) or b.endswith(a)


def diferencia(ref, otra):
    """Words of one page that the other lacks (a cut word matches the whole one)."""
    faltan = collections.Counter(ref)
    sobran = []
    for w in otra:
        if faltan[w] > 0:
            faltan[w] -= 1
            continue
        for r in faltan:
            if faltan[r] > 0 and mismo(r, w):
                faltan[r] -= 1
                break
        else:
            sobran.append(w)
    return [w for w, c in faltan.items() for _ in range(c)], sobran


class LectorHtml(html.parser.HTMLParser):
    """The words of each page box of our HTML, label by label."""

    def __init__(self):
        super().__init__()
        self.paginas = []
        self.pila = []

    def handle_starttag(self, tag, attrs):
        clase = dict(attrs).get("class", "")
        if tag == "div" and clase == "pagina":
            self.paginas.append([])
        self.pila.append(clase)

    def handle_endtag(self, tag):
        if self.pila:
            self.pila.pop()

    def handle_data(self, data):
        if self.paginas and self.pila and self.pila[-1].startswith("t"):
            self.paginas[-1].extend(data.split())


def convierte_libreoffice(archivos, destino, perfil, filtro=None):
    ejecuta("soffice", "-env:UserInstallation=file://" + perfil, "--headless", "--norestore",
            *(["--infilter=" + filtro] if filtro else []),
            "--convert-to", "pdf", "--outdir", destino, *archivos, timeout=600)


def revisa_xlsx(ruta):
    import openpyxl

    libro = openpyxl.load_workbook(ruta)
    hoja = libro.active
    numeros = textos = 0
    ceros = []
    for fila in hoja.iter_rows():
        for c in fila:
            if isinstance(c.value, (int, float)):
                numeros += 1
            elif isinstance(c.value, str):
                textos += 1
                if c.value.startswith("0") and c.value.isdigit():
                    ceros.append(c.value)
    ps = hoja.page_setup
    return [
        f"celdas numéricas {numeros}, de texto {textos}; códigos con cero inicial como texto: "
        f"{', '.join(sorted(set(ceros))) or 'ninguno'}",
        f"rangos combinados {len(hoja.merged_cells.ranges)}; saltos de página "
        f"{len(hoja.row_breaks.brk)}; papel {ps.paperSize}, orientación {ps.orientation}, "
        f"escala {ps.scale}",
    ]


def compara(base, archivos, carpeta):
    """Compares every export of one sample (files base.*) with its PDF; the number of failures."""
    nombre_muestra = os.path.basename(base)
    referencia = base + ".pdf"
    ref_paginas = paginas_pdf(referencia)
    ref_palabras = palabras_pdf(referencia)

    # Each format under its own name, so that the converted PDFs do not overwrite each other.
    lo = os.path.join(carpeta, "libreoffice-" + nombre_muestra)
    os.makedirs(lo, exist_ok=True)
    copias = []
    for ext in ("rtf", "xlsx", "txt", "csv", "html"):
        copia = os.path.join(lo, f"{ext}.{ext}")
        shutil.copyfile(f"{base}.{ext}", copia)
        copias.append(copia)
    perfil = os.path.join(carpeta, "perfil-libreoffice")
    convierte_libreoffice([c for c in copias if not c.endswith(".csv")], lo, perfil)
    # "," separated, '"' quoted, UTF-8 (76), from the first line.
    convierte_libreoffice([c for c in copias if c.endswith(".csv")], lo, perfil, "CSV:44,34,76,1")

    fallas = 0
    svgs = sorted(a for a in archivos if os.path.basename(a).startswith(nombre_muestra) and a.endswith(".svg"))
    svg_pdfs = []
    for s in svgs:
        try:
            ET.parse(s)
        except ET.ParseError as e:
            print(f"SVG {os.path.basename(s)} no es XML: {e}")
            fallas += 1
        destino = s[:-4] + ".svg.pdf"
        ejecuta("rsvg-convert", "-f", "pdf", "-o", destino, s)
        svg_pdfs.append(destino)
    svg_pdf = os.path.join(carpeta, nombre_muestra + "-svg.pdf")
    if len(svg_pdfs) == 1:
        shutil.copyfile(svg_pdfs[0], svg_pdf)
    else:
        ejecuta("pdfunite", *svg_pdfs, svg_pdf)
    try:
        ET.parse(base + ".html")
    except ET.ParseError as e:
        print(f"HTML no es XML: {e}")
        fallas += 1

    filas = [("PDF (referencia)", "pdftotext", ref_paginas, ref_palabras, referencia)]
    for ext, nombre in (("rtf", "RTF"), ("xlsx", "Excel"), ("txt", "Texto"), ("csv", "CSV"),
                        ("html", "HTML")):
        pdf = os.path.join(lo, f"{ext}.pdf")
        filas.append((nombre, "LibreOffice", paginas_pdf(pdf), palabras_pdf(pdf), pdf))
    filas.append(("SVG", "rsvg-convert", len(svgs), palabras_pdf(svg_pdf), svg_pdf))

    lector = LectorHtml()
    with open(base + ".html", encoding="utf-8") as f:
        lector.feed(f.read())
    filas.append(("HTML", "navegador (cajas)", len(lector.paginas), lector.paginas, None))
    with open(base + ".txt", encoding="utf-8") as f:
        paginas_texto = f.read().split("\f")
    filas.append(("Texto", "archivo", len(paginas_texto),
                  [p.replace("…", " ").split() for p in paginas_texto], None))

    print(f"== {nombre_muestra}: {len(ref_palabras)} páginas en el PDF, "
          f"{sum(len(p) for p in ref_palabras)} palabras\n")
    print(f"{'formato':<16} {'lector':<18} {'páginas':>7}  {'palabras distintas por página':<34} "
          "encimadas")
    for nombre, lector_, paginas, palabras, pdf in filas:
        ref = ref_palabras
        # The text's lines may pass 80 characters: LibreOffice wraps them on its own page and
        # a page of the text runs over onto the next; its words are compared as one page.
        seguido = nombre == "Texto" and lector_ == "LibreOffice"
        if seguido:
            # A lone "-" that LibreOffice leaves at the end of a wrapped line is taken by
            # pdftotext for a hyphen and dropped: such words are left out on both sides.
            palabras = [[w.replace("…", "") for p in palabras for w in p if w.replace("…", "") not in ("", "-")]]
            ref = [[w for p in ref_palabras for w in p if w != "-"]]
        difs = []
        for i in range(max(len(ref), len(palabras))):
            r = ref[i] if i < len(ref) else []
            o = palabras[i] if i < len(palabras) else []
            faltan, sobran = diferencia(r, o)
            difs.append(len(faltan) + len(sobran))
        encimadas = encimados_pdf(pdf) if pdf else []
        sin_paginas = nombre == "CSV" or (nombre == "HTML" and lector_ == "LibreOffice")
        ok_paginas = paginas == ref_paginas or sin_paginas or seguido
        ok = ok_paginas and not any(difs) and not encimadas
        if not ok and not sin_paginas:
            fallas += 1
        nota = ("  (no se compara)" if sin_paginas else ("" if ok else "  <--")
                + ("  (páginas no se comparan: renglones largos)" if seguido else ""))
        print(f"{nombre:<16} {lector_:<18} {paginas:>7}  {' '.join(map(str, difs)):<34} "
              f"{len(encimadas)}{nota}")
        if sin_paginas:
            continue
        for i, (r, o) in enumerate(zip(ref, palabras), 1):
            faltan, sobran = diferencia(r, o)
            if faltan or sobran:
                print(f"{'':<18}página {i}: faltan {faltan[:8]} sobran {sobran[:8]}")
        for caso in encimadas[:5]:
            print(f"{'':<18}página {caso[0]}: {caso[1]!r} sobre {caso[2]!r}")

    print("\nExcel (openpyxl):")
    for linea in revisa_xlsx(base + ".xlsx"):
        print("  " + linea)
    with open(base + ".csv", encoding="utf-8-sig", newline="") as f:
        renglones = list(csv.reader(f))
    campos = collections.Counter(len(r) for r in renglones)
    formulas = [c for r in renglones for c in r if c[:1] in ("=", "+", "-", "@", "\t", "\r")
                and not re.fullmatch(r"-?(0|[1-9][0-9]*)(\.[0-9]+)?", c)]
    print(f"CSV: campos por renglón {dict(campos)}; celdas que una hoja de cálculo ejecutaría: "
          f"{len(formulas)}")
    fallas += len(formulas) > 0
    print()
    return fallas


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(RAIZ, "build"))
    ap.add_argument("--carpeta", help="folder for the files (default: a temporary one)")
    args = ap.parse_args()

    for programa in ("soffice", "rsvg-convert", "pdftotext", "pdfinfo", "pdfunite", "isql-fb"):
        if not shutil.which(programa):
            sys.exit(f"Falta el programa {programa}.")
    muestra = os.path.join(args.build, "tests", "report", "report_muestra_exportaciones")
    demo = os.path.join(args.build, "bench", "report", "report_muestra_estado_demo")
    for programa in (muestra, demo):
        if not os.access(programa, os.X_OK):
            sys.exit(f"Falta {programa}: cmake --build build --target {os.path.basename(programa)}")

    temporal = tempfile.TemporaryDirectory(prefix="compara_exportaciones.")
    carpeta = args.carpeta or temporal.name
    os.makedirs(carpeta, exist_ok=True)
    bloqueos = os.path.join(carpeta, "fblock")
    os.makedirs(bloqueos, exist_ok=True)
    entorno = dict(os.environ, QT_QPA_PLATFORM="offscreen", FIREBIRD_LOCK=bloqueos)
    archivos = ejecuta(muestra, carpeta, env=entorno).stdout.decode().split()
    base_demo = os.path.join(carpeta, "DEMOCONTEO.FDB")
    if os.path.exists(base_demo):
        os.remove(base_demo)
    ejecuta(os.path.join(RAIZ, "sql", "crea_base.sh"), base_demo, "demo", "S", env=entorno)
    archivos += ejecuta(demo, base_demo, carpeta, env=entorno).stdout.decode().split()

    print(f"Carpeta: {carpeta}\n")
    fallas = 0
    for nombre in ("muestra", "hostil", "demo"):
        fallas += compara(os.path.join(carpeta, nombre), archivos, carpeta)
    print("Resultado: " + ("todo coincide con el PDF" if not fallas
                            else f"{fallas} lectura(s) difieren del PDF"))
    return 1 if fallas else 0


if __name__ == "__main__":
    sys.exit(main())
