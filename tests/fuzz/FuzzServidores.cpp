// SERVER.TXT. Any file reads without a crash, one entry per line, no field holding ";". Any
// list of entries without ";" (and without NUL, which no entry can hold) comes back exactly
// from the file EscribeArchivoServidores writes: the entries read from the input, and the input
// taken as plain "name;path" lines.
#include "Comun.h"

#include "campus/Servidores.h"

#include <algorithm>

using fuzz::Exige;

namespace {

bool Iguales(const std::vector<EntradaServidor> &a, const std::vector<EntradaServidor> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto &x, const auto &y) { return x.nombre == y.nombre && x.ruta == y.ruta; });
}

void IdaYVuelta(const QString &archivo, const std::vector<EntradaServidor> &entradas)
{
    EscribeArchivoServidores(archivo, entradas);
    Exige(Iguales(LeeArchivoServidores(archivo), entradas), "SERVER.TXT no vuelve igual");
}

std::string SinNul(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), '\0'), s.end());
    return s;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    const QString archivo = fuzz::EscribeEntrada(QStringLiteral("SERVER.TXT"), datos, largo);
    const std::vector<EntradaServidor> leidas = LeeArchivoServidores(archivo);
    for (const auto &e : leidas)
        Exige(e.nombre.find(';') == std::string::npos && e.ruta.find(';') == std::string::npos,
              "un campo leido tiene \";\"", e.nombre + ";" + e.ruta);
    std::vector<EntradaServidor> limpias;
    for (const auto &e : leidas)
        limpias.push_back({SinNul(e.nombre), SinNul(e.ruta)});
    IdaYVuelta(archivo, limpias);

    // The input as plain lines
    std::vector<EntradaServidor> planas;
    const std::string texto = SinNul(fuzz::Texto(datos, largo));
    for (std::size_t inicio = 0; inicio < texto.size();) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos)
            fin = texto.size();
        planas.push_back(SeparaEntradaServidor(texto.substr(inicio, fin - inicio)));
        inicio = fin + 1;
    }
    IdaYVuelta(archivo, planas);

    // A ";" in a field is refused and leaves the file as it was
    if (!planas.empty() && texto.find(';') != std::string::npos) {
        std::vector<EntradaServidor> conPuntoYComa = planas;
        conPuntoYComa.front().ruta += ";";
        try {
            EscribeArchivoServidores(archivo, conPuntoYComa);
            fuzz::Falla("un \";\" en la ruta no se rechaza");
        } catch (const std::invalid_argument &) {
        }
        Exige(Iguales(LeeArchivoServidores(archivo), planas), "un rechazo cambio SERVER.TXT");
    }
    return 0;
}
