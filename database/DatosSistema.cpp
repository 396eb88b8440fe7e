/*
 * Keeps the one registered DatosSistema in a file-local pointer; sistema() and conexionPlantel()
 * throw Error while none is registered.
 */
#include "database/DatosSistema.h"

namespace bd {

namespace {
DatosSistema *actual = nullptr;
}

DatosSistema *datosSistema()
{
    return actual;
}

DatosSistema &sistema()
{
    if (!actual)
        throw Error("La base de datos no está conectada");
    return *actual;
}

Conexion &conexionPlantel()
{
    return sistema().DB_Datos;
}

void registraDatosSistema(DatosSistema *datos)
{
    actual = datos;
}

}   // namespace bd
