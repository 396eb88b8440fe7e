// Reversible scrambling of values stored where a person could open them with ordinary tools
// (the lines of SERVER.TXT, the campus record in CONFIGURACION). No key comes from outside:
// every ScrambleValue draws a key byte and keeps it in the stored form, so the same text
// scrambles differently each time and any stored form unscrambles without further input.
//
// A stored form never holds CR (13), NUL, 26 or a blank, and almost never a line feed: it fits
// one line of a text file and a CHAR column whose trailing blanks the database trims.
//
// Texts must not hold NUL: the masking step, which stored forms of the whole suite share,
// brings a NUL back as another byte. No input of this program can hold one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Stored form of Texto; "" for "". Draws key bytes 1-255 from a per-thread generator seeded
// from std::random_device, retrying with a new key while the result holds a line feed (at most
// 500 attempts; the last result is used as it is).
std::string ScrambleValue(const std::string &Texto);
// Same retry loop, with the key bytes drawn from SacaClave (to retry from other layers, or to
// make tests repeatable).
std::string ScrambleValue(const std::string &Texto, const std::function<std::uint8_t()> &SacaClave);
// One attempt with the given key byte: the result may hold a line feed.
std::string ScrambleValue(const std::string &Texto, std::uint8_t Clave);

// Text of a stored form; "" for "". Any bytes are accepted: a damaged stored form gives
// whatever the steps make of it, never a crash. Callers validate the result as ordinary text.
std::string UnscrambleValue(const std::string &Guardado);
