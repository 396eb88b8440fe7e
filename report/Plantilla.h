// The template file: a human-readable XML file of ours.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <reporte formato="1" titulo="Reporte de estado" encabezado-primera-pagina="si"
//            pie-ultima-pagina="si" imprimir-si-vacio="si">
//     <pagina papel="Letter" orientacion="vertical" unidades="mm" margen-izquierdo="10"
//             margen-derecho="10" margen-superior="10" margen-inferior="10"
//             fuente="Arial" tamano="10"/>
//     <banda nombre="BANDA_TITULO" tipo="titulo" alto="40">
//       <etiqueta nombre="Nombre1" x="0" y="0" ancho="190" alto="7" alineacion="centro"
//                 tamano="14" negrita="si">Nombre del plantel</etiqueta>
//       <etiqueta nombre="Pagina" funcion="PAGENUMBER" x="150" y="0" ancho="40" alto="5"
//                 alineacion="derecha">Página </etiqueta>
//     </banda>
//     <banda nombre="BANDA_REPETIR" tipo="ciclo" alto="5" veces="1">...</banda>
//   </reporte>
//
// Band kinds: titulo, encabezado, pie, detalle, ciclo, resumen. Paper: Letter, Legal,
// Executive, A3, A4, A5, Personalizado (with ancho-papel, alto-papel, refused with any other
// paper). Numbers are written in the shortest form that reads back exactly. Units (mm, pulgadas,
// puntos) apply to every length of the file; font sizes are always points. A label's font
// attributes default to the page's font; yes/no values are "si" and "no". The reader is
// strict: an unknown element or attribute, a bad number or a repeated name is an error that
// names the line, so that a mistyped hand edit is never silently ignored.
#pragma once

#include "report/Reporte.h"

#include <QByteArray>

namespace reporte {

// Reads a template file. Raises ErrorReporte with a Spanish text naming the file (and the line
// for a damaged one) when the file is missing, unreadable or not a valid template.
Reporte LeePlantilla(const QString &ruta);

// The same from bytes; nombre only appears in the error texts.
Reporte LeePlantillaDeDatos(const QByteArray &datos, const QString &nombre);

// The template as file bytes. Reading them back gives the same model.
QByteArray PlantillaComoDatos(const Reporte &rep);

// Writes the template through a temporary file renamed over the old one; raises ErrorReporte.
void GrabaPlantilla(const Reporte &rep, const QString &ruta);

}   // namespace reporte
