// Layout: golden-file cases (a template and a scripted handler in, the page dump out) and the
// rules around them.
#include "Ayuda.h"

#include "report/Plantilla.h"

#include <gtest/gtest.h>

using namespace reporte;
using prueba::ManejadorEstado;

namespace {

const std::vector<std::pair<QString, QString>> kPlantel = {
    {QStringLiteral("Nombre1"), QStringLiteral("Colegio Tizamar del Norte")},
    {QStringLiteral("Domicilio"), QStringLiteral("Av. Reforma 120, Centro")},
    {QStringLiteral("Telefonos"), QStringLiteral("555 123 4567")},
};

const QStringList kEncabezado = {QStringLiteral("[FB]Clave"), QStringLiteral("[FB]Descripción"),
                                 QStringLiteral("[FB]Inscritos"), QString(),
                                 QStringLiteral("[FB]Status - Fecha - Hora")};

// Rows 1 to 20 of a small card: the text and the number.
ManejadorBanda ManejadorTarjeta()
{
    return [](EventoBanda &ev) {
        if (ev.banda.nombre != QStringLiteral("FILAS"))
            return;
        ev.BuscaEtiqueta(u"Texto")->texto = QStringLiteral("Renglón %1").arg(ev.vez + 1);
        ev.BuscaEtiqueta(u"Numero")->texto = QString::number((ev.vez + 1) * 125);
    };
}

ManejadorBanda ManejadorRegistros()
{
    return [](EventoBanda &ev) {
        if (ev.banda.nombre == QStringLiteral("REGISTRO"))
            ev.BuscaEtiqueta(u"Registro")->texto = QStringLiteral("Registro %1").arg(ev.registro + 1);
    };
}

struct CasoReferencia {
    const char *nombre;
    const char *plantilla;
    int registros;
    std::function<ManejadorBanda()> manejador;
};

void PrintTo(const CasoReferencia &c, std::ostream *os)
{
    *os << c.nombre;
}

const CasoReferencia kCasos[] = {
    // Title band sets the labels and a print count of four.
    {"titulo_y_ciclo", "estado.QR2", 1,
     [] {
         return ManejadorEstado(
             {{},
              kEncabezado,
              {"[FN]2021", "[FN]Ciclo escolar 2021", "[FN]15", "", "[FN]MODIFICADO - 01/02/2021 - 10:30"},
              {"", "[FN]2021-1"}},
             kPlantel);
     }},
    // The second row asks for a new page; "NEWPAGE" itself is never printed.
    {"nueva_pagina", "estado.QR2", 1,
     [] {
         return ManejadorEstado({{},
                                 {"[FB]PERIODOS", "", "", "", "NEWPAGE"},
                                 {},
                                 kEncabezado,
                                 {"[FN]2020", "[FN]Ciclo 2020", "[FN]7", "", "[FN]MODIFICADO"},
                                 {}},
                                kPlantel);
     }},
    // Weight and alignment follow the tokens and stay until the next token; an empty cell
    // keeps the look of the row before it.
    {"formato_por_renglon", "estado.QR2", 1,
     [] {
         return ManejadorEstado({{"[FB]A", "[FB][DER]Derecha negrita", "[FN]1"},
                                 {"[FN]B", "Sin marca", "[FB][DER]2"},
                                 {"", "[IZQ]Izquierda", ""},
                                 {"[FB][DER]C", "[FN]Normal", "[FN][IZQ]3"}},
                                kPlantel);
     }},
    // Twenty rows of the file's print count over three pages; header from page 2, no footer
    // on the last page.
    {"desborde", "corta.QR2", 1, ManejadorTarjeta},
    // Page numbers in header, title, detail, footer and summary; COLUMNNUMBER and REPORTTITLE.
    {"numeros_de_pagina", "paginas.QR2", 6, ManejadorRegistros},
    // Taller than the page: alone on a page, cut at the bottom; what follows goes on.
    {"banda_mas_alta_que_la_pagina", "alta.QR2", 1, [] { return ManejadorBanda(); }},
};

class Referencia : public ::testing::TestWithParam<CasoReferencia> {};

TEST_P(Referencia, LasPaginasCompuestasCoincidenConLaReferencia)
{
    const CasoReferencia &c = GetParam();
    const Reporte rep = LeePlantilla(prueba::RutaPlantilla(QLatin1String(c.plantilla)));
    OpcionesComposicion op;
    op.registros = c.registros;
    const Documento doc = ComponeReporte(rep, c.manejador(), op);
    prueba::ComparaConReferencia(QLatin1String(c.nombre), DescribeDocumento(doc));
}

INSTANTIATE_TEST_SUITE_P(Casos, Referencia, ::testing::ValuesIn(kCasos),
                         [](const auto &caso) { return std::string(caso.param.nombre); });

Reporte Estado()
{
    return LeePlantilla(prueba::RutaPlantilla(QStringLiteral("estado.QR2")));
}

std::vector<QString> NombresDeBandas(const Documento &doc)
{
    std::vector<QString> r;
    for (const auto &p : doc.paginas)
        for (const auto &b : p.bandas)
            r.push_back(QStringLiteral("%1:%2").arg(p.numero).arg(b.nombre));
    return r;
}

TEST(Composicion, ElManejadorCambiaUnaCopiaYLaPlantillaQuedaIntacta)
{
    const Reporte rep = Estado();
    const Reporte copia = rep;
    ComponeReporte(rep, ManejadorEstado({{"[FB][DER]x"}, {"y"}}, kPlantel));
    EXPECT_EQ(rep, copia);
}

TEST(Composicion, UnaBandaQueElManejadorNoQuiereImprimirNoAparece)
{
    const Documento doc = ComponeReporte(Estado(), [](EventoBanda &ev) {
        ev.imprimir = ev.banda.tipo != TipoBanda::Titulo && ev.banda.tipo != TipoBanda::PiePagina;
    });
    EXPECT_EQ(NombresDeBandas(doc), (std::vector<QString>{"1:ENCABEZADO", "1:BANDA_REPETIR", "1:RESUMEN"}));
}

TEST(Composicion, SinRegistrosImprimeLoQuePideImprimirSiVacio)
{
    Reporte rep = LeePlantilla(prueba::RutaPlantilla(QStringLiteral("paginas.QR2")));
    OpcionesComposicion op;
    op.registros = 0;
    EXPECT_EQ(NombresDeBandas(ComponeReporte(rep, {}, op)),
              (std::vector<QString>{"1:ENCABEZADO", "1:TITULO", "1:RESUMEN", "1:PIE"}));
    rep.imprimeSiVacio = false;
    EXPECT_TRUE(ComponeReporte(rep, {}, op).paginas.empty());
}

TEST(Composicion, UnaPaginaNuevaPedidaEnUnaPaginaVaciaNoDejaUnaHojaEnBlanco)
{
    Reporte rep = Estado();
    std::erase_if(rep.bandas, [](const Banda &b) { return b.tipo == TipoBanda::Titulo; });
    rep.BuscaBanda(u"BANDA_REPETIR")->vecesImprime = 2;
    const Documento doc = ComponeReporte(rep, [](EventoBanda &ev) {
        if (ev.banda.tipo == TipoBanda::Ciclo)
            ev.NuevaPagina();
    });
    // The first row is the first body band of page 1; the second one does get its page.
    EXPECT_EQ(NombresDeBandas(doc),
              (std::vector<QString>{"1:ENCABEZADO", "1:BANDA_REPETIR", "1:PIE", "2:ENCABEZADO", "2:BANDA_REPETIR",
                                    "2:RESUMEN", "2:PIE"}));
}

TEST(Composicion, UnNumeroDeRepeticionesDesbocadoSeDetieneConUnError)
{
    Reporte rep = Estado();
    rep.BuscaBanda(u"BANDA_REPETIR")->vecesImprime = 1'000'000;
    OpcionesComposicion op;
    op.maximoPaginas = 50;
    try {
        ComponeReporte(rep, {}, op);
        FAIL() << "se esperaba ErrorReporte";
    } catch (const ErrorReporte &e) {
        EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("pasa de 50 páginas"))) << e.what();
    }
}

TEST(Composicion, UnManejadorQueQuitaBandasSeDetieneConUnError)
{
    EXPECT_THROW(ComponeReporte(Estado(),
                                [](EventoBanda &ev) {
                                    if (ev.banda.tipo == TipoBanda::Titulo)
                                        ev.reporte.bandas.pop_back();
                                }),
                 ErrorReporte);
}

TEST(Composicion, UnModeloInvalidoHechoEnCodigoSeRechazaAntesDeComponer)
{
    Reporte rep = Estado();
    rep.bandas[1].alto = -3;
    EXPECT_THROW(ComponeReporte(rep), ErrorReporte);
    rep = Estado();
    rep.pagina.margenIzquierdo = rep.pagina.margenDerecho = 120;
    EXPECT_THROW(ComponeReporte(rep), ErrorReporte);
}

TEST(Composicion, ElManejadorNoEncuentraLoQueLaPlantillaNoTiene)
{
    // A status-like handler on a template without "BANDA_REPETIR" nor "Telefonos": the
    // title prints with what it has, nothing fails.
    Reporte rep = Estado();
    std::erase_if(rep.bandas, [](const Banda &b) { return b.nombre == QStringLiteral("BANDA_REPETIR"); });
    std::erase_if(rep.BuscaBanda(u"BANDA_TITULO")->etiquetas,
                  [](const Etiqueta &e) { return e.nombre == QStringLiteral("Telefonos"); });
    const Documento doc = ComponeReporte(rep, ManejadorEstado({{"[FB]x"}}, kPlantel));
    EXPECT_EQ(NombresDeBandas(doc), (std::vector<QString>{"1:ENCABEZADO", "1:BANDA_TITULO", "1:RESUMEN", "1:PIE"}));
    EXPECT_EQ(doc.paginas[0].bandas[1].trazos[0].texto, QStringLiteral("Colegio Tizamar del Norte"));
}

// Auto-size keeps the edge (or the centre) that the alignment names, whatever the caption.
TEST(Composicion, AjusteAutomaticoConservaElBordeDeSuAlineacion)
{
    struct Caso {
        Alineacion alineacion;
        double (*ancla)(const QRectF &);
    };
    const Caso casos[] = {
        {Alineacion::Izquierda, [](const QRectF &r) { return r.left(); }},
        {Alineacion::Derecha, [](const QRectF &r) { return r.right(); }},
        {Alineacion::Centro, [](const QRectF &r) { return r.center().x(); }},
    };
    for (const Caso &c : casos) {
        Reporte rep;
        Banda b;
        b.nombre = QStringLiteral("B");
        b.alto = 10;
        Etiqueta e;
        e.nombre = QStringLiteral("E");
        e.x = 40;
        e.ancho = 60;
        e.alineacion = c.alineacion;
        e.ajusteAutomatico = true;
        b.etiquetas = {e};
        rep.bandas = {b};
        std::vector<QRectF> cajas;
        for (const QString &texto : {QStringLiteral("ab"), QStringLiteral("una leyenda bastante más larga")}) {
            rep.bandas[0].etiquetas[0].texto = texto;
            cajas.push_back(ComponeReporte(rep).paginas[0].bandas[0].trazos[0].caja);
        }
        const QRectF diseno(rep.pagina.margenIzquierdo + 40, 0, 60, 5);
        SCOPED_TRACE(NombreAlineacion(c.alineacion).toStdString());
        EXPECT_LT(cajas[0].width(), cajas[1].width());
        EXPECT_GT(cajas[0].width(), 1.0);
        for (const QRectF &r : cajas)
            EXPECT_NEAR(c.ancla(r), c.ancla(diseno), 1e-9);
    }
}

// Cutting a line at a width, measured here in characters so that the cases read plainly.
struct CasoRecorte {
    const char *nombre;
    QString linea;
    Alineacion alineacion;
    double ancho;
    QString esperado;
};

class Recorte : public ::testing::TestWithParam<CasoRecorte> {};

TEST_P(Recorte, GuardaLosCaracteresEnterosQueCabenSegunLaAlineacion)
{
    const CasoRecorte &c = GetParam();
    const auto caracteres = [](QStringView s) { return double(s.size()); };
    EXPECT_EQ(RecortaLinea(c.linea, c.alineacion, c.ancho, caracteres), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Recorte,
    ::testing::Values(CasoRecorte{"cabe", "abc", Alineacion::Izquierda, 3, "abc"},
                      CasoRecorte{"izquierda_guarda_el_inicio", "abcdef", Alineacion::Izquierda, 3, "abc"},
                      CasoRecorte{"derecha_guarda_el_final", "abcdef", Alineacion::Derecha, 3, "def"},
                      // Centred: the line overflows one character on each side of a 4-wide box.
                      CasoRecorte{"centro_guarda_el_medio", "abcdef", Alineacion::Centro, 4, "bcde"},
                      // 1.5 characters over on each side: the half-visible "b" and "e" go too.
                      CasoRecorte{"centro_sin_medias_letras", "abcdef", Alineacion::Centro, 3, "cd"},
                      CasoRecorte{"ancho_cero", "abc", Alineacion::Derecha, 0, ""},
                      // "e" and its combining acute accent are one character: never split.
                      CasoRecorte{"acento_combinado", QStringLiteral("ae\u0301b"), Alineacion::Izquierda, 2, "a"},
                      CasoRecorte{"acento_combinado_al_final", QStringLiteral("ae\u0301b"), Alineacion::Derecha, 2,
                                  "b"}),
    [](const auto &caso) { return std::string(caso.param.nombre); });

// A fixed-size run of Arial 10 in a box of 15 mm.
Trazo TrazoDe(const QString &texto, Alineacion alineacion, bool automatico = false)
{
    Trazo t;
    t.texto = texto;
    t.alineacion = alineacion;
    t.ajusteAutomatico = automatico;
    t.caja = QRectF(10, 10, 15, 5);
    return t;
}

TEST(TextoVisible, CortaEnElBordeDeLaCajaConLaFuenteDelTrazo)
{
    const QString largo = QStringLiteral("Colegio Señorial del Año");
    for (Alineacion a : {Alineacion::Izquierda, Alineacion::Centro, Alineacion::Derecha}) {
        SCOPED_TRACE(NombreAlineacion(a).toStdString());
        const Trazo t = TrazoDe(largo, a);
        const QString v = TextoVisible(t);
        ASSERT_FALSE(v.isEmpty());
        ASSERT_LT(v.size(), largo.size());
        EXPECT_LE(AnchoTexto(t.fuente, v), 15.0 + 1e-3);
        EXPECT_TRUE(largo.contains(v));
        switch (a) {
        case Alineacion::Izquierda:
            EXPECT_TRUE(largo.startsWith(v));
            // One more character would pass the edge.
            EXPECT_GT(AnchoTexto(t.fuente, largo.left(v.size() + 1)), 15.0);
            break;
        case Alineacion::Derecha:
            EXPECT_TRUE(largo.endsWith(v));
            EXPECT_GT(AnchoTexto(t.fuente, largo.right(v.size() + 1)), 15.0);
            break;
        case Alineacion::Centro:
            EXPECT_FALSE(largo.startsWith(v));
            EXPECT_FALSE(largo.endsWith(v));
            break;
        }
    }
    EXPECT_EQ(TextoVisible(TrazoDe(QStringLiteral("Corto"), Alineacion::Izquierda)), QStringLiteral("Corto"));
    EXPECT_EQ(TextoVisible(TrazoDe(largo, Alineacion::Izquierda, true)), largo) << "auto-size";
    // Each line of a caption on its own, in a box that holds two lines; the line breaks stay.
    Trazo dos = TrazoDe(largo + QStringLiteral("\n") + largo, Alineacion::Derecha);
    dos.caja.setHeight(10);
    const QStringList lineas = TextoVisible(dos).split(QLatin1Char('\n'));
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[0], lineas[1]);
    EXPECT_TRUE(largo.endsWith(lineas[0]));
}

}   // namespace
