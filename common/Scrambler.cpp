#include "common/Scrambler.h"

#include "common/ScramblerEtapas.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace etapas {

namespace {

using Byte = unsigned char;

Byte B(char c)
{
    return static_cast<Byte>(c);
}

char C(unsigned v)
{
    return static_cast<char>(static_cast<Byte>(v));
}

// Low byte of c times the complement of c, for c = 1..249.
constexpr std::array<Byte, kCicloMascara> TablaMascara()
{
    std::array<Byte, kCicloMascara> t{};
    for (unsigned c = 1; c <= kCicloMascara; ++c)
        t[c - 1] = static_cast<Byte>((c * (255u - c)) & 0xFFu);
    return t;
}

constexpr std::array<Byte, kCicloMascara> kMascara = TablaMascara();

// The masks of the first min(n, 249) positions for one key.
std::array<Byte, kCicloMascara> MascaraConClave(Byte clave, std::size_t n)
{
    std::array<Byte, kCicloMascara> m;
    const std::size_t hasta = std::min<std::size_t>(n, kCicloMascara);
    for (std::size_t c = 0; c < hasta; ++c)
        m[c] = kMascara[c] ^ clave;
    return m;
}

// For every byte: 0 copied, 1-4 escaped with kSustitutos[n-1], 5 the escape byte itself.
constexpr std::array<Byte, 256> TablaEscape()
{
    std::array<Byte, 256> t{};
    for (std::size_t i = 0; i < kEscapados.size(); ++i)
        t[kEscapados[i]] = static_cast<Byte>(i + 1);
    t[kEscape] = 5;
    return t;
}

constexpr std::array<Byte, 256> kEscape256 = TablaEscape();

// For every byte after kEscape: 0 gives nothing, 1-4 gives kEscapados[n-1], 5 gives kEscape.
constexpr std::array<Byte, 256> TablaDesescape()
{
    std::array<Byte, 256> t{};
    for (std::size_t i = 0; i < kSustitutos.size(); ++i)
        t[kSustitutos[i]] = static_cast<Byte>(i + 1);
    t[kEscape] = 5;
    return t;
}

constexpr std::array<Byte, 256> kDesescape256 = TablaDesescape();

// The constraints the stored form relies on, checked once by the compiler.
constexpr bool ValoresCorrectos()
{
    for (std::size_t i = 0; i < 4; ++i) {
        if (kEscapados[i] == kEscape || kSustitutos[i] == kEscape || kSustitutos[i] == '\n')
            return false;
        for (std::size_t j = 0; j < 4; ++j)
            if (kSustitutos[i] == kEscapados[j] || (i != j && kSustitutos[i] == kSustitutos[j]))
                return false;
    }
    return kEscape != '\n';
}
static_assert(ValoresCorrectos());

}   // namespace

void EmpacaRachas(std::string_view Texto, std::string &Salida)
{
    const std::size_t n = Texto.size();
    // A single 255 takes two bytes: nothing packs to more than twice its length.
    Salida.resize(2 * n);
    char *o = Salida.data();
    std::size_t i = 0;
    while (i < n) {
        const char b = Texto[i];
        if (B(b) != kMarcaEmpaque && (i + 1 == n || Texto[i + 1] != b)) {
            *o++ = b;   // the usual case: a run of one
            ++i;
            continue;
        }
        const std::size_t tope = std::min(n, i + kRachaMaxima);
        std::size_t j = i + 1;
        while (j < tope && Texto[j] == b)
            ++j;
        const std::size_t racha = j - i;
        if (B(b) == kMarcaEmpaque && racha == 1) {
            *o++ = C(kMarcaEmpaque);
            *o++ = C(kMarcaEmpaque);
        } else if (B(b) == kMarcaEmpaque || racha > 3) {
            *o++ = C(kMarcaEmpaque);
            *o++ = C(static_cast<unsigned>(racha));
            *o++ = b;
        } else {
            for (std::size_t k = 0; k < racha; ++k)
                *o++ = b;
        }
        i = j;
    }
    Salida.resize(static_cast<std::size_t>(o - Salida.data()));
}

void DesempacaRachas(std::string_view Empacado, std::string &Salida)
{
    // Two walks by the same rules: the first measures, the second writes.
    const std::size_t n = Empacado.size();
    auto recorre = [&](auto &&literal, auto &&racha) {
        std::size_t i = 0;
        while (i < n) {
            const char b = Empacado[i];
            if (B(b) != kMarcaEmpaque) {
                literal(b);
                ++i;
            } else if (i + 1 < n && B(Empacado[i + 1]) == kMarcaEmpaque) {
                literal(b);
                i += 2;
            } else if (i + 2 < n) {
                racha(B(Empacado[i + 1]), Empacado[i + 2]);
                i += 3;
            } else {
                break;   // a marker cut short gives nothing
            }
        }
    };
    std::size_t largo = 0;
    recorre([&](char) { ++largo; }, [&](std::size_t veces, char) { largo += veces; });
    Salida.resize(largo);
    char *o = Salida.data();
    recorre([&](char b) { *o++ = b; },
            [&](std::size_t veces, char b) {
                std::memset(o, b, veces);
                o += veces;
            });
}

namespace {

// With Corta, stops at the first line feed and says so; the attempt is then thrown away.
template <bool Corta>
bool EnmascaraHasta(std::string_view Empacado, std::uint8_t Clave, std::string &Salida)
{
    if (Corta && Clave == '\n')
        return false;
    const std::size_t n = Empacado.size();
    const auto mascara = MascaraConClave(Clave, n);
    Salida.resize(n + 1);
    char *o = Salida.data();
    o[0] = C(Clave);
    // Blocks of one counter cycle; each new byte goes in front of the previous ones.
    for (std::size_t inicio = 0; inicio < n; inicio += kCicloMascara) {
        const std::size_t largo = std::min<std::size_t>(kCicloMascara, n - inicio);
        const char *p = Empacado.data() + inicio;
        char *destino = o + n - inicio;
        for (std::size_t c = 0; c < largo; ++c) {
            const Byte m = mascara[c];
            const Byte e = B(p[c]) ^ m;
            const Byte salida = e != 0 ? e : m;
            if (Corta && salida == '\n')
                return false;
            *(destino - c) = C(salida);
        }
    }
    return true;
}

}   // namespace

void Enmascara(std::string_view Empacado, std::uint8_t Clave, std::string &Salida)
{
    EnmascaraHasta<false>(Empacado, Clave, Salida);
}

bool EnmascaraSinSalto(std::string_view Empacado, std::uint8_t Clave, std::string &Salida)
{
    return EnmascaraHasta<true>(Empacado, Clave, Salida);
}

void Desenmascara(std::string_view Enmascarado, std::string &Salida)
{
    if (Enmascarado.size() < 2) {
        Salida.clear();
        return;
    }
    const std::size_t n = Enmascarado.size() - 1;
    const auto mascara = MascaraConClave(B(Enmascarado[0]), n);
    Salida.resize(n);
    char *o = Salida.data();
    // Walk from the last byte to the second, with the counter of the masking step.
    for (std::size_t inicio = 0; inicio < n; inicio += kCicloMascara) {
        const std::size_t largo = std::min<std::size_t>(kCicloMascara, n - inicio);
        const char *origen = Enmascarado.data() + n - inicio;
        for (std::size_t c = 0; c < largo; ++c) {
            const Byte m = mascara[c];
            const Byte b = B(*(origen - c)) ^ m;
            o[inicio + c] = C(b != 0 ? b : m);
        }
    }
}

void Intercala(std::string_view Enmascarado, std::string &Salida)
{
    const std::size_t n = Enmascarado.size();
    Salida.resize(n);
    char *o = Salida.data();
    // Positions counted from 1: the odd ones are indexes 0, 2, ...; last first.
    const std::size_t impares = (n + 1) / 2;
    const std::size_t pares = n / 2;
    for (std::size_t t = 0; t < impares; ++t)
        *o++ = Enmascarado[2 * (impares - 1 - t)];
    for (std::size_t t = 0; t < pares; ++t)
        *o++ = Enmascarado[2 * (pares - 1 - t) + 1];
}

void Desintercala(std::string_view Intercalado, std::string &Salida)
{
    const std::size_t n = Intercalado.size();
    const std::size_t h = n / 2;
    Salida.resize(n);
    char *o = Salida.data();
    const char *a = Intercalado.data();
    const char *b = Intercalado.data() + h;
    const bool impar = n % 2 != 0;
    if (impar)
        *o++ = *b++;
    for (std::size_t j = h; j >= 1; --j) {
        if (impar) {
            *o++ = b[j - 1];
            *o++ = a[j - 1];
        } else {
            *o++ = a[j - 1];
            *o++ = b[j - 1];
        }
    }
}

void Escapa(std::string_view Intercalado, std::string &Salida)
{
    Salida.resize(2 * Intercalado.size());
    char *o = Salida.data();
    for (const char b : Intercalado) {
        const Byte codigo = kEscape256[B(b)];
        if (codigo == 0) {
            *o++ = b;
        } else {
            *o++ = C(kEscape);
            *o++ = C(codigo == 5 ? kEscape : kSustitutos[codigo - 1u]);
        }
    }
    Salida.resize(static_cast<std::size_t>(o - Salida.data()));
}

void Desescapa(std::string_view Guardado, std::string &Salida)
{
    Salida.resize(Guardado.size());
    char *o = Salida.data();
    const std::size_t n = Guardado.size();
    std::size_t i = 0;
    while (i < n) {
        const char b = Guardado[i];
        if (B(b) != kEscape) {
            *o++ = b;
            ++i;
            continue;
        }
        if (i + 1 < n) {
            // An escape byte before any other byte gives nothing; both are skipped.
            const Byte codigo = kDesescape256[B(Guardado[i + 1])];
            if (codigo == 5)
                *o++ = C(kEscape);
            else if (codigo != 0)
                *o++ = C(kEscapados[codigo - 1u]);
        }
        i += 2;
    }
    Salida.resize(static_cast<std::size_t>(o - Salida.data()));
}

}   // namespace etapas

namespace {

constexpr int kIntentos = 500;

// Work buffers reused by the calls of one thread, so that a call allocates only its result.
// Buffers grown past kRetenidoMaximo are given back when the call ends. A call made while the
// buffers are lent (a key source that scrambles, say) gets buffers of its own.
struct Borradores {
    std::string uno;
    std::string dos;
    std::string tres;
    bool prestados = false;
};

constexpr std::size_t kRetenidoMaximo = 1 << 20;

class PrestaBorradores {
public:
    PrestaBorradores() : b_(hilo_.prestados ? propios_ : hilo_) { b_.prestados = true; }
    ~PrestaBorradores()
    {
        b_.prestados = false;
        for (std::string *s : {&b_.uno, &b_.dos, &b_.tres})
            if (s->capacity() > kRetenidoMaximo)
                std::string().swap(*s);
    }
    PrestaBorradores(const PrestaBorradores &) = delete;
    PrestaBorradores &operator=(const PrestaBorradores &) = delete;

    Borradores &operator*() { return b_; }

private:
    static thread_local Borradores hilo_;
    Borradores propios_;
    Borradores &b_;
};

thread_local Borradores PrestaBorradores::hilo_;

template <class SacaClave>
std::string Revuelve(const std::string &Texto, SacaClave &&saca)
{
    if (Texto.empty())
        return std::string();
    PrestaBorradores prestamo;
    std::string &empacado = (*prestamo).uno;
    std::string &enmascarado = (*prestamo).dos;
    std::string &intercalado = (*prestamo).tres;
    etapas::EmpacaRachas(Texto, empacado);
    // Packing does not depend on the key: only masking is repeated. The split and escape
    // steps neither add nor remove line feeds, so an attempt is judged by its masked bytes and
    // dropped at its first line feed; the last attempt is kept whatever it holds.
    for (int intento = 1;; ++intento) {
        const std::uint8_t clave = saca();
        if (intento == kIntentos) {
            etapas::Enmascara(empacado, clave, enmascarado);
            break;
        }
        if (etapas::EnmascaraSinSalto(empacado, clave, enmascarado))
            break;
    }
    etapas::Intercala(enmascarado, intercalado);
    std::string guardado;
    etapas::Escapa(intercalado, guardado);
    return guardado;
}

std::uint8_t ClaveAlAzar()
{
    thread_local std::mt19937 generador{std::random_device{}()};
    std::uniform_int_distribution<int> reparto(1, 255);
    return static_cast<std::uint8_t>(reparto(generador));
}

}   // namespace

std::string ScrambleValue(const std::string &Texto)
{
    return Revuelve(Texto, ClaveAlAzar);
}

std::string ScrambleValue(const std::string &Texto, const std::function<std::uint8_t()> &SacaClave)
{
    return Revuelve(Texto, SacaClave);
}

std::string ScrambleValue(const std::string &Texto, std::uint8_t Clave)
{
    if (Texto.empty())
        return std::string();
    PrestaBorradores prestamo;
    std::string &empacado = (*prestamo).uno;
    std::string &enmascarado = (*prestamo).dos;
    std::string &intercalado = (*prestamo).tres;
    etapas::EmpacaRachas(Texto, empacado);
    etapas::Enmascara(empacado, Clave, enmascarado);
    etapas::Intercala(enmascarado, intercalado);
    std::string guardado;
    etapas::Escapa(intercalado, guardado);
    return guardado;
}

std::string UnscrambleValue(const std::string &Guardado)
{
    if (Guardado.empty())
        return std::string();
    PrestaBorradores prestamo;
    std::string &a = (*prestamo).uno;
    std::string &b = (*prestamo).dos;
    etapas::Desescapa(Guardado, a);
    etapas::Desintercala(a, b);
    etapas::Desenmascara(b, a);
    std::string texto;
    etapas::DesempacaRachas(a, texto);
    return texto;
}
