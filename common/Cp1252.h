// The one conversion between stored texts (CP1252 bytes) and QString. All 256 byte values
// round-trip: the five bytes CP1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// C1 control code points of the same value and back.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

QString DeCp1252(const std::string &Texto);
// Characters CP1252 cannot hold become '?' (one per character, surrogate pairs included).
std::string ACp1252(const QString &Texto);
// The characters of Texto that CP1252 cannot hold, each once, in the order they first appear
// (a character outside the basic plane is one entry); empty when ACp1252 loses nothing.
QStringList FueraDeCp1252(const QString &Texto);
