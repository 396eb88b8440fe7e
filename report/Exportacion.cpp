#include "report/Exportacion.h"

#include "report/Pintor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

namespace reporte {

namespace {

const QString kSaltoLinea = QStringLiteral("\n");

QString Nativa(const QString &ruta)
{
    return QDir::toNativeSeparators(ruta);
}

[[noreturn]] void FallaEscritura(const QString &ruta, const QString &detalle)
{
    throw ErrorReporte(QStringLiteral("No se pudo exportar el reporte a \"%1\": %2.").arg(Nativa(ruta), detalle));
}

void GrabaDatos(const QString &ruta, const QByteArray &datos)
{
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        FallaEscritura(ruta, f.errorString());
    if (f.write(datos) != datos.size() || !f.commit())
        FallaEscritura(ruta, f.errorString());
}

// A plain number: optional minus, no leading zero, no thousands separator, "." as decimal
// point, and few enough digits for a spreadsheet to keep them all. `decimales` gets the count
// of digits after the point.
bool EsNumeroSimple(const QString &s, int *decimales = nullptr)
{
    static const QRegularExpression numero(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.([0-9]+))?$"));
    const QRegularExpressionMatch m = numero.match(s);
    if (!m.hasMatch() || m.captured(1).size() + m.captured(3).size() > 15)
        return false;
    if (decimales)
        *decimales = int(m.captured(3).size());
    return true;
}

// The text of a piece in a table cell: what the page shows, except that a plain number is
// never cut (a cut number would read as another number); the spreadsheet shows its own sign
// when it does not fit.
QString TextoCelda(const Pieza &p)
{
    return EsNumeroSimple(p.completo) ? p.completo : p.texto;
}

// Designed left edges of the labels that print something, 1 mm apart at least.
std::vector<double> ColumnasDe(const Documento &doc)
{
    std::vector<double> xs;
    for (const auto &p : doc.paginas)
        for (const auto &b : p.bandas)
            for (const auto &t : b.trazos)
                if (!t.texto.isEmpty())
                    xs.push_back(t.xColumna);
    std::sort(xs.begin(), xs.end());
    std::vector<double> columnas;
    for (double x : xs)
        if (columnas.empty() || x - columnas.back() > 1.0)
            columnas.push_back(x);
    return columnas;
}

int ColumnaDe(const std::vector<double> &columnas, double x)
{
    const auto it = std::upper_bound(columnas.begin(), columnas.end(), x + 1.0);
    return std::max(0, int(it - columnas.begin()) - 1);
}

// The cells of one line of a table. Runs in the same column share the cell, joined with a
// blank; a cell spans the columns its first run's box covers, up to the next cell.
struct Celda {
    int columna = 0, ultima = 0;   // first and last column covered
    QString texto;
    std::vector<const Trazo *> trazos;
};

std::vector<Celda> CeldasDe(const Renglon &r, const std::vector<double> &columnas)
{
    std::vector<Celda> celdas;
    for (const Pieza &p : r.piezas) {
        const QString texto = TextoCelda(p);
        if (texto.isEmpty())
            continue;
        const Trazo *t = p.trazo;
        const int c = ColumnaDe(columnas, t->xColumna);
        auto it = std::find_if(celdas.begin(), celdas.end(), [&](const Celda &x) { return x.columna == c; });
        if (it == celdas.end()) {
            // Last column that starts inside the box (1 mm of tolerance, as for the columns).
            int ultima = c;
            while (ultima + 1 < int(columnas.size()) && columnas[ultima + 1] < t->caja.right() - 1.0)
                ++ultima;
            celdas.push_back(Celda{c, ultima, {}, {}});
            it = celdas.end() - 1;
        }
        if (!it->texto.isEmpty())
            it->texto += QLatin1Char(' ');
        it->texto += texto;
        it->trazos.push_back(t);
    }
    std::sort(celdas.begin(), celdas.end(), [](const Celda &a, const Celda &b) { return a.columna < b.columna; });
    for (size_t i = 0; i + 1 < celdas.size(); ++i)
        celdas[i].ultima = std::min(celdas[i].ultima, celdas[i + 1].columna - 1);
    return celdas;
}

// The fields of one line: one per column, empty where no run is.
QStringList CamposDe(const Renglon &r, const std::vector<double> &columnas)
{
    QStringList campos;
    for (const Celda &c : CeldasDe(r, columnas)) {
        while (campos.size() < c.columna)
            campos << QString();
        campos << c.texto;
    }
    return campos;
}

// ---- plain text -------------------------------------------------------------------------

constexpr double kAnchoCaracter = 25.4 / 10;   // 10 characters per inch
constexpr double kAltoLinea = 25.4 / 6;        // 6 lines per inch

// ---- HTML -------------------------------------------------------------------------------

QString Num(double v)
{
    return QString::number(std::round(v * 100) / 100, 'f', 2);
}

QString Familia(const QString &f)
{
    QString s = f;
    s.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(';'));
    return s;
}

// ---- RTF --------------------------------------------------------------------------------

int Twips(double mm)
{
    return int(std::lround(mm * 1440.0 / 25.4));
}

QByteArray TextoRtf(const QString &s)
{
    QByteArray r;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            r += '\\';
            r += char(u);
        } else if (c == QLatin1Char('\t')) {
            r += "\\tab ";
        } else if (c == QLatin1Char('\n')) {
            r += "\\line ";
        } else if (c == QLatin1Char('\r')) {
            // part of a line break written by '\n'
        } else if (u >= 0x20 && u < 0x80) {
            r += char(u);
        } else if (u < 0x20) {
            r += ' ';
        } else {
            // Unicode for today's readers; the Latin-1 letter (the same in Windows-1252) or "?"
            // for the old ones.
            r += "\\u" + QByteArray::number(qint16(u));
            if (u >= 0xA0 && u <= 0xFF)
                r += "\\'" + QByteArray::number(u, 16).rightJustified(2, '0');
            else
                r += '?';
        }
    }
    return r;
}

// ---- Excel ------------------------------------------------------------------------------

uint8_t PapelExcel(TamanoPapel p)
{
    switch (p) {
    case TamanoPapel::Carta: return 1;
    case TamanoPapel::Oficio: return 5;
    case TamanoPapel::Ejecutivo: return 7;
    case TamanoPapel::A3: return 8;
    case TamanoPapel::A4: return 9;
    case TamanoPapel::A5: return 11;
    case TamanoPapel::Personalizado: return 0;
    }
    return 0;
}

// The spreadsheet library is opened at the first export, not linked: with the libraries it
// pulls in it would cost every start of the program several milliseconds for a rare use.
#define TZM_FUNCIONES_XLSX(F)                                                                                          \
    F(workbook_new)                                                                                                    \
    F(workbook_add_worksheet)                                                                                          \
    F(workbook_set_properties)                                                                                         \
    F(workbook_add_format)                                                                                             \
    F(workbook_close)                                                                                                  \
    F(worksheet_set_paper)                                                                                             \
    F(worksheet_set_landscape)                                                                                         \
    F(worksheet_set_margins)                                                                                           \
    F(worksheet_merge_range)                                                                                           \
    F(worksheet_write_number)                                                                                          \
    F(worksheet_write_string)                                                                                          \
    F(worksheet_set_row)                                                                                               \
    F(worksheet_set_h_pagebreaks)                                                                                      \
    F(worksheet_set_column_pixels)                                                                                     \
    F(worksheet_set_print_scale)                                                                                       \
    F(format_set_font_name)                                                                                            \
    F(format_set_font_size)                                                                                            \
    F(format_set_bold)                                                                                                 \
    F(format_set_italic)                                                                                               \
    F(format_set_align)                                                                                                \
    F(format_set_num_format)                                                                                           \
    F(lxw_strerror)

struct Xlsx {
#define TZM_MIEMBRO(f) decltype(&::f) f = nullptr;
    TZM_FUNCIONES_XLSX(TZM_MIEMBRO)
#undef TZM_MIEMBRO
};

// Null when the library or one of its functions is missing
const Xlsx *BibliotecaXlsx()
{
    static const Xlsx *const x = []() -> const Xlsx * {
        void *h = dlopen("libxlsxwriter.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!h)
            return nullptr;
        static Xlsx r;
        bool completa = true;
#define TZM_BUSCA(f)                                                                                                   \
    r.f = reinterpret_cast<decltype(&::f)>(dlsym(h, #f));                                                              \
    completa = completa && r.f != nullptr;
        TZM_FUNCIONES_XLSX(TZM_BUSCA)
#undef TZM_BUSCA
        return completa ? &r : nullptr;
    }();
    return x;
}

void ExportaExcel(const Documento &doc, const QString &ruta)
{
    const Xlsx *const x = BibliotecaXlsx();
    if (!x)
        FallaEscritura(ruta, QStringLiteral("no se encontró la biblioteca de libros de Excel (libxlsxwriter.so.4)"));
    const QFileInfo info(ruta);
    QTemporaryFile temporal(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporal.open())
        FallaEscritura(ruta, temporal.errorString());
    temporal.close();
    const QByteArray nombreTemporal = QFile::encodeName(temporal.fileName());

    lxw_workbook *libro = x->workbook_new(nombreTemporal.constData());
    if (!libro)
        FallaEscritura(ruta, QStringLiteral("no se pudo crear el libro de Excel"));
    lxw_worksheet *hoja = x->workbook_add_worksheet(libro, "Reporte");

    QByteArray titulo = doc.titulo.toUtf8();
    lxw_doc_properties propiedades{};
    propiedades.title = titulo.data();
    x->workbook_set_properties(libro, &propiedades);

    const Pagina &pag = doc.pagina;
    if (const uint8_t papel = PapelExcel(pag.papel))
        x->worksheet_set_paper(hoja, papel);
    if (pag.orientacion == Orientacion::Horizontal)
        x->worksheet_set_landscape(hoja);
    // The bottom margin is narrower than the report's, as in RTF: the rows fill the page down
    // to the footer, and a reader that rounds their heights up must not push it over.
    x->worksheet_set_margins(hoja, pag.margenIzquierdo / 25.4, pag.margenDerecho / 25.4, pag.margenSuperior / 25.4,
                             pag.margenInferior / 2 / 25.4);

    // One format per look; a number carries as many decimals as its text.
    using ClaveFormato = std::tuple<QString, double, bool, bool, Alineacion, int>;
    std::map<ClaveFormato, lxw_format *> formatos;
    std::vector<QByteArray> cadenas;   // the library keeps the pointers until the book closes
    const auto formatoDe = [&](const Trazo &t, int decimales) {
        const ClaveFormato clave{t.fuente.familia, t.fuente.tamano, t.fuente.negrita,
                                 t.fuente.cursiva, t.alineacion,    decimales};
        auto it = formatos.find(clave);
        if (it != formatos.end())
            return it->second;
        lxw_format *f = x->workbook_add_format(libro);
        cadenas.push_back(t.fuente.familia.toUtf8());
        x->format_set_font_name(f, cadenas.back().constData());
        x->format_set_font_size(f, t.fuente.tamano);
        if (t.fuente.negrita)
            x->format_set_bold(f);
        if (t.fuente.cursiva)
            x->format_set_italic(f);
        x->format_set_align(f,
                            t.alineacion == Alineacion::Derecha      ? LXW_ALIGN_RIGHT
                                : t.alineacion == Alineacion::Centro ? LXW_ALIGN_CENTER
                                                                     : LXW_ALIGN_LEFT);
        x->format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        if (decimales >= 0) {
            cadenas.push_back(decimales == 0 ? QByteArrayLiteral("0") : "0." + QByteArray(decimales, '0'));
            x->format_set_num_format(f, cadenas.back().constData());
        }
        formatos.emplace(clave, f);
        return f;
    };

    const std::vector<double> columnas = ColumnasDe(doc);
    std::vector<double> derechaUltima(columnas.size(), 0.0);
    std::vector<lxw_row_t> saltos;
    lxw_row_t fila = 0;
    constexpr lxw_row_t kMaxFilas = 1048576;
    for (const auto &p : doc.paginas) {
        if (fila > 0 && saltos.size() < 1023)
            saltos.push_back(fila);
        // The lines of the page, and a band printed empty (the blank row between two blocks)
        // as an empty line of its height.
        std::vector<Renglon> renglones = RenglonesDe(p);
        for (const auto &b : p.bandas) {
            const bool vacia = std::all_of(b.trazos.begin(), b.trazos.end(),
                                           [](const Trazo &t) { return t.texto.isEmpty(); });
            const bool ocupada = std::any_of(renglones.begin(), renglones.end(), [&](const Renglon &r) {
                return b.caja.top() >= r.arriba - 1e-6 && b.caja.top() < r.abajo - 1e-6;
            });
            if (vacia && b.caja.height() > 0.5 && !ocupada)
                renglones.push_back(Renglon{b.caja.top(), b.caja.bottom(), {}});
        }
        std::stable_sort(renglones.begin(), renglones.end(),
                         [](const Renglon &a, const Renglon &b) { return a.arriba < b.arriba; });
        for (size_t i = 0; i < renglones.size(); ++i) {
            const Renglon &r = renglones[i];
            if (fila >= kMaxFilas)
                FallaEscritura(ruta,
                               QStringLiteral("el reporte tiene más renglones de los que "
                                              "caben en una hoja de Excel"));
            for (const Celda &c : CeldasDe(r, columnas)) {
                const Trazo &t = *c.trazos.front();
                int decimales = -1;
                const bool numero = EsNumeroSimple(c.texto, &decimales);
                lxw_format *formato = formatoDe(t, numero ? decimales : -1);
                const QByteArray texto = c.texto.left(32767).toUtf8();
                const auto col = lxw_col_t(c.columna);
                // A label wider than its column spans the cells it covers, so that its
                // alignment works over its whole box.
                if (c.ultima > c.columna)
                    x->worksheet_merge_range(hoja, fila, col, fila, lxw_col_t(c.ultima), "", formato);
                if (numero)
                    x->worksheet_write_number(hoja, fila, col, c.texto.toDouble(), formato);
                else
                    x->worksheet_write_string(hoja, fila, col, texto.constData(), formato);
                for (const Trazo *u : c.trazos)
                    derechaUltima[c.ultima] = std::max(derechaUltima[c.ultima], u->caja.right());
            }
            // A row reaches down to the next one: the space between lines stays, and the
            // footer stays at the bottom of its page.
            const double alto = i + 1 < renglones.size() ? renglones[i + 1].arriba - r.arriba : r.abajo - r.arriba;
            x->worksheet_set_row(hoja, fila, std::max(alto, 0.1) * 72.0 / 25.4, nullptr);
            ++fila;
        }
    }
    saltos.push_back(0);
    if (saltos.size() > 1)
        x->worksheet_set_h_pagebreaks(hoja, saltos.data());

    // Column widths follow the distance between label columns, in pixels at 96 dpi (the
    // unit the reader turns back into millimetres).
    double totalMm = 0;
    for (size_t c = 0; c < columnas.size() && c < 16384; ++c) {
        const double mm = c + 1 < columnas.size() ? columnas[c + 1] - columnas[c] : derechaUltima[c] - columnas[c];
        const uint32_t px = uint32_t(std::max(2L, std::lround(mm * 96.0 / 25.4)));
        x->worksheet_set_column_pixels(hoja, lxw_col_t(c), lxw_col_t(c), px, nullptr);
        totalMm += px * 25.4 / 96.0;
    }
    // One page wide: the sheet is scaled down when its columns pass the printable width.
    // Readers turn the stored widths back into lengths with their own metrics of the default
    // font (LibreOffice about 6 % wider than Excel), hence the room. Fitting to the page would
    // drop the page breaks.
    const double util = pag.TamanoMm().width() - pag.margenIzquierdo - pag.margenDerecho;
    const double necesario = totalMm * 1.08;
    if (util > 0 && necesario > util)
        x->worksheet_set_print_scale(hoja, uint16_t(std::clamp(int(100 * util / necesario), 10, 100)));

    const lxw_error e = x->workbook_close(libro);
    if (e != LXW_NO_ERROR)
        FallaEscritura(ruta, QString::fromUtf8(x->lxw_strerror(e)));
    // The temporary file is private; the book gets what a new file gets, or keeps the
    // permissions of the file it replaces, as the other formats do.
    struct stat previo {};
    mode_t modo = 0;
    if (::stat(QFile::encodeName(ruta).constData(), &previo) == 0) {
        modo = previo.st_mode & 07777;
    } else {
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    ::chmod(nombreTemporal.constData(), modo);
    if (std::rename(nombreTemporal.constData(), QFile::encodeName(ruta).constData()) != 0)
        FallaEscritura(ruta, QString::fromLocal8Bit(std::strerror(errno)));
    temporal.setAutoRemove(false);
}

// ---- SVG and PDF ------------------------------------------------------------------------

QStringList ExportaSvg(const Documento &doc, const QString &ruta)
{
    const int total = int(doc.paginas.size());
    QString base = ruta;
    if (base.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        base.chop(4);
    const int cifras = int(QString::number(total).size());

    constexpr double kPxPorMm = 10;   // 254 dpi
    const QSizeF mm = doc.pagina.TamanoMm();
    const QSize px(qRound(mm.width() * kPxPorMm), qRound(mm.height() * kPxPorMm));

    QStringList archivos;
    for (int i = 0; i < total; ++i) {
        const QString nombre = total == 1
            ? base + QStringLiteral(".svg")
            : QStringLiteral("%1_%2.svg").arg(base).arg(i + 1, cifras, 10, QLatin1Char('0'));
        QSaveFile f(nombre);
        if (!f.open(QIODevice::WriteOnly))
            FallaEscritura(nombre, f.errorString());
        {
            QSvgGenerator svg;
            svg.setOutputDevice(&f);
            svg.setResolution(254);
            svg.setSize(px);
            svg.setViewBox(QRect(QPoint(0, 0), px));
            // The generator writes the title as it is: escaped here for the XML.
            svg.setTitle(doc.titulo.toHtmlEscaped());
            svg.setDescription(QStringLiteral("Página %1 de %2").arg(i + 1).arg(total));
            QPainter p;
            if (!p.begin(&svg))
                FallaEscritura(nombre, QStringLiteral("no se pudo dibujar la página"));
            p.fillRect(QRect(QPoint(0, 0), px), Qt::white);
            PintaPagina(p, doc.paginas[i], kPxPorMm, kPxPorMm);
            p.end();
        }
        if (!f.commit())
            FallaEscritura(nombre, f.errorString());
        archivos << nombre;
    }
    return archivos;
}

void ExportaPdf(const Documento &doc, const QString &ruta)
{
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        FallaEscritura(ruta, f.errorString());
    {
        QPdfWriter pdf(&f);
        pdf.setTitle(doc.titulo);
        pdf.setCreator(QCoreApplication::applicationName());
        ImprimeDocumento(doc, pdf);
    }
    if (!f.commit())
        FallaEscritura(ruta, f.errorString());
}

}   // namespace

const std::vector<DescripcionFormato> &FormatosExportacion()
{
    static const std::vector<DescripcionFormato> formatos{
        {FormatoExportacion::Pdf, QStringLiteral("Documento PDF"), QStringLiteral("pdf")},
        {FormatoExportacion::Excel, QStringLiteral("Libro de Excel"), QStringLiteral("xlsx")},
        {FormatoExportacion::Csv, QStringLiteral("Valores separados por comas"), QStringLiteral("csv")},
        {FormatoExportacion::Rtf, QStringLiteral("Texto enriquecido RTF"), QStringLiteral("rtf")},
        {FormatoExportacion::Html, QStringLiteral("Página HTML"), QStringLiteral("html")},
        {FormatoExportacion::Texto, QStringLiteral("Texto simple"), QStringLiteral("txt")},
        {FormatoExportacion::Svg, QStringLiteral("Imagen SVG, una por página"), QStringLiteral("svg")},
    };
    return formatos;
}

std::vector<Renglon> RenglonesDe(const PaginaCompuesta &pagina)
{
    std::vector<Pieza> piezas;
    for (const auto &b : pagina.bandas)
        for (const auto &t : b.trazos) {
            if (t.texto.isEmpty())
                continue;
            const QStringList visibles = LineasVisibles(t);
            const QStringList completas = t.texto.split(QLatin1Char('\n'));
            const bool faltan = visibles.size() < completas.size();
            if (visibles.size() == 1) {
                piezas.push_back(Pieza{&t, visibles[0], completas[0], t.caja, faltan});
                continue;
            }
            const double paso = PasoLinea(t.fuente);
            for (qsizetype i = 0; i < visibles.size(); ++i) {
                const double arriba = t.caja.top() + i * paso;
                const double alto = std::min(paso, t.caja.bottom() - arriba);
                piezas.push_back(Pieza{&t, visibles[i], completas[i],
                                       QRectF(t.caja.left(), arriba, t.caja.width(), alto),
                                       faltan && i + 1 == visibles.size()});
            }
        }
    std::stable_sort(piezas.begin(), piezas.end(),
                     [](const Pieza &a, const Pieza &b) { return a.caja.top() < b.caja.top(); });

    std::vector<Renglon> renglones;
    double altoMinimo = 0;
    for (Pieza &p : piezas) {
        const double alto = std::max(p.caja.height(), 0.5);
        if (renglones.empty() || p.caja.top() >= renglones.back().arriba + altoMinimo / 2) {
            renglones.push_back(Renglon{p.caja.top(), p.caja.bottom(), {}});
            altoMinimo = alto;
        }
        Renglon &r = renglones.back();
        r.abajo = std::max(r.abajo, p.caja.bottom());
        r.piezas.push_back(std::move(p));
        altoMinimo = std::min(altoMinimo, alto);
    }
    for (Renglon &r : renglones)
        std::stable_sort(r.piezas.begin(), r.piezas.end(),
                         [](const Pieza &a, const Pieza &b) { return a.caja.left() < b.caja.left(); });
    return renglones;
}

namespace {

// What the text shows of a piece: its line as the page shows it, with "…" where the page cut
// it (and after the last line when lines below it do not fit the box).
QString TextoMarcado(const Pieza &p)
{
    static const QString kMarca = QStringLiteral("…");
    if (p.texto.isEmpty())
        return {};
    QString r = p.texto;
    if (r != p.completo) {
        if (p.completo.startsWith(r))
            r += kMarca;
        else if (p.completo.endsWith(r))
            r.prepend(kMarca);
        else
            r = kMarca + r + kMarca;
    }
    if (p.siguenLineas && !r.endsWith(kMarca))
        r += kMarca;
    return r;
}

// Where a label's pieces go in the text: all the labels of a band (by its name and kind) at one
// designed left edge (1 mm apart at most) form a column, which every print of the band shares.
struct ColumnaTexto {
    int diseno = 0;   // start at 10 characters per inch from the left margin
    int ancho = 0;    // characters: the designed box's, or more when a text needs them
    int inicio = 0;   // start once the columns on its left have their room
};

}   // namespace

QByteArray DocumentoComoTexto(const Documento &doc)
{
    const double izquierda = doc.pagina.margenIzquierdo;
    const double arriba = doc.pagina.margenSuperior;
    const auto caracteres = [&](double mm) { return int(std::lround(mm / kAnchoCaracter)); };

    // The columns of every band, and the column of every run.
    using ClaveBanda = std::pair<QString, TipoBanda>;
    std::map<ClaveBanda, std::vector<double>> bordes;
    for (const auto &p : doc.paginas)
        for (const auto &b : p.bandas)
            for (const auto &t : b.trazos)
                bordes[{b.nombre, b.tipo}].push_back(t.xColumna);
    std::map<ClaveBanda, std::vector<double>> inicios;   // left edge of each column of a band
    std::vector<ColumnaTexto> columnas;
    std::map<ClaveBanda, int> primera;   // index of the band's first column in `columnas`
    for (auto &[clave, xs] : bordes) {
        std::sort(xs.begin(), xs.end());
        primera[clave] = int(columnas.size());
        std::vector<double> &propios = inicios[clave];
        for (double x : xs)
            if (propios.empty() || x - propios.back() > 1.0) {
                propios.push_back(x);
                columnas.push_back(ColumnaTexto{std::max(0, caracteres(x - izquierda)), 0, 0});
            }
    }
    std::map<const Trazo *, int> columnaDe;
    for (const auto &p : doc.paginas)
        for (const auto &b : p.bandas) {
            const ClaveBanda clave{b.nombre, b.tipo};
            for (const auto &t : b.trazos) {
                const int c = primera[clave] + ColumnaDe(inicios[clave], t.xColumna);
                columnaDe[&t] = c;
                ColumnaTexto &col = columnas[size_t(c)];
                col.ancho = std::max(col.ancho, caracteres(t.xColumna + t.anchoDisenado - izquierda) - col.diseno);
            }
        }

    // The pieces of each page by lines, with what they show; every column as wide as its
    // longest text.
    struct PiezaTexto {
        int columna;
        QString texto;
        Alineacion alineacion;
    };
    struct LineaTexto {
        double arriba;
        std::vector<PiezaTexto> piezas;
    };
    std::vector<std::vector<LineaTexto>> paginas;
    for (const auto &p : doc.paginas) {
        std::vector<LineaTexto> lineas;
        for (const Renglon &r : RenglonesDe(p)) {
            LineaTexto l{r.arriba, {}};
            for (const Pieza &pz : r.piezas) {
                const QString texto = TextoMarcado(pz);
                if (texto.isEmpty())
                    continue;
                const int c = columnaDe.at(pz.trazo);
                columnas[size_t(c)].ancho = std::max(columnas[size_t(c)].ancho, int(texto.size()));
                l.piezas.push_back(PiezaTexto{c, texto, pz.trazo->alineacion});
            }
            std::stable_sort(l.piezas.begin(), l.piezas.end(), [&](const PiezaTexto &a, const PiezaTexto &b) {
                return std::tie(columnas[size_t(a.columna)].diseno, a.columna)
                    < std::tie(columnas[size_t(b.columna)].diseno, b.columna);
            });
            if (!l.piezas.empty())
                lineas.push_back(std::move(l));
        }
        paginas.push_back(std::move(lineas));
    }

    // Where a piece starts inside its column.
    const auto desplazamiento = [&](const PiezaTexto &pz) {
        const int libre = columnas[size_t(pz.columna)].ancho - int(pz.texto.size());
        switch (pz.alineacion) {
        case Alineacion::Izquierda: return 0;
        case Alineacion::Derecha: return libre;
        case Alineacion::Centro: return libre / 2;
        }
        return 0;
    };
    // A piece must start one blank after the end of the piece on its left on the same line:
    // the columns are placed left to right (by designed start), each as far left as its own
    // design and every such rule allow.
    std::map<std::pair<int, int>, int> reglas;   // (left column, right column) -> least distance
    for (const auto &lineas : paginas)
        for (const LineaTexto &l : lineas)
            for (size_t i = 1; i < l.piezas.size(); ++i) {
                const PiezaTexto &a = l.piezas[i - 1];
                const PiezaTexto &b = l.piezas[i];
                if (a.columna == b.columna)
                    continue;
                const int distancia = desplazamiento(a) + int(a.texto.size()) + 1 - desplazamiento(b);
                int &d = reglas.try_emplace({a.columna, b.columna}, distancia).first->second;
                d = std::max(d, distancia);
            }
    std::vector<int> orden(columnas.size());
    for (size_t i = 0; i < orden.size(); ++i)
        orden[i] = int(i);
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        return std::tie(columnas[size_t(a)].diseno, a) < std::tie(columnas[size_t(b)].diseno, b);
    });
    std::vector<std::vector<std::pair<int, int>>> antes(columnas.size());
    for (const auto &[par, d] : reglas)
        antes[size_t(par.second)].push_back({par.first, d});
    for (int c : orden) {
        ColumnaTexto &col = columnas[size_t(c)];
        col.inicio = col.diseno;
        for (const auto &[izq, d] : antes[size_t(c)])
            col.inicio = std::max(col.inicio, columnas[size_t(izq)].inicio + d);
    }

    QString salida;
    for (size_t i = 0; i < paginas.size(); ++i) {
        if (i > 0)
            salida += QLatin1Char('\f');
        QStringList lineas;
        double arribaPrevio = 0;
        for (const LineaTexto &l : paginas[i]) {
            // The first line from the top margin, every other one from the line above it: lines
            // the same distance apart in the report are the same number of lines apart here.
            const int fila = lineas.isEmpty()
                ? std::max(0, int(std::lround((l.arriba - arriba) / kAltoLinea)))
                : int(lineas.size()) - 1 + std::max(1, int(std::lround((l.arriba - arribaPrevio) / kAltoLinea)));
            arribaPrevio = l.arriba;
            while (lineas.size() < fila)
                lineas << QString();
            QString linea;
            for (const PiezaTexto &pz : l.piezas) {
                int inicio = columnas[size_t(pz.columna)].inicio + desplazamiento(pz);
                // Never over the piece before (two prints of one column on a line).
                if (!linea.isEmpty())
                    inicio = std::max(inicio, int(linea.size()) + 1);
                linea = linea.leftJustified(inicio, QLatin1Char(' ')) + pz.texto;
            }
            lineas << linea;
        }
        for (const QString &l : lineas)
            salida += l + kSaltoLinea;
    }
    return salida.toUtf8();
}

QByteArray DocumentoComoHtml(const Documento &doc)
{
    QByteArray datos;
    QXmlStreamWriter xml(&datos);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeDTD(QStringLiteral("<!DOCTYPE html>"));
    xml.writeStartElement(QStringLiteral("html"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/1999/xhtml"));
    xml.writeAttribute(QStringLiteral("lang"), QStringLiteral("es"));
    xml.writeStartElement(QStringLiteral("head"));
    xml.writeEmptyElement(QStringLiteral("meta"));
    xml.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
    xml.writeTextElement(QStringLiteral("title"), doc.titulo);
    const Pagina &pag = doc.pagina;
    const QSizeF tam = pag.TamanoMm();
    // Printed from a browser, every page is one sheet of the report's paper with its margins;
    // the page box then shows only what lies within them, as the report places nothing outside.
    const QString pagina = QStringLiteral("@page{size:%1mm %2mm;margin:%3mm %4mm %5mm %6mm}")
                               .arg(Num(tam.width()), Num(tam.height()), Num(pag.margenSuperior),
                                    Num(pag.margenDerecho), Num(pag.margenInferior), Num(pag.margenIzquierdo));
    const QString impresa = QStringLiteral("@media print{body{background:none;padding:0}"
                                           ".pagina{margin:0;box-shadow:none;overflow:visible;break-after:page;"
                                           "width:%1mm !important;height:%2mm !important}"
                                           ".pagina:last-child{break-after:auto}"
                                           ".t{transform:translate(-%3mm,-%4mm)}}")
                                .arg(Num(tam.width() - pag.margenIzquierdo - pag.margenDerecho),
                                     Num(tam.height() - pag.margenSuperior - pag.margenInferior),
                                     Num(pag.margenIzquierdo), Num(pag.margenSuperior));
    xml.writeTextElement(QStringLiteral("style"),
                         pagina
                             + QStringLiteral("body{background:#e8e8e8;margin:0;padding:6mm 0}"
                                              ".pagina{position:relative;background:#fff;margin:0 auto 6mm auto;"
                                              "overflow:hidden;box-shadow:0 1px 4px rgba(0,0,0,.35)}"
                                              // The box clips sideways only: the padding above and below gives
                                              // accents, tildes and descenders room at any zoom.
                                              ".t{position:absolute;white-space:pre;overflow:hidden;line-height:1.15;"
                                              "padding:.6em 0;margin-top:-.6em}"
                                              ".a{overflow:visible}")
                             + impresa);
    xml.writeEndElement();   // head
    xml.writeStartElement(QStringLiteral("body"));

    for (const auto &p : doc.paginas) {
        xml.writeStartElement(QStringLiteral("div"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("pagina"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("pagina-%1").arg(p.numero));
        xml.writeAttribute(QStringLiteral("style"),
                           QStringLiteral("width:%1mm;height:%2mm").arg(Num(tam.width()), Num(tam.height())));
        for (const auto &b : p.bandas)
            for (const auto &t : b.trazos) {
                if (t.texto.isEmpty())
                    continue;
                QString estilo = QStringLiteral("left:%1mm;top:%2mm;width:%3mm;height:%4mm;"
                                                "font-family:'%5';font-size:%6pt")
                                     .arg(Num(t.caja.left()), Num(t.caja.top()), Num(t.caja.width()),
                                          Num(t.caja.height()), Familia(t.fuente.familia),
                                          QString::number(t.fuente.tamano));
                if (t.fuente.negrita)
                    estilo += QStringLiteral(";font-weight:bold");
                if (t.fuente.cursiva)
                    estilo += QStringLiteral(";font-style:italic");
                const QString texto = TextoVisible(t);
                if (texto.contains(QLatin1Char('\n')))
                    // Lines as far apart as on the page.
                    estilo += QStringLiteral(";line-height:%1mm").arg(Num(PasoLinea(t.fuente)));
                if (t.alineacion != Alineacion::Izquierda)
                    estilo += QStringLiteral(";text-align:")
                        + (t.alineacion == Alineacion::Derecha ? QStringLiteral("right") : QStringLiteral("center"));
                xml.writeStartElement(QStringLiteral("div"));
                xml.writeAttribute(QStringLiteral("class"),
                                   t.ajusteAutomatico ? QStringLiteral("t a") : QStringLiteral("t"));
                xml.writeAttribute(QStringLiteral("style"), estilo);
                // The lines the box holds, one below the other (white-space:pre).
                xml.writeCharacters(texto);
                xml.writeEndElement();
            }
        xml.writeEndElement();   // div.pagina
    }
    xml.writeEndElement();   // body
    xml.writeEndElement();   // html
    xml.writeEndDocument();
    // The writer puts a line break before the document type; a page starts with it.
    while (datos.startsWith('\n'))
        datos.remove(0, 1);
    return datos;
}

QByteArray DocumentoComoRtf(const Documento &doc)
{
    const Pagina &pag = doc.pagina;
    const QSizeF tam = pag.TamanoMm();

    QStringList familias;
    for (const auto &p : doc.paginas)
        for (const auto &b : p.bandas)
            for (const auto &t : b.trazos)
                if (!familias.contains(t.fuente.familia))
                    familias << t.fuente.familia;
    if (familias.isEmpty())
        familias << pag.fuente.familia;

    QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < familias.size(); ++i)
        r += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + TextoRtf(Familia(familias[i])) + ";}";
    r += "}\n{\\info{\\title " + TextoRtf(doc.titulo) + "}}\n";
    // The bottom margin is narrower than the report's: the page breaks are the report's own
    // (\\pagebb), and a reader that rounds line heights up must not push the footer over.
    r += "\\paperw" + QByteArray::number(Twips(tam.width())) + "\\paperh" + QByteArray::number(Twips(tam.height()))
        + "\\margl" + QByteArray::number(Twips(pag.margenIzquierdo)) + "\\margr"
        + QByteArray::number(Twips(pag.margenDerecho)) + "\\margt" + QByteArray::number(Twips(pag.margenSuperior))
        + "\\margb" + QByteArray::number(Twips(pag.margenInferior / 2));
    if (pag.orientacion == Orientacion::Horizontal)
        r += "\\landscape";
    r += "\n";

    for (size_t i = 0; i < doc.paginas.size(); ++i) {
        // Each line is a paragraph with exact spacing: the space before it is the gap above it
        // on the page, and a tab stop per run puts the run where the label is.
        // Positions in whole twips from the top of the paper, so that rounding does not add
        // up down the page.
        int fondo = Twips(pag.margenSuperior);
        bool primero = true;
        for (const Renglon &ren : RenglonesDe(doc.paginas[i])) {
            double tamanoMayor = 0;
            for (const Pieza &pz : ren.piezas)
                tamanoMayor = std::max(tamanoMayor, pz.trazo->fuente.tamano);
            const int alto = Twips(std::max(ren.abajo - ren.arriba, tamanoMayor * 1.15 * 25.4 / 72));
            const int arriba = Twips(ren.arriba);
            const int antes = std::max(0, arriba - fondo);
            fondo = std::max(fondo, arriba) + alto;

            r += "\\pard\\plain";
            if (primero && i > 0)
                r += "\\pagebb";
            primero = false;
            // A negative right indent: a line that a reader measures a little wider than we
            // do runs into the margin instead of wrapping.
            r += "\\sb" + QByteArray::number(antes) + "\\sa0\\sl-" + QByteArray::number(alto) + "\\slmult0\\ri-"
                + QByteArray::number(Twips(pag.margenDerecho));
            QByteArray texto;
            for (const Pieza &pz : ren.piezas) {
                if (pz.texto.isEmpty())
                    continue;
                const Trazo *t = pz.trazo;
                const double rel = t->caja.left() - pag.margenIzquierdo;
                if (t->alineacion == Alineacion::Izquierda && rel < 0.5 && texto.isEmpty()) {
                    // at the margin: no tab
                } else {
                    switch (t->alineacion) {
                    case Alineacion::Izquierda: r += "\\tx" + QByteArray::number(Twips(std::max(0.0, rel))); break;
                    case Alineacion::Centro:
                        r += "\\tqc\\tx"
                            + QByteArray::number(Twips(std::max(0.0, t->caja.center().x() - pag.margenIzquierdo)));
                        break;
                    case Alineacion::Derecha:
                        r += "\\tqr\\tx"
                            + QByteArray::number(Twips(std::max(0.0, t->caja.right() - pag.margenIzquierdo)));
                        break;
                    }
                    texto += "\\tab";
                }
                texto += "{\\f" + QByteArray::number(familias.indexOf(t->fuente.familia)) + "\\fs"
                    + QByteArray::number(qRound(t->fuente.tamano * 2));
                if (t->fuente.negrita)
                    texto += "\\b";
                if (t->fuente.cursiva)
                    texto += "\\i";
                texto += ' ' + TextoRtf(pz.texto) + '}';
            }
            r += ' ' + texto + "\\par\n";
        }
        if (primero && i > 0)
            r += "\\pard\\plain\\pagebb\\par\n";   // an empty page keeps its place
    }
    r += "}\n";
    return r;
}

QByteArray DocumentoComoCsv(const Documento &doc)
{
    const std::vector<double> columnas = ColumnasDe(doc);
    std::vector<QStringList> filas;
    qsizetype campos = 0;
    for (const auto &p : doc.paginas)
        for (const Renglon &r : RenglonesDe(p)) {
            filas.push_back(CamposDe(r, columnas));
            campos = std::max(campos, filas.back().size());
        }
    QString salida = QString(QChar(0xFEFF));
    for (QStringList &fila : filas) {
        // Every row as many fields as the widest: readers that take the first row as the
        // shape of the table lose nothing.
        while (fila.size() < campos)
            fila << QString();
        for (QString &c : fila) {
            // A spreadsheet runs a cell that starts like a formula: such a cell is text.
            static const QString kFormula = QStringLiteral("=+-@\t\r");
            if (!c.isEmpty() && kFormula.contains(c[0]) && !EsNumeroSimple(c))
                c.prepend(QLatin1Char('\''));
            if (c.contains(QLatin1Char(',')) || c.contains(QLatin1Char('"')) || c.contains(QLatin1Char('\n'))
                || c.contains(QLatin1Char('\r'))) {
                c.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                c = QLatin1Char('"') + c + QLatin1Char('"');
            }
        }
        salida += fila.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return salida.toUtf8();
}

QStringList ExportaDocumento(const Documento &doc, FormatoExportacion formato, const QString &ruta)
{
    if (doc.paginas.empty())
        throw ErrorReporte(QStringLiteral("El reporte no tiene páginas que exportar."));
    switch (formato) {
    case FormatoExportacion::Texto: GrabaDatos(ruta, DocumentoComoTexto(doc)); break;
    case FormatoExportacion::Html: GrabaDatos(ruta, DocumentoComoHtml(doc)); break;
    case FormatoExportacion::Rtf: GrabaDatos(ruta, DocumentoComoRtf(doc)); break;
    case FormatoExportacion::Csv: GrabaDatos(ruta, DocumentoComoCsv(doc)); break;
    case FormatoExportacion::Excel: ExportaExcel(doc, ruta); break;
    case FormatoExportacion::Svg: return ExportaSvg(doc, ruta);
    case FormatoExportacion::Pdf: ExportaPdf(doc, ruta); break;
    }
    return {ruta};
}

}   // namespace reporte
