// The number routines against their contracts: ConvierteEntero and its two wrappers against a
// reading made with std::from_chars, TextoAReal against strtod in the C locale, and the layout
// rules of FormatoNumero. Input: the text for the conversions; for FormatoNumero its first 8
// bytes are the value, the ninth picks the settings and the rest is the picture.
#include "Comun.h"

#include "common/Formato.h"
#include "common/Texto.h"

#include <charconv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>

using fuzz::Exige;

namespace {

bool EsDigitoDe(char c, bool hex)
{
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// The contract of ConvierteEntero, read with from_chars: the longest prefix of the digits that
// stays within the limit; the sign only when the digits reach the end of the text.
std::int32_t EnteroEsperado(const std::string &s)
{
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos)
        return 0;
    bool negativo = false;
    if (s[i] == '+' || s[i] == '-')
        negativo = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    std::size_t fin = i;
    while (fin < s.size() && EsDigitoDe(s[fin], hex))
        ++fin;
    const std::uint64_t limite = hex ? 0xFFFFFFFFu : (negativo ? 0x80000000u : 0x7FFFFFFFu);
    auto lee = [&](std::size_t k, std::uint64_t &v) {
        v = 0;
        if (k == 0)
            return true;
        const auto r = std::from_chars(s.data() + i, s.data() + i + k, v, hex ? 16 : 10);
        return r.ec == std::errc() && v <= limite;
    };
    // A prefix's value only grows with its length: search the longest that fits.
    std::size_t bajo = 0, alto = fin - i;
    while (bajo < alto) {
        const std::size_t medio = (bajo + alto + 1) / 2;
        std::uint64_t v;
        if (lee(medio, v))
            bajo = medio;
        else
            alto = medio - 1;
    }
    std::uint64_t valor = 0;
    lee(bajo, valor);
    auto bits = static_cast<std::uint32_t>(valor);
    if (i + bajo == s.size() && negativo)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

void RevisaEnteros(const std::string &s)
{
    Exige(ConvierteEntero(s) == EnteroEsperado(s), "ConvierteEntero", s);
    Exige(TextoAEntero(s) == ConvierteEntero(QuitaBlancosDer(s)), "TextoAEntero", s);
    const bool blanco = s.find_first_not_of(' ') == std::string::npos;
    Exige(TextoAEnteroCero(s) == (blanco ? 0 : TextoAEntero(s)), "TextoAEnteroCero", s);
}

void RevisaReal(const std::string &s)
{
    const double r = TextoAReal(s);
    Exige(!std::isnan(r), "TextoAReal da NaN", s);
    // strtod also reads hexadecimal, "inf", "nan" and other white space: compared only where
    // the number starts like a decimal one.
    const std::string t = QuitaBlancosDer(s);
    std::size_t i = t.find_first_not_of(' ');
    if (i == std::string::npos) {
        Exige(r == 0.0, "TextoAReal de un blanco", s);
        return;
    }
    std::size_t j = i;
    if (t[j] == '+' || t[j] == '-')
        ++j;
    if (j >= t.size() || !(std::isdigit(static_cast<unsigned char>(t[j])) || t[j] == '.'))
        return;
    if (t.compare(j, 2, "0x") == 0 || t.compare(j, 2, "0X") == 0)
        return;
    if (t.find('\0') != std::string::npos)
        return;
    const double esperado = std::strtod(t.c_str() + i, nullptr);
    // Below the normal range the engine may keep a subnormal value or give 0
    if (std::fabs(esperado) < DBL_MIN)
        Exige(r == esperado || r == 0.0, "TextoAReal (muy pequeno)", s);
    else
        Exige(r == esperado, "TextoAReal", s);
}

void RevisaFormato(const std::uint8_t *datos, std::size_t largo)
{
    if (largo < 9)
        return;
    double valor;
    std::memcpy(&valor, datos, sizeof valor);
    const std::uint8_t ajustes = datos[8];
    std::string picture = fuzz::Texto(datos + 9, largo - 9);
    SimboloMoneda = (ajustes & 1) ? '#' : '$';
    FormatoExtranjero = (ajustes & 2) ? 'S' : 'N';
    const std::string r = FormatoNumero(picture, valor);
    if (FormatoExtranjero == 'N') {
        Exige(r.size() == picture.size(), "FormatoNumero cambia el ancho", picture);
    } else {
        Exige(r.empty() || (r.front() != ' ' && r.back() != ' '), "FormatoNumero extranjero con blancos", r);
    }

    // A picture of nines or of "@" and nines: an integer that fits is its plain decimal text
    FormatoExtranjero = 'N';
    const std::size_t ancho = 1 + ajustes % 15;
    const bool ceros = (ajustes & 4) != 0;
    const std::string nueves = (ceros ? "@" : "") + std::string(ceros ? ancho - 1 : ancho, '9');
    const double entero = std::fabs(std::trunc(std::isfinite(valor) ? valor : 0.0));
    if (entero < std::pow(10.0, static_cast<double>(ancho))) {
        char texto[32];
        std::snprintf(texto, sizeof texto, ceros ? "%0*.0f" : "%*.0f", static_cast<int>(ancho), entero);
        Exige(FormatoNumero(nueves, entero) == texto, "FormatoNumero de un entero", nueves + "|" + texto);
    }
    // A sign position shows the sign of a negative value
    if (std::isfinite(valor) && valor < 0)
        Exige(FormatoNumero(nueves + "-", valor).back() == '-', "FormatoNumero sin signo", nueves);
    IniciaTexto();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    static const bool local = [] {
        std::setlocale(LC_ALL, "C");
        return true;
    }();
    (void)local;
    const std::string s = fuzz::Texto(datos, largo);
    RevisaEnteros(s);
    RevisaReal(s);
    RevisaFormato(datos, largo);
    return 0;
}
