// The registry routines. A key "\Software\<Org>\<App>[\<rest>]" is the Qt settings store
// QSettings(NativeFormat, <scope>, Org, App), group <rest>: on Windows that is the real key, on
// Linux an INI file under the system configuration folder (/etc/xdg/<Org>/<App>.conf for the
// local machine). Names of groups and values are matched without regard to case, as the
// registry does. No routine reports an error: a store that cannot be read or written is
// skipped silently.
//
// Tests: RedirigeRegistro(folder) points every settings store (and the engine configuration
// file beside it, ConfigMotor.h) at a temporary folder for the rest of the process.
#pragma once

#include <string>
#include <vector>

class QString;

enum class RaizRegistro {
    MaquinaLocal,    // HKEY_LOCAL_MACHINE
    UsuarioActual,   // HKEY_CURRENT_USER
};

// The suite's own key under the local machine.
inline constexpr const char *ClaveTzmXXI = "\\Software\\Quenda\\TzmXXI";

// True when the key can be opened and holds a value Name.
bool ExisteValorRegistro(RaizRegistro Raiz, const std::string &Clave, const std::string &Nombre);
// The value Name of the key as text; empty when the key or the value is missing.
std::string LeeRegistro(RaizRegistro Raiz, const std::string &Clave, const std::string &Nombre);
// The names of the values of the key, as stored; empty when the key is missing. The one way to
// list a key: it opens the store as the routines above do, whatever the letter case on disk.
std::vector<std::string> NombresRegistro(RaizRegistro Raiz, const std::string &Clave);
// Value Name := Valor, creating the key when missing; nothing when the store cannot be written.
void EscribeRegistro(RaizRegistro Raiz, const std::string &Clave, const std::string &Nombre, const std::string &Valor);

// Redirects the settings stores of the local machine (native and INI format) to Carpeta and
// those of the current user to Carpeta/usuario. QSettings objects made before keep their files.
void RedirigeRegistro(const QString &Carpeta);
