// Access to CONFIGURACION through the shared components of the main data module
// (bd::datosSistema()): typed readers of numbered parameters on Qu_Configuracion, and named
// parameters of module 1 on Qu_Variables with the workstation override in front of them.
// Missing parameters are never errors; database failures reach the caller as bd::Error.
#pragma once

#include <string>

// True while the module-1 rows are open in Qu_Variables; set by every parameter load.
extern bool BaseConectada;

// Opens Qu_Configuracion on the rows of one module; CierraModulo closes it.
// bd::Error when there is no data module or no connection.
void AbreModulo(int Modulo);
void CierraModulo();

// Readers of the row (Modulo, Estacion, Numero) among those AbreModulo opened last;
// Defecto when there is no such row (or nothing is open).
// "S" alone, in either case and with blanks around it.
bool LeeBanderaConfig(int Modulo, int Estacion, int Numero, bool Defecto);
// The value as the database delivers it, trailing blanks of the fixed-width column included.
std::string LeeTextoConfig(int Modulo, int Estacion, int Numero, const std::string &Defecto);
// TextoAEntero of the value: text that is not a number gives what that conversion yields.
int LeeEnteroConfig(int Modulo, int Estacion, int Numero, int Defecto);
// TextoAReal of the value.
double LeeRealConfig(int Modulo, int Estacion, int Numero, double Defecto);

// A named parameter: the workstation override (environment variable, else registry value of
// that name, trailing blanks removed) when not empty; else, while BaseConectada, the VALOR of
// the first module-1 row whose name equals Nombre without regard to case, as delivered;
// else the empty text. Never converts, trims or upper-cases the database value.
std::string ValorParametro(const std::string &Nombre);

// Reopens Qu_Variables (all module-1 rows, one query) and indexes the rows by name, when the
// data module exists and DB_Datos is connected; sets BaseConectada accordingly. Run by every
// parameter load; bd::Error when the query fails (BaseConectada is then false).
void AbreVariables();
