/*
 * Fixes the behaviour of the date helpers on dd/mm/yyyy texts. The cases cover length detection,
 * parsing at fixed offsets, calendar checks, rewriting as dd-mm-yyyy, compaction, today's date and
 * month names. Odd results are recorded as they are, so a change to any parser shows up here.
 * Among them, '$F' reads as 15, two-digit years become 19xx and unchecked separators are accepted.
 */
#include "common/Fechas.h"
#include "common/Formato.h"

#include <QDate>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Fechas, LargoFecha)
{
    struct Caso {
        std::string t;
        int esperado;
    };
    // Blanks, tabs and a carriage return around an eight-character date are tolerated, and
    // '1/1/2020' also gives 8. A padded day (' 1/01/2020'), nine characters, or blanks alone give
    // 0.
    const Caso casos[] = {
        {"01/01/2020", 10},  {"01/01/20", 8},   {"1/1/2020", 8},   {"01/01/2020xyz", 10},   // only the first 10 bytes count
        {"  01/01/20  ", 8}, {"\t01/01/20", 8}, {"01/01/20\r", 8}, {" 1/01/2020", 0},     {"01/01/202", 0}, {"", 0},
        {"          ", 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LargoFecha(c.t), c.esperado) << '"' << c.t << '"';
}

TEST(Fechas, DescomponeFecha)
{
    struct Caso {
        std::string t;
        int dia, mes, anio;
    };
    // For '1/1/2020', length 8 means a two-digit year taken from offset 6, so '20' gives 1920. The
    // day field '1/' gives 1, and the month field '/2' gives 0.
    const Caso casos[] = {
        {"01/02/2020", 1, 2, 2020},   {"01/02/20", 1, 2, 1920},         // two digits: always 19xx
        {"31.12.99", 31, 12, 1999},                                     // separators are not checked
        {"1/1/2020", 1, 0, 1920},                                       // not at the fixed positions
        {"01/02/202", 1, 2, 0},                                         // length 9: no year
        {"ab/cd/efgh", 0, 0, 0},      {"-1/02/2020", 65535, 2, 2020},   // kept as a 16-bit unsigned number
        {"$F/$C/2020", 15, 12, 2020}, {"", 0, 0, 0},
    };
    for (const auto &c : casos) {
        const PartesFecha f = DescomponeFecha(c.t);
        EXPECT_EQ(f.Dia, c.dia) << c.t;
        EXPECT_EQ(f.Mes, c.mes) << c.t;
        EXPECT_EQ(f.Anio, c.anio) << c.t;
    }
}

struct CasoValida {
    std::string t;
    bool valida;
};

// A parameterised suite, so each calendar case reports as a test of its own.
class FechaValidaTest : public testing::TestWithParam<CasoValida> {};

TEST_P(FechaValidaTest, Caso)
{
    EXPECT_EQ(FechaValida(GetParam().t), GetParam().valida) << '"' << GetParam().t << '"';
}

// '01-01-2020' passes because separators are not checked. '01/01/99' passes because its year
// becomes 1999, which lies inside 1000–2999.
INSTANTIATE_TEST_SUITE_P(
    Calendario, FechaValidaTest,
    testing::Values(CasoValida{"29/02/2020", true}, CasoValida{"29/02/2021", false}, CasoValida{"28/02/2021", true},
                    CasoValida{"30/02/2020", false},
                    // every fourth year is a leap year, centuries included
                    CasoValida{"29/02/1900", true}, CasoValida{"29/02/2100", true}, CasoValida{"31/01/2020", true},
                    CasoValida{"31/04/2020", false}, CasoValida{"31/06/2020", false}, CasoValida{"31/09/2020", false},
                    CasoValida{"31/11/2020", false}, CasoValida{"31/12/2020", true}, CasoValida{"30/04/2020", true},
                    CasoValida{"32/01/2020", false}, CasoValida{"00/01/2020", false}, CasoValida{"15/13/2020", false},
                    CasoValida{"15/00/2020", false},
                    // years 1000 to 2999
                    CasoValida{"01/01/0999", false}, CasoValida{"01/01/1000", true}, CasoValida{"31/12/2999", true},
                    CasoValida{"01/01/3000", false}, CasoValida{"01/01/99", true}, CasoValida{"01-01-2020", true},
                    CasoValida{" 1/01/2020", false}, CasoValida{"1/1/2020", false}, CasoValida{"", false},
                    CasoValida{"  /  /    ", false}, CasoValida{"-1/02/2020", false}));

// FormatoExtranjero is global. The member initialiser saves it when the fixture is built, and
// TearDown puts it back, so the loop below leaves no setting behind for other tests.
class FechasConAjustes : public testing::Test {
protected:
    void TearDown() override { FormatoExtranjero = extranjero_; }

private:
    char extranjero_ = FormatoExtranjero;
};

TEST_F(FechasConAjustes, NormalizaFecha)
{
    struct Caso {
        std::string t;
        std::string esperado;
    };
    // The parts that DescomponeFecha gives are rewritten as dd-mm-yyyy, so '1/1/2020' becomes
    // '01-00-1920' and the empty text '00-00-0000'. Both FormatoExtranjero values give the same
    // result.
    const Caso casos[] = {
        {"01/02/2020", "01-02-2020"},       {"01/02/20", "01-02-1920"}, {"1/1/2020", "01-00-1920"},
        {"09/12/2021 extra", "09-12-2021"}, {"", "00-00-0000"},
    };
    for (const char extranjero : {'N', 'S'}) {
        FormatoExtranjero = extranjero;
        for (const auto &c : casos)
            EXPECT_EQ(NormalizaFecha(c.t), c.esperado) << c.t << " con FormatoExtranjero " << extranjero;
    }
}

TEST(Fechas, ValidaYNormalizaFecha)
{
    // A valid text is rewritten in place, with '07' becoming 1907. An invalid one, 31 April, is
    // left untouched.
    std::string valida = "05/06/07";
    EXPECT_TRUE(ValidaYNormalizaFecha(valida));
    EXPECT_EQ(valida, "05-06-1907");

    std::string invalida = "31/04/2020";
    EXPECT_FALSE(ValidaYNormalizaFecha(invalida));
    EXPECT_EQ(invalida, "31/04/2020");
}

TEST(Fechas, FechaCompacta)
{
    struct Caso {
        std::string t;
        std::string esperado;
    };
    // The slashes are removed and at most eight characters are kept. For example, '01/02/2020123'
    // gives '01022020', and shorter texts lose only their slashes.
    const Caso casos[] = {
        {"01/02/2020", "01022020"},
        {"01/02/20", "010220"},
        {"  /  /    ", "        "},
        {"01/02", "0102"},
        {"1", "1"},
        {"", ""},
        {"01/02/2020123", "01022020"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FechaCompacta(c.t), c.esperado) << '"' << c.t << '"';
}

TEST(Fechas, HoyTextoEsLaFechaDeHoy)
{
    // Today's date is taken before and after the call, so a run that crosses midnight still
    // passes. HoyTexto is expected in dd-mm-yyyy form with dashes.
    const QString antes = QDate::currentDate().toString("dd-MM-yyyy");
    const std::string hoy = HoyTexto();
    const QString despues = QDate::currentDate().toString("dd-MM-yyyy");
    EXPECT_TRUE(hoy == antes.toStdString() || hoy == despues.toStdString()) << hoy;
}

TEST(Fechas, NombreMes)
{
    const char *const meses[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                 "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    for (int m = 1; m <= 12; ++m) {
        // Builds the two-digit text, such as '09' for m = 9.
        const std::string dos = (m < 10 ? "0" : "") + std::to_string(m);
        EXPECT_EQ(NombreMes(dos), meses[m - 1]) << dos;
    }
    struct Caso {
        std::string m;
        std::string esperado;
    };
    // Only the first two bytes count, read like the date fields. '9' and '1x' read as one digit,
    // '$A' as 10 and '123' as 12. Zero, 13, '-1' and non-digits give an empty name.
    const Caso casos[] = {
        {"9", "Septiembre"}, {"12/2020", "Diciembre"},
        {"1x", "Enero"},     {"$A", "Octubre"},
        {"13", ""},          {"ab", ""},
        {"00", ""},          {"", ""},
        {"-1", ""},          {"123", "Diciembre"},   // first two bytes only
    };
    for (const auto &c : casos)
        EXPECT_EQ(NombreMes(c.m), c.esperado) << '"' << c.m << '"';
}

}   // namespace
