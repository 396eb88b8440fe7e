// The designer's model without a window: every edit is one undo step that undo and redo
// reverse exactly, refused values leave the model and the stack alone, files come back byte
// for byte, and the check of the status report's names.
#include "designer/Modelo.h"
#include "designer/Revision.h"
#include "report/Plantilla.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace disenador;
using namespace reporte;

namespace {

// The shipped status report template is used by most tests below; kCorta is a second, shorter
// template that only the byte round-trip test reads.
const QString kEstado = QStringLiteral(TZM_FUENTES "/resources/REPORTES/REP_ESTADO_RINS.QR2");
const QString kCorta = QStringLiteral(TZM_FUENTES "/tests/report/plantillas/corta.QR2");

// An unopenable file yields an empty array instead of an error, so a byte comparison against a
// non-empty original then fails rather than throwing.
QByteArray Bytes(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Places in the shipped template.
int Banda(const ModeloDiseno &m, const char *nombre)
{
    // Returns the index of the first band with this name, or -1 when none matches.
    const auto &b = m.reporte().bandas;
    for (int i = 0; i < int(b.size()); ++i)
        if (b[i].nombre == QLatin1String(nombre))
            return i;
    return -1;
}

RefEtiqueta Ref(const ModeloDiseno &m, const char *banda, const char *etiqueta)
{
    // Finds the band first, then the label's index inside it; a label name that is not found gives
    // a default-constructed RefEtiqueta.
    const int b = Banda(m, banda);
    const auto &et = m.reporte().bandas.at(b).etiquetas;
    for (int i = 0; i < int(et.size()); ++i)
        if (et[i].nombre == QLatin1String(etiqueta))
            return {b, i};
    return {};
}

// One row of the edit table: edita applies a single model edit and returns the model's refusal
// text, empty when the edit was accepted; hecho inspects the edited report.
struct CasoEdicion {
    const char *nombre;
    std::function<QString(ModeloDiseno &)> edita;
    std::function<bool(const Reporte &)> hecho;   // what the edit must have changed
};

// Lets gtest print a case by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const CasoEdicion &c, std::ostream *os)
{
    *os << c.nombre;
}

const Etiqueta &Et(const Reporte &r, const char *banda, const char *etiqueta)
{
    // Dereferences both lookups unchecked, so callers must name a band and label present in r.
    return *r.BuscaBanda(QString::fromLatin1(banda))->BuscaEtiqueta(QString::fromLatin1(etiqueta));
}

// Each case runs on a fresh copy of the shipped template, so the expected coordinates below are
// that template's values after one edit.
const CasoEdicion kEdiciones[] = {
    {"cambia_etiqueta",
     [](ModeloDiseno &m) {
         // The label is copied, changed in three fields and handed back whole; CambiaEtiqueta
         // replaces the label with the given value.
         Etiqueta e = *m.Etiqueta(Ref(m, "BANDA_TITULO", "La_Datos"));
         e.texto = QStringLiteral("DATOS");
         e.fuente.cursiva = true;
         e.alineacion = Alineacion::Derecha;
         return m.CambiaEtiqueta(Ref(m, "BANDA_TITULO", "La_Datos"), e);
     },
     [](const Reporte &r) {
         const auto &e = Et(r, "BANDA_TITULO", "La_Datos");
         return e.texto == QStringLiteral("DATOS") && e.fuente.cursiva && e.alineacion == Alineacion::Derecha;
     }},
    {"cambia_banda",
     [](ModeloDiseno &m) {
         // The check reads the band back under its new name and expects alto to be the fourth
         // argument, 6.
         return m.CambiaBanda(Banda(m, "BANDA_REPETIR"), QStringLiteral("FILAS"), TipoBanda::Ciclo, 6, 3);
     },
     [](const Reporte &r) { return r.BuscaBanda(u"FILAS") && r.BuscaBanda(u"FILAS")->alto == 6; }},
    {"cambia_pagina",
     [](ModeloDiseno &m) {
         // Starting from the current page means only paper, units and font size differ from the
         // opened template.
         Pagina p = m.reporte().pagina;
         p.papel = TamanoPapel::Oficio;
         p.unidades = Unidades::Pulgadas;
         p.fuente.tamano = 10;
         return m.CambiaPagina(p);
     },
     // Labels that took the page's size follow it; the others keep theirs.
     [](const Reporte &r) {
         // Domicilio ends at size 10 because it followed the page's font, while Nombre1 keeps its
         // own 16.
         return r.pagina.papel == TamanoPapel::Oficio && Et(r, "BANDA_TITULO", "Domicilio").fuente.tamano == 10
             && Et(r, "BANDA_TITULO", "Nombre1").fuente.tamano == 16;
     }},
    {"cambia_titulo", [](ModeloDiseno &m) { return m.CambiaTitulo(QStringLiteral("Otro")); },
     [](const Reporte &r) { return r.titulo == QStringLiteral("Otro"); }},
    {"mueve_dos",
     [](ModeloDiseno &m) {
         // Worked numbers: Domicilio starts at x 37 (see the nudge test), so 37 + 10 = 47;
         // Colonia's y goes down by 1 to the expected 32.5.
         return m.MueveEtiquetas({Ref(m, "BANDA_TITULO", "Domicilio"), Ref(m, "BANDA_TITULO", "Colonia")}, 10, -1);
     },
     [](const Reporte &r) {
         return Et(r, "BANDA_TITULO", "Domicilio").x == 47 && Et(r, "BANDA_TITULO", "Colonia").y == 32.5;
     }},
    {"geometria",
     [](ModeloDiseno &m) { return m.CambiaGeometria(Ref(m, "BANDA_TITULO", "CP"), QRectF(150, 90, 20, 6)); },
     [](const Reporte &r) {
         const auto &e = Et(r, "BANDA_TITULO", "CP");
         return e.x == 150 && e.y == 90 && e.ancho == 20 && e.alto == 6;
     }},
    {"alto_banda", [](ModeloDiseno &m) { return m.CambiaAltoBanda(Banda(m, "BANDA_TITULO"), 120); },
     [](const Reporte &r) { return r.BuscaBanda(u"BANDA_TITULO")->alto == 120; }},
    {"alinea_derecha",
     [](ModeloDiseno &m) {
         // The expected x is 131 − 36 = 95: La_Colonia's right edge lands on the shared right edge
         // 131 while it keeps a width of 36.
         return m.Alinea({Ref(m, "BANDA_TITULO", "Domicilio"), Ref(m, "BANDA_TITULO", "La_Colonia")},
                         Alineado::Derecha);
     },
     [](const Reporte &r) { return Et(r, "BANDA_TITULO", "La_Colonia").x == 131 - 36; }},
    {"alinea_centro_vertical",
     [](ModeloDiseno &m) {
         return m.Alinea({Ref(m, "BANDA_TITULO", "Nombre1"), Ref(m, "BANDA_TITULO", "La_CP")},
                         Alineado::CentroVertical);
     },
     [](const Reporte &r) { return Et(r, "BANDA_TITULO", "La_CP").y == 1.75; }},
    {"mismo_ancho",
     [](ModeloDiseno &m) {
         // Only the second label is checked; it takes the width 35.9.
         return m.MismoAncho({Ref(m, "BANDA_TITULO", "CP"), Ref(m, "BANDA_TITULO", "Domicilio")});
     },
     [](const Reporte &r) { return Et(r, "BANDA_TITULO", "Domicilio").ancho == 35.9; }},
    {"mismo_alto",
     [](ModeloDiseno &m) {
         // Only the second label, CP, is checked; it takes the height 6.
         return m.MismoAlto({Ref(m, "BANDA_TITULO", "Nombre2"), Ref(m, "BANDA_TITULO", "CP")});
     },
     [](const Reporte &r) { return Et(r, "BANDA_TITULO", "CP").alto == 6; }},
    {"agrega_etiqueta", [](ModeloDiseno &m) { return m.AgregaEtiqueta(Banda(m, "BANDA_REPETIR")); },
     [](const Reporte &r) { return r.BuscaBanda(u"BANDA_REPETIR")->BuscaEtiqueta(u"Etiqueta1") != nullptr; }},
    {"agrega_banda", [](ModeloDiseno &m) { return m.AgregaBanda(TipoBanda::Resumen, 0); },
     [](const Reporte &r) {
         // Adding after band 0 puts the new band at index 1, with the generated name BANDA_1.
         return r.bandas.at(1).tipo == TipoBanda::Resumen && r.bandas.at(1).nombre == QStringLiteral("BANDA_1");
     }},
    {"borra_etiquetas",
     [](ModeloDiseno &m) {
         // BANDA_REPETIR holds five labels in the template, so deleting two leaves 3, and
         // ColDato3, between them, survives.
         return m.BorraEtiquetas({Ref(m, "BANDA_REPETIR", "ColDato2"), Ref(m, "BANDA_REPETIR", "ColDato4")});
     },
     [](const Reporte &r) {
         const auto *b = r.BuscaBanda(u"BANDA_REPETIR");
         return b->etiquetas.size() == 3 && !b->BuscaEtiqueta(u"ColDato2") && b->BuscaEtiqueta(u"ColDato3");
     }},
    {"borra_banda", [](ModeloDiseno &m) { return m.BorraBanda(Banda(m, "ENCABEZADO")); },
     [](const Reporte &r) { return !r.BuscaBanda(u"ENCABEZADO"); }},
    {"duplica_etiqueta", [](ModeloDiseno &m) { return m.DuplicaEtiquetas({Ref(m, "BANDA_REPETIR", "ColDato5")}); },
     [](const Reporte &r) { return r.BuscaBanda(u"BANDA_REPETIR")->BuscaEtiqueta(u"ColDato6") != nullptr; }},
    {"duplica_banda", [](ModeloDiseno &m) { return m.DuplicaBanda(Banda(m, "BANDA_REPETIR")); },
     [](const Reporte &r) {
         // The copy gets the _1 suffix and carries all five labels of the original band.
         return r.BuscaBanda(u"BANDA_REPETIR_1") && r.BuscaBanda(u"BANDA_REPETIR_1")->etiquetas.size() == 5;
     }},
    {"pega_en_otra_banda",
     [](ModeloDiseno &m) {
         // A label taken from BANDA_TITULO is pasted into a different band, keeping its name.
         const Etiqueta e = *m.Etiqueta(Ref(m, "BANDA_TITULO", "Nombre1"));
         return m.PegaEtiquetas(Banda(m, "BANDA_REPETIR"), {e});
     },
     // Kept inside the 5 mm band it lands in.
     [](const Reporte &r) {
         // The pasted label is clipped to the band: height cut to 5, y moved to 0, font size left
         // at 16.
         const auto *e = r.BuscaBanda(u"BANDA_REPETIR")->BuscaEtiqueta(u"Nombre1");
         return e && e->alto == 5 && e->y == 0 && e->fuente.tamano == 16;
     }},
};

class EdicionModelo : public ::testing::TestWithParam<CasoEdicion> {};

// The same sequence runs for every row of kEdiciones, with the row's name as the test's suffix.
TEST_P(EdicionModelo, UnPasoQueDeshacerYRehacerInviertenExactamente)
{
    ModeloDiseno m;
    m.Abre(kEstado);
    // Reporte compares by value, so this snapshot is what undo must restore exactly.
    const Reporte antes = m.reporte();
    int avisos = 0;
    // Counts the cambiado signals the edit emits; at least one is required.
    QObject::connect(&m, &ModeloDiseno::cambiado, [&] { ++avisos; });

    // ASSERT stops the case here if the edit was refused, since the remaining checks would be
    // meaningless.
    ASSERT_EQ(GetParam().edita(m), QString());
    const Reporte despues = m.reporte();
    EXPECT_NE(despues, antes);
    EXPECT_TRUE(GetParam().hecho(despues));
    // Exactly one entry on the undo stack: an edit that touched several labels is still a single
    // step.
    EXPECT_EQ(m.pila()->count(), 1);
    EXPECT_TRUE(m.modificado());
    EXPECT_GE(avisos, 1);
    // The edited report must also pass the model's own validation, which Problema returns as text,
    // empty when there is none.
    EXPECT_TRUE(ModeloDiseno::Problema(despues).isEmpty()) << ModeloDiseno::Problema(despues).toStdString();

    // Undo, redo, then undo again: the second undo proves that redo left the command in a state
    // that can be reversed again.
    m.pila()->undo();
    EXPECT_EQ(m.reporte(), antes);
    // After undo the model is no longer modified, so the modified flag follows the stack's
    // position, not the history of edits.
    EXPECT_FALSE(m.modificado());
    m.pila()->redo();
    EXPECT_EQ(m.reporte(), despues);
    m.pila()->undo();
    EXPECT_EQ(m.reporte(), antes);
}

// The lambda turns each case's nombre into the instantiated test's name.
INSTANTIATE_TEST_SUITE_P(Casos, EdicionModelo, ::testing::ValuesIn(kEdiciones),
                         [](const auto &caso) { return std::string(caso.param.nombre); });

// One refused edit and a fragment that must appear in the returned reason; the full text is not
// compared.
struct CasoRechazo {
    const char *nombre;
    std::function<QString(ModeloDiseno &)> edita;
    const char *mensaje;   // part of the reason
};

void PrintTo(const CasoRechazo &c, std::ostream *os)
{
    *os << c.nombre;
}

const CasoRechazo kRechazos[] = {
    {"nombre_de_etiqueta_repetido",
     [](ModeloDiseno &m) {
         // Renaming ColDato1 to ColDato2 collides with a label already in the same band.
         Etiqueta e = *m.Etiqueta(Ref(m, "BANDA_REPETIR", "ColDato1"));
         e.nombre = QStringLiteral("ColDato2");
         return m.CambiaEtiqueta(Ref(m, "BANDA_REPETIR", "ColDato1"), e);
     },
     "dos etiquetas llamadas \"ColDato2\""},
    {"ancho_negativo",
     [](ModeloDiseno &m) { return m.CambiaGeometria(Ref(m, "BANDA_TITULO", "CP"), QRectF(0, 0, -1, 4)); },
     "no puede ser negativo"},
    {"etiqueta_fuera_a_la_derecha",
     [](ModeloDiseno &m) { return m.CambiaGeometria(Ref(m, "BANDA_TITULO", "CP"), QRectF(180, 0, 20, 4)); },
     "queda fuera de la banda \"BANDA_TITULO\""},
    {"etiqueta_fuera_por_abajo",
     [](ModeloDiseno &m) { return m.CambiaGeometria(Ref(m, "BANDA_REPETIR", "ColDato1"), QRectF(0, 1, 20, 4.5)); },
     "queda fuera de la banda \"BANDA_REPETIR\""},
    {"banda_mas_baja_que_sus_etiquetas",
     [](ModeloDiseno &m) { return m.CambiaAltoBanda(Banda(m, "BANDA_TITULO"), 50); }, "queda fuera de la banda"},
    {"nombre_de_banda_repetido",
     [](ModeloDiseno &m) {
         // BANDA_TITULO is already taken by another band, so the rename is refused.
         return m.CambiaBanda(Banda(m, "BANDA_REPETIR"), QStringLiteral("BANDA_TITULO"), TipoBanda::Ciclo, 5, 1);
     },
     "El nombre de banda \"BANDA_TITULO\" está repetido"},
    {"banda_sin_nombre",
     [](ModeloDiseno &m) { return m.CambiaBanda(0, QStringLiteral(" "), TipoBanda::Encabezado, 9, 1); },
     "necesita un nombre"},
    {"altura_negativa",
     [](ModeloDiseno &m) { return m.CambiaBanda(0, QStringLiteral("ENCABEZADO"), TipoBanda::Encabezado, -2, 1); },
     "no puede ser negativa"},
    {"segundo_titulo", [](ModeloDiseno &m) { return m.AgregaBanda(TipoBanda::Titulo); },
     "más de una banda de tipo \"titulo\""},
    {"margenes_sin_espacio",
     [](ModeloDiseno &m) {
         // 120 + 120 mm of margins leave no printable width on the page.
         Pagina p = m.reporte().pagina;
         p.margenIzquierdo = 120;
         p.margenDerecho = 120;
         return m.CambiaPagina(p);
     },
     "no dejan espacio"},
    {"margen_que_saca_etiquetas",
     [](ModeloDiseno &m) {
         // A 30 mm right margin narrows the bands until some template labels fall outside them.
         Pagina p = m.reporte().pagina;
         p.margenDerecho = 30;
         return m.CambiaPagina(p);
     },
     "queda fuera de la banda"},
    {"fuente_de_tamano_cero",
     [](ModeloDiseno &m) {
         Etiqueta e = *m.Etiqueta(Ref(m, "BANDA_TITULO", "CP"));
         // Size 0 is the boundary; the refusal names an invalid font size.
         e.fuente.tamano = 0;
         return m.CambiaEtiqueta(Ref(m, "BANDA_TITULO", "CP"), e);
     },
     "tamaño de fuente inválido"},
    {"alinear_una_sola", [](ModeloDiseno &m) { return m.Alinea({Ref(m, "BANDA_TITULO", "CP")}, Alineado::Izquierda); },
     "al menos dos"},
};

class RechazoModelo : public ::testing::TestWithParam<CasoRechazo> {};

TEST_P(RechazoModelo, NoEscribeNadaYDicePorQue)
{
    // Every refused edit must leave the report equal, the undo stack empty and the modified flag
    // clear.
    ModeloDiseno m;
    m.Abre(kEstado);
    const Reporte antes = m.reporte();
    const QString error = GetParam().edita(m);
    // The reason is printed on failure so a changed wording is visible at once.
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().mensaje))) << error.toStdString();
    EXPECT_EQ(m.reporte(), antes);
    EXPECT_EQ(m.pila()->count(), 0);
    EXPECT_FALSE(m.modificado());
}

INSTANTIATE_TEST_SUITE_P(Casos, RechazoModelo, ::testing::ValuesIn(kRechazos),
                         [](const auto &caso) { return std::string(caso.param.nombre); });

// Arrow keys: consecutive nudges of the same labels are one step; a group stops at the edge.
TEST(Modelo, LosEmpujonesSeguidosSonUnPasoYSeDetienenEnElBorde)
{
    ModeloDiseno m;
    m.Abre(kEstado);
    const Reporte antes = m.reporte();
    const std::vector<RefEtiqueta> dos{Ref(m, "BANDA_TITULO", "La_Domicilio"), Ref(m, "BANDA_TITULO", "Domicilio")};
    // The fourth argument marks a nudge: three consecutive 0.5 mm moves of the same two labels
    // merge into one step.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(m.MueveEtiquetas(dos, 0.5, 0, true), QString());
    EXPECT_EQ(m.pila()->count(), 1);
    // Worked numbers: La_Domicilio 0 → 1.5 and Domicilio 37 → 38.5 after three 0.5 mm nudges.
    EXPECT_EQ(m.Etiqueta(dos[0])->x, 1.5);
    EXPECT_EQ(m.Etiqueta(dos[1])->x, 38.5);
    // Left past the band's edge: the group stops when the first label reaches 0.
    ASSERT_EQ(m.MueveEtiquetas(dos, -20, 0, true), QString());
    EXPECT_EQ(m.Etiqueta(dos[0])->x, 0);
    EXPECT_EQ(m.Etiqueta(dos[1])->x, 37);
    // The report equals the original yet the merged step remains, so the stack count is still 1.
    EXPECT_EQ(m.reporte(), antes);   // back where they were, still one step on the stack
    // A move of other labels is a step of its own.
    ASSERT_EQ(m.MueveEtiquetas({Ref(m, "BANDA_TITULO", "CP")}, 0, 1, true), QString());
    EXPECT_EQ(m.pila()->count(), 2);
}

// A file opened and saved unchanged is the same file, whatever its layout (comments, attribute
// order); after an edit the writer's form is written and reads back as the edited model.
TEST(Modelo, AbrirYGuardarSinCambiosDaLosMismosBytes)
{
    QTemporaryDir dir;
    for (const QString &origen : {kEstado, kCorta}) {
        SCOPED_TRACE(origen.toStdString());
        const QString ruta = dir.filePath(QFileInfo(origen).fileName());
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::copy(origen, ruta));
        ModeloDiseno m;
        m.Abre(ruta);
        // Saving an unchanged model must reproduce the original bytes, whatever layout the file
        // used.
        m.Graba(ruta);
        EXPECT_EQ(Bytes(ruta), Bytes(origen));

        // An edit undone is no change either.
        ASSERT_EQ(m.CambiaTitulo(QStringLiteral("x")), QString());
        // The edit is undone, so the model is unchanged again and the save must still give the
        // original bytes.
        m.pila()->undo();
        m.Graba(ruta);
        EXPECT_EQ(Bytes(ruta), Bytes(origen));

        ASSERT_EQ(m.CambiaTitulo(QStringLiteral("Título nuevo")), QString());
        EXPECT_TRUE(m.modificado());
        // A real edit is saved in the writer's own form, and saving clears the modified flag.
        m.Graba(ruta);
        EXPECT_FALSE(m.modificado());
        EXPECT_EQ(Bytes(ruta), PlantillaComoDatos(m.reporte()));
        // Reading the saved file back must give exactly the model that was saved.
        EXPECT_EQ(LeePlantilla(ruta), m.reporte());
        ModeloDiseno otro;
        otro.Abre(ruta);
        // Opening the written file and saving it elsewhere unchanged yields identical bytes.
        otro.Graba(dir.filePath(QStringLiteral("otra.QR2")));
        EXPECT_EQ(Bytes(dir.filePath(QStringLiteral("otra.QR2"))), Bytes(ruta));
    }
    // The shipped template is in the writer's own form.
    EXPECT_EQ(PlantillaComoDatos(LeePlantilla(kEstado)), Bytes(kEstado));
}

TEST(Modelo, UnaPlantillaDanadaNombraArchivoYLineaYNoCambiaElModelo)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("MALA.QR2"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The band element sits on the third line of this file, which the error message must cite.
    f.write("<?xml version=\"1.0\"?>\n<reporte>\n<banda nombre=\"B\" tipo=\"grupo\"/>\n</reporte>\n");
    f.close();
    ModeloDiseno m;
    const Reporte antes = m.reporte();
    try {
        m.Abre(ruta);
        // Reaching here means Abre accepted the damaged file; ErrorReporte is the only exception
        // the test expects.
        FAIL() << "se esperaba ErrorReporte";
    } catch (const ErrorReporte &e) {
        EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("\"MALA.QR2\""))) << e.what();
        EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("línea 3"))) << e.what();
    }
    // A failed open leaves both the report and the empty path as they were before.
    EXPECT_EQ(m.reporte(), antes);
    EXPECT_TRUE(m.ruta().isEmpty());
}

TEST(Modelo, GrabarEnUnaCarpetaQueNoExisteFallaYSigueModificado)
{
    QTemporaryDir dir;
    ModeloDiseno m;
    ASSERT_EQ(m.CambiaTitulo(QStringLiteral("x")), QString());
    // The missing folders make the save throw ErrorReporte; the model stays modified with no path
    // recorded.
    EXPECT_THROW(m.Graba(dir.filePath(QStringLiteral("no/hay/R.QR2"))), ErrorReporte);
    EXPECT_TRUE(m.modificado());
    EXPECT_TRUE(m.ruta().isEmpty());
}

TEST(Revision, LaPlantillaEntregadaTieneTodoYLaFaltaSeNombra)
{
    ModeloDiseno m;
    m.Abre(kEstado);
    for (const auto &l : RevisaReporteEstado(m.reporte()))
        EXPECT_TRUE(l.presente) << l.texto.toStdString();
    // The check yields seven fixed lines plus one per campus label.
    EXPECT_EQ(RevisaReporteEstado(m.reporte()).size(), 7u + EtiquetasPlantel().size());

    // Deleting ColDato3 and Email and retyping the loop band to Detalle produce the three expected
    // missing lines, in the order the check reports them.
    ASSERT_EQ(m.BorraEtiquetas({Ref(m, "BANDA_REPETIR", "ColDato3"), Ref(m, "BANDA_TITULO", "Email")}), QString());
    ASSERT_EQ(m.CambiaBanda(Banda(m, "BANDA_REPETIR"), QStringLiteral("BANDA_REPETIR"), TipoBanda::Detalle, 5, 1),
              QString());
    QStringList faltan;
    for (const auto &l : RevisaReporteEstado(m.reporte()))
        if (!l.presente)
            faltan << l.texto;
    EXPECT_EQ(faltan,
              (QStringList{QStringLiteral("Banda \"BANDA_REPETIR\" (debe ser de tipo ciclo)"),
                           QStringLiteral("Etiqueta \"ColDato3\" en \"BANDA_REPETIR\""),
                           QStringLiteral("Etiqueta del plantel \"Email\" en \"BANDA_TITULO\"")}));
    // Missing names never stop a save.
    QTemporaryDir dir;
    // Missing names are only reported; saving still succeeds.
    EXPECT_NO_THROW(m.Graba(dir.filePath(QStringLiteral("R.QR2"))));

    ModeloDiseno vacio;
    // Band 0 is deleted twice; both deletions succeed on a new model.
    ASSERT_EQ(vacio.BorraBanda(0), QString());
    ASSERT_EQ(vacio.BorraBanda(0), QString());
    const auto lineas = RevisaReporteEstado(vacio.reporte());
    // With those bands gone, none of the checked names is present.
    EXPECT_TRUE(std::none_of(lineas.begin(), lineas.end(), [](const auto &l) { return l.presente; }));
}

// The preview's sample data reaches the labels the wizard fills.
TEST(Revision, LaMuestraLlenaElPlantelYLasFilas)
{
    // The sample rows are composed from the template and described as text, so plain substring
    // checks find the filled values.
    const QString texto = DescribeDocumento(ComponeMuestra(LeePlantilla(kEstado)));
    for (const char *s : {"Plantel de muestra", "(Domicilio)", "Clave", "Primer periodo de 2024", "1187"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
}

}   // namespace
