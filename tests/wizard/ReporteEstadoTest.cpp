// The status report on a real database: the row table, the band handler on the template (golden
// page dumps of the report engine's reference mechanism) and templates that do not follow the
// pattern.
#include "wizard/ReporteEstado.h"

#include "tests/report/Ayuda.h"

#include "config/RegInsta.h"
#include "database/BaseDatos.h"
#include "database/DatosSistema.h"
#include "dialogs/Aplicacion.h"
#include "report/Plantilla.h"
#include "tests/support/BaseDePrueba.h"

#include <QApplication>
#include <QLocale>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using prueba::BaseDePrueba;

namespace {

// Fixture with a Spanish-Mexico locale, an empty test database registered as system data, and a
// stored campus record; each test starts with no periods and no enrolments.
class EstadoReporte : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        // Creates the application only if none exists; argc and argv are static because Qt keeps
        // references to them for the application's whole life.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char nombre[] = "prueba_reporte_estado";
            static char *argv[] = {nombre, nullptr};
            new AplicacionTzm(argc, argv);
        }
        // The short time format of the dumps
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
        base_ = new BaseDePrueba(BaseDePrueba::Contenido::Vacia);
        datos_ = new bd::DatosSistema;
        datos_->DB_Datos.abre(base_->parametros());
        bd::registraDatosSistema(datos_);
    }
    static void TearDownTestSuite()
    {
        bd::registraDatosSistema(nullptr);
        delete datos_;
        delete base_;
        datos_ = nullptr;
        base_ = nullptr;
    }

    void SetUp() override
    {
        // The period details are deleted before their periods.
        for (const char *tabla : {"PERIODOSCONTEO_DET", "PERIODOSCONTEO", "DTZ230D1", "DTZ010D1"})
            Ejecuta(std::string("DELETE FROM ") + tabla);
        // Resets every field of the campus record before setting the three used here.
        Reg_Insta = TReg_Insta{};
        // Padded as the stored name pieces leave it: printed without the blanks
        Reg_Insta.Nombre1 = "COLEGIO TIZAMAR DEL NORTE" + std::string(40, ' ');
        Reg_Insta.Domicilio = "AV. REFORMA 120";
        Reg_Insta.Telefonos = "555 123 4567";
        // The report reads the stored record
        std::string error;
        ASSERT_TRUE(GrabaRegInsta(&error)) << error;
    }

    static void Ejecuta(const std::string &Sql) { bd::Consulta(datos_->DB_Datos, Sql).ejecuta(); }

    // A period with its cycles; Fecha empty: no date and time
    static void Periodo(const std::string &Clave, const std::string &Descripcion,
                        const std::vector<std::pair<int, int>> &Ciclos, bool ConFecha = true)
    {
        bd::Consulta p(datos_->DB_Datos,
                       ConFecha ? "INSERT INTO PERIODOSCONTEO (CLAVE, DESCRIPCION, STATUS, FECHA, HORA) "
                                  "VALUES (:K, :D, 0, DATE '2021-02-01', TIME '10:30:00')"
                                : "INSERT INTO PERIODOSCONTEO (CLAVE, DESCRIPCION, STATUS) VALUES (:K, :D, 0)");
        p.asigna("K", Clave);
        p.asigna("D", Descripcion);
        p.ejecuta();
        bd::Consulta d(datos_->DB_Datos,
                       "INSERT INTO PERIODOSCONTEO_DET (PERIODO, NR, CICLO, SUBCICLO) VALUES (:K, :N, :C, :S)");
        int nr = 0;
        for (const auto &[c, s] : Ciclos) {
            d.asigna("K", Clave);
            d.asigna("N", ++nr);
            d.asigna("C", c);
            d.asigna("S", s);
            d.ejecuta();
        }
    }

    // With Baja the enrolment gets a FECHABAJA.
    static void Inscribe(const std::string &Matricula, int C, int S, bool Baja = false)
    {
        bd::Consulta q(
            datos_->DB_Datos,
            Baja ? "INSERT INTO DTZ230D1 (MATRICULA, CICLO, SUBCICLO, FECHABAJA) VALUES (:M, :C, :S, DATE '2021-03-01')"
                 : "INSERT INTO DTZ230D1 (MATRICULA, CICLO, SUBCICLO) VALUES (:M, :C, :S)");
        q.asigna("M", Matricula);
        q.asigna("C", C);
        q.asigna("S", S);
        q.ejecuta();
    }

    static reporte::Reporte Plantilla()
    {
        // Read anew on each call, so a test can change its copy freely.
        return reporte::LeePlantilla(prueba::RutaPlantilla(QStringLiteral("estado.QR2")));
    }

    // Prints of the loop band, in order, as the five captions
    static std::vector<QStringList> RenglonesImpresos(const reporte::Documento &Doc)
    {
        // One list of texts per print of BANDA_REPETIR, in page and print order; the band name is
        // compared exactly.
        std::vector<QStringList> r;
        for (const auto &p : Doc.paginas)
            for (const auto &b : p.bandas)
                if (b.nombre == QStringLiteral("BANDA_REPETIR")) {
                    QStringList celdas;
                    for (const auto &t : b.trazos)
                        celdas << t.texto;
                    r.push_back(celdas);
                }
        return r;
    }

    // Counts every print of the named band across all pages, each true comparison adding one.
    static int ImpresionesDe(const reporte::Documento &Doc, const QString &Banda)
    {
        int n = 0;
        for (const auto &p : Doc.paginas)
            for (const auto &b : p.bandas)
                n += b.nombre == Banda;
        return n;
    }

    static BaseDePrueba *base_;
    static bd::DatosSistema *datos_;
};
BaseDePrueba *EstadoReporte::base_ = nullptr;
bd::DatosSistema *EstadoReporte::datos_ = nullptr;

// ---- The row table ----

TEST_F(EstadoReporte, TablaSinPeriodos)
{
    TReporteEstado rep;
    // Even with no periods the table has one empty row, and the grid keeps 200 rows by 5 columns.
    EXPECT_EQ(rep.LlenaTablaReporte(), 1);
    EXPECT_EQ(rep.Renglon(0), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(rep.Sg_RepEstado.Renglones(), 200);
    EXPECT_EQ(rep.Sg_RepEstado.Columnas(), 5);
}

TEST_F(EstadoReporte, TablaPorPeriodoEnOrdenDescendente)
{
    Periodo("2020", "CICLO 2020", {{2020, 2}, {2020, 1}});
    Periodo("2021", "CICLO 2021", {{2021, 1}});
    Periodo("VACIO", "SIN CICLOS", {});
    Periodo("SINFECHA", "SIN FECHA", {}, false);
    Inscribe("A1", 2020, 1);
    Inscribe("A1", 2020, 2);
    // A2 left 2020-2, so period 2020 counts only A1, once, though A1 is in both of its cycles.
    Inscribe("A2", 2020, 2, true);
    Inscribe("A3", 2021, 1);
    TReporteEstado rep;
    const QString fn = QStringLiteral("[FN]");
    const QStringList vacio = {"", "", "", "", ""};
    const QStringList encabezado = {"[FB]Clave", "[FB]Descripción", "[FB]Inscritos", "", "[FB]Status - Fecha - Hora"};
    const QString status = QStringLiteral("[FN]MODIFICADO - 01/02/2021 - ")
        + QLocale().toString(QTime(10, 30), QLocale::ShortFormat);
    // Row 0 is empty and row 1 the title with NEWPAGE in its fifth cell; each period then adds an
    // empty row, a heading, its data and one row per cycle, and a final empty row closes the
    // table. Periods come in descending key order (VACIO, SINFECHA, 2021, 2020), and the 2020
    // cycles appear as 2020-1 then 2020-2, although NR 1 holds 2020-2.
    const std::vector<QStringList> esperado = {
        vacio,
        {"[FB]PERIODOS", "", "", "", "NEWPAGE"},
        vacio,
        encabezado,
        {"[FN]VACIO", "[FN]SIN CICLOS", "[FN]0", "", status},
        vacio,
        encabezado,
        {"[FN]SINFECHA", "[FN]SIN FECHA", "[FN]0", "", "[FN]MODIFICADO"},
        vacio,
        encabezado,
        {"[FN]2021", "[FN]CICLO 2021", "[FN]1", "", status},
        {"", "[FN]2021-1", "", "", ""},
        vacio,
        encabezado,
        {"[FN]2020", "[FN]CICLO 2020", "[FN]1", "", status},
        {"", "[FN]2020-1", "", "", ""},
        {"", "[FN]2020-2", "", "", ""},
        vacio,
    };
    // 2 + 3 (VACIO) + 3 (SINFECHA) + 4 (2021) + 5 (2020) + 1 = 18 rows.
    ASSERT_EQ(rep.LlenaTablaReporte(), int(esperado.size()));
    for (int i = 0; i < int(esperado.size()); ++i)
        EXPECT_EQ(rep.Renglon(i), esperado[i]) << "renglón " << i;
    // A second build starts from an empty table
    Ejecuta("DELETE FROM PERIODOSCONTEO_DET");
    Ejecuta("DELETE FROM PERIODOSCONTEO");
    // Only one row again, and row 1 is empty: the rows of the first build did not remain.
    EXPECT_EQ(rep.LlenaTablaReporte(), 1);
    EXPECT_EQ(rep.Renglon(1), vacio);
}

TEST_F(EstadoReporte, StatusDeUnPeriodo)
{
    Periodo("CON", "", {});
    Periodo("SIN", "", {}, false);
    const QString hora = QLocale().toString(QTime(10, 30), QLocale::ShortFormat);
    EXPECT_EQ(TextoStatusPeriodo("CON"), QStringLiteral("MODIFICADO - 01/02/2021 - ") + hora);
    EXPECT_EQ(TextoStatusPeriodo("SIN"), QStringLiteral("MODIFICADO"));
    // A key with no period gets the same text as a period without date and time.
    EXPECT_EQ(TextoStatusPeriodo("NOEXISTE"), QStringLiteral("MODIFICADO"));
}

// Tokens in the order the label takes them (normal, bold, right, left); an empty cell keeps
// the look of the row before
TEST_F(EstadoReporte, AsignaEtiquetaFormato)
{
    reporte::Banda banda;
    banda.etiquetas.push_back({});
    banda.etiquetas[0].nombre = QStringLiteral("ColDato1");
    // Steps run in order on the same label, so each one's expected look depends on what the
    // previous one left; "sin marca" stays right-aligned from "[FN][DER]12", and in
    // "[DER][DER]y[IZQ]" the left token wins although it comes last in the text.
    const struct {
        const char *celda;
        const char *texto;
        bool negrita;
        reporte::Alineacion alineacion;
    } pasos[] = {
        {"[FB]Clave", "Clave", true, reporte::Alineacion::Izquierda},
        {"", "", true, reporte::Alineacion::Izquierda},
        {"[FN][DER]12", "12", false, reporte::Alineacion::Derecha},
        {"sin marca", "sin marca", false, reporte::Alineacion::Derecha},
        {"[FN][FB]a[FN]b", "ab", true, reporte::Alineacion::Derecha},
        {"[IZQ][DER]x", "x", true, reporte::Alineacion::Izquierda},
        {"[DER][DER]y[IZQ]", "y", true, reporte::Alineacion::Izquierda},
    };
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.celda);
        AsignaEtiquetaFormato(banda, u"ColDato1", QString::fromUtf8(p.celda));
        EXPECT_EQ(banda.etiquetas[0].texto, QString::fromUtf8(p.texto));
        EXPECT_EQ(banda.etiquetas[0].fuente.negrita, p.negrita);
        EXPECT_EQ(banda.etiquetas[0].alineacion, p.alineacion);
    }
    // Neither call adds a label named NoEsta to the band.
    AsignaEtiquetaFormato(banda, u"NoEsta", QStringLiteral("[FN]z"));   // skipped
    AsignaEtiqueta(banda, u"NoEsta", QStringLiteral("z"));
    EXPECT_EQ(banda.etiquetas.size(), 1u);
}

// ---- Golden page dumps ----

struct CasoDorado {
    // Name of the golden dump to compare against.
    const char *referencia;
    // Fills the database for the case after SetUp has emptied it.
    std::function<void()> datos;
};

TEST_F(EstadoReporte, Referencias)
{
    const CasoDorado casos[] = {
        // Title and one empty row, one page
        {"estado_sin_periodos", [] {}},
        // "2021" before "2020", each block heading, data, cycles and an empty row; the
        // periods on a new page and "NEWPAGE" never printed
        {"estado_dos_periodos",
         [] {
             Periodo("2020", "CICLO 2020", {{2020, 1}, {2020, 2}});
             Periodo("2021", "CICLO 2021", {{2021, 1}});
             Inscribe("A1", 2020, 1);
             Inscribe("A1", 2020, 2);
             Inscribe("A2", 2021, 1);
             Inscribe("A3", 2021, 1, true);
         }},
        // A period without cycles: data row then the empty row; a period without date and time
        {"estado_sin_ciclos_ni_fecha",
         [] {
             Periodo("A", "SIN CICLOS", {});
             Periodo("B", "SIN FECHA", {{2019, 1}}, false);
         }},
        // 45 periods of two cycles: 228 rows, all printed
        {"estado_mas_de_200_renglones",
         [] {
             // Each period adds 5 rows, so 2 + 45 × 5 + 1 = 228.
             for (int p = 0; p < 45; ++p)
                 Periodo("P" + std::to_string(100 + p), "PERIODO " + std::to_string(p), {{2000 + p, 1}, {2000 + p, 2}});
         }},
    };
    for (const CasoDorado &c : casos) {
        SCOPED_TRACE(c.referencia);
        // All cases share one test body, so SetUp is called by hand to empty the tables and
        // rewrite the campus record between them.
        SetUp();
        c.datos();
        TReporteEstado rep;
        const reporte::Documento doc = rep.Compone(Plantilla());
        prueba::ComparaConReferencia(QString::fromUtf8(c.referencia), reporte::DescribeDocumento(doc));
        // The NEWPAGE marker in the table never reaches the printed loop band.
        for (const QStringList &r : RenglonesImpresos(doc))
            EXPECT_FALSE(r.contains(QStringLiteral("NEWPAGE")));
    }
}

TEST_F(EstadoReporte, MasDe200RenglonesSeImprimenTodos)
{
    for (int p = 0; p < 45; ++p)
        Periodo("P" + std::to_string(100 + p), "PERIODO " + std::to_string(p), {{2000 + p, 1}, {2000 + p, 2}});
    TReporteEstado rep;
    const reporte::Documento doc = rep.Compone(Plantilla());
    // The grid grows past its 200 rows to hold all 228.
    EXPECT_EQ(rep.Sg_RepEstado.Renglones(), 228);
    const auto impresos = RenglonesImpresos(doc);
    ASSERT_EQ(impresos.size(), 228u);
    // Periods print in descending key order, so P100 comes last: its empty row at 222, heading at
    // 223, data at 224, cycles at 225 and 226, and the closing empty row at 227; the printed texts
    // carry no [FN] tokens.
    EXPECT_EQ(impresos[224],
              QStringList({"P100", "PERIODO 0", "0", "",
                           "MODIFICADO - 01/02/2021 - " + QLocale().toString(QTime(10, 30), QLocale::ShortFormat)}));
    EXPECT_EQ(impresos[226][1], QStringLiteral("2000-2"));
}

// ---- Templates that do not follow the pattern ----

TEST_F(EstadoReporte, PlantillaSinBandaRepetirImprimeElPlantel)
{
    Periodo("2021", "CICLO 2021", {{2021, 1}});
    reporte::Reporte p = Plantilla();
    // Without the loop band, only the title and campus data are left to print.
    std::erase_if(p.bandas, [](const reporte::Banda &b) { return b.nombre == QStringLiteral("BANDA_REPETIR"); });
    TReporteEstado rep;
    const reporte::Documento doc = rep.Compone(p);
    EXPECT_EQ(doc.paginas.size(), 1u);
    EXPECT_EQ(ImpresionesDe(doc, QStringLiteral("BANDA_TITULO")), 1);
    EXPECT_TRUE(reporte::DescribeDocumento(doc).contains(QStringLiteral("COLEGIO TIZAMAR DEL NORTE")));
}

// Another station saves the campus record after this one read it: the report prints the
// stored values, not the copy in memory
TEST_F(EstadoReporte, ImprimeElPlantelGuardadoNoLaCopiaEnMemoria)
{
    {
        // A connection of its own writes the new value, while Reg_Insta in memory keeps the phone
        // set in SetUp.
        bd::Conexion otra;
        otra.abre(base_->parametros());
        bd::Consulta q(otra, "UPDATE CONFIGURACION SET VALOR = :V WHERE MODULO = 0 AND NUMEROPARAMETRO = 1080");
        q.asigna("V", GuardadoQueCabe("555 999 0000"));
        q.ejecuta();
    }
    const QString impreso = reporte::DescribeDocumento(TReporteEstado().Compone(Plantilla()));
    EXPECT_TRUE(impreso.contains(QStringLiteral("555 999 0000"))) << impreso.toStdString();
    EXPECT_FALSE(impreso.contains(QStringLiteral("555 123 4567")));
    EXPECT_TRUE(impreso.contains(QStringLiteral("COLEGIO TIZAMAR DEL NORTE")));
}

// Names written in another letter case ("COLDATO1", "nombre1", "banda_repetir") print as the
// template's own names do
TEST_F(EstadoReporte, NombresEnOtraCajaImprimenLoMismo)
{
    Periodo("2021", "CICLO 2021", {{2021, 1}, {2021, 2}});
    // Every printed text of every band on every page, in order.
    const auto textos = [](const reporte::Documento &Doc) {
        QStringList t;
        for (const auto &p : Doc.paginas)
            for (const auto &b : p.bandas)
                for (const auto &r : b.trazos)
                    t << r.texto;
        return t;
    };
    const QStringList esperados = textos(TReporteEstado().Compone(Plantilla()));
    ASSERT_TRUE(esperados.contains(QStringLiteral("COLEGIO TIZAMAR DEL NORTE")));
    ASSERT_TRUE(esperados.contains(QStringLiteral("2021-2")));

    using Cambio = QString (*)(const QString &);
    const auto mayusculas = [](const QString &n) { return n.toUpper(); };
    const auto minusculas = [](const QString &n) { return n.toLower(); };
    const auto igual = [](const QString &n) { return n; };
    struct Caso {
        const char *nombre;
        Cambio etiquetas, bandas;
    };
    // Band names, label names, or both, are recased, and the printed texts must equal those of the
    // unchanged template.
    for (const Caso &c :
         {Caso{"etiquetas en mayúsculas", mayusculas, igual}, Caso{"etiquetas en minúsculas", minusculas, igual},
          Caso{"bandas en minúsculas", igual, minusculas}, Caso{"todo en mayúsculas", mayusculas, mayusculas}}) {
        SCOPED_TRACE(c.nombre);
        reporte::Reporte p = Plantilla();
        for (auto &b : p.bandas) {
            b.nombre = c.bandas(b.nombre);
            for (auto &e : b.etiquetas)
                e.nombre = c.etiquetas(e.nombre);
        }
        EXPECT_EQ(textos(TReporteEstado().Compone(p)), esperados);
    }
}

TEST_F(EstadoReporte, BandaTituloQueImprimeVariasVecesNoRepiteRenglones)
{
    Periodo("2021", "CICLO 2021", {{2021, 1}});
    // 2 title rows + 4 for the period with one cycle + 1 closing row = 7.
    const std::vector<QStringList> unaVez = RenglonesImpresos(TReporteEstado().Compone(Plantilla()));
    ASSERT_EQ(unaVez.size(), 7u);

    // The title made a loop band printing three times, before and after the rows
    for (bool antes : {true, false}) {
        SCOPED_TRACE(antes ? "antes" : "despues");
        reporte::Reporte p = Plantilla();
        // Copied before the erase below, which would leave the pointer returned by BuscaBanda
        // dangling.
        reporte::Banda titulo = *p.BuscaBanda(u"BANDA_TITULO");
        std::erase_if(p.bandas, [](const reporte::Banda &b) { return b.nombre == QStringLiteral("BANDA_TITULO"); });
        titulo.tipo = reporte::TipoBanda::Ciclo;
        titulo.vecesImprime = 3;
        const auto donde = std::find_if(p.bandas.begin(), p.bandas.end(), [](const reporte::Banda &b) {
            return b.nombre == QStringLiteral("BANDA_REPETIR");
        });
        // The title goes just before or just after BANDA_REPETIR.
        p.bandas.insert(antes ? donde : donde + 1, titulo);
        const reporte::Documento doc = TReporteEstado().Compone(p);
        EXPECT_EQ(ImpresionesDe(doc, QStringLiteral("BANDA_TITULO")), 3);
        if (antes)
            EXPECT_EQ(RenglonesImpresos(doc), unaVez);
        else   // rows are unknown until the title prints: none, and never twice
            EXPECT_TRUE(RenglonesImpresos(doc).empty());
    }

    // Without a title band the rows are built before the report
    reporte::Reporte sinTitulo = Plantilla();
    // With no title band, all seven rows still print.
    std::erase_if(sinTitulo.bandas, [](const reporte::Banda &b) { return b.nombre == QStringLiteral("BANDA_TITULO"); });
    EXPECT_EQ(RenglonesImpresos(TReporteEstado().Compone(sinTitulo)), unaVez);
}

}   // namespace
