// Backup and restore through the engine's backup service, and the command that schedules them:
// a backup taken while another connection writes restores into a new file equal, table by
// table, to what was stored when it began; a damaged backup, a restore over an existing or open
// file, are refused with a message and leave nothing behind. On both legs: the embedded engine
// and the loopback server (then the files are the server's, here on the same machine).
#include "database/BaseDatos.h"
#include "database/Respaldos.h"
#include "tests/support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using bd::Consulta;
using prueba::BaseDePrueba;

namespace {

const bool kServidor = BaseDePrueba::contraServidor();

// What a user types for a file of this machine on this leg
std::string Destino(const std::string &Ruta)
{
    const char *host = std::getenv("TZM_PRUEBA_SERVIDOR");
    return host && *host ? std::string(host) + ":" + Ruta : Ruta;
}

void Ejecuta(bd::Conexion &c, const std::string &Sql)
{
    Consulta q(c, Sql);
    q.ejecuta();
}

// Every row of a table, in key order, as text
std::vector<std::string> Filas(bd::Conexion &c, const std::string &Tabla, const std::string &Orden)
{
    Consulta q(c, "SELECT * FROM " + Tabla + " ORDER BY " + Orden);
    q.abre();
    std::vector<std::string> filas;
    for (std::size_t i = 0; i < q.numFilas(); ++i) {
        std::string f;
        for (std::size_t k = 0; k < q.columnas().size(); ++k)
            f += (q.valor(i, k).esNulo() ? std::string("<nulo>") : q.valor(i, k).comoTexto()) + "|";
        filas.push_back(f);
    }
    return filas;
}

// The files in a folder, by name
std::string Archivos(const QString &Carpeta)
{
    return QDir(Carpeta).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
}

struct Tabla {
    const char *nombre;
    const char *orden;
};
const Tabla kTablas[] = {{"CONFIGURACION", "MODULO, ESTACION, NUMEROPARAMETRO"},
                         {"REGIMENFISCAL", "RFC, NR"},
                         {"PERIODOSCONTEO", "CLAVE"},
                         {"PERIODOSCONTEO_DET", "PERIODO, NR"}};

class Respaldo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta_.isValid());
        // The server writes the files as its own user
        QFile::setPermissions(carpeta_.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
                                  | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
        con_.abre(base_.parametros());
        // A campus record, regimes, periods and cycles to compare
        Ejecuta(con_,
                "INSERT INTO CONFIGURACION (MODULO, ESTACION, NUMEROPARAMETRO, NOMBREPARAMETRO, VALOR) "
                "VALUES (0, 0, 1040, 'Colonia', 'Centro ñ')");
        Ejecuta(con_, "INSERT INTO REGIMENFISCAL (RFC, NR, REGIMEN) VALUES ('XAXX010101000', 1, 'General')");
        Ejecuta(con_, "INSERT INTO REGIMENFISCAL (RFC, NR, REGIMEN) VALUES ('XAXX010101000', 2, 'Sin fines de lucro')");
        Ejecuta(con_,
                "INSERT INTO PERIODOSCONTEO (CLAVE, DESCRIPCION, STATUS, FECHA, HORA) "
                "VALUES ('2024-1', 'Primero', 1, '2024-02-01', '09:30:00')");
        Ejecuta(con_, "INSERT INTO PERIODOSCONTEO_DET (PERIODO, NR, CICLO, SUBCICLO) VALUES ('2024-1', 1, 2024, 1)");
        Ejecuta(con_, "INSERT INTO PERIODOSCONTEO_DET (PERIODO, NR, CICLO, SUBCICLO) VALUES ('2024-1', 2, 2024, 2)");
        Ejecuta(con_, "CREATE TABLE ESCRITURAS (N INTEGER NOT NULL)");
    }

    std::string Ruta(const char *Nombre) const { return carpeta_.filePath(QString::fromUtf8(Nombre)).toStdString(); }

    bd::Conexion::Parametros En(const std::string &Ruta) const
    {
        bd::Conexion::Parametros p = base_.parametros();
        p.servidor = Destino(Ruta);
        return p;
    }

    // The command, run from a folder without password files: the password from the setting
    int Orden(const QStringList &Argumentos, QString *Errores = nullptr, const QString &Clave = {})
    {
        QProcess p;
        p.setWorkingDirectory(carpeta_.path());
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("CLAVESYSDBA"),
                 Clave.isEmpty() ? QString::fromStdString(base_.parametros().clave) : Clave);
        p.setProcessEnvironment(e);
        p.start(QStringLiteral(TZM_RESPALDA_PLANTEL), Argumentos);
        p.closeWriteChannel();   // as from a scheduler: nothing to read
        EXPECT_TRUE(p.waitForFinished(120000));
        if (Errores)
            *Errores = QString::fromLocal8Bit(p.readAllStandardError());
        salida_ = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir carpeta_;
    BaseDePrueba base_{BaseDePrueba::Contenido::Demo};
    bd::Conexion con_;
    QString salida_;
};

// While another connection keeps writing, the backup is a snapshot: the restored database has
// every campus table as it was, row for row, and a whole prefix of the rows written meanwhile
TEST_F(Respaldo, ConsistenteMientrasOtraConexionEscribe)
{
    std::vector<std::vector<std::string>> antes;
    for (const Tabla &t : kTablas)
        antes.push_back(Filas(con_, t.nombre, t.orden));

    std::atomic<bool> sigue{true};
    std::atomic<int> escritas{0};
    std::thread escritor([&] {
        bd::Conexion otra;
        otra.abre(base_.parametros());
        for (int n = 1; sigue && n < 100000; ++n) {
            Consulta q(otra, "INSERT INTO ESCRITURAS (N) VALUES (:N)");
            q.asigna("N", n);
            q.ejecuta();
            escritas = n;
        }
        otra.cierra();
    });
    while (escritas < 20)
        std::this_thread::yield();
    std::vector<std::string> lineas;
    bd::Respalda(base_.parametros(), Ruta("copia.fbk"), [&](const std::string &l) {
        lineas.push_back(l);
        return true;
    });
    sigue = false;
    escritor.join();
    EXPECT_FALSE(lineas.empty()) << "the service reports its progress";

    bd::Restaura(Ruta("copia.fbk"), En(Ruta("RESTAURADA.FDB")));
    bd::Conexion restaurada;
    restaurada.abre(En(Ruta("RESTAURADA.FDB")));
    for (std::size_t i = 0; i < std::size(kTablas); ++i) {
        SCOPED_TRACE(kTablas[i].nombre);
        EXPECT_EQ(Filas(restaurada, kTablas[i].nombre, kTablas[i].orden), antes[i]);
    }
    Consulta q(restaurada,
               "SELECT COUNT(*) AS C, COALESCE(MIN(N), 1) AS MINIMO, COALESCE(MAX(N), 0) AS MAXIMO "
               "FROM ESCRITURAS");
    q.abre();
    const long long cuantas = q.valor(0, "C").comoEntero();
    EXPECT_GE(cuantas, 20);
    EXPECT_LE(cuantas, escritas.load());
    EXPECT_EQ(q.valor(0, "MINIMO").comoEntero(), 1);
    EXPECT_EQ(q.valor(0, "MAXIMO").comoEntero(), cuantas) << "a whole prefix, nothing half-written";
    restaurada.cierra();
}

// The command: a backup named after the database, the date and the time, checked by a restore
// apart that leaves nothing; its restore into a new file gives the same tables
TEST_F(Respaldo, LaOrdenRespaldaCompruebaYRestaura)
{
    con_.cierra();   // the embedded engine opens a file for one process only
    QString errores;
    ASSERT_EQ(Orden({QString::fromStdString(base_.servidor()), carpeta_.path()}, &errores), 0) << errores.toStdString();
    EXPECT_TRUE(errores.contains(QStringLiteral("Respaldo comprobado"))) << errores.toStdString();
    const QFileInfo respaldo(salida_);
    EXPECT_TRUE(respaldo.fileName().startsWith(QStringLiteral("PLANTEL_")) && respaldo.suffix() == QStringLiteral("fbk"))
        << salida_.toStdString();
    EXPECT_TRUE(respaldo.exists());
    EXPECT_EQ(QDir(carpeta_.path()).entryList({QStringLiteral("*.fdb"), QStringLiteral("*.FDB")}, QDir::Files),
              QStringList())
        << "the check's restore is gone";

    const std::string nueva = Ruta("NUEVA.FDB");
    ASSERT_EQ(Orden({QStringLiteral("--restaura"), salida_, QString::fromStdString(Destino(nueva))}, &errores), 0)
        << errores.toStdString();
    bd::Conexion a, b;
    a.abre(base_.parametros());
    b.abre(En(nueva));
    for (const Tabla &t : kTablas) {
        SCOPED_TRACE(t.nombre);
        EXPECT_EQ(Filas(b, t.nombre, t.orden), Filas(a, t.nombre, t.orden));
    }
}

// What is refused, with a message and nothing left behind
TEST_F(Respaldo, LoQueSeRechaza)
{
    bd::Respalda(base_.parametros(), Ruta("bien.fbk"));
    QFile mala(QString::fromStdString(Ruta("mala.fbk")));
    ASSERT_TRUE(mala.open(QIODevice::WriteOnly));
    mala.write(QByteArray(4096, 'x'));
    mala.close();
    QFile::setPermissions(mala.fileName(), QFileDevice::ReadOwner | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    QFile corta(QString::fromStdString(Ruta("bien.fbk")));
    ASSERT_TRUE(corta.open(QIODevice::ReadOnly));
    QFile cortada(QString::fromStdString(Ruta("cortada.fbk")));
    ASSERT_TRUE(cortada.open(QIODevice::WriteOnly));
    cortada.write(corta.read(corta.size() / 2));
    cortada.close();
    QFile::setPermissions(cortada.fileName(), QFileDevice::ReadOwner | QFileDevice::ReadOther | QFileDevice::ReadGroup);

    struct Caso {
        const char *nombre;
        const char *respaldo;
        std::string nueva;
        const char *mensaje;
    };
    const Caso casos[] = {
        {"respaldo dañado", "mala.fbk", Ruta("DE_MALA.FDB"), "No se pudo restaurar"},
        {"respaldo cortado", "cortada.fbk", Ruta("DE_CORTADA.FDB"), "No se pudo restaurar"},
        {"sobre la base abierta", "bien.fbk", base_.archivo(), "Ya existe"},
        {"sin respaldo", "no-existe.fbk", Ruta("DE_NADA.FDB"), "No"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray antes = [&] {
            QFile f(QString::fromStdString(c.nueva));
            return f.open(QIODevice::ReadOnly) ? f.read(65536) : QByteArray();
        }();
        QString errores;
        EXPECT_EQ(Orden({QStringLiteral("--restaura"), QString::fromStdString(Ruta(c.respaldo)),
                         QString::fromStdString(Destino(c.nueva))},
                        &errores),
                  1);
        EXPECT_TRUE(errores.contains(QString::fromUtf8(c.mensaje))) << errores.toStdString();
        if (c.nueva == base_.archivo()) {
            QFile f(QString::fromStdString(c.nueva));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.read(65536), antes) << "the open database is untouched";
        } else {
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(c.nueva))) << "no half file";
        }
    }
    // The connection that held the database open still works
    EXPECT_FALSE(Filas(con_, "REGIMENFISCAL", "RFC, NR").empty());
}

// A refused restore ends the command with its code, every time: the engine's run still winding
// down when the process ended once took it down with a segmentation fault (about one run in four)
TEST_F(Respaldo, LaRestauracionRechazadaTerminaConSuCodigo)
{
    QFile mala(QString::fromStdString(Ruta("mala.fbk")));
    ASSERT_TRUE(mala.open(QIODevice::WriteOnly));
    mala.write(QByteArray(4096, 'x'));
    mala.close();
    for (int vez = 0; vez < 12; ++vez) {
        SCOPED_TRACE(vez);
        const std::string nueva = Ruta(("DE_MALA" + std::to_string(vez) + ".FDB").c_str());
        QString errores;
        ASSERT_EQ(Orden({QStringLiteral("--restaura"), QString::fromStdString(Ruta("mala.fbk")),
                         QString::fromStdString(Destino(nueva))},
                        &errores),
                  1)
            << errores.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(nueva))) << "no half file";
    }
}

// Stopped at any line, a checked backup or a restore ends as cancelled and leaves nothing: not
// at once, nor later (the engine's run, which outlives the stop, has ended when it returns), so
// the same run can follow at once. At its first line the engine has not yet created the file it
// writes; at its last the file is whole.
TEST_F(Respaldo, LoCanceladoNoDejaNada)
{
    const std::string respaldo = Ruta("bien.fbk");
    bd::Respalda(base_.parametros(), respaldo);
    const auto primera = [](const std::string &) { return true; };
    const auto contiene = [](const char *Texto) {
        return [Texto](const std::string &Linea) { return Linea.find(Texto) != std::string::npos; };
    };
    struct Caso {
        const char *nombre;
        bool restauracion;   // else a checked backup
        std::function<bool(const std::string &)> corta;   // the line "Cancelar" is pressed at
    };
    const Caso casos[] = {
        {"respaldo, al empezar", false, primera},
        {"respaldo, al comprobarlo", false, contiene("created database")},
        {"respaldo, al terminar su comprobación", false, contiene("finishing, closing, and going home")},
        {"restauración, al empezar", true, primera},
        {"restauración, al terminar", true, contiene("finishing, closing, and going home")},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString carpeta = QDir(carpeta_.path()).filePath(QStringLiteral("caso%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        QFile::setPermissions(carpeta, QFileDevice::Permissions(0x7777));
        const std::string nueva = (carpeta + QStringLiteral("/NUEVA.FDB")).toStdString();
        int despues = 0;   // lines shown after the stop
        bool cortado = false;
        const bd::AvisoServicio aviso = [&](const std::string &Linea) {
            if (cortado)
                ++despues;
            else
                cortado = c.corta(Linea);
            return !cortado;
        };
        try {
            if (c.restauracion)
                bd::RestauraNueva(respaldo, En(nueva), aviso);
            else
                bd::RespaldaComprobado(base_.parametros(), carpeta.toStdString(), aviso);
            ADD_FAILURE() << "not stopped";
        } catch (const bd::Error &e) {
            EXPECT_TRUE(bd::EsCancelacion(e)) << e.what();
        }
        EXPECT_TRUE(cortado);
        EXPECT_EQ(despues, 0) << "no line after the stop";
        // A server's backup cut short stays in its folder (the message says so)
        if (c.restauracion || !kServidor) {
            EXPECT_EQ(Archivos(carpeta), "");
        }

        // The same again, to its end: nothing of the stopped run is in the way or comes later
        if (c.restauracion) {
            EXPECT_NO_THROW(bd::RestauraNueva(respaldo, En(nueva)));
            EXPECT_EQ(Archivos(carpeta), "NUEVA.FDB");
        } else if (!kServidor) {
            std::string hecho;
            EXPECT_NO_THROW(hecho = bd::RespaldaComprobado(base_.parametros(), carpeta.toStdString()));
            EXPECT_EQ(Archivos(carpeta), QFileInfo(QString::fromStdString(hecho)).fileName().toStdString());
        }
    }
}

// Through a server a wrong password is refused, and the message says where it came from
TEST_F(Respaldo, LaContrasenaRechazadaNombraSuLugar)
{
    if (!kServidor)
        GTEST_SKIP() << "el motor embebido no pide contraseña";
    QString errores;
    EXPECT_EQ(
        Orden({QString::fromStdString(base_.servidor()), carpeta_.path()}, &errores, QStringLiteral("otra-clave")), 1);
    EXPECT_TRUE(errores.contains(QStringLiteral("la del ajuste CLAVESYSDBA"))) << errores.toStdString();
    EXPECT_FALSE(errores.contains(QStringLiteral("otra-clave"))) << errores.toStdString();
    EXPECT_EQ(QDir(carpeta_.path()).entryList({QStringLiteral("*.fbk")}, QDir::Files), QStringList());
}

}   // namespace
