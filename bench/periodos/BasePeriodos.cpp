/*
 * Builds, once per size, a campus database for the periods benchmarks and keeps it in the build
 * folder's cache. Nombre gives the cache file its size-specific name, and GuionPeriodos writes the
 * isql-fb script that fills it. BasePeriodos copies the empty template to a ".nuevo" file and
 * switches its writes to asynchronous. It then runs the CONNECT line plus the script through
 * isql-fb, restores synchronous writes, and renames the finished file into place.
 */
#include "bench/periodos/BasePeriodos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace banco {

std::string TamanosPeriodos::Nombre() const
{
    // For {20000, 10000, 100000} this gives "c20000_d10000_p100000".
    return "c" + std::to_string(ciclos) + "_d" + std::to_string(ciclosEnPeriodos) + "_p" + std::to_string(periodos);
}

// clang-format off
std::string GuionPeriodos(const TamanosPeriodos &t)
{
    const std::string c = std::to_string(t.ciclos), d = std::to_string(t.ciclosEnPeriodos),
                      p = std::to_string(t.periodos);
    return "SET TERM ^ ;\n"
           "EXECUTE BLOCK AS\n"
           "DECLARE I INTEGER = 0;\n"
           "BEGIN\n"
           "  WHILE (I < " + c + ") DO BEGIN\n"
           "    INSERT INTO DTZ010D1 (CICLO, SUBCICLO, CICLOA, SUBCICLOA)\n"
           "    VALUES (1000 + :I / 10, 1 + MOD(:I, 10), 1000 + :I / 10, 1 + MOD(:I, 10));\n"
           "    I = I + 1;\n"
           "  END\n"
           "  I = 0;\n"
           "  WHILE (I < " + p + ") DO BEGIN\n"
           "    INSERT INTO PERIODOSCONTEO (CLAVE, DESCRIPCION, STATUS)\n"
           "    VALUES ('P' || LPAD(:I + 1, 6, '0'), 'PERIODO ' || MOD(:I * 7919, 100003), 0);\n"
           "    IF (I < " + d + ") THEN\n"
           "      INSERT INTO PERIODOSCONTEO_DET (PERIODO, NR, CICLO, SUBCICLO)\n"
           "      VALUES ('P' || LPAD(:I + 1, 6, '0'), 1, 1000 + :I / 10, 1 + MOD(:I, 10));\n"
           "    I = I + 1;\n"
           "  END\n"
           "END^\n"
           "SET TERM ; ^\n"
           "COMMIT;\n";
}
// clang-format on

std::string BasePeriodos(const TamanosPeriodos &t)
{
    const QString cache = QStringLiteral(TZM_BANCO_CACHE);
    QDir().mkpath(cache);
    const QString destino = cache + QStringLiteral("/periodos_") + QString::fromStdString(t.Nombre())
        + QStringLiteral(".fdb");
    const QString vacia = QStringLiteral(TZM_PLANTILLAS_DIR "/vacia.fdb");
    // Made again after the schema changed
    if (QFileInfo::exists(destino) && QFileInfo(destino).lastModified() >= QFileInfo(vacia).lastModified())
        return destino.toStdString();
    // Building under another name means a failed run never leaves a half-filled file at destino. A
    // leftover from an earlier failed run is removed first, because QFile::copy will not
    // overwrite.
    const QString nuevo = destino + QStringLiteral(".nuevo");
    QFile::remove(nuevo);
    if (!QFile::copy(vacia, nuevo))
        throw std::runtime_error("no se pudo copiar la base vacía");
    // The owner gets read and write, so gfix and isql can write the copy whatever permissions the
    // template carried.
    QFile::setPermissions(nuevo, QFile::ReadOwner | QFile::WriteOwner);
    // Waits at most 600000 ms (ten minutes). A timeout or a non-zero exit throws with the
    // program's standard error.
    auto corre = [](const QString &programa, const QStringList &args, const QByteArray &entrada = {}) {
        QProcess p;
        p.start(programa, args);
        if (!entrada.isEmpty()) {
            p.write(entrada);
            p.closeWriteChannel();
        }
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            throw std::runtime_error("falló " + programa.toStdString() + ": " + p.readAllStandardError().toStdString());
    };
    corre(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("async"), nuevo});
    const QString guion = destino + QStringLiteral(".sql");
    {
        QFile f(guion);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("no se pudo escribir el guion");
        f.write("CONNECT '" + QFile::encodeName(nuevo) + "' USER 'SYSDBA';\n");
        f.write(QByteArray::fromStdString(GuionPeriodos(t)));
    }
    // With -b, isql stops at the first error and exits non-zero, so corre throws instead of
    // caching a partial load.
    corre(QStringLiteral(TZM_ISQL), {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), guion});
    QFile::remove(guion);
    corre(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("sync"), nuevo});
    // QFile::rename does not replace an existing file, so the old cached copy is removed first.
    QFile::remove(destino);
    if (!QFile::rename(nuevo, destino))
        throw std::runtime_error("no se pudo dejar la base en la caché");
    return destino.toStdString();
}

}   // namespace banco
