// The periods page and the lookup dialog on a large campus (20 000 cycles, 10 000 of them in
// periods, 100 000 periods; BasePeriodos.h), with the embedded engine:
// - CargaCiclosDisponibles of the real page (query and filling the list) against the same
//   query through the database layer, and against isql-fb running it in one process
//   (Isql/N runs it N times after one attachment; mide.sh takes the difference per query);
// - the lookup dialog's own steps (opening, search, every page move) for an empty search, a
//   key prefix and a contained text, each against the bare procedure calls it makes through
//   the database layer (Capa/...).
// bench/periodos/mide.sh runs it and prints the ratios and the engine's plans.
#include "bench/periodos/BasePeriodos.h"

#include "ui_Fo_Ayuda.h"

#include "config/Parametros.h"
#include "database/BaseDatos.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Fo_Ayuda.h"
#include "platform/Registro.h"
#include "startup/Dm_Sistema.h"
#include "wizard/Fo_Registrar.h"
#include "wizard/Pa_Periodos.h"
#include "campus/Periodos.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

extern char **environ;

namespace {

const banco::TamanosPeriodos kTamanos{20000, 10000, 100000};

struct Entorno {
    QTemporaryDir carpeta;
    std::string base, baseIsql;
    std::unique_ptr<TDm_Sistema> dm;
    // The wizard window as the program has it around the page and the lookup (its
    // application-wide key filter sees every event of the dialog's steps too)
    std::unique_ptr<TFo_Registrar> registrar;
    std::unique_ptr<TPa_Periodos> periodos;

    Entorno()
    {
        const QString cache = QString::fromStdString(banco::BasePeriodos(kTamanos));
        base = carpeta.filePath(QStringLiteral("PLANTEL.FDB")).toStdString();
        baseIsql = carpeta.filePath(QStringLiteral("ISQL.FDB")).toStdString();
        if (!QFile::copy(cache, QString::fromStdString(base)) || !QFile::copy(cache, QString::fromStdString(baseIsql)))
            throw std::runtime_error("no se pudo copiar la base de la caché");
        RedirigeRegistro(carpeta.filePath(QStringLiteral("registro")));
        IniciaParametros(carpeta.path().toStdString());
        dm = std::make_unique<TDm_Sistema>();
        QApplication::restoreOverrideCursor();
        bd::Conexion::Parametros p;
        p.servidor = base;
        dm->DB_Datos.abre(p);
        registrar = std::make_unique<TFo_Registrar>();
        periodos = std::make_unique<TPa_Periodos>();
        CreaAyuda();
        // A first lookup, closed at once, leaves the dialog's state ready for the moves
        AbreYCierra();
    }

    static void AbreYCierra()
    {
        QTimer::singleShot(0, Fo_Ayuda, [] { Fo_Ayuda->close(); });
        Fo_Ayuda->MuestraAyuda(QStringLiteral("Ayuda de Periodos"), "PERIODOSCONTEO", {});
    }

    // An isql-fb script: attach, then the available-cycles query N times
    QString GuionIsql(int N)
    {
        const QString ruta = carpeta.filePath(QStringLiteral("ciclos%1.sql").arg(N));
        if (!QFile::exists(ruta)) {
            QFile f(ruta);
            if (!f.open(QIODevice::WriteOnly))
                throw std::runtime_error("no se pudo escribir el guion de isql");
            f.write("CONNECT '" + QByteArray::fromStdString(baseIsql) + "' USER 'SYSDBA';\n");
            for (int i = 0; i < N; ++i)
                f.write(QByteArray(ConsultaCiclosDisponibles()) + ";\n");
            f.write("QUIT;\n");
        }
        return ruta;
    }
};

std::unique_ptr<Entorno> elEntorno;

Entorno &entorno()
{
    if (!elEntorno)
        elEntorno = std::make_unique<Entorno>();
    return *elEntorno;
}

// ---- Available cycles ----

void BM_CargaCiclosDisponibles(benchmark::State &state)
{
    Entorno &e = entorno();
    for (auto _ : state)
        e.periodos->CargaCiclosDisponibles();
    state.counters["ciclos"] = static_cast<double>(CiclosDisponibles(e.dm->DB_Datos).size());
}

void BM_CapaCiclosDisponibles(benchmark::State &state)
{
    Entorno &e = entorno();
    for (auto _ : state) {
        bd::Consulta q(e.dm->DB_Datos, ConsultaCiclosDisponibles());
        q.abre();
        benchmark::DoNotOptimize(q.numFilas());
    }
}

void BM_IsqlCiclos(benchmark::State &state)
{
    Entorno &e = entorno();
    const QByteArray guion = QFile::encodeName(e.GuionIsql(static_cast<int>(state.range(0))));
    char programa[] = TZM_ISQL;
    char q[] = "-q", ch[] = "-ch", none[] = "NONE", i[] = "-i";
    char *argv[] = {programa, q, ch, none, i, const_cast<char *>(guion.constData()), nullptr};
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int estado = 0;
        if (posix_spawn(&pid, programa, &acciones, nullptr, argv, environ) != 0 || waitpid(pid, &estado, 0) != pid
            || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
            state.SkipWithError("isql-fb falló");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&acciones);
}

// ---- Lookup ----

struct Busqueda {
    const char *nombre;
    int columna;
    const char *texto;
};
const Busqueda kBusquedas[] = {{"vacia", 0, ""}, {"prefijo", 0, "P05"}, {"contenido", 1, "12"}};

// The search set in the dialog (count and first page), as the user leaves it
void Busca(const Busqueda &B)
{
    Fo_Ayuda->ui()->CB_Campos->setCurrentIndex(B.columna);
    Fo_Ayuda->ui()->Ed_Busqueda->setText(QString::fromLatin1(B.texto));
    Fo_Ayuda->SB_BusquedaClick();
}

// The bare calls: the count, then the page from RegIni
int CuentaCapa(bd::Conexion &C, const Busqueda &B)
{
    bd::Consulta q(C, "Select *\nfrom\n  PERIODOSCONTEO_AYUDA2(:CBUSQUEDA, :BUSCAR)");
    q.asigna("CBUSQUEDA", B.columna);
    q.asigna("BUSCAR", std::string(B.texto));
    q.abre();
    return static_cast<int>(q.valor(0, "NREG").comoEntero());
}

void PaginaCapa(bd::Conexion &C, const Busqueda &B, int RegIni)
{
    bd::Consulta q(C, "Select *\nFrom\n  PERIODOSCONTEO_AYUDA(:REGINI, :CBUSQUEDA, :BUSCAR)");
    q.asigna("REGINI", RegIni);
    q.asigna("CBUSQUEDA", B.columna);
    q.asigna("BUSCAR", std::string(B.texto));
    q.abre();
    benchmark::DoNotOptimize(q.numFilas());
}

enum class Paso { Abre, Busca, Primera, Anterior, Siguiente, Ultima, Media };
const std::pair<Paso, const char *> kPasos[] = {
    {Paso::Abre, "abre"},           {Paso::Busca, "busca"},   {Paso::Primera, "primera"}, {Paso::Anterior, "anterior"},
    {Paso::Siguiente, "siguiente"}, {Paso::Ultima, "ultima"}, {Paso::Media, "media"}};

// Where a move starts and the page it shows (RegIni), for N matches
int Desde(Paso P, int N)
{
    switch (P) {
    case Paso::Anterior: return std::max(N - 17, 1);
    case Paso::Media: return std::max(N / 2 - 18, 1);
    default: return 1;
    }
}
int Hasta(Paso P, int N)
{
    switch (P) {
    case Paso::Anterior: return std::max(N - 17 - 18, 1);
    case Paso::Siguiente: return std::min(19, std::max(N - 17, 1));
    case Paso::Ultima: return std::max(N - 17, 1);
    case Paso::Media: return std::max(N / 2, 1);
    default: return 1;
    }
}

void Dialogo(benchmark::State &state, Busqueda B, Paso P)
{
    Entorno &e = entorno();
    (void)e;
    Busca(B);
    const int n = Fo_Ayuda->NumRegistros;
    for (auto _ : state) {
        switch (P) {
        case Paso::Abre:
            // A lookup over the table anew: count, first page, columns, showing and closing
            state.PauseTiming();
            Fo_Ayuda->TablaActual.clear();
            state.ResumeTiming();
            Entorno::AbreYCierra();
            break;
        case Paso::Busca: Busca(B); break;
        case Paso::Primera: Fo_Ayuda->ToolButton2Click(); break;
        case Paso::Ultima: Fo_Ayuda->ToolButton5Click(); break;
        case Paso::Anterior:
            state.PauseTiming();
            Fo_Ayuda->RegIni = Desde(P, n);
            state.ResumeTiming();
            Fo_Ayuda->ToolButton3Click();
            break;
        case Paso::Siguiente:
        case Paso::Media:
            state.PauseTiming();
            Fo_Ayuda->RegIni = Desde(P, n);
            state.ResumeTiming();
            Fo_Ayuda->ToolButton4Click();
            break;
        }
    }
    if (P == Paso::Abre)
        Busca(B);
    state.counters["NREG"] = n;
    state.counters["RegIni"] = Fo_Ayuda->RegIni;
}

void Capa(benchmark::State &state, Busqueda B, Paso P)
{
    Entorno &e = entorno();
    bd::Conexion &c = e.dm->DB_Datos;
    const int n = CuentaCapa(c, B);
    for (auto _ : state) {
        if (P == Paso::Abre || P == Paso::Busca) {
            CuentaCapa(c, P == Paso::Abre ? kBusquedas[0] : B);
            PaginaCapa(c, P == Paso::Abre ? kBusquedas[0] : B, 1);
        } else {
            PaginaCapa(c, B, Hasta(P, n));
        }
    }
    // The dialog's next benchmark starts from its own search
    state.counters["RegIni"] = Hasta(P, n);
}

void Registra()
{
    auto opciones = [](benchmark::internal::Benchmark *b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
    };
    opciones(benchmark::RegisterBenchmark("BM_CargaCiclosDisponibles", BM_CargaCiclosDisponibles));
    opciones(benchmark::RegisterBenchmark("BM_CapaCiclosDisponibles", BM_CapaCiclosDisponibles));
    opciones(benchmark::RegisterBenchmark("BM_IsqlCiclos", BM_IsqlCiclos)->Arg(0)->Arg(10));
    for (const Busqueda &b : kBusquedas) {
        for (const auto &[paso, nombre] : kPasos) {
            if (paso == Paso::Abre && b.columna + b.texto[0] != 0)
                continue;   // the lookup always opens on the empty search
            const std::string sufijo = std::string(b.nombre) + "/" + nombre;
            opciones(benchmark::RegisterBenchmark(("Dialogo/" + sufijo).c_str(), Dialogo, b, paso));
            opciones(benchmark::RegisterBenchmark(("Capa/" + sufijo).c_str(), Capa, b, paso));
        }
    }
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacionTzm app(argc, argv);
    PreparaFuentes();
    Registra();
    benchmark::Initialize(&argc, argv);
    try {
        entorno();
    } catch (const std::exception &ex) {
        std::fprintf(stderr, "%s\n", ex.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LiberaAyuda();
    elEntorno.reset();
    return 0;
}
