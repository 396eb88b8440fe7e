#!/usr/bin/python3
"""Opens every export of a sample status report with the programs people use and compares it
with the PDF: page count and the words of each page, and whether any text runs over another.

Not part of ./test (LibreOffice is large). Needs: libreoffice-core, libreoffice-writer,
libreoffice-calc, librsvg2-bin, python3-openpyxl, poppler-utils, fonts-crosextra-carlito (the
metrics of the spreadsheet's default font, by which column widths are counted); and the
program report_muestra_exportaciones of the build folder, which writes the sample.

    bench/report/compara_exportaciones.py [--build build] [--carpeta DIR]

Readers: LibreOffice headless turns RTF, xlsx, text, CSV and HTML into PDF; rsvg-convert turns
each SVG into PDF; the PDFs are read with pdftotext. The HTML is also read as a browser lays
it out (one box per label, one block per page), the xlsx with openpyxl, the CSV with Python's
csv reader. A word cut at a different letter counts as the same word. The text file cuts at 10
characters per inch, coarser than the PDF's fonts, so only words it has that the PDF lacks
count there. A CSV file has no pages: LibreOffice's page count for it is shown, not compared;
neither is the HTML's in LibreOffice (absolute positions are for browsers).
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


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(RAIZ, "build"))
    ap.add_argument("--carpeta", help="folder for the files (default: a temporary one)")
    args = ap.parse_args()

    for programa in ("soffice", "rsvg-convert", "pdftotext", "pdfinfo", "pdfunite"):
        if not shutil.which(programa):
            sys.exit(f"Falta el programa {programa}.")
    muestra = os.path.join(args.build, "tests", "report", "report_muestra_exportaciones")
    if not os.access(muestra, os.X_OK):
        sys.exit(f"Falta {muestra}: cmake --build build --target report_muestra_exportaciones")

    temporal = tempfile.TemporaryDirectory(prefix="compara_exportaciones.")
    carpeta = args.carpeta or temporal.name
    os.makedirs(carpeta, exist_ok=True)
    entorno = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    archivos = ejecuta(muestra, carpeta, env=entorno).stdout.decode().split()
    base = os.path.join(carpeta, "muestra")

    referencia = base + ".pdf"
    ref_paginas = paginas_pdf(referencia)
    ref_palabras = palabras_pdf(referencia)

    # Each format under its own name, so that the converted PDFs do not overwrite each other.
    lo = os.path.join(carpeta, "libreoffice")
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

    svgs = sorted(a for a in archivos if a.endswith(".svg"))
    svg_pdfs = []
    for s in svgs:
        destino = s[:-4] + ".svg.pdf"
        ejecuta("rsvg-convert", "-f", "pdf", "-o", destino, s)
        svg_pdfs.append(destino)
    svg_pdf = os.path.join(carpeta, "svg.pdf")
    if len(svg_pdfs) == 1:
        shutil.copyfile(svg_pdfs[0], svg_pdf)
    else:
        ejecuta("pdfunite", *svg_pdfs, svg_pdf)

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
    filas.append(("Texto", "archivo", len(paginas_texto), [p.split() for p in paginas_texto], None))

    print(f"Muestra: {len(ref_palabras)} páginas en el PDF, "
          f"{sum(len(p) for p in ref_palabras)} palabras. Carpeta: {carpeta}\n")
    print(f"{'formato':<16} {'lector':<18} {'páginas':>7}  {'palabras distintas por página':<34} "
          "encimadas")
    fallas = 0
    for nombre, lector_, paginas, palabras, pdf in filas:
        difs = []
        for i in range(max(len(ref_palabras), len(palabras))):
            r = ref_palabras[i] if i < len(ref_palabras) else []
            o = palabras[i] if i < len(palabras) else []
            faltan, sobran = diferencia(r, o)
            difs.append(len(faltan) + len(sobran))
        encimadas = encimados_pdf(pdf) if pdf else []
        solo_sobran = nombre == "Texto"
        if solo_sobran:
            difs = [len(diferencia(r, o)[1]) for r, o in zip(ref_palabras, palabras)]
        sin_paginas = nombre == "CSV" or (nombre == "HTML" and lector_ == "LibreOffice")
        ok_paginas = paginas == ref_paginas or sin_paginas
        ok = ok_paginas and not any(difs) and not encimadas
        if not ok and not sin_paginas:
            fallas += 1
        nota = "  (no se compara)" if sin_paginas else ("" if ok else "  <--")
        print(f"{nombre:<16} {lector_:<18} {paginas:>7}  {' '.join(map(str, difs)):<34} "
              f"{len(encimadas)}{nota}")
        if sin_paginas:
            continue
        for i, (r, o) in enumerate(zip(ref_palabras, palabras), 1):
            faltan, sobran = diferencia(r, o)
            if solo_sobran:
                faltan = []
            if faltan or sobran:
                print(f"{'':<18}página {i}: faltan {faltan[:8]} sobran {sobran[:8]}")
        for caso in encimadas[:5]:
            print(f"{'':<18}página {caso[0]}: {caso[1]!r} sobre {caso[2]!r}")

    print("\nExcel (openpyxl):")
    for linea in revisa_xlsx(base + ".xlsx"):
        print("  " + linea)
    with open(base + ".csv", encoding="utf-8-sig", newline="") as f:
        campos = collections.Counter(len(r) for r in csv.reader(f))
    print(f"CSV: campos por renglón {dict(campos)}")
    print("\nResultado: " + ("todo coincide con el PDF" if not fallas
                              else f"{fallas} lectura(s) difieren del PDF"))
    return 1 if fallas else 0


if __name__ == "__main__":
    sys.exit(main())
