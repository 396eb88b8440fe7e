/*
 * Tests text helpers that work on CP1252 byte strings: blank trimming, right padding, two
 * upper-casing rules, integer and real parsing, file existence, clearing a Qt item model, and the
 * reset done by IniciaTexto. Expected values containing accented letters are built from UTF-8
 * literals through Cp, so both sides are compared as CP1252 bytes. The integer cases fix how a
 * sign, hexadecimal prefixes, an early stop and 32-bit overflow interact.
 */
#include "common/Cp1252.h"
#include "common/Formato.h"
#include "common/Texto.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Source texts are UTF-8; the routines work on CP1252 bytes.
std::string Cp(const char *utf8)
{
    // The source is UTF-8, so "ñ" is two bytes in the literal but one byte after conversion, as
    // the tested routines expect.
    return ACp1252(QString::fromUtf8(utf8));
}

struct CasoTexto {
    std::string entrada;
    std::string esperado;
};

// Only the space counts as a blank; a tab is kept on either side.
TEST(Blancos, SoloElBlancoSeQuita)
{
    const CasoTexto der[] = {
        {"", ""}, {"   ", ""}, {"  ab  ", "  ab"}, {"ab\t", "ab\t"}, {"ab\t  ", "ab\t"}, {"a b ", "a b"},
    };
    for (const auto &c : der)
        EXPECT_EQ(QuitaBlancosDer(c.entrada), c.esperado) << '"' << c.entrada << '"';

    const CasoTexto izq[] = {
        {"", ""}, {"   ", ""}, {"  ab  ", "ab  "}, {"\tab", "\tab"}, {"  \tab", "\tab"}, {" a b", "a b"},
    };
    for (const auto &c : izq)
        EXPECT_EQ(QuitaBlancosIzq(c.entrada), c.esperado) << '"' << c.entrada << '"';
}

// A target length at or below the current length, including a negative one, leaves the string
// unchanged.
TEST(Blancos, RellenaDerHastaElLargo)
{
    struct Caso {
        std::string s;
        int n;
        std::string esperado;
    };
    const Caso casos[] = {
        {"ab", 5, "ab   "}, {"ab", 2, "ab"}, {"abcdef", 3, "abcdef"}, {"", 3, "   "}, {"", 0, ""}, {"ab", -1, "ab"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RellenaDer(c.s, c.n), c.esperado) << c.s << ", " << c.n;
}

// Mayusculas changes only ASCII a-z; CP1252 letters such as ñ and á pass through.
TEST(Mayusculas, SoloLetrasAsciiEnMayusculas)
{
    EXPECT_EQ(Mayusculas(Cp("abc xyz, Año ñ á 09")), Cp("ABC XYZ, AñO ñ á 09"));
    EXPECT_EQ(Mayusculas(""), "");
}

// MayusculasEsp also maps áéíñóúü to capitals, but other accented letters such as à, ç and ÿ stay
// lower-case.
TEST(Mayusculas, EspanolAdemasLasVocalesAcentuadasYLaEnie)
{
    const CasoTexto casos[] = {
        {Cp("niño camión pingüino"), Cp("NIÑO CAMIÓN PINGÜINO")},
        {Cp("áéíñóúü"), Cp("ÁÉÍÑÓÚÜ")},
        {Cp("à è ç ö ÿ"), Cp("à è ç ö ÿ")},
        {Cp("YA ESTÁ"), Cp("YA ESTÁ")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(MayusculasEsp(c.entrada), c.esperado);
}

// Checks all 256 byte values: the 33 listed bytes (26 ASCII letters plus 7 Spanish ones) must
// change, and every other byte must come back unchanged.
TEST(Mayusculas, EspanolNoTocaNingunOtroByte)
{
    const std::string cambian = Cp("abcdefghijklmnopqrstuvwxyzáéíñóúü");
    for (int b = 0; b < 256; ++b) {
        const std::string s(1, static_cast<char>(b));
        if (cambian.find(static_cast<char>(b)) == std::string::npos)
            EXPECT_EQ(MayusculasEsp(s), s) << "byte " << b;
        else
            EXPECT_NE(MayusculasEsp(s), s) << "byte " << b;
    }
}

struct CasoEntero {
    std::string texto;
    std::int32_t esperado;
};

class TextoAEnteroTest : public testing::TestWithParam<CasoEntero> {};

TEST_P(TextoAEnteroTest, Caso)
{
    EXPECT_EQ(TextoAEntero(GetParam().texto), GetParam().esperado) << '"' << GetParam().texto << '"';
}

// TextoAEntero trims blanks first. When it meets a byte that is not a digit, it returns the digits
// read so far without the sign, so "-12a" gives 12. A tab is not trimmed, so "\t5" gives 0. Hex
// digits follow "$", "x", "X" or "0x", and "$FFFFFFFF" wraps to -1. A digit that would overflow 32
// bits stops the conversion: "2147483648" gives 214748364, but "-2147483648" still reaches
// INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoAEnteroTest,
    testing::Values(
        // plain, blanks around, empty
        CasoEntero{"42", 42}, CasoEntero{"  42  ", 42}, CasoEntero{"", 0}, CasoEntero{"   ", 0}, CasoEntero{"007", 7},
        CasoEntero{"-12", -12}, CasoEntero{"+12", 12}, CasoEntero{"  -7 ", -7},
        // stops early: the digits so far, without the sign
        CasoEntero{"4 2", 4}, CasoEntero{"12a", 12}, CasoEntero{"-12a", 12}, CasoEntero{"12.5", 12},
        CasoEntero{"-12.5", 12}, CasoEntero{"1e3", 1}, CasoEntero{"- 5", 0}, CasoEntero{"\t5", 0}, CasoEntero{"abc", 0},
        CasoEntero{"-", 0}, CasoEntero{"0z", 0},
        // hexadecimal
        CasoEntero{"$1F", 31}, CasoEntero{"$1f", 31}, CasoEntero{"x1F", 31}, CasoEntero{"X1F", 31},
        CasoEntero{"0x1F", 31}, CasoEntero{"0X1f", 31}, CasoEntero{"-$1F", -31}, CasoEntero{"$", 0},
        CasoEntero{"0x", 0}, CasoEntero{"$1G", 1}, CasoEntero{"-$1G", 1}, CasoEntero{"$FFFFFFFF", -1},
        CasoEntero{"-$FFFFFFFF", 1}, CasoEntero{"$7FFFFFFF", INT_MAX}, CasoEntero{"$100000000", 0x10000000},
        // 32-bit limits: the digit that would overflow stops the conversion
        CasoEntero{"2147483647", INT_MAX}, CasoEntero{"-2147483648", INT_MIN}, CasoEntero{"2147483648", 214748364},
        CasoEntero{"-2147483649", 214748364}, CasoEntero{"99999999999", 999999999}));

// ConvierteEntero itself does not trim, so the trailing blank counts as an early stop and the sign
// is lost.
TEST(ConversionEntera, ConvierteEnteroNoQuitaBlancosDelFinal)
{
    // Why TextoAEntero trims first: a trailing blank is an early stop, which drops the sign.
    EXPECT_EQ(ConvierteEntero("-12 "), 12);
    EXPECT_EQ(TextoAEntero("-12 "), -12);
    EXPECT_EQ(ConvierteEntero(""), 0);
}

TEST(ConversionEntera, TextoAEnteroCero)
{
    const CasoEntero casos[] = {{"", 0}, {"    ", 0}, {" 15 ", 15}, {"-3", -3}, {"x", 0}};
    for (const auto &c : casos)
        EXPECT_EQ(TextoAEnteroCero(c.texto), c.esperado) << '"' << c.texto << '"';
}

// TextoAReal reads the longest numeric prefix, and "inf", "nan" and "0x10" are not accepted as
// numbers. A comma is not a decimal point, so "1,5" gives 1. Overflow gives ±infinity and
// underflow gives 0; 400 nines times 1e-10 is still about 1e389, hence infinity.
TEST(ConversionReal, TextoAReal)
{
    struct Caso {
        std::string texto;
        double esperado;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Caso casos[] = {
        {"3.25", 3.25},
        {" 3.25  ", 3.25},
        {"-1.5e2", -150.0},
        {"2.5E+1", 25.0},
        {"+2", 2.0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"7.", 7.0},
        // the value read before the first byte that does not fit
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1.5x", 1.5},
        {"1,5", 1.0},
        {"12 34", 12.0},
        // nothing readable
        {"", 0.0},
        {"abc", 0.0},
        {".", 0.0},
        {"-", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"0x10", 0.0},
        // out of range, as the C library
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0.0},
        {std::string(400, '9') + "e-10", inf},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TextoAReal(c.texto), c.esperado) << '"' << c.texto << '"';
}

// ExisteArchivo must be true only for an existing regular file: a directory, a missing name and
// the empty string all give false.
TEST(ExisteArchivo, SoloArchivosQueExisten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString archivo = dir.filePath(QString::fromUtf8("año.txt"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));

    EXPECT_TRUE(ExisteArchivo(ACp1252(archivo)));   // a CP1252 name reaches the file system
    EXPECT_FALSE(ExisteArchivo(ACp1252(dir.filePath("sub"))));
    EXPECT_FALSE(ExisteArchivo(ACp1252(dir.filePath("falta.txt"))));
    EXPECT_FALSE(ExisteArchivo(""));
}

// Every cell's text must become empty while the row and column counts stay, and an empty model
// must be accepted.
TEST(LimpiaRejilla, VaciaTodasLasCeldas)
{
    QStandardItemModel rejilla(3, 4);
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 4; ++c)
            rejilla.setData(rejilla.index(f, c), QString("f%1c%2").arg(f).arg(c));

    LimpiaRejilla(rejilla);

    ASSERT_EQ(rejilla.rowCount(), 3);
    ASSERT_EQ(rejilla.columnCount(), 4);
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(rejilla.data(rejilla.index(f, c)).toString(), QString()) << f << "," << c;

    QStandardItemModel vacia;
    LimpiaRejilla(vacia);
    EXPECT_EQ(vacia.rowCount(), 0);
}

// Without a fixture here, the globals are saved and restored by hand around IniciaTexto, which
// must set '$' and 'N'.
TEST(IniciaTexto, RestableceLosValoresDeArranque)
{
    const char moneda = SimboloMoneda;
    const char extranjero = FormatoExtranjero;
    SimboloMoneda = '#';
    FormatoExtranjero = 'S';
    IniciaTexto();
    EXPECT_EQ(SimboloMoneda, '$');
    EXPECT_EQ(FormatoExtranjero, 'N');
    SimboloMoneda = moneda;
    FormatoExtranjero = extranjero;
}

}   // namespace
