/*
 * Tests the registry emulation once RedirigeRegistro points it at a temporary folder. Each key
 * under \Software maps to a native-format settings file, and names and path parts match regardless
 * of case. Machine and user roots are separate stores. Keys that cannot be opened and files that
 * cannot be read give no value and raise no error. Some tests open the same file directly through
 * QSettings to check what another program would see.
 */
#include "platform/Registro.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A deep key in mixed case, used to show that every path part, not only the last one, matches
// regardless of case.
const char *const ClaveMotor = "\\Software\\Borland\\DataBase Engine\\Settings\\Drivers\\IntrBase\\DB Open";

class Registro : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta_.isValid());
        RedirigeRegistro(carpeta_.path());
    }
    QTemporaryDir carpeta_;
};

TEST_F(Registro, EscribeYLeeEnLaClaveDelSistema)
{
    EXPECT_FALSE(ExisteValorRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "ESTACION"));
    // A value that was never written reads as an empty string.
    EXPECT_EQ(LeeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "ESTACION"), "");

    EscribeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "ESTACION", "07 ");
    EXPECT_TRUE(ExisteValorRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "ESTACION"));
    // The trailing blank survives: the store does not trim.
    EXPECT_EQ(LeeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "ESTACION"), "07 ");

    // The store is the file the redirected settings path names, so other programs see it.
    QSettings directo(QSettings::NativeFormat, QSettings::SystemScope, "Quenda", "TzmXXI");
    // The SystemScope file for this organization and application lies under the redirected folder,
    // so the machine root maps to it.
    EXPECT_TRUE(directo.fileName().startsWith(carpeta_.path()));
    EXPECT_EQ(directo.value("ESTACION").toString(), "07 ");
}

TEST_F(Registro, NombresYGruposSinMayusculas)
{
    EscribeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "Tzm_ConteoAlu", "S");
    EXPECT_TRUE(ExisteValorRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "TZM_CONTEOALU"));
    // The key may be spelled with "\SOFTWARE" and other case, and the name in any case.
    EXPECT_EQ(LeeRegistro(RaizRegistro::MaquinaLocal, "\\SOFTWARE\\Quenda\\TzmXXI", "tzm_conteoalu"), "S");

    // Writing under another case replaces the value, it does not add a second one.
    EscribeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "TZM_CONTEOALU", "N");
    QSettings directo(QSettings::NativeFormat, QSettings::SystemScope, "Quenda", "TzmXXI");
    // The name keeps the spelling of its first write, and the later write under other case
    // overwrote that entry in place.
    EXPECT_EQ(directo.childKeys(), QStringList{"Tzm_ConteoAlu"});
    EXPECT_EQ(directo.value("Tzm_ConteoAlu").toString(), "N");

    EscribeRegistro(RaizRegistro::MaquinaLocal, ClaveMotor, "SQLDIALECT", "3");
    const char *const otraForma = "\\Software\\Borland\\Database Engine\\SETTINGS\\drivers\\INTRBASE\\db open";
    // Every part of ClaveMotor is written here in a different case, and the value is still found.
    EXPECT_EQ(LeeRegistro(RaizRegistro::MaquinaLocal, otraForma, "SqlDialect"), "3");
}

TEST_F(Registro, ClavesQueNoSeAbrenSeSaltan)
{
    // Not under \Software, or too short to name a store: nothing is read or written.
    for (const char *clave : {"\\System\\Quenda\\TzmXXI", "\\Software\\Quenda", "", "\\\\"}) {
        // Keys outside \Software, or with too few parts, are dropped silently.
        EscribeRegistro(RaizRegistro::MaquinaLocal, clave, "X", "1");
        EXPECT_FALSE(ExisteValorRegistro(RaizRegistro::MaquinaLocal, clave, "X")) << clave;
        EXPECT_EQ(LeeRegistro(RaizRegistro::MaquinaLocal, clave, "X"), "") << clave;
    }
    // None of the attempts may have created a file or folder in the redirected folder.
    EXPECT_TRUE(QDir(carpeta_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Registro, MaquinaYUsuarioSonAlmacenesDistintos)
{
    EscribeRegistro(RaizRegistro::UsuarioActual, ClaveTzmXXI, "ESTACION", "U1");
    // A value written to UsuarioActual must not appear in MaquinaLocal.
    EXPECT_FALSE(ExisteValorRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "ESTACION"));
    EXPECT_EQ(LeeRegistro(RaizRegistro::UsuarioActual, ClaveTzmXXI, "ESTACION"), "U1");
}

TEST_F(Registro, TextosCp1252YValoresConComas)
{
    // CP1252 bytes and a comma come back byte for byte, so neither the encoding nor the comma
    // alters a value written through EscribeRegistro.
    EscribeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "NOMBRE",
                    "Ca\xF1"
                    "ada, Le\xF3n");
    EXPECT_EQ(LeeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "NOMBRE"),
              "Ca\xF1"
              "ada, Le\xF3n");

    // Typed by hand without quotes, an INI value with commas reads back as a list.
    QDir(carpeta_.path()).mkpath("Quenda");
    QFile a_mano(carpeta_.path() + "/Quenda/AMano.conf");
    ASSERT_TRUE(a_mano.open(QIODevice::WriteOnly));
    a_mano.write("[General]\nLISTA=uno, dos,tres\n");
    a_mano.close();
    // QSettings reads unquoted commas as a list, and LeeRegistro joins the items with ", ", so
    // "dos,tres" comes back as "dos, tres".
    EXPECT_EQ(LeeRegistro(RaizRegistro::MaquinaLocal, "\\Software\\Quenda\\AMano", "LISTA"), "uno, dos, tres");
}

TEST_F(Registro, AlmacenIlegibleNoDaValor)
{
    // The store's file is a directory: it cannot be opened, and nothing fails.
    QSettings directo(QSettings::NativeFormat, QSettings::SystemScope, "Quenda", "Roto");
    // A folder where the settings file should be, so the write below does nothing and the reads
    // find no value.
    ASSERT_TRUE(QDir().mkpath(directo.fileName()));
    const char *const clave = "\\Software\\Quenda\\Roto";
    EscribeRegistro(RaizRegistro::MaquinaLocal, clave, "X", "1");
    EXPECT_FALSE(ExisteValorRegistro(RaizRegistro::MaquinaLocal, clave, "X"));
    EXPECT_EQ(LeeRegistro(RaizRegistro::MaquinaLocal, clave, "X"), "");
}

}   // namespace
