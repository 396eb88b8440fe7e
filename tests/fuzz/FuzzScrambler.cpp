// The stored-value scrambler. Any bytes unscramble without a crash; any text without NUL comes
// back unchanged from its stored form, whatever the key, and a stored form never holds CR, NUL,
// 26 or a blank (nor a line feed unless every attempt of the retry loop gave one).
// Input: first byte the key of the single attempt, the rest the text (and the key sequence of
// the retry loop); the whole input is also tried as a stored form.
#include "Comun.h"

#include "common/Scrambler.h"

#include <algorithm>

using fuzz::Exige;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    const std::string entrada = fuzz::Texto(datos, largo);
    (void)UnscrambleValue(entrada);
    if (largo == 0)
        return 0;

    std::string texto = entrada.substr(1);
    texto.erase(std::remove(texto.begin(), texto.end(), '\0'), texto.end());

    auto revisa = [&](const std::string &guardado, const char *como) {
        Exige(texto.empty() == guardado.empty(), como, guardado);
        Exige(guardado.find_first_of(std::string("\r\0\x1A ", 4)) == std::string::npos,
              "el guardado tiene CR, NUL, 26 o blanco", guardado);
        Exige(UnscrambleValue(guardado) == texto, como, texto);
    };

    const std::uint8_t clave = datos[0];
    revisa(ScrambleValue(texto, clave), "ida y vuelta con una clave");

    // Keys for the retry loop taken from the text itself, never 0, so a long text can make
    // every attempt fail and the last one must still come back.
    std::size_t pedidas = 0;
    const std::string guardado = ScrambleValue(texto, [&]() -> std::uint8_t {
        const auto c = static_cast<std::uint8_t>(texto.empty() ? 1 : texto[pedidas % texto.size()]);
        ++pedidas;
        return c == 0 ? 1 : c;
    });
    revisa(guardado, "ida y vuelta con reintentos");
    if (pedidas < 500)
        Exige(guardado.find('\n') == std::string::npos, "salto de linea antes del ultimo intento", guardado);

    revisa(ScrambleValue(texto), "ida y vuelta con clave al azar");
    return 0;
}
