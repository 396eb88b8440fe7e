// Period generation and enrolment counts on a real database: what a generation leaves in the
// period tables (new keys, cycles already in periods, a user's period under a generated key, a
// failure half-way), the button's questions and messages, and the enrolment count.
#include "wizard/Generacion.h"

#include "common/Texto.h"
#include "database/BaseDatos.h"
#include "database/DatosSistema.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Respuestas.h"
#include "tests/support/BaseDePrueba.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <ctime>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using prueba::BaseDePrueba;

// Lets gtest print a QString in a failed assertion as its text between quotes.
void PrintTo(const QString &Texto, std::ostream *Salida)
{
    *Salida << '"' << Texto.toStdString() << '"';
}

namespace {

// One row of DTZ010D1: a school cycle (ciclo, sub) and the administrative cycle (cicloA, subA) it
// belongs to. Generation groups school cycles by the administrative one: {2012, 2, 2012, 1} lands
// in the period keyed "2012-1".
struct Ciclo {
    int ciclo, sub, cicloA, subA;
};
using Detalle = std::tuple<int, int, int>;   // NR, CICLO, SUBCICLO
// One period as read back from the tables. The defaulted == compares description, status and the
// detail rows in order, so a whole table state can be checked with one EXPECT_EQ.
struct PeriodoLeido {
    std::string descripcion;
    long long status = 0;
    std::vector<Detalle> ciclos;
    bool operator==(const PeriodoLeido &) const = default;
};
// Prints a period in a failure message, for example {PERIODO 2012-1, 0, [ 1:2012-1 2:2012-2 ]}.
void PrintTo(const PeriodoLeido &P, std::ostream *Salida)
{
    *Salida << '{' << P.descripcion << ", " << P.status << ", [";
    for (const auto &[nr, c, s] : P.ciclos)
        *Salida << ' ' << nr << ':' << c << '-' << s;
    *Salida << " ]}";
}
using Periodos = std::map<std::string, PeriodoLeido>;

// One test database and one registered DatosSistema serve the whole suite. Each test gets its own
// reading connection and starts from emptied tables.
class Generacion : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        // A Qt application object is created only when none exists yet. argc and argv are static
        // because Qt keeps references to them for the application's lifetime. The object is never
        // deleted here.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char nombre[] = "prueba_generacion";
            static char *argv[] = {nombre, nullptr};
            new AplicacionTzm(argc, argv);
        }
        base_ = new BaseDePrueba(BaseDePrueba::Contenido::Vacia);
        datos_ = new bd::DatosSistema;
        datos_->DB_Datos.abre(base_->parametros());
        // Registers datos_ as the connection that the code under test uses.
        // SinConexionAvisaElError unregisters it for a moment to see the failure path.
        bd::registraDatosSistema(datos_);
    }
    static void TearDownTestSuite()
    {
        // Unregistered before the delete, so nothing is left registered that points at freed
        // memory.
        bd::registraDatosSistema(nullptr);
        delete datos_;
        delete base_;
        datos_ = nullptr;
        base_ = nullptr;
    }

    void SetUp() override
    {
        // Read back on a connection of its own: only committed work counts
        lector_.abre(base_->parametros());
        // SetUp runs once per TEST_F, and CasosDeGeneracion calls Limpia again before each of its
        // cases.
        Limpia();
    }
    void Limpia()
    {
        // Detail rows go before the periods whose keys their PERIODO column names.
        for (const char *tabla : {"PERIODOSCONTEO_DET", "PERIODOSCONTEO", "DTZ230D1", "DTZ010D1"})
            bd::Consulta(lector_, std::string("DELETE FROM ") + tabla).ejecuta();
    }
    void TearDown() override
    {
        // Override cursors stack. Every one left pushed is popped, so a test that stops between
        // set and restore cannot leave a wait cursor behind. Otherwise a later check that
        // overrideCursor() is nullptr would fail.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    static void Ciclos(const std::vector<Ciclo> &Lista)
    {
        // Inserts go through DB_Datos, the connection the generation itself uses, and one
        // statement is rebound for each row.
        bd::Consulta q(datos_->DB_Datos,
                       "INSERT INTO DTZ010D1 (CICLO, SUBCICLO, CICLOA, SUBCICLOA) "
                       "VALUES (:C, :S, :CA, :SA)");
        for (const Ciclo &c : Lista) {
            q.asigna("C", c.ciclo);
            q.asigna("S", c.sub);
            q.asigna("CA", c.cicloA);
            q.asigna("SA", c.subA);
            q.ejecuta();
        }
    }

    // A period as a user saves it, dated long ago
    static void PeriodoDeUsuario(const std::string &Clave, const std::string &Descripcion,
                                 const std::vector<std::pair<int, int>> &Lista)
    {
        // The fixed old date and time and the MOTIVO 'DEL USUARIO' let tests tell whether
        // generation rewrote this header. FalloEnElTercerPeriodoNoDejaNadaDeLaCorrida expects
        // 2001-02-03 04:05:06 to survive, and PeriodoGeneradoLlevaFechaYHoraDeLaGeneracion expects
        // the motive to survive.
        bd::Consulta p(datos_->DB_Datos,
                       "INSERT INTO PERIODOSCONTEO (CLAVE, DESCRIPCION, STATUS, FECHA, HORA, MOTIVO) "
                       "VALUES (:K, :D, 0, DATE '2001-02-03', TIME '04:05:06', 'DEL USUARIO')");
        p.asigna("K", Clave);
        p.asigna("D", Descripcion);
        p.ejecuta();
        bd::Consulta d(datos_->DB_Datos,
                       "INSERT INTO PERIODOSCONTEO_DET (PERIODO, NR, CICLO, SUBCICLO) "
                       "VALUES (:K, :N, :C, :S)");
        // NR counts from 1 in list order. An empty list leaves a header with no detail rows, as in
        // the VACIO periods.
        int nr = 0;
        for (const auto &[c, s] : Lista) {
            d.asigna("K", Clave);
            d.asigna("N", ++nr);
            d.asigna("C", c);
            d.asigna("S", s);
            d.ejecuta();
        }
    }

    // With Baja the enrolment gets a FECHABAJA. CuentaInscritos treats such rows as dropped.
    static void Inscribe(const std::string &Matricula, int C, int S, bool Baja)
    {
        bd::Consulta q(
            datos_->DB_Datos,
            Baja ? "INSERT INTO DTZ230D1 (MATRICULA, CICLO, SUBCICLO, FECHABAJA) VALUES (:M, :C, :S, DATE '2020-03-01')"
                 : "INSERT INTO DTZ230D1 (MATRICULA, CICLO, SUBCICLO) VALUES (:M, :C, :S)");
        q.asigna("M", Matricula);
        q.asigna("C", C);
        q.asigna("S", S);
        q.ejecuta();
    }

    // Reads through lector_, so only committed work shows. Keys lose their trailing blanks, so a
    // stored "2012-1  " reads as "2012-1".
    Periodos Leidos()
    {
        Periodos r;
        bd::Consulta p(lector_, "SELECT CLAVE, DESCRIPCION, STATUS FROM PERIODOSCONTEO");
        p.abre();
        for (p.primero(); !p.fin(); p.siguiente())
            r[QuitaBlancosDer(p.campo("CLAVE").comoTexto())] = {
                p.campo("DESCRIPCION").comoTexto(), p.campo("STATUS").comoEntero(), {}};
        bd::Consulta d(lector_, "SELECT PERIODO, NR, CICLO, SUBCICLO FROM PERIODOSCONTEO_DET ORDER BY PERIODO, NR");
        d.abre();
        // operator[] creates an entry for a detail row whose header is missing, with empty
        // description and status 0. Such a row would make the comparison fail rather than go
        // unseen.
        for (d.primero(); !d.fin(); d.siguiente())
            r[QuitaBlancosDer(d.campo("PERIODO").comoTexto())].ciclos.emplace_back(
                static_cast<int>(d.campo("NR").comoEntero()), static_cast<int>(d.campo("CICLO").comoEntero()),
                static_cast<int>(d.campo("SUBCICLO").comoEntero()));
        return r;
    }

    std::tm FechaHoraDe(const std::string &Clave, const char *Columna)
    {
        // The column name is pasted into the SQL text, so only literal column names are passed.
        bd::Consulta q(lector_, std::string("SELECT ") + Columna + " AS V FROM PERIODOSCONTEO WHERE CLAVE = :K");
        q.asigna("K", Clave);
        q.abre();
        // Takes column V of the first row. It serves for the FECHA column and the HORA column
        // alike.
        return q.valor(0, "V").comoFecha();
    }

    static BaseDePrueba *base_;
    static bd::DatosSistema *datos_;
    bd::Conexion lector_;
};
BaseDePrueba *Generacion::base_ = nullptr;
bd::DatosSistema *Generacion::datos_ = nullptr;

// ---- What a generation writes ----

struct CasoGeneracion {
    // Shown in SCOPED_TRACE so a failure names its case.
    const char *nombre;
    std::vector<Ciclo> ciclos;
    // Empty for cases that start with no user period; the test checks this before calling it.
    std::function<void()> antes;   // periods the user made first
    // The expected comma-separated keys, first those created and then those only extended.
    ResumenGeneracion resumen;     // created, extended
    // The whole expected period table after the run.
    Periodos despues;
};

// Must match the MOTIVO literal that PeriodoDeUsuario writes.
const std::string kUsuario = "DEL USUARIO";

std::vector<CasoGeneracion> CasosGeneracion()
{
    // In the first case, 2012-1 and 2012-2 share the administrative cycle 2012-1 and become NR 1
    // and 2 of period 2012-1. 2013-1 gets a period of its own.
    return {
        {"DosCiclosAdministrativos",
         {{2012, 1, 2012, 1}, {2012, 2, 2012, 1}, {2013, 1, 2013, 1}},
         {},
         {"2012-1, 2013-1", ""},
         {{"2012-1", {"PERIODO 2012-1", 0, {{1, 2012, 1}, {2, 2012, 2}}}},
          {"2013-1", {"PERIODO 2013-1", 0, {{1, 2013, 1}}}}}},
        {"NadaDisponible", {}, {}, {}, {}},
        {"CiclosEnPeriodoDeUsuarioNoSeTocan",
         {{2012, 1, 2012, 1}, {2012, 2, 2012, 1}, {2013, 1, 2013, 1}},
         [] {
             // MIO already holds 2012-1 and 2013-1, so only 2012-2 is free. It becomes NR 1 of a
             // new 2012-1, and no 2013-1 is generated.
             Generacion::PeriodoDeUsuario("MIO", "MI PERIODO", {{2012, 1}, {2013, 1}});
         },
         {"2012-1", ""},
         {{"MIO", {"MI PERIODO", 0, {{1, 2012, 1}, {2, 2013, 1}}}}, {"2012-1", {"PERIODO 2012-1", 0, {{1, 2012, 2}}}}}},
        {"TodosLosCiclosYaEnPeriodos",
         {{2012, 1, 2012, 1}},
         [] {
             // The only cycle is already in a period, so the summary is empty and MIO is
             // unchanged.
             Generacion::PeriodoDeUsuario("MIO", "MI PERIODO", {{2012, 1}});
         },
         {},
         {{"MIO", {"MI PERIODO", 0, {{1, 2012, 1}}}}}},
        // The user's period under a generated key keeps its cycles and description; the new
        // cycle joins it after its last position
        {"ClaveExistenteSeAmplia",
         {{2012, 1, 2012, 1}, {2012, 2, 2012, 1}},
         [] {
             // 2012-2 joins this period as NR 2. The key counts as extended, not generated.
             Generacion::PeriodoDeUsuario("2012-1", "NOMBRE DEL USUARIO", {{2012, 1}});
         },
         {"", "2012-1"},
         {{"2012-1", {"NOMBRE DEL USUARIO", 0, {{1, 2012, 1}, {2, 2012, 2}}}}}},
        // The database compares keys without their trailing blanks: a user's "2012-1 " is the
        // period 2012-1, extended, never a second one under the same key
        {"ClaveDeUsuarioConBlancosDetrasSeAmplia",
         {{2012, 1, 2012, 1}, {2012, 2, 2012, 1}, {2013, 1, 2013, 1}},
         [] {
             // The key is stored with two trailing blanks, yet it is still found and extended.
             Generacion::PeriodoDeUsuario("2012-1  ", "CON BLANCOS", {{2012, 1}});
         },
         {"2013-1", "2012-1"},
         {{"2012-1", {"CON BLANCOS", 0, {{1, 2012, 1}, {2, 2012, 2}}}},
          {"2013-1", {"PERIODO 2013-1", 0, {{1, 2013, 1}}}}}},
        {"ClaveExistenteSinCiclosEmpiezaEnUno",
         {{2015, 3, 2015, 2}},
         [] { Generacion::PeriodoDeUsuario("2015-2", "VACIO", {}); },
         {"", "2015-2"},
         {{"2015-2", {"VACIO", 0, {{1, 2015, 3}}}}}},
        // Numeric order of the administrative cycle (2-10 after 2-9), cycles ascending inside
        // one, whatever order they were entered in; a cycle may belong to another year's one
        {"OrdenNumericoYCiclosAscendentes",
         {{2011, 3, 2010, 10}, {2011, 1, 2010, 9}, {2010, 2, 2010, 9}, {2009, 5, 2010, 10}},
         {},
         {"2010-9, 2010-10", ""},
         {{"2010-9", {"PERIODO 2010-9", 0, {{1, 2010, 2}, {2, 2011, 1}}}},
          {"2010-10", {"PERIODO 2010-10", 0, {{1, 2009, 5}, {2, 2011, 3}}}}}},
    };
}

// Cases run in one test, each after its own Limpia, with SCOPED_TRACE naming the one that fails.
TEST_F(Generacion, CasosDeGeneracion)
{
    for (const CasoGeneracion &caso : CasosGeneracion()) {
        SCOPED_TRACE(caso.nombre);
        Limpia();
        Ciclos(caso.ciclos);
        if (caso.antes)
            caso.antes();
        // No answers are scripted, and the check below requires that nothing was shown.
        GuionRespuestas guion;   // no message expected
        const std::optional<ResumenGeneracion> resumen = GeneraPeriodos();
        ASSERT_TRUE(resumen.has_value());
        EXPECT_EQ(resumen->Generados, caso.resumen.Generados);
        EXPECT_EQ(resumen->Ampliados, caso.resumen.Ampliados);
        EXPECT_EQ(Leidos(), caso.despues);
        EXPECT_TRUE(guion.Preguntas().empty());
        // Nothing is left to generate, and a second run changes nothing
        EXPECT_EQ(GeneraPeriodos(), std::optional<ResumenGeneracion>(ResumenGeneracion{}));
        EXPECT_EQ(Leidos(), caso.despues);
    }
}

TEST_F(Generacion, PeriodoGeneradoLlevaFechaYHoraDeLaGeneracion)
{
    Ciclos({{2012, 1, 2012, 1}, {2012, 2, 2012, 1}, {2013, 1, 2013, 1}});
    PeriodoDeUsuario("2012-1", "NOMBRE DEL USUARIO", {{2012, 1}});
    // The bounds are taken around the call. The checks allow one second of slack each way because
    // the stored time has whole-second resolution.
    const std::time_t antes = std::time(nullptr);
    GuionRespuestas guion;
    ASSERT_TRUE(GeneraPeriodos().has_value());
    const std::time_t despues = std::time(nullptr);
    // The extended user period 2012-1 and the new 2013-1 both must carry the time of this run.
    for (const std::string clave : {"2012-1", "2013-1"}) {
        SCOPED_TRACE(clave);
        std::tm f = FechaHoraDe(clave, "FECHA"), h = FechaHoraDe(clave, "HORA");
        std::tm junto = f;
        junto.tm_hour = h.tm_hour;
        junto.tm_min = h.tm_min;
        junto.tm_sec = h.tm_sec;
        // Joins the stored date and the stored time into one local time. tm_isdst = -1 lets mktime
        // work out daylight saving itself.
        junto.tm_isdst = -1;
        const std::time_t t = std::mktime(&junto);
        EXPECT_GE(t, antes - 1);
        EXPECT_LE(t, despues + 1);
    }
    // The reason the user gave stays with the period
    bd::Consulta q(lector_, "SELECT MOTIVO FROM PERIODOSCONTEO WHERE CLAVE = '2012-1'");
    q.abre();
    // Extending the period rewrote its date and time but not its motive.
    EXPECT_EQ(q.valor(0, "MOTIVO").comoTexto(), kUsuario);
}

// ---- The button's action ----

TEST_F(Generacion, BotonPreguntaGeneraYAvisa)
{
    Ciclos({{2012, 1, 2012, 1}, {2012, 2, 2012, 1}, {2013, 1, 2013, 1}});
    int nuevos = 0;
    Qt::CursorShape punteroAlFinal = Qt::ArrowCursor;
    // Counts the page-reset calls and records the cursor shape at the moment of each call.
    auto nuevo = [&] {
        ++nuevos;
        const QCursor *c = QApplication::overrideCursor();
        punteroAlFinal = c ? c->shape() : Qt::ArrowCursor;
    };
    {
        GuionRespuestas guion;
        // Two scripted answers per run, one for the question and one for the result message,
        // covering both runs.
        guion.Responde(6).Responde(1).Responde(6).Responde(1);
        GeneraPeriodosConfirmando(nuevo);
        GeneraPeriodosConfirmando(nuevo);
        ASSERT_EQ(guion.Preguntas().size(), 4u);
        const QString pregunta = QStringLiteral("Se generarán periodos con los ciclos escolares disponibles en base "
                                                "a su ciclo administrativo, continuar ?");
        for (int i : {0, 2}) {
            EXPECT_EQ(guion.Preguntas()[i].Texto, pregunta);
            EXPECT_EQ(guion.Preguntas()[i].Titulo, QStringLiteral("Confirme"));
            EXPECT_EQ(guion.Preguntas()[i].Tipo, 292);
        }
        EXPECT_EQ(guion.Preguntas()[1].Texto,
                  QStringLiteral(" Fin del proceso ! \rPeriodos generados: 2012-1, 2013-1"));
        EXPECT_EQ(guion.Preguntas()[1].Titulo, QStringLiteral("Información"));
        // The second run finds every cycle already in a period.
        EXPECT_EQ(guion.Preguntas()[3].Texto, QStringLiteral("No hay periodos nuevos por generar! "));
    }
    // The reset callback runs after both runs, including the one that generated nothing.
    EXPECT_EQ(nuevos, 2);
    // WaitCursor here means the callback ran while the override was still in place; after the call
    // no override remains.
    EXPECT_EQ(punteroAlFinal, Qt::WaitCursor);   // the page is reset before the pointer returns
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Leidos().size(), 2u);
}

// The result message names the periods created and, on a line of its own, those that only
// received cycles: an extended period is not "generated"
TEST(ResumenDeGeneracion, Mensaje)
{
    // The last case shows that an empty summary gives the "nothing to generate" text instead of an
    // empty result.
    const struct {
        ResumenGeneracion resumen;
        const char *texto;
    } casos[] = {
        {{"2012-1, 2013-1", ""}, " Fin del proceso ! \rPeriodos generados: 2012-1, 2013-1"},
        {{"2013-1", "2022-2"}, " Fin del proceso ! \rPeriodos generados: 2013-1\rPeriodos ampliados: 2022-2"},
        {{"", "2022-2, 2023-1"}, " Fin del proceso ! \rPeriodos ampliados: 2022-2, 2023-1"},
        {{"", ""}, "No hay periodos nuevos por generar! "},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(TextoResumenGeneracion(c.resumen), QString::fromUtf8(c.texto));
    }
}

// With the scripted answer 7 only the question is shown. The callback never runs and nothing is
// written.
TEST_F(Generacion, BotonRespondidoNoNoHaceNada)
{
    Ciclos({{2012, 1, 2012, 1}});
    int nuevos = 0;
    GuionRespuestas guion;
    guion.Responde(7);
    GeneraPeriodosConfirmando([&] { ++nuevos; });
    EXPECT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_EQ(nuevos, 0);
    EXPECT_TRUE(Leidos().empty());
}

// The third period written trips a trigger: nothing of the run remains, the user's period
// under the first generated key is exactly as before, one message and no summary.
TEST_F(Generacion, FalloEnElTercerPeriodoNoDejaNadaDeLaCorrida)
{
    // A user exception and a trigger reject the header insert of key 2099-1.
    bd::Consulta(lector_, "CREATE EXCEPTION E_PRUEBA_GENERACION 'PERIODO RECHAZADO POR LA PRUEBA'").ejecuta();
    bd::Consulta(lector_,
                 "CREATE TRIGGER T_PRUEBA_GENERACION FOR PERIODOSCONTEO BEFORE INSERT AS BEGIN "
                 "IF (NEW.CLAVE = '2099-1') THEN EXCEPTION E_PRUEBA_GENERACION; END")
        .ejecuta();
    lector_.cierra();   // the trigger is seen by new statements of the generating connection
    lector_.abre(base_->parametros());

    // The administrative cycles in order are 2097-1 (the user's, extended), 2098-1, 2099-1 and
    // 2100-1. 2099-1 is the third period written, and 2100-1 is never reached.
    Ciclos({{2097, 1, 2097, 1}, {2097, 2, 2097, 1}, {2098, 1, 2098, 1}, {2099, 1, 2099, 1}, {2100, 1, 2100, 1}});
    PeriodoDeUsuario("2097-1", "NOMBRE DEL USUARIO", {{2097, 1}});
    const Periodos antes = Leidos();
    int nuevos = 0;
    GuionRespuestas guion;
    guion.Responde(6).Responde(1);
    GeneraPeriodosConfirmando([&] { ++nuevos; });

    ASSERT_EQ(guion.Preguntas().size(), 2u);
    EXPECT_EQ(guion.Preguntas()[1].Texto, QStringLiteral("Error al actualizar el registro !"));
    // The page is still reset once after the failed run.
    EXPECT_EQ(nuevos, 1);
    EXPECT_EQ(Leidos(), antes);
    std::tm f = FechaHoraDe("2097-1", "FECHA"), h = FechaHoraDe("2097-1", "HORA");
    // std::tm counts years from 1900 and months from 0, so 101, 1, 3 is 2001-02-03. The header's
    // original date and time are intact.
    EXPECT_EQ(std::make_tuple(f.tm_year, f.tm_mon, f.tm_mday, h.tm_hour, h.tm_min, h.tm_sec),
              std::make_tuple(101, 1, 3, 4, 5, 6));
    // The failed run leaves no open transaction on the shared connection.
    EXPECT_FALSE(datos_->DB_Datos.enTransaccion());

    bd::Consulta(lector_, "DROP TRIGGER T_PRUEBA_GENERACION").ejecuta();
    bd::Consulta(lector_, "DROP EXCEPTION E_PRUEBA_GENERACION").ejecuta();
}

// The disk refuses to let the file grow half-way through a generation (a full disk, here a
// file-size limit): nothing of the run stays, and the message says why below its usual text
TEST_F(Generacion, DiscoLlenoMuestraElTextoDelMotor)
{
    // The size limit below applies to this process only, so it cannot stop a server process from
    // writing the file.
    if (BaseDePrueba::contraServidor())
        GTEST_SKIP() << "the server's process writes the file";
    std::vector<Ciclo> muchos;
    // 4000 administrative cycles give 4000 periods, enough writing to need more room than the file
    // now has.
    for (int c = 1; c <= 4000; ++c)
        muchos.push_back({3000 + c, 1, 3000 + c, 1});
    Ciclos(muchos);
    struct stat info {};
    ASSERT_EQ(::stat(base_->archivo().c_str(), &info), 0);
    rlimit antes{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    // With SIGXFSZ ignored, growing past the limit makes the write fail with EFBIG instead of
    // killing the test process.
    const auto senalAntes = std::signal(SIGXFSZ, SIG_IGN);   // the write fails (EFBIG) instead
    rlimit limite = antes;
    // The limit is the file's current size, so any growth of the database file fails.
    limite.rlim_cur = static_cast<rlim_t>(info.st_size);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    GuionRespuestas guion;
    const auto resumen = GeneraPeriodos();
    ::setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, senalAntes);
    EXPECT_EQ(resumen, std::nullopt);
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    const QString texto = guion.Preguntas()[0].Texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Error al actualizar el registro !\r"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("I/O error"))) << texto.toStdString();
    EXPECT_TRUE(Leidos().empty());
}

TEST_F(Generacion, SinConexionAvisaElError)
{
    // With no DatosSistema registered the generation has no connection. It is registered again
    // before the assertions, so a failing one cannot leave the suite without it.
    bd::registraDatosSistema(nullptr);
    GuionRespuestas guion;
    EXPECT_EQ(GeneraPeriodos(), std::nullopt);
    bd::registraDatosSistema(datos_);
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_EQ(guion.Preguntas()[0].Texto, QStringLiteral("Error al actualizar el registro !"));
}

// ---- Enrolment count ----

TEST_F(Generacion, CuentaInscritos)
{
    // P1 counts 2 and P2 counts 1. A1 is active in both cycles of P1 but counts once, and A2
    // counts through its active 2020-2. A3 is dropped in P1 but active in P2.
    Ciclos({{2020, 1, 2020, 1}, {2020, 2, 2020, 1}, {2021, 1, 2021, 1}, {2022, 1, 2022, 1}, {2023, 1, 2023, 1}});
    PeriodoDeUsuario("P1", "", {{2020, 1}, {2020, 2}});
    PeriodoDeUsuario("P2", "", {{2021, 1}});
    PeriodoDeUsuario("VACIO", "", {});
    PeriodoDeUsuario("SINACTIVOS", "", {{2022, 1}});
    // The quote in the key checks that it is bound as a value, not pasted into the SQL text.
    PeriodoDeUsuario("O'X", "", {{2023, 1}});   // a cycle is in one period at most
    Inscribe("A1", 2020, 1, false);             // two cycles of P1: once
    Inscribe("A1", 2020, 2, false);
    Inscribe("A2", 2020, 1, true);   // dropped in one, active in the other: counts
    Inscribe("A2", 2020, 2, false);
    Inscribe("A3", 2020, 2, true);   // dropped everywhere in P1, active in P2
    Inscribe("A3", 2021, 1, false);
    Inscribe("A4", 2022, 1, true);
    // A5's cycle 2019-1 is in no period, so no key counts it.
    Inscribe("A5", 2019, 1, false);   // in no period's cycle
    Inscribe("A6", 2023, 1, false);

    const struct {
        const char *clave;
        int esperado;
    } casos[] = {{"P1", 2}, {"P2", 1}, {"VACIO", 0}, {"SINACTIVOS", 0}, {"NOEXISTE", 0}, {"O'X", 1}, {"", 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.clave);
        EXPECT_EQ(CuentaInscritos(c.clave), c.esperado);
    }
}

}   // namespace
