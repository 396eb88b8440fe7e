// The whole connection: TDm_Sistema::Conecta on a copy of the demo database with the embedded
// engine (session directories, attachment, campus record, users list, parameter load,
// certificate clean-up, modules 2 and 3; the earlier attachment is closed first), against
// isql-fb running the same statements from one script in one process of its own (start,
// attachment, the five queries, detachment); and the layer's attachment and detachment against
// the same with the bare client. bench/conecta/mide.sh runs them and prints the ratios.
#include "config/Parametros.h"
#include "database/BaseDatos.h"
#include "platform/Registro.h"
#include "platform/Sistema.h"
#include "startup/Dm_Sistema.h"
#include "tests/support/BaseDePrueba.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <dlfcn.h>

#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

extern char **environ;

namespace {

// What Conecta asks of the database, in its order
const char *const kConsultas = "SELECT * FROM CONFIGURACION_OBTEN(0);\n"
                               "SELECT CLAVE FROM USUARIOS WHERE PERFIL <> 'MAESTRO' ORDER BY CLAVE;\n"
                               "SELECT NUMEROPARAMETRO, NOMBREPARAMETRO, VALOR FROM CONFIGURACION WHERE MODULO = 1;\n"
                               "SELECT * FROM CONFIGURACION_OBTEN(2);\n"
                               "SELECT * FROM CONFIGURACION_OBTEN(3);\n";

struct Entorno {
    QTemporaryDir carpeta;
    prueba::BaseDePrueba base{prueba::BaseDePrueba::Contenido::Demo};
    // The embedded engine opens a file for one process only: isql gets a copy of its own
    prueba::BaseDePrueba baseIsql{prueba::BaseDePrueba::Contenido::Demo};
    std::unique_ptr<TDm_Sistema> dm;
    QString guion;

    Entorno()
    {
        RedirigeRegistro(carpeta.filePath(QStringLiteral("registro")));
        IniciaParametros(carpeta.path().toStdString());
        dm = std::make_unique<TDm_Sistema>();
        QGuiApplication::restoreOverrideCursor();
        DirTrabajo1 = carpeta.filePath(QStringLiteral("QUENDAT1")).toStdString();
        DirTrabajo2 = carpeta.filePath(QStringLiteral("QUENDAT2")).toStdString();
        guion = carpeta.filePath(QStringLiteral("conecta.sql"));
        QFile f(guion);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("no se pudo escribir el guion de isql");
        f.write("CONNECT '" + QByteArray::fromStdString(baseIsql.servidor()) + "' USER 'SYSDBA';\n");
        f.write(kConsultas);
        f.write("QUIT;\n");
    }
};

// Freed before the engine shuts down at exit, not after
std::unique_ptr<Entorno> elEntorno;

Entorno &entorno()
{
    if (!elEntorno)
        elEntorno = std::make_unique<Entorno>();
    return *elEntorno;
}

void BM_Conecta(benchmark::State &state)
{
    Entorno &e = entorno();
    const std::string servidor = e.base.servidor();
    for (auto _ : state) {
        e.dm->Conecta(servidor);
        if (!e.dm->Conectado()) {
            state.SkipWithError("Conecta falló");
            break;
        }
        // A new private directory each time: not kept, so that the next clean-up walks as
        // few directories as in a real run
        state.PauseTiming();
        QDir().rmdir(QString::fromStdString(UneRuta(DirTrabajo2, e.dm->DirPrivado)));
        state.ResumeTiming();
    }
}

// The attachment and detachment alone, for how much of Conecta is the engine's own work
void BM_AbreYCierra(benchmark::State &state)
{
    Entorno &e = entorno();
    e.dm->DB_DatosFotos.cierra();
    e.dm->DB_Datos.cierra();
    bd::Conexion c;
    const bd::Conexion::Parametros p = e.base.parametros();
    for (auto _ : state) {
        c.abre(p);
        c.cierra();
    }
}

// The same attachment and detachment with the bare client (its object interface, the same
// connection parameters), for what the layer adds to them
void BM_AttachDesnudo(benchmark::State &state)
{
    Entorno &e = entorno();
    e.dm->DB_DatosFotos.cierra();
    e.dm->DB_Datos.cierra();
    void *h = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL);
    using Entrada = Firebird::IMaster *(*)();
    auto entrada = h ? reinterpret_cast<Entrada>(dlsym(h, "fb_get_master_interface")) : nullptr;
    if (!entrada) {
        state.SkipWithError("sin libfbclient.so.2");
        return;
    }
    Firebird::IMaster *maestro = entrada();
    Firebird::ThrowStatusWrapper st(maestro->getStatus());
    Firebird::IProvider *proveedor = maestro->getDispatcher();
    const bd::Conexion::Parametros p = e.base.parametros();
    Firebird::IXpbBuilder *dpb = maestro->getUtilInterface()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr,
                                                                            0);
    dpb->insertString(&st, isc_dpb_user_name, p.usuario.c_str());
    dpb->insertString(&st, isc_dpb_password, p.clave.c_str());
    dpb->insertString(&st, isc_dpb_sql_role_name, p.rol.c_str());
    try {
        for (auto _ : state) {
            Firebird::IAttachment *a = proveedor->attachDatabase(&st, p.servidor.c_str(), dpb->getBufferLength(&st),
                                                                 dpb->getBuffer(&st));
            a->detach(&st);
        }
    } catch (const Firebird::FbException &) {
        state.SkipWithError("el cliente falló");
    }
    dpb->dispose();
    proveedor->release();
    st.dispose();
}

void BM_IsqlMismasConsultas(benchmark::State &state)
{
    Entorno &e = entorno();
    const QByteArray guion = QFile::encodeName(e.guion);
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

}   // namespace

BENCHMARK(BM_Conecta)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_AbreYCierra)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_AttachDesnudo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_IsqlMismasConsultas)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    elEntorno.reset();
    return 0;
}
