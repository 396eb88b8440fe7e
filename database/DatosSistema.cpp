#include "database/DatosSistema.h"

namespace bd {

namespace {
DatosSistema *actual = nullptr;
}

DatosSistema *datosSistema()
{
    return actual;
}

void registraDatosSistema(DatosSistema *datos)
{
    actual = datos;
}

}   // namespace bd
