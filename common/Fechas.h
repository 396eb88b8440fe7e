// Date texts "dd/mm/yy" or "dd/mm/yyyy": day at bytes 1-2, month at 4-5, year at 7-8 or 7-10.
// Separators (bytes 3 and 6) are not checked. Only the first 10 bytes of a text are looked at.
#pragma once

#include <cstdint>
#include <string>

struct PartesFecha {
    std::uint16_t Dia = 0;
    std::uint16_t Mes = 0;
    std::uint16_t Anio = 0;
};

// 8 or 10 when T, trimmed of blanks and control bytes at both ends, has that length; else 0.
int LargoFecha(const std::string &T);
// Day, month and year read by the integer conversion of TextoAEntero, kept as 16-bit unsigned
// numbers. A two-digit year is 1900 + yy; year 0 when LargoFecha(T) is 0.
PartesFecha DescomponeFecha(const std::string &T);
// A real calendar date in the years 1000-2999. Every year divisible by 4 is a leap year
// (1900 and 2100 included), as the rest of the suite counts them.
bool FechaValida(const std::string &T);
// "dd-mm-yyyy" from the parts of T, whatever they are ("1/1/2020" gives "01-00-1920").
std::string NormalizaFecha(const std::string &T);
// When FechaValida(T): T := NormalizaFecha(T) and true; otherwise T unchanged and false.
bool ValidaYNormalizaFecha(std::string &T);
// Bytes 1-2, 4-5 and 7-10 of T joined: empty when a date field holds only its separators.
std::string FechaCompacta(const std::string &T);
// Today as "dd-mm-yyyy".
std::string HoyTexto();
// Spanish month name ("Enero" ... "Diciembre") of the integer in the first two bytes of M;
// empty for any other number.
std::string NombreMes(const std::string &M);
