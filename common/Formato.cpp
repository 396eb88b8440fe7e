/*
 * Lays a number out by a picture in steps. The sign position is found and blanked, and the
 * picture's digit positions form a mask. The value is written right-aligned to the mask's width
 * with its decimals, and its bytes are poured into the picture's digit positions from left to
 * right. The fill, the currency sign and the sign are placed afterwards. The globals SimboloMoneda
 * and FormatoExtranjero are read anew on every call.
 */
#include "common/Formato.h"

#include <charconv>
#include <cstddef>
#include <vector>

char SimboloMoneda = '$';
char FormatoExtranjero = 'N';

namespace {

enum class ModoSigno { Ninguno, MasPrimero, MenosPrimero, MasUltimo, MenosUltimo };

bool EsDigito(char c)
{
    return c >= '0' && c <= '9';
}

// Value written right-aligned in Ancho bytes with Decimales digits after the point, rounded,
// independent of the process locale. Cut on the left when longer than Ancho.
std::string Escribe(double valor, std::size_t ancho, std::size_t decimales)
{
    // 400 bytes hold any double in fixed notation (up to about 309 integer digits plus the sign
    // and the point), and a failed conversion still gives "0".
    std::vector<char> buf(decimales + 400);
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), valor, std::chars_format::fixed,
                                 static_cast<int>(decimales));
    std::string n = r.ec == std::errc() ? std::string(buf.data(), r.ptr) : std::string("0");
    if (n.size() < ancho)
        n.insert(0, ancho - n.size(), ' ');
    else if (n.size() > ancho)
        n.erase(0, n.size() - ancho);
    return n;
}

}   // namespace

std::string FormatoNumero(const std::string &Picture, double Value)
{
    const char moneda = SimboloMoneda;
    std::string p = Picture;
    // Any picture holding "9,999.99" is replaced whole, so its other bytes, the currency sign
    // included, are lost.
    if (FormatoExtranjero == 'S' && p.find("9,999.99") != std::string::npos)
        p = "999,999,999.99";

    const bool ceros = p.find('@') != std::string::npos;
    const bool dinero = p.find(moneda) != std::string::npos;
    const bool estrellas = p.find('*') != std::string::npos;

    ModoSigno signo = ModoSigno::Ninguno;
    // A '+' anywhere wins over '-'. Only the first one counts, and one in the middle is blanked
    // without giving a sign position.
    std::size_t posSigno = p.find('+');
    const bool mas = posSigno != std::string::npos;
    if (!mas)
        posSigno = p.find('-');
    if (posSigno != std::string::npos) {
        if (posSigno == 0)
            signo = mas ? ModoSigno::MasPrimero : ModoSigno::MenosPrimero;
        else if (posSigno == p.size() - 1)
            signo = mas ? ModoSigno::MasUltimo : ModoSigno::MenosUltimo;
        p[posSigno] = ' ';
    }

    // Digit positions: "*", "@" and the currency sign are digits "9" from here on.
    std::string mascara;
    for (char &c : p) {
        if (c == '*' || c == '@' || c == moneda) {
            c = '9';
            mascara += c;
        } else if (c == '.' || EsDigito(c)) {
            mascara += c;
        }
    }
    const std::size_t punto = mascara.find('.');
    // Decimals are the mask bytes after its point: "999.99" gives width 6 and 2 decimals, so 12.5
    // is written " 12.50".
    const std::size_t decimales = punto == std::string::npos ? 0 : mascara.size() - punto - 1;

    std::string n = Escribe(Value, mascara.size(), decimales);
    if (const auto menos = n.find('-'); menos != std::string::npos)
        n[menos] = ' ';
    if (dinero) {
        // When the amount fills the width there is no blank before it: the sign is left out
        // rather than put over a digit.
        const std::size_t digito = n.find_first_of("0123456789");
        if (digito != std::string::npos && digito > 0 && n[digito - 1] == ' ')
            n[digito - 1] = moneda;
    }

    std::string r = p;
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (EsDigito(p[i]) || p[i] == '.') {
            if (k < n.size())
                r[i] = n[k];
            ++k;
        } else if (!ceros && !estrellas && p[i] == ',' && (i == 0 || (r[i - 1] != '*' && !EsDigito(r[i - 1])))) {
            r[i] = ' ';
        }
        // The currency sign floats right until it touches the first digit.
        if (i >= 1 && r[i - 1] == moneda && (r[i] == ' ' || r[i] == ',')) {
            r[i] = moneda;
            r[i - 1] = ' ';
        }
    }

    if (estrellas) {
        for (std::size_t i = 0; i < r.size(); ++i)
            if (r[i] == ' ' || (r[i] == ',' && (i == 0 || !EsDigito(r[i - 1]))))
                r[i] = '*';
    } else if (ceros) {
        for (char &c : r)
            if (c == ' ')
                c = '0';
    }

    const bool negativo = Value < 0;
    switch (signo) {
    case ModoSigno::MasPrimero: r.front() = negativo ? '-' : '+'; break;
    case ModoSigno::MasUltimo: r.back() = negativo ? '-' : '+'; break;
    case ModoSigno::MenosPrimero: r.front() = negativo ? '-' : ' '; break;
    case ModoSigno::MenosUltimo: r.back() = negativo ? '-' : ' '; break;
    case ModoSigno::Ninguno: break;
    }

    // The foreign layout trims the padding, so the picture's width is not kept, and a result of
    // blanks only becomes empty.
    if (FormatoExtranjero == 'S') {
        const auto inicio = r.find_first_not_of(' ');
        if (inicio == std::string::npos)
            return std::string();
        r = r.substr(inicio, r.find_last_not_of(' ') - inicio + 1);
    }
    return r;
}
