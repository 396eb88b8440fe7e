/*
 * Implements the report model declared in Reporte.h: name lookups, page geometry, validation and
 * the texts for the enum values. Every lookup of a band or label goes through one template that
 * compares names with MismoNombre, so each search ignores letter case and returns the first match
 * in list order. Page geometry is worked out in millimetres from the paper, orientation and
 * margins, and Valida uses AreaUtil to refuse layouts that leave no printable room. Valida and
 * ElementosFaltantes only read the model; the first problem Valida finds raises ErrorReporte and
 * ends the check.
 */
#include "report/Reporte.h"

#include <QSet>
#include <QStringList>

#include <cmath>
#include <set>

namespace reporte {

QFont Fuente::QFontDe() const
{
    QFont f(familia);
    f.setPointSizeF(tamano);
    f.setBold(negrita);
    f.setItalic(cursiva);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool MismoNombre(QStringView a, QStringView b)
{
    // Compares through QStringView without case, so "COLDATO1" and "coldato1" are the same name;
    // surrounding spaces are not trimmed.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

namespace {

// Returns a pointer to the first element whose nombre matches; the return type follows lista, so a
// const vector yields a const pointer. An empty name matches nothing, so unnamed bands and labels
// can never be found by name.
template <typename B>
auto BuscaPorNombre(B &lista, QStringView nombre) -> decltype(&lista[0])
{
    if (nombre.isEmpty())
        return nullptr;
    for (auto &e : lista)
        if (MismoNombre(e.nombre, nombre))
            return &e;
    return nullptr;
}

// std::isfinite excludes NaN and the infinities; +infinity alone would pass v > 0.
bool Positivo(double v)
{
    return std::isfinite(v) && v > 0;
}
bool NoNegativo(double v)
{
    return std::isfinite(v) && v >= 0;
}

}   // namespace

Etiqueta *Banda::BuscaEtiqueta(QStringView nombreEtiqueta)
{
    return BuscaPorNombre(etiquetas, nombreEtiqueta);
}

const Etiqueta *Banda::BuscaEtiqueta(QStringView nombreEtiqueta) const
{
    return BuscaPorNombre(etiquetas, nombreEtiqueta);
}

Banda *Reporte::BuscaBanda(QStringView nombreBanda)
{
    return BuscaPorNombre(bandas, nombreBanda);
}

const Banda *Reporte::BuscaBanda(QStringView nombreBanda) const
{
    return BuscaPorNombre(bandas, nombreBanda);
}

// Unlike BuscaBanda, matches on kind and returns the first such band in list order.
const Banda *Reporte::BandaDeTipo(TipoBanda tipo) const
{
    for (const auto &b : bandas)
        if (b.tipo == tipo)
            return &b;
    return nullptr;
}

QPageSize Pagina::TamanoQt() const
{
    // Each standard paper maps onto Qt's named size; Personalizado breaks out to the custom size
    // below.
    switch (papel) {
    case TamanoPapel::Carta: return QPageSize(QPageSize::Letter);
    case TamanoPapel::Oficio: return QPageSize(QPageSize::Legal);
    case TamanoPapel::Ejecutivo: return QPageSize(QPageSize::Executive);
    case TamanoPapel::A3: return QPageSize(QPageSize::A3);
    case TamanoPapel::A4: return QPageSize(QPageSize::A4);
    case TamanoPapel::A5: return QPageSize(QPageSize::A5);
    case TamanoPapel::Personalizado: break;
    }
    // A custom size in millimetres with ExactMatch, so Qt keeps the given dimensions rather than
    // snapping to a nearby standard size; a value outside the enum also ends up here.
    return QPageSize(QSizeF(anchoPapel, altoPapel), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QSizeF Pagina::TamanoMm() const
{
    QSizeF s = TamanoQt().size(QPageSize::Millimeter);
    // Qt sizes are portrait; landscape swaps them, so Letter 215.9 × 279.4 becomes 279.4 × 215.9.
    if (orientacion == Orientacion::Horizontal)
        s.transpose();
    return s;
}

QRectF Pagina::AreaUtil() const
{
    const QSizeF s = TamanoMm();
    // Letter portrait with 10 mm margins gives a 195.9 × 259.4 rectangle at (10, 10); margins too
    // large give a zero or negative size, which Valida refuses.
    return QRectF(margenIzquierdo, margenSuperior, s.width() - margenIzquierdo - margenDerecho,
                  s.height() - margenSuperior - margenInferior);
}

void Reporte::Valida() const
{
    // falla throws, so each check below ends the validation at the first failure.
    const auto falla = [](const QString &t) { throw ErrorReporte(t); };
    const auto validaFuente = [&](const Fuente &f, const QString &donde) {
        if (f.familia.trimmed().isEmpty())
            falla(QStringLiteral("%1 no tiene nombre de fuente.").arg(donde));
        // Font sizes must lie in (0, 500] points.
        if (!Positivo(f.tamano) || f.tamano > 500)
            falla(QStringLiteral("%1 tiene un tamaño de fuente inválido.").arg(donde));
    };

    // The custom width and height are checked only for Personalizado; other papers ignore them.
    if (pagina.papel == TamanoPapel::Personalizado && (!Positivo(pagina.anchoPapel) || !Positivo(pagina.altoPapel)))
        falla(QStringLiteral("El tamaño de papel personalizado debe ser mayor que cero."));
    for (double m : {pagina.margenIzquierdo, pagina.margenDerecho, pagina.margenSuperior, pagina.margenInferior})
        if (!NoNegativo(m))
            falla(QStringLiteral("Los márgenes de la página deben ser cero o mayores."));
    // Tested only after every margin has passed on its own, so this message is about margins that
    // are too large together.
    const QRectF util = pagina.AreaUtil();
    if (util.width() <= 0 || util.height() <= 0)
        falla(QStringLiteral("Los márgenes no dejan espacio para imprimir en la página."));
    validaFuente(pagina.fuente, QStringLiteral("La página"));

    // Band names are compared case-folded, so "Pie" and "PIE" collide; unnamed bands are exempt.
    QSet<QString> nombresBanda;
    std::set<TipoBanda> unicas;
    for (const auto &b : bandas) {
        const QString cual = b.nombre.isEmpty() ? QStringLiteral("Una banda sin nombre")
                                                : QStringLiteral("La banda \"%1\"").arg(b.nombre);
        if (!b.nombre.isEmpty()) {
            if (nombresBanda.contains(b.nombre.toCaseFolded()))
                falla(QStringLiteral("El nombre de banda \"%1\" está repetido.").arg(b.nombre));
            nombresBanda.insert(b.nombre.toCaseFolded());
        }
        // Detalle and Ciclo may repeat; every other kind may appear once.
        if (b.tipo != TipoBanda::Detalle && b.tipo != TipoBanda::Ciclo) {
            if (unicas.count(b.tipo))
                falla(QStringLiteral("El reporte tiene más de una banda de tipo \"%1\".").arg(NombreTipoBanda(b.tipo)));
            unicas.insert(b.tipo);
        }
        if (!NoNegativo(b.alto))
            falla(QStringLiteral("%1 tiene una altura inválida.").arg(cual));
        // Zero repetitions passes; only negative counts are refused.
        if (b.vecesImprime < 0)
            falla(QStringLiteral("%1 tiene un número de repeticiones negativo.").arg(cual));

        // Label names need only be unique within their own band; two bands may each hold a label
        // of the same name.
        QSet<QString> nombresEtiqueta;
        for (const auto &e : b.etiquetas) {
            const QString ec = e.nombre.isEmpty() ? QStringLiteral("Una etiqueta sin nombre de %1").arg(cual.toLower())
                                                  : QStringLiteral("La etiqueta \"%1\"").arg(e.nombre);
            if (!e.nombre.isEmpty()) {
                if (nombresEtiqueta.contains(e.nombre.toCaseFolded()))
                    falla(QStringLiteral("%1 tiene dos etiquetas llamadas \"%2\".").arg(cual, e.nombre));
                nombresEtiqueta.insert(e.nombre.toCaseFolded());
            }
            // A position may be negative but must be finite; width and height may be zero.
            if (!std::isfinite(e.x) || !std::isfinite(e.y) || !NoNegativo(e.ancho) || !NoNegativo(e.alto))
                falla(QStringLiteral("%1 tiene una posición o un tamaño inválido.").arg(ec));
            validaFuente(e.fuente, ec);
        }
    }
}

QStringList ElementosFaltantes(const Reporte &rep, const std::vector<ElementoRequerido> &requeridos)
{
    QStringList faltan;
    for (const auto &r : requeridos) {
        const Banda *b = rep.BuscaBanda(r.banda);
        // A missing band is listed once even when several requirements name it or labels inside
        // it; since an empty name never matches, a requirement with an empty banda is always
        // reported missing.
        if (!b) {
            const QString linea = QStringLiteral("falta la banda \"%1\"").arg(r.banda);
            if (!faltan.contains(linea))
                faltan << linea;
        } else if (!r.etiqueta.isEmpty() && !b->BuscaEtiqueta(r.etiqueta)) {
            // Label lines are not deduplicated, and they use the letter case of the requirement,
            // not of the template.
            faltan << QStringLiteral("falta la etiqueta \"%1\" en la banda \"%2\"").arg(r.etiqueta, r.banda);
        }
    }
    return faltan;
}

QString NombreTipoBanda(TipoBanda tipo)
{
    // These texts are the ones written into the template file; a value outside the enum yields an
    // empty string.
    switch (tipo) {
    case TipoBanda::Titulo: return QStringLiteral("titulo");
    case TipoBanda::Encabezado: return QStringLiteral("encabezado");
    case TipoBanda::PiePagina: return QStringLiteral("pie");
    case TipoBanda::Detalle: return QStringLiteral("detalle");
    case TipoBanda::Ciclo: return QStringLiteral("ciclo");
    case TipoBanda::Resumen: return QStringLiteral("resumen");
    }
    return {};
}

QString NombreFuncion(FuncionEtiqueta funcion)
{
    switch (funcion) {
    // Ninguna has no name and yields an empty string, like an unknown value.
    case FuncionEtiqueta::Ninguna: return {};
    case FuncionEtiqueta::NumeroPagina: return QStringLiteral("PAGENUMBER");
    case FuncionEtiqueta::NumeroColumna: return QStringLiteral("COLUMNNUMBER");
    case FuncionEtiqueta::TituloReporte: return QStringLiteral("REPORTTITLE");
    }
    return {};
}

QString NombreAlineacion(Alineacion alineacion)
{
    switch (alineacion) {
    case Alineacion::Izquierda: return QStringLiteral("izquierda");
    case Alineacion::Centro: return QStringLiteral("centro");
    case Alineacion::Derecha: return QStringLiteral("derecha");
    }
    return {};
}

QString NombrePapel(TamanoPapel papel)
{
    switch (papel) {
    case TamanoPapel::Carta: return QStringLiteral("Letter");
    case TamanoPapel::Oficio: return QStringLiteral("Legal");
    case TamanoPapel::Ejecutivo: return QStringLiteral("Executive");
    case TamanoPapel::A3: return QStringLiteral("A3");
    case TamanoPapel::A4: return QStringLiteral("A4");
    case TamanoPapel::A5: return QStringLiteral("A5");
    case TamanoPapel::Personalizado: return QStringLiteral("Personalizado");
    }
    return {};
}

}   // namespace reporte
