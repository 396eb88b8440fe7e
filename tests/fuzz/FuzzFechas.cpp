// The date routines against their contracts. The input is tried as a date text as it is, and
// its first four bytes as a day, month and year written "dd/mm/yyyy" and "dd/mm/yy", judged by
// a calendar of their own (every year divisible by 4 is a leap year).
#include "Comun.h"

#include "common/Fechas.h"
#include "common/Texto.h"

#include <cstdio>

using fuzz::Exige;

namespace {

bool FechaDeCalendario(int dia, int mes, int anio)
{
    static const int dias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (anio < 1000 || anio > 2999 || mes < 1 || mes > 12 || dia < 1)
        return false;
    return dia <= (mes == 2 && anio % 4 != 0 ? 28 : dias[mes - 1]);
}

void RevisaTexto(const std::string &t)
{
    const int largo = LargoFecha(t);
    Exige(largo == 0 || largo == 8 || largo == 10, "LargoFecha", t);
    const PartesFecha p = DescomponeFecha(t);
    if (largo == 0)
        Exige(p.Anio == 0, "anio sin largo de fecha", t);

    const bool valida = FechaValida(t);
    Exige(valida == FechaDeCalendario(p.Dia, p.Mes, p.Anio), "FechaValida", t);
    const std::string normal = NormalizaFecha(t);
    Exige(normal.size() == 10 || !valida, "NormalizaFecha de una fecha valida", normal);
    if (valida) {
        char esperado[32];
        std::snprintf(esperado, sizeof esperado, "%02u-%02u-%04u", unsigned(p.Dia), unsigned(p.Mes), unsigned(p.Anio));
        Exige(normal == esperado, "NormalizaFecha", normal);
        Exige(FechaValida(normal) && NormalizaFecha(normal) == normal, "NormalizaFecha no es estable", normal);
    }
    std::string copia = t;
    Exige(ValidaYNormalizaFecha(copia) == valida && copia == (valida ? normal : t), "ValidaYNormalizaFecha", t);

    const std::string compacta = FechaCompacta(t);
    Exige(compacta.size() <= 8, "FechaCompacta", compacta);
    const std::int32_t mes = ConvierteEntero(std::string_view(t).substr(0, 2));
    Exige(NombreMes(t).empty() == (mes < 1 || mes > 12), "NombreMes", t);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    RevisaTexto(fuzz::Texto(datos, largo));
    if (largo < 4)
        return 0;
    const int dia = datos[0] % 40, mes = datos[1] % 16;
    const int anio = 900 + ((datos[2] << 8) | datos[3]) % 2200;
    char texto[32];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", dia, mes, anio);
    Exige(FechaValida(texto) == FechaDeCalendario(dia, mes, anio), "FechaValida de dd/mm/yyyy", texto);
    RevisaTexto(texto);
    std::snprintf(texto, sizeof texto, "%02d/%02d/%02d", dia, mes, anio % 100);
    Exige(FechaValida(texto) == FechaDeCalendario(dia, mes, 1900 + anio % 100), "FechaValida de dd/mm/yy", texto);
    RevisaTexto(texto);
    return 0;
}
