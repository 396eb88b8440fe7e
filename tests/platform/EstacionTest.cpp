/*
 * Tests how a station value is looked up, first in the environment and then in the registry, how
 * IniciaEstacion trims and cuts it into the global Estacion, and how NombrePorEstacion puts
 * Estacion into a file name. Each case points the registry at its own temporary folder, so no
 * value written in one case carries over to the next.
 */
#include "platform/Estacion.h"
#include "platform/Registro.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Each test starts with a redirected, empty registry and without the variables it uses.
class Estaciones : public ::testing::Test {
protected:
    // The variables and Estacion are process-wide, so they are cleared both before and after each
    // test to keep them from leaking into other tests.
    void SetUp() override
    {
        ASSERT_TRUE(carpeta_.isValid());
        RedirigeRegistro(carpeta_.path());
        for (const char *v : {"ESTACION", "TZM_PRUEBA"})
            qunsetenv(v);
        Estacion.clear();
    }
    void TearDown() override
    {
        for (const char *v : {"ESTACION", "TZM_PRUEBA"})
            qunsetenv(v);
        Estacion.clear();
    }
    // Sets or removes the environment variable and, only when a value is given, writes it under
    // ClaveTzmXXI in the machine store.
    static void pon(const char *nombre, const std::optional<std::string> &entorno,
                    const std::optional<std::string> &registro)
    {
        if (entorno)
            qputenv(nombre, QByteArray::fromStdString(*entorno));
        else
            qunsetenv(nombre);
        if (registro)
            EscribeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, nombre, *registro);
    }
    QTemporaryDir carpeta_;
};

// One case: que labels it in failure output, and nullopt means the source has no value.
struct CasoValor {
    const char *que;
    std::optional<std::string> entorno;
    std::optional<std::string> registro;
    std::string esperado;
};

TEST_F(Estaciones, EntornoAntesQueRegistro)
{
    // Trailing blanks are dropped and leading ones kept; an environment value that is empty or all
    // blanks counts as absent, so the registry decides.
    const CasoValor casos[] = {
        {"solo entorno, blancos finales fuera", "  X1  ", std::nullopt, "  X1"},
        {"solo registro", std::nullopt, "R1  ", "R1"},
        {"el entorno gana", "E1", "R1", "E1"},
        {"entorno en blanco: decide el registro", "   ", "R1", "R1"},
        {"entorno vacio: decide el registro", "", "R1", "R1"},
        {"ninguno", std::nullopt, std::nullopt, ""},
        {"registro en blanco", std::nullopt, "   ", ""},
    };
    for (const auto &c : casos) {
        // Removed at the end of each iteration, after the next case has already been given a fresh
        // folder.
        QTemporaryDir otro;   // a fresh registry per case
        RedirigeRegistro(otro.path());
        pon("TZM_PRUEBA", c.entorno, c.registro);
        EXPECT_EQ(LeeValorEstacion("TZM_PRUEBA"), c.esperado) << c.que;
    }
}

TEST_F(Estaciones, CodigoDeEstacionAlArrancar)
{
    // Blanks are trimmed on both sides before the cut to three characters: "  ABCDE" becomes
    // "ABCDE" and then "ABC".
    const CasoValor casos[] = {
        {"blancos alrededor", " 07 ", std::nullopt, "07"},   {"se corta a tres", "ABCDE", std::nullopt, "ABC"},
        {"blancos y corte", "  ABCDE", std::nullopt, "ABC"}, {"del registro", std::nullopt, " 5 ", "5"},
        {"sin valor", std::nullopt, std::nullopt, ""},
    };
    for (const auto &c : casos) {
        QTemporaryDir otro;
        RedirigeRegistro(otro.path());
        pon("ESTACION", c.entorno, c.registro);
        IniciaEstacion();
        EXPECT_EQ(Estacion, c.esperado) << c.que;
    }
}

TEST_F(Estaciones, NombrePorEstacion)
{
    struct Caso {
        std::string estacion, archivo, esperado;
    };
    // The station replaces the extension, and " 1" is trimmed to "1". An empty or blank station
    // leaves the name as it is, and a name without a dot, or an empty one, becomes the station
    // itself.
    const Caso casos[] = {
        {"02", "TZMIMAGE.DAT", "TZMIMAGE.02"},
        {"A1", "TZMIMAGE.DAT", "TZMIMAGE.A1"},
        {"7", "TZMIMAGE.DAT", "TZMIMAGE.7"},
        {"ABC", "TZMIMAGE.DAT", "TZMIMAGE.ABC"},
        {" 1", "TZMIMAGE.DAT", "TZMIMAGE.1"},
        {"", "TZMIMAGE.DAT", "TZMIMAGE.DAT"},
        {"   ", "TZMIMAGE.DAT", "TZMIMAGE.DAT"},
        {"02", "AB", "02"},
        {"02", "", "02"},
    };
    for (const auto &c : casos) {
        Estacion = c.estacion;
        EXPECT_EQ(NombrePorEstacion(c.archivo), c.esperado) << '"' << c.estacion << "\" " << c.archivo;
    }
}

}   // namespace
