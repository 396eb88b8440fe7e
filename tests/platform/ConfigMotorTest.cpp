/*
 * Tests the engine configuration file that ArchivoConfigMotor names inside a registry redirected
 * to a fresh temporary folder for each test. First use creates two entries, and the setters
 * rewrite only the value of an entry whose path and name both match. A store that cannot be
 * created counts as absent, while a file that cannot be read throws. Tests read the raw bytes
 * through contenido and may seed the file with escribe before calling the setters.
 */
#include "platform/ConfigMotor.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The exact bytes written on first use; tests that must leave the file untouched compare against
// them.
const QByteArray Inicial = "[\\SYSTEM\\INIT]\n"
                           "LOCAL SHARE=FALSE\n"
                           "\n"
                           "[\\DRIVERS\\PARADOX\\TABLE CREATE]\n"
                           "BLOCK SIZE=2048\n";

class ConfigMotor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta_.isValid());
        // Must run before any call so that ArchivoConfigMotor resolves under carpeta_.
        RedirigeRegistro(carpeta_.path());
    }
    static QByteArray contenido()
    {
        QFile f(ArchivoConfigMotor());
        // A missing or unreadable file reads as empty, so an absent file shows up as a mismatch
        // and does not crash.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void escribe(const QByteArray &texto)
    {
        // In a fresh store the file's folder does not exist yet.
        QDir().mkpath(QFileInfo(ArchivoConfigMotor()).absolutePath());
        QFile f(ArchivoConfigMotor());
        // A failed ASSERT in a void helper returns only from the helper; the test itself goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    QTemporaryDir carpeta_;
};

TEST_F(ConfigMotor, PrimerUsoCreaLasEntradas)
{
    EXPECT_TRUE(ArchivoConfigMotor().startsWith(carpeta_.path()));
    EXPECT_FALSE(QFileInfo::exists(ArchivoConfigMotor()));
    EXPECT_TRUE(IniciaConfigMotor());
    EXPECT_EQ(contenido(), Inicial);
}

TEST_F(ConfigMotor, EscribeEntradaExistente)
{
    // No file exists yet, so this first setter creates both entries with their initial values and
    // then replaces its own.
    AsignaLocalShare("True");
    AsignaTamanoBloque("4096");
    EXPECT_EQ(contenido(),
              "[\\SYSTEM\\INIT]\n"
              "LOCAL SHARE=True\n"
              "\n"
              "[\\DRIVERS\\PARADOX\\TABLE CREATE]\n"
              "BLOCK SIZE=4096\n");
}

TEST_F(ConfigMotor, RutaYNombreSinMayusculas)
{
    // Path and name match regardless of case, and the line keeps the spelling the file already
    // has.
    AsignaConfigBDE("\\system\\init", "Local Share", "True");
    EXPECT_TRUE(contenido().contains("\nLOCAL SHARE=True\n")) << contenido().constData();
}

TEST_F(ConfigMotor, RutaONombreAusentesNoEscriben)
{
    IniciaConfigMotor();
    // None of these matches exactly: another section, a longer name, a parent path, a name that
    // exists only in another section, and empty strings.
    const struct {
        const char *ruta, *nombre;
    } casos[] = {
        {"\\SYSTEM\\OTRA", "LOCAL SHARE"},
        {"\\SYSTEM\\INIT", "LOCAL SHARES"},
        {"\\SYSTEM", "LOCAL SHARE"},
        {"\\DRIVERS\\PARADOX\\TABLE CREATE", "LOCAL SHARE"},   // name of another path
        {"", ""},
    };
    for (const auto &c : casos) {
        AsignaConfigBDE(c.ruta, c.nombre, "X");
        // The file must stay byte-identical to Inicial after every case.
        EXPECT_EQ(contenido(), Inicial) << c.ruta << " / " << c.nombre;
    }
}

TEST_F(ConfigMotor, ConservaLoDemas)
{
    // A hand-written file with CRLF endings, a comment, an extra key, a lower-case entry with
    // spaces and a line without "=": only the matched line may change.
    const QByteArray propio = "; hecho a mano\r\n"
                              "[\\SYSTEM\\INIT]\r\n"
                              "VERSION=4.0\r\n"
                              "  local share = FALSE\r\n"
                              "basura sin igual\r\n"
                              "[\\DRIVERS\\PARADOX\\TABLE CREATE]\r\n"
                              "BLOCK SIZE=1024\r\n";
    escribe(propio);
    AsignaLocalShare("True\nBLOCK SIZE=1");   // a line break cannot make a new entry
    QByteArray esperado = propio;
    // The matched line keeps its own spelling of the name, loses the spaces around "=" and keeps
    // its CRLF; the line break inside the value becomes a blank.
    esperado.replace("  local share = FALSE\r\n", "local share=True BLOCK SIZE=1\r\n");
    EXPECT_EQ(contenido(), esperado);
}

// A user who may not create the store (here: its folder would have to be made inside a file)
// works as a workstation without the entries: nothing written, no error
TEST_F(ConfigMotor, AlmacenQueNoSePuedeCrearCuentaComoAusente)
{
    // A plain file used as the registry root, so no store folder can be created beneath it.
    const QString archivo = carpeta_.filePath(QStringLiteral("no-es-carpeta"));
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    RedirigeRegistro(archivo);
    // False means nothing was created; the setters that follow then write nothing and throw
    // nothing.
    EXPECT_FALSE(IniciaConfigMotor());
    EXPECT_NO_THROW(AsignaLocalShare("True"));
    EXPECT_NO_THROW(AsignaTamanoBloque("16384"));
    EXPECT_FALSE(QFileInfo::exists(ArchivoConfigMotor()));
}

TEST_F(ConfigMotor, ArchivoIlegibleEsUnError)
{
    // A folder where the file should be makes reading fail, and this surfaces as
    // std::runtime_error, unlike a store that cannot be created.
    ASSERT_TRUE(QDir().mkpath(ArchivoConfigMotor()));   // a directory where the file should be
    EXPECT_THROW(AsignaLocalShare("True"), std::runtime_error);
}

}   // namespace
