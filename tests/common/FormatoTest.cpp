/*
 * Tests FormatoNumero, which renders a double through a picture string and reads two process-wide
 * settings: SimboloMoneda and FormatoExtranjero. The ConAjustes fixture copies both settings when
 * it is constructed and writes them back in TearDown, so a test can change them freely. The
 * parameterized cases set FormatoExtranjero per case and are grouped by feature: '@' zero fill,
 * separators and literals, rounding, sign positions, '*' fill, the floating currency symbol and
 * the foreign format. The last tests change the currency symbol and check that extreme values keep
 * the picture's length.
 */
#include "common/Formato.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Keeps the process-wide settings of one test from leaking into the next.
class ConAjustes : public testing::Test {
protected:
    // The saved copies were taken when gtest constructed the fixture, before the test body ran, so
    // whatever the body wrote to the globals is undone here.
    void TearDown() override
    {
        SimboloMoneda = moneda_;
        FormatoExtranjero = extranjero_;
    }

private:
    // Default member initializers run at fixture construction, which is the only moment the
    // globals still hold their values from before the test.
    char moneda_ = SimboloMoneda;
    char extranjero_ = FormatoExtranjero;
};

struct CasoFormato {
    std::string picture;
    double valor;
    char extranjero;
    std::string esperado;
};

// Lets gtest print a readable case name in failure messages; esperado is left out because
// EXPECT_EQ already shows both sides.
std::ostream &operator<<(std::ostream &os, const CasoFormato &c)
{
    return os << '"' << c.picture << "\" " << c.valor << " extranjero=" << c.extranjero;
}

// Inheriting ConAjustes is what makes the write to FormatoExtranjero in each case harmless to
// later cases.
class FormatoNumeroTest : public ConAjustes, public testing::WithParamInterface<CasoFormato> {};

TEST_P(FormatoNumeroTest, Caso)
{
    const CasoFormato &c = GetParam();
    FormatoExtranjero = c.extranjero;
    EXPECT_EQ(FormatoNumero(c.picture, c.valor), c.esperado);
}

// '@' positions print zeros where the value has no digit. Digits that do not fit are lost from the
// left: 1234 through "@99" keeps only "234".
INSTANTIATE_TEST_SUITE_P(Ceros, FormatoNumeroTest,
                         testing::Values(CasoFormato{"@9", 5, 'N', "05"}, CasoFormato{"@9", 12, 'N', "12"},
                                         CasoFormato{"@999", 2021, 'N', "2021"}, CasoFormato{"@999", 7, 'N', "0007"},
                                         CasoFormato{"@99", 1234, 'N', "234"},   // cut on the left
                                         CasoFormato{"@,@@9", 5, 'N', "0,005"}, CasoFormato{"@9", 0, 'N', "00"}));

// For "9,999.99" and 12.3, the value "12.30" is right-aligned. The unused digit positions and the
// comma between them become blanks, giving "   12.30" with the picture's 8 bytes. An empty picture
// gives an empty result, and one with no digit positions comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Separadores, FormatoNumeroTest,
                         testing::Values(CasoFormato{"9,999.99", 1234.5, 'N', "1,234.50"},
                                         CasoFormato{"9,999.99", 12.3, 'N', "   12.30"},
                                         CasoFormato{"9,999.99", 1234567.8, 'N', "4,567.80"},
                                         CasoFormato{"(999)", 42, 'N', "( 42)"}, CasoFormato{"", 5, 'N', ""},
                                         CasoFormato{"abc", 5, 'N', "abc"}));

// The value is rounded to the picture's decimals: 0.06 becomes 0.1 and 2.6 becomes 3. With no sign
// position, -2.6 prints like 2.6.
INSTANTIATE_TEST_SUITE_P(Redondeo, FormatoNumeroTest,
                         testing::Values(CasoFormato{"99.99", 3.14159, 'N', " 3.14"},
                                         CasoFormato{"99.9", 0.06, 'N', " 0.1"}, CasoFormato{"999", 2.6, 'N', "  3"},
                                         CasoFormato{"999", -2.6, 'N', "  3"}));

// A leading or trailing '-' prints '-' for negatives and a blank otherwise, while '+' prints '+'
// or '-'. The sign stays at its picture position instead of moving next to the digits, as "-
// 12.30" shows.
INSTANTIATE_TEST_SUITE_P(Signo, FormatoNumeroTest,
                         testing::Values(CasoFormato{"-9,999.99", -12.3, 'N', "-   12.30"},
                                         CasoFormato{"-9,999.99", 12.3, 'N', "    12.30"},
                                         CasoFormato{"9,999.99-", -5, 'N', "    5.00-"},
                                         CasoFormato{"+999", 5, 'N', "+  5"}, CasoFormato{"+999", -5, 'N', "-  5"},
                                         CasoFormato{"999+", 5, 'N', "  5+"}, CasoFormato{"999+", -5, 'N', "  5-"},
                                         CasoFormato{"-@99", -5, 'N', "-005"}, CasoFormato{"-@99", 5, 'N', " 005"},
                                         // without a sign position a negative value shows no sign
                                         CasoFormato{"999", -5, 'N', "  5"},
                                         // a sign in the middle is only a blank; a later "-" is a literal
                                         CasoFormato{"99-99", -1234, 'N', "12 34"},
                                         CasoFormato{"9+9-", 12, 'N', "1 2-"}));

// '*' fills unused leading positions with stars, including a comma position that falls among them.
INSTANTIATE_TEST_SUITE_P(Estrellas, FormatoNumeroTest,
                         testing::Values(CasoFormato{"*,***.99", 12.3, 'N', "***12.30"},
                                         CasoFormato{"*,***.99", 1234.5, 'N', "1,234.50"},
                                         CasoFormato{"**9", 0, 'N', "**0"}));

// "$9,999.99" with 12.3 puts '$' just left of the first digit, with blanks before it.
INSTANTIATE_TEST_SUITE_P(Moneda, FormatoNumeroTest,
                         testing::Values(CasoFormato{"$9,999.99", 12.3, 'N', "   $12.30"},
                                         CasoFormato{"$9,999.99", 1234.5, 'N', "$1,234.50"},
                                         // floats right over a group separator until it touches the first digit
                                         CasoFormato{"$,$$9.99", 123.4, 'N', " $123.40"},
                                         CasoFormato{"$,$$9.99", 5, 'N', "   $5.00"},
                                         // the amount fills the width: no room for the sign, it is left out
                                         CasoFormato{"$9,999.99", 12345.67, 'N', "12,345.67"},
                                         CasoFormato{"$99", 123, 'N', "123"}));

// With 'S', these expectations drop the padding and group as many thousands as the value needs.
// "-999" still gives "-  5" while "-9,999.99" loses its sign, so not every picture is treated
// alike.
INSTANTIATE_TEST_SUITE_P(Extranjero, FormatoNumeroTest,
                         testing::Values(CasoFormato{"9,999.99", 1234.5, 'S', "1,234.50"},
                                         CasoFormato{"9,999.99", 1234567.8, 'S', "1,234,567.80"},
                                         CasoFormato{"9,999.99", 12.3, 'S', "12.30"},
                                         // the whole picture is replaced, its sign position with it
                                         CasoFormato{"-9,999.99", -12.3, 'S', "12.30"}, CasoFormato{"999", 5, 'S', "5"},
                                         CasoFormato{"@99", 5, 'S', "005"}, CasoFormato{"-999", -5, 'S', "-  5"}));

// '#' now floats like the currency symbol and '$' prints as a literal; the fixture restores '$'
// afterwards.
TEST_F(ConAjustes, OtroSimboloMoneda)
{
    SimboloMoneda = '#';
    EXPECT_EQ(FormatoNumero("#99", 5), " #5");
    EXPECT_EQ(FormatoNumero("$99", 5), "$ 5");   // '$' is then an ordinary byte
}

// Only the length is checked for infinities, NaN, and huge and tiny magnitudes: each result must
// be exactly as long as its picture.
TEST_F(ConAjustes, ValoresExtremosConservanElLargoDelPicture)
{
    FormatoExtranjero = 'N';
    const double valores[] = {std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              1e300,
                              -1e300,
                              1e-300};
    // The last picture is a point followed by 300 digit positions, 301 bytes, far longer than a
    // double's precision.
    const std::string pictures[] = {"9,999.99", "$*,**9.99-", "@99", "+9", "." + std::string(300, '9')};
    for (const auto &p : pictures)
        for (const double v : valores)
            EXPECT_EQ(FormatoNumero(p, v).size(), p.size()) << p << " " << v;
}

}   // namespace
