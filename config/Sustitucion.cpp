/*
 * LeeSustitucion reads a workstation value by name. While any ResumenSustituciones lives, it first
 * checks the upper-cased name against the environment and registry name sets and returns empty
 * without a read when the name is in neither. A counter lets nested summaries share one snapshot.
 */
#include "config/Sustitucion.h"

#include "common/Cp1252.h"
#include "common/Texto.h"
#include "platform/Estacion.h"
#include "platform/Registro.h"

#include <QProcessEnvironment>

#include <unordered_set>

namespace {

// Names upper-cased: a name that differs only in case costs one needless question, never a
// missed answer.
struct Nombres {
    std::unordered_set<std::string> entorno;
    std::unordered_set<std::string> registro;
};

Nombres nombres;
int resumenesVivos = 0;

}   // namespace

std::string LeeSustitucion(const std::string &Nombre)
{
    if (resumenesVivos > 0) {
        const std::string clave = Mayusculas(Nombre);
        if (!nombres.entorno.count(clave) && !nombres.registro.count(clave))
            return {};
    }
    return LeeValorEstacion(Nombre);
}

ResumenSustituciones::ResumenSustituciones()
{
    // Only the first of nested summaries fills the sets; later ones reuse them.
    if (resumenesVivos++ > 0)
        return;
    for (const QString &k : QProcessEnvironment::systemEnvironment().keys())
        nombres.entorno.insert(Mayusculas(ACp1252(k)));
    for (const std::string &n : NombresRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI))
        nombres.registro.insert(Mayusculas(n));
}

ResumenSustituciones::~ResumenSustituciones()
{
    // When the last summary goes, the sets are emptied and every lookup reads the workstation
    // again.
    if (--resumenesVivos == 0) {
        nombres.entorno.clear();
        nombres.registro.clear();
    }
}
