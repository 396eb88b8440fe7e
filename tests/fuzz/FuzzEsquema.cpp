// The colour scheme file. Any bytes read without a crash; the scheme number is the number of
// line 3 (8 when it is not one), colours change only under scheme 10, line 18 is never
// negative, and every colour turns into a QColor.
#include "Comun.h"

#include "dialogs/Esquema.h"

#include <charconv>
#include <optional>

using fuzz::Exige;

namespace {

// Line N (from 1) as the reader takes it: up to the line feed, first 256 bytes, one CR at the
// end dropped, blanks and control white space trimmed.
std::string Linea(const std::string &archivo, int n)
{
    std::size_t inicio = 0;
    for (int i = 1; i < n; ++i) {
        const std::size_t lf = archivo.find('\n', inicio);
        if (lf == std::string::npos)
            return {};
        inicio = lf + 1;
    }
    const std::size_t lf = archivo.find('\n', inicio);
    std::string l = archivo.substr(inicio, lf == std::string::npos ? std::string::npos : lf - inicio);
    l = l.substr(0, 256);
    if (!l.empty() && l.back() == '\r')
        l.pop_back();
    const char *blancos = " \t\n\v\f\r";
    const std::size_t a = l.find_first_not_of(blancos);
    if (a == std::string::npos)
        return {};
    return l.substr(a, l.find_last_not_of(blancos) - a + 1);
}

// A decimal integer of 32 bits with an optional sign, nothing else.
std::optional<std::int32_t> Entero(std::string l)
{
    // One sign at most: "+-6" is not a number
    auto signo = [&](std::size_t i) { return i < l.size() && (l[i] == '+' || l[i] == '-'); };
    if (signo(0) && signo(1))
        return std::nullopt;
    if (!l.empty() && l.front() == '+')
        l.erase(0, 1);
    if (l.empty())
        return std::nullopt;
    std::int32_t v = 0;
    const auto [p, ec] = std::from_chars(l.data(), l.data() + l.size(), v);
    if (ec != std::errc() || p != l.data() + l.size())
        return std::nullopt;
    return v;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    const QString ruta = fuzz::EscribeEntrada(QStringLiteral("TZMIMAGE.DAT"), datos, largo);
    const std::string archivo = fuzz::Texto(datos, largo);
    ReiniciaEsquema();
    const DatosEsquema antes = Esquema();
    LeeArchivoEsquema(ruta);
    const DatosEsquema &e = Esquema();

    Exige(e.EsquemaActual == Entero(Linea(archivo, 3)).value_or(8), "numero de esquema", Linea(archivo, 3));
    const auto n18 = Entero(Linea(archivo, 18));
    Exige(e.NumeroLinea18 == (n18 && *n18 >= 0 ? *n18 : 0), "linea 18", Linea(archivo, 18));
    if (e.EsquemaActual != 10)
        Exige(e.ColorFondo == antes.ColorFondo && e.ColorTexto == antes.ColorTexto && e.ColorIconos == antes.ColorIconos
                  && e.ColorBarraVista == antes.ColorBarraVista && e.ColorLinea21 == antes.ColorLinea21,
              "colores cambiados fuera del esquema 10");

    AsignaPaleta();
    for (std::int32_t c : {e.ColorFondo, e.ColorTexto, e.ColorBorde, e.ColorActivo, e.ColorTextoActivo, e.ColorIconos,
                           e.ColorIconosActivos, e.ColorBarra, e.ColorBarraVista})
        Exige(ColorQt(c).isValid(), "color sin QColor");
    return 0;
}
