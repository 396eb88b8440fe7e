#include "config/Configuracion.h"

#include "common/Texto.h"
#include "config/Sustitucion.h"
#include "database/DatosSistema.h"

#include <unordered_map>

bool BaseConectada = false;

namespace {

// Module-1 rows of Qu_Variables by upper-cased name (first row of a name wins), built once per
// load so that each of the 755 look-ups is one hash probe instead of a scan of the rows.
struct IndiceVariables {
    const bd::DatosSistema *datos = nullptr;   // whose Qu_Variables the rows belong to
    int columnaValor = -1;
    std::unordered_map<std::string, std::size_t> filas;

    void limpia()
    {
        datos = nullptr;
        columnaValor = -1;
        filas.clear();
    }
} indice;

// Key as the rows are indexed: the fixed-width column's trailing blanks do not count.
std::string NombreIndice(const std::string &Nombre)
{
    return Mayusculas(QuitaBlancosDer(Nombre));
}

bd::DatosSistema &DatosConectables()
{
    return bd::sistema();
}

// The row (Modulo, Estacion, Numero) of Qu_Configuracion, as a locate on the three key fields;
// the cursor moves to it. Null when absent or when nothing is open.
const bd::Valor *LocalizaValor(int Modulo, int Estacion, int Numero)
{
    bd::DatosSistema *ds = bd::datosSistema();
    if (!ds || !ds->Qu_Configuracion.activa())
        return nullptr;
    bd::Consulta &q = ds->Qu_Configuracion;
    const int cModulo = q.indiceColumna("MODULO");
    const int cEstacion = q.indiceColumna("ESTACION");
    const int cNumero = q.indiceColumna("NUMEROPARAMETRO");
    const int cValor = q.indiceColumna("VALOR");
    if (cModulo < 0 || cEstacion < 0 || cNumero < 0 || cValor < 0)
        return nullptr;
    for (std::size_t f = 0; f < q.numFilas(); ++f) {
        if (q.valor(f, static_cast<std::size_t>(cModulo)).comoEntero() == Modulo
            && q.valor(f, static_cast<std::size_t>(cEstacion)).comoEntero() == Estacion
            && q.valor(f, static_cast<std::size_t>(cNumero)).comoEntero() == Numero) {
            q.mueveA(f);
            return &q.valor(f, static_cast<std::size_t>(cValor));
        }
    }
    return nullptr;
}

}   // namespace

void AbreModulo(int Modulo)
{
    bd::Consulta &q = DatosConectables().Qu_Configuracion;
    q.cierra();
    q.asigna("P_MODULO", Modulo);
    q.abre();
}

void CierraModulo()
{
    if (bd::DatosSistema *ds = bd::datosSistema())
        ds->Qu_Configuracion.cierra();
}

bool LeeBanderaConfig(int Modulo, int Estacion, int Numero, bool Defecto)
{
    const bd::Valor *v = LocalizaValor(Modulo, Estacion, Numero);
    if (!v)
        return Defecto;
    return QuitaBlancosIzq(QuitaBlancosDer(Mayusculas(v->comoTexto()))) == "S";
}

std::string LeeTextoConfig(int Modulo, int Estacion, int Numero, const std::string &Defecto)
{
    const bd::Valor *v = LocalizaValor(Modulo, Estacion, Numero);
    return v ? v->comoTexto() : Defecto;
}

int LeeEnteroConfig(int Modulo, int Estacion, int Numero, int Defecto)
{
    const bd::Valor *v = LocalizaValor(Modulo, Estacion, Numero);
    return v ? TextoAEntero(QuitaBlancosDer(v->comoTexto())) : Defecto;
}

double LeeRealConfig(int Modulo, int Estacion, int Numero, double Defecto)
{
    const bd::Valor *v = LocalizaValor(Modulo, Estacion, Numero);
    return v ? TextoAReal(v->comoTexto()) : Defecto;
}

std::string ValorParametro(const std::string &Nombre)
{
    std::string valor = LeeSustitucion(Nombre);
    if (!valor.empty() || !BaseConectada)
        return valor;
    const bd::DatosSistema *ds = bd::datosSistema();
    // Rows of another (or a freed) data module are not ours to read
    if (!ds || ds != indice.datos || !ds->Qu_Variables.activa())
        return {};
    const auto it = indice.filas.find(NombreIndice(Nombre));
    if (it == indice.filas.end())
        return {};
    return ds->Qu_Variables.valor(it->second, static_cast<std::size_t>(indice.columnaValor)).comoTexto();
}

void AbreVariables()
{
    BaseConectada = false;
    indice.limpia();
    bd::DatosSistema *ds = bd::datosSistema();
    if (!ds || !ds->DB_Datos.conectada())
        return;
    bd::Consulta &q = ds->Qu_Variables;
    q.cierra();
    q.abre();
    const int cNombre = q.indiceColumna("NOMBREPARAMETRO");
    const int cValor = q.indiceColumna("VALOR");
    if (cNombre >= 0 && cValor >= 0) {
        indice.filas.reserve(q.numFilas());
        for (std::size_t f = 0; f < q.numFilas(); ++f)
            indice.filas.emplace(NombreIndice(q.valor(f, static_cast<std::size_t>(cNombre)).comoTexto()), f);
        indice.columnaValor = cValor;
    }
    indice.datos = ds;
    BaseConectada = true;
}
