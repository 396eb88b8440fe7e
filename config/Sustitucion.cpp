#include "config/Sustitucion.h"

#include "common/Cp1252.h"
#include "common/Texto.h"
#include "platform/Estacion.h"
#include "platform/Registro.h"

#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>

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

// The value names of the suite's key, read from the settings store that stands for it
// (Registro.h: "\Software\<Org>\<App>" is QSettings(NativeFormat, <scope>, Org, App)).
void NombresDelRegistro(std::unordered_set<std::string> &lista)
{
    const QStringList partes = QString::fromLatin1(ClaveTzmXXI).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (partes.size() != 3)
        return;
    QSettings s(QSettings::NativeFormat, QSettings::SystemScope, partes[1], partes[2]);
    s.setFallbacksEnabled(false);
    if (s.status() != QSettings::NoError)
        return;
    for (const QString &k : s.childKeys())
        lista.insert(Mayusculas(ACp1252(k)));
}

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
    if (resumenesVivos++ > 0)
        return;
    for (const QString &k : QProcessEnvironment::systemEnvironment().keys())
        nombres.entorno.insert(Mayusculas(ACp1252(k)));
    NombresDelRegistro(nombres.registro);
}

ResumenSustituciones::~ResumenSustituciones()
{
    if (--resumenesVivos == 0) {
        nombres.entorno.clear();
        nombres.registro.clear();
    }
}
