// Failures of the engine under the thin layer: a damaged file, a server that goes away in the
// middle of a save, an engine message that would quote the values bound to a call. Each one
// must reach the caller as a bd::Error; none may end the program or leave it waiting.
#include "database/BaseDatos.h"
#include "tests/support/BaseDePrueba.h"
#include "tests/support/Relevo.h"

#include <gtest/gtest.h>

#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

using bd::Consulta;
using bd::Procedimiento;
using prueba::BaseDePrueba;
using prueba::Relevo;

namespace {

// Ends the test run with a message if a step never returns (a wait for ever is the fault)
class Vigia {
public:
    explicit Vigia(std::chrono::seconds plazo)
    {
        std::thread([this, plazo] {
            std::unique_lock<std::mutex> l(m_);
            if (!cv_.wait_for(l, plazo, [this] { return fin_; })) {
                std::fprintf(stderr, "FALLA: la base de datos no respondió en %lld s\n",
                             static_cast<long long>(plazo.count()));
                std::_Exit(1);
            }
            hecho_ = true;
            cv_.notify_all();
        }).detach();
    }
    ~Vigia()
    {
        std::unique_lock<std::mutex> l(m_);
        fin_ = true;
        cv_.notify_all();
        cv_.wait(l, [this] { return hecho_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool fin_ = false, hecho_ = false;
};

// The reads of a connection, one by one: each either works or fails with the engine's error
std::string LeeTodo(bd::Conexion &con)
{
    std::string errores;
    for (const char *sql : {"SELECT * FROM CONFIGURACION_OBTEN(0)", "SELECT * FROM PERIODOSCONTEO",
                            "SELECT * FROM PAISES", "SELECT COUNT(*) FROM RDB$RELATIONS"}) {
        try {
            Consulta q(con, sql);
            q.abre();
        } catch (const bd::Error &e) {
            errores += std::string(e.what()) + "\n";
        }
    }
    return errores;
}

// ---- Damaged pages ----

// 64 bytes of 0xAA over each page of the indexes (page type 7), one copy per page: several of
// them make the engine stop with "internal consistency check" at the first read or at the
// close, and after that every statement of the attachment fails.
TEST(ArchivoDanado, CadaPaginaDeIndiceDanadaDaUnErrorYElProgramaSigue)
{
    BaseDePrueba base(BaseDePrueba::Contenido::Demo);
    QFile f(QString::fromStdString(base.archivo()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    const auto byte = [&](int i) { return static_cast<unsigned char>(original[i]); };
    const int tamPagina = byte(16) | (byte(17) << 8);
    ASSERT_GE(tamPagina, 1024);

    int paginas = 0, incoherencias = 0;
    Vigia vigia(std::chrono::seconds(120));
    for (int p = 0; (p + 1) * tamPagina <= original.size(); ++p) {
        if (byte(p * tamPagina) != 7)
            continue;
        ++paginas;
        QByteArray copia = original;
        std::memset(copia.data() + p * tamPagina + 100, 0xAA, 64);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(copia);
        f.close();

        std::string errores;
        bd::Conexion con;
        try {
            con.abre(base.parametros());
            errores = LeeTodo(con);
        } catch (const bd::Error &e) {
            errores = e.what();
        }
        con.cierra();
        EXPECT_FALSE(con.conectada());
        if (errores.find("consistency check") != std::string::npos)
            ++incoherencias;
    }
    EXPECT_GT(paginas, 10);
    EXPECT_GT(incoherencias, 0) << "ninguna copia llegó a un error de coherencia del motor";

    // The same process still opens and reads a sound database
    BaseDePrueba buena(BaseDePrueba::Contenido::Demo);
    bd::Conexion con;
    con.abre(buena.parametros());
    EXPECT_EQ(LeeTodo(con), "");
}

// ---- A detach given up ----

void Marca(const std::string &archivo)
{
    QFile f(QString::fromStdString(archivo));
    [[maybe_unused]] const bool abierto = f.open(QIODevice::WriteOnly);
}

// Run as a process of its own by the test below: opens the damaged copy named in
// TZM_HIJO_ARCHIVO, reads it, closes it and ends the normal way, leaving marks beside it: one
// once the attach returned, one when the layer gave up the detach.
TEST(SeparacionAbandonada, Hijo)
{
    const char *archivo = std::getenv("TZM_HIJO_ARCHIVO");
    if (!archivo)
        GTEST_SKIP() << "solo como proceso hijo de la prueba siguiente";
    bd::Conexion::Parametros p;
    p.servidor = archivo;
    bd::Conexion con;
    try {
        con.abre(p);
        Marca(std::string(archivo) + ".abierta");
        LeeTodo(con);
    } catch (const bd::Error &) {
        Marca(std::string(archivo) + ".abierta");
    }
    con.cierra();
    if (bd::SeparacionAbandonada())
        Marca(std::string(archivo) + ".abandonada");
}

// Bytes of a fixed pseudo-random series over the header of each pointer page of the demo
// database, one copy per page: on several of them the engine's detach never returns and holds
// a lock that the exit handlers of the client library would wait for for ever (on others the
// attach itself never returns: nothing the layer can end, so they are passed over). A process
// whose detach was given up must still end, with its own exit status, and free the file.
TEST(SeparacionAbandonada, ElProcesoTerminaAunqueLaSeparacionNoVuelva)
{
    if (BaseDePrueba::contraServidor())
        GTEST_SKIP() << "el motor embebido: la separación queda en este proceso";
    BaseDePrueba base(BaseDePrueba::Contenido::Demo);
    QFile f(QString::fromStdString(base.archivo()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    const auto byte = [&](int i) { return static_cast<unsigned char>(original[i]); };
    const int tamPagina = byte(16) | (byte(17) << 8);
    ASSERT_GE(tamPagina, 1024);
    const auto existe = [](const std::string &a) { return QFile::exists(QString::fromStdString(a)); };

    int abandonadas = 0;
    for (int p = 0; (p + 1) * tamPagina <= original.size() && abandonadas < 2; ++p) {
        if (byte(p * tamPagina) != 4)
            continue;
        QByteArray copia = original;
        std::uint32_t x = static_cast<std::uint32_t>(p);
        for (int i = 16; i < 80; ++i) {
            x = (x * 1103515245u + 12345u) & 0x7fffffffu;
            copia[p * tamPagina + i] = static_cast<char>((x >> 16) & 0xFF);
        }
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(copia);
        f.close();
        for (const char *m : {".abierta", ".abandonada"})
            std::remove((base.archivo() + m).c_str());

        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            env.emplace_back(*e);
        env.push_back("TZM_HIJO_ARCHIVO=" + base.archivo());
        std::vector<char *> envp;
        for (auto &e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string programa = "/proc/self/exe", filtro = "--gtest_filter=SeparacionAbandonada.Hijo";
        char *argv[] = {programa.data(), filtro.data(), nullptr};
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
        pid_t hijo = 0;
        ASSERT_EQ(posix_spawn(&hijo, programa.c_str(), &acciones, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&acciones);

        // An attach that never returns is passed over after 15 s; then the detach's own time
        // limits and the exit get 45 s
        int estado = 0;
        bool termino = false;
        for (int i = 0; i < 600 && !termino; ++i) {
            termino = waitpid(hijo, &estado, WNOHANG) == hijo;
            if (!termino && i == 150 && !existe(base.archivo() + ".abierta"))
                break;
            if (!termino)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const bool abierta = existe(base.archivo() + ".abierta");
        if (!termino) {
            kill(hijo, SIGKILL);
            waitpid(hijo, &estado, 0);
        }
        if (!abierta)
            continue;
        const bool abandonada = existe(base.archivo() + ".abandonada");
        abandonadas += abandonada ? 1 : 0;
        EXPECT_TRUE(termino) << "el proceso de la página " << p << " no terminó"
                             << (abandonada ? " después de abandonar la separación" : "");
        EXPECT_TRUE(termino && WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "página " << p;
    }
    EXPECT_GT(abandonadas, 0) << "ninguna copia dejó una separación sin respuesta";

    // The file is free again: this process opens the sound database at the same path
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(original);
    f.close();
    bd::Conexion con;
    con.abre(base.parametros());
    EXPECT_EQ(LeeTodo(con), "");
}

// ---- A server that goes away ----

std::size_t FilasDelModulo(bd::Conexion &con, int modulo)
{
    Consulta q(con, "SELECT * FROM CONFIGURACION_OBTEN(:P_MODULO)");
    q.asigna("P_MODULO", modulo);
    q.abre();
    return q.numFilas();
}

// A save in the manner of the campus record (one transaction, a prepared call run many
// times) whose server goes away half-way; then a read on the dead connection. The procedure,
// the transaction and the connection are cleaned up by their destructors.
TEST(ServidorCaido, UnaGrabacionInterrumpidaDaElErrorDelMotorYElProgramaSigue)
{
    if (!BaseDePrueba::contraServidor())
        GTEST_SKIP() << "solo contra el servidor de pruebas";

    BaseDePrueba base(BaseDePrueba::Contenido::Demo);
    bd::Conexion directa;
    directa.abre(base.parametros());
    const std::size_t antes = FilasDelModulo(directa, 1);
    ASSERT_GT(antes, 0u);

    Vigia vigia(std::chrono::seconds(60));
    for (bool despuesLee : {false, true}) {
        std::unique_ptr<Relevo> relevo(Relevo::AlServidorDePrueba());
        ASSERT_NE(relevo, nullptr);
        auto p = base.parametros();
        p.servidor = relevo->destino(base.archivo());
        bd::Conexion con;
        con.abre(p);
        Procedimiento sp(con);
        try {
            bd::Transaccion t(con);
            sp.nombre("CONFIGURACION_BORRAR");
            sp.asigna("P_MODULO", 1);
            sp.ejecuta();
            sp.nombre("CONFIGURACION_AGREGAR");
            sp.prepara();
            for (int n = 1; n <= 40; ++n) {
                if (n == 20)
                    relevo->corta();
                sp.asigna("P_MODULO", 1);
                sp.asigna("P_NUMEROPARAMETRO", n);
                sp.asigna("P_VALOR", "valor");
                sp.ejecuta();
            }
            t.confirma();
            FAIL() << "la grabación debió fallar";
        } catch (const bd::Error &e) {
            EXPECT_NE(std::string(e.what()), "");
        }
        if (despuesLee) {
            EXPECT_THROW(FilasDelModulo(con, 1), bd::Error);
        }
        // sp, then con, go out of scope here with the connection dead
    }

    // Nothing of the broken saves was kept
    EXPECT_EQ(FilasDelModulo(directa, 1), antes);
}

// ---- The connection after a lost server ----

const char *const kEscribe =
    "UPDATE CONFIGURACION SET VALOR = :V WHERE MODULO = 1 AND NOMBREPARAMETRO = 'TZM_CONTEOALU'";

std::string ValorEscrito(bd::Conexion &con)
{
    Consulta q(con,
               "SELECT TRIM(VALOR) AS VALOR FROM CONFIGURACION WHERE MODULO = 1 AND NOMBREPARAMETRO = 'TZM_CONTEOALU'");
    q.abre();
    return q.numFilas() ? q.valor(0, std::size_t{0}).comoTexto() : std::string("(ninguno)");
}

void Escribe(bd::Conexion &con, const std::string &valor)
{
    Consulta q(con, kEscribe);
    q.asigna("V", valor);
    q.ejecuta();
}

bool FallaPorConexionPerdida(const std::function<void()> &f)
{
    try {
        f();
    } catch (const bd::Error &e) {
        return bd::EsConexionPerdida(e);
    }
    return false;
}

class ConexionPerdida : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!BaseDePrueba::contraServidor())
            GTEST_SKIP() << "solo contra el servidor de pruebas";
        relevo_.reset(Relevo::AlServidorDePrueba());
        ASSERT_NE(relevo_, nullptr);
        directa_.abre(base_.parametros());
        auto p = base_.parametros();
        p.servidor = relevo_->destino(base_.archivo());
        con_.abre(p);
        ASSERT_GT(FilasDelModulo(con_, 1), 0u);
    }

    BaseDePrueba base_{BaseDePrueba::Contenido::Demo};
    std::unique_ptr<Relevo> relevo_;
    bd::Conexion directa_, con_;
    Vigia vigia_{std::chrono::seconds(90)};
};

// The server went away while the connection was idle and came back: a read just works (it
// runs again on a new attachment), and so does a transaction, which starts on one
TEST_F(ConexionPerdida, TrasVolverElServidorLeerYGrabarFuncionan)
{
    relevo_->corta();
    relevo_->reanuda();
    EXPECT_GT(FilasDelModulo(con_, 1), 0u);
    relevo_->corta();
    relevo_->reanuda();
    {
        bd::Transaccion t(con_);
        Escribe(con_, "S");
        t.confirma();
    }
    EXPECT_EQ(ValorEscrito(directa_), "S");
    EXPECT_TRUE(con_.conectada());
}

// A write on its own that meets the loss is not run again (whether the server got it cannot
// be known): it fails, and the next one runs on a new attachment
TEST_F(ConexionPerdida, UnaEscrituraSueltaNoSeRepite)
{
    const std::string antes = ValorEscrito(directa_);
    relevo_->corta();
    relevo_->reanuda();
    EXPECT_TRUE(FallaPorConexionPerdida([&] { Escribe(con_, "X"); }));
    EXPECT_EQ(ValorEscrito(directa_), antes);
    Escribe(con_, "Y");
    EXPECT_EQ(ValorEscrito(directa_), "Y");
}

// Cut half-way through a transaction: its write is gone with it, and nothing meant for it runs
// elsewhere (no new attachment, no statement committed on its own) until it is ended, even with
// the server back; the next transaction is stored whole
TEST_F(ConexionPerdida, LaTransaccionCortadaNoSigueEnOtraConexion)
{
    const std::string antes = ValorEscrito(directa_);
    {
        bd::Transaccion t(con_);
        Escribe(con_, "A");
        relevo_->corta();
        EXPECT_TRUE(FallaPorConexionPerdida([&] { Escribe(con_, "B"); }));
        relevo_->reanuda();
        EXPECT_TRUE(FallaPorConexionPerdida([&] { Escribe(con_, "C"); }));
        EXPECT_TRUE(FallaPorConexionPerdida([&] { FilasDelModulo(con_, 1); }));
        EXPECT_TRUE(FallaPorConexionPerdida([&] { t.confirma(); }));
    }
    EXPECT_EQ(ValorEscrito(directa_), antes);
    {
        bd::Transaccion t(con_);
        Escribe(con_, "D");
        t.confirma();
    }
    EXPECT_EQ(ValorEscrito(directa_), "D");
}

// While the server is still away every operation fails at once with the network's error and
// the connection stays connected in the caller's eyes; once it is back, the next one works
TEST_F(ConexionPerdida, MientrasElServidorNoVuelveCadaOperacionFallaSinEsperar)
{
    relevo_->corta();
    for (int intento = 0; intento < 3; ++intento) {
        SCOPED_TRACE(intento);
        EXPECT_THROW(FilasDelModulo(con_, 1), bd::Error);
        EXPECT_THROW(bd::Transaccion t(con_), bd::Error);
        EXPECT_TRUE(con_.conectada());
    }
    relevo_->reanuda();
    EXPECT_GT(FilasDelModulo(con_, 1), 0u);
    con_.cierra();
    EXPECT_FALSE(con_.conectada());
}

// A detach that never returns (the server holds the connection open and answers nothing, as
// the engine does with some damaged files) is given up after a short wait: the close returns
// and the program goes on.
TEST(ServidorCaido, UnaDesconexionSinRespuestaSeAbandona)
{
    if (!BaseDePrueba::contraServidor())
        GTEST_SKIP() << "solo contra el servidor de pruebas";

    BaseDePrueba base(BaseDePrueba::Contenido::Demo);
    std::unique_ptr<Relevo> relevo(Relevo::AlServidorDePrueba());
    ASSERT_NE(relevo, nullptr);
    auto p = base.parametros();
    p.servidor = relevo->destino(base.archivo());
    {
        Vigia vigia(std::chrono::seconds(60));
        bd::Conexion con;
        con.abre(p);
        EXPECT_GT(FilasDelModulo(con, 1), 0u);
        relevo->congela();
        con.cierra();
        EXPECT_FALSE(con.conectada());
    }
    bd::Conexion directa;
    directa.abre(base.parametros());
    EXPECT_GT(FilasDelModulo(directa, 1), 0u);
}

// A call to a server that answers nothing (frozen, or a cable pulled) never returns on its own:
// cut from another thread, it ends with the engine's error, and the close then returns too
TEST(ServidorCaido, UnaLlamadaSinRespuestaSeCortaDesdeOtroHilo)
{
    if (!BaseDePrueba::contraServidor())
        GTEST_SKIP() << "solo contra el servidor de pruebas";

    BaseDePrueba base(BaseDePrueba::Contenido::Demo);
    std::unique_ptr<Relevo> relevo(Relevo::AlServidorDePrueba());
    ASSERT_NE(relevo, nullptr);
    auto p = base.parametros();
    p.servidor = relevo->destino(base.archivo());
    Vigia vigia(std::chrono::seconds(60));
    bd::Conexion con;
    con.abre(p);
    EXPECT_GT(FilasDelModulo(con, 1), 0u);
    relevo->congela();
    std::thread corta([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        con.cancela(true);
    });
    EXPECT_THROW(FilasDelModulo(con, 1), bd::Error);
    corta.join();
    con.cierra();
    EXPECT_FALSE(con.conectada());
}

// The close ends the attachment for real (the engine's handles are reached by hand): the
// engine no longer lists it, and the rolled-back work is not kept
TEST(Cierre, LaConexionCerradaDejaDeExistirEnElMotor)
{
    BaseDePrueba base(BaseDePrueba::Contenido::Demo);
    bd::Conexion testigo;
    testigo.abre(base.parametros());
    const auto conexiones = [&] {
        Consulta q(testigo, "SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0");
        q.abre();
        return q.valor(0, "N").comoEntero();
    };
    const long long antes = conexiones();
    const std::size_t filas = FilasDelModulo(testigo, 1);
    {
        bd::Conexion con;
        con.abre(base.parametros());
        EXPECT_EQ(conexiones(), antes + 1);
        con.iniciaTransaccion();
        Procedimiento sp(con);
        sp.nombre("CONFIGURACION_BORRAR");
        sp.asigna("P_MODULO", 1);
        sp.ejecuta();
        con.cierra();   // in the middle of the transaction, the procedure still prepared
        EXPECT_FALSE(con.conectada());
    }
    EXPECT_EQ(conexiones(), antes);
    EXPECT_EQ(FilasDelModulo(testigo, 1), filas);
}

// ---- What a message shows ----

TEST(MensajeDelMotor, NoMuestraLosValoresEnlazados)
{
    BaseDePrueba base;
    bd::Conexion con;
    con.abre(base.parametros());
    Procedimiento sp(con);
    sp.nombre("CONFIGURACION_AGREGAR");
    const auto agrega = [&] {
        sp.asigna("P_MODULO", 7);
        sp.asigna("P_NUMEROPARAMETRO", 1);
        sp.asigna("P_NOMBREPARAMETRO", "NOMBRE-VISIBLE");
        sp.asigna("P_VALOR", "\x01\xA7\xFEvalor-guardado");
        sp.ejecuta();
    };
    agrega();
    try {
        agrega();   // the same key again
        FAIL() << "debió fallar";
    } catch (const bd::Error &e) {
        const std::string texto = e.what();
        EXPECT_NE(texto.find("PK_CONFIGURACION"), std::string::npos) << texto;
        for (const char *ausente : {"valor-guardado", "NOMBRE-VISIBLE", "P_VALOR", "with :"})
            EXPECT_EQ(texto.find(ausente), std::string::npos) << ausente << " en: " << texto;
    }
}

}   // namespace
