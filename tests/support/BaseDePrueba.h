#pragma once
// A fresh campus database for one test suite: a copy of a template built from sql/ in a new
// temporary folder, removed at the end. With TZM_PRUEBA_SERVIDOR set (./test's second leg)
// it is opened through that Firebird server as "host:/path", with the password of
// TZM_PRUEBA_CLAVE; otherwise with the embedded engine on the local path.

#include "database/BaseDatos.h"

#include <QTemporaryDir>
#include <string>

namespace prueba {

class BaseDePrueba {
public:
    enum class Contenido { Vacia, Demo };

    explicit BaseDePrueba(Contenido contenido = Contenido::Vacia);

    const std::string &archivo() const { return archivo_; }   // local path of the file
    std::string servidor() const;                             // what a user would type
    bd::Conexion::Parametros parametros() const;
    std::string carpeta() const;

    static bool contraServidor();

private:
    QTemporaryDir dir_;
    std::string archivo_;
};

}   // namespace prueba
