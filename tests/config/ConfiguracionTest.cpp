// CONFIGURACION access on a real database: the typed readers of numbered parameters and the
// named look-up with its workstation overrides.
#include "common/Texto.h"
#include "config/Configuracion.h"
#include "tests/config/ConfigDePrueba.h"

namespace {

using prueba::ConfigDePrueba;

class Configuracion : public ConfigDePrueba {};

TEST_F(Configuracion, LeeBanderaSoloConUnaS)
{
    const std::pair<const char *, bool> casos[] = {
        {"S", true}, {"s", true}, {"  s  ", true}, {" S", true}, {"SI", false}, {"N", false}, {"", false}, {"X", false},
    };
    int numero = 0;
    for (const auto &[valor, esperado] : casos)
        Fila(2, 0, ++numero, "", valor);
    AbreModulo(2);
    numero = 0;
    for (const auto &[valor, esperado] : casos) {
        SCOPED_TRACE(std::string("\"") + valor + "\"");
        ++numero;
        EXPECT_EQ(LeeBanderaConfig(2, 0, numero, !esperado), esperado);
    }
    // Missing row: the default, either way
    EXPECT_TRUE(LeeBanderaConfig(2, 0, 99, true));
    EXPECT_FALSE(LeeBanderaConfig(2, 0, 99, false));
}

TEST_F(Configuracion, LectoresTipadosYSusDefectos)
{
    Fila(3, 0, 1, "", " 12 ");
    Fila(3, 0, 2, "", "1.25");
    Fila(3, 0, 3, "", " Texto con blancos");
    Fila(3, 0, 4, "", "abc");
    Fila(3, 1, 5, "", "de la estación 1");
    AbreModulo(3);

    EXPECT_EQ(LeeEnteroConfig(3, 0, 1, -1), 12);
    EXPECT_EQ(LeeEnteroConfig(3, 0, 4, -1), TextoAEntero("abc"));   // no error, whatever it yields
    EXPECT_EQ(LeeEnteroConfig(3, 0, 99, 7), 7);
    EXPECT_DOUBLE_EQ(LeeRealConfig(3, 0, 2, 0.0), 1.25);
    EXPECT_DOUBLE_EQ(LeeRealConfig(3, 0, 99, 2.5), 2.5);

    // As delivered: the fixed-width column's trailing blanks, and the leading blank
    const std::string texto = LeeTextoConfig(3, 0, 3, "");
    EXPECT_EQ(QuitaBlancosDer(texto), " Texto con blancos");
    EXPECT_EQ(texto.size(), 50u);
    EXPECT_EQ(LeeTextoConfig(3, 0, 99, "defecto"), "defecto");

    // Only the given workstation's row counts, and only in the module that is open
    EXPECT_EQ(LeeTextoConfig(3, 0, 5, "ninguno"), "ninguno");
    EXPECT_EQ(LeeEnteroConfig(2, 0, 1, -1), -1);

    CierraModulo();
    EXPECT_EQ(LeeEnteroConfig(3, 0, 1, -1), -1);
}

TEST_F(Configuracion, AbrirUnModuloSinBaseEsUnError)
{
    bd::registraDatosSistema(nullptr);
    EXPECT_THROW(AbreModulo(2), bd::Error);
    EXPECT_EQ(LeeEnteroConfig(2, 0, 1, 4), 4);
    bd::registraDatosSistema(&datos);
    datos.DB_Datos.cierra();
    EXPECT_THROW(AbreModulo(2), bd::Error);
}

TEST_F(Configuracion, ValorParametroPorNombreSinDistinguirMayusculas)
{
    Filas({{"tzm_ndr", "b"}, {"TZM_CICLO", "2012  "}, {"TZM_CICLO", "otra fila del mismo nombre"}});
    AbreVariables();
    ASSERT_TRUE(BaseConectada);
    EXPECT_EQ(QuitaBlancosDer(ValorParametro("TZM_NDR")), "b");   // neither trimmed nor upper-cased here
    EXPECT_EQ(QuitaBlancosDer(ValorParametro("Tzm_Ciclo")), "2012");
    EXPECT_EQ(ValorParametro("TZM_NOEXISTE"), "");
}

TEST_F(Configuracion, LaSustitucionDeLaEstacionGana)
{
    Filas({{"TZM_NDR", "B"}, {"TZM_VGS", "5"}, {"TZM_EDO", "JA"}});
    Entorno("TZM_NDR", "C  ");
    Entorno("TZM_VGS", "   ");   // blanks only: not an override
    EscribeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "TZM_EDO", "GT");
    EscribeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "TZM_NDR", "R");
    AbreVariables();
    EXPECT_EQ(ValorParametro("TZM_NDR"), "C");   // environment over registry over row
    EXPECT_EQ(QuitaBlancosDer(ValorParametro("TZM_VGS")), "5");
    EXPECT_EQ(ValorParametro("TZM_EDO"), "GT");
}

TEST_F(Configuracion, SinConexionSoloLasSustituciones)
{
    Filas({{"TZM_NDR", "B"}, {"TZM_EDO", "JA"}});
    Entorno("TZM_EDO", "GT");
    datos.DB_Datos.cierra();
    AbreVariables();
    EXPECT_FALSE(BaseConectada);
    EXPECT_EQ(ValorParametro("TZM_NDR"), "");
    EXPECT_EQ(ValorParametro("TZM_EDO"), "GT");

    bd::registraDatosSistema(nullptr);
    AbreVariables();
    EXPECT_FALSE(BaseConectada);
    EXPECT_EQ(ValorParametro("TZM_EDO"), "GT");
}

// The rows belong to the data module that was open when they were read
TEST_F(Configuracion, FilasDeOtroModuloDeDatosNoSeLeen)
{
    Filas({{"TZM_NDR", "B"}});
    AbreVariables();
    bd::DatosSistema otro;
    bd::registraDatosSistema(&otro);
    EXPECT_EQ(ValorParametro("TZM_NDR"), "");
    bd::registraDatosSistema(&datos);
    EXPECT_EQ(QuitaBlancosDer(ValorParametro("TZM_NDR")), "B");
}

}   // namespace
