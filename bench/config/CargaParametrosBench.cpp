// CargaParametros with all 755 keys present as module-1 rows of a real embedded database:
// the part after the query (look-ups, preparation, conversions, rules) and the whole load.
#include "config/Configuracion.h"
#include "config/Parametros.h"
#include "database/DatosSistema.h"
#include "platform/Registro.h"
#include "tests/support/BaseDePrueba.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A plausible value of each kind, so that every conversion runs.
const char *ValorDe(Tipo t)
{
    // Each kind gets one value that its conversion accepts. All the Cn kinds share one
    // 19-character string.
    switch (t) {
    case Tipo::F: return "s";
    case Tipo::FS: return "N";
    case Tipo::T: return "Texto de prueba   ";
    case Tipo::T1: return "x";
    case Tipo::C2:
    case Tipo::C3:
    case Tipo::C4:
    case Tipo::C5:
    case Tipo::C10:
    case Tipo::C15: return "ABCDEFGHIJKLMNOPQRS";
    case Tipo::I: return "2001";
    case Tipo::I1: return "7";
    case Tipo::R: return "1.5";
    case Tipo::D: return "12/31/2005";
    case Tipo::B: return "S";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

// The database gets one module-1, station-0 row per catalog key, through one prepared procedure in
// one transaction. It is committed before the data are registered, so the loads below read every
// key.
struct Entorno {
    QTemporaryDir registro;
    prueba::BaseDePrueba base;
    bd::DatosSistema datos;

    Entorno()
    {
        RedirigeRegistro(registro.path());
        datos.DB_Datos.abre(base.parametros());
        bd::Transaccion t(datos.DB_Datos);
        bd::Procedimiento sp(datos.DB_Datos);
        sp.nombre("CONFIGURACION_AGREGAR");
        sp.prepara();
        for (const ClaveParametro &c : CatalogoClaves) {
            sp.asigna("P_MODULO", 1);
            sp.asigna("P_ESTACION", 0);
            sp.asigna("P_NUMEROPARAMETRO", c.posicion);
            sp.asigna("P_NOMBREPARAMETRO", std::string(c.clave));
            sp.asigna("P_VALOR", ValorDe(c.tipo));
            sp.ejecuta();
        }
        t.confirma();
        bd::registraDatosSistema(&datos);
    }
    // Unregisters the data before datos is destroyed.
    ~Entorno() { bd::registraDatosSistema(nullptr); }
};

Entorno &entorno()
{
    // Built on the first call and shared by all three benchmarks until the program exits.
    static Entorno e;
    return e;
}

void BM_CargaTrasLaConsulta(benchmark::State &state)
{
    entorno();
    // Runs the query once outside the loop, so each iteration times only the look-ups and
    // conversions over rows already fetched.
    AbreVariables();
    for (auto _ : state) {
        CargaDesdeVariables();
        benchmark::DoNotOptimize(Reg_Parametros.VGS);
    }
    state.counters["claves"] = static_cast<double>(CatalogoClaves.size());
}
BENCHMARK(BM_CargaTrasLaConsulta)->Unit(benchmark::kMicrosecond);

void BM_CargaParametrosCompleta(benchmark::State &state)
{
    entorno();
    for (auto _ : state) {
        // Query plus processing; subtracting the first benchmark's time gives roughly the query's
        // share.
        CargaParametros();
        benchmark::DoNotOptimize(Reg_Parametros.VGS);
    }
}
BENCHMARK(BM_CargaParametrosCompleta)->Unit(benchmark::kMillisecond);

void BM_ConsultaDeVariables(benchmark::State &state)
{
    entorno();
    // The query alone, without the conversions.
    for (auto _ : state)
        AbreVariables();
}
BENCHMARK(BM_ConsultaDeVariables)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();
