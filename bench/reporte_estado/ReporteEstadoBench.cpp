// The status report on a large generated campus (bench/campus): 1 000 periods of 10 cycles over
// 1 000 000 enrolments.
//
// BM_LlenaTablaReporte builds the row table with one statement each for the periods, the
// counts and the cycle lists; BM_TablaPeriodoAPeriodo builds it period by period (a count, a
// status read and a cycle list per period), and the program checks first that both give the
// same table. BM_IsqlTabla is the floor: isql-fb running the three set-based statements in one
// process of its own. BM_PrimeraPagina is what the user waits for: the shipped template read,
// the report laid out and the preview window showing its first page.
// bench/reporte_estado/mide.sh prints the ratios.
#include "bench/campus/Campus.h"
#include "common/Cp1252.h"
#include "database/BaseDatos.h"
#include "database/DatosSistema.h"
#include "report/Plantilla.h"
#include "report/VistaPrevia.h"
#include "wizard/Generacion.h"
#include "wizard/ReporteEstado.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

const campus::Tamanos kCampus{10000, 1000, 1000, 10, 1000000, 7};

struct Entorno {
    QTemporaryDir dir;
    std::string base = dir.filePath(QStringLiteral("estado.fdb")).toStdString();
    std::string baseIsql = dir.filePath(QStringLiteral("estado_isql.fdb")).toStdString();
    bd::DatosSistema datos;

    Entorno()
    {
        campus::CopiaCampus(kCampus, base);
        campus::CopiaCampus(kCampus, baseIsql);
        bd::registraDatosSistema(&datos);
        bd::Conexion::Parametros p;
        p.servidor = base;
        datos.DB_Datos.abre(p);
    }
    ~Entorno()
    {
        datos.DB_Datos.cierra();
        bd::registraDatosSistema(nullptr);
    }
};
std::unique_ptr<Entorno> elEntorno;
Entorno &entorno()
{
    if (!elEntorno)
        elEntorno = std::make_unique<Entorno>();
    return *elEntorno;
}

// The row table as the template's designers first wrote it: for each period, its count, its
// status and its cycles, each asked on its own
int TablaPeriodoAPeriodo(TReporteEstado &Rep, bd::Conexion &Con)
{
    Rep.Sg_RepEstado.AsignaRenglones(200);
    Rep.Sg_RepEstado.Limpia();
    bd::Consulta periodos(Con, ConsultaPeriodosReporte());
    periodos.abre();
    bd::Consulta ciclos(Con,
                        "SELECT CICLO, SUBCICLO FROM PERIODOSCONTEO_DET WHERE PERIODO = :PERIODO "
                        "ORDER BY CICLO, SUBCICLO");
    int fila = 1;
    auto pon = [&](int c, const QString &t) {
        if (fila >= Rep.Sg_RepEstado.Renglones())
            Rep.Sg_RepEstado.AsignaRenglones(fila + 200);
        Rep.Sg_RepEstado.PonCelda(fila, c, t);
    };
    if (periodos.numFilas() > 0) {
        pon(0, QStringLiteral("[FB]PERIODOS"));
        pon(4, QStringLiteral("NEWPAGE"));
        fila += 2;
    }
    for (periodos.primero(); !periodos.fin(); periodos.siguiente()) {
        const std::string clave = periodos.campo("CLAVE").comoTexto();
        pon(0, QStringLiteral("[FB]Clave"));
        pon(1, QStringLiteral("[FB]Descripción"));
        pon(2, QStringLiteral("[FB]Inscritos"));
        pon(4, QStringLiteral("[FB]Status - Fecha - Hora"));
        ++fila;
        pon(0, QStringLiteral("[FN]") + DeCp1252(clave));
        pon(1, QStringLiteral("[FN]") + DeCp1252(periodos.campo("DESCRIPCION").comoTexto()));
        pon(2, QStringLiteral("[FN]") + QString::number(CuentaInscritos(clave)));
        pon(4, QStringLiteral("[FN]") + TextoStatusPeriodo(clave));
        ++fila;
        ciclos.asigna("PERIODO", clave);
        ciclos.abre();
        for (ciclos.primero(); !ciclos.fin(); ciclos.siguiente()) {
            pon(1,
                QStringLiteral("[FN]%1-%2")
                    .arg(ciclos.campo("CICLO").comoEntero())
                    .arg(ciclos.campo("SUBCICLO").comoEntero()));
            ++fila;
        }
        ++fila;
    }
    return fila;
}

void BM_LlenaTablaReporte(benchmark::State &state)
{
    entorno();
    TReporteEstado rep;
    int n = 0;
    for (auto _ : state)
        n = rep.LlenaTablaReporte();
    state.counters["renglones"] = n;
}

void BM_TablaPeriodoAPeriodo(benchmark::State &state)
{
    Entorno &e = entorno();
    TReporteEstado rep;
    int n = 0;
    for (auto _ : state)
        n = TablaPeriodoAPeriodo(rep, e.datos.DB_Datos);
    state.counters["renglones"] = n;
}

void BM_IsqlTabla(benchmark::State &state)
{
    Entorno &e = entorno();
    const std::string guion = e.dir.filePath(QStringLiteral("tabla.sql")).toStdString();
    campus::EscribeGuion(guion, e.baseIsql,
                         std::string(ConsultaPeriodosReporte()) + ";\n" + ConsultaConteosReporte() + ";\n"
                             + ConsultaCiclosReporte() + ";\n");
    for (auto _ : state)
        if (!campus::CorreIsql(guion)) {
            state.SkipWithError("isql-fb falló");
            break;
        }
}

void BM_PrimeraPagina(benchmark::State &state)
{
    entorno();
    int paginas = 0;
    for (auto _ : state) {
        const reporte::Reporte plantilla = reporte::LeePlantilla(
            QStringLiteral(TZM_FUENTES "/resources/REPORTES/REP_ESTADO_RINS.QR2"));
        TReporteEstado rep;
        reporte::VistaPrevia vista(rep.Compone(plantilla), true);
        vista.resize(1000, 800);
        vista.show();
        QApplication::processEvents();
        vista.repaint();
        paginas = vista.TotalPaginas();
    }
    state.counters["paginas"] = paginas;
}

bool MismaTabla()
{
    Entorno &e = entorno();
    TReporteEstado a, b;
    const int na = a.LlenaTablaReporte(), nb = TablaPeriodoAPeriodo(b, e.datos.DB_Datos);
    if (na != nb)
        return false;
    for (int f = 0; f < na; ++f)
        if (a.Renglon(f) != b.Renglon(f))
            return false;
    return true;
}

}   // namespace

BENCHMARK(BM_LlenaTablaReporte)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_TablaPeriodoAPeriodo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_IsqlTabla)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_PrimeraPagina)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Misma tabla por periodo y de conjunto: %s\n", MismaTabla() ? "sí" : "NO");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    elEntorno.reset();
    return 0;
}
