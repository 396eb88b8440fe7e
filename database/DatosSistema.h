#pragma once
// The shared database components of the main data module. Dm_Sistema owns one instance and
// registers it for its lifetime; the layers below the windows reach it through datosSistema()
// (null before the data module exists or after it is freed).

#include "database/BaseDatos.h"

namespace bd {

struct DatosSistema {
    Conexion DB_Datos;        // "TZMXXI_DAT"
    Conexion DB_DatosFotos;   // "TZMXXIFotos_DAT"
    Consulta Qu_Configuracion{DB_Datos, "SELECT * FROM CONFIGURACION_OBTEN(:P_MODULO)"};
    Consulta Qu_Variables{DB_Datos,
                          "SELECT NUMEROPARAMETRO, NOMBREPARAMETRO, VALOR FROM CONFIGURACION "
                          "WHERE MODULO = 1"};
    Consulta Qu_UsuariosCombo{DB_Datos, "SELECT CLAVE FROM USUARIOS WHERE PERFIL <> 'MAESTRO' ORDER BY CLAVE"};
    Procedimiento SP_Ejecuta{DB_Datos};
    // Whether the campus database is connected: the connection itself says so, no flag beside
    // it can disagree (one used to be set before the attach)
    bool Conectado() const { return DB_Datos.conectada(); }
};

DatosSistema *datosSistema();
// The one way to the campus database for the layers below the windows: the registered data
// module. Throws Error "La base de datos no está conectada" when there is none.
DatosSistema &sistema();
Conexion &conexionPlantel();                      // sistema().DB_Datos
void registraDatosSistema(DatosSistema *datos);   // nullptr to unregister

}   // namespace bd
