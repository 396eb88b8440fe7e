// Shared by the configuration suites: one fresh campus database per suite, a data module
// registered for each test with its modules 1 to 3 emptied, an empty registry store, a
// start-up folder for .VAR files, and environment variables that are removed after each test.
#pragma once

#include "config/Parametros.h"
#include "database/DatosSistema.h"
#include "platform/Registro.h"
#include "tests/support/BaseDePrueba.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Readable failure messages for bounded texts
inline void PrintTo(const TextoAcotado &t, std::ostream *os)
{
    *os << '"' << t.texto() << '"';
}

namespace prueba {

// A field of Reg_Parametros as text: a flag as its character, a number as digits, a date as
// yyyy-mm-dd, a Boolean as true/false.
inline std::string TextoDeCampo(const TParametros &Reg, const Destino &destino)
{
    return std::visit(
        [&](auto campo) -> std::string {
            const auto &v = Reg.*campo;
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, char>)
                return std::string(1, v);
            else if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, TextoAcotado>)
                return v.texto();
            else if constexpr (std::is_same_v<V, std::int32_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<V, double>) {
                char b[32];
                std::snprintf(b, sizeof b, "%g", v);
                return b;
            } else if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else {
                char b[16];
                std::snprintf(b, sizeof b, "%04d-%02u-%02u", static_cast<int>(v.year()),
                              static_cast<unsigned>(v.month()), static_cast<unsigned>(v.day()));
                return b;
            }
        },
        destino);
}

// The field named Campo (catalogue or keyless) of Reg as text.
inline std::string Campo(const TParametros &Reg, std::string_view Campo)
{
    for (const auto &c : CatalogoClaves)
        if (c.campo == Campo)
            return TextoDeCampo(Reg, c.destino);
    for (const auto &c : CamposSinClave)
        if (c.campo == Campo)
            return TextoDeCampo(Reg, c.destino);
    ADD_FAILURE() << "no field " << Campo;
    return {};
}

inline std::string Campo(std::string_view Nombre)
{
    return Campo(Reg_Parametros, Nombre);
}

// What a key's default looks like in TextoDeCampo's notation.
inline std::string TextoDeDefecto(const ValorInicial &d)
{
    return std::visit(
        [](const auto &x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, char>)
                return std::string(1, x);
            else if constexpr (std::is_same_v<X, std::string_view>)
                return std::string(x);
            else if constexpr (std::is_same_v<X, std::int32_t>)
                return std::to_string(x);
            else if constexpr (std::is_same_v<X, double>) {
                char b[32];
                std::snprintf(b, sizeof b, "%g", x);
                return b;
            } else if constexpr (std::is_same_v<X, bool>)
                return x ? "true" : "false";
            else if constexpr (std::is_same_v<X, Fecha>) {
                char b[16];
                std::snprintf(b, sizeof b, "%04d-%02u-%02u", static_cast<int>(x.year()),
                              static_cast<unsigned>(x.month()), static_cast<unsigned>(x.day()));
                return b;
            } else
                return "?";
        },
        d.valor);
}

class ConfigDePrueba : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base_ = new BaseDePrueba();
        registro_ = new QTemporaryDir();
        RedirigeRegistro(registro_->path());
    }
    static void TearDownTestSuite()
    {
        delete base_;
        base_ = nullptr;
        delete registro_;
        registro_ = nullptr;
    }

    void SetUp() override
    {
        // Empty registry store for every test
        QFile::remove(registro_->path() + "/Quenda/TzmXXI.conf");
        datos.DB_Datos.abre(base_->parametros());
        for (int m : {1, 2, 3})
            BorraModulo(m);
        bd::registraDatosSistema(&datos);
    }

    void TearDown() override
    {
        bd::registraDatosSistema(nullptr);
        for (const auto &n : variables_)
            unsetenv(n.c_str());
        variables_.clear();
        QFile::remove(registro_->path() + "/Quenda/TzmXXI.conf");
    }

    // Program start with an empty start-up folder and no data module, as at real start-up.
    void Arranca()
    {
        bd::registraDatosSistema(nullptr);
        QTemporaryDir vacia;
        IniciaParametros(vacia.path().toStdString());
        bd::registraDatosSistema(&datos);
    }

    void BorraModulo(int modulo)
    {
        bd::Procedimiento sp(datos.DB_Datos);
        sp.nombre("CONFIGURACION_BORRAR");
        sp.asigna("P_MODULO", modulo);
        sp.ejecuta();
    }

    void Fila(int modulo, int estacion, int numero, const std::string &nombre, const std::string &valor)
    {
        bd::Procedimiento sp(datos.DB_Datos);
        sp.nombre("CONFIGURACION_AGREGAR");
        sp.asigna("P_MODULO", modulo);
        sp.asigna("P_ESTACION", estacion);
        sp.asigna("P_NUMEROPARAMETRO", numero);
        sp.asigna("P_NOMBREPARAMETRO", nombre);
        sp.asigna("P_VALOR", valor);
        sp.ejecuta();
    }

    // Module-1 rows by name, numbered after the ones already added.
    void Filas(const std::vector<std::pair<std::string, std::string>> &filas)
    {
        for (const auto &[nombre, valor] : filas)
            Fila(1, 0, ++numero_, nombre, valor);
    }

    void Entorno(const std::string &nombre, const std::string &valor)
    {
        setenv(nombre.c_str(), valor.c_str(), 1);
        variables_.insert(nombre);
    }

    static BaseDePrueba *base_;
    static QTemporaryDir *registro_;
    bd::DatosSistema datos;

private:
    int numero_ = 0;
    std::set<std::string> variables_;
};

inline BaseDePrueba *ConfigDePrueba::base_ = nullptr;
inline QTemporaryDir *ConfigDePrueba::registro_ = nullptr;

}   // namespace prueba
