// The four steps of the scrambler, each with its inverse, for Scrambler.cpp and its tests.
// Each step writes into Salida (cleared first) so that callers can reuse buffers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace etapas {

// Fixed values of the stored form. Stored forms written today must stay readable forever:
// NEVER change any of these values.
//   kMarcaEmpaque: marks a packed run (run length, byte) or a doubled 255.
//   kEscape: '~' (126). Not an escaped byte, not line feed.
//   kEscapados[i] is written as kEscape, kSustitutos[i]:
//     CR (13) -> 'R', 26 -> 'Z', NUL -> '0', blank -> '_'.
//   The substitutes are distinct and none is an escaped byte, kEscape or line feed.
//   kEscape itself is written as kEscape twice.
inline constexpr unsigned char kMarcaEmpaque = 255;
inline constexpr unsigned char kEscape = '~';
inline constexpr std::array<unsigned char, 4> kEscapados = {13, 26, 0, 32};
inline constexpr std::array<unsigned char, 4> kSustitutos = {'R', 'Z', '0', '_'};

// Longest run one packed triple holds.
inline constexpr std::size_t kRachaMaxima = 250;
// Period of the mask counter: it runs 1, 2, ..., 249, 1, ...
inline constexpr unsigned kCicloMascara = 249;

// 1. Runs of equal bytes: longer than 3 (or of 255, longer than 1) as 255, length, byte;
//    a single 255 as 255 twice; runs of at most 250.
void EmpacaRachas(std::string_view Texto, std::string &Salida);
void DesempacaRachas(std::string_view Empacado, std::string &Salida);
// 2. XOR with the key and a position mask, reversed, key in front (one byte longer).
void Enmascara(std::string_view Empacado, std::uint8_t Clave, std::string &Salida);
// As Enmascara, but gives false as soon as a masked byte (the key included) is a line feed;
// Salida is then incomplete.
bool EnmascaraSinSalto(std::string_view Empacado, std::uint8_t Clave, std::string &Salida);
void Desenmascara(std::string_view Enmascarado, std::string &Salida);
// 3. Odd positions reversed, then even positions reversed.
void Intercala(std::string_view Enmascarado, std::string &Salida);
void Desintercala(std::string_view Intercalado, std::string &Salida);
// 4. Escaped bytes and kEscape as two-byte sequences.
void Escapa(std::string_view Intercalado, std::string &Salida);
void Desescapa(std::string_view Guardado, std::string &Salida);

}   // namespace etapas
