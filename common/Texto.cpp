/*
 * Text and number helpers over std::string of CP1252 bytes, where a blank is byte 32 only. Upper
 * casing maps each byte through one of two 256-entry tables built at compile time. TextoAEntero
 * trims the right and hands the rest to ConvierteEntero, which stops quietly at the first bad or
 * overflowing digit. TextoAReal checks the longest number-shaped prefix by hand, then parses just
 * that prefix with std::from_chars and uses OrdenDecimal only when the result is out of range. The
 * file also holds a file-existence test over CP1252 paths and a routine that empties every
 * top-level cell of a Qt model.
 */
#include "common/Texto.h"

#include "common/Cp1252.h"
#include "common/Formato.h"

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QString>

#include <array>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

void IniciaTexto()
{
    SimboloMoneda = '$';
    FormatoExtranjero = 'N';
}

std::string QuitaBlancosDer(const std::string &S)
{
    const auto fin = S.find_last_not_of(' ');
    // An empty or all-blank S has no non-blank byte, so npos gives the empty string rather than
    // substr(0, npos + 1).
    return fin == std::string::npos ? std::string() : S.substr(0, fin + 1);
}

std::string QuitaBlancosIzq(const std::string &S)
{
    const auto inicio = S.find_first_not_of(' ');
    return inicio == std::string::npos ? std::string() : S.substr(inicio);
}

std::string RellenaDer(const std::string &S, int N)
{
    std::string r = S;
    // A zero or negative N leaves the copy unchanged; the cast to size_t comes only after N > 0 is
    // checked.
    if (N > 0 && r.size() < static_cast<std::size_t>(N))
        r.append(static_cast<std::size_t>(N) - r.size(), ' ');
    return r;
}

namespace {

using TablaBytes = std::array<unsigned char, 256>;

// Starts from identity so every byte outside a-z, including 128-255, maps to itself unless the
// Spanish branch overrides it.
constexpr TablaBytes TablaMayusculas(bool espanol)
{
    TablaBytes t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 'a' + 'A' : i);
    if (espanol) {
        // á é í ñ ó ú ü in CP1252
        t[225] = 193;
        t[233] = 201;
        t[237] = 205;
        t[241] = 209;
        t[243] = 211;
        t[250] = 218;
        t[252] = 220;
    }
    return t;
}

constexpr TablaBytes kMayusculas = TablaMayusculas(false);
constexpr TablaBytes kMayusculasEsp = TablaMayusculas(true);

std::string Traduce(const std::string &S, const TablaBytes &tabla)
{
    std::string r = S;
    for (char &c : r)
        c = static_cast<char>(tabla[static_cast<unsigned char>(c)]);
    return r;
}

int ValorDigito(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex) {
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
    }
    // -1 marks a byte that is not a digit in the current base, which ends ConvierteEntero's loop;
    // a-f count only when hex is set.
    return -1;
}

// Decimal order of magnitude of a number text already known to be well formed (digits, point,
// exponent): only its sign matters, to tell overflow from underflow.
long long OrdenDecimal(std::string_view t)
{
    const std::size_t e = t.find_first_of("eE");
    const std::string_view mantisa = t.substr(0, e);
    long long exponente = 0;
    if (e != std::string_view::npos) {
        std::size_t k = e + 1;
        const bool neg = k < t.size() && t[k] == '-';
        if (k < t.size() && (t[k] == '+' || t[k] == '-'))
            ++k;
        for (; k < t.size(); ++k)
            exponente = std::min(exponente * 10 + (t[k] - '0'), 1000000000LL);
        if (neg)
            exponente = -exponente;
    }
    const std::size_t punto = std::min(mantisa.find('.'), mantisa.size());
    const std::size_t primero = mantisa.find_first_not_of("0.");
    if (primero == std::string_view::npos)
        return -1;   // all zeros: never out of range, but call it small
    // The digit before the point gives 1 and the first decimal gives 0. For "123.4e2", punto 3 and
    // primero 0 give 3 + 2 = 5, so overflow. For "1e-400", punto 1 and primero 0 give 1 - 400 =
    // -399, so underflow.
    const long long posicion = primero < punto ? static_cast<long long>(punto - primero)
                                               : -static_cast<long long>(primero - punto - 1);
    return posicion + exponente;
}

}   // namespace

std::string Mayusculas(const std::string &S)
{
    return Traduce(S, kMayusculas);
}

std::string MayusculasEsp(const std::string &S)
{
    return Traduce(S, kMayusculasEsp);
}

std::int32_t ConvierteEntero(std::string_view S)
{
    std::size_t i = 0;
    const std::size_t n = S.size();
    while (i < n && S[i] == ' ')
        ++i;
    bool negativo = false;
    if (i < n && (S[i] == '+' || S[i] == '-')) {
        negativo = S[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && (S[i] == '$' || S[i] == 'x' || S[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Hexadecimal fills all 32 bits; decimal stays within the signed range.
    const std::uint64_t limite = hex ? 0xFFFFFFFFull : (negativo ? 0x80000000ull : 0x7FFFFFFFull);
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t valor = 0;
    for (; i < n; ++i) {
        const int d = ValorDigito(S[i], hex);
        // The test is made before storing, and valor never exceeds 0xFFFFFFFF, so valor * 16
        // always fits in 64 bits. This early return drops the sign.
        if (d < 0 || valor * base + static_cast<std::uint64_t>(d) > limite)
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(valor));
        valor = valor * base + static_cast<std::uint64_t>(d);
    }
    auto bits = static_cast<std::uint32_t>(valor);
    if (negativo)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

std::int32_t TextoAEntero(const std::string &S)
{
    return ConvierteEntero(QuitaBlancosDer(S));
}

std::int32_t TextoAEnteroCero(const std::string &S)
{
    // A string of blanks would trim to empty and give 0 anyway; the explicit test makes that case
    // plain.
    if (S.find_first_not_of(' ') == std::string::npos)
        return 0;
    return TextoAEntero(S);
}

double TextoAReal(const std::string &S)
{
    const std::string t = QuitaBlancosDer(S);
    std::size_t i = 0;
    const std::size_t n = t.size();
    while (i < n && t[i] == ' ')
        ++i;
    bool negativo = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        negativo = t[i] == '-';
        ++i;
    }
    auto esDigito = [&](std::size_t k) { return k < n && t[k] >= '0' && t[k] <= '9'; };
    // Longest prefix of the form digits [. digits] [e [sign] digits], with at least one digit
    // before the exponent; from_chars alone would also take "inf" and "nan".
    const std::size_t inicio = i;
    std::size_t digitos = 0;
    while (esDigito(i)) {
        ++i;
        ++digitos;
    }
    if (i < n && t[i] == '.') {
        ++i;
        while (esDigito(i)) {
            ++i;
            ++digitos;
        }
    }
    // Input with no digit before the exponent, such as "." or "-e5", gives 0.0. ".5" and "5." both
    // pass.
    if (digitos == 0)
        return 0.0;
    std::size_t fin = i;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < n && (t[k] == '+' || t[k] == '-'))
            ++k;
        // An "e" not followed by a digit is left outside the prefix, so "12e" and "12e+" read as
        // 12.
        if (esDigito(k)) {
            while (esDigito(k))
                ++k;
            fin = k;
        }
    }
    double valor = 0.0;
    const auto [ptr, ec] = std::from_chars(t.data() + inicio, t.data() + fin, valor, std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range)
        valor = OrdenDecimal(std::string_view(t).substr(inicio, fin - inicio)) > 0 ? HUGE_VAL : 0.0;
    return negativo ? -valor : valor;
}

bool ExisteArchivo(const std::string &Path)
{
    // An empty path is refused before any CP1252 conversion; isFile is false both for a directory
    // and for a missing path.
    if (Path.empty())
        return false;
    return QFileInfo(DeCp1252(Path)).isFile();
}

void LimpiaRejilla(QAbstractItemModel &Rejilla)
{
    // The counts are read once, and index(f, c) has no parent, so only top-level rows are cleared.
    // Setting an empty QString keeps the row and column counts as they were.
    const int filas = Rejilla.rowCount();
    const int columnas = Rejilla.columnCount();
    for (int f = 0; f < filas; ++f)
        for (int c = 0; c < columnas; ++c)
            Rejilla.setData(Rejilla.index(f, c), QString(), Qt::EditRole);
}
