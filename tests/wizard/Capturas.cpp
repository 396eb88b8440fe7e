// Takes docs/screenshots/regimen-fiscal.png: the tax-regime dialog over a fresh database, with
// two regimes stored for the RFC it opens, in the scheme a workstation without a scheme file gets.
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./captura_regimenfiscal <folder>
// Only the client area is taken: under Xvfb there is no window manager to draw a frame.
#include "wizard/Fo_RegimenFiscal.h"

#include "database/BaseDatos.h"
#include "database/DatosSistema.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Esquema.h"
#include "tests/support/BaseDePrueba.h"

#include <QDir>
#include <QTimer>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    AplicacionTzm app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <carpeta>\n", argv[0]);
        return 2;
    }
    const QString archivo = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("regimen-fiscal.png"));
    PreparaFuentes();
    bool guardada = false;
    try {
        prueba::BaseDePrueba base;
        CargaEsquema(QString::fromStdString(base.carpeta()));
        bd::DatosSistema datos;
        datos.DB_Datos.abre(base.parametros());
        bd::registraDatosSistema(&datos);
        bd::Consulta q(datos.DB_Datos, "INSERT INTO REGIMENFISCAL (RFC, NR, REGIMEN) VALUES (:R, :N, :T)");
        for (int nr : {2, 12}) {
            q.asigna("R", "TIN850101AB1");
            q.asigna("N", nr);
            q.asigna("T", "");
            q.ejecuta();
        }
        QTimer::singleShot(300, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (w != nullptr) {
                guardada = w->grab().save(archivo);
                w->close();
            }
        });
        AbreRegimenFiscal(nullptr, QStringLiteral("TIN850101AB1"));
        bd::registraDatosSistema(nullptr);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!guardada) {
        std::fprintf(stderr, "no se pudo guardar %s\n", qPrintable(archivo));
        return 1;
    }
    return 0;
}
