// Every export filter, read back: text and CSV by content, HTML and SVG parsed, the xlsx
// unpacked and its sheet read, the RTF's text runs, the PDF's pages and text.
#include "Ayuda.h"

#include "report/Exportacion.h"
#include "report/Plantilla.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

using namespace reporte;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// Two pages: the campus data, then the periods after a "NEWPAGE" row; one description with a
// comma and quotes, one cell right-aligned.
Documento Fixture()
{
    // Composes the two-page fixture from the test template. The first list holds the loop rows and
    // the second the campus fields. The tests below expect "[FB]" cells to come out bold, "[DER]"
    // cells right-aligned, and the "NEWPAGE" cell to start page 2 without being printed.
    const Reporte rep = LeePlantilla(prueba::RutaPlantilla(QStringLiteral("estado.QR2")));
    return ComponeReporte(
        rep,
        prueba::ManejadorEstado(
            {{},
             {"[FB]PERIODOS", "", "", "", "NEWPAGE"},
             {},
             {"[FB]Clave", "[FB]Descripción", "[FB]Inscritos", "", "[FB]Status - Fecha - Hora"},
             {"[FN]2021", "[FN]Periodo \"A\", matutino", "[FN]15", "", "[FN]MODIFICADO - 01/02/2021 - 10:30"},
             {"", "[FN]2021-1"},
             {"", "[DER]derecha"}},
            {{QStringLiteral("Nombre1"), QStringLiteral("Colegio Tizamar del Norte")},
             {QStringLiteral("Domicilio"), QStringLiteral("Av. Reforma 120, Centro")},
             {QStringLiteral("Telefonos"), QStringLiteral("555 123 4567")}}));
}

// Each test gets a freshly composed document and its own temporary directory, which is deleted
// with the fixture. Files from one test never meet another's.
class Exportacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_ = Fixture();
        // The tests index doc_.paginas[1] directly, so a fixture that composes to another page
        // count stops here instead of reading out of range.
        ASSERT_EQ(doc_.paginas.size(), 2u);
    }

    // Exports doc_ into the temporary directory and checks how many files were written. SVG writes
    // one file per page (two here); every other format writes one. The path asked for is returned,
    // not the list, so for SVG the returned path is one that should not exist.
    QString Exporta(FormatoExportacion f, const QString &nombre)
    {
        const QString ruta = dir_.filePath(nombre);
        const QStringList archivos = ExportaDocumento(doc_, f, ruta);
        EXPECT_EQ(archivos.size(), f == FormatoExportacion::Svg ? 2 : 1);
        return ruta;
    }

    QTemporaryDir dir_;
    Documento doc_;
};

TEST_F(Exportacion, TextoConservaColumnasYSeparaLasPaginas)
{
    // The text export separates pages with a form feed and, as this split shows, adds none after
    // the last page. Two pages give exactly two pieces.
    const QString texto = QString::fromUtf8(prueba::LeeArchivo(Exporta(FormatoExportacion::Texto, "r.txt")));
    const QStringList paginas = texto.split(QLatin1Char('\f'));
    ASSERT_EQ(paginas.size(), 2);
    // Only page 2 holds the heading, the data row and the right-aligned cell, so the column checks
    // look at its lines alone.
    const QStringList lineas = paginas[1].split(QLatin1Char('\n'));
    // Label columns at 10 characters per inch from the left margin: 0, 30, 110 and 146 mm.
    // The heading the page shows whole is whole; the status the page cuts at its 49.9 mm box
    // is cut there and marked.
    const QString encabezado = QStringLiteral("Clave").leftJustified(12)
        + QStringLiteral("Descripción").leftJustified(31) + QStringLiteral("Inscritos").leftJustified(14)
        + QStringLiteral("Status - Fecha - Hora");
    // Worked columns: 30 mm is 11.8 characters, so column 12. 110 mm is 43.3, so column 43, and
    // 146 mm is 57.5, so column 57. The padded widths 12, 43 − 12 = 31 and 57 − 43 = 14 follow
    // from those.
    EXPECT_THAT(lineas, Contains(encabezado));
    QString status;
    // Takes the status as the page itself shows it (TextoVisible). The text export must end at the
    // same cut, so the expected line is built from it rather than from a fixed string.
    for (const auto &b : doc_.paginas[1].bandas)
        for (const auto &t : b.trazos)
            if (t.texto.startsWith(QStringLiteral("MODIFICADO")))
                status = TextoVisible(t);
    // Guards the premise: the page must cut the status after the date but before its end. If the
    // page showed it whole, the line checked next would expect a cut that never happens.
    ASSERT_TRUE(status.startsWith(QStringLiteral("MODIFICADO - 01/02/2021"))
                && status != QStringLiteral("MODIFICADO - 01/02/2021 - 10:30"))
        << status;
    // The data row uses the heading's column widths. The cut status is followed by "…", which the
    // text export adds where the page drops characters.
    EXPECT_THAT(lineas,
                Contains(QStringLiteral("2021").leftJustified(12)
                         + QStringLiteral("Periodo \"A\", matutino").leftJustified(31)
                         + QStringLiteral("15").leftJustified(14) + status + QStringLiteral("…")));
    // Right-aligned: the text ends where the 78 mm label ends (30 + 78 = 108 mm, column 43).
    EXPECT_THAT(lineas, Contains(QString(43 - 7, QLatin1Char(' ')) + QStringLiteral("derecha")));
    // "PERIODOS" sits on the row marked "NEWPAGE", so it belongs to page 2 only. The marker itself
    // is a layout instruction and never appears in any page's text.
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("PERIODOS")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Colegio Tizamar del Norte")));
    EXPECT_FALSE(texto.contains(QStringLiteral("NEWPAGE")));
}

// A minimal reader of our CSV: quoted fields with doubled quotes.
std::vector<QStringList> LeeCsv(const QString &texto)
{
    // Rows are pushed only when a CRLF is seen, so the last row counts only if the CSV ends it
    // with CRLF. A bare LF or CR is kept as part of the field, quoted or not.
    std::vector<QStringList> filas;
    QStringList fila;
    QString campo;
    // True between an opening quote and its closing quote. Inside, commas and CRLF are field text,
    // not separators.
    bool comillas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (comillas) {
            // A doubled quote inside a quoted field is one literal quote, and the second one is
            // skipped. For example, "Periodo ""A"", matutino" reads as Periodo "A", matutino.
            if (c == QLatin1Char('"') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('"'))
                campo += c, ++i;
            else if (c == QLatin1Char('"'))
                comillas = false;
            else
                campo += c;
        } else if (c == QLatin1Char('"')) {
            // A quote seen outside quotes opens quoting wherever it falls. Characters already
            // collected for the field stay in front of the quoted part.
            comillas = true;
        } else if (c == QLatin1Char(',')) {
            fila << campo;
            campo.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n')) {
            fila << campo;
            filas.push_back(fila);
            fila.clear();
            campo.clear();
            ++i;
        } else {
            campo += c;
        }
    }
    return filas;
}

TEST_F(Exportacion, CsvPoneCadaEtiquetaEnLaColumnaDeSuPosicion)
{
    // prueba::LeeArchivo returns raw bytes, so the BOM and the exact quoting can be checked before
    // any decoding.
    const QByteArray datos = prueba::LeeArchivo(Exporta(FormatoExportacion::Csv, "r.csv"));
    ASSERT_TRUE(datos.startsWith("\xEF\xBB\xBF"));   // so that Excel reads UTF-8
    // Checked on the raw bytes: only the description is quoted, because it holds a comma and
    // quotes, and its quotes are doubled. The empty fields come from the columns at 36 and 105.9
    // mm that this row does not use.
    EXPECT_TRUE(datos.contains("2021,,\"Periodo \"\"A\"\", matutino\",,15,MODIFICADO - 01/02/2021"));
    // mid(3) drops the three BOM bytes. Otherwise the first field of the first row would start
    // with U+FEFF.
    const auto filas = LeeCsv(QString::fromUtf8(datos.mid(3)));
    // Columns: 10 mm (margin), 36, 40, 105.9, 120, 155.9 (156 joins it, within 1 mm); every
    // row has all six fields.
    EXPECT_THAT(filas, Contains(ElementsAre("Reporte de estado de prueba", "", "", "", "", "Página 1")));
    // The caption and its value fall in the first two columns (10 and 36 mm). The rest of the row
    // is padded with empty fields up to six.
    EXPECT_THAT(filas, Contains(ElementsAre("Teléfonos:", "555 123 4567", "", "", "", "")));
    EXPECT_THAT(filas, Contains(ElementsAre("Clave", "", "Descripción", "", "Inscritos", "Status - Fecha - Hora")));
    // The status does not fit its 49.9 mm label: cut where the page cuts it.
    EXPECT_THAT(
        filas,
        Contains(ElementsAre("2021", "", "Periodo \"A\", matutino", "", "15", ::testing::Truly([](const QString &c) {
                                 return c.startsWith("MODIFICADO - 01/02/2021")
                                     && c != "MODIFICADO - 01/02/2021 - 10:30";
                             }))));
    // The closing text's label starts at 105.9 mm, which is the fourth of the six columns listed
    // above.
    EXPECT_THAT(filas, Contains(ElementsAre("", "", "", "Fin del reporte", "", "")));
    // Every row, empty or not, carries the same six fields. A spreadsheet then opens it as a
    // rectangle.
    for (const QStringList &f : filas)
        EXPECT_EQ(f.size(), 6) << f.join('|').toStdString();
}

// One positioned box of the HTML export: its text, its inline style, and the number of page divs
// opened before it. That number is the 1-based page, or 0 for a box before any page.
struct Bloque {
    QString texto, estilo;
    int pagina;
};

TEST_F(Exportacion, HtmlEsXmlBienFormadoConUnaCajaPorEtiqueta)
{
    // readElementText, with QXmlStreamReader's default, flags an error if a child element appears
    // inside. The hasError check below therefore also rejects markup nested inside a text box.
    QXmlStreamReader xml(prueba::LeeArchivo(Exporta(FormatoExportacion::Html, "r.html")));
    int paginas = 0;
    QString titulo;
    std::vector<Bloque> bloques;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("title"))
            titulo = xml.readElementText();
        else if (xml.name() == QStringLiteral("div") && xml.attributes().value("class") == QStringLiteral("pagina"))
            ++paginas;
        else if (xml.name() == QStringLiteral("div")) {
            const QString estilo = xml.attributes().value("style").toString();
            bloques.push_back({xml.readElementText(), estilo, paginas});
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(titulo, QStringLiteral("Reporte de estado de prueba"));
    // Returns a copy of the first box with exactly this text. A missing text records a failure and
    // returns a value-initialised Bloque, so the checks that follow read empty strings instead of
    // crashing.
    const auto busca = [&](const QString &t) {
        for (const Bloque &b : bloques)
            if (b.texto == t)
                return b;
        ADD_FAILURE() << "no está: " << t.toStdString();
        return Bloque{};
    };
    EXPECT_TRUE(busca("Clave").estilo.contains("font-weight:bold"));
    EXPECT_EQ(busca("Clave").pagina, 2);
    EXPECT_FALSE(busca("2021-1").estilo.contains("font-weight"));
    EXPECT_TRUE(busca("derecha").estilo.contains("text-align:right"));
    EXPECT_TRUE(busca("Colegio Tizamar del Norte").estilo.contains("font-size:14pt"));
    // The description's label starts 40 mm from the page box. The style is expected to lead with
    // that offset written to two decimals.
    EXPECT_TRUE(busca("Periodo \"A\", matutino").estilo.startsWith("left:40.00mm;"));
}

// The cells of the first sheet, "A1" -> text (a number's value as written), with the look of
// their style; the merged ranges; the sheet's XML.
struct Celda {
    // The shared string for a text cell, or the stored value for a number cell, as written in <v>.
    QString texto;
    // Taken from the font of the cell's style: true when that font entry holds a <b> element.
    bool negrita = false;
    // True for any cell whose type attribute is not "s". LeeHoja treats every non-shared-string
    // value as a number.
    bool numero = false;
    QString formatoNumero;   // the number format's code; empty for General
    QString alineacion;      // horizontal alignment of the style
};

struct Hoja {
    // Keyed by the cell reference, such as "C12". std::map orders these as strings, so "A10" comes
    // before "A2". The searches below that take the last match depend on that order.
    std::map<QString, Celda> celdas;
    QStringList combinadas;
    // The raw sheet XML, kept for checks that look at elements this reader does not model: breaks,
    // column widths and row heights.
    QByteArray xml;
};

// Reads a workbook in three passes over parts printed by "unzip -p": shared strings, then styles,
// then the first sheet. Styles are resolved before the cells because each cell copies the look of
// the style its s attribute names.
Hoja LeeHoja(const QString &xlsx)
{
    const auto parte = [&](const char *nombre) {
        return prueba::Ejecuta(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QLatin1String(nombre)});
    };
    QStringList compartidas;
    {
        // Collects every <t> in document order, so a cell's shared-string index is its position
        // here. This assumes one <t> per string item, because a rich-text item with several runs
        // would shift the later indices.
        QXmlStreamReader x(parte("xl/sharedStrings.xml"));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QStringLiteral("t"))
                compartidas << x.readElementText();
    }
    // One entry per <font> in document order, so the index is the fontId that cellXfs entries
    // refer to. A <b> marks the most recently opened font as bold.
    std::vector<bool> fuentesNegritas;
    // Custom number formats by id, from the <numFmt> entries.
    std::map<int, QString> codigos;
    std::vector<Celda> estilos;   // the look of each cellXfs entry
    {
        QXmlStreamReader x(parte("xl/styles.xml"));
        bool enXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QStringLiteral("numFmt"))
                codigos[x.attributes().value("numFmtId").toInt()] = x.attributes().value("formatCode").toString();
            else if (x.isStartElement() && x.name() == QStringLiteral("font"))
                fuentesNegritas.push_back(false);
            else if (x.isStartElement() && x.name() == QStringLiteral("b"))
                fuentesNegritas.back() = true;
            else if (x.name() == QStringLiteral("cellXfs"))
                enXfs = x.isStartElement();
            else if (enXfs && x.isStartElement() && x.name() == QStringLiteral("xf")) {
                Celda e;
                // at() throws on a fontId beyond the fonts read. A style that points at a missing
                // font ends the test with an exception rather than reading garbage.
                e.negrita = fuentesNegritas.at(x.attributes().value("fontId").toInt());
                const int id = x.attributes().value("numFmtId").toInt();
                // Ids 1 and 2 are the spreadsheet standard's built-in "0" and "0.00". Every other
                // id is looked up among the custom formats. Id 0 (General) is not there, so
                // operator[] yields an empty code, as the field's comment expects.
                e.formatoNumero = id == 1 ? QStringLiteral("0") : id == 2 ? QStringLiteral("0.00") : codigos[id];
                estilos.push_back(e);
            } else if (enXfs && x.isStartElement() && x.name() == QStringLiteral("alignment"))
                estilos.back().alineacion = x.attributes().value("horizontal").toString();
        }
    }
    Hoja hoja;
    hoja.xml = parte("xl/worksheets/sheet1.xml");
    QXmlStreamReader x(hoja.xml);
    QString ref;
    Celda celda;
    bool compartida = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QStringLiteral("c")) {
            ref = x.attributes().value("r").toString();
            // A cell without an s attribute reads as 0 and takes the first style. at() throws if
            // the index exceeds the styles read.
            celda = estilos.at(x.attributes().value("s").toInt());
            // A cell of type "s" holds an index into the shared strings. Any other type keeps its
            // <v> text as the value.
            compartida = x.attributes().value("t") == QStringLiteral("s");
        } else if (x.isStartElement() && x.name() == QStringLiteral("v")) {
            const QString v = x.readElementText();
            celda.numero = !compartida;
            celda.texto = compartida ? compartidas.at(v.toInt()) : v;
            // A cell enters the map only when it has a <v>. Styled cells with no value, such as
            // empty merged areas, are absent, which the later count() checks rely on.
            hoja.celdas[ref] = celda;
        } else if (x.isStartElement() && x.name() == QStringLiteral("mergeCell")) {
            // Each merged range as written, for example "B7:C7". The tests compare these against
            // references they build from a cell's row.
            hoja.combinadas << x.attributes().value("ref").toString();
        }
    }
    return hoja;
}

TEST_F(Exportacion, ExcelGuardaCeldasNegritasYSaltoDePagina)
{
    const QString ruta = Exporta(FormatoExportacion::Excel, "r.xlsx");
    const auto celdas = LeeHoja(ruta).celdas;
    ASSERT_FALSE(celdas.empty());
    // Find the row of "2021" and read the whole row.
    QString fila;
    // ref.mid(1) assumes a one-letter column, which holds for the six columns this report uses. If
    // "2021" appeared more than once, the last match in map order would win.
    for (const auto &[ref, c] : celdas)
        if (c.texto == QStringLiteral("2021"))
            fila = ref.mid(1);
    ASSERT_FALSE(fila.isEmpty());
    // at() throws when the cell is missing. Asking for a column the row does not fill fails the
    // test by exception.
    const auto en = [&](const char *col) { return celdas.at(QLatin1String(col) + fila); };
    EXPECT_EQ(en("C").texto, QStringLiteral("Periodo \"A\", matutino"));
    EXPECT_EQ(en("E").texto, QStringLiteral("15"));
    EXPECT_TRUE(en("E").numero);
    EXPECT_FALSE(en("C").numero);
    // Cut at its label's box, as on the page.
    EXPECT_TRUE(en("F").texto.startsWith(QStringLiteral("MODIFICADO - 01/02/2021"))) << en("F").texto;
    EXPECT_NE(en("F").texto, QStringLiteral("MODIFICADO - 01/02/2021 - 10:30"));
    EXPECT_FALSE(en("A").negrita);
    // The bold heading row is expected directly above the data row, because the fixture puts no
    // row between them.
    const int encabezado = fila.toInt() - 1;
    EXPECT_EQ(celdas.at(QStringLiteral("A%1").arg(encabezado)).texto, QStringLiteral("Clave"));
    EXPECT_TRUE(celdas.at(QStringLiteral("A%1").arg(encabezado)).negrita);

    // The raw sheet XML is read again here to check the page layout elements that LeeHoja does not
    // parse.
    const QByteArray hoja = prueba::Ejecuta(QStringLiteral("unzip"),
                                            {QStringLiteral("-p"), ruta, QStringLiteral("xl/worksheets/sheet1.xml")});
    // The fixture has one "NEWPAGE" between two pages, so the sheet carries exactly one row break.
    EXPECT_TRUE(hoja.contains("<rowBreaks count=\"1\"")) << hoja.toStdString();
    EXPECT_TRUE(hoja.contains("<pageSetup paperSize=\"1\"")) << "papel carta";
    const QByteArray nucleo = prueba::Ejecuta(QStringLiteral("unzip"),
                                              {QStringLiteral("-p"), ruta, QStringLiteral("docProps/core.xml")});
    // The workbook's document title is the report's title, the same one the HTML <title> and the
    // PDF's Title carry.
    EXPECT_TRUE(nucleo.contains("<dc:title>Reporte de estado de prueba</dc:title>"));
}

// The text runs of our RTF: each "{\fN\fsM[\b][\i] text}" group.
struct RunRtf {
    QString texto;
    bool negrita;
};

std::vector<RunRtf> RunsDe(const QByteArray &rtf)
{
    std::vector<RunRtf> runs;
    static const QRegularExpression grupo(
        QStringLiteral(R"(\{\\f\d+\\fs\d+((?:\\[bi])*) ((?:[^\\{}]|\\.|\\u-?\d+.)*)\})"));
    auto it = grupo.globalMatch(QString::fromLatin1(rtf));
    while (it.hasNext()) {
        const auto m = it.next();
        QString t;
        const QString crudo = m.captured(2);
        // Undoes the body's escapes: plain characters are copied, and a backslash starts either a
        // Unicode escape or a one-character escape.
        for (qsizetype i = 0; i < crudo.size(); ++i) {
            if (crudo[i] != QLatin1Char('\\')) {
                t += crudo[i];
                continue;
            }
            static const QRegularExpression u(QStringLiteral(R"(^\\u(-?\d+)(\\'[0-9a-f]{2}|.))"));
            const auto mu = u.match(crudo.mid(i));
            if (mu.hasMatch()) {
                t += QChar(ushort(mu.captured(1).toShort()));
                i += mu.capturedLength() - 1;
            } else {
                // Any other escape, such as \\, \{ or \}, stands for the character after the
                // backslash.
                t += crudo[++i];
            }
        }
        // A run counts as bold when its leading control words include \b. \i is accepted but not
        // recorded.
        runs.push_back({t, m.captured(1).contains(QStringLiteral("\\b"))});
    }
    return runs;
}

TEST_F(Exportacion, RtfTieneLasCorridasDeTextoConSuFormato)
{
    const QByteArray rtf = prueba::LeeArchivo(Exporta(FormatoExportacion::Rtf, "r.rtf"));
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // RTF measures in twips, 1440 per inch, so 12240 × 15840 is 8.5 × 11 inches. The same unit
    // gives the right tab stop checked below: 108 mm is 6122.8 twips, written 6123.
    EXPECT_TRUE(rtf.contains("\\paperw12240\\paperh15840"));
    // A page break is written before every page but the first, so two pages give exactly one.
    EXPECT_EQ(rtf.count("\\pagebb"), 1);
    for (char c : rtf)
        ASSERT_GE(uchar(c), 0) << "RTF must be 7-bit";
    std::vector<std::pair<QString, bool>> runs;
    for (const RunRtf &r : RunsDe(rtf))
        runs.emplace_back(r.texto, r.negrita);
    // "PERIODOS" is a "[FB]" cell, so its run must carry \b. The data cell "Periodo \"A\",
    // matutino" must not.
    EXPECT_THAT(runs, Contains(Pair(QStringLiteral("PERIODOS"), true)));
    EXPECT_THAT(runs, Contains(Pair(QStringLiteral("Descripción"), true)));
    EXPECT_THAT(runs, Contains(Pair(QStringLiteral("Periodo \"A\", matutino"), false)));
    EXPECT_THAT(runs, Contains(Pair(QStringLiteral("Página 2"), false)));
    // The exact count fails if an empty label produces a run, or if a text is split into several
    // runs.
    EXPECT_EQ(int(runs.size()), 22);   // 7 on page 1, 15 on page 2
    // The right-aligned cell sits on a right tab stop at its label's right edge (108 mm).
    EXPECT_TRUE(rtf.contains("\\tqr\\tx6123 \\tab{")) << rtf.toStdString();
}

TEST_F(Exportacion, PdfTieneLasPaginasYElTexto)
{
    const QString ruta = Exporta(FormatoExportacion::Pdf, "r.pdf");
    // pdfinfo reports the page count, the page size in points and the document title.
    const QString info = QString::fromUtf8(prueba::Ejecuta(QStringLiteral("pdfinfo"), {ruta}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    // 612 × 792 points is letter paper (8.5 × 11 inches at 72 points per inch).
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Reporte de estado de prueba"))))
        << info.toStdString();

    // -layout keeps the page's horizontal spacing, which lets the heading's three words be matched
    // as one spaced line below. "-" sends the text to standard output.
    const QString texto = QString::fromUtf8(
        prueba::Ejecuta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")}));
    const QStringList paginas = texto.split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so two pages split into at least two pieces plus
    // a trailing one.
    ASSERT_GE(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Colegio Tizamar del Norte")));
    // "Hoja 1" is the footer of the first page. The SVG and RTF checks expect the same footer per
    // page.
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Hoja 1")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("PERIODOS")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("PERIODOS")));
    EXPECT_TRUE(paginas[1].contains(QRegularExpression(QStringLiteral("Clave\\s+Descripción\\s+Inscritos"))));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Periodo \"A\", matutino")));
}

TEST_F(Exportacion, SvgEscribeUnArchivoPorPagina)
{
    // The returned path is ignored because SVG writes r_1.svg and r_2.svg beside it, inserting the
    // page number before the extension.
    Exporta(FormatoExportacion::Svg, "r.svg");
    for (int p = 1; p <= 2; ++p) {
        const QString ruta = dir_.filePath(QStringLiteral("r_%1.svg").arg(p));
        SCOPED_TRACE(ruta.toStdString());
        QXmlStreamReader xml(prueba::LeeArchivo(ruta));
        QString textos, ancho;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QStringLiteral("svg"))
                ancho = xml.attributes().value("width").toString();
            if (xml.name() == QStringLiteral("text"))
                textos += xml.readElementText() + QLatin1Char('|');
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        // 215.9 mm is the width of letter paper, which the template uses.
        EXPECT_EQ(ancho, QStringLiteral("215.9mm"));
        EXPECT_TRUE(textos.contains(QStringLiteral("Hoja %1|").arg(p))) << textos.toStdString();
        // Page 1 must not show "PERIODOS" and page 2 must. The "|" appended after each text keeps
        // a longer text starting with the same word from matching.
        EXPECT_EQ(textos.contains(QStringLiteral("PERIODOS|")), p == 2) << textos.toStdString();
    }
    // SVG writes only the numbered files. The path it was given stays unused.
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("r.svg"))));
}

TEST_F(Exportacion, UnaCarpetaQueNoExisteDaUnErrorYNoDejaArchivos)
{
    // The parent folders do not exist, so every format's write has to fail.
    const QString ruta = dir_.filePath(QStringLiteral("no/existe/reporte"));
    for (const DescripcionFormato &f : FormatosExportacion()) {
        SCOPED_TRACE(f.extension.toStdString());
        try {
            // Each format gets its own extension under the missing folder. A call that returns
            // normally instead of throwing ErrorReporte is a failure.
            ExportaDocumento(doc_, f.formato, ruta + QLatin1Char('.') + f.extension);
            ADD_FAILURE() << "se esperaba ErrorReporte";
        } catch (const ErrorReporte &e) {
            // The message is the user-facing one, beginning with the quoted path, not a bare
            // library error.
            EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("No se pudo exportar el reporte a \""))) << e.what();
        }
    }
    // Counting hidden entries too, the temporary directory must stay empty. No partial or
    // temporary file may survive a failed export.
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(Exportacion, ReemplazaUnArchivoAnteriorYNoDejaTemporales)
{
    for (const DescripcionFormato &f : FormatosExportacion()) {
        // SVG is skipped because it writes numbered files and never the path it was given, so it
        // would not replace "previo".
        if (f.formato == FormatoExportacion::Svg)
            continue;
        SCOPED_TRACE(f.extension.toStdString());
        const QString ruta = dir_.filePath(QStringLiteral("previo.") + f.extension);
        QFile previo(ruta);
        ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
        // Fills the file with known bytes. If the export left them in place or appended to them,
        // the next check would find them.
        previo.write("contenido anterior");
        previo.close();
        ExportaDocumento(doc_, f.formato, ruta);
        EXPECT_FALSE(prueba::LeeArchivo(ruta).contains("contenido anterior"));
    }
    // The expected six is the number of "previo" files, one per non-SVG format. Any temporary file
    // left behind by a replacement raises the count.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size(), 6);
}

TEST_F(Exportacion, UnArchivoNuevoTienePermisosNormalesYUnoReemplazadoConservaLosSuyos)
{
    const QString referencia = dir_.filePath(QStringLiteral("referencia"));
    QFile r(referencia);
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.close();
    // Owner, group and others; the "user" bits only repeat the owner's for the current user.
    const auto permisos = [](const QString &ruta) { return QFile::permissions(ruta) & 0x7077; };
    // An empty file created the ordinary way shows which bits the process's file-creation mask
    // allows. A new export must get exactly those.
    const auto normales = permisos(referencia);
    // Owner read and write plus group read: a mode no default creation gives. Keeping it can only
    // come from the export carrying over the old file's mode.
    const QFileDevice::Permissions propios = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    for (const DescripcionFormato &f : FormatosExportacion()) {
        if (f.formato == FormatoExportacion::Svg)
            continue;
        SCOPED_TRACE(f.extension.toStdString());
        const QString nuevo = dir_.filePath(QStringLiteral("nuevo.") + f.extension);
        ExportaDocumento(doc_, f.formato, nuevo);
        EXPECT_EQ(permisos(nuevo), normales);
        // After narrowing the first export's permissions, exporting again to the same path must
        // keep them rather than reset them to the defaults.
        ASSERT_TRUE(QFile::setPermissions(nuevo, propios));
        ExportaDocumento(doc_, f.formato, nuevo);
        EXPECT_EQ(permisos(nuevo), propios);
    }
}

TEST(ExportacionVacia, UnReporteSinPaginasNoSeExporta)
{
    // With imprimeSiVacio off and no records, composition yields a document without pages.
    // Exporting it must throw ErrorReporte rather than write an empty file.
    Reporte rep;
    rep.imprimeSiVacio = false;
    OpcionesComposicion op;
    op.registros = 0;
    const Documento doc = ComponeReporte(rep, {}, op);
    QTemporaryDir dir;
    EXPECT_THROW(ExportaDocumento(doc, FormatoExportacion::Pdf, dir.filePath("v.pdf")), ErrorReporte);
}

// ---- what every format shows of a page ---------------------------------------------------

// The test template with these loop rows (after the campus title); `ajusta` changes it first.
Documento Tabla(std::vector<QStringList> filas, const std::function<void(Reporte &)> &ajusta = {})
{
    // Every case starts from the same test template. ajusta, when given, edits bands, labels or
    // page setup before composition, so the change shows in the composed pages.
    Reporte rep = LeePlantilla(prueba::RutaPlantilla(QStringLiteral("estado.QR2")));
    if (ajusta)
        ajusta(rep);
    // The campus name contains ñ, so every export built from Tabla also carries a non-ASCII title.
    return ComponeReporte(
        rep,
        prueba::ManejadorEstado(std::move(filas),
                                {{QStringLiteral("Nombre1"), QStringLiteral("Colegio Señorial del Año")}}));
}

// The run of that label whose text starts so, on any page.
const Trazo &TrazoDe(const Documento &doc, const QString &etiqueta, const QString &inicio)
{
    // Searches pages, then bands, then traces in order and returns the first match by reference
    // into doc. The document must outlive the result. With no match it throws, which ends the
    // test.
    for (const auto &p : doc.paginas)
        for (const auto &b : p.bandas)
            for (const auto &t : b.trazos)
                if (t.etiqueta == etiqueta && t.texto.startsWith(inicio))
                    return t;
    throw std::runtime_error("no hay trazo " + inicio.toStdString());
}

// Collects the text of every <text> element, in document order, from one SVG file.
QStringList TextosSvg(const QString &ruta)
{
    QStringList textos;
    QXmlStreamReader xml(prueba::LeeArchivo(ruta));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("text"))
            textos << xml.readElementText();
    // A parse error is recorded but does not stop the caller. The texts read before the error are
    // still returned.
    EXPECT_FALSE(xml.hasError()) << xml.errorString();
    return textos;
}

// Takes only divs whose class begins with "t". That excludes the "pagina" page boxes and keeps the
// labels' text boxes.
QStringList TextosHtml(const QByteArray &html)
{
    QStringList textos;
    QXmlStreamReader xml(html);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("div")
            && xml.attributes().value("class").startsWith(QStringLiteral("t")))
            textos << xml.readElementText();
    EXPECT_FALSE(xml.hasError()) << xml.errorString();
    return textos;
}

// The fields of each row that hold something.
std::vector<QStringList> SinVacios(std::vector<QStringList> filas)
{
    // Dropping empty fields lets a row be compared by its contents alone, without knowing which
    // column each value landed in. An empty row becomes an empty list.
    for (QStringList &f : filas)
        f.removeAll(QString());
    return filas;
}

// Contains accented letters, ñ and the euro sign, so each format's cut also has to handle
// characters outside ASCII.
const QString kLargo = QStringLiteral(
    "Descripción larga del periodo con año, cuota en € y señal que no cabe en su etiqueta");

TEST(ExportacionCorte, UnTextoLargoSeCortaEnSuCajaEnCadaFormatoSinPisarAlSiguiente)
{
    // Row 1 puts the long text left-aligned beside the amount 99 and the last column's "fin". Row
    // 2 puts it right-aligned beside 98. The amount must keep its own column in both.
    const Documento doc = Tabla(
        {{"[FN]1", "[IZQ]" + kLargo, "[DER]99", "", "[FN]fin"}, {"[FN]2", "[DER]" + kLargo, "[DER]98"}});
    // What the page shows: the start of the left-aligned text, the end of the right-aligned one.
    const QString izq = TextoVisible(TrazoDe(doc, "ColDato2", kLargo));
    // The right-aligned trace is found by its alignment, not with TrazoDe. Both traces' full text
    // starts with kLargo, so TrazoDe would return row 1's left-aligned one.
    const Trazo &trazoDer = [&]() -> const Trazo & {
        for (const auto &b : doc.paginas[0].bandas)
            for (const auto &t : b.trazos)
                if (t.etiqueta == "ColDato2" && t.alineacion == Alineacion::Derecha)
                    return t;
        throw std::runtime_error("sin trazo derecho");
    }();
    const QString der = TextoVisible(trazoDer);
    // Both cuts must drop part of the text yet keep more than ten characters. Otherwise the
    // Contains checks below could pass on an uncut text or an almost empty one.
    ASSERT_TRUE(kLargo.startsWith(izq) && izq.size() < kLargo.size() && izq.size() > 10) << izq;
    ASSERT_TRUE(kLargo.endsWith(der) && der.size() < kLargo.size() && der.size() > 10) << der;
    // The shown end of the right-aligned text must fit inside its label's box at the trace's font.
    EXPECT_LE(AnchoTexto(trazoDer.fuente, der), trazoDer.caja.width());

    QTemporaryDir dir;
    const auto ruta = [&](const char *n) { return dir.filePath(QLatin1String(n)); };
    // No format may carry the whole long text anywhere, even in a cell other than the expected
    // one.
    const auto ningunoEs = [&](const QStringList &textos) {
        for (const QString &t : textos)
            EXPECT_FALSE(t.contains(kLargo)) << t;
    };
    {
        SCOPED_TRACE("csv");
        const auto filas = SinVacios(LeeCsv(QString::fromUtf8(DocumentoComoCsv(doc).mid(3))));
        // With empty fields removed, row 1 reads as the key, the left cut, the amount and the last
        // column, in that order.
        EXPECT_THAT(filas, Contains(ElementsAre("1", izq, "99", "fin")));
        EXPECT_THAT(filas, Contains(ElementsAre("2", der, "98")));
    }
    {
        SCOPED_TRACE("xlsx");
        ExportaDocumento(doc, FormatoExportacion::Excel, ruta("c.xlsx"));
        QStringList textos;
        for (const auto &[ref, c] : LeeHoja(ruta("c.xlsx")).celdas)
            textos << c.texto;
        EXPECT_THAT(textos, Contains(izq));
        EXPECT_THAT(textos, Contains(der));
        // The sheet holds only the cut texts, as the page shows them.
        ningunoEs(textos);
    }
    {
        SCOPED_TRACE("rtf");
        QStringList textos;
        for (const RunRtf &r : RunsDe(DocumentoComoRtf(doc)))
            textos << r.texto;
        EXPECT_THAT(textos, Contains(izq));
        EXPECT_THAT(textos, Contains(der));
        ningunoEs(textos);
    }
    {
        SCOPED_TRACE("html");
        const QStringList textos = TextosHtml(DocumentoComoHtml(doc));
        EXPECT_THAT(textos, Contains(izq));
        EXPECT_THAT(textos, Contains(der));
        ningunoEs(textos);
    }
    {
        SCOPED_TRACE("svg");
        ExportaDocumento(doc, FormatoExportacion::Svg, ruta("c.svg"));
        const QStringList textos = TextosSvg(ruta("c.svg"));
        EXPECT_THAT(textos, Contains(izq));
        EXPECT_THAT(textos, Contains(der));
        EXPECT_THAT(textos, Contains(QStringLiteral("99")));
        ningunoEs(textos);
    }
    {
        SCOPED_TRACE("pdf");
        ExportaDocumento(doc, FormatoExportacion::Pdf, ruta("c.pdf"));
        // Without -layout the words run together less predictably, so only the left cut is looked
        // for. The full text must be absent.
        const QString texto = QString::fromUtf8(prueba::Ejecuta(QStringLiteral("pdftotext"), {ruta("c.pdf"), "-"}));
        EXPECT_TRUE(texto.contains(izq)) << texto;
        EXPECT_FALSE(texto.contains(kLargo)) << texto;
    }
    {
        // The page's cut, marked where it cuts; the amounts' column moves right to make room
        // and stays one column: both amounts end at the same character.
        SCOPED_TRACE("txt");
        const QStringList lineas = QString::fromUtf8(DocumentoComoTexto(doc)).split(QLatin1Char('\n'));
        const auto linea = [&](const QString &inicio) {
            for (const QString &l : lineas)
                if (l.startsWith(inicio))
                    return l;
            ADD_FAILURE() << "no hay línea " << inicio;
            return QString();
        };
        // The left-aligned cut is marked after its text and followed by a blank before the next
        // column.
        const QString l1 = linea(QStringLiteral("1").leftJustified(12) + izq + QStringLiteral("… "));
        const QString l2 = linea(QStringLiteral("2 "));
        // The right-aligned cut keeps the text's end, so its mark goes in front.
        EXPECT_TRUE(l2.contains(QStringLiteral(" …") + der + QStringLiteral(" "))) << l2;
        // Both amounts must sit at the same character, even though row 1's cut plus its mark
        // pushes the amount column to the right.
        EXPECT_EQ(l1.indexOf(QStringLiteral("99")), l2.indexOf(QStringLiteral("98"))) << l1 << "\n" << l2;
        EXPECT_TRUE(l1.endsWith(QStringLiteral(" fin"))) << l1;
    }
}

TEST(ExportacionCorte, EnTextoUnRotuloTieneLosCaracteresQueNecesitaYEmpujaSuValor)
{
    // "Teléfonos:" (10 characters) in a 25 mm box, the value's box at column 10: the page shows
    // the caption whole, so the text does too, and the value moves one blank after it.
    const Documento doc = Tabla({}, [](Reporte &rep) {
        // Fills the title band's "Telefonos" label with a value, so the caption and the value
        // appear side by side on one line.
        rep.BuscaBanda(u"BANDA_TITULO")->BuscaEtiqueta(u"Telefonos")->texto = QStringLiteral("555 123 4567");
    });
    const QStringList lineas = QString::fromUtf8(DocumentoComoTexto(doc)).split(QLatin1Char('\n'));
    // The caption is ten characters, so the value moves past the box's column 10 and follows after
    // exactly one blank.
    EXPECT_THAT(lineas, Contains(QStringLiteral("Teléfonos: 555 123 4567")));
}

// Rows of a loop band of each height: the same distance apart in the report, the same number
// of lines apart in the text, at 6 lines per inch (4.23 mm a line).
struct CasoRenglones {
    // Height given to the loop band. Its labels are capped to it by the test.
    double alto;   // mm
    // Expected line gap between consecutive rows in the text export.
    int lineas;    // lines from one row to the next
};

class RenglonesTexto : public ::testing::TestWithParam<CasoRenglones> {};

TEST_P(RenglonesTexto, QuedanParejos)
{
    const CasoRenglones c = GetParam();
    std::vector<QStringList> filas;
    // Twelve rows named r00 to r11. Only these lines start with "r", so their line indices can be
    // collected directly.
    for (int i = 0; i < 12; ++i)
        filas.push_back({QStringLiteral("[FN]r%1").arg(i, 2, 10, QLatin1Char('0'))});
    const Documento doc = Tabla(filas, [&](Reporte &rep) {
        Banda *b = rep.BuscaBanda(u"BANDA_REPETIR");
        b->alto = c.alto;
        // Labels taller than the new band height are capped to it, so no label reaches into the
        // next row.
        for (Etiqueta &e : b->etiquetas)
            e.alto = std::min(e.alto, c.alto);
    });
    const QStringList lineas = QString::fromUtf8(DocumentoComoTexto(doc)).split(QLatin1Char('\n'));
    std::vector<int> en;
    for (int i = 0; i < lineas.size(); ++i)
        if (lineas[i].startsWith(QLatin1Char('r')))
            en.push_back(i);
    // All twelve rows must land on lines of their own. Two rows sharing a line would show up as a
    // missing index.
    ASSERT_EQ(en.size(), 12u);
    for (size_t i = 1; i < en.size(); ++i)
        EXPECT_EQ(en[i] - en[i - 1], c.lineas) << "renglón " << i;
}

// At 4.233 mm a line, 4, 5 and 5.5 mm round to 1 line; 8.5 mm (2.01) rounds to 2; 12.7 mm (3.0)
// rounds to 3. The case names are the height times ten, for example "127".
INSTANTIATE_TEST_SUITE_P(Altos, RenglonesTexto,
                         ::testing::Values(CasoRenglones{4.0, 1}, CasoRenglones{5.0, 1}, CasoRenglones{5.5, 1},
                                           CasoRenglones{8.5, 2}, CasoRenglones{12.7, 3}),
                         [](const auto &caso) { return QString::number(caso.param.alto * 10).toStdString(); });

// A cell's text and what the sheet makes of it.
struct CasoCelda {
    // The text placed in the amount column with "[DER]".
    const char *texto;
    // Whether the sheet should store it as a number.
    bool numero;
    const char *valor;     // as stored: the number, or the text
    const char *formato;   // number format; empty for text
};

TEST(ExportacionExcel, UnNumeroSimpleEsNumeroConSusDecimalesYLoDemasTexto)
{
    // A number is kept only in plain form: optional minus, digits, and an optional point with
    // digits after it. Its format gets as many decimals as written, so "1234.50" is stored as
    // 1234.5 with format "0.00". Leading zeros, separators, a comma decimal, a bare point, a plus
    // sign, an exponent or a dash keep the text.
    const CasoCelda casos[] = {
        {"15", true, "15", "0"},
        {"1234.50", true, "1234.5", "0.00"},
        {"-7.125", true, "-7.125", "0.000"},
        {"0.5", true, "0.5", "0.0"},
        {"0", true, "0", "0"},
        // Wider than its 22 mm box: the page cuts it, the sheet keeps the whole number.
        {"123456789012345", true, "123456789012345", "0"},
        {"00123", false, "00123", ""},
        {"1,234", false, "1,234", ""},
        {"1 234", false, "1 234", ""},
        {"12,5", false, "12,5", ""},
        {"12.", false, "12.", ""},
        {".5", false, ".5", ""},
        {"+5", false, "+5", ""},
        {"1e5", false, "1e5", ""},
        {"2021-1", false, "2021-1", ""},
    };
    // The anchor row puts "importe" in the amount column, which locates that column's letter
    // below.
    std::vector<QStringList> filas{{"[FN]ancla", "[FN]texto", "[DER]importe"}};
    for (size_t i = 0; i < std::size(casos); ++i)
        filas.push_back({QStringLiteral("[FN]caso%1").arg(i), QStringLiteral("[FN]texto"),
                         QStringLiteral("[DER]") + QLatin1String(casos[i].texto)});
    const Documento doc = Tabla(filas);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("n.xlsx"));
    ExportaDocumento(doc, FormatoExportacion::Excel, ruta);
    const Hoja hoja = LeeHoja(ruta);
    const auto csv = SinVacios(LeeCsv(QString::fromUtf8(DocumentoComoCsv(doc).mid(3))));
    QString columna;   // of the amounts
    // left(1) assumes a one-letter column, which holds for this report's five columns.
    for (const auto &[ref, celda] : hoja.celdas)
        if (celda.texto == QStringLiteral("importe"))
            columna = ref.left(1);
    ASSERT_FALSE(columna.isEmpty());
    for (size_t i = 0; i < std::size(casos); ++i) {
        const CasoCelda &c = casos[i];
        SCOPED_TRACE(c.texto);
        QString fila;
        // The row of each case is found through its "casoN" cell in the first column.
        for (const auto &[ref, celda] : hoja.celdas)
            if (celda.texto == QStringLiteral("caso%1").arg(i))
                fila = ref.mid(1);
        ASSERT_FALSE(fila.isEmpty());
        // Exactly one cell must exist at that column and row, so a number cannot have drifted into
        // a neighbouring column.
        ASSERT_EQ(hoja.celdas.count(columna + fila), 1u);
        const Celda &celda = hoja.celdas.at(columna + fila);
        EXPECT_EQ(celda.numero, c.numero);
        EXPECT_EQ(celda.texto, QLatin1String(c.valor));
        // Only numbers are checked against their format. A text cell's style may carry any format.
        if (c.numero) {
            EXPECT_EQ(celda.formatoNumero, QLatin1String(c.formato));
        }
        // "[DER]" makes the cell right-aligned whether it holds a number or text.
        EXPECT_EQ(celda.alineacion, QStringLiteral("right"));
        // The CSV carries the same whole text; one that starts like a formula as text.
        const QString enCsv = (QLatin1String(c.texto).startsWith(QLatin1Char('+')) ? QStringLiteral("'") : QString())
            + QLatin1String(c.texto);
        EXPECT_THAT(csv, Contains(ElementsAre(QStringLiteral("caso%1").arg(i), "texto", enCsv)));
    }
}

TEST(ExportacionExcel, UnaEtiquetaMasAnchaQueSuColumnaCombinaLasCeldasQueCubreYConservaSuAlineacion)
{
    // "derecha" is right-aligned beside the amount 1. "sola" is left-aligned with no amount. Both
    // descriptions are wider than their own column.
    const Documento doc = Tabla({{"[FN]a", "[DER]derecha", "[FN]1"}, {"[FN]b", "[FN]sola"}});
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("m.xlsx"));
    ExportaDocumento(doc, FormatoExportacion::Excel, ruta);
    const Hoja hoja = LeeHoja(ruta);
    // Returns the reference of the first cell, in map order, with exactly this text. A missing
    // text records a failure and returns an empty reference.
    const auto refDe = [&](const QString &texto) {
        for (const auto &[ref, c] : hoja.celdas)
            if (c.texto == texto)
                return ref;
        ADD_FAILURE() << "no está " << texto;
        return QString();
    };
    // Columns at the labels' left edges that print: 10 (A), 40 (B), 105.9 (C, the summary),
    // 120 (D, the amounts) and 155.9 mm (E, the page number).
    // The centred title covers the whole width: all five columns, centred.
    const QString titulo = refDe(QStringLiteral("Colegio Señorial del Año"));
    // The title's merge is built from its own row number, so a title outside column A would make
    // the range check meaningless.
    ASSERT_EQ(titulo.left(1), QStringLiteral("A"));
    // The title's merged range must run to the fifth column, E, on the same row.
    EXPECT_THAT(hoja.combinadas, Contains(titulo + ":E" + titulo.mid(1)));
    EXPECT_EQ(hoja.celdas.at(titulo).alineacion, QStringLiteral("center"));
    // The 78 mm description from 40 mm covers the columns at 40 and 105.9 mm, up to the
    // amount's column at 120, right-aligned over both.
    const QString derecha = refDe(QStringLiteral("derecha"));
    ASSERT_EQ(derecha.left(1), QStringLiteral("B"));
    // The description covers columns B and C and stops before D, the amounts' column.
    EXPECT_THAT(hoja.combinadas, Contains(derecha + ":C" + derecha.mid(1)));
    EXPECT_EQ(hoja.celdas.at(derecha).alineacion, QStringLiteral("right"));
    const QString sola = refDe(QStringLiteral("sola"));
    EXPECT_THAT(hoja.combinadas, Contains(sola + ":C" + sola.mid(1)));
    // Nothing merged over another label: the amount keeps its own cell.
    ASSERT_EQ(hoja.celdas.count(QStringLiteral("D") + derecha.mid(1)), 1u);
    EXPECT_TRUE(hoja.celdas.at(QStringLiteral("D") + derecha.mid(1)).numero);
}

// Paper of the report and one page wide: the columns, at the sheet's print scale, fit between
// the report's margins; the report's page breaks are the sheet's.
struct CasoPapel {
    // The report's paper setting.
    TamanoPapel papel;
    Orientacion orientacion;
    // The paperSize code the sheet must carry for that paper.
    const char *tamano;
    // The sheet's orientation attribute value.
    const char *orientacionXml;
};

class PapelExcel : public ::testing::TestWithParam<CasoPapel> {};

TEST_P(PapelExcel, UnaPaginaDeAnchoConElPapelYLosSaltosDelReporte)
{
    const CasoPapel c = GetParam();
    // The "NEWPAGE" row forces one break, and 80 further rows overflow the page. Together they
    // give at least three pages, so there is more than one break to check.
    std::vector<QStringList> filas{{"[FB]PERIODOS", "", "", "", "NEWPAGE"}};
    for (int i = 0; i < 80; ++i)
        filas.push_back({QStringLiteral("[FN]k%1").arg(i), QStringLiteral("[FN]Periodo %1").arg(i)});
    const Documento doc = Tabla(filas, [&](Reporte &rep) {
        rep.pagina.papel = c.papel;
        rep.pagina.orientacion = c.orientacion;
    });
    ASSERT_GE(doc.paginas.size(), 3u);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("p.xlsx"));
    ExportaDocumento(doc, FormatoExportacion::Excel, ruta);
    const Hoja hoja = LeeHoja(ruta);
    const QString xml = QString::fromUtf8(hoja.xml);

    // Captures the attributes of the single <pageSetup/> element. This relies on no "/" appearing
    // inside its attribute values.
    const QRegularExpression setup(QStringLiteral("<pageSetup ([^/]*)/>"));
    const QString atributos = setup.match(xml).captured(1);
    EXPECT_TRUE(atributos.contains(QStringLiteral("paperSize=\"%1\"").arg(c.tamano))) << atributos;
    EXPECT_TRUE(atributos.contains(QStringLiteral("orientation=\"%1\"").arg(c.orientacionXml))) << atributos;
    const QRegularExpressionMatch escala = QRegularExpression(QStringLiteral("scale=\"(\\d+)\"")).match(atributos);
    // A missing scale attribute means the sheet prints at 100%.
    const int porciento = escala.hasMatch() ? escala.captured(1).toInt() : 100;

    // Stored widths count characters of 7 pixels at 96 dpi.
    double anchoMm = 0;
    auto it =
        QRegularExpression(QStringLiteral("<col min=\"(\\d+)\" max=\"(\\d+)\" width=\"([0-9.]+)\"")).globalMatch(xml);
    while (it.hasNext()) {
        const auto m = it.next();
        // Each <col> range adds (max − min + 1) columns × width characters × 7 px, at 96 px per
        // inch. For example, one column 10 characters wide is 70 px, or 18.52 mm.
        anchoMm += (m.captured(2).toInt() - m.captured(1).toInt() + 1) * m.captured(3).toDouble() * 7 * 25.4 / 96;
    }
    // The usable width is the paper's width for this orientation minus the report's left and right
    // margins.
    const double util = doc.pagina.TamanoMm().width() - doc.pagina.margenIzquierdo - doc.pagina.margenDerecho;
    // Scaled by the print percentage, the columns must fit between the margins so the sheet prints
    // one page wide.
    EXPECT_LE(anchoMm * porciento / 100, util);
    EXPECT_GE(porciento, 85) << "no more reduced than the readers need";

    // A break before the first row of every page but the first: each starts with the header.
    QStringList saltos;
    // Each <brk> id is the row after which a page break falls. The row id + 1 must therefore be
    // the first row of a page.
    auto b = QRegularExpression(QStringLiteral("<brk id=\"(\\d+)\"")).globalMatch(xml);
    while (b.hasNext())
        saltos << b.next().captured(1);
    // One break per page boundary: a page count of n gives n − 1 breaks.
    ASSERT_EQ(saltos.size(), qsizetype(doc.paginas.size() - 1));
    for (const QString &s : saltos)
        EXPECT_EQ(hoja.celdas.at(QStringLiteral("A%1").arg(s.toInt() + 1)).texto,
                  QStringLiteral("Reporte de estado de prueba"));
}

// Codes 1, 5 and 9 are the spreadsheet standard's paperSize numbers expected for the three papers.
// The legal-size case also checks landscape.
INSTANTIATE_TEST_SUITE_P(Papeles, PapelExcel,
                         ::testing::Values(CasoPapel{TamanoPapel::Carta, Orientacion::Vertical, "1", "portrait"},
                                           CasoPapel{TamanoPapel::Oficio, Orientacion::Horizontal, "5", "landscape"},
                                           CasoPapel{TamanoPapel::A4, Orientacion::Vertical, "9", "portrait"}),
                         [](const auto &caso) { return NombrePapel(caso.param.papel).toStdString(); });

TEST(ExportacionRtf, CadaPaginaCabeEnSuHojaConSuPieYLosSaltosDelReporte)
{
    std::vector<QStringList> filas{{"[FB]PERIODOS", "", "", "", "NEWPAGE"}};
    // Long descriptions and 100 rows give several pages, each full up to its bottom.
    for (int i = 0; i < 100; ++i)
        filas.push_back({QStringLiteral("[FN]k%1").arg(i), "[FN]" + kLargo, "[DER]15"});
    const Documento doc = Tabla(filas);
    ASSERT_GE(doc.paginas.size(), 3u);
    const QString rtf = QString::fromLatin1(DocumentoComoRtf(doc));
    const auto numero = [&](const char *patron) {
        return QRegularExpression(QLatin1String(patron)).match(rtf).captured(1).toInt();
    };
    // The body height in twips: paper height minus top and bottom margins. Every page's lines must
    // fit in it.
    const int cuerpo = numero("\\\\paperh(\\d+)") - numero("\\\\margt(\\d+)") - numero("\\\\margb(\\d+)");

    // A break comes before every page but the first, so splitting gives one piece per page. The
    // first piece also holds the document header.
    const QStringList paginas = rtf.split(QStringLiteral("\\pagebb"));
    ASSERT_EQ(paginas.size(), qsizetype(doc.paginas.size()));
    // Each line is a paragraph with \sbN (space before), \sa0, \sl-N and \slmult0 (an exact line
    // height of N twips), and a negative right indent \ri-N.
    static const QRegularExpression parrafo(QStringLiteral("\\\\sb(\\d+)\\\\sa0\\\\sl-(\\d+)\\\\slmult0\\\\ri-(\\d+)"));
    for (int p = 0; p < paginas.size(); ++p) {
        SCOPED_TRACE(p + 1);
        // The lines and the space above them add up to no more than the page's body: a reader
        // has no reason to push one onto a page of its own.
        int alto = 0, parrafos = 0;
        auto it = parrafo.globalMatch(paginas[p]);
        while (it.hasNext()) {
            const auto m = it.next();
            // Space before plus line height is the vertical room each line takes. Their sum over
            // the page must not exceed the body.
            alto += m.captured(1).toInt() + m.captured(2).toInt();
            // The negative right indent, written with a positive number after "ri-", lets a line
            // run into the margin. A reader then never wraps it onto a second line.
            EXPECT_GT(m.captured(3).toInt(), 0) << "a line may run into the right margin, never wrap";
            ++parrafos;
        }
        EXPECT_GT(parrafos, 2);
        EXPECT_LE(alto, cuerpo);
        // The footer is the page's last line.
        std::vector<RunRtf> runs = RunsDe(paginas[p].toLatin1());
        ASSERT_FALSE(runs.empty());
        // The last run of each page must be that page's footer. A footer pushed after a row would
        // break the page as the report lays it out.
        EXPECT_EQ(runs.back().texto, QStringLiteral("Hoja %1").arg(p + 1));
    }
}

TEST(ExportacionHtml, LasCajasRecortanSoloALoAnchoYDejanLugarALosAcentos)
{
    // Uppercase accented letters in a bold run reach above ordinary capitals, which is the case
    // the padding has to hold.
    const QByteArray html = DocumentoComoHtml(Tabla({{"[FB]ÑANDÚ", "[FN]ÁÉÍÓÚ ñ €"}}));
    // Takes the first <style> element. The pattern assumes its CSS contains no "<".
    const QString estilo =
        QRegularExpression(QStringLiteral("<style>([^<]*)</style>")).match(QString::fromUtf8(html)).captured(1);
    // The ".t" rule applies to every text box.
    const QString t = QRegularExpression(QStringLiteral("\\.t\\{([^}]*)\\}")).match(estilo).captured(1);
    EXPECT_TRUE(t.contains(QStringLiteral("overflow:hidden"))) << t;
    // Room above and below the label's box, the text kept where the box is.
    EXPECT_TRUE(t.contains(QStringLiteral("padding:.6em 0"))) << t;
    EXPECT_TRUE(t.contains(QStringLiteral("margin-top:-.6em"))) << t;
    EXPECT_THAT(TextosHtml(html), Contains(QStringLiteral("ÑANDÚ")));
}

}   // namespace

// ---- hostile captions, line breaks, formulas, empty rows, the printed page -------------------

// The words of each page of a PDF as pdftotext reads them.
std::vector<QStringList> PalabrasPdf(const QString &ruta)
{
    // Forces UTF-8 output so accented words compare equal to the exports' QStrings.
    const QString texto = QString::fromUtf8(prueba::Ejecuta(
        QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), ruta, QStringLiteral("-")}));
    QStringList paginas = texto.split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too. The empty piece after it is not a page.
    if (!paginas.isEmpty() && paginas.back().trimmed().isEmpty())
        paginas.removeLast();
    std::vector<QStringList> r;
    for (const QString &p : paginas)
        r.push_back(p.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts));
    return r;
}

// The words of some texts, sorted; the text export's cut mark is not a letter of them.
QStringList Palabras(const QStringList &textos)
{
    // t is a copy, so removing the "…" marks does not touch the caller's list. The sorted result
    // compares like a multiset: every word, counted.
    QStringList r;
    for (QString t : textos)
        r << t.remove(QStringLiteral("…")).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    r.sort();
    return r;
}

QStringList Todas(const std::vector<QStringList> &paginas)
{
    // Flattens all pages into one sorted word list, the same shape Palabras gives.
    QStringList r;
    for (const QStringList &p : paginas)
        r << p;
    r.sort();
    return r;
}

// Our HTML read with Qt's XML reader: the title and the texts of each page box.
std::vector<QStringList> PaginasHtml(const QByteArray &html, QString *titulo)
{
    // A page div starts a new list, and each other div adds its text to the current page. Divs
    // before the first page are ignored. titulo must point to a string and receives the <title>
    // text.
    std::vector<QStringList> paginas;
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("title"))
            *titulo = xml.readElementText();
        else if (xml.name() == QStringLiteral("div") && xml.attributes().value("class") == QStringLiteral("pagina"))
            paginas.emplace_back();
        else if (xml.name() == QStringLiteral("div") && !paginas.empty())
            paginas.back() << xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString();
    return paginas;
}

// An RTF reader's first step: groups balanced, every control word well formed, 7-bit text.
void ValidaRtf(const QByteArray &rtf)
{
    // Current group depth: it rises at "{" and falls at "}".
    int nivel = 0;
    static const QRegularExpression control(
        QStringLiteral("^\\\\([a-z]{1,32}(-?\\d{1,10})? ?|'[0-9a-f]{2}|[\\\\{}~_-])"));
    const QString texto = QString::fromLatin1(rtf);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // Every byte of the RTF must be 7-bit. Non-ASCII text therefore has to arrive through
        // escapes.
        ASSERT_LT(c.unicode(), 0x80) << "en " << i;
        if (c == QLatin1Char('{')) {
            ++nivel;
        } else if (c == QLatin1Char('}')) {
            // A "}" at depth zero closes a group that was never opened.
            ASSERT_GT(nivel, 0) << "grupo cerrado de más en " << i;
            --nivel;
        } else if (c == QLatin1Char('\\')) {
            const auto m = control.match(QStringView(texto).mid(i));
            ASSERT_TRUE(m.hasMatch()) << "control mal formado en " << i << ": " << texto.mid(i, 20);
            // Skips the whole matched control, so its letters and digits are not checked as text.
            i += m.capturedLength() - 1;
        }
        // Any visible character other than "}" must lie inside a group. Nothing but whitespace may
        // follow the document's closing brace.
        if (i > 0 && !c.isSpace() && c != QLatin1Char('}')) {
            ASSERT_GT(nivel, 0) << "texto fuera del documento en " << i;
        }
    }
    // Every group opened must be closed.
    EXPECT_EQ(nivel, 0);
}

TEST(ExportacionHostil, CadaFormatoSeLeeYMuestraLoMismoQueElPdf)
{
    // The hostile report holds captions made of markup, RTF and formula look-alikes, a tab and
    // two-line texts, all on one page.
    const Documento doc = prueba::ReporteHostil();
    ASSERT_EQ(doc.paginas.size(), 1u);
    QTemporaryDir dir;
    const auto ruta = [&](const char *n) { return dir.filePath(QLatin1String(n)); };
    // Every format is exported from the same document, so each can be compared with the PDF's
    // words.
    for (const DescripcionFormato &f : FormatosExportacion())
        ExportaDocumento(doc, f.formato, ruta("h.") + f.extension);

    // The PDF is the reference. Each other format must show exactly its words, no more and no
    // fewer.
    const std::vector<QStringList> pdf = PalabrasPdf(ruta("h.pdf"));
    ASSERT_EQ(pdf.size(), 1u);
    const QStringList esperadas = Todas(pdf);
    // The page shows these whole, and only the first line of the two-line caption.
    for (const char *w : {"A&B", "<2026>", "\"hola\"", "'adiós'", "</div>", "=1+1", "@SUMA(A1)", "]]>", "\\par}",
                          "{\\b", "&amp;", "&lt;", "uno", "dos", "-3", "<\"Norte\">"})
        EXPECT_TRUE(esperadas.contains(QString::fromUtf8(w))) << w;
    // Only the first line of a two-line caption fits its box; "\r\n=2" shows its empty first line.
    EXPECT_FALSE(esperadas.contains(QStringLiteral("segunda"))) << "no sliver of the second line";
    EXPECT_FALSE(esperadas.contains(QStringLiteral("=2")));
    // Title is escaped into the pattern, because the hostile title contains characters that are
    // special in a regular expression.
    EXPECT_TRUE(QString::fromUtf8(prueba::Ejecuta(QStringLiteral("pdfinfo"), {ruta("h.pdf")}))
                    .contains(QRegularExpression(QStringLiteral("Title: +")
                                                 + QRegularExpression::escape(prueba::kTituloHostil))));

    {
        SCOPED_TRACE("svg");
        QXmlStreamReader xml(prueba::LeeArchivo(ruta("h.svg")));
        QString titulo;
        QStringList textos;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QStringLiteral("title"))
                titulo = xml.readElementText();
            else if (xml.name() == QStringLiteral("text"))
                textos << xml.readElementText();
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString();
        EXPECT_EQ(titulo, prueba::kTituloHostil);
        // SVG text, sorted as words, must equal the PDF's words exactly.
        EXPECT_EQ(Palabras(textos), esperadas);
    }
    {
        SCOPED_TRACE("html");
        QString titulo;
        const auto paginas = PaginasHtml(prueba::LeeArchivo(ruta("h.html")), &titulo);
        EXPECT_EQ(titulo, prueba::kTituloHostil);
        ASSERT_EQ(paginas.size(), 1u);
        EXPECT_EQ(Palabras(paginas[0]), esperadas);
    }
    {
        SCOPED_TRACE("rtf");
        const QByteArray rtf = prueba::LeeArchivo(ruta("h.rtf"));
        // A failed ASSERT inside ValidaRtf ends only that helper. The runs are still compared
        // below.
        ValidaRtf(rtf);
        QStringList textos;
        for (const RunRtf &r : RunsDe(rtf))
            textos << r.texto;
        EXPECT_EQ(Palabras(textos), esperadas);
        // A caption's tab is a blank on the page. Written as \tab it would jump to a tab stop and
        // move "dos" away.
        EXPECT_FALSE(rtf.contains("\\tab dos")) << "a tab of a caption is a blank, not a tab stop";
    }
    {
        SCOPED_TRACE("txt");
        const QString texto = QString::fromUtf8(prueba::LeeArchivo(ruta("h.txt")));
        EXPECT_EQ(Palabras({texto}), esperadas);
        EXPECT_FALSE(texto.contains(QLatin1Char('\t')));
        // A cut line keeps its start followed by the mark. Palabras strips the mark before
        // comparing with the PDF.
        EXPECT_TRUE(texto.contains(QStringLiteral("Primera…"))) << "the lines the box cannot hold are marked";
    }
    {
        SCOPED_TRACE("csv");
        QStringList textos;
        for (const QStringList &fila : LeeCsv(QString::fromUtf8(prueba::LeeArchivo(ruta("h.csv")).mid(3))))
            for (QString c : fila) {
                // The apostrophe that keeps a formula a text is no part of the word.
                if (c.size() > 1 && c[0] == QLatin1Char('\'') && QStringLiteral("=+-@").contains(c[1]))
                    c.remove(0, 1);
                textos << c;
            }
        EXPECT_EQ(Palabras(textos), esperadas);
    }
    {
        SCOPED_TRACE("xlsx");
        const QString xlsx = ruta("h.xlsx");
        QStringList textos;
        for (const auto &[ref, c] : LeeHoja(xlsx).celdas)
            textos << (c.numero ? QString::number(c.texto.toDouble(), 'f', int(c.formatoNumero.section('.', 1).size()))
                                : c.texto);
        EXPECT_EQ(Palabras(textos), esperadas);
        QXmlStreamReader nucleo(prueba::Ejecuta(QStringLiteral("unzip"),
                                                {QStringLiteral("-p"), xlsx, QStringLiteral("docProps/core.xml")}));
        QString titulo;
        while (!nucleo.atEnd())
            if (nucleo.readNext() == QXmlStreamReader::StartElement && nucleo.name() == QStringLiteral("title"))
                titulo = nucleo.readElementText();
        EXPECT_FALSE(nucleo.hasError());
        EXPECT_EQ(titulo, prueba::kTituloHostil);
    }
}

// A cell and what the CSV holds: a spreadsheet must not run it.
TEST(ExportacionCsv, UnaCeldaQueEmpiezaComoFormulaEsTexto)
{
    const struct {
        const char *celda;
        const char *csv;
    } casos[] = {
        {"=1+1", "'=1+1"},  {"+5", "'+5"}, {"-x", "'-x"},  {"--1", "'--1"}, {"@SUMA(A1)", "'@SUMA(A1)"},
        {"-3.50", "-3.50"},                                                   // a plain number stays a number
        {"-7", "-7"},       {"15", "15"},  {"a=1", "a=1"}, {"\t=1", " =1"},   // a tab is a blank on the page: it never reaches the cell
        {"'=1", "'=1"},
    };
    std::vector<QStringList> filas;
    for (size_t i = 0; i < std::size(casos); ++i)
        filas.push_back(
            {QStringLiteral("[FN]caso%1").arg(i), QStringLiteral("[FN]") + QString::fromUtf8(casos[i].celda)});
    // Rows read with empty fields dropped, so each case reads as its key and its single value.
    const auto csv = SinVacios(LeeCsv(QString::fromUtf8(DocumentoComoCsv(Tabla(filas)).mid(3))));
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].celda);
        EXPECT_THAT(csv, Contains(ElementsAre(QStringLiteral("caso%1").arg(i), QString::fromUtf8(casos[i].csv))));
    }
}

// The page model decides a caption's lines: those its box holds whole, a tab as a blank; every
// format shows those lines and no part of the others.
struct CasoLineas {
    // Case name used as the test's suffix.
    const char *nombre;
    // Height given to the loop band and to every label in it.
    double alto;          // of the loop band and its labels, mm
    // The lines the page model keeps for the caption at that height.
    QStringList lineas;   // what the page shows
};

class LineasDeUnRotulo : public ::testing::TestWithParam<CasoLineas> {};

TEST_P(LineasDeUnRotulo, TodosLosFormatosMuestranLasMismas)
{
    const CasoLineas c = GetParam();
    // The caption mixes CRLF, a tab and LF. The page model has to normalise all three the same way
    // for every format.
    const Documento doc = Tabla({{"[FN]k", "[FN]Altas\r\nbajas\tde\nalumnos", "[FN]7"}}, [&](Reporte &rep) {
        Banda *b = rep.BuscaBanda(u"BANDA_REPETIR");
        b->alto = c.alto;
        for (Etiqueta &e : b->etiquetas)
            e.alto = c.alto;
    });
    const Trazo &t = TrazoDe(doc, "ColDato2", "Altas");
    // CRLF and LF both become one "\n", and the tab becomes a blank.
    EXPECT_EQ(t.texto, QStringLiteral("Altas\nbajas de\nalumnos"));
    // Only whole lines that fit the box are visible. With 5, 9 and 14 mm, one, two and three lines
    // fit.
    EXPECT_EQ(LineasVisibles(t), c.lineas);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("l.pdf"));
    ExportaDocumento(doc, FormatoExportacion::Pdf, pdf);
    const QStringList enPdf = Todas(PalabrasPdf(pdf));
    // A word of a line that does not fit must not reach the PDF, not even partly drawn at the
    // box's edge.
    for (const QString &w : {QStringLiteral("bajas"), QStringLiteral("alumnos")})
        EXPECT_EQ(enPdf.contains(w), c.lineas.join(' ').contains(w))
            << w.toStdString() << ": no slivers of a line that does not fit";

    // Text and CSV: each line on its own line, in the label's column.
    const QStringList texto = QString::fromUtf8(DocumentoComoTexto(doc)).split(QLatin1Char('\n'));
    // The first line of the row holds the key and "Altas". Its "Altas" column is where every
    // further line must start.
    const qsizetype k = texto.indexOf(QRegularExpression(QStringLiteral("k +Altas.*")));
    ASSERT_GE(k, 0) << texto.join('\n');
    const qsizetype columna = texto[k].indexOf(QStringLiteral("Altas"));
    // section keeps as many blank-separated words as the expected line has: "bajas de", with one
    // blank, takes words 0 to 1. Any cut mark is stripped before comparing.
    for (qsizetype i = 1; i < c.lineas.size(); ++i)
        EXPECT_EQ(texto.value(k + i)
                      .mid(columna)
                      .section(QLatin1Char(' '), 0, c.lineas[i].count(' '))
                      .remove(QStringLiteral("…")),
                  c.lineas[i]);
    const auto csv = SinVacios(LeeCsv(QString::fromUtf8(DocumentoComoCsv(doc).mid(3))));
    // The CSV row starting with "k" holds the first line, and each further line follows as a row
    // of its own.
    const auto fila = std::find_if(csv.begin(), csv.end(), [](const QStringList &f) { return f.value(0) == "k"; });
    ASSERT_NE(fila, csv.end());
    EXPECT_EQ(*fila, QStringList({"k", "Altas", "7"}));
    for (qsizetype i = 1; i < c.lineas.size(); ++i)
        EXPECT_EQ(*(fila + i), QStringList{c.lineas[i]});
    // HTML and SVG: the lines, one below the other.
    EXPECT_THAT(TextosHtml(DocumentoComoHtml(doc)), Contains(c.lineas.join('\n')));
    ExportaDocumento(doc, FormatoExportacion::Svg, dir.filePath(QStringLiteral("l.svg")));
    const QStringList svg = TextosSvg(dir.filePath(QStringLiteral("l.svg")));
    for (const QString &l : c.lineas)
        EXPECT_THAT(svg, Contains(l));
    // In SVG, "bajas" and "alumnos" must appear exactly as often as they do in the visible lines.
    // Any sliver of a hidden line adds one.
    const QRegularExpression ocultas(QStringLiteral("^(bajas|alumnos)$"));
    EXPECT_EQ(Palabras(svg).filter(ocultas), Palabras(c.lineas).filter(ocultas));
}

INSTANTIATE_TEST_SUITE_P(Altos, LineasDeUnRotulo,
                         ::testing::Values(CasoLineas{"una_linea", 5, {"Altas"}},
                                           CasoLineas{"dos_lineas", 9, {"Altas", "bajas de"}},
                                           CasoLineas{"todas", 14, {"Altas", "bajas de", "alumnos"}}),
                         [](const auto &caso) { return std::string(caso.param.nombre); });

// The text export over the status report of a campus with dates and times: nothing the page
// shows whole is shorter, what the page cuts is cut the same way and marked, and the columns
// of the loop band's rows stay aligned.
class TextoDelEstado : public ::testing::TestWithParam<const char *> {};

TEST_P(TextoDelEstado, NingunValorQueElPdfMuestraEnteroSaleMasCorto)
{
    // A parameter starting with "/" is an absolute template path; any other is a name in the test
    // templates.
    const QString plantilla = QString::fromUtf8(GetParam());
    const Documento doc = prueba::ReportePlantel(plantilla.startsWith('/') ? plantilla
                                                                           : prueba::RutaPlantilla(plantilla));
    // One piece per page, so the piece index matches the document's page index.
    const QStringList paginas = QString::fromUtf8(DocumentoComoTexto(doc)).split(QLatin1Char('\f'));
    ASSERT_EQ(paginas.size(), qsizetype(doc.paginas.size()));
    int enteros = 0, cortados = 0;
    for (size_t i = 0; i < doc.paginas.size(); ++i)
        for (const auto &b : doc.paginas[i].bandas)
            for (const auto &t : b.trazos) {
                const QStringList visibles = LineasVisibles(t);
                const QStringList completas = t.texto.split(QLatin1Char('\n'));
                // Line k of the visible text corresponds to line k of the full text. Empty visible
                // lines are skipped because they say nothing about cutting.
                for (qsizetype k = 0; k < visibles.size(); ++k) {
                    if (visibles[k].isEmpty())
                        continue;
                    SCOPED_TRACE(
                        QStringLiteral("página %1, %2: %3").arg(i + 1).arg(t.etiqueta, completas[k]).toStdString());
                    if (visibles[k] == completas[k]) {
                        ++enteros;
                        EXPECT_TRUE(paginas[qsizetype(i)].contains(visibles[k]));
                    } else {
                        ++cortados;
                        // A right-aligned cut keeps the text's end, so its mark goes in front. A
                        // left-aligned one keeps the start and marks after it.
                        const QString marcado = t.alineacion == Alineacion::Derecha ? QStringLiteral("…") + visibles[k]
                                                                                    : visibles[k] + QStringLiteral("…");
                        EXPECT_TRUE(paginas[qsizetype(i)].contains(marcado)) << marcado;
                        // A cut text must not also appear whole somewhere on the page.
                        EXPECT_FALSE(paginas[qsizetype(i)].contains(completas[k]));
                    }
                }
            }
    // Both counts show the check ran over real data: many whole texts and at least one cut.
    EXPECT_GT(enteros, 200);
    EXPECT_GT(cortados, 0) << "the fixture has texts the page cuts";
    // The ones the shipped template's text used to cut.
    QStringList valores = {QStringLiteral("Inscritos"), QStringLiteral("Status - Fecha - Hora")};
    // The extra values exist only in the template under the source tree, not in the test template.
    if (!plantilla.endsWith(QStringLiteral("estado.QR2")))
        valores << QStringLiteral("Registro 2:") << QStringLiteral("Registro 3:")
                << QStringLiteral("MODIFICADO - 16/12/2026 - 05:43");
    for (const QString &valor : valores)
        EXPECT_TRUE(paginas.join(QString()).contains(valor)) << valor;

    // Every row of the loop band: the description and the status start at one column, the
    // cycles under the descriptions.
    std::map<QString, std::set<qsizetype>> columnas;
    // A data row starts with a four-digit key, or "00123", followed by blanks and a description.
    // Capture 2 is where the description starts.
    static const QRegularExpression datos(QStringLiteral("^(\\d{4}|00123) +(Ciclo escolar|Periodo de conteo)"));
    // A cycle line holds only blanks and then a cycle such as "2021-1". Its start must match the
    // descriptions' column.
    static const QRegularExpression ciclo(QStringLiteral("^ +(\\d{4}-\\d)$"));
    for (const QString &linea : paginas.join(QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        if (linea.startsWith(QStringLiteral("Clave "))) {
            columnas["descripción"].insert(linea.indexOf(QStringLiteral("Descripción")));
            columnas["status"].insert(linea.indexOf(QStringLiteral("Status")));
            columnas["inscritos"].insert(linea.indexOf(QStringLiteral("Inscritos")));
        } else if (const auto m = datos.match(linea); m.hasMatch()) {
            columnas["descripción"].insert(m.capturedStart(2));
            columnas["status"].insert(linea.indexOf(QStringLiteral("MODIFICADO")));
        } else if (const auto mc = ciclo.match(linea); mc.hasMatch()) {
            columnas["descripción"].insert(mc.capturedStart(1));
        }
    }
    // All three column groups must have been seen. Each must then hold a single position across
    // every heading and row.
    ASSERT_EQ(columnas.size(), 3u);
    for (const auto &[nombre, cs] : columnas)
        EXPECT_EQ(cs.size(), 1u) << nombre.toStdString();
}

// TZM_FUENTES is concatenated as a string literal, so it must expand to the source tree's path.
// The names "prueba" and "distribuida" tell the two templates apart in test output.
INSTANTIATE_TEST_SUITE_P(Plantillas, TextoDelEstado,
                         ::testing::Values("estado.QR2", TZM_FUENTES "/resources/REPORTES/REP_ESTADO_RINS.QR2"),
                         [](const auto &caso) { return std::string(caso.index == 0 ? "prueba" : "distribuida"); });

TEST(ExportacionExcel, LosRenglonesVaciosDelReporteSonRenglonesVaciosDeLaHoja)
{
    // Data, an empty row, a repeated heading, then data. The empty row must survive as a sheet row
    // of its own.
    const Documento doc = Tabla({{"[FB]Clave", "[FB]Descripción"},
                                 {"[FN]2021", "[FN]Ciclo 2021"},
                                 {},
                                 {"[FB]Clave", "[FB]Descripción"},
                                 {"[FN]2020", "[FN]Ciclo 2020"}});
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("v.xlsx"));
    ExportaDocumento(doc, FormatoExportacion::Excel, ruta);
    const Hoja hoja = LeeHoja(ruta);
    const auto filaDe = [&](const QString &texto) {
        for (const auto &[ref, c] : hoja.celdas)
            if (c.texto == texto)
                return ref.mid(1).toInt();
        ADD_FAILURE() << "no está " << texto;
        return 0;
    };
    // Data at row a, the empty row at a + 1, the heading at a + 2, data at a + 3.
    const int a = filaDe(QStringLiteral("2021")), b = filaDe(QStringLiteral("2020"));
    EXPECT_EQ(b - a, 3) << "data, empty row, heading, data";
    for (const auto &[ref, c] : hoja.celdas)
        EXPECT_NE(ref.mid(1).toInt(), a + 1) << "the empty row holds " << c.texto;

    // The rows reach down to the next: the footer's row starts where the footer is on the page.
    double arriba = 0;
    int filaPie = 0;
    std::map<int, double> altos;
    // Reads each row's height in points. The pattern requires ht to follow r within the same tag.
    auto it = QRegularExpression(QStringLiteral("<row r=\"(\\d+)\"[^>]* ht=\"([0-9.]+)\""))
                  .globalMatch(QString::fromUtf8(hoja.xml));
    while (it.hasNext()) {
        const auto m = it.next();
        // Points to mm: 12 pt is 12 × 25.4 / 72 = 4.23 mm.
        altos[m.captured(1).toInt()] = m.captured(2).toDouble() * 25.4 / 72;
    }
    filaPie = filaDe(QStringLiteral("Hoja 1"));
    // A row without ht in the XML reads as 0 here, through operator[].
    for (int f = 1; f < filaPie; ++f)
        arriba += altos[f];
    double pie = 0, primero = 1e9;
    // Measured on the page: the first non-empty trace's top is where row 1 starts, and the
    // footer's top is where its row must start.
    for (const auto &bd : doc.paginas[0].bandas)
        for (const auto &t : bd.trazos)
            if (!t.texto.isEmpty()) {
                primero = std::min(primero, t.caja.top());
                if (t.texto == QStringLiteral("Hoja 1"))
                    pie = t.caja.top();
            }
    // The rows' heights must add up to the page distance within 0.2 mm. Rounding row heights
    // cannot drift the footer.
    EXPECT_NEAR(arriba, pie - primero, 0.2);
}

// Printed from a browser, a page is one sheet of the report's paper, with its margins.
TEST(ExportacionHtml, DiceElPapelYLosMargenesDelReporte)
{
    const struct {
        TamanoPapel papel;
        Orientacion orientacion;
        // The expected @page rule. CSS margin order is top, right, bottom, left, so 12 8 15 20
        // follows the margins set below.
        const char *regla;
    } casos[] = {
        {TamanoPapel::Carta, Orientacion::Vertical,
         "@page{size:215.90mm 279.40mm;margin:12.00mm 8.00mm 15.00mm 20.00mm}"},
        {TamanoPapel::A4, Orientacion::Horizontal,
         "@page{size:297.00mm 210.00mm;margin:12.00mm 8.00mm 15.00mm 20.00mm}"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.regla);
        const Documento doc = Tabla({{"[FN]x"}}, [&](Reporte &rep) {
            rep.pagina.papel = c.papel;
            rep.pagina.orientacion = c.orientacion;
            rep.pagina.margenSuperior = 12;
            rep.pagina.margenDerecho = 8;
            rep.pagina.margenInferior = 15;
            rep.pagina.margenIzquierdo = 20;
        });
        // The page box, printed, starts inside the margins, so every text box is shifted back by
        // the left margin (20 mm) and the top margin (12 mm).
        const QString html = QString::fromUtf8(DocumentoComoHtml(doc));
        EXPECT_TRUE(html.contains(QLatin1String(c.regla))) << html.left(1200);
        // The page box, printed, is the part within the margins; the texts move with it.
        EXPECT_TRUE(html.contains(QStringLiteral(".t{transform:translate(-20.00mm,-12.00mm)}")));
    }
}
