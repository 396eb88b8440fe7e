// The one lookup of the program's files: a build tree keeps everything in the program's folder;
// an installed tree, wherever it is unpacked, finds the shipped and the workstation's folders
// from the program's folder.
#include "platform/ConfigMotor.h"
#include "platform/LineaComandos.h"
#include "platform/Registro.h"
#include "platform/Ubicacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString Limpia(const QString &Ruta)
{
    return QDir::cleanPath(Ruta);
}

void Escribe(const QString &Archivo, const QByteArray &Texto)
{
    // Creates every missing parent folder first, so a file can be written deep under a tree that
    // exists only in part. An ASSERT_TRUE inside a void helper returns from this helper only, and
    // the calling test goes on.
    QDir().mkpath(QFileInfo(Archivo).absolutePath());
    QFile f(Archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Texto);
}

// An installed tree of this build's layout under a temporary root, as dpkg-deb -x leaves it
class Instalado : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If QTemporaryDir could not create its folder, every path below would be built on an
        // empty root, so the fixture stops here.
        ASSERT_TRUE(raiz_.isValid());
        // The three folders come from build-time macros that give this build's installed layout.
        // They are appended to the temporary root, so the tree stands wherever the root lands.
        bin_ = raiz_.path() + QStringLiteral(TZM_PRUEBA_BINDIR);
        compartidos_ = raiz_.path() + QStringLiteral(TZM_PRUEBA_COMPARTIDOS);
        estacion_ = raiz_.path() + QStringLiteral(TZM_PRUEBA_ESTACION);
        ASSERT_TRUE(QDir().mkpath(bin_));
        // The shipped folder gets its REPORTES subfolder now; the cases below write the shipped
        // template there and expect the help text to name it.
        ASSERT_TRUE(QDir().mkpath(compartidos_ + QStringLiteral("/REPORTES")));
        ASSERT_TRUE(QDir().mkpath(estacion_));
        // The process-wide places are saved and then replaced by those derived from the fake
        // program folder. TearDown puts them back, so later tests in the same run, which expect
        // the build tree, are not left pointing into a deleted temporary root.
        anteriores_ = UbicacionArchivos();
        FijaUbicaciones(UbicacionesDe(bin_));
    }
    void TearDown() override { FijaUbicaciones(anteriores_); }

    QTemporaryDir raiz_;
    QString bin_, compartidos_, estacion_;
    Ubicaciones anteriores_;
};

}   // namespace

TEST(Ubicacion, ArbolDeCompilacionUsaLaCarpetaDelPrograma)
{
    QTemporaryDir carpeta;
    // A folder that does not match the installed layout counts as a build tree: not installed, and
    // all four places equal to the folder itself.
    const Ubicaciones u = UbicacionesDe(carpeta.path());
    EXPECT_FALSE(u.Instalado);
    for (const QString &lugar : {u.Programa, u.Compartidos, u.Estacion, u.Suite})
        EXPECT_EQ(lugar, carpeta.path());
    // This test program runs from its build tree
    EXPECT_FALSE(UbicacionArchivos().Instalado);
}

TEST_F(Instalado, LugaresDesdeLaCarpetaDelProgramaDondeseaQueEste)
{
    const Ubicaciones &u = UbicacionArchivos();
    // Programa is compared as given; the other places are compared after cleanPath, because the
    // layout macros joined to the root need not be in normal form.
    EXPECT_TRUE(u.Instalado);
    EXPECT_EQ(u.Programa, bin_);
    EXPECT_EQ(u.Compartidos, Limpia(compartidos_));
    EXPECT_EQ(u.Estacion, Limpia(estacion_));
    EXPECT_EQ(u.Suite, Limpia(raiz_.path() + QStringLiteral(TZM_PRUEBA_SUITE)));
    // The engine configuration moves from beside the registry into the workstation's folder
    EXPECT_EQ(ArchivoConfigMotor(), Limpia(estacion_) + QStringLiteral("/ConfigMotor.cfg"));
    // and the help names the places of this tree
    const QString ayuda = AyudaUbicaciones();
    // The whole help text is streamed on failure, so a mismatch shows which places it did name.
    EXPECT_TRUE(ayuda.contains(Limpia(estacion_) + QStringLiteral("/SERVER.TXT"))) << ayuda.toStdString();
    EXPECT_TRUE(ayuda.contains(Limpia(compartidos_) + QStringLiteral("/REPORTES/REP_ESTADO_RINS.QR2")));
}

TEST_F(Instalado, ArchivoDeLaEstacionAntesQueElInstalado)
{
    const QString relativo = QStringLiteral("REPORTES/REP_ESTADO_RINS.QR2");
    const QString propio = Limpia(estacion_) + QLatin1Char('/') + relativo;
    const QString enviado = Limpia(compartidos_) + QLatin1Char('/') + relativo;
    // The folder is taken from the global lookup, not from estacion_, so BuscaArchivo receives the
    // same normalized form that the program would pass.
    const QString estacion = UbicacionArchivos().Estacion;
    // Neither: the workstation's path, for a message that names it
    EXPECT_EQ(BuscaArchivo(estacion, relativo), propio);
    // With only the shipped copy present, the lookup falls back to it.
    Escribe(enviado, "instalada");
    EXPECT_EQ(BuscaArchivo(estacion, relativo), enviado);
    // Once the workstation has its own copy, that copy wins: the workstation is searched before
    // the shipped folder.
    Escribe(propio, "editada");
    EXPECT_EQ(BuscaArchivo(estacion, relativo), propio);
}

TEST_F(Instalado, LaPlantillaInstaladaSeGuardaComoLaDeLaEstacion)
{
    // The first two paths lie under the shipped folder (the second written through "..") and are
    // redirected to the same relative place in the workstation's folder. A path outside the tree,
    // and one already in the workstation's folder, come back unchanged.
    const struct {
        QString ruta, destino;
    } casos[] = {
        {compartidos_ + QStringLiteral("/REPORTES/REP_ESTADO_RINS.QR2"),
         Limpia(estacion_) + QStringLiteral("/REPORTES/REP_ESTADO_RINS.QR2")},
        {compartidos_ + QStringLiteral("/../instalaplantel/REPORTES/OTRO.QR2"),
         Limpia(estacion_) + QStringLiteral("/REPORTES/OTRO.QR2")},
        {raiz_.path() + QStringLiteral("/casa/mia.QR2"), raiz_.path() + QStringLiteral("/casa/mia.QR2")},
        {estacion_ + QStringLiteral("/REPORTES/X.QR2"), estacion_ + QStringLiteral("/REPORTES/X.QR2")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DestinoGuardado(c.ruta), c.destino) << c.ruta.toStdString();
}

TEST_F(Instalado, LoEscritoEnLaEstacionLoPuedeEscribirElGrupo)
{
    // The workstation folder is made group-writable, while umask 022 strips group write from the
    // new files, so any group write seen afterwards comes from CompartePermisos.
    ASSERT_TRUE(QFile::setPermissions(estacion_,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup));
    // umask is process-wide, so the previous mask is kept and restored right after the two files
    // are created.
    const mode_t antes = ::umask(022);
    const QString enEstacion = estacion_ + QStringLiteral("/SERVER.TXT");
    const QString fuera = raiz_.path() + QStringLiteral("/fuera.txt");
    Escribe(enEstacion, "x");
    Escribe(fuera, "x");
    ::umask(antes);
    // Both files get the same call: only the one inside the workstation's folder may gain group
    // write.
    CompartePermisos(enEstacion);
    CompartePermisos(fuera);
    EXPECT_TRUE(QFileInfo(enEstacion).permissions() & QFileDevice::WriteGroup);
    EXPECT_FALSE(QFileInfo(fuera).permissions() & QFileDevice::WriteGroup);

    // The engine configuration written there as well
    EXPECT_TRUE(IniciaConfigMotor());
    // IniciaConfigMotor writes the configuration into the workstation's folder, as the earlier
    // test showed for ArchivoConfigMotor, so that file must carry group write as well.
    EXPECT_TRUE(QFileInfo(ArchivoConfigMotor()).permissions() & QFileDevice::WriteGroup);
}

TEST(Ubicacion, EnElArbolDeCompilacionNadaCambiaDePermisosNiDeLugar)
{
    QTemporaryDir carpeta;
    const QString archivo = carpeta.path() + QStringLiteral("/SERVER.TXT");
    Escribe(archivo, "x");
    // The file starts owner-only, so any group bit found later would have been added by
    // CompartePermisos.
    ASSERT_TRUE(QFile::setPermissions(archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    CompartePermisos(archivo);
    EXPECT_EQ(QFileInfo(archivo).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup),
              QFileDevice::Permissions());
    EXPECT_EQ(DestinoGuardado(archivo), archivo);
    // In a build tree a missing file still yields folder/relative, never an empty path.
    EXPECT_EQ(BuscaArchivo(carpeta.path(), QStringLiteral("REPORTES/NO.QR2")),
              carpeta.path() + QStringLiteral("/REPORTES/NO.QR2"));
}

// A result of -1 means neither option was found and the program goes on; 0 means help or version
// was handled. The option counts in any position, but the single-dash "-help" is not recognized.
TEST(LineaComandos, AyudaYVersionSoloConSuOpcion)
{
    const struct {
        std::vector<const char *> argumentos;
        int resultado;
    } casos[] = {
        {{"prog"}, -1},          {{"prog", "archivo.QR2"}, -1},
        {{"prog", "--help"}, 0}, {{"prog", "archivo.QR2", "--version"}, 0},
        {{"prog", "-help"}, -1},
    };
    for (const auto &c : casos) {
        // The function takes a main-style char**, so the literal arguments are cast to non-const
        // pointers.
        std::vector<char *> argv;
        for (const char *a : c.argumentos)
            argv.push_back(const_cast<char *>(a));
        // The last argument is streamed on failure to tell the cases apart.
        EXPECT_EQ(AtiendeAyudaVersion(static_cast<int>(argv.size()), argv.data(), QStringLiteral("Prog"),
                                      QStringLiteral("Uso: prog\n")),
                  c.resultado)
            << c.argumentos.back();
    }
}
