// What the connect step says when a connection fails, and "Probar", on real files and, on the
// server leg, through the Firebird server on 127.0.0.1: each situation gives its hint after the
// connect step's own two lines, and "Probar" shows how far its checks got without touching the
// wizard. The attachment of "Probar" runs in this test program, run again as its child.
#include "tests/wizard/Conexion.h"

#include "startup/Diagnostico.h"

#include "common/Scrambler.h"
#include "config/ClaveSysdba.h"
#include "config/Configuracion.h"

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstring>
#include <functional>
#include <optional>
#include <random>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kFalloConexion = QStringLiteral("Error al conectarse con la Base de Datos \r");
const bool kServidor = prueba::BaseDePrueba::contraServidor();

void Permisos(const QString &Ruta, QFileDevice::Permissions P)
{
    ASSERT_TRUE(QFile::setPermissions(Ruta, P)) << Ruta.toStdString();
}

constexpr QFileDevice::Permissions kTodos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
    | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

// A port of 127.0.0.1 on which nothing listens (taken and let go at once)
int PuertoLibre()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof a;
    int puerto = 9;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &largo) == 0)
        puerto = ntohs(a.sin_port);
    ::close(s);
    return puerto;
}

// Keeps a database open with the embedded engine of another process (isql) until destroyed
class Candado {
public:
    explicit Candado(const QString &Archivo)
    {
        isql_.setProgram(QStringLiteral(TZM_ISQL_FB));
        isql_.setArguments({QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), Archivo});
        isql_.setProcessChannelMode(QProcess::MergedChannels);
        isql_.start();
        isql_.waitForStarted();
        isql_.write("SELECT 'ABIERTA' FROM RDB$DATABASE;\n");
        QByteArray salida;
        while (!salida.contains("ABIERTA") && isql_.waitForReadyRead(10000))
            salida += isql_.readAll();
        abierta_ = salida.contains("ABIERTA");
    }
    ~Candado()
    {
        isql_.closeWriteChannel();
        if (!isql_.waitForFinished(5000))
            isql_.kill();
        isql_.waitForFinished(2000);
    }
    bool abierta() const { return abierta_; }

private:
    QProcess isql_;
    bool abierta_ = false;
};

// What a case leaves for the test: the text typed, and what keeps it in place meanwhile
struct Destino {
    QString escrito;
    std::shared_ptr<Candado> candado;
};

class Diagnostico : public Conexion {
public:
    // For the tables of cases below
    QString Archivo() const { return QString::fromStdString(base_->archivo()); }
    QString DemoEscrita() const { return Demo(); }
    static QString Escrito(const QString &Ruta) { return Servidor(Ruta); }

    QString Ruta(const char *Nombre) const
    {
        return DeCp1252(base_->carpeta()) + QLatin1Char('/') + QLatin1String(Nombre);
    }

    // The demo database in "Año ñ/Acción ó.fdb", readable and writable by the server's user
    QString CopiaConAcentos() const
    {
        const QString carpeta = Ruta("") + QStringLiteral("Año ñ");
        QDir().mkpath(carpeta);
        QFile::setPermissions(carpeta, kTodos | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        const QString r = carpeta + QStringLiteral("/Acción ó.fdb");
        QFile::copy(QString::fromStdString(base_->archivo()), r);
        QFile::setPermissions(r, kTodos);
        return r;
    }

    // The demo database copied under another name, readable and writable by the server's user
    QString CopiaDemo(const char *Nombre) const
    {
        const QString r = Ruta(Nombre);
        QFile::copy(QString::fromStdString(base_->archivo()), r);
        QFile::setPermissions(r, kTodos);
        return r;
    }

    // A Firebird database without the campus objects
    QString BaseAjena() const
    {
        const QString r = Ruta("AJENA.FDB");
        QProcess isql;
        isql.start(QStringLiteral(TZM_ISQL_FB),
                   {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
        isql.waitForStarted();
        isql.write(QStringLiteral("CREATE DATABASE '%1'; COMMIT; EXIT;\n").arg(r).toUtf8());
        isql.closeWriteChannel();
        isql.waitForFinished(30000);
        QFile::setPermissions(r, kTodos);
        return r;
    }
};

// ---- The hint after the connect step's message ----

struct CasoPista {
    const char *nombre;
    std::function<Destino(Diagnostico &)> prepara;
    bd::Causa integrado;   // Ninguna: not on this leg
    bd::Causa servidor;
    const char *clave = nullptr;   // another SYSDBA password for this case
};

Destino Texto(const QString &T)
{
    return {T, nullptr};
}

const CasoPista kCasosPista[] = {
    {"RutaQueNoExiste", [](Diagnostico &d) { return Texto(Diagnostico::Escrito(d.Ruta("no/existe/PLANTEL.FDB"))); },
     bd::Causa::NoEncontrado, bd::Causa::NoAbre},
    {"UnaCarpeta",
     [](Diagnostico &d) {
         QDir().mkpath(d.Ruta("una carpeta"));
         return Texto(Diagnostico::Escrito(d.Ruta("una carpeta")));
     },
     bd::Causa::NoEsBase, bd::Causa::NoEsBase},
    {"ArchivoDeTexto",
     [](Diagnostico &d) {
         QFile f(d.Ruta("notas.txt"));
         f.open(QIODevice::WriteOnly);
         for (int i = 0; i < 2000; ++i)
             f.write("Este archivo no es una base de datos.\n");
         f.close();
         QFile::setPermissions(f.fileName(), kTodos);
         return Texto(Diagnostico::Escrito(f.fileName()));
     },
     bd::Causa::NoEsBase, bd::Causa::NoEsBase},
    {"ArchivoVacio",
     [](Diagnostico &d) {
         QFile f(d.Ruta("VACIO.FDB"));
         f.open(QIODevice::WriteOnly);
         f.close();
         QFile::setPermissions(f.fileName(), kTodos);
         return Texto(Diagnostico::Escrito(f.fileName()));
     },
     bd::Causa::NoEsBase, bd::Causa::NoEsBase},
    // Root reads any file, so the embedded leg checks this case as another user through
    // "Probar" (SinPermisoComoOtroUsuario); the server runs as its own user
    {"SinPermisoDeLectura",
     [](Diagnostico &d) {
         const QString r = d.CopiaDemo("CERRADA.FDB");
         QFile::setPermissions(r, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         return Texto(Diagnostico::Escrito(r));
     },
     bd::Causa::Ninguna, bd::Causa::NoAbre},
    {"PuertoSinServidor",
     [](Diagnostico &d) { return Texto(QStringLiteral("127.0.0.1/%1:").arg(PuertoLibre()) + d.Archivo()); },
     bd::Causa::SinServidor, bd::Causa::SinServidor},
    {"ClaveErronea", [](Diagnostico &d) { return Texto(d.DemoEscrita()); }, bd::Causa::Ninguna,
     bd::Causa::AccesoRechazado, "otra-clave"},
    {"BloqueadaPorOtroUsuario",
     [](Diagnostico &d) {
         const QString r = d.CopiaDemo("OCUPADA.FDB");
         auto candado = std::make_shared<Candado>(r);
         return Destino{Diagnostico::Escrito(r), candado};
     },
     bd::Causa::Bloqueada, bd::Causa::Bloqueada},
    {"BaseQueNoEsDeUnPlantel", [](Diagnostico &d) { return Texto(Diagnostico::Escrito(d.BaseAjena())); },
     bd::Causa::NoEsPlantel, bd::Causa::NoEsPlantel},
    {"OtraEstructuraEnDisco",
     [](Diagnostico &d) {
         const QString r = d.CopiaDemo("ODS11.FDB");
         QFile f(r);
         f.open(QIODevice::ReadWrite);
         f.seek(18);   // the header page's on-disk structure version: 11 of a Firebird file
         f.write(QByteArray("\x0b\x80", 2));
         return Texto(Diagnostico::Escrito(r));
     },
     bd::Causa::VersionDisco, bd::Causa::VersionDisco},
};

class PistaConectar : public Diagnostico, public ::testing::WithParamInterface<CasoPista> {};

TEST_P(PistaConectar, TerceraLineaTrasElMensajeDelPaso)
{
    const CasoPista &caso = GetParam();
    const bd::Causa esperada = kServidor ? caso.servidor : caso.integrado;
    if (esperada == bd::Causa::Ninguna)
        GTEST_SKIP() << "not on this leg";
    if (caso.clave)
        Reg_Parametros.ClaveSysdba = caso.clave;
    const Destino destino = caso.prepara(*this);
    if (destino.candado) {
        ASSERT_TRUE(destino.candado->abierta());
    }
    Muestra();
    Conecta(destino.escrito);
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    const QString texto = guion_.Preguntas()[0].Texto;
    EXPECT_EQ(guion_.Preguntas()[0].Titulo, QStringLiteral("Información"));
    const QString pista = PistaConexion(esperada, destino.escrito);
    ASSERT_FALSE(pista.isEmpty());
    ASSERT_TRUE(texto.startsWith(kFalloConexion)) << texto.toStdString();
    ASSERT_TRUE(texto.endsWith(QLatin1Char('\r') + pista)) << texto.toStdString();
    const QString motor = texto.mid(kFalloConexion.size(), texto.size() - kFalloConexion.size() - pista.size() - 1);
    if (esperada != bd::Causa::NoEsPlantel) {
        // The attachment itself failed: the middle is exactly the engine's text
        bd::Conexion c;
        bd::Conexion::Parametros p;
        p.servidor = QFile::encodeName(destino.escrito).toStdString();
        p.clave = Reg_Parametros.ClaveSysdba;
        try {
            c.abre(p);
            ADD_FAILURE() << "the database opened";
        } catch (const bd::Error &e) {
            EXPECT_EQ(e.causa(), esperada);
            EXPECT_EQ(motor, TextoDeError(e));
        }
    } else {
        EXPECT_FALSE(motor.trimmed().isEmpty());
    }
    EXPECT_FALSE(dm_->Conectado());
    EXPECT_FALSE(ui().BB_Siguiente->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Casos, PistaConectar, ::testing::ValuesIn(kCasosPista),
                         [](const auto &I) { return std::string(I.param.nombre); });

// ---- Unusable files: a message, never an abort, and the wizard goes on ----

// A small file system of its own (tmpfs), to fill it up or make it read-only; unmounted at
// the end. Not mounted where the machine does not allow it (not root, no mount).
class SistemaDeArchivos {
public:
    SistemaDeArchivos(const QString &Punto, const QString &Tamano) : punto_(Punto)
    {
        QDir().mkpath(punto_);
        montado_ = Corre({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                          QStringLiteral("size=%1,mode=0777").arg(Tamano), QStringLiteral("tmpfs"), punto_});
    }
    ~SistemaDeArchivos()
    {
        if (montado_ && QProcess::execute(QStringLiteral("umount"), {punto_}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), punto_});
        QDir().rmdir(punto_);
    }
    bool montado() const { return montado_; }
    bool SoloLectura() { return Corre({QStringLiteral("-o"), QStringLiteral("remount,ro"), punto_}); }

private:
    static bool Corre(const QStringList &Argumentos)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("mount"), Argumentos);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString punto_;
    bool montado_ = false;
};

struct CasoInservible {
    const char *nombre;
    // The path to type, or empty with the reason to skip in Omite
    std::function<Destino(Diagnostico &, std::shared_ptr<SistemaDeArchivos> &, std::string &Omite)> prepara;
    bd::Causa causa;   // the hint the message ends with; Ninguna: the connection may work
    // Through a server, when it differs: the server tells the workstation only its codes, and
    // it cannot look at the file
    std::optional<bd::Causa> causaServidor = std::nullopt;
};

// 64 bytes of 0xAA over every page of the indexes
void DanaIndices(const QString &Ruta)
{
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadWrite))
        return;
    QByteArray datos = f.readAll();
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(datos[i]); };
    const qsizetype pagina = byte(16) | (byte(17) << 8);
    for (qsizetype p = 0; pagina >= 1024 && (p + 1) * pagina <= datos.size(); ++p)
        if (byte(p * pagina) == 7)
            std::memset(datos.data() + p * pagina + 100, 0xAA, 64);
    f.seek(0);
    f.write(datos);
}

const CasoInservible kCasosInservibles[] = {
    // A database cut short is a damaged database (the engine says "File size is less than
    // expected", as it says of a file too short to be one)
    {"Truncada",
     [](Diagnostico &d, auto &, std::string &) {
         const QString r = d.CopiaDemo("TRUNCADA.FDB");
         QFile::resize(r, QFileInfo(r).size() / 3);
         return Texto(Diagnostico::Escrito(r));
     },
     bd::Causa::Danada, bd::Causa::NoEsBase},
    {"CortadaEnLaOctavaPagina",
     [](Diagnostico &d, auto &, std::string &) {
         const QString r = d.CopiaDemo("CORTADA.FDB");
         QFile::resize(r, 8 * 8192);
         return Texto(Diagnostico::Escrito(r));
     },
     bd::Causa::Danada, bd::Causa::NoEsBase},
    // Garbage over a page the attach reads: its flags byte reads as "encrypted"
    {"PaginaConBasura",
     [](Diagnostico &d, auto &, std::string &) {
         const QString r = d.CopiaDemo("BASURA.FDB");
         QFile f(r);
         f.open(QIODevice::ReadWrite);
         f.seek(3 * 8192);
         f.write(QByteArray(8192, '\xff'));
         return Texto(Diagnostico::Escrito(r));
     },
     bd::Causa::Danada},
    {"PaginasDeIndiceDanadas",
     [](Diagnostico &d, auto &, std::string &) {
         const QString r = d.CopiaDemo("DANADA.FDB");
         DanaIndices(r);
         return Texto(Diagnostico::Escrito(r));
     },
     bd::Causa::Danada},
    {"SistemaDeArchivosDeSoloLectura",
     [](Diagnostico &d, auto &sa, std::string &omite) {
         sa = std::make_shared<SistemaDeArchivos>(d.Ruta("solo-lectura"), QStringLiteral("8m"));
         const QString r = d.Ruta("solo-lectura/PLANTEL.FDB");
         if (!sa->montado() || !QFile::copy(d.Archivo(), r) || !QFile::setPermissions(r, kTodos)
             || !sa->SoloLectura()) {
             omite = "no se pudo montar un sistema de archivos propio (mount tmpfs)";
             return Texto({});
         }
         return Texto(Diagnostico::Escrito(r));
     },
     bd::Causa::SinPermiso},
    {"SistemaDeArchivosLleno",
     [](Diagnostico &d, auto &sa, std::string &omite) {
         sa = std::make_shared<SistemaDeArchivos>(d.Ruta("lleno"), QStringLiteral("4m"));
         const QString r = d.Ruta("lleno/PLANTEL.FDB");
         if (!sa->montado() || !QFile::copy(d.Archivo(), r) || !QFile::setPermissions(r, kTodos)) {
             omite = "no se pudo montar un sistema de archivos propio (mount tmpfs)";
             return Texto({});
         }
         QFile relleno(d.Ruta("lleno/relleno"));
         relleno.open(QIODevice::WriteOnly);
         const QByteArray bloque(4096, '\0');
         while (relleno.write(bloque) == bloque.size() && relleno.flush()) {}
         return Texto(Diagnostico::Escrito(r));
     },
     bd::Causa::Ninguna},
};

class ArchivoInservible : public Diagnostico, public ::testing::WithParamInterface<CasoInservible> {};

TEST_P(ArchivoInservible, MensajeClaroYElAsistenteSigue)
{
    const CasoInservible &caso = GetParam();
    const bd::Causa causa = kServidor && caso.causaServidor ? *caso.causaServidor : caso.causa;
    std::shared_ptr<SistemaDeArchivos> sistema;
    std::string omite;
    const Destino destino = caso.prepara(*this, sistema, omite);
    if (!omite.empty())
        GTEST_SKIP() << omite;
    Muestra();
    Conecta(destino.escrito);
    if (causa != bd::Causa::Ninguna || !dm_->Conectado()) {
        ASSERT_EQ(guion_.Preguntas().size(), 1u);
        const QString texto = guion_.Preguntas()[0].Texto;
        EXPECT_TRUE(texto.startsWith(kFalloConexion)) << texto.toStdString();
        EXPECT_GT(texto.size(), kFalloConexion.size() + 10) << texto.toStdString();
        if (causa != bd::Causa::Ninguna) {
            EXPECT_TRUE(texto.endsWith(QLatin1Char('\r') + PistaConexion(causa, destino.escrito)))
                << texto.toStdString();
        }
        EXPECT_FALSE(dm_->Conectado());
        EXPECT_FALSE(dm_->DB_Datos.conectada());
        EXPECT_FALSE(ui().BB_Siguiente->isEnabled());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The same wizard then connects to a sound database
    const std::size_t avisos = guion_.Preguntas().size();
    ConectaDemo();
    EXPECT_EQ(guion_.Preguntas().size(), avisos);
    EXPECT_TRUE(dm_->Conectado());
    EXPECT_TRUE(dm_->DB_Datos.conectada());
    dm_->DB_Datos.cierra();
}

INSTANTIATE_TEST_SUITE_P(Casos, ArchivoInservible, ::testing::ValuesIn(kCasosInservibles),
                         [](const auto &I) { return std::string(I.param.nombre); });

// Every code a damaged copy of a demo database produced (garbage over each page in turn, cuts
// at page boundaries) gets the damaged-file hint
TEST(CausaDe, CodigosDeArchivosDanados)
{
    const struct {
        const char *que;
        std::vector<long> codigos;
        bd::Causa causa;
    } casos[] = {
        {"página que parece cifrada", {335545043}, bd::Causa::Danada},
        {"falta el complemento de cifrado", {335545039}, bd::Causa::Danada},
        {"CHARACTER SET NONE is not defined", {335544509}, bd::Causa::Danada},
        {"tipo de página equivocado", {335544335, 335544650, 335544403}, bd::Causa::Danada},
        {"no es una base", {335544323}, bd::Causa::NoEsBase},
        // The engine's own words for a file too short: the file itself decides (CausaDeFalla)
        {"más corto de lo esperado", {335544344, 335544382}, bd::Causa::NoEsBase},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(bd::CausaDe(c.codigos, 0), c.causa);
    }
}

TEST(PistaConexion, CadaCausaConSuLineaYSoloEllas)
{
    const QString local = QStringLiteral("/datos/PLANTEL.FDB");
    const QString remoto = QStringLiteral("servidor/3051:/datos/PLANTEL.FDB");
    for (bd::Causa c : {bd::Causa::Ninguna, bd::Causa::Otra}) {
        EXPECT_TRUE(PistaConexion(c, local).isEmpty());
        EXPECT_TRUE(PistaConexion(c, remoto).isEmpty());
    }
    for (bd::Causa c : {bd::Causa::NoEncontrado, bd::Causa::NoEsBase, bd::Causa::SinPermiso, bd::Causa::NoAbre,
                        bd::Causa::SinServidor, bd::Causa::AccesoRechazado, bd::Causa::NoEsPlantel, bd::Causa::Danada,
                        bd::Causa::VersionDisco, bd::Causa::Bloqueada}) {
        const QString t = PistaConexion(c, remoto);
        EXPECT_TRUE(t.startsWith(QStringLiteral("Sugerencia: "))) << t.toStdString();
        EXPECT_FALSE(t.contains(QLatin1Char('\r'))) << "one line";
    }
    // The server and the port where they help
    EXPECT_TRUE(
        PistaConexion(bd::Causa::SinServidor, remoto).contains(QStringLiteral("«servidor» por el puerto 3051")));
    EXPECT_TRUE(
        PistaConexion(bd::Causa::SinServidor, QStringLiteral("equipo:/x.fdb")).contains(QStringLiteral("puerto 3050")));
    EXPECT_TRUE(PistaConexion(bd::Causa::SinPermiso, remoto).contains(QStringLiteral("«firebird»")));
}

TEST(SeparaDestino, FormasDeLaRuta)
{
    struct Caso {
        const char *escrito;
        bool remoto;
        const char *host;
        int puerto;
        const char *ruta;
    };
    const Caso casos[] = {
        {"/datos/PLANTEL.FDB", false, "", 3050, "/datos/PLANTEL.FDB"},
        {"/datos/con:dos puntos.fdb", false, "", 3050, "/datos/con:dos puntos.fdb"},
        {"./PLANTEL.FDB", false, "", 3050, "./PLANTEL.FDB"},
        {"C:\\Datos\\PLANTEL.GDB", false, "", 3050, "C:\\Datos\\PLANTEL.GDB"},
        {"servidor:/datos/PLANTEL.FDB", true, "servidor", 3050, "/datos/PLANTEL.FDB"},
        {"127.0.0.1/3061:/datos/PLANTEL.FDB", true, "127.0.0.1", 3061, "/datos/PLANTEL.FDB"},
        {"servidor/gds_db:/datos/PLANTEL.FDB", true, "servidor", 3050, "/datos/PLANTEL.FDB"},
        {"PLANTEL.FDB", false, "", 3050, "PLANTEL.FDB"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.escrito);
        const DestinoBase d = SeparaDestino(QString::fromUtf8(c.escrito));
        EXPECT_EQ(d.remoto, c.remoto);
        EXPECT_EQ(d.host, QString::fromUtf8(c.host));
        EXPECT_EQ(d.puerto, c.puerto);
        EXPECT_EQ(d.ruta, QString::fromUtf8(c.ruta));
    }
}

// ---- "Probar" ----

// Everything of the wizard that "Probar" must leave as it found it
struct Estado {
    int paso;
    bool conectado, abierta, siguiente, anterior, alias;
    QString ruta, nombre, cancelar, directorio;
    std::optional<QByteArray> servidores;
    bool pagina1;

    bool operator==(const Estado &) const = default;
};

// Marks of the message's lines: "+" a tick, "-" a cross
QString Marcas(const QString &Texto)
{
    QString m;
    for (const QString &l : Texto.split(QLatin1Char('\r'))) {
        if (l.startsWith(QStringLiteral("✔ ")))
            m += QLatin1Char('+');
        else if (l.startsWith(QStringLiteral("✘ ")))
            m += QLatin1Char('-');
    }
    return m;
}

struct CasoProbar {
    const char *nombre;
    std::function<Destino(Diagnostico &)> prepara;
    const char *integrado;   // marks expected; nullptr: not on this leg
    const char *servidor;
    std::optional<bd::Causa> pista;   // the hint the last line ends with, on both legs
    const char *contiene = nullptr;   // a text the message holds
    const char *clave = nullptr;
    std::optional<bd::Causa> pistaServidor = std::nullopt;   // the hint on the server leg only
};

const CasoProbar kCasosProbar[] = {
    {"BaseDelPlantel", [](Diagnostico &d) { return Texto(d.DemoEscrita()); }, "+++++", "++++", std::nullopt},
    // Accented letters and blanks in folder and file names: the child opens what "Conectar"
    // opens (it never set its locale, and the client refused such names in the "C" locale)
    {"RutaConAcentosYBlancos", [](Diagnostico &d) { return Texto(Diagnostico::Escrito(d.CopiaConAcentos())); }, "+++++",
     "++++", std::nullopt},
    {"RutaQueNoExiste", [](Diagnostico &d) { return Texto(Diagnostico::Escrito(d.Ruta("no/existe.fdb"))); }, "-", "++-",
     std::nullopt, "existe", nullptr, bd::Causa::NoAbre},
    {"UnaCarpeta",
     [](Diagnostico &d) {
         QDir().mkpath(d.Ruta("carpeta"));
         return Texto(Diagnostico::Escrito(d.Ruta("carpeta")));
     },
     "+-", "++-", std::nullopt, nullptr, nullptr, bd::Causa::NoEsBase},
    {"ArchivoDeTexto",
     [](Diagnostico &d) {
         QFile f(d.Ruta("notas.txt"));
         f.open(QIODevice::WriteOnly);
         for (int i = 0; i < 2000; ++i)
             f.write("Este archivo no es una base de datos.\n");
         f.close();
         QFile::setPermissions(f.fileName(), kTodos);
         return Texto(Diagnostico::Escrito(f.fileName()));
     },
     "+++-", "++-", bd::Causa::NoEsBase},
    {"PuertoSinServidor",
     [](Diagnostico &d) { return Texto(QStringLiteral("127.0.0.1/%1:").arg(PuertoLibre()) + d.Archivo()); }, "+-", "+-",
     bd::Causa::SinServidor},
    {"ServidorDesconocido", [](Diagnostico &) { return Texto(QStringLiteral("servidor.invalid:/datos/PLANTEL.FDB")); },
     "-", "-", std::nullopt, "No se encuentra el servidor «servidor.invalid»"},
    {"ClaveErronea", [](Diagnostico &d) { return Texto(d.DemoEscrita()); }, nullptr, "++-", bd::Causa::AccesoRechazado,
     nullptr, "otra-clave"},
    {"BloqueadaPorOtroUsuario",
     [](Diagnostico &d) {
         const QString r = d.CopiaDemo("OCUPADA.FDB");
         return Destino{Diagnostico::Escrito(r), std::make_shared<Candado>(r)};
     },
     "+++-", "++-", bd::Causa::Bloqueada},
    {"BaseQueNoEsDeUnPlantel", [](Diagnostico &d) { return Texto(Diagnostico::Escrito(d.BaseAjena())); }, "++++-",
     "+++-", bd::Causa::NoEsPlantel},
    // Pages overwritten with noise: whatever the engine does with them happens in the child
    {"ArchivoDanado",
     [](Diagnostico &d) {
         const QString r = d.CopiaDemo("DANADA.FDB");
         QFile f(r);
         f.open(QIODevice::ReadWrite);
         std::mt19937 azar(17);
         QByteArray ruido(20 * 4096, '\0');
         for (char &c : ruido)
             c = static_cast<char>(azar());
         f.seek(3 * 4096);
         f.write(ruido);
         return Texto(Diagnostico::Escrito(r));
     },
     "+++-", nullptr, std::nullopt, "dañado"},
};

class Probar : public Diagnostico, public ::testing::WithParamInterface<CasoProbar> {
protected:
    QPushButton *BB_Probar() { return registrar_->findChild<QPushButton *>(QStringLiteral("BB_Probar")); }

    Estado Toma()
    {
        std::optional<QByteArray> servidores;
        QFile f(ArchivoServidores());
        if (f.open(QIODevice::ReadOnly))
            servidores = f.readAll();
        return {registrar_->Paso(),
                dm_->Conectado(),
                dm_->DB_Datos.conectada(),
                ui().BB_Siguiente->isEnabled(),
                ui().BB_Anterior->isEnabled(),
                ui().Ed_AliasServer->isEnabled(),
                ui().CB_DirDat->currentText(),
                ui().Ed_AliasServer->text(),
                ui().BB_Cancelar->text(),
                QDir::currentPath(),
                servidores,
                ui().Pa_Datos1->isVisible()};
    }
};

TEST_P(Probar, UnaLineaPorComprobacionHastaLaPrimeraQueFalla)
{
    const CasoProbar &caso = GetParam();
    const char *marcas = kServidor ? caso.servidor : caso.integrado;
    if (!marcas)
        GTEST_SKIP() << "not on this leg";
    // Connected first to another copy, named, "Siguiente" on: "Probar" must leave all of it as
    // it is (the embedded engine keeps other processes out of the database it holds open)
    const QString conectada = Escrito(CopiaDemo("CONECTADA.FDB"));
    EscribeArchivoServidores(ArchivoServidores(), {{"DEMO", ACp1252(conectada)}});
    Muestra();
    ConectaComo(conectada, QStringLiteral("DEMO"));
    ASSERT_TRUE(dm_->Conectado());
    if (caso.clave)
        Reg_Parametros.ClaveSysdba = caso.clave;
    const Destino destino = caso.prepara(*this);
    if (destino.candado) {
        ASSERT_TRUE(destino.candado->abierta());
    }
    ui().CB_DirDat->setEditText(destino.escrito);
    const Estado antes = Toma();

    ASSERT_NE(BB_Probar(), nullptr);
    QTest::mouseClick(BB_Probar(), Qt::LeftButton);

    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    const QString texto = guion_.Preguntas()[0].Texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Prueba de conexión con ") + destino.escrito + QStringLiteral("\r\r")));
    EXPECT_EQ(Marcas(texto), QString::fromLatin1(marcas)) << texto.toStdString();
    const std::optional<bd::Causa> pista = kServidor && caso.pistaServidor ? caso.pistaServidor : caso.pista;
    if (pista) {
        EXPECT_TRUE(texto.endsWith(QLatin1Char('\r') + PistaConexion(*pista, destino.escrito))) << texto.toStdString();
    }
    if (caso.contiene) {
        EXPECT_TRUE(texto.contains(QString::fromUtf8(caso.contiene))) << texto.toStdString();
    }
    if (!Reg_Parametros.ClaveSysdba.empty()) {
        EXPECT_FALSE(texto.contains(DeCp1252(Reg_Parametros.ClaveSysdba)));
    }
    EXPECT_TRUE(Toma() == antes);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Casos, Probar, ::testing::ValuesIn(kCasosProbar),
                         [](const auto &I) { return std::string(I.param.nombre); });

// ---- The SYSDBA password from each of its places ----

struct CasoClave {
    const char *nombre;
    const char *archivo;        // the .VAR file written in the start-up folder, nullptr: none
    bool cifrar;                // the password in it scrambled (IBPASSENC as RegistraClave writes it)
    bool correcta;              // the server's password, or another one
    bool ajuste;                // CLAVESYSDBA set to the server's password as well
    OrigenClave::Tipo origen;   // the place the hint must name
    bool ilegible = false;      // the file's own message, on both legs, nothing sent
};

const CasoClave kCasosClave[] = {
    {"IBPASSENC", "IBPASSENC", true, true, true, OrigenClave::IBPASSENC},
    {"IBPass", "IBPass", false, true, false, OrigenClave::IBPass},
    {"AjusteCLAVESYSDBA", nullptr, false, true, true, OrigenClave::Ajuste},
    {"IBPassErronea", "IBPass", false, false, true, OrigenClave::IBPass},
    {"IBPASSENCErronea", "IBPASSENC", true, false, false, OrigenClave::IBPASSENC},
    // The obvious mistake: the password written in IBPASSENC.VAR as it is, IBPass.VAR ignored
    {"IBPASSENCSinCifrar", "IBPASSENC", false, true, false, OrigenClave::IBPASSENC, true},
};

class ClaveDeLaEstacion : public Diagnostico, public ::testing::WithParamInterface<CasoClave> {
protected:
    void TearDown() override
    {
        Reg_OrigenClave = {};
        Diagnostico::TearDown();
    }
};

// Read at program start from the start-up folder, then "Conectar" and "Probar": the right
// password connects, a wrong one is refused by the server with a hint naming where it came
// from, and an IBPASSENC.VAR that does not unscramble is named before anything is sent
TEST_P(ClaveDeLaEstacion, ConectarYProbarNombranSuLugar)
{
    const CasoClave &caso = GetParam();
    // The embedded leg has no password of its own: any one does
    const std::string buena = kServidor ? base_->parametros().clave : std::string("clave-integrada");
    const std::string clave = caso.correcta ? buena : std::string("otra-clave");
    const QString inicio = Ruta("inicio");
    ASSERT_TRUE(QDir().mkpath(inicio));
    const std::string carpeta = ACp1252(inicio);
    if (caso.archivo) {
        if (caso.cifrar && caso.correcta) {
            EscribeClaveCifrada(carpeta, clave);
        } else {
            QFile f(inicio + QLatin1Char('/') + QLatin1String(caso.archivo) + QStringLiteral(".VAR"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromStdString((caso.cifrar ? ScrambleValue(clave) : clave) + "\r\n"));
        }
    }
    if (caso.ilegible) {
        // IBPass.VAR beside it, right, is not read
        QFile f(inicio + QStringLiteral("/IBPass.VAR"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(buena));
    }
    if (caso.ajuste)
        Entorno(AjusteClaveSysdba, QString::fromStdString(buena));
    IniciaParametros(carpeta);
    ASSERT_EQ(Reg_OrigenClave.tipo, caso.origen);
    EXPECT_EQ(Reg_OrigenClave.ilegible, caso.ilegible);
    if (!caso.ilegible) {
        EXPECT_EQ(Reg_Parametros.ClaveSysdba, clave);
    }
    const QString lugar = LugarDeLaClave();
    if (caso.archivo) {
        EXPECT_TRUE(lugar.contains(inicio + QLatin1Char('/') + QLatin1String(caso.archivo) + QStringLiteral(".VAR")))
            << lugar.toStdString();
    } else {
        // Where the files were looked for, and the setting that gave it
        EXPECT_TRUE(lugar.contains(QStringLiteral("«%1»").arg(inicio))
                    && lugar.contains(QLatin1String(AjusteClaveSysdba)))
            << lugar.toStdString();
    }

    // Only a server checks the password: the embedded engine opens with any
    const bool conecta = !caso.ilegible && (caso.correcta || !kServidor);
    const QString demo = Demo();
    Muestra();
    Conecta(demo);
    EXPECT_EQ(dm_->Conectado(), conecta);
    std::vector<QString> textos = Textos();
    if (conecta) {
        EXPECT_TRUE(textos.empty()) << (textos.empty() ? std::string() : textos[0].toStdString());
    } else {
        ASSERT_EQ(textos.size(), 1u);
        const QString esperado = caso.ilegible ? kFalloConexion + ClaveIlegible()
                                               : QLatin1Char('\r') + PistaConexion(bd::Causa::AccesoRechazado, demo);
        EXPECT_TRUE(textos[0].startsWith(kFalloConexion) && textos[0].endsWith(esperado)) << textos[0].toStdString();
        EXPECT_TRUE(textos[0].contains(lugar) || caso.ilegible) << textos[0].toStdString();
        EXPECT_FALSE(textos[0].contains(QString::fromStdString(clave))) << textos[0].toStdString();
    }

    // "Probar" says the same in its last line, the child naming the same place
    ui().CB_DirDat->setEditText(demo);
    QTest::mouseClick(registrar_->findChild<QPushButton *>(QStringLiteral("BB_Probar")), Qt::LeftButton);
    textos = Textos();
    ASSERT_FALSE(textos.empty());
    const QString prueba = textos.back();
    if (conecta) {
        EXPECT_FALSE(prueba.contains(QStringLiteral("✘"))) << prueba.toStdString();
    } else {
        const QString ultima = caso.ilegible ? ClaveIlegible() : PistaConexion(bd::Causa::AccesoRechazado, demo);
        EXPECT_TRUE(prueba.endsWith(ultima)) << prueba.toStdString();
        EXPECT_FALSE(prueba.contains(QString::fromStdString(clave))) << prueba.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, ClaveDeLaEstacion, ::testing::ValuesIn(kCasosClave),
                         [](const auto &I) { return std::string(I.param.nombre); });

// A password file written by RegistraClave: only its owner and the owner's group read it, the
// password is not in it, and a password the client could not send is refused leaving the old
// file as it was
TEST(RegistraClave, EscribeCifradaYRechazaLoQueNoSePuedeEnviar)
{
    QTemporaryDir dir;
    const std::string carpeta = ACp1252(dir.path());
    EscribeClaveCifrada(carpeta, "Clave 2024!");
    const QString archivo = dir.filePath(QStringLiteral("IBPASSENC.VAR"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenido = f.readAll();
    f.close();
    EXPECT_FALSE(contenido.contains("Clave"));
    EXPECT_TRUE(contenido.endsWith("\r\n"));
    EXPECT_EQ(QFile::permissions(archivo)
                  & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::WriteGroup),
              QFileDevice::Permissions());
    IniciaParametros(carpeta);
    EXPECT_EQ(Reg_Parametros.ClaveSysdba, "Clave 2024!");
    EXPECT_EQ(Reg_OrigenClave.tipo, OrigenClave::IBPASSENC);
    EXPECT_FALSE(Reg_OrigenClave.ilegible);
    for (const char *mala : {"",
                             "contrase\xf1"
                             "a",
                             "con \"comillas\"", "tab\tulador"}) {
        SCOPED_TRACE(mala);
        EXPECT_THROW(EscribeClaveCifrada(carpeta, mala), std::runtime_error);
        QFile g(archivo);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        EXPECT_EQ(g.readAll(), contenido);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("IBPASSENC.VAR")});
    Reg_OrigenClave = {};
}

// "Conectar" on a path with accents and blanks, from a process still in the "C" locale (run
// with LANG unset): the layer reads file names as UTF-8 whatever the locale said
TEST_F(Diagnostico, ConectarConAcentosEnLaRuta)
{
    const QString ruta = Escrito(CopiaConAcentos());
    const std::string antes = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    Muestra();
    Conecta(ruta);
    std::setlocale(LC_CTYPE, antes.c_str());
    EXPECT_TRUE(guion_.Preguntas().empty())
        << (guion_.Preguntas().empty() ? std::string() : guion_.Preguntas()[0].Texto.toStdString());
    EXPECT_TRUE(dm_->Conectado());
    EXPECT_TRUE(dm_->DB_Datos.conectada());
    dm_->DB_Datos.cierra();
}

// The database the wizard holds open: the embedded engine would keep the child out of it
TEST_F(Probar, LaBaseConectadaEnEsteAsistente)
{
    Muestra();
    ConectaComo(Demo(), QStringLiteral("DEMO"));
    ASSERT_TRUE(dm_->Conectado());
    const Estado antes = Toma();
    QTest::mouseClick(BB_Probar(), Qt::LeftButton);
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    const QString texto = guion_.Preguntas()[0].Texto;
    EXPECT_EQ(Marcas(texto), kServidor ? QStringLiteral("++++") : QStringLiteral("+++++")) << texto.toStdString();
    EXPECT_EQ(texto.contains(QStringLiteral("abierta en este asistente")), !kServidor) << texto.toStdString();
    EXPECT_TRUE(Toma() == antes);
    EXPECT_TRUE(dm_->DB_Datos.conectada());
}

TEST_F(Probar, SinRutaLaPideYNoPruebaNada)
{
    Muestra();
    const Estado antes = Toma();
    QTest::mouseClick(BB_Probar(), Qt::LeftButton);
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    EXPECT_EQ(guion_.Preguntas()[0].Texto, QStringLiteral(" ¡Indique la ruta de la base de datos! "));
    EXPECT_TRUE(Toma() == antes);
    EXPECT_FALSE(dm_->Conectado());
}

TEST_F(Probar, JuntoAConectarYEnElOrdenDelTabulador)
{
    Muestra();
    QPushButton *probar = BB_Probar();
    ASSERT_NE(probar, nullptr);
    EXPECT_EQ(probar->text(), QStringLiteral("Probar"));
    EXPECT_TRUE(probar->isVisible());
    EXPECT_EQ(probar->geometry().top(), ui().BB_Conectar->geometry().top());
    EXPECT_GT(probar->geometry().left(), ui().BB_Conectar->geometry().right());
    // The next control Tab reaches (labels are in the chain, but take no focus)
    QWidget *siguiente = ui().Button1->nextInFocusChain();
    while (siguiente != ui().Button1 && !(siguiente->focusPolicy() & Qt::TabFocus))
        siguiente = siguiente->nextInFocusChain();
    EXPECT_EQ(siguiente, probar) << siguiente->objectName().toStdString();
}

// What becomes of the child: it hangs, it crashes, it answers nonsense, it cannot start
TEST_F(Probar, ElHijoQueFallaNoDerribaAlAsistente)
{
    const QString propio = QCoreApplication::applicationFilePath();
    struct Caso {
        const char *nombre;
        ProgramaPrueba programa;
        const char *contiene;
    };
    const Caso casos[] = {
        {"SeCuelga",
         {QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 2000, 3000},
         "La base de datos no respondió en 2 segundos: el archivo parece dañado."},
        {"SeDetiene",
         {propio, {QStringLiteral("--tzm-prueba-aborta")}, 15000, 3000},
         "El motor de la base de datos se detuvo al abrir el archivo: el archivo parece dañado."},
        {"RespondeOtraCosa",
         {QStringLiteral("/bin/echo"), {QStringLiteral("hola")}, 15000, 3000},
         "La prueba de la base de datos terminó sin respuesta"},
        {"NoArranca",
         {carpeta_.filePath(QStringLiteral("no-existe")), {}, 15000, 3000},
         "No se pudo iniciar la prueba de la base de datos"},
    };
    const QString archivo = QString::fromStdString(base_->archivo());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QElapsedTimer reloj;
        reloj.start();
        const std::vector<PasoPrueba> pasos = PruebaConexion(archivo, Reg_Parametros.ClaveSysdba, c.programa);
        ASSERT_EQ(pasos.size(), 4u);
        EXPECT_TRUE(pasos[2].bien);
        EXPECT_FALSE(pasos[3].bien);
        EXPECT_TRUE(pasos[3].texto.startsWith(QString::fromUtf8(c.contiene))) << pasos[3].texto.toStdString();
        EXPECT_LT(reloj.elapsed(), 12000);
    }
}

// The first line of a local path's check names what it found: a file, or a path (a folder)
TEST(PruebaConexion, LaPrimeraLineaNombraLoQueHay)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString archivo = carpeta.filePath(QStringLiteral("PLANTEL.FDB"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString subcarpeta = carpeta.filePath(QStringLiteral("datos.fdb"));
    ASSERT_TRUE(QDir().mkpath(subcarpeta));
    // No child runs: the checks of these cases end before the attachment, or it cannot start
    const ProgramaPrueba ninguno{carpeta.filePath(QStringLiteral("no-existe")), {}, 15000, 3000};
    struct Caso {
        QString ruta;
        bool existe;
        QString primera;
    };
    const std::vector<Caso> casos = {
        {archivo, true, QStringLiteral("El archivo existe: ") + archivo},
        {subcarpeta, true, QStringLiteral("La ruta existe: ") + subcarpeta},
        {carpeta.path(), true, QStringLiteral("La ruta existe: ") + carpeta.path()},
        {carpeta.filePath(QStringLiteral("no.fdb")), false,
         QStringLiteral("El archivo no existe: ") + carpeta.filePath(QStringLiteral("no.fdb"))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        const std::vector<PasoPrueba> pasos = PruebaConexion(c.ruta, {}, ninguno);
        ASSERT_FALSE(pasos.empty());
        EXPECT_EQ(pasos[0].bien, c.existe);
        EXPECT_EQ(pasos[0].texto, c.primera);
    }
}

// As root the embedded engine reads any file: the attachment runs as "nobody" instead, through
// runuser, and the child names the user it ran as
TEST_F(Probar, SinPermisoComoOtroUsuario)
{
    if (kServidor)
        GTEST_SKIP() << "the server leg checks this through the server's own user";
    if (::geteuid() != 0 || !QFileInfo::exists(QStringLiteral("/usr/sbin/runuser")))
        GTEST_SKIP() << "needs root and runuser";
    const QString archivo = CopiaDemo("CERRADA.FDB");
    Permisos(archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A lock folder that the other user may write; the rest of the chain is open to it
    const QString bloqueo = Ruta("bloqueo");
    ASSERT_TRUE(QDir().mkpath(bloqueo));
    Permisos(bloqueo, kTodos | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    Entorno("FIREBIRD_LOCK", bloqueo);
    ProgramaPrueba otro;
    otro.programa = QStringLiteral("/usr/sbin/runuser");
    otro.argumentos = {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                       QCoreApplication::applicationFilePath(), QString::fromLatin1(ArgumentoPrueba)};
    const std::vector<PasoPrueba> pasos = PruebaConexion(archivo, Reg_Parametros.ClaveSysdba, otro);
    ASSERT_EQ(pasos.size(), 4u);
    EXPECT_EQ(Marcas(TextoPrueba(pasos)), QStringLiteral("+++-"));
    EXPECT_TRUE(
        pasos[3].texto.endsWith(QStringLiteral("\rSugerencia: el usuario «nobody», con el que corre este programa, "
                                               "no puede leer y escribir el archivo. Dele permiso de lectura y "
                                               "escritura sobre el archivo y su carpeta.")))
        << pasos[3].texto.toStdString();
    EXPECT_TRUE(pasos[3].texto.contains(QStringLiteral("Permission denied"))) << "the engine's own text";
}

}   // namespace
