/*
 * Checks the CP1252 conversions. Every byte decodes to one character and encodes back to itself,
 * and 0x80–0x9F give the Windows characters. Latin-1 bytes keep their own code, and anything with
 * no byte becomes '?'. FueraDeCp1252 lists each character that encoding would lose.
 */
#include "common/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string TodosLosBytes()
{
    // The explicit size keeps the NUL byte, so each of the 256 values appears exactly once.
    std::string s(256, '\0');
    for (int i = 0; i < 256; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>(i);
    return s;
}

TEST(Cp1252, LosDoscientosCincuentaYSeisBytesVanYVuelven)
{
    const std::string bytes = TodosLosBytes();
    const QString texto = DeCp1252(bytes);
    // A size of 256 shows that no byte was dropped or turned into two characters.
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(ACp1252(texto), bytes);
}

TEST(Cp1252, BytesAltosSonLosCaracteresDeWindows1252)
{
    // Written out independently of the table in the library.
    const QString esperado = QString::fromUtf8("€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ");
    std::string altos;
    // The expected text holds 0x81, 0x8D, 0x8F, 0x90 and 0x9D as the C1 control of the same code,
    // since CP1252 has no character for them.
    for (int b = 0x80; b <= 0x9F; ++b)
        altos += static_cast<char>(b);
    EXPECT_EQ(DeCp1252(altos), esperado);
    EXPECT_EQ(ACp1252(esperado), altos);
}

TEST(Cp1252, BytesLatin1SonSuMismoCodigo)
{
    const std::string bytes = TodosLosBytes();
    const QString texto = DeCp1252(bytes);
    for (int i = 0; i < 256; ++i) {
        // Only 0x80–0x9F differ from Latin-1, and the previous test covers them.
        if (i >= 0x80 && i < 0xA0)
            continue;
        EXPECT_EQ(texto.at(i).unicode(), i) << "byte " << i;
    }
    EXPECT_EQ(DeCp1252("a\xF1o \xE1\xE9\xED\xF3\xFA\xFC\xD1"), QString::fromUtf8("año áéíóúüÑ"));
}

TEST(Cp1252, LoQueNoCabeEnCp1252EsInterrogacion)
{
    struct Caso {
        const char *nombre;
        QString texto;
        std::string esperado;
    };
    // A character outside the basic plane gives one '?', not one per half of its surrogate pair.
    // U+0080 gives '?' because byte 0x80 stands for the euro sign.
    const Caso casos[] = {
        {"flecha", QString::fromUtf8("a→b"), "a?b"},
        {"ideogramas", QString::fromUtf8("日本"), "??"},
        {"fuera del plano basico, un solo caracter", QString::fromUtf8("x😀y"), "x?y"},
        {"sustituto suelto", QString(QChar(0xD800)) + "z", "?z"},
        {"control C1 que si tiene caracter en CP1252", QString(QChar(0x80)), "?"},
        {"latin extendido sin byte", QString(QChar(0x0100)), "?"},
        {"vacio", QString(), ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ACp1252(c.texto), c.esperado) << c.nombre;
}

TEST(Cp1252, FueraDeCp1252NombraCadaCaracterQueSePerderia)
{
    struct Caso {
        const char *nombre;
        QString texto;
        QStringList fuera;
    };
    // Each lost character is listed once, in order of first appearance: the emoji appears twice
    // but is listed once. U+0081 and U+009D are not listed because the bytes that have no Windows
    // character decode to them and encode back.
    const Caso casos[] = {
        {"todo cabe", QString::fromUtf8("Ñandú €1,50 “sí” — œ"), {}},
        {"letras polacas, una vez cada una",
         QString::fromUtf8("Łódź Łask"),
         {QString::fromUtf8("Ł"), QString::fromUtf8("ź")}},
        {"ideogramas", QString::fromUtf8("中文"), {QString::fromUtf8("中"), QString::fromUtf8("文")}},
        {"fuera del plano basico, entero", QString::fromUtf8("x😀y😀"), {QString::fromUtf8("😀")}},
        {"sustituto suelto", QString(QChar(0xD800)) + "z", {QString(QChar(0xD800))}},
        {"control C1 que CP1252 no guarda", QString(QChar(0x80)), {QString(QChar(0x80))}},
        {"controles C1 de bytes sin caracter", QString(QChar(0x81)) + QChar(0x9D), {}},
        {"vacio", QString(), {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FueraDeCp1252(c.texto), c.fuera) << c.nombre;
}

}   // namespace
