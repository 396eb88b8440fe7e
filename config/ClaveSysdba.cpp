#include "config/ClaveSysdba.h"

#include "config/Sustitucion.h"

#ifndef TZM_CLAVE_SYSDBA_FABRICA
#error "TZM_CLAVE_SYSDBA_FABRICA comes from config/CMakeLists.txt"
#endif

std::string ClaveSysdbaConfigurada()
{
    std::string clave = LeeSustitucion(AjusteClaveSysdba);
    return clave.empty() ? std::string(TZM_CLAVE_SYSDBA_FABRICA) : clave;
}
