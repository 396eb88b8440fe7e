// Workstation override of a named parameter: the one place where the configuration layer asks
// the workstation settings (environment variable, else registry value of the same name).
#pragma once

#include <string>

// LeeValorEstacion(Nombre): trailing blanks removed; empty when there is none.
std::string LeeSustitucion(const std::string &Nombre);

// While one lives (a parameter load), LeeSustitucion asks the workstation settings only about
// names that the environment or the suite's registry key hold at all, from two lists taken once
// when it was created: a load then reads the registry once instead of once per key. The answers
// are the same as without it.
class ResumenSustituciones {
public:
    ResumenSustituciones();
    ~ResumenSustituciones();
    ResumenSustituciones(const ResumenSustituciones &) = delete;
    ResumenSustituciones &operator=(const ResumenSustituciones &) = delete;
};
