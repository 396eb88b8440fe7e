/*
 * Reads workstation settings from the environment first and then from the suite's local-machine
 * registry key, and keeps the workstation code that renames per-workstation files. IniciaEstacion
 * must run first, or NombrePorEstacion sees an empty code and returns every name unchanged.
 */
#include "platform/Estacion.h"

#include "common/Cp1252.h"
#include "common/Texto.h"
#include "platform/Registro.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

std::string Estacion;

std::string LeeValorEstacion(const std::string &Nombre)
{
    std::string valor;
    const QByteArray variable = DeCp1252(Nombre).toLocal8Bit();
    if (!variable.isEmpty())
        valor = QuitaBlancosDer(ACp1252(qEnvironmentVariable(variable.constData())));
    if (valor.empty() && ExisteValorRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, Nombre))
        valor = QuitaBlancosDer(LeeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, Nombre));
    return valor;
}

void IniciaEstacion()
{
    Estacion = QuitaBlancosIzq(QuitaBlancosDer(LeeValorEstacion("ESTACION"))).substr(0, 3);
}

std::string NombrePorEstacion(const std::string &Archivo)
{
    const std::string codigo = QuitaBlancosIzq(QuitaBlancosDer(Estacion));
    if (codigo.empty())
        return Archivo;
    // The code replaces the last three bytes, so "TZMIMAGE.DAT" with "02" keeps "TZMIMAGE." and
    // gives "TZMIMAGE.02". A name of three bytes or fewer is replaced by the code alone.
    return Archivo.substr(0, Archivo.size() > 3 ? Archivo.size() - 3 : 0) + codigo;
}
