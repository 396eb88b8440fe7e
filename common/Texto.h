// common/: the routines every layer shares. Texts are std::string of CP1252 bytes (widths in
// bytes, as stored); DeCp1252/ACp1252 (Cp1252.h) turn them into QString only at a widget. Here:
// trimming and upper case (this file), tolerant number conversion, the picture formatter
// (Formato.h), day/month/year date texts (Fechas.h) and the stored-value scrambler (Scrambler.h).
// Uses Qt Core only; nothing of ours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QAbstractItemModel;

// Sets the defaults of the text routines (SimboloMoneda '$', FormatoExtranjero 'N').
// Called once at start, before any window.
void IniciaTexto();

// Blank means byte 32 only: tabs and other control bytes stay.
std::string QuitaBlancosDer(const std::string &S);
std::string QuitaBlancosIzq(const std::string &S);
// S followed by blanks up to N bytes; unchanged when already N or longer.
std::string RellenaDer(const std::string &S, int N);

// a-z -> A-Z; every other byte unchanged.
std::string Mayusculas(const std::string &S);
// As Mayusculas plus á é í ñ ó ú ü (CP1252) -> Á É Í Ñ Ó Ú Ü; other accented letters unchanged.
std::string MayusculasEsp(const std::string &S);

// The suite's tolerant integer reading; never throws. Leading blanks skipped, one optional
// sign, "$", "x", "X", "0x", "0X" select hexadecimal (up to 32 bits, "$FFFFFFFF" is -1).
// At the end of the text gives the value with its sign. Stops at the first byte that is not a
// digit, or before a digit that would overflow, and then gives the digits read so far WITHOUT
// the sign ("-12a" gives 12, and so does "-12 "). Empty text gives 0.
std::int32_t ConvierteEntero(std::string_view S);
// ConvierteEntero(QuitaBlancosDer(S)).
std::int32_t TextoAEntero(const std::string &S);
// 0 when S is blank, else TextoAEntero(S).
std::int32_t TextoAEnteroCero(const std::string &S);
// QuitaBlancosDer(S) read as a real with "." as decimal point and optional exponent, whatever
// the process locale; gives the value of the longest prefix that reads as a number, 0 if none.
// Never throws.
double TextoAReal(const std::string &S);

// True when Path (CP1252) names an existing file; a directory does not count.
bool ExisteArchivo(const std::string &Path);

// Empties every cell (EditRole) of a grid's model: rows 0..rowCount-1, columns 0..columnCount-1.
void LimpiaRejilla(QAbstractItemModel &Rejilla);
