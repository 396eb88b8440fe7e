// CP1252 <-> Unicode and the text routines against their contracts. The input is taken as
// CP1252 bytes (every byte comes back) and as UTF-16 code units (any, lone surrogates too).
#include "Comun.h"

#include "common/Cp1252.h"
#include "common/Texto.h"

using fuzz::Exige;

namespace {

// Reads the input as CP1252 bytes and checks each routine against a rule restated here: a
// one-byte-per-character round trip, both upper-case routines byte by byte, the blank trimmers and
// right padding.
void RevisaBytes(const std::string &s)
{
    const QString u = DeCp1252(s);
    // One UTF-16 unit per byte, so a 5-byte input must decode to a 5-unit text.
    Exige(u.size() == static_cast<qsizetype>(s.size()), "DeCp1252 cambia el largo", s);
    Exige(ACp1252(u) == s, "un byte no vuelve de CP1252", s);
    Exige(FueraDeCp1252(u).isEmpty(), "FueraDeCp1252 de un texto CP1252", s);

    const std::string may = Mayusculas(s), esp = MayusculasEsp(s);
    Exige(may.size() == s.size() && esp.size() == s.size(), "Mayusculas cambia el largo", s);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Mayusculas moves only ASCII a to z, by 32; every other byte stays as it is.
        Exige(static_cast<unsigned char>(may[i]) == (c >= 'a' && c <= 'z' ? c - 32 : c), "Mayusculas", s);
        // For the seven listed byte values MayusculasEsp also subtracts 32; for any other byte it
        // must agree with Mayusculas.
        const bool acento = c == 0xE1 || c == 0xE9 || c == 0xED || c == 0xF1 || c == 0xF3 || c == 0xFA || c == 0xFC;
        Exige(static_cast<unsigned char>(esp[i]) == (acento ? c - 32 : static_cast<unsigned char>(may[i])),
              "MayusculasEsp", s);
    }
    // Running either routine on its own output must change nothing.
    Exige(Mayusculas(may) == may && MayusculasEsp(esp) == esp, "Mayusculas no es estable", s);

    const std::string der = QuitaBlancosDer(s), izq = QuitaBlancosIzq(s);
    // der must be a prefix of s, only blanks may follow it in s, and it must not end in a blank:
    // "ab  " gives "ab".
    Exige(s.compare(0, der.size(), der) == 0 && s.find_first_not_of(' ', der.size()) == std::string::npos
              && (der.empty() || der.back() != ' '),
          "QuitaBlancosDer", s);
    // izq must be the suffix of s that starts at the first non-blank, so an all-blank s gives an
    // empty izq and npos.
    Exige(s.size() >= izq.size() && s.compare(s.size() - izq.size(), izq.size(), izq) == 0
              && s.find_first_not_of(' ') == (izq.empty() ? std::string::npos : s.size() - izq.size()),
          "QuitaBlancosIzq", s);
    // The width is the length modulo 64: for a 70-byte text it is 6, below the length, so the text
    // must come back whole and unpadded.
    const int n = static_cast<int>(s.size() % 64);
    const std::string relleno = RellenaDer(s, n);
    Exige(relleno.compare(0, s.size(), s) == 0 && relleno.size() == std::max(s.size(), std::size_t(n))
              && relleno.find_first_not_of(' ', s.size()) == std::string::npos,
          "RellenaDer", s);
}

// Reads the input as UTF-16 units, lone surrogates included. ACp1252 must give one byte per
// character, and FueraDeCp1252 must name, each once, the characters that do not survive a round
// trip.
void RevisaUnicode(const QString &u)
{
    const std::string b = ACp1252(u);
    qsizetype caracteres = 0;
    // A high surrogate followed by a low one counts as one character, and any other unit counts as
    // one: D83D DE00 0041 gives 2.
    for (qsizetype i = 0; i < u.size(); ++i, ++caracteres)
        if (u.at(i).isHighSurrogate() && i + 1 < u.size() && u.at(i + 1).isLowSurrogate())
            ++i;
    Exige(static_cast<qsizetype>(b.size()) == caracteres, "ACp1252 no da un byte por caracter", b);

    const QStringList fuera = FueraDeCp1252(u);
    // The list is empty exactly when decoding the bytes gives back the original text.
    Exige(fuera.isEmpty() == (DeCp1252(b) == u), "FueraDeCp1252 y ACp1252 no coinciden", b);
    for (const QString &c : fuera) {
        Exige(fuera.count(c) == 1, "FueraDeCp1252 repite un caracter");
        // Each named character must occur in the input and must fail an encode and decode on its
        // own.
        Exige(u.contains(c) && DeCp1252(ACp1252(c)) != c, "FueraDeCp1252 nombra un caracter que cabe");
    }
    // What CP1252 holds stays: a text read back converts to the same bytes
    Exige(ACp1252(DeCp1252(b)) == b, "ACp1252 no es estable", b);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    RevisaBytes(fuzz::Texto(datos, largo));
    // Sized to largo / 2, so an odd last byte is dropped, and the loop fills every unit.
    QString u(static_cast<qsizetype>(largo / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i + 1 < largo; i += 2)
        u[static_cast<qsizetype>(i / 2)] = QChar(static_cast<char16_t>(datos[i] | (datos[i + 1] << 8)));
    RevisaUnicode(u);
    return 0;
}
