// The picture-driven number formatter and the two process-wide settings that steer it.
#pragma once

#include <string>

// Currency sign recognised in pictures and floated in front of the amount. '$' by default.
extern char SimboloMoneda;
// 'S' switches on the foreign number layout of FormatoNumero; 'N' by default. The parameter
// load sets it from TZM_EXTFRM.
extern char FormatoExtranjero;

// Value laid out by Picture: "9" digit, "." decimal point, "," group separator, "@" digit with
// zero fill, "*" digit with check-protection fill, SimboloMoneda floating currency sign, "+" or
// "-" first or last a sign position; any other byte is copied. Digits that do not fit are cut
// on the left ("@99" with 1234 gives "234"). Without a sign position a negative value shows no
// sign. When the amount fills the whole width, the currency sign has no room and is left out.
std::string FormatoNumero(const std::string &Picture, double Value);
