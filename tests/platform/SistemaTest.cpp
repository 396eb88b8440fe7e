/*
 * Tests the platform helpers: joining paths, drive prefixes, the translation of the short date
 * format, the current folder, recursive folder creation, the private per-user temporary folder,
 * the fixed-disk check and starting programs. The Ejecuta fixture puts a temporary folder first on
 * PATH and installs small shell scripts that write their arguments to the file named by
 * TZM_SALIDA. Because EjecutaPrograma does not wait for the program, leeSalida polls that file
 * until enough lines have appeared.
 */
#include "platform/Sistema.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

TEST(Rutas, UneRuta)
{
    struct Caso {
        std::string base, nombre, esperado;
    };
    // A trailing separator in base and a leading one in nombre are not doubled, and an empty base
    // leaves the name alone.
    const Caso casos[] = {
        {"/srv/tzm", "QUENDAT1", "/srv/tzm/QUENDAT1"},
        {"/srv/tzm/", "QUENDAT1", "/srv/tzm/QUENDAT1"},
        {"/", "QUENDAT1", "/QUENDAT1"},
        {"/srv", "/Temp", "/srv/Temp"},
        {"", "QUENDAT1", "QUENDAT1"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(UneRuta(c.base, c.nombre), c.esperado) << c.base << " + " << c.nombre;
        EXPECT_EQ(UneRuta(QString::fromStdString(c.base), QString::fromStdString(c.nombre)),
                  QString::fromStdString(c.esperado));
    }
}

TEST(Rutas, UnidadDe)
{
    struct Caso {
        std::string ruta, esperado;
    };
    // A letter and a colon give the drive as written, and a UNC path gives \\server\share or as
    // much of it as there is. POSIX paths, "host:" forms and bare names give "".
    const Caso casos[] = {
        {"C:\\X", "C:"},
        {"d:\\Datos\\TZM.GDB", "d:"},
        {"C:", "C:"},
        {"\\\\servidor\\recurso\\datos\\TZM.GDB", "\\\\servidor\\recurso"},
        {"\\\\servidor\\recurso", "\\\\servidor\\recurso"},
        {"\\\\servidor", "\\\\servidor"},
        {"/srv/datos/TZM.FDB", ""},
        {"servidor:/srv/datos/TZM.FDB", ""},
        {"TZM.FDB", ""},
        {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(UnidadDe(c.ruta), c.esperado) << c.ruta;
}

TEST(Rutas, FormatoDeFecha)
{
    FormatoFechaCorta = "dd/mm/yyyy";
    // The month letters "mm" become "MM", and the day and year letters stay.
    EXPECT_EQ(FormatoFechaCortaQt(), "dd/MM/yyyy");
    FormatoFechaCorta.clear();
    // An empty setting still yields a format.
    EXPECT_FALSE(FormatoFechaCortaQt().isEmpty());
}

TEST(Directorios, ActualYCreacion)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    // DirectorioActual gives the path with native separators.
    EXPECT_EQ(QString::fromStdString(DirectorioActual()), QDir::toNativeSeparators(QDir::currentPath()));
    // Restored so that later tests do not run inside a folder the QTemporaryDir will delete.
    QDir::setCurrent(antes);

    const std::string profundo = tmp.path().toStdString() + "/a/b/c";
    EXPECT_TRUE(CreaDirectorios(profundo));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(profundo)).isDir());
    // A folder that already exists counts as created.
    EXPECT_TRUE(CreaDirectorios(profundo)) << "already there";

    QFile archivo(tmp.path() + "/archivo");
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    // Fails where a part of the path is a file, and fails for an empty path.
    EXPECT_FALSE(CreaDirectorios(tmp.path().toStdString() + "/archivo"));
    EXPECT_FALSE(CreaDirectorios(""));
}

// Each user gets work folders of their own: a folder made by another user, or a link planted in
// the shared temporary folder, is never taken
TEST(Directorios, TemporalDelUsuario)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray antesTmp = qgetenv("TMPDIR"), antesSesion = qgetenv("XDG_RUNTIME_DIR");
    const bool habiaSesion = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    // The fallback name is tzm- followed by the effective user id, such as tzm-1000 inside the
    // temporary folder.
    const QString propia = tmp.path() + "/tzm-" + QString::number(::geteuid());

    // The session's runtime folder when it is the user's own
    const QString sesion = tmp.path() + "/sesion";
    ASSERT_TRUE(QDir().mkdir(sesion));
    // Permissions for the owner only, so the folder counts as the user's own.
    QFile::setPermissions(sesion, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sesion));
    EXPECT_EQ(CarpetaTemporalUsuario(), sesion);

    // Without one: <temp>/tzm-<uid>, made private
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(CarpetaTemporalUsuario(), propia);
    // Group write, other write and other read must all be cleared.
    EXPECT_EQ(QFileInfo(propia).permissions()
                  & (QFileDevice::WriteGroup | QFileDevice::WriteOther | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    // Someone else's folder under that name, or a link, is refused
    ASSERT_TRUE(QDir(propia).removeRecursively());
    // A symbolic link put in place of the folder, pointing at tmp itself.
    ASSERT_TRUE(QFile::link(tmp.path(), propia));
    // Only the refusal is checked; which folder is returned instead is left open.
    EXPECT_NE(CarpetaTemporalUsuario(), propia);
    QFile::remove(propia);
    if (::geteuid() == 0) {   // only the superuser can give a folder away
        ASSERT_TRUE(QDir().mkdir(propia));
        // Gives the folder to uid and gid 65534, which differ from the running uid 0, so it no
        // longer belongs to the user.
        ASSERT_EQ(::chown(QFile::encodeName(propia).constData(), 65534, 65534), 0);
        EXPECT_NE(CarpetaTemporalUsuario(), propia);
    }

    qputenv("TMPDIR", antesTmp);
    // qgetenv cannot tell an unset variable from an empty one, so an empty saved value is restored
    // as unset.
    if (antesTmp.isEmpty())
        qunsetenv("TMPDIR");
    // Restored only if it was set; otherwise it stays unset.
    if (habiaSesion)
        qputenv("XDG_RUNTIME_DIR", antesSesion);
}

TEST(Discos, FijoONo)
{
    // The build runs on a local disk; kernel views, missing paths and Windows drives are not.
    EXPECT_TRUE(EsDiscoFijo(QDir::currentPath().toStdString()));
    // An empty drive is judged as the current directory.
    EXPECT_EQ(EsDiscoFijo(""), EsDiscoFijo(DirectorioActual())) << "empty drive = current directory";
    EXPECT_FALSE(EsDiscoFijo("/proc"));
    EXPECT_FALSE(EsDiscoFijo("/sys"));
    EXPECT_FALSE(EsDiscoFijo("/no/existe/tzm"));
    EXPECT_FALSE(EsDiscoFijo("C:"));
    // Checked only where /dev/shm exists.
    if (QFileInfo("/dev/shm").isDir()) {
        EXPECT_FALSE(EsDiscoFijo("/dev/shm")) << "memory file system";
    }
}

// A small program that writes its arguments, one per line, into the file $TZM_SALIDA.
class Ejecuta : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        salida_ = tmp_.path() + "/salida.txt";
        // The scripts read this variable, which the started program inherits.
        qputenv("TZM_SALIDA", salida_.toLocal8Bit());
        pathAnterior_ = qgetenv("PATH");
        // Prepending lets a script be found by its bare name ahead of any other program with the
        // same name.
        qputenv("PATH", tmp_.path().toLocal8Bit() + ":" + pathAnterior_);
    }
    void TearDown() override
    {
        qputenv("PATH", pathAnterior_);
        qunsetenv("TZM_SALIDA");
        // The copy in the program's own folder lies outside tmp_, so it is deleted by hand.
        if (!enCarpetaPrograma_.isEmpty())
            QFile::remove(enCarpetaPrograma_);
    }
    static void escribePrograma(const QString &ruta, const char *marca)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first line is the marker, which tells which copy ran, and each argument follows in
        // brackets so that blanks and symbols stay visible.
        f.write(QByteArray("#!/bin/sh\necho ") + marca
                + " > \"$TZM_SALIDA\"\n"
                  "for a in \"$@\"; do echo \"[$a]\" >> \"$TZM_SALIDA\"; done\n");
        f.close();
        // Without the owner's execute bit the script could not start.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    QString leeSalida()
    {
        // The program is not waited for; its output appears when it has run.
        QDeadlineTimer plazo(20000);
        // Polls every 20 ms for up to 20 s. The file counts as ready only once it ends in a
        // newline and holds at least lineas_ lines, so a partly written file is not taken.
        while (!plazo.hasExpired()) {
            QFile f(salida_);
            if (f.open(QIODevice::ReadOnly)) {
                const QString texto = QString::fromUtf8(f.readAll());
                if (texto.endsWith('\n') && texto.count('\n') >= lineas_)
                    return texto;
            }
            QThread::msleep(20);
        }
        // When time runs out the empty text fails the comparison.
        return {};
    }
    QTemporaryDir tmp_;
    QString salida_;
    QByteArray pathAnterior_;
    QString enCarpetaPrograma_;
    // By default only the marker line is awaited; a test raises this before starting a program
    // with arguments.
    int lineas_ = 1;
};

TEST_F(Ejecuta, ProgramaInexistente)
{
    // A bare name not on PATH, an absolute path that does not exist and an empty name each throw
    // the same message.
    for (const char *programa : {"TzmXXI_no_existe.Exe", "/no/existe/TzmXXI.Exe", ""}) {
        try {
            EjecutaPrograma(programa, "");
            ADD_FAILURE() << "started " << programa;
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "No se puede iniciar la aplicación");
        }
    }
    // A file that is not executable does not start either.
    QFile f(tmp_.path() + "/NoEjecutable.Exe");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A file found on PATH without the execute bit also throws.
    EXPECT_THROW(EjecutaPrograma("NoEjecutable.Exe", ""), std::runtime_error);
}

TEST_F(Ejecuta, ArgumentosSinShell)
{
    escribePrograma(tmp_.path() + "/TzmPrueba.Exe", "path");
    // The marker and three arguments.
    lineas_ = 4;
    // A shell would expand $HOME and split at ";"; here both arrive literally.
    const auto pid = EjecutaPrograma("TzmPrueba.Exe", "uno \"dos tres\" $HOME;x");
    // A started program yields a positive process id.
    EXPECT_GT(pid, 0);
    // Quotes group, and nothing is expanded or split by a shell.
    EXPECT_EQ(leeSalida(), "path\n[uno]\n[dos tres]\n[$HOME;x]\n");
}

TEST_F(Ejecuta, CarpetaDelProgramaAntesQuePath)
{
    escribePrograma(tmp_.path() + "/TzmPrueba.Exe", "path");
    enCarpetaPrograma_ = CarpetaPrograma() + "/TzmPrueba.Exe";
    // The same name exists both in CarpetaPrograma and on PATH, and the marker "carpeta" shows
    // that the program's own folder is searched first.
    escribePrograma(enCarpetaPrograma_, "carpeta");
    EjecutaPrograma("TzmPrueba.Exe", "");
    EXPECT_EQ(leeSalida(), "carpeta\n");
}

}   // namespace
