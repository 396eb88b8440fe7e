// Period generation and enrolment counts on large generated campuses (bench/campus), against
// isql-fb doing the same work from one script in one process of its own.
//
// CuentaInscritos: 1 000 000 enrolments over 10 000 cycles, a 10-cycle period, on an open
// connection; isql runs the same join once (BM_IsqlCuenta/1) and 101 times (/101) in one
// process, so that (t101 - t1) / 100 is the engine's own time per count; the literal
// correlated form (a sub-query per enrolment) is timed once for comparison.
// GeneraPeriodos: 10 000 available cycles in 5 000 administrative cycles, each run on a fresh
// copy (copy and attachment not timed); isql runs a script of the same inserts in one
// transaction (its start and attachment timed, as a user would run it).
// bench/generacion/mide.sh prints the ratios and the plans.
#include "bench/campus/Campus.h"
#include "database/BaseDatos.h"
#include "database/DatosSistema.h"
#include "wizard/Generacion.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

const campus::Tamanos kConteo{10000, 1000, 1000, 10, 1000000, 7};
const campus::Tamanos kGeneracion{10000, 5000, 0, 0, 0, 0};
const std::string kPeriodo = "P000500";

std::string Sustituye(std::string Sql, const std::string &Parametro, const std::string &Literal)
{
    for (std::size_t i = Sql.find(Parametro); i != std::string::npos; i = Sql.find(Parametro))
        Sql.replace(i, Parametro.size(), Literal);
    return Sql;
}

struct Entorno {
    QTemporaryDir dir;
    std::string conteo = dir.filePath(QStringLiteral("conteo.fdb")).toStdString();
    std::string conteoIsql = dir.filePath(QStringLiteral("conteo_isql.fdb")).toStdString();
    std::string genera = dir.filePath(QStringLiteral("genera.fdb")).toStdString();
    bd::DatosSistema datos;
    std::string abierta;

    Entorno()
    {
        campus::CopiaCampus(kConteo, conteo);
        campus::CopiaCampus(kConteo, conteoIsql);
        bd::registraDatosSistema(&datos);
    }
    ~Entorno() { bd::registraDatosSistema(nullptr); }

    void Abre(const std::string &Archivo)
    {
        if (abierta == Archivo && datos.DB_Datos.conectada())
            return;
        datos.DB_Datos.cierra();
        bd::Conexion::Parametros p;
        p.servidor = Archivo;
        datos.DB_Datos.abre(p);
        abierta = Archivo;
    }
    void Cierra()
    {
        datos.DB_Datos.cierra();
        abierta.clear();
    }
    std::string Guion(const char *Nombre) const { return dir.filePath(QString::fromUtf8(Nombre)).toStdString(); }
};
std::unique_ptr<Entorno> elEntorno;
Entorno &entorno()
{
    if (!elEntorno)
        elEntorno = std::make_unique<Entorno>();
    return *elEntorno;
}

void BM_CuentaInscritos(benchmark::State &state)
{
    Entorno &e = entorno();
    e.Abre(e.conteo);
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = CuentaInscritos(kPeriodo));
    state.counters["inscritos"] = n;
}

void BM_IsqlCuenta(benchmark::State &state)
{
    Entorno &e = entorno();
    const std::string consulta = Sustituye(ConsultaCuentaInscritos(), ":P_PERIODO", "'" + kPeriodo + "'") + ";\n";
    std::string cuerpo;
    for (int i = 0; i < state.range(0); ++i)
        cuerpo += consulta;
    const std::string guion = e.Guion("cuenta.sql");
    campus::EscribeGuion(guion, e.conteoIsql, cuerpo);
    for (auto _ : state)
        if (!campus::CorreIsql(guion)) {
            state.SkipWithError("isql-fb falló");
            break;
        }
}

// The count as a correlated sub-query per enrolment: every enrolment is read
void BM_IsqlCuentaCorrelacionada(benchmark::State &state)
{
    Entorno &e = entorno();
    const std::string guion = e.Guion("correlacionada.sql");
    campus::EscribeGuion(guion, e.conteoIsql,
                         "SELECT COUNT(DISTINCT I.MATRICULA) FROM DTZ230D1 I WHERE I.FECHABAJA IS NULL AND "
                         "I.CICLO * 1000 + I.SUBCICLO IN (SELECT P.CICLO * 1000 + P.SUBCICLO FROM "
                         "PERIODOSCONTEO_DET P WHERE P.PERIODO = '"
                             + kPeriodo + "');\n");
    for (auto _ : state)
        if (!campus::CorreIsql(guion)) {
            state.SkipWithError("isql-fb falló");
            break;
        }
}

void BM_GeneraPeriodos(benchmark::State &state)
{
    Entorno &e = entorno();
    std::size_t largo = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.Cierra();
        campus::CopiaCampus(kGeneracion, e.genera);
        e.Abre(e.genera);
        state.ResumeTiming();
        const auto resumen = GeneraPeriodos();
        if (!resumen) {
            state.SkipWithError("GeneraPeriodos falló");
            break;
        }
        largo = resumen->Generados.size() + resumen->Ampliados.size();
    }
    e.Cierra();
    state.counters["resumen"] = static_cast<double>(largo);
}

// The same rows as GeneraPeriodos writes, as plain inserts in one transaction
std::string InsertsDeGeneracion(Entorno &e)
{
    campus::CopiaCampus(kGeneracion, e.genera);
    e.Abre(e.genera);
    bd::Consulta q(e.datos.DB_Datos, ConsultaCiclosPorGenerar());
    q.abre();
    e.Cierra();
    std::string s;
    std::string clave;
    int nr = 0;
    for (q.primero(); !q.fin(); q.siguiente()) {
        const std::string k = std::to_string(q.campo("CICLOA").comoEntero()) + "-"
            + std::to_string(q.campo("SUBCICLOA").comoEntero());
        if (k != clave) {
            clave = k;
            nr = 0;
            s += "INSERT INTO PERIODOSCONTEO (CLAVE, DESCRIPCION, STATUS, FECHA, HORA, MOTIVO) VALUES ('" + k
                + "', 'PERIODO " + k + "', 0, CURRENT_DATE, CURRENT_TIME, '');\n";
        }
        s += "INSERT INTO PERIODOSCONTEO_DET (PERIODO, NR, CICLO, SUBCICLO) VALUES ('" + k + "', "
            + std::to_string(++nr) + ", " + std::to_string(q.campo("CICLO").comoEntero()) + ", "
            + std::to_string(q.campo("SUBCICLO").comoEntero()) + ");\n";
    }
    return s + "COMMIT;\n";
}

void BM_IsqlGenera(benchmark::State &state)
{
    Entorno &e = entorno();
    const std::string guion = e.Guion("genera.sql");
    campus::EscribeGuion(guion, e.genera, InsertsDeGeneracion(e));
    for (auto _ : state) {
        state.PauseTiming();
        campus::CopiaCampus(kGeneracion, e.genera);
        state.ResumeTiming();
        if (!campus::CorreIsql(guion)) {
            state.SkipWithError("isql-fb falló");
            break;
        }
    }
}

}   // namespace

BENCHMARK(BM_CuentaInscritos)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_IsqlCuenta)->Arg(1)->Arg(101)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_IsqlCuentaCorrelacionada)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_GeneraPeriodos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_IsqlGenera)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--planes") {
        Entorno &e = entorno();
        std::printf("%s",
                    campus::PlanIsql(e.conteoIsql,
                                     Sustituye(ConsultaCuentaInscritos(), ":P_PERIODO", "'" + kPeriodo + "'") + ";\n"
                                         + ConsultaCiclosPorGenerar() + ";\n")
                        .c_str());
        elEntorno.reset();
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    elEntorno.reset();
    return 0;
}
