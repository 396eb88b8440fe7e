// How the windows wait for a database call: the hourglass, and after two seconds a small
// dialog with "Cancelar", which cancels the call through the engine (and, when a server
// answers nothing even to that, cuts the connection). Installed by the program for its run.
#pragma once

#include "database/BaseDatos.h"

#include <chrono>

class EsperaBaseDatos : public bd::Espera {
public:
    EsperaBaseDatos();
    ~EsperaBaseDatos() override;
    EsperaBaseDatos(const EsperaBaseDatos &) = delete;
    EsperaBaseDatos &operator=(const EsperaBaseDatos &) = delete;

    void espera(bd::Llamada &Llamada) override;

    // Tests shorten the waits
    std::chrono::milliseconds AntesDelDialogo{2000};
    std::chrono::milliseconds AntesDeCortar{1500};
};
