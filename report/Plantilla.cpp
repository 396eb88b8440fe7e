/*
 * Reads and writes report templates as XML. LeePlantilla checks the file and hands its bytes to
 * LeePlantillaDeDatos, which drives LeeReporte: root attributes first, then at most one <pagina>
 * placed before the bands, then bands holding labels. Every element's attributes go through
 * Atributos, which removes each attribute as it is taken, so any attribute left over is reported.
 * Parse errors travel up as ErrorLectura and become an ErrorReporte carrying the file name, line
 * and column, and a QXmlStreamReader error takes precedence over them. Lengths are kept in
 * millimetres and written in the page's unit as the shortest text that reads back to the same
 * double.
 */
#include "report/Plantilla.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace reporte {

namespace {

// The format number written to every file; a missing "formato" attribute counts as this value, and
// only a larger one is refused.
constexpr int kFormato = 1;
// Checked by LeePlantilla against the file size before reading; LeePlantillaDeDatos itself sets no
// limit.
constexpr qint64 kTamanoMaximo = 16 * 1024 * 1024;   // a template is a few kilobytes

// The writer always uses these spellings; SiNo also accepts "sí" and any letter case.
const QString kSi = QStringLiteral("si");
const QString kNo = QStringLiteral("no");

// Carries a message up to LeePlantillaDeDatos, which adds the file name and the position.
struct ErrorLectura {
    // Only the message; the position is added where the exception is caught.
    QString texto;
};

// Points give 25.4 / 72 ≈ 0.3528 mm each; a value outside the enum falls back to millimetres.
double MmPorUnidad(Unidades u)
{
    switch (u) {
    case Unidades::Milimetros: return 1.0;
    case Unidades::Pulgadas: return 25.4;
    case Unidades::Puntos: return 25.4 / 72.0;
    }
    return 1.0;
}

// These names are the accepted values of the "unidades" attribute, compared after trimming.
QString NombreUnidades(Unidades u)
{
    switch (u) {
    case Unidades::Milimetros: return QStringLiteral("mm");
    case Unidades::Pulgadas: return QStringLiteral("pulgadas");
    case Unidades::Puntos: return QStringLiteral("puntos");
    }
    return {};
}

// Linear search returning the first value whose name equals the text exactly; callers trim
// beforehand.
template <typename E, size_t N>
std::optional<E> BuscaNombre(const QString &texto, const E (&valores)[N], QString (*nombre)(E))
{
    for (E v : valores)
        if (nombre(v) == texto)
            return v;
    return std::nullopt;
}

// These tables list the values accepted for each enumerated attribute, and their order is the
// order Opcion's error message lists the valid names in.
constexpr TipoBanda kTipos[] = {TipoBanda::Titulo,  TipoBanda::Encabezado, TipoBanda::PiePagina,
                                TipoBanda::Detalle, TipoBanda::Ciclo,      TipoBanda::Resumen};
constexpr FuncionEtiqueta kFunciones[] = {FuncionEtiqueta::NumeroPagina, FuncionEtiqueta::NumeroColumna,
                                          FuncionEtiqueta::TituloReporte};
constexpr Alineacion kAlineaciones[] = {Alineacion::Izquierda, Alineacion::Centro, Alineacion::Derecha};
constexpr TamanoPapel kPapeles[] = {TamanoPapel::Carta, TamanoPapel::Oficio, TamanoPapel::Ejecutivo,    TamanoPapel::A3,
                                    TamanoPapel::A4,    TamanoPapel::A5,     TamanoPapel::Personalizado};
constexpr Unidades kUnidades[] = {Unidades::Milimetros, Unidades::Pulgadas, Unidades::Puntos};

// Every value other than Vertical is written as "horizontal".
QString NombreOrientacion(Orientacion o)
{
    return o == Orientacion::Vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal");
}
// Millimetres of a length written in a unit of mmPorUnidad millimetres. The product is taken in
// long double from the text itself: in double, some millimetres (215.9 in points) are the product
// of no number at all, and the writer could not give them back exactly.
double Milimetros(const std::string &texto, double v, double mmPorUnidad)
{
    // In millimetres the parsed double is already exact, so no second parse is needed.
    if (mmPorUnidad == 1.0)
        return v;
    const char *inicio = texto.data();
    const char *fin = inicio + texto.size();
    if (inicio != fin && *inicio == '+')
        ++inicio;
    long double largo = 0;
    const auto r = std::from_chars(inicio, fin, largo);
    // When from_chars cannot consume the whole text, the plain double product is used instead.
    if (r.ec != std::errc() || r.ptr != fin)
        return v * mmPorUnidad;
    // For example "1.5" in inches is 1.5L * 25.4L, rounded to double only once, giving 38.1.
    return static_cast<double>(largo * static_cast<long double>(mmPorUnidad));
}

constexpr Orientacion kOrientaciones[] = {Orientacion::Vertical, Orientacion::Horizontal};

// The attributes of one element, each taken once; what is left over is an unknown attribute.
class Atributos {
public:
    // Copies every attribute of the current element; mm_ is the unit that Numero applies to
    // lengths.
    Atributos(const QXmlStreamReader &xml, double mmPorUnidad) : elemento_(xml.name().toString()), mm_(mmPorUnidad)
    {
        for (const auto &a : xml.attributes())
            lista_.append({a.qualifiedName().toString(), a.value().toString()});
    }

    // Taking an attribute removes it, so a second request for the same name returns nullopt and
    // Termina never sees it.
    std::optional<QString> Texto(const QString &nombre)
    {
        for (qsizetype i = 0; i < lista_.size(); ++i)
            if (lista_[i].first == nombre)
                return lista_.takeAt(i).second;
        return std::nullopt;
    }

    QString Texto(const QString &nombre, const QString &omision) { return Texto(nombre).value_or(omision); }

    // The text is trimmed; a non-number, an infinity or NaN fails. Pass esLongitud false for
    // values that are not lengths, such as font sizes, so they are not scaled.
    double Numero(const QString &nombre, double omision, bool esLongitud = true)
    {
        const auto t = Texto(nombre);
        if (!t)
            return omision;
        bool ok = false;
        const QString limpio = t->trimmed();
        // Milimetros receives the same trimmed text, so a length and its scaled value come from
        // one string.
        const double v = limpio.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            Falla(QStringLiteral("el atributo %1=\"%2\" no es un número").arg(nombre, *t));
        return esLongitud ? Milimetros(limpio.toLatin1().toStdString(), v, mm_) : v;
    }

    // No range check here; an absent attribute gives the default.
    int Entero(const QString &nombre, int omision)
    {
        const auto t = Texto(nombre);
        if (!t)
            return omision;
        bool ok = false;
        const int v = t->trimmed().toInt(&ok);
        if (!ok)
            Falla(QStringLiteral("el atributo %1=\"%2\" no es un número entero").arg(nombre, *t));
        return v;
    }

    // Case-insensitive after trimming; anything besides the yes and no spellings fails.
    bool SiNo(const QString &nombre, bool omision)
    {
        const auto t = Texto(nombre);
        if (!t)
            return omision;
        const QString v = t->trimmed().toLower();
        if (v == kSi || v == QStringLiteral("sí"))
            return true;
        if (v == kNo)
            return false;
        Falla(QStringLiteral("el atributo %1=\"%2\" debe ser \"si\" o \"no\"").arg(nombre, *t));
    }

    // On an unknown value the message lists every valid name, in the table's order.
    template <typename E, size_t N>
    E Opcion(const QString &nombre, E omision, const E (&valores)[N], QString (*nombreDe)(E))
    {
        const auto t = Texto(nombre);
        if (!t)
            return omision;
        if (auto v = BuscaNombre(t->trimmed(), valores, nombreDe))
            return *v;
        QStringList validos;
        for (E v : valores)
            validos << QStringLiteral("\"%1\"").arg(nombreDe(v));
        Falla(QStringLiteral("el atributo %1=\"%2\" no es válido (valores: %3)")
                  .arg(nombre, *t, validos.join(QStringLiteral(", "))));
    }

    // An absent attribute leaves the field as it was, so a label that starts from the page's font
    // keeps every part it does not override.
    void Fuente(reporte::Fuente &f)
    {
        f.familia = Texto(QStringLiteral("fuente"), f.familia);
        f.tamano = Numero(QStringLiteral("tamano"), f.tamano, false);
        f.negrita = SiNo(QStringLiteral("negrita"), f.negrita);
        f.cursiva = SiNo(QStringLiteral("cursiva"), f.cursiva);
    }

    // Every attribute must have been taken.
    void Termina() const
    {
        if (!lista_.isEmpty())
            Falla(QStringLiteral("el elemento <%1> no admite el atributo \"%2\"").arg(elemento_, lista_.first().first));
    }

    // Static so that the free reading functions can raise the same error.
    [[noreturn]] static void Falla(const QString &texto) { throw ErrorLectura{texto}; }

private:
    QString elemento_;
    double mm_;
    // A list rather than a map, to keep document order for Termina's message.
    QList<QPair<QString, QString>> lista_;
};

// Skips whitespace and comments; returns false at the end of the current element.
bool SiguienteHijo(QXmlStreamReader &xml)
{
    // Comments, processing instructions and blank text are skipped; any other text fails.
    // Returning false also consumes the closing tag, and on a reader error atEnd ends the loop.
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: return true;
        case QXmlStreamReader::EndElement: return false;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace())
                Atributos::Falla(
                    QStringLiteral("texto fuera de lugar: \"%1\"").arg(xml.text().toString().trimmed().left(40)));
            break;
        default: break;
        }
    }
    return false;
}

[[noreturn]] void ElementoDesconocido(const QXmlStreamReader &xml, const QString &dentro)
{
    Atributos::Falla(QStringLiteral("elemento <%1> desconocido dentro de <%2>").arg(xml.name().toString(), dentro));
}

// x and y default to 0, while size, alignment and auto-size keep the defaults of a new Etiqueta.
Etiqueta LeeEtiqueta(QXmlStreamReader &xml, const Pagina &pagina, double mm)
{
    Etiqueta e;
    // The label starts from the page's font, which is why <pagina> must come before the bands.
    e.fuente = pagina.fuente;
    Atributos a(xml, mm);
    e.nombre = a.Texto(QStringLiteral("nombre"), QString());
    e.x = a.Numero(QStringLiteral("x"), 0);
    e.y = a.Numero(QStringLiteral("y"), 0);
    e.ancho = a.Numero(QStringLiteral("ancho"), e.ancho);
    e.alto = a.Numero(QStringLiteral("alto"), e.alto);
    e.alineacion = a.Opcion(QStringLiteral("alineacion"), e.alineacion, kAlineaciones, NombreAlineacion);
    e.ajusteAutomatico = a.SiNo(QStringLiteral("ajuste-automatico"), e.ajusteAutomatico);
    // The value is trimmed before the lookup; an unknown one fails with the list of valid names.
    const auto funcion = a.Texto(QStringLiteral("funcion"));
    if (funcion) {
        const auto f = BuscaNombre(funcion->trimmed(), kFunciones, NombreFuncion);
        if (!f)
            Atributos::Falla(QStringLiteral("función de etiqueta \"%1\" desconocida (valores: "
                                            "\"PAGENUMBER\", \"COLUMNNUMBER\", \"REPORTTITLE\")")
                                 .arg(*funcion));
        e.funcion = *f;
    }
    a.Fuente(e.fuente);
    // All attributes are checked before the caption is read, because reading the text moves past
    // the element.
    a.Termina();

    // The caption is the element's text, kept exactly (leading and trailing blanks included).
    e.texto = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    return e;
}

// The type is required; height and print count keep Banda's defaults when absent.
Banda LeeBanda(QXmlStreamReader &xml, const Pagina &pagina, double mm)
{
    Banda b;
    Atributos a(xml, mm);
    b.nombre = a.Texto(QStringLiteral("nombre"), QString());
    const auto tipo = a.Texto(QStringLiteral("tipo"));
    if (!tipo)
        Atributos::Falla(QStringLiteral("la banda \"%1\" no indica su tipo").arg(b.nombre));
    {
        const auto t = BuscaNombre(tipo->trimmed(), kTipos, NombreTipoBanda);
        if (!t)
            Atributos::Falla(QStringLiteral("tipo de banda \"%1\" desconocido (valores: \"titulo\", "
                                            "\"encabezado\", \"pie\", \"detalle\", \"ciclo\", "
                                            "\"resumen\")")
                                 .arg(*tipo));
        b.tipo = *t;
    }
    b.alto = a.Numero(QStringLiteral("alto"), b.alto);
    b.vecesImprime = a.Entero(QStringLiteral("veces"), b.vecesImprime);
    a.Termina();

    // Only <etiqueta> children are allowed; the loop ends at </banda>.
    while (SiguienteHijo(xml)) {
        if (xml.name() != QStringLiteral("etiqueta"))
            ElementoDesconocido(xml, QStringLiteral("banda"));
        b.etiquetas.push_back(LeeEtiqueta(xml, pagina, mm));
    }
    return b;
}

// The page's attributes are read twice: once for the unit alone, then with lengths converted to
// it.
void LeePagina(QXmlStreamReader &xml, Pagina &p)
{
    // The unit has to be known before any length of the same element is read.
    Atributos previo(xml, 1.0);
    // An absent unit keeps the unit already in p; for example unidades="pulgadas"
    // margen-izquierdo="1" gives a margin of 25.4 mm.
    p.unidades = previo.Opcion(QStringLiteral("unidades"), p.unidades, kUnidades, NombreUnidades);
    const double mm = MmPorUnidad(p.unidades);

    // A fresh copy of the same attributes, now converting lengths with the unit just found.
    Atributos a(xml, mm);
    // Taken only so that Termina does not report it as unknown.
    a.Texto(QStringLiteral("unidades"));
    p.papel = a.Opcion(QStringLiteral("papel"), p.papel, kPapeles, NombrePapel);
    // A standard paper has its own size: a width or height given with it would mean nothing
    // and would be lost on the next save, so it is refused like any other mistyped attribute.
    if (p.papel == TamanoPapel::Personalizado) {
        p.anchoPapel = a.Numero(QStringLiteral("ancho-papel"), p.anchoPapel);
        p.altoPapel = a.Numero(QStringLiteral("alto-papel"), p.altoPapel);
    } else {
        for (const QString &n : {QStringLiteral("ancho-papel"), QStringLiteral("alto-papel")})
            if (a.Texto(n))
                Atributos::Falla(QStringLiteral("el atributo %1 sólo vale con papel=\"%2\"")
                                     .arg(n, NombrePapel(TamanoPapel::Personalizado)));
    }
    // Margins are lengths, so they go through the page's unit; the font size does not.
    p.orientacion = a.Opcion(QStringLiteral("orientacion"), p.orientacion, kOrientaciones, NombreOrientacion);
    p.margenIzquierdo = a.Numero(QStringLiteral("margen-izquierdo"), p.margenIzquierdo);
    p.margenDerecho = a.Numero(QStringLiteral("margen-derecho"), p.margenDerecho);
    p.margenSuperior = a.Numero(QStringLiteral("margen-superior"), p.margenSuperior);
    p.margenInferior = a.Numero(QStringLiteral("margen-inferior"), p.margenInferior);
    a.Fuente(p.fuente);
    a.Termina();
    // <pagina> is an empty element; any child is reported as unknown.
    if (SiguienteHijo(xml))
        ElementoDesconocido(xml, QStringLiteral("pagina"));
}

Reporte LeeReporte(QXmlStreamReader &xml)
{
    // With no root element, a reader error is left to the caller to report; otherwise the file
    // held only a declaration, comments or similar.
    if (!SiguienteHijo(xml)) {
        if (xml.hasError())
            return {};
        Atributos::Falla(QStringLiteral("el archivo no tiene contenido"));
    }
    if (xml.name() != QStringLiteral("reporte"))
        Atributos::Falla(QStringLiteral("no es una plantilla de reporte (el elemento principal es "
                                        "<%1>, se esperaba <reporte>)")
                             .arg(xml.name().toString()));

    Reporte rep;
    // The root has no lengths, so no unit applies.
    Atributos a(xml, 1.0);
    // Older or equal formats are read as this one; only a newer number is refused.
    const int formato = a.Entero(QStringLiteral("formato"), kFormato);
    if (formato > kFormato)
        Atributos::Falla(QStringLiteral("la plantilla es de un formato más reciente (%1) que el "
                                        "que este programa sabe leer (%2)")
                             .arg(formato)
                             .arg(kFormato));
    rep.titulo = a.Texto(QStringLiteral("titulo"), QString());
    rep.encabezadoPrimeraPagina = a.SiNo(QStringLiteral("encabezado-primera-pagina"), rep.encabezadoPrimeraPagina);
    rep.piePaginaUltima = a.SiNo(QStringLiteral("pie-ultima-pagina"), rep.piePaginaUltima);
    rep.imprimeSiVacio = a.SiNo(QStringLiteral("imprimir-si-vacio"), rep.imprimeSiVacio);
    a.Termina();

    // A band read before <pagina> would already have used the default unit and font, so a late or
    // repeated <pagina> is refused.
    bool conPagina = false;
    while (SiguienteHijo(xml)) {
        if (xml.name() == QStringLiteral("pagina")) {
            if (conPagina || !rep.bandas.empty())
                Atributos::Falla(QStringLiteral("<pagina> debe aparecer una sola vez, antes de "
                                                "las bandas"));
            LeePagina(xml, rep.pagina);
            conPagina = true;
        } else if (xml.name() == QStringLiteral("banda")) {
            // Each band uses the unit of the page read so far, which at this point is final.
            rep.bandas.push_back(LeeBanda(xml, rep.pagina, MmPorUnidad(rep.pagina.unidades)));
        } else {
            ElementoDesconocido(xml, QStringLiteral("reporte"));
        }
    }
    // Anything after the root element is a damaged file as well.
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (xml.isStartElement())
            Atributos::Falla(QStringLiteral("hay contenido después de </reporte>"));
    }
    return rep;
}

// A reader folds a carriage return of the text into a line feed: it is written as a reference.
void EscribeTexto(QXmlStreamWriter &xml, const QString &texto)
{
    // For example "a\r\nb" is written as "a", then "&#13;", then "\nb"; empty parts write nothing,
    // so an empty caption leaves the element empty.
    const QStringList partes = texto.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < partes.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        if (!partes[i].isEmpty())
            xml.writeCharacters(partes[i]);
    }
}

// The shortest text that reads back as exactly v (fixed or exponent form, whichever is shorter).
QString TextoCorto(double v)
{
    // -0 compares equal to 0, and assigning 0 turns it into +0.
    if (v == 0)
        v = 0;   // no "-0"
    char buf[64];
    // to_chars without a precision gives the shortest text that parses back to the same double.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, r.ptr - buf);
}

// A length in the file's unit: the shortest text that the reader turns back into exactly the
// same millimetres.
QString TextoLongitud(double mm, double mmPorUnidad)
{
    // In millimetres, or for a value with no finite quotient, the shortest text of the millimetres
    // is enough.
    const double v = mm / mmPorUnidad;
    if (mmPorUnidad == 1.0 || !std::isfinite(v))
        return TextoCorto(mm);
    const long double cociente = static_cast<long double>(mm) / static_cast<long double>(mmPorUnidad);
    char buf[64];
    for (int digitos = 1; digitos <= 21; ++digitos) {
        const auto r = std::to_chars(buf, buf + sizeof buf, cociente, std::chars_format::general, digitos);
        const std::string texto(buf, r.ptr);
        if (Milimetros(texto, QString::fromLatin1(texto).toDouble(), mmPorUnidad) == mm) {
            // The quotient of 0 could print as "-0".
            if (mm == 0)
                return QStringLiteral("0");   // no "-0"
            return QString::fromStdString(texto);
        }
    }
    // If no digit count round-trips, the shortest text of the double quotient is used.
    return TextoCorto(v);
}

}   // namespace

Reporte LeePlantillaDeDatos(const QByteArray &datos, const QString &nombre)
{
    const auto danada = [&](const QString &texto, qint64 linea, qint64 columna) {
        return ErrorReporte(QStringLiteral("La plantilla de reporte \"%1\" está dañada: %2 "
                                           "(línea %3, columna %4).")
                                .arg(nombre, texto)
                                .arg(linea)
                                .arg(columna));
    };
    // A file that is empty or only whitespace gets its own message before any parsing.
    if (datos.trimmed().isEmpty())
        throw ErrorReporte(QStringLiteral("La plantilla de reporte \"%1\" está vacía.").arg(nombre));

    QXmlStreamReader xml(datos);
    Reporte rep;
    try {
        // The position reported for an ErrorLectura is where the reader stands when it was thrown,
        // just after the offending start tag or text.
        rep = LeeReporte(xml);
    } catch (const ErrorLectura &e) {
        // When the reader has its own error, that error is reported below instead of the
        // ErrorLectura.
        if (!xml.hasError())
            throw danada(e.texto, xml.lineNumber(), xml.columnNumber());
    }
    if (xml.hasError()) {
        QString texto;
        switch (xml.error()) {
        case QXmlStreamReader::PrematureEndOfDocumentError:
            texto = QStringLiteral("el archivo termina antes de cerrar sus elementos");
            break;
        case QXmlStreamReader::UnexpectedElementError:
            texto = QStringLiteral("una etiqueta no puede contener elementos");
            break;
        default: texto = QStringLiteral("no es un documento XML bien formado"); break;
        }
        throw danada(texto, xml.lineNumber(), xml.columnNumber());
    }
    try {
        // Structural parsing succeeded; the semantic checks of Valida are reported with the
        // template's name prefixed.
        rep.Valida();
    } catch (const ErrorReporte &e) {
        throw ErrorReporte(QStringLiteral("La plantilla de reporte \"%1\" no es válida: %2").arg(nombre, e.Mensaje()));
    }
    return rep;
}

Reporte LeePlantilla(const QString &ruta)
{
    // Checks run in order: existence, a regular file, the size limit, then opening; messages show
    // the path with native separators.
    const QFileInfo info(ruta);
    if (!info.exists())
        throw ErrorReporte(
            QStringLiteral("No se encontró la plantilla de reporte \"%1\".").arg(QDir::toNativeSeparators(ruta)));
    if (!info.isFile())
        throw ErrorReporte(
            QStringLiteral("\"%1\" no es un archivo de plantilla de reporte.").arg(QDir::toNativeSeparators(ruta)));
    if (info.size() > kTamanoMaximo)
        throw ErrorReporte(QStringLiteral("La plantilla de reporte \"%1\" es demasiado grande para ser una "
                                          "plantilla.")
                               .arg(QDir::toNativeSeparators(ruta)));
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorReporte(QStringLiteral("No se pudo abrir la plantilla de reporte \"%1\": %2.")
                               .arg(QDir::toNativeSeparators(ruta), f.errorString()));
    // Only the file name, without its folder, goes into parse messages.
    return LeePlantillaDeDatos(f.readAll(), info.fileName());
}

QByteArray PlantillaComoDatos(const Reporte &rep)
{
    QByteArray datos;
    // Writes into the byte array; attribute order differs from the reader's, which reads
    // attributes by name.
    QXmlStreamWriter xml(&datos);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();

    const auto siNo = [](bool v) { return v ? kSi : kNo; };
    const Pagina &p = rep.pagina;
    const double mm = MmPorUnidad(p.unidades);
    const auto num = [mm](double v) { return TextoLongitud(v, mm); };

    xml.writeStartElement(QStringLiteral("reporte"));
    xml.writeAttribute(QStringLiteral("formato"), QString::number(kFormato));
    xml.writeAttribute(QStringLiteral("titulo"), rep.titulo);
    xml.writeAttribute(QStringLiteral("encabezado-primera-pagina"), siNo(rep.encabezadoPrimeraPagina));
    xml.writeAttribute(QStringLiteral("pie-ultima-pagina"), siNo(rep.piePaginaUltima));
    xml.writeAttribute(QStringLiteral("imprimir-si-vacio"), siNo(rep.imprimeSiVacio));

    // <pagina> is written as an empty element, as the reader requires.
    xml.writeEmptyElement(QStringLiteral("pagina"));
    xml.writeAttribute(QStringLiteral("papel"), NombrePapel(p.papel));
    // Paper size is written only for a custom paper, since the reader refuses it with any other.
    if (p.papel == TamanoPapel::Personalizado) {
        xml.writeAttribute(QStringLiteral("ancho-papel"), num(p.anchoPapel));
        xml.writeAttribute(QStringLiteral("alto-papel"), num(p.altoPapel));
    }
    xml.writeAttribute(QStringLiteral("orientacion"), NombreOrientacion(p.orientacion));
    xml.writeAttribute(QStringLiteral("unidades"), NombreUnidades(p.unidades));
    xml.writeAttribute(QStringLiteral("margen-izquierdo"), num(p.margenIzquierdo));
    xml.writeAttribute(QStringLiteral("margen-derecho"), num(p.margenDerecho));
    xml.writeAttribute(QStringLiteral("margen-superior"), num(p.margenSuperior));
    xml.writeAttribute(QStringLiteral("margen-inferior"), num(p.margenInferior));
    xml.writeAttribute(QStringLiteral("fuente"), p.fuente.familia);
    // The font size is not a length, so it is written unscaled, matching Numero's esLongitud
    // false.
    xml.writeAttribute(QStringLiteral("tamano"), TextoCorto(p.fuente.tamano));
    if (p.fuente.negrita)
        xml.writeAttribute(QStringLiteral("negrita"), kSi);
    if (p.fuente.cursiva)
        xml.writeAttribute(QStringLiteral("cursiva"), kSi);

    for (const Banda &b : rep.bandas) {
        xml.writeStartElement(QStringLiteral("banda"));
        xml.writeAttribute(QStringLiteral("nombre"), b.nombre);
        xml.writeAttribute(QStringLiteral("tipo"), NombreTipoBanda(b.tipo));
        xml.writeAttribute(QStringLiteral("alto"), num(b.alto));
        // A Ciclo band always carries its count; other bands only when it differs from 1.
        if (b.tipo == TipoBanda::Ciclo || b.vecesImprime != 1)
            xml.writeAttribute(QStringLiteral("veces"), QString::number(b.vecesImprime));
        // Each caption is written as the element's text, which LeeEtiqueta reads back verbatim.
        for (const Etiqueta &e : b.etiquetas) {
            xml.writeStartElement(QStringLiteral("etiqueta"));
            // An empty name is omitted; the reader's default for a missing name is empty too.
            if (!e.nombre.isEmpty())
                xml.writeAttribute(QStringLiteral("nombre"), e.nombre);
            if (e.funcion != FuncionEtiqueta::Ninguna)
                xml.writeAttribute(QStringLiteral("funcion"), NombreFuncion(e.funcion));
            xml.writeAttribute(QStringLiteral("x"), num(e.x));
            xml.writeAttribute(QStringLiteral("y"), num(e.y));
            xml.writeAttribute(QStringLiteral("ancho"), num(e.ancho));
            xml.writeAttribute(QStringLiteral("alto"), num(e.alto));
            if (e.alineacion != Alineacion::Izquierda)
                xml.writeAttribute(QStringLiteral("alineacion"), NombreAlineacion(e.alineacion));
            if (e.ajusteAutomatico)
                xml.writeAttribute(QStringLiteral("ajuste-automatico"), kSi);
            // Only what differs from the page's font, so that the file stays short.
            if (e.fuente.familia != p.fuente.familia)
                xml.writeAttribute(QStringLiteral("fuente"), e.fuente.familia);
            if (e.fuente.tamano != p.fuente.tamano)
                xml.writeAttribute(QStringLiteral("tamano"), TextoCorto(e.fuente.tamano));
            if (e.fuente.negrita != p.fuente.negrita)
                xml.writeAttribute(QStringLiteral("negrita"), siNo(e.fuente.negrita));
            if (e.fuente.cursiva != p.fuente.cursiva)
                xml.writeAttribute(QStringLiteral("cursiva"), siNo(e.fuente.cursiva));
            EscribeTexto(xml, e.texto);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return datos;
}

void GrabaPlantilla(const Reporte &rep, const QString &ruta)
{
    // An invalid report throws before the file is touched.
    rep.Valida();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous file as it was.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(PlantillaComoDatos(rep)) < 0 || !f.commit())
        throw ErrorReporte(QStringLiteral("No se pudo grabar la plantilla de reporte \"%1\": %2.")
                               .arg(QDir::toNativeSeparators(ruta), f.errorString()));
}

}   // namespace reporte
