// Band report engine.
//
// A report template (Reporte: page, bands, labels) is read from our XML template file
// (Plantilla.h) or built in code. ComponeReporte (Composicion.h) lays it out, calling the
// program's band handler before every band prints, and yields a page model: pages with the
// bands placed on them and their positioned text runs. That page model is the only input of
// the painter (Pintor.h: screen, printer, PDF), the preview window (VistaPrevia.h) and every
// export filter (Exportacion.h). All lengths of the model are millimetres.
#pragma once

#include <QFont>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <stdexcept>
#include <vector>

namespace reporte {

// Every failure of the engine (damaged template, export that could not be written) is raised
// as this error; its text is Spanish and ready to show.
class ErrorReporte : public std::runtime_error {
public:
    explicit ErrorReporte(const QString &mensaje) : std::runtime_error(mensaje.toStdString()) {}
    QString Mensaje() const { return QString::fromUtf8(what()); }
};

enum class Alineacion { Izquierda, Centro, Derecha };

// Report functions shown by special labels; the label's caption is printed before the value.
enum class FuncionEtiqueta { Ninguna, NumeroPagina, NumeroColumna, TituloReporte };

enum class TipoBanda { Titulo, Encabezado, PiePagina, Detalle, Ciclo, Resumen };

enum class Orientacion { Vertical, Horizontal };

// Unit of the numbers in the template file; the model itself is always in millimetres.
enum class Unidades { Milimetros, Pulgadas, Puntos };

enum class TamanoPapel { Carta, Oficio, Ejecutivo, A3, A4, A5, Personalizado };

struct Fuente {
    QString familia = QStringLiteral("Arial");
    double tamano = 10;   // points
    bool negrita = false;
    bool cursiva = false;

    // The font as painted and measured: no hinting, so that widths scale with the resolution.
    QFont QFontDe() const;
    bool operator==(const Fuente &) const = default;
};

struct Etiqueta {
    QString nombre;
    double x = 0, y = 0;   // from the band's top-left corner (the left margin)
    double ancho = 30, alto = 5;
    QString texto;   // caption; for a special label, printed before the value
    Fuente fuente;
    Alineacion alineacion = Alineacion::Izquierda;
    bool ajusteAutomatico = false;   // width follows the caption, anchored by the alignment
    FuncionEtiqueta funcion = FuncionEtiqueta::Ninguna;

    bool operator==(const Etiqueta &) const = default;
};

struct Banda {
    QString nombre;
    TipoBanda tipo = TipoBanda::Detalle;
    double alto = 10;
    int vecesImprime = 1;   // print count of a loop band; ignored by the other kinds
    std::vector<Etiqueta> etiquetas;

    // Label of that name among the band's own labels, or nullptr (names as MismoNombre).
    Etiqueta *BuscaEtiqueta(QStringView nombreEtiqueta);
    const Etiqueta *BuscaEtiqueta(QStringView nombreEtiqueta) const;

    bool operator==(const Banda &) const = default;
};

struct Pagina {
    TamanoPapel papel = TamanoPapel::Carta;
    double anchoPapel = 215.9, altoPapel = 279.4;   // used only by TamanoPapel::Personalizado
    Orientacion orientacion = Orientacion::Vertical;
    Unidades unidades = Unidades::Milimetros;
    double margenIzquierdo = 10, margenDerecho = 10, margenSuperior = 10, margenInferior = 10;
    Fuente fuente;   // default font of new labels and of labels that name no font in the file

    QSizeF TamanoMm() const;      // as printed, orientation applied
    QRectF AreaUtil() const;      // inside the margins
    QPageSize TamanoQt() const;   // portrait paper size
    bool operator==(const Pagina &) const = default;
};

struct Reporte {
    QString titulo;   // shown by REPORTTITLE and in the exported files
    Pagina pagina;
    bool encabezadoPrimeraPagina = true;   // page header also on the first page
    bool piePaginaUltima = true;           // page footer also on the last page
    bool imprimeSiVacio = true;            // print title, summary and page bands with no records
    std::vector<Banda> bandas;             // in printing order within their kind

    Banda *BuscaBanda(QStringView nombreBanda);
    const Banda *BuscaBanda(QStringView nombreBanda) const;
    const Banda *BandaDeTipo(TipoBanda tipo) const;   // first band of that kind, or nullptr

    // Raises ErrorReporte when the model cannot be laid out: sizes that are not positive
    // numbers, margins that leave no room, two bands of a kind that prints once, names used
    // twice (in any letter case). The template reader and ComponeReporte both call it.
    void Valida() const;

    bool operator==(const Reporte &) const = default;
};

// Band and label names match without regard to letter case, as templates made by hand or by
// older designers write them ("COLDATO1", "nombre1").
bool MismoNombre(QStringView a, QStringView b);

// A name the program expects in a template: a band, or a label inside a band.
struct ElementoRequerido {
    QString banda;
    QString etiqueta;   // empty: the band itself
};

// The required elements that the template lacks, as readable Spanish lines ("falta la banda
// "X"", "falta la etiqueta "Y" en la banda "X""); empty when all are there. The engine itself
// never fails on a missing name: handlers find nullptr and skip it.
QStringList ElementosFaltantes(const Reporte &rep, const std::vector<ElementoRequerido> &requeridos);

// Names used in the template file and in the page dump.
QString NombreTipoBanda(TipoBanda tipo);
QString NombreFuncion(FuncionEtiqueta funcion);
QString NombreAlineacion(Alineacion alineacion);
QString NombrePapel(TamanoPapel papel);

}   // namespace reporte
