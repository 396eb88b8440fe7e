/*
 * Lays a report template out into pages and provides the text measurement the page model is drawn
 * and exported with. Compositor takes a copy of the template, calls the band handler before each
 * print of a band, and moves a cursor down the usable area, breaking pages and placing headers and
 * footers; Coloca turns each band into placed label runs. Widths and heights come from font
 * metrics taken at 1200 dpi and cached per font, so a layout does not depend on the screen.
 * RecortaLinea and LineasVisibles decide which lines and characters of a run its box shows.
 * DescribeDocumento prints the result as text for comparison.
 */
#include "report/Composicion.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace reporte {

namespace {

constexpr double kTolerancia = 1e-6;   // mm; sums of decimal heights must not spill a band

// Widths are measured once per font at a fixed high resolution, so that the layout does not
// depend on the screen.
constexpr double kDpiMedida = 1200.0;

// Metrics are cached per family, size, bold and italic; the returned reference stays valid because
// std::map never moves its nodes. Measured against a 1x1 image whose resolution is set to 1200
// dpi, a width in pixels becomes millimetres as px / 1200 * 25.4.
const QFontMetricsF &MetricasDe(const Fuente &f)
{
    static QImage lienzo = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        // Dots per metre for 1200 dpi: 1200 / 0.0254 ≈ 47244.
        const int dpm = qRound(kDpiMedida / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    static std::map<std::tuple<QString, double, bool, bool>, QFontMetricsF> cache;
    const auto clave = std::make_tuple(f.familia, f.tamano, f.negrita, f.cursiva);
    auto it = cache.find(clave);
    if (it == cache.end())
        it = cache.emplace(clave, QFontMetricsF(f.QFontDe(), &lienzo)).first;
    return it->second;
}

// A special label's value is appended to its caption, e.g. caption "Página " on page 3 gives
// "Página 3".
QString TextoDe(const Etiqueta &e, const Reporte &rep, int pagina)
{
    switch (e.funcion) {
    case FuncionEtiqueta::Ninguna: return e.texto;
    case FuncionEtiqueta::NumeroPagina: return e.texto + QString::number(pagina);
    case FuncionEtiqueta::NumeroColumna: return e.texto + QStringLiteral("1");   // one column
    case FuncionEtiqueta::TituloReporte: return e.texto + rep.titulo;
    }
    return e.texto;
}

class Compositor {
public:
    // rep_ is a copy: handlers change this working copy and the caller's template is untouched.
    Compositor(const Reporte &plantilla, const ManejadorBanda &manejador, const OpcionesComposicion &opciones)
        : rep_(plantilla)
        , manejador_(manejador)
        , opciones_(opciones)
    {
        doc_.titulo = NormalizaTexto(rep_.titulo);
        doc_.pagina = rep_.pagina;
    }

    Documento Compone()
    {
        const int titulo = IndiceDe(TipoBanda::Titulo);
        const int resumen = IndiceDe(TipoBanda::Resumen);
        std::vector<int> cuerpo;
        for (int i = 0; i < int(rep_.bandas.size()); ++i)
            if (rep_.bandas[i].tipo == TipoBanda::Detalle || rep_.bandas[i].tipo == TipoBanda::Ciclo)
                cuerpo.push_back(i);

        // With no records and imprimeSiVacio off, the document has no pages at all, not even a
        // title or summary.
        if (opciones_.registros <= 0 && !rep_.imprimeSiVacio)
            return std::move(doc_);

        // The first page is opened before the title, so its page header (when printed) sits above
        // the title.
        AbrePagina();
        if (titulo >= 0)
            Imprime(titulo, -1, 0);
        for (int r = 0; r < opciones_.registros; ++r)
            for (int i : cuerpo) {
                if (rep_.bandas[i].tipo == TipoBanda::Detalle) {
                    Imprime(i, r, 0);
                } else {
                    // The count is read again after every print: a handler may change it.
                    for (int vez = 0; vez < rep_.bandas[i].vecesImprime; ++vez)
                        Imprime(i, r, vez);
                }
            }
        if (resumen >= 0)
            Imprime(resumen, -1, 0);
        // The last page gets its footer only when piePaginaUltima is set.
        CierraPagina(true);
        return std::move(doc_);
    }

private:
    // The first band of that kind; later bands of the same kind are never printed by this class.
    int IndiceDe(TipoBanda tipo) const
    {
        for (int i = 0; i < int(rep_.bandas.size()); ++i)
            if (rep_.bandas[i].tipo == tipo)
                return i;
        return -1;
    }

    // Calls the handler; false when it says not to print.
    bool Prepara(int indice, int registro, int vez, bool &nuevaPagina)
    {
        if (!manejador_)
            return true;
        // Called from AbrePagina after the new page is pushed, so a page header sees its own page
        // number; a body band sees the current page even when it then breaks to a new one.
        const int numero = doc_.paginas.empty() ? 1 : doc_.paginas.back().numero;
        const size_t bandas = rep_.bandas.size();
        // The event holds references into rep_, so changes to other bands last for all later
        // prints.
        EventoBanda ev{rep_.bandas[indice], rep_, numero, registro, vez};
        manejador_(ev);
        // The band indexes of the layout would point elsewhere.
        if (rep_.bandas.size() != bandas)
            throw ErrorReporte(QStringLiteral("El manejador de bandas no puede agregar ni quitar "
                                              "bandas mientras el reporte se compone."));
        nuevaPagina = ev.nuevaPagina;
        return ev.imprimir;
    }

    void AbrePagina()
    {
        // Checked before the page is added: with the default 20000, asking for page 20001 throws.
        if (int(doc_.paginas.size()) >= opciones_.maximoPaginas)
            throw ErrorReporte(QStringLiteral("El reporte pasa de %1 páginas; revise el número de "
                                              "repeticiones de sus bandas.")
                                   .arg(opciones_.maximoPaginas));
        const int numero = int(doc_.paginas.size()) + 1;
        doc_.paginas.push_back(PaginaCompuesta{numero, {}});

        const QRectF util = rep_.pagina.AreaUtil();
        y_ = util.top();
        const int pie = IndiceDe(TipoBanda::PiePagina);
        // The footer's height is kept free on every page, including the last one, whose footer may
        // not print.
        limite_ = util.bottom() - (pie >= 0 ? rep_.bandas[pie].alto : 0.0);
        conCuerpo_ = false;

        const int encabezado = IndiceDe(TipoBanda::Encabezado);
        if (encabezado >= 0 && (numero > 1 || rep_.encabezadoPrimeraPagina)) {
            bool ignorada = false;
            // A header cannot ask for a page break; its nuevaPagina is ignored.
            if (Prepara(encabezado, -1, 0, ignorada))
                Coloca(encabezado, -1, 0, y_, limite_);
        }
    }

    void CierraPagina(bool ultima)
    {
        const int pie = IndiceDe(TipoBanda::PiePagina);
        if (pie < 0 || (ultima && !rep_.piePaginaUltima))
            return;
        bool ignorada = false;
        if (!Prepara(pie, -1, 0, ignorada))
            return;
        const QRectF util = rep_.pagina.AreaUtil();
        const double alto = rep_.bandas[pie].alto;
        // The footer sits on the bottom margin; one taller than the page is cut at the top margin.
        const double arriba = std::max(util.top(), util.bottom() - alto);
        Coloca(pie, -1, 0, arriba, util.bottom());
    }

    void Imprime(int indice, int registro, int vez)
    {
        bool nuevaPagina = false;
        if (!Prepara(indice, registro, vez, nuevaPagina))
            return;
        // A break is asked for only when the page already holds something besides its header;
        // a fresh page is not left blank.
        if (nuevaPagina && conCuerpo_) {
            CierraPagina(false);
            AbrePagina();
        }
        const double alto = rep_.bandas[indice].alto;
        // Example: y_ 250, band 30 mm, limite_ 270 gives 280 > 270, so a new page. On a page
        // without body bands the band is placed anyway and cut by Coloca instead of breaking
        // forever.
        if (y_ + alto > limite_ + kTolerancia && conCuerpo_) {
            CierraPagina(false);
            AbrePagina();
        }
        Coloca(indice, registro, vez, y_, limite_);
        conCuerpo_ = true;
    }

    // Places the band at y; what passes `fondo` is cut off. Advances y_.
    void Coloca(int indice, int registro, int vez, double y, double fondo)
    {
        const Banda &b = rep_.bandas[indice];
        const QRectF util = rep_.pagina.AreaUtil();
        const int numero = doc_.paginas.back().numero;

        BandaColocada bc;
        bc.nombre = b.nombre;
        bc.tipo = b.tipo;
        bc.registro = registro;
        bc.vez = vez;
        // Example: y 250, fondo 270, band 30 mm tall gives visible 20 and recortada true; a start
        // below fondo gives 0.
        const double visible = std::max(0.0, std::min(b.alto, fondo - y));
        bc.recortada = visible + kTolerancia < b.alto;
        bc.caja = QRectF(util.left(), y, util.width(), visible);

        for (const Etiqueta &e : b.etiquetas) {
            Trazo t;
            t.etiqueta = e.nombre;
            t.texto = NormalizaTexto(TextoDe(e, rep_, numero));
            t.fuente = e.fuente;
            t.alineacion = e.alineacion;
            t.ajusteAutomatico = e.ajusteAutomatico;
            t.xColumna = util.left() + e.x;
            t.anchoDisenado = e.ancho;
            double x = t.xColumna;
            double ancho = e.ancho;
            // An auto-size run's box is its measured text width, moved inside the designed box by
            // its alignment: designed 50 mm, text 30 mm, right gives +20, centre +10.
            if (e.ajusteAutomatico) {
                ancho = AnchoTexto(e.fuente, t.texto);
                if (e.alineacion == Alineacion::Derecha)
                    x += e.ancho - ancho;
                else if (e.alineacion == Alineacion::Centro)
                    x += (e.ancho - ancho) / 2;
            }
            t.caja = QRectF(x, y + e.y, ancho, e.alto);
            // A run wholly below the cut is not on the page at all.
            if (t.caja.top() >= bc.caja.bottom() - kTolerancia && e.alto > 0)
                continue;
            bc.trazos.push_back(std::move(t));
        }
        doc_.paginas.back().bandas.push_back(std::move(bc));
        // The cursor advances only by the visible part of the band.
        y_ = y + visible;
    }

    Reporte rep_;
    const ManejadorBanda &manejador_;
    OpcionesComposicion opciones_;
    Documento doc_;
    double y_ = 0, limite_ = 0;
    bool conCuerpo_ = false;
};

QString Mm(double v)
{
    // Values that round to zero print as 0.00, never -0.00, so dumps compare equal.
    if (std::fabs(v) < 0.005)
        v = 0;
    return QString::number(v, 'f', 2);
}

QString Entrecomillado(const QString &t)
{
    // Backslashes are escaped first, so the backslashes added for quotes and line breaks are not
    // doubled.
    QString r = t;
    r.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    r.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    r.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    r.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

}   // namespace

QPageLayout Documento::DisenoPagina() const
{
    // Empty margins in full-page mode: runs carry their own paper coordinates, margins included.
    QPageLayout l(pagina.TamanoQt(),
                  pagina.orientacion == Orientacion::Horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                  QMarginsF(), QPageLayout::Millimeter);
    l.setMode(QPageLayout::FullPageMode);
    return l;
}

// The widest line counts: "ab\nabcd" measures as "abcd".
double AnchoTexto(const Fuente &fuente, const QString &texto)
{
    const QFontMetricsF &fm = MetricasDe(fuente);
    double px = 0;
    for (const QString &linea : NormalizaTexto(texto).split(QLatin1Char('\n')))
        px = std::max(px, fm.horizontalAdvance(linea));
    return px / kDpiMedida * 25.4;
}

// Example: "a\r\nb\rc\td" becomes "a\nb\nc d"; a "\r\n" pair makes one line break, not two.
QString NormalizaTexto(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c == u'\r') {
            if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n'))
                ++i;
            r += QLatin1Char('\n');
        } else if (c == u'\n') {
            r += QLatin1Char('\n');
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029) {
            // A tab has no stops in a label; the other controls are not text, and several
            // formats (XML among them) cannot carry them.
            r += QLatin1Char(' ');
        } else {
            r += texto[i];
        }
    }
    return r;
}

double AltoLinea(const Fuente &fuente)
{
    return MetricasDe(fuente).height() / kDpiMedida * 25.4;
}

double PasoLinea(const Fuente &fuente)
{
    const QFontMetricsF &fm = MetricasDe(fuente);
    return std::max(fm.lineSpacing(), fm.height()) / kDpiMedida * 25.4;
}

QString RecortaLinea(const QString &linea, Alineacion alineacion, double ancho,
                     const std::function<double(QStringView)> &mide)
{
    constexpr double kHolgura = 1e-3;
    const double total = mide(linea);
    // The small slack keeps a line whose width equals the box, give or take rounding, whole.
    if (total <= ancho + kHolgura)
        return linea;
    if (ancho <= 0)
        return {};
    // Cuts only between user-perceived characters: an accent stays with its letter.
    std::vector<qsizetype> limites;
    // The boundaries run from 0 to the line's length: toNextBoundary returns -1 after the end,
    // which stops the loop.
    QTextBoundaryFinder bf(QTextBoundaryFinder::Grapheme, linea);
    for (qsizetype p = 0; p >= 0; p = bf.toNextBoundary())
        limites.push_back(p);
    const auto ancho0 = [&](size_t i) { return mide(QStringView(linea).left(limites[i])); };
    // First boundary index in [lo, hi) where pred holds (pred is monotonic), hi when none.
    const auto primero = [](size_t lo, size_t hi, auto pred) {
        while (lo < hi) {
            const size_t m = lo + (hi - lo) / 2;
            if (pred(m))
                hi = m;
            else
                lo = m + 1;
        }
        return lo;
    };
    const size_t k = limites.size();
    switch (alineacion) {
    case Alineacion::Izquierda: {
        // Boundary 0 measures 0 and fits when ancho > 0, and the whole line does not fit, so fin
        // is between 1 and k-1 and the kept prefix ends at the last boundary that fits.
        const size_t fin = primero(0, k, [&](size_t i) { return ancho0(i) > ancho + kHolgura; });
        return linea.left(limites[fin - 1]);
    }
    case Alineacion::Derecha: {
        // The last boundary leaves an empty suffix, which always fits, so the kept suffix is the
        // longest one that fits.
        const size_t ini = primero(
            0, k, [&](size_t i) { return mide(QStringView(linea).mid(limites[i])) <= ancho + kHolgura; });
        return ini < k ? linea.mid(limites[ini]) : QString();
    }
    case Alineacion::Centro: {
        // The line starts this far left of the box (negative) and overflows both sides.
        const double inicio = (ancho - total) / 2;
        const size_t ini = primero(0, k, [&](size_t i) { return inicio + ancho0(i) >= -kHolgura; });
        const size_t fin = primero(0, k, [&](size_t i) { return inicio + ancho0(i) > ancho + kHolgura; });
        // Nothing is kept when no whole character falls inside the box.
        if (ini >= k || fin == 0 || fin - 1 <= ini)
            return {};
        return linea.mid(limites[ini], limites[fin - 1] - limites[ini]);
    }
    }
    return linea;
}

namespace {

// Sum of the characters' own advances in mm: above a line's shaped width in these fonts, whose
// kerning brings letters closer.
double SumaAvances(const Fuente &f, const QString &texto)
{
    // Advances are cached per font and character; the metrics are fetched only when a character is
    // new.
    static std::map<std::tuple<QString, double, bool, bool>, QHash<char16_t, double>> cache;
    QHash<char16_t, double> &avances = cache[std::make_tuple(f.familia, f.tamano, f.negrita, f.cursiva)];
    const QFontMetricsF *fm = nullptr;
    double suma = 0;
    for (QChar c : texto) {
        auto it = avances.constFind(c.unicode());
        if (it == avances.constEnd()) {
            if (!fm)
                fm = &MetricasDe(f);
            it = avances.insert(c.unicode(), fm->horizontalAdvance(c) / kDpiMedida * 25.4);
        }
        suma += *it;
    }
    return suma;
}

}   // namespace

QStringList LineasVisibles(const Trazo &t)
{
    if (t.texto.isEmpty())
        return {};
    QStringList lineas = t.texto.split(QLatin1Char('\n'));
    if (lineas.size() > 1) {
        // Line k (0-based) is whole when its bottom is inside the box; the first one stays
        // even in a box lower than a line, clipped as the box is.
        const double paso = PasoLinea(t.fuente), alto = AltoLinea(t.fuente);
        // Example: box 10 mm high, line height 4, step 5: floor((10 - 4) / 5) + 1 = 2 lines fit.
        const double caben = std::floor((t.caja.height() - alto + 1e-6) / paso) + 1;
        if (caben < lineas.size())
            lineas = lineas.mid(0, std::max<qsizetype>(1, qsizetype(caben)));
    }
    if (t.ajusteAutomatico)
        return lineas;
    const double ancho = t.caja.width();
    const QFontMetricsF *fm = nullptr;
    for (QString &linea : lineas) {
        // Most captions fit with room to spare; this settles them without shaping the line
        // (the painter calls this for every run of every page it draws).
        if (SumaAvances(t.fuente, linea) * 1.02 <= ancho)
            continue;
        if (!fm)
            fm = &MetricasDe(t.fuente);
        linea = RecortaLinea(linea, t.alineacion, ancho,
                             [&](QStringView s) { return fm->horizontalAdvance(s.toString()) / kDpiMedida * 25.4; });
    }
    return lineas;
}

QString TextoVisible(const Trazo &t)
{
    // A single-line auto-size run is never cut, so its text is returned as it is.
    if (t.texto.isEmpty() || (t.ajusteAutomatico && !t.texto.contains(QLatin1Char('\n'))))
        return t.texto;
    return LineasVisibles(t).join(QLatin1Char('\n'));
}

Documento ComponeReporte(const Reporte &plantilla, const ManejadorBanda &manejador, const OpcionesComposicion &opciones)
{
    // The template is checked first; an invalid one raises ErrorReporte before any handler call.
    plantilla.Valida();
    return Compositor(plantilla, manejador, opciones).Compone();
}

QString DescribeDocumento(const Documento &doc)
{
    QStringList l;
    const QSizeF s = doc.pagina.TamanoMm();
    // One header line with the title, paper, size in mm, orientation and page count, then a line
    // per page, band and run.
    l << QStringLiteral("DOCUMENTO %1 papel=%2 %3x%4 %5 paginas=%6")
             .arg(Entrecomillado(doc.titulo), NombrePapel(doc.pagina.papel), Mm(s.width()), Mm(s.height()),
                  doc.pagina.orientacion == Orientacion::Vertical ? QStringLiteral("vertical")
                                                                  : QStringLiteral("horizontal"))
             .arg(doc.paginas.size());
    for (const auto &p : doc.paginas) {
        l << QStringLiteral("PAGINA %1").arg(p.numero);
        for (const auto &b : p.bandas) {
            QString linea = QStringLiteral("  BANDA %1 %2 y=%3 alto=%4")
                                .arg(b.nombre.isEmpty() ? QStringLiteral("-") : b.nombre, NombreTipoBanda(b.tipo),
                                     Mm(b.caja.top()), Mm(b.caja.height()));
            if (b.registro >= 0)
                linea += QStringLiteral(" registro=%1").arg(b.registro);
            if (b.tipo == TipoBanda::Ciclo)
                linea += QStringLiteral(" vez=%1").arg(b.vez);
            if (b.recortada)
                linea += QStringLiteral(" RECORTADA");
            l << linea;
            for (const auto &t : b.trazos) {
                // An auto-size run shows its designed left edge: its measured width depends on
                // the installed fonts and is no business of a layout reference.
                l << QStringLiteral("    %1 [%2,%3 %4x%5] %6 %7%8%9 %10 %11")
                         .arg(t.etiqueta.isEmpty() ? QStringLiteral("-") : t.etiqueta,
                              t.ajusteAutomatico ? QStringLiteral("auto@") + Mm(t.xColumna) : Mm(t.caja.left()),
                              Mm(t.caja.top()), t.ajusteAutomatico ? QStringLiteral("?") : Mm(t.caja.width()),
                              Mm(t.caja.height()), t.fuente.familia, QString::number(t.fuente.tamano),
                              t.fuente.negrita ? QStringLiteral(" negrita") : QString(),
                              t.fuente.cursiva ? QStringLiteral(" cursiva") : QString())
                         .arg(NombreAlineacion(t.alineacion), Entrecomillado(t.texto));
            }
        }
    }
    // The dump ends with a line break, so it matches a file whose last line is terminated.
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}   // namespace reporte
