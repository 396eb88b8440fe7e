#include "common/Scrambler.h"
#include "common/ScramblerEtapas.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

template <class Etapa>
std::string Aplica(Etapa etapa, std::string_view entrada)
{
    std::string salida = "basura previa";
    etapa(entrada, salida);
    return salida;
}

std::string Empaca(std::string_view t)
{
    return Aplica(etapas::EmpacaRachas, t);
}
std::string Desempaca(std::string_view t)
{
    return Aplica(etapas::DesempacaRachas, t);
}
std::string Intercala(std::string_view t)
{
    return Aplica(etapas::Intercala, t);
}
std::string Desintercala(std::string_view t)
{
    return Aplica(etapas::Desintercala, t);
}
std::string Escapa(std::string_view t)
{
    return Aplica(etapas::Escapa, t);
}
std::string Desescapa(std::string_view t)
{
    return Aplica(etapas::Desescapa, t);
}

// A stored form must fit one line of a text file and a CHAR column whose trailing blanks
// the database trims.
bool SinBytesProhibidos(const std::string &guardado)
{
    return guardado.find_first_of("\r\x1A "s + '\0') == std::string::npos;
}

struct CasoEtapa {
    std::string entrada;
    std::string esperado;
};

TEST(ScramblerEtapas, EmpacaRachas)
{
    const std::string a250(250, 'a');
    const CasoEtapa casos[] = {
        {"", ""},
        {"ab", "ab"},
        {"aaa", "aaa"},   // three stay literal
        {"aaaa",
         "\xFF\x04"
         "a"},   // four are packed
        {"xaaaay",
         "x\xFF\x04"
         "ay"},
        {"\xFF", "\xFF\xFF"},           // a single 255 is doubled
        {"\xFF\xFF", "\xFF\x02\xFF"},   // any run of 255 is packed
        {"\xFF"
         "a\xFF",
         "\xFF\xFF"
         "a\xFF\xFF"},
        {a250,
         "\xFF\xFA"
         "a"},
        {a250 + "a",
         "\xFF\xFA"
         "aa"},   // a run is cut at 250
        {a250 + "aaa",
         "\xFF\xFA"
         "aaaa"},
        {a250 + "aaaa",
         "\xFF\xFA"
         "a\xFF\x04"
         "a"},
        {std::string(251, '\xFF'), "\xFF\xFA\xFF\xFF\xFF"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(Empaca(c.entrada), c.esperado) << "largo " << c.entrada.size();
        EXPECT_EQ(Desempaca(c.esperado), c.entrada) << "largo " << c.entrada.size();
    }
}

TEST(ScramblerEtapas, DesempacaMarcasCortadasNoDanNada)
{
    const CasoEtapa casos[] = {
        {"\xFF", ""},      {"a\xFF", "a"},   {"\xFF\x05", ""},         {"ab\xFF\x05", "ab"},
        {"\xFF\x00x", ""}, {"\xFF\x03", ""}, {"\xFF\xFF\xFF", "\xFF"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Desempaca(c.entrada), c.esperado);
}

TEST(ScramblerEtapas, IntercalaImparesLuegoPares)
{
    const CasoEtapa casos[] = {
        {"", ""}, {"1", "1"}, {"12", "12"}, {"12345", "53142"}, {"123456", "531642"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(Intercala(c.entrada), c.esperado);
        EXPECT_EQ(Desintercala(c.esperado), c.entrada);
    }
    std::string t;
    for (int n = 0; n < 40; ++n, t += static_cast<char>('A' + n))
        EXPECT_EQ(Desintercala(Intercala(t)), t) << "largo " << n;
}

TEST(ScramblerEtapas, EscapaYDesescapa)
{
    const CasoEtapa ida[] = {
        {"\r", "~R"},         {"\x1A", "~Z"}, {"\0"s, "~0"},
        {" ", "~_"},          {"~", "~~"},    {"a\r\x1A\0 ~b"s, "a~R~Z~0~_~~b"},
        {"RZ0_\n", "RZ0_\n"}, {"", ""},
    };
    for (const auto &c : ida) {
        EXPECT_EQ(Escapa(c.entrada), c.esperado);
        EXPECT_EQ(Desescapa(c.esperado), c.entrada);
    }
    // Damaged forms: an escape before any other byte, or standing last, gives nothing.
    const CasoEtapa danados[] = {{"~x", ""}, {"a~xb", "ab"}, {"a~", "a"}, {"~", ""}, {"~~~", "~"}};
    for (const auto &c : danados)
        EXPECT_EQ(Desescapa(c.entrada), c.esperado) << c.entrada;
}

TEST(ScramblerEtapas, EnmascaraPorPosicionYClave)
{
    // Position c (1, 2, ...) is masked with low byte of c * (255 - c), XOR the key;
    // the result is reversed behind the key.
    std::string salida;
    etapas::Enmascara("AB", 7, salida);
    const char m1 = static_cast<char>((1 * 254) ^ 7);
    const char m2 = static_cast<char>(((2 * 253) & 0xFF) ^ 7);
    const std::string esperado = {7, static_cast<char>('B' ^ m2), static_cast<char>('A' ^ m1)};
    EXPECT_EQ(salida, esperado);

    // The counter runs 1..249 and starts again: positions 1 and 250 share their mask.
    const std::string ceros(250, 'z');
    etapas::Enmascara(ceros, 99, salida);
    ASSERT_EQ(salida.size(), 251u);
    EXPECT_EQ(salida[250], salida[1]);
    EXPECT_NE(salida[250], salida[2]);

    std::string vuelta;
    etapas::Desenmascara(salida, vuelta);
    EXPECT_EQ(vuelta, ceros);
}

// Stored forms written with these exact fixed values must stay readable forever: if one of
// these fails, the escape byte, the substitutes or a step changed, and every stored value
// already written by the suite would become unreadable.
TEST(Scrambler, FormasGuardadasConocidas)
{
    struct Caso {
        std::string texto;
        std::uint8_t clave;
        std::string guardado;
    };
    const Caso casos[] = {
        {"AB", 7, "\xB8\x07\xBF"},
        {"aaaa", 200, "\x36\xC8\xC9\x5D"},
        {"\xFF", 1, "\xFF\x01\x04"},
        {std::string(251, 'x'), 99, "\x62\xEF\x63\x63\xF7"},
        {"Plantel Centro", 0x41, "\xEF\xD4\xD7\xE5\xA4\x53\x79\x41\xD7\xC3\xF2\xD9\xB6\x51\x6F"},
        {"C:/datos/TZM.FDB|Servidor 1", 13,
         "\xCD\x85\xAF\xC6\xCB\x24\x65\xBF\xF4\x23\x62\xCA\x6F\x7E\x52\xB0\xD6\x8E\xAA\x84\x2B"
         "\x69\x59\xBF\xEC\x49\xB1\x09\x30"},
        {"a\r\x1A~ b", 32, "\xBF\xCE\xE2\x7E\x5F\xD7\xB2\x94"},
        {"Escuela Secundaria T\xE9"
         "cnica N\xFAm. 7",
         15,
         "\x86\x96\xB5\x97\xF8\x1E\x45\x8D\xC4\x07\x6A\xCE\x2C\x95\x3C\xCF\x0F\xB4\x98\x88\xA6"
         "\xFA\x10\x2B\x7E\x7E\xA8\xAB\xD4\xB9\x7E\x5A\x23\x6F\x01\xA6"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(ScrambleValue(c.texto, c.clave), c.guardado) << c.texto;
        EXPECT_EQ(UnscrambleValue(c.guardado), c.texto) << c.texto;
    }
}

TEST(Scrambler, TextoVacio)
{
    EXPECT_EQ(ScrambleValue(""), "");
    EXPECT_EQ(ScrambleValue("", std::uint8_t{5}), "");
    EXPECT_EQ(UnscrambleValue(""), "");
}

TEST(Scrambler, CadaByteSoloVaYVuelve)
{
    for (int b = 1; b < 256; ++b) {
        const std::string t(1, static_cast<char>(b));
        const std::string guardado = ScrambleValue(t);
        EXPECT_TRUE(SinBytesProhibidos(guardado)) << "byte " << b;
        EXPECT_EQ(UnscrambleValue(guardado), t) << "byte " << b;
    }
}

TEST(Scrambler, RachasEnSusLimites)
{
    for (const int largo : {2, 3, 4, 5, 249, 250, 251, 252, 253, 254, 500, 501, 751})
        for (const char b : {'a', '\xFF', ' ', '~', '\r'}) {
            const std::string t(static_cast<std::size_t>(largo), b);
            const std::string vuelta = UnscrambleValue(ScrambleValue(t));
            EXPECT_EQ(vuelta.size(), t.size()) << largo << " de " << int(static_cast<unsigned char>(b));
            EXPECT_EQ(vuelta, t);
        }
}

TEST(Scrambler, LargosParesEImparesSeUnen)
{
    // The stored form's length (before escaping) is the packed length plus one: texts of
    // 1..40 distinct bytes give both parities with every key.
    std::string t;
    for (int n = 1; n <= 40; ++n) {
        t += static_cast<char>('a' + n % 26);
        for (int clave = 1; clave < 256; clave += 17)
            EXPECT_EQ(UnscrambleValue(ScrambleValue(t, static_cast<std::uint8_t>(clave))), t)
                << "largo " << n << " clave " << clave;
    }
}

TEST(Scrambler, BytesDeEscapeYSustitutosVanYVuelven)
{
    const std::string t = "~~R~Z~0~_ \r\x1A RZ0_~ ~\r\n\xFF\xFE";
    for (int clave = 1; clave < 256; ++clave) {
        const std::string guardado = ScrambleValue(t, static_cast<std::uint8_t>(clave));
        EXPECT_TRUE(SinBytesProhibidos(guardado)) << "clave " << clave;
        EXPECT_EQ(UnscrambleValue(guardado), t) << "clave " << clave;
    }
}

TEST(Scrambler, CadaVezUnaFormaDistinta)
{
    const std::string t = "Calle 5 de Mayo 123, Col. Centro";
    std::set<std::string> formas;
    for (int i = 0; i < 20; ++i) {
        const std::string guardado = ScrambleValue(t);
        EXPECT_EQ(UnscrambleValue(guardado), t);
        formas.insert(guardado);
    }
    // 20 draws from 255 keys all equal: about 1 in 10^45.
    EXPECT_GT(formas.size(), 1u);
    EXPECT_NE(ScrambleValue(t, std::uint8_t{5}), ScrambleValue(t, std::uint8_t{6}));
}

TEST(Scrambler, ReintentaMientrasHayaSaltoDeLinea)
{
    const std::string t = "Servidor";
    // Key 10 is the first byte of the masked form: that attempt has a line feed.
    int llamadas = 0;
    const std::string guardado = ScrambleValue(t, [&]() -> std::uint8_t {
        ++llamadas;
        return llamadas == 1 ? 10 : 77;
    });
    EXPECT_EQ(llamadas, 2);
    EXPECT_EQ(guardado, ScrambleValue(t, std::uint8_t{77}));

    // After 500 attempts the last one is kept as it is, and still reads back.
    llamadas = 0;
    const std::string conSalto = ScrambleValue(t, [&]() -> std::uint8_t {
        ++llamadas;
        return 10;
    });
    EXPECT_EQ(llamadas, 500);
    EXPECT_NE(conSalto.find('\n'), std::string::npos);
    EXPECT_EQ(UnscrambleValue(conSalto), t);
}

TEST(Scrambler, FuenteDeClavesQueTambienRevuelve)
{
    // The work buffers are shared per thread: a call made from inside the key source must
    // not disturb the call that is waiting for its key.
    const std::string t = "Plantel Norte " + std::string(300, 'x') + " fin";
    const std::string otro = "otro valor";
    std::string dentro;
    const std::string guardado = ScrambleValue(t, [&]() -> std::uint8_t {
        dentro = UnscrambleValue(ScrambleValue(otro));
        return 33;
    });
    EXPECT_EQ(dentro, otro);
    EXPECT_EQ(guardado, ScrambleValue(t, std::uint8_t{33}));
    EXPECT_EQ(UnscrambleValue(guardado), t);
}

TEST(Scrambler, ValorGrandeVaYVuelve)
{
    // Larger than the work buffers kept between calls.
    std::string t;
    std::mt19937 azar(3);
    while (t.size() < (3u << 20))
        t.append(azar() % 8 + 1, static_cast<char>(azar() % 255 + 1));
    const std::string guardado = ScrambleValue(t);
    EXPECT_TRUE(SinBytesProhibidos(guardado));
    EXPECT_EQ(UnscrambleValue(guardado), t);
    EXPECT_EQ(UnscrambleValue(ScrambleValue("corto")), "corto");
}

// NUL is the one byte that does not come back: masking writes the mask value itself where
// the masked byte would be 0, and reading cannot tell that from a byte equal to the mask.
// The whole suite reads and writes stored forms this way, so it stays; no text of this
// program can hold a NUL. Pinned here so that the behaviour is known, not accidental.
TEST(Scrambler, NulVuelveComoElValorDeLaMascara)
{
    // Position 1: mask = 254 XOR key. Key 0x10 gives 0xEE.
    EXPECT_EQ(UnscrambleValue(ScrambleValue("\0"s, std::uint8_t{0x10})), "\xEE");
    // Position 2 of "a\0b": mask = (2 * 253) mod 256 XOR key = 0xFA XOR 0x10 = 0xEA.
    EXPECT_EQ(UnscrambleValue(ScrambleValue("a\0b"s, std::uint8_t{0x10})),
              "a\xEA"
              "b");
    // Only when the mask itself is 0 does NUL survive (position 1, key 254).
    EXPECT_EQ(UnscrambleValue(ScrambleValue("\0"s, std::uint8_t{254})), "\0"s);
    // Its stored form still holds no NUL.
    EXPECT_TRUE(SinBytesProhibidos(ScrambleValue("\0\0 \0"s, std::uint8_t{254})));
}

// Random texts from segments of random bytes, runs of 1..600 equal bytes and runs of 255;
// every byte but NUL (see NulVuelveComoElValorDeLaMascara).
class ScramblerAlAzar : public testing::Test {
protected:
    std::mt19937 azar_{20240611};

    int Entre(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar_); }

    std::string TextoAlAzar()
    {
        std::string t;
        const int segmentos = Entre(1, 6);
        for (int s = 0; s < segmentos; ++s) {
            switch (Entre(0, 2)) {
            case 0:
                for (int i = Entre(1, 40); i > 0; --i)
                    t += static_cast<char>(Entre(1, 255));
                break;
            case 1: t.append(static_cast<std::size_t>(Entre(1, 600)), static_cast<char>(Entre(1, 255))); break;
            default: t.append(static_cast<std::size_t>(Entre(1, 600)), '\xFF'); break;
            }
        }
        return t;
    }
};

TEST_F(ScramblerAlAzar, IdaYVueltaSinBytesProhibidos)
{
    for (int i = 0; i < 3000; ++i) {
        const std::string t = TextoAlAzar();
        const std::string guardado = ScrambleValue(t);
        ASSERT_TRUE(SinBytesProhibidos(guardado)) << "texto " << i;
        ASSERT_EQ(UnscrambleValue(guardado), t) << "texto " << i << ", largo " << t.size();
        // A short value (a SERVER.TXT line, a field of the campus record) gets a key without
        // line feed; long ones may exhaust the 500 attempts.
        if (t.size() <= 200) {
            ASSERT_EQ(guardado.find('\n'), std::string::npos) << "texto " << i;
        }
    }
}

TEST_F(ScramblerAlAzar, CualquierByteSeLeeSinFallar)
{
    // Arbitrary bytes, NUL, lone escape bytes and cut markers included: must return, and
    // must not read out of bounds (run the suite under ASan to be sure of the second).
    const std::string cortos[] = {
        ""s, "\0"s, "~"s, "~~"s, "\xFF"s, "\xFF\xFF"s, "~R"s, "ab~"s, "\x01\xFF"s, "\x07\xFF\x05"s, "\x07\x00\xFF"s,
    };
    for (const auto &c : cortos)
        (void)UnscrambleValue(c);
    for (int i = 0; i < 20000; ++i) {
        std::string basura(static_cast<std::size_t>(Entre(0, 64)), '\0');
        const bool conMarcas = Entre(0, 1) == 1;
        for (char &b : basura) {
            const int v = Entre(0, conMarcas ? 7 : 255);
            b = conMarcas ? "~\xFFR0_Z\x02\x05"[v] : static_cast<char>(v);
        }
        const std::string texto = UnscrambleValue(basura);
        // Unpacking can grow at most 255 times; anything more means a wild read.
        EXPECT_LE(texto.size(), basura.size() * 255);
    }
}

}   // namespace
