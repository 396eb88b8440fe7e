#include "common/Cp1252.h"

#include <array>
#include <cstddef>

namespace {

// Code points of bytes 0x80-0x9F. The five bytes CP1252 leaves undefined keep their own value
// (C1 controls), so that no stored byte is ever lost on the way to a widget and back.
constexpr std::array<char16_t, 32> kAltos80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,    // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,    // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,    // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};   // 98-9F

constexpr std::array<char16_t, 256> TablaUnicode()
{
    std::array<char16_t, 256> t{};
    for (std::size_t i = 0; i < 256; ++i)
        t[i] = static_cast<char16_t>(i);
    for (std::size_t i = 0; i < 32; ++i)
        t[0x80 + i] = kAltos80[i];
    return t;
}

constexpr std::array<char16_t, 256> kUnicode = TablaUnicode();

// Byte for a code point of 0x0100 and above, '?' when CP1252 has none.
char ByteAlto(char16_t u)
{
    for (std::size_t i = 0; i < kAltos80.size(); ++i)
        if (kAltos80[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

}   // namespace

QString DeCp1252(const std::string &Texto)
{
    QString r(static_cast<qsizetype>(Texto.size()), Qt::Uninitialized);
    QChar *d = r.data();
    for (const char c : Texto)
        *d++ = QChar(kUnicode[static_cast<unsigned char>(c)]);
    return r;
}

std::string ACp1252(const QString &Texto)
{
    std::string r;
    r.reserve(static_cast<std::size_t>(Texto.size()));
    const qsizetype n = Texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = Texto.at(i).unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r += static_cast<char>(u);
        } else if (u < 0xA0) {
            // Only the five C1 controls that stand for undefined bytes come back as themselves.
            const bool propio = u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D;
            r += propio ? static_cast<char>(u) : '?';
        } else {
            if (QChar::isHighSurrogate(u) && i + 1 < n && Texto.at(i + 1).isLowSurrogate())
                ++i;   // one character outside the BMP, one '?'
            r += ByteAlto(u);
        }
    }
    return r;
}

QStringList FueraDeCp1252(const QString &Texto)
{
    QStringList fuera;
    const qsizetype n = Texto.size();
    for (qsizetype i = 0; i < n;) {
        // One character: a surrogate pair is taken whole
        const qsizetype largo = Texto.at(i).isHighSurrogate() && i + 1 < n && Texto.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString caracter = Texto.mid(i, largo);
        i += largo;
        if (DeCp1252(ACp1252(caracter)) != caracter && !fuera.contains(caracter))
            fuera << caracter;
    }
    return fuera;
}
