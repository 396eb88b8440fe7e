// The template file: what it reads, what it writes back, and damaged or missing files.
#include "Ayuda.h"

#include "report/Plantilla.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reporte;

namespace {

// The shipped template's path is built from the TZM_FUENTES macro at compile time.
// EscribeLoQueLeyo round-trips this file and also requires it to match the writer's output byte
// for byte.
const QString kDefault = QStringLiteral(TZM_FUENTES "/resources/REPORTES/REP_ESTADO_RINS.QR2");

TEST(Plantilla, LeeBandasEtiquetasYFunciones)
{
    // Reads the estado.QR2 fixture and checks the parts of the model the reader fills in: title,
    // paper, bands, labels, fonts and label functions.
    const Reporte rep = LeePlantilla(prueba::RutaPlantilla(QStringLiteral("estado.QR2")));
    EXPECT_EQ(rep.titulo, QStringLiteral("Reporte de estado de prueba"));
    EXPECT_EQ(rep.pagina.papel, TamanoPapel::Carta);
    // TamanoMm gives the width of the paper type in mm, here 215.9 for Carta.
    EXPECT_NEAR(rep.pagina.TamanoMm().width(), 215.9, 0.01);
    ASSERT_EQ(rep.bandas.size(), 5u);
    // BuscaBanda returns a pointer that is nullptr when no band has that name. This check comes
    // before ciclo is dereferenced.
    const Banda *ciclo = rep.BuscaBanda(u"BANDA_REPETIR");
    ASSERT_NE(ciclo, nullptr);
    EXPECT_EQ(ciclo->tipo, TipoBanda::Ciclo);
    EXPECT_EQ(ciclo->etiquetas.size(), 5u);

    // The label has no family of its own, so the family checked below must come from the page,
    // while bold, size and alignment come from the label.
    const Etiqueta *nombre = rep.BuscaBanda(u"BANDA_TITULO")->BuscaEtiqueta(u"Nombre1");
    ASSERT_NE(nombre, nullptr);
    EXPECT_EQ(nombre->alineacion, Alineacion::Centro);
    EXPECT_TRUE(nombre->fuente.negrita);
    EXPECT_EQ(nombre->fuente.tamano, 14);
    EXPECT_EQ(nombre->fuente.familia, QStringLiteral("Arial"));   // from the page

    // The two label functions checked here are read from the file, not inferred from the labels'
    // names.
    const Etiqueta *pagina = rep.BuscaBanda(u"ENCABEZADO")->BuscaEtiqueta(u"Pagina");
    EXPECT_EQ(pagina->funcion, FuncionEtiqueta::NumeroPagina);
    EXPECT_EQ(pagina->texto, QStringLiteral("Página "));   // the trailing blank is kept
    EXPECT_EQ(rep.BuscaBanda(u"ENCABEZADO")->BuscaEtiqueta(u"Titulo")->funcion, FuncionEtiqueta::TituloReporte);
}

TEST(Plantilla, LasLongitudesEnPulgadasSeLeenEnMilimetros)
{
    // corta.QR2 is written in inches, and every length must come out in mm: 4 in gives 101.6 mm
    // and 0.25 in gives 6.35 mm. The tolerance of 1e-9 requires the factor 25.4 with no rounding
    // of the stored value.
    const Reporte rep = LeePlantilla(prueba::RutaPlantilla(QStringLiteral("corta.QR2")));
    EXPECT_EQ(rep.pagina.unidades, Unidades::Pulgadas);
    EXPECT_NEAR(rep.pagina.TamanoMm().width(), 101.6, 1e-9);
    EXPECT_NEAR(rep.pagina.margenIzquierdo, 6.35, 1e-9);
    EXPECT_NEAR(rep.BuscaBanda(u"FILAS")->alto, 6.35, 1e-9);
    // Repeat counts are plain integers and take no unit conversion.
    EXPECT_EQ(rep.BuscaBanda(u"FILAS")->vecesImprime, 20);
    EXPECT_EQ(rep.pagina.fuente.tamano, 9);   // points, not inches
    // The fixture turns these two page flags off, so reading them proves the defaults were
    // overridden.
    EXPECT_FALSE(rep.encabezadoPrimeraPagina);
    EXPECT_FALSE(rep.piePaginaUltima);
}

// Every fixture and the shipped template come back unchanged through write and read; a file
// written by us is written again byte for byte.
TEST(Plantilla, EscribeLoQueLeyo)
{
    // The list starts with the shipped template, then adds every *.QR2 in the fixture folder. The
    // ASSERT_GE stops an empty folder from passing the loop without checking anything: the shipped
    // file plus at least four fixtures.
    QStringList rutas{kDefault};
    for (const QString &n : QDir(QStringLiteral(TZM_PRUEBAS_REPORTE "/plantillas")).entryList({"*.QR2"}))
        rutas << prueba::RutaPlantilla(n);
    ASSERT_GE(rutas.size(), 5);
    for (const QString &ruta : rutas) {
        SCOPED_TRACE(ruta.toStdString());
        const Reporte rep = LeePlantilla(ruta);
        // The model is written to bytes and read back from memory. It must equal the model first
        // read, which relies on Reporte's operator==.
        const QByteArray escrito = PlantillaComoDatos(rep);
        const Reporte releido = LeePlantillaDeDatos(escrito, QStringLiteral("copia"));
        EXPECT_EQ(releido, rep);
        // Writing the reread model must repeat the first write byte for byte, so after one pass
        // the writer's text is a fixed point.
        EXPECT_EQ(PlantillaComoDatos(releido).toStdString(), escrito.toStdString());
    }
    // The shipped template is kept in the form the program writes.
    EXPECT_EQ(prueba::LeeArchivo(kDefault).toStdString(), PlantillaComoDatos(LeePlantilla(kDefault)).toStdString());
}

TEST(Plantilla, UnModeloHechoEnCodigoSobreviveAlArchivo)
{
    // The title holds every character XML must escape, plus non-ASCII letters. Custom landscape
    // paper, point units, fractional sizes and a caption with CR LF and blanks at both ends cover
    // the cases the writer must quote or convert.
    Reporte rep;
    rep.titulo = QStringLiteral("Comillas \" y <marcas> & acentos: ñandú");
    rep.pagina.papel = TamanoPapel::Personalizado;
    rep.pagina.anchoPapel = 123.4;
    rep.pagina.altoPapel = 98.7;
    rep.pagina.orientacion = Orientacion::Horizontal;
    rep.pagina.unidades = Unidades::Puntos;
    rep.pagina.fuente = {QStringLiteral("DejaVu Serif"), 11.5, false, true};
    rep.encabezadoPrimeraPagina = false;
    rep.imprimeSiVacio = false;
    Banda b;
    b.nombre = QStringLiteral("CICLO");
    b.tipo = TipoBanda::Ciclo;
    b.alto = 7.25;
    b.vecesImprime = 0;
    Etiqueta e;
    e.nombre = QStringLiteral("E1");
    e.texto = QStringLiteral("  dos líneas\r\ny blancos al final  ");
    e.x = 1.5;
    e.y = 0.25;
    e.ancho = 33.3;
    e.alto = 4;
    e.fuente = {QStringLiteral("Arial"), 8, true, false};
    e.alineacion = Alineacion::Derecha;
    e.ajusteAutomatico = true;
    e.funcion = FuncionEtiqueta::TituloReporte;
    b.etiquetas.push_back(e);
    b.etiquetas.push_back(Etiqueta{});   // no name, no caption
    rep.bandas.push_back(b);

    // The temporary directory and the file written into it are removed when the test ends.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("modelo.QR2"));
    // This test goes through the disk: GrabaPlantilla writes to a path and LeePlantilla reads it
    // back, unlike the in-memory round trips elsewhere.
    GrabaPlantilla(rep, ruta);
    const Reporte leido = LeePlantilla(ruta);
    EXPECT_EQ(leido.titulo, rep.titulo);
    // The caption's CR LF and its leading and trailing blanks must survive the file unchanged.
    EXPECT_EQ(leido.bandas[0].etiquetas[0].texto, e.texto);
    // Points are not exact in binary; every length is within a millionth of a millimetre.
    EXPECT_NEAR(leido.pagina.anchoPapel, 123.4, 1e-6);
    EXPECT_NEAR(leido.bandas[0].etiquetas[0].x, 1.5, 1e-6);
    // An exception from Valida would fail the test, so the model read back must pass validation.
    leido.Valida();
    // In mm no unit conversion happens, so the same model must come back exactly equal rather than
    // within 1e-6.
    Reporte mm = rep;
    mm.pagina.unidades = Unidades::Milimetros;
    EXPECT_EQ(LeePlantillaDeDatos(PlantillaComoDatos(mm), QStringLiteral("mm")), mm);
}

// Numbers that the old writer rounded to ten digits: each file reads, writes and reads back to
// the same model, and what it writes is written again byte for byte.
struct CasoExacto {
    const char *nombre;
    const char *contenido;
};

// gtest prints a case by its name rather than by the raw bytes of the struct.
void PrintTo(const CasoExacto &c, std::ostream *os)
{
    *os << c.nombre;
}

// Builds a <pagina> element with the given units and four equal margins. The arguments are spliced
// by string-literal concatenation, so both must be quoted literals.
#define PAGINA_EN(u, m)                                                                                                \
    "<pagina papel=\"A4\" unidades=\"" u "\" margen-izquierdo=\"" m "\" margen-derecho=\"" m "\" margen-superior=\"" m \
    "\" margen-inferior=\"" m "\"/>"

// Each case feeds the reader numbers with more or fewer digits than the writer emits. The cases
// cover ten- and eleven-digit values, an inch value written as a full double, points, tiny and
// negative-zero values, a page font size, custom paper, and custom paper in points with the
// default width.
const CasoExacto kExactos[] = {
    {"pulgadas_10mm_en_diez_digitos",
     "<reporte>" PAGINA_EN("pulgadas", "0.3937007874") "<banda nombre=\"B\" tipo=\"detalle\" "
                                                       "alto=\"0.1968503937\"><etiqueta x=\"0.1\" y=\"0.3\" "
                                                       "ancho=\"1.23456789012\"/></banda></reporte>"},
    {"pulgadas_exactas", "<reporte>" PAGINA_EN("pulgadas", "0.39370078740157477") "</reporte>"},
    {"once_digitos_mm",
     "<reporte>" PAGINA_EN(
         "mm",
         "12.345678901") "<banda nombre=\"B\" tipo=\"detalle\" "
                         "alto=\"10.000000001\"><etiqueta x=\"1.2345678901\" ancho=\"0.1\" tamano=\"10.123456789012\"/>"
                         "</banda></reporte>"},
    {"puntos",
     "<reporte>" PAGINA_EN("puntos", "28.346456692913385") "<banda nombre=\"B\" "
                                                           "tipo=\"detalle\" alto=\"20.55\"><etiqueta x=\"0.1\" "
                                                           "ancho=\"72.00000000001\"/></banda></reporte>"},
    {"extremos",
     "<reporte>" PAGINA_EN(
         "pulgadas",
         "1e-300") "<banda nombre=\"B\" tipo=\"detalle\" "
                   "alto=\"1e-10\"><etiqueta x=\"-0\" y=\"-3.5e-12\" ancho=\"0.000001\"/></banda></reporte>"},
    {"fuente_de_pagina", "<reporte><pagina fuente=\"Arial\" tamano=\"8.333333333333334\"/></reporte>"},
    {"papel_personalizado",
     "<reporte><pagina papel=\"Personalizado\" unidades=\"pulgadas\" "
     "ancho-papel=\"8.2677165354\" alto-papel=\"11.69291338582677\"/></reporte>"},
    // 215.9 mm, the default width, is in double arithmetic the product of no number of points
    {"puntos_papel_personalizado_por_omision",
     "<reporte><pagina papel=\"Personalizado\" unidades=\"puntos\"/></reporte>"},
};

// Each kExactos entry runs LeerEscribirYLeerDaElMismoModelo once.
class PlantillaExacta : public ::testing::TestWithParam<CasoExacto> {};

TEST_P(PlantillaExacta, LeerEscribirYLeerDaElMismoModelo)
{
    // The starting text need not be in the writer's form. Only from the first write on must the
    // model and the bytes stay stable, so the test compares the reread model with the read one and
    // the second write with the first.
    const Reporte leido = LeePlantillaDeDatos(GetParam().contenido, QStringLiteral("caso"));
    const QByteArray escrito = PlantillaComoDatos(leido);
    const Reporte releido = LeePlantillaDeDatos(escrito, QStringLiteral("copia"));
    EXPECT_EQ(releido, leido) << escrito.toStdString();
    EXPECT_EQ(PlantillaComoDatos(releido).toStdString(), escrito.toStdString());
}

// Each case's nombre becomes its test name, so names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, PlantillaExacta, ::testing::ValuesIn(kExactos),
                         [](const auto &caso) { return std::string(caso.param.nombre); });

// A template in inches whose margins were set as 10 mm keeps exactly 10 mm, in a short text.
TEST(Plantilla, DiezMilimetrosEnPulgadasVuelvenExactos)
{
    Reporte rep;
    rep.pagina.unidades = Unidades::Pulgadas;
    // 10 mm in inches has no short decimal form, yet it must read back as exactly 10. 12.7 mm is
    // exactly 0.5 in, and the font size is in points, so it is written unconverted as 10.5.
    rep.pagina.margenIzquierdo = 10;
    rep.pagina.margenSuperior = 12.7;
    rep.pagina.fuente.tamano = 10.5;
    const QByteArray escrito = PlantillaComoDatos(rep);
    EXPECT_EQ(LeePlantillaDeDatos(escrito, QStringLiteral("copia")), rep) << escrito.toStdString();
    // The margin must be written in the shortest form that reads back exactly, "0.5", not a long
    // string of digits.
    EXPECT_TRUE(escrito.contains("margen-superior=\"0.5\"")) << escrito.toStdString();
    EXPECT_TRUE(escrito.contains("tamano=\"10.5\"")) << escrito.toStdString();
}

struct CasoDanado {
    const char *nombre;
    const char *contenido;
    // Only a part of the error text is given, so the check is a containment test, not an equality.
    const char *mensaje;   // part of the error text
};

void PrintTo(const CasoDanado &c, std::ostream *os)
{
    *os << c.nombre;
}

#define INICIO "<?xml version=\"1.0\"?>\n<reporte formato=\"1\">\n"
#define BANDA "<banda nombre=\"B\" tipo=\"detalle\" alto=\"5\">"

// Each case gives bytes and a part of the expected message. The cases cover empty or blank files,
// non-XML bytes, truncation, unknown elements and attributes, bad values, structure errors,
// duplicates (including case-only ones), impossible sizes and a second root.
const CasoDanado kDanados[] = {
    {"vacio", "", "está vacía"},
    {"solo_blancos", "  \n\n ", "está vacía"},
    {"binario", "TQRDesign\x01\x02\x03\xff\xfe", "no es un documento XML bien formado (línea 1"},
    {"cortado", INICIO BANDA "<etiqueta nombre=\"x\">ab", "termina antes de cerrar"},
    {"mal_cerrado", INICIO BANDA "</reporte>", "no es un documento XML bien formado (línea 3"},
    {"otra_raiz", "<informe/>", "se esperaba <reporte>"},
    {"elemento_desconocido", INICIO "<imagen/></reporte>",
     "elemento <imagen> desconocido dentro de <reporte> (línea 3"},
    {"atributo_desconocido", INICIO "<banda nombre=\"B\" tipo=\"detalle\" altura=\"5\"/></reporte>",
     "no admite el atributo \"altura\""},
    {"numero_invalido", INICIO "<banda nombre=\"B\" tipo=\"detalle\" alto=\"cinco\"/></reporte>",
     "alto=\"cinco\" no es un número"},
    {"tipo_invalido", INICIO "<banda nombre=\"B\" tipo=\"grupo\"/></reporte>", "tipo de banda \"grupo\" desconocido"},
    {"sin_tipo", INICIO "<banda nombre=\"B\"/></reporte>", "no indica su tipo"},
    {"si_no_invalido", INICIO BANDA "<etiqueta negrita=\"tal vez\"/></banda></reporte>", "debe ser \"si\" o \"no\""},
    {"alineacion_invalida", INICIO BANDA "<etiqueta alineacion=\"justificada\"/></banda></reporte>",
     "alineacion=\"justificada\" no es válido"},
    {"funcion_invalida", INICIO BANDA "<etiqueta funcion=\"PAGECOUNT\"/></banda></reporte>",
     "función de etiqueta \"PAGECOUNT\" desconocida"},
    {"papel_invalido", INICIO "<pagina papel=\"Carta\"/></reporte>", "papel=\"Carta\" no es válido"},
    {"ancho_con_papel_normal", INICIO "<pagina papel=\"A4\" ancho-papel=\"100\"/></reporte>",
     "el atributo ancho-papel sólo vale con papel=\"Personalizado\""},
    {"alto_con_papel_por_omision", INICIO "<pagina alto-papel=\"100\"/></reporte>", "el atributo alto-papel sólo vale"},
    {"etiqueta_con_hijos", INICIO BANDA "<etiqueta><b>x</b></etiqueta></banda></reporte>",
     "una etiqueta no puede contener elementos"},
    {"texto_suelto", INICIO "hola</reporte>", "texto fuera de lugar: \"hola\""},
    {"formato_nuevo", "<reporte formato=\"7\"/>", "formato más reciente (7)"},
    {"pagina_tras_bandas", INICIO BANDA "</banda><pagina/></reporte>", "<pagina> debe aparecer una sola vez"},
    {"banda_repetida", INICIO BANDA "</banda>" BANDA "</banda></reporte>", "El nombre de banda \"B\" está repetido"},
    {"dos_titulos", INICIO "<banda tipo=\"titulo\"/><banda tipo=\"titulo\"/></reporte>",
     "más de una banda de tipo \"titulo\""},
    {"etiqueta_repetida", INICIO BANDA "<etiqueta nombre=\"E\"/><etiqueta nombre=\"E\"/></banda></reporte>",
     "dos etiquetas llamadas \"E\""},
    // Names are looked up without regard to case: one of the two would never be found
    {"banda_repetida_en_otra_caja", INICIO BANDA "</banda><banda nombre=\"b\" tipo=\"detalle\"></banda></reporte>",
     "El nombre de banda \"b\" está repetido"},
    {"etiqueta_repetida_en_otra_caja",
     INICIO BANDA "<etiqueta nombre=\"ColDato1\"/><etiqueta nombre=\"COLDATO1\"/></banda></reporte>",
     "dos etiquetas llamadas \"COLDATO1\""},
    {"alto_negativo", INICIO "<banda nombre=\"B\" tipo=\"detalle\" alto=\"-1\"/></reporte>", "altura inválida"},
    {"margenes_enormes", INICIO "<pagina margen-izquierdo=\"150\" margen-derecho=\"150\"/></reporte>",
     "no dejan espacio"},
    {"fuente_cero", INICIO BANDA "<etiqueta tamano=\"0\"/></banda></reporte>", "tamaño de fuente inválido"},
    {"contenido_tras_raiz", "<reporte/><reporte/>", "línea 1"},
};

class PlantillaDanada : public ::testing::TestWithParam<CasoDanado> {};

TEST_P(PlantillaDanada, DaUnErrorClaroQueNombraElArchivo)
{
    QTemporaryDir dir;
    // The file is named like the shipped template inside a temporary folder. The message must
    // start with that base name, not the folder path.
    const QString ruta = dir.filePath(QStringLiteral("REP_ESTADO_RINS.QR2"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The "vacio" case writes zero bytes, but the file still exists, so the reader meets an empty
    // file rather than a missing one.
    f.write(GetParam().contenido);
    f.close();
    // LeePlantilla must throw ErrorReporte. Returning normally reaches FAIL, and any other
    // exception type escapes to gtest, which also fails the test.
    try {
        LeePlantilla(ruta);
        FAIL() << "se esperaba ErrorReporte";
    } catch (const ErrorReporte &e) {
        const QString m = e.Mensaje();
        EXPECT_TRUE(m.startsWith(QStringLiteral("La plantilla de reporte \"REP_ESTADO_RINS.QR2\""))) << e.what();
        // The expected text has accented letters in UTF-8 source, hence fromUtf8 before the
        // search.
        EXPECT_TRUE(m.contains(QString::fromUtf8(GetParam().mensaje))) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, PlantillaDanada, ::testing::ValuesIn(kDanados),
                         [](const auto &caso) { return std::string(caso.param.nombre); });

TEST(Plantilla, UnArchivoQueNoEstaOQueNoEsArchivoSeNombraEnElError)
{
    QTemporaryDir dir;
    // There are two failing paths: a file inside a folder that does not exist, and the temporary
    // folder itself, which exists but is not a file.
    const struct {
        QString ruta;
        const char *mensaje;
    } casos[] = {
        {dir.filePath(QStringLiteral("REPORTES/REP_ESTADO_RINS.QR2")), "No se encontró la plantilla de reporte"},
        {dir.path(), "no es un archivo de plantilla de reporte"},
    };
    for (const auto &c : casos) {
        try {
            LeePlantilla(c.ruta);
            // ADD_FAILURE rather than FAIL, so a wrong first case still lets the loop try the
            // second.
            ADD_FAILURE() << "se esperaba ErrorReporte para " << c.ruta.toStdString();
        } catch (const ErrorReporte &e) {
            EXPECT_TRUE(e.Mensaje().contains(QString::fromUtf8(c.mensaje))) << e.what();
            // The message must show the full path with the platform's native separators.
            EXPECT_TRUE(e.Mensaje().contains(QDir::toNativeSeparators(c.ruta))) << e.what();
        }
    }
}

TEST(Plantilla, GrabarEnUnaCarpetaQueNoExisteFallaSinDejarNada)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("no/existe.QR2"));
    // The target folder does not exist. Writing must throw ErrorReporte and leave no file at that
    // path.
    EXPECT_THROW(GrabaPlantilla(Reporte{}, ruta), ErrorReporte);
    EXPECT_FALSE(QFile::exists(ruta));
}

// The program checks a template for the names it relies on and can say what is missing.
TEST(Plantilla, ElementosFaltantesNombraBandasYEtiquetas)
{
    Reporte rep = LeePlantilla(prueba::RutaPlantilla(QStringLiteral("estado.QR2")));
    // An empty label name requires only the band. The list then asks for ColDato1 to ColDato5 in
    // BANDA_REPETIR and two labels in BANDA_OTRA, a band the fixture does not have.
    std::vector<ElementoRequerido> requeridos{{QStringLiteral("BANDA_TITULO"), {}}};
    for (int i = 1; i <= 5; ++i)
        requeridos.push_back({QStringLiteral("BANDA_REPETIR"), QStringLiteral("ColDato%1").arg(i)});
    requeridos.push_back({QStringLiteral("BANDA_OTRA"), QStringLiteral("X")});
    requeridos.push_back({QStringLiteral("BANDA_OTRA"), QStringLiteral("Y")});
    // Removes only ColDato3, so exactly one required label of an existing band is missing.
    std::erase_if(rep.BuscaBanda(u"BANDA_REPETIR")->etiquetas,
                  [](const Etiqueta &e) { return e.nombre == QStringLiteral("ColDato3"); });
    // Expected: one line for the missing label and one line for the missing band, in order.
    // BANDA_OTRA is reported once even though two of its labels were required, and the present
    // BANDA_TITULO adds nothing.
    EXPECT_EQ(ElementosFaltantes(rep, requeridos),
              (QStringList{QStringLiteral("falta la etiqueta \"ColDato3\" en la banda \"BANDA_REPETIR\""),
                           QStringLiteral("falta la banda \"BANDA_OTRA\"")}));
}

}   // namespace
