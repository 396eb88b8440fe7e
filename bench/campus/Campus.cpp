/*
 * Builds filled campus databases for benchmarks and caches them. `CampusEnCache` is the entry
 * point: it checks the sizes with `Valida`, reuses a cached file named by `Tamanos::Nombre` unless
 * the template is newer, and otherwise copies the empty template, turns forced writes off with
 * gfix, fills it by running the script from `GuionCampus` through isql-fb in `LlenaCampus`, turns
 * forced writes back on and renames the result into place. `CopiaCampus` hands out a copy of the
 * cached file. `CorreIsql`, `EscribeGuion` and `PlanIsql` run other scripts against a database
 * with the same isql-fb.
 */
#include "bench/campus/Campus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char **environ;

namespace campus {

namespace {

// Rejects sizes the generated script cannot honour. The period check multiplies in long long, so
// two large ints cannot overflow before the comparison. Enrolments need at least one cycle because
// the script takes `MOD(j, N)`.
void Valida(const Tamanos &t)
{
    if (t.ciclos < 0 || t.ciclosAdministrativos < 0 || t.periodos < 0 || t.ciclosPorPeriodo < 0 || t.inscripciones < 0
        || t.cadaBaja < 0)
        throw std::runtime_error("tamaños negativos");
    // The administrative-cycle range is only enforced when there are cycles; with zero cycles the
    // first block never runs, so its value is unused.
    if (t.ciclos > 0 && (t.ciclosAdministrativos < 1 || t.ciclosAdministrativos > t.ciclos))
        throw std::runtime_error("los ciclos administrativos deben ir de 1 al número de ciclos");
    if (static_cast<long long>(t.periodos) * t.ciclosPorPeriodo > t.ciclos)
        throw std::runtime_error("los periodos piden más ciclos de los que hay");
    if (t.inscripciones > 0 && t.ciclos == 0)
        throw std::runtime_error("inscripciones sin ciclos");
    if (t.ciclos > 9000000)
        throw std::runtime_error("demasiados ciclos");
}

QString Plantilla()
{
    return QStringLiteral(TZM_PLANTILLAS_DIR "/vacia.fdb");
}

// Runs `gfix -write sync|async` on the file as SYSDBA. A run longer than 60 s, a crash or a
// nonzero exit throws, with gfix's standard error in the message.
void EscrituraForzada(const QString &archivo, bool si)
{
    QProcess gfix;
    gfix.start(QStringLiteral(TZM_GFIX),
               {QStringLiteral("-write"), si ? QStringLiteral("sync") : QStringLiteral("async"), archivo,
                QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!gfix.waitForFinished(60000) || gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        throw std::runtime_error("gfix falló: " + gfix.readAllStandardError().toStdString());
}

}   // namespace

// The cache key holds every size that changes the script. For example, 20 cycles, 2
// administrative, 3 periods of 4, 100 enrolments and a withdrawal every 7th gives
// "c20_a2_p3x4_e100_b7".
std::string Tamanos::Nombre() const
{
    return "c" + std::to_string(ciclos) + "_a" + std::to_string(ciclosAdministrativos) + "_p" + std::to_string(periodos)
        + "x" + std::to_string(ciclosPorPeriodo) + "_e" + std::to_string(inscripciones) + "_b"
        + std::to_string(cadaBaja);
}

// clang-format off
std::string GuionCampus(const Tamanos &t)
{
    Valida(t);
    const std::string N = std::to_string(t.ciclos), A = std::to_string(t.ciclosAdministrativos);
    const std::string C = std::to_string(t.ciclosPorPeriodo), P = std::to_string(t.periodos);
    const std::string E = std::to_string(t.inscripciones), K = std::to_string(t.cadaBaja);
    // Enrolments per cycle, rounded up. For example, 100 enrolments over 30 cycles gives
    // (100+29)/30 = 4.
    const long long porCiclo = t.ciclos ? (t.inscripciones + t.ciclos - 1) / t.ciclos : 0;
    const std::string R = std::to_string(porCiclo);

    std::string s;
    // The second index of the enrolments is rebuilt once at the end instead of row by row
    s += "ALTER INDEX IX_DTZ230D1_CICLO INACTIVE;\nCOMMIT;\nSET TERM ^ ;\n";
    // Each cycle i becomes CICLO 1000 + i/10 and SUBCICLO 1 + i mod 10 (i=23 gives 1002 and 4).
    // Its administrative cycle a = i*A/N splits the cycles into A consecutive runs: with N=20 and
    // A=2, i 0..9 get 0 and i 10..19 get 1.
    s += "EXECUTE BLOCK AS\n"
         "  DECLARE i BIGINT = 0;\n"
         "  DECLARE a BIGINT;\n"
         "BEGIN\n"
         "  WHILE (i < " + N + ") DO BEGIN\n"
         "    a = i * " + A + " / " + N + ";\n"
         "    INSERT INTO DTZ010D1 (CICLO, SUBCICLO, CICLOA, SUBCICLOA, DESCRIPCION)\n"
         "    VALUES (1000 + :i / 10, 1 + MOD(:i, 10), 1000 + :a / 10, 1 + MOD(:a, 10), 'CICLO ' || :i);\n"
         "    i = i + 1;\n"
         "  END\n"
         "END^\n";
    // Period p (key 'P' plus six digits, from P000001) lists the C consecutive cycles
    // p*C..p*C+C-1. Periods never share a cycle, and `Valida`'s product check keeps every index
    // below N.
    s += "EXECUTE BLOCK AS\n"
         "  DECLARE p INTEGER = 0;\n"
         "  DECLARE n INTEGER;\n"
         "  DECLARE i INTEGER;\n"
         "  DECLARE k VARCHAR(20);\n"
         "BEGIN\n"
         "  WHILE (p < " + P + ") DO BEGIN\n"
         "    k = 'P' || LPAD(p + 1, 6, '0');\n"
         "    INSERT INTO PERIODOSCONTEO (CLAVE, DESCRIPCION, STATUS, FECHA, HORA, MOTIVO)\n"
         "    VALUES (:k, 'PERIODO ' || :k, 0, DATE '2024-01-15', TIME '10:30:00', '');\n"
         "    n = 0;\n"
         "    WHILE (n < " + C + ") DO BEGIN\n"
         "      i = p * " + C + " + n;\n"
         "      INSERT INTO PERIODOSCONTEO_DET (PERIODO, NR, CICLO, SUBCICLO)\n"
         "      VALUES (:k, :n + 1, 1000 + :i / 10, 1 + MOD(:i, 10));\n"
         "      n = n + 1;\n"
         "    END\n"
         "    p = p + 1;\n"
         "  END\n"
         "END^\n";
    // Enrolment j goes to cycle j mod N, round robin. Its student number is j/N plus (c/3)*R, so
    // each group of three consecutive cycles shares one set of R students and no two groups
    // overlap. When K > 0, every K-th row (j = K-1, 2K-1, …) gets a withdrawal date; K = 0 gives
    // none.
    s += "EXECUTE BLOCK AS\n"
         "  DECLARE j BIGINT = 0;\n"
         "  DECLARE c BIGINT;\n"
         "  DECLARE alumno BIGINT;\n"
         "BEGIN\n"
         "  WHILE (j < " + E + ") DO BEGIN\n"
         "    c = MOD(j, " + N + ");\n"
         "    alumno = j / " + N + " + (c / 3) * " + R + ";\n"
         "    INSERT INTO DTZ230D1 (MATRICULA, CICLO, SUBCICLO, GRUPO, FECHAALTA, FECHABAJA)\n"
         "    VALUES ('A' || LPAD(:alumno, 9, '0'), 1000 + :c / 10, 1 + MOD(:c, 10), 'G' || MOD(:alumno, 5),\n"
         "            DATE '2024-01-15',\n"
         "            IIF(" + K + " > 0 AND MOD(:j, " + K + ") = " + K + " - 1, DATE '2024-03-01', NULL));\n"
         "    j = j + 1;\n"
         "  END\n"
         "END^\n"
         "SET TERM ; ^\nCOMMIT;\n"
         "ALTER INDEX IX_DTZ230D1_CICLO ACTIVE;\nCOMMIT;\n"
         "SET STATISTICS INDEX IX_DTZ010D1_ADMVO;\n"
         "SET STATISTICS INDEX IX_PERIODOSCONTEO_DET_CICLO;\n"
         "SET STATISTICS INDEX PK_DTZ230D1;\n"
         "COMMIT;\n";
    return s;
}
// clang-format on

void LlenaCampus(const std::string &base, const Tamanos &t, const std::string &clave)
{
    // The script is written to a temporary file that stays open, and is removed when `guion` goes
    // out of scope, which is after isql has finished.
    QTemporaryFile guion;
    if (!guion.open())
        throw std::runtime_error("no se pudo crear el guion de isql-fb");
    // The database name is ours (a path we made); quotes doubled all the same
    QString nombre = QString::fromStdString(base);
    nombre.replace(QLatin1Char('\''), QStringLiteral("''"));
    guion.write("CONNECT '" + nombre.toUtf8() + "' USER 'SYSDBA';\n");
    guion.write(QByteArray::fromStdString(GuionCampus(t)));
    guion.write("QUIT;\n");
    guion.flush();

    // `-b` makes isql stop at the first failing statement, so a nonzero exit means the fill is
    // incomplete. The password is passed through ISC_PASSWORD only when one is given; otherwise
    // the inherited environment decides. The run may take up to 30 minutes.
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!clave.empty())
        env.insert(QStringLiteral("ISC_PASSWORD"), QString::fromStdString(clave));
    isql.setProcessEnvironment(env);
    isql.start(QStringLiteral(TZM_ISQL),
               {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"), QStringLiteral("NONE"),
                QStringLiteral("-c"), QStringLiteral("20000"), QStringLiteral("-i"), guion.fileName()});
    if (!isql.waitForFinished(30 * 60 * 1000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        throw std::runtime_error("isql-fb no pudo llenar el plantel: " + isql.readAllStandardError().toStdString()
                                 + isql.readAllStandardOutput().toStdString());
}

std::string CampusEnCache(const Tamanos &t)
{
    Valida(t);
    const QString carpeta = QStringLiteral(TZM_CAMPUS_CACHE);
    QDir().mkpath(carpeta);
    const QString archivo = carpeta + QStringLiteral("/campus_") + QString::fromStdString(t.Nombre())
        + QStringLiteral(".fdb");
    // A cached file older than the template is from an earlier schema
    if (QFileInfo::exists(archivo) && QFileInfo(archivo).lastModified() >= QFileInfo(Plantilla()).lastModified())
        return archivo.toStdString();
    // Building under a separate ".nuevo.fdb" name means a failed or interrupted fill never sits
    // under the cached name. On any exception the partial file is deleted and the error rethrown.
    const QString nuevo = archivo + QStringLiteral(".nuevo.fdb");
    QFile::remove(nuevo);
    if (!QFile::copy(Plantilla(), nuevo))
        throw std::runtime_error("no se pudo copiar la base vacía de plantilla");
    QFile::setPermissions(nuevo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    try {
        // Loaded without a disk flush per page write; the file is then made like any other
        EscrituraForzada(nuevo, false);
        LlenaCampus(nuevo.toStdString(), t);
        EscrituraForzada(nuevo, true);
    } catch (...) {
        QFile::remove(nuevo);
        throw;
    }
    // `QFile::rename` does not overwrite an existing file, so the old cached file is removed
    // first.
    QFile::remove(archivo);
    if (!QFile::rename(nuevo, archivo))
        throw std::runtime_error("no se pudo guardar el plantel generado");
    return archivo.toStdString();
}

// Returns true only if the spawn succeeds and isql exits with 0. isql's standard output goes to
// /dev/null and its standard error stays inherited. The arguments are writable char arrays because
// `posix_spawn` takes `char *const[]`.
bool CorreIsql(const std::string &Guion)
{
    char programa[] = TZM_ISQL;
    char q[] = "-q", ch[] = "-ch", none[] = "NONE", i[] = "-i";
    char *argv[] = {programa, q, ch, none, i, const_cast<char *>(Guion.c_str()), nullptr};
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int estado = 0;
    const bool bien = posix_spawn(&pid, programa, &acciones, nullptr, argv, environ) == 0
        && waitpid(pid, &estado, 0) == pid && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    posix_spawn_file_actions_destroy(&acciones);
    return bien;
}

// Truncates any earlier script. The stream check after writing catches a failed open as well as a
// failed write.
void EscribeGuion(const std::string &Ruta, const std::string &Base, const std::string &Cuerpo)
{
    std::ofstream f(Ruta, std::ios::binary | std::ios::trunc);
    f << "CONNECT '" << Base << "' USER 'SYSDBA';\n" << Cuerpo << "\nQUIT;\n";
    if (!f)
        throw std::runtime_error("no se pudo escribir " + Ruta);
}

// The temporary file is closed so `EscribeGuion` can reopen it by name. It is still deleted when
// `guion` is destroyed. With PLANONLY on, isql reports plans without executing the statements.
std::string PlanIsql(const std::string &Base, const std::string &Sentencias)
{
    QTemporaryFile guion;
    if (!guion.open())
        throw std::runtime_error("no se pudo crear el guion de isql-fb");
    guion.close();
    EscribeGuion(guion.fileName().toStdString(), Base, "SET PLANONLY ON;\n" + Sentencias);
    QProcess isql;
    isql.start(
        QStringLiteral(TZM_ISQL),
        {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("NONE"), QStringLiteral("-i"), guion.fileName()});
    // The exit is not checked: after at most 60 s, whatever isql printed on either stream is
    // returned as one text.
    isql.waitForFinished(60000);
    return (isql.readAllStandardOutput() + isql.readAllStandardError()).toStdString();
}

// Any existing file at the destination is replaced. The copy is made readable and writable for
// owner, group and others, unlike the owner-only cached file.
void CopiaCampus(const Tamanos &t, const std::string &destino)
{
    const QString origen = QString::fromStdString(CampusEnCache(t));
    const QString dest = QString::fromStdString(destino);
    QFile::remove(dest);
    if (!QFile::copy(origen, dest))
        throw std::runtime_error("no se pudo copiar el plantel generado a " + destino);
    QFile::setPermissions(dest,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                              | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

}   // namespace campus
