/*
 * Reads, checks and rewrites date texts by fixed byte positions within their first 10 bytes,
 * without checking separators. DescomponeFecha picks out the day, month and year fields and lets
 * LargoFecha choose between a two-digit and a four-digit year. FechaValida judges those parts.
 * NormalizaFecha and HoyTexto write dd-mm-yyyy through the zero-filled pictures of FormatoNumero.
 */
#include "common/Fechas.h"

#include "common/Formato.h"
#include "common/Texto.h"

#include <QDate>

#include <array>
#include <string_view>

namespace {

std::string_view Primeros10(const std::string &T)
{
    return std::string_view(T).substr(0, 10);
}

// Bytes [desde, desde + cuantos) of T, counted from 0; shorter or empty near its end.
std::string_view Trozo(std::string_view t, std::size_t desde, std::size_t cuantos)
{
    // The check keeps substr from throwing when desde lies past the end, so a 5-byte text such as
    // "01/02" gives an empty year field.
    return desde < t.size() ? t.substr(desde, cuantos) : std::string_view();
}

std::string DosDigitos(int v)
{
    return FormatoNumero("@9", v);
}

std::string CuatroDigitos(int v)
{
    return FormatoNumero("@999", v);
}

}   // namespace

int LargoFecha(const std::string &T)
{
    std::string_view t = Primeros10(T);
    // Trimming looks at the first 10 bytes only: " 01/02/2020" is cut to " 01/02/202", trims to 9
    // bytes and gives 0.
    auto esBlanco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!t.empty() && esBlanco(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && esBlanco(t.back()))
        t.remove_suffix(1);
    return t.size() == 8 || t.size() == 10 ? static_cast<int>(t.size()) : 0;
}

PartesFecha DescomponeFecha(const std::string &T)
{
    const std::string_view t = Primeros10(T);
    PartesFecha f;
    f.Dia = static_cast<std::uint16_t>(ConvierteEntero(Trozo(t, 0, 2)));
    f.Mes = static_cast<std::uint16_t>(ConvierteEntero(Trozo(t, 3, 2)));
    switch (LargoFecha(T)) {
    // Length 8 means dd/mm/yy, so "01/02/99" gives the year 1999.
    case 8: f.Anio = static_cast<std::uint16_t>(ConvierteEntero(Trozo(t, 6, 2)) + 1900); break;
    case 10: f.Anio = static_cast<std::uint16_t>(ConvierteEntero(Trozo(t, 6, 4))); break;
    // Year 0 always fails the lower bound of 1000 in FechaValida.
    default: f.Anio = 0; break;
    }
    return f;
}

bool FechaValida(const std::string &T)
{
    const PartesFecha f = DescomponeFecha(T);
    if (f.Dia < 1 || f.Dia > 31 || f.Mes < 1 || f.Mes > 12 || f.Anio < 1000 || f.Anio > 2999)
        return false;
    // The 31st of a 30-day month fails here, and February's limit is checked next, so "30/02/2020"
    // also fails.
    if (f.Dia == 31 && (f.Mes == 2 || f.Mes == 4 || f.Mes == 6 || f.Mes == 9 || f.Mes == 11))
        return false;
    if (f.Mes == 2)
        return f.Dia <= (f.Anio % 4 == 0 ? 29 : 28);
    return true;
}

std::string NormalizaFecha(const std::string &T)
{
    const PartesFecha f = DescomponeFecha(T);
    return DosDigitos(f.Dia) + '-' + DosDigitos(f.Mes) + '-' + CuatroDigitos(f.Anio);
}

bool ValidaYNormalizaFecha(std::string &T)
{
    if (!FechaValida(T))
        return false;
    T = NormalizaFecha(T);
    return true;
}

std::string FechaCompacta(const std::string &T)
{
    const std::string_view t = Primeros10(T);
    std::string r;
    r.reserve(8);
    // Fields are copied as they stand, blanks included: "01/02/2020" gives "01022020" and
    // "01/02/20" gives "010220".
    r.append(Trozo(t, 0, 2));
    r.append(Trozo(t, 3, 2));
    r.append(Trozo(t, 6, 4));
    return r;
}

std::string HoyTexto()
{
    const QDate hoy = QDate::currentDate();
    return DosDigitos(hoy.day()) + '-' + DosDigitos(hoy.month()) + '-' + CuatroDigitos(hoy.year());
}

std::string NombreMes(const std::string &M)
{
    static const std::array<const char *, 12> kMeses = {"Enero",      "Febrero", "Marzo",     "Abril",
                                                        "Mayo",       "Junio",   "Julio",     "Agosto",
                                                        "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    const std::int32_t mes = ConvierteEntero(std::string_view(M).substr(0, 2));
    if (mes < 1 || mes > 12)
        return std::string();
    return kMeses[static_cast<std::size_t>(mes - 1)];
}
