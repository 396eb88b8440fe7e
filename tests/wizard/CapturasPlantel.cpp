// Takes docs/screenshots/wizard-plantel.png and wizard-contacto.png: the wizard window on the
// campus page and on the contact page as a fresh demo database fills them (the demo databases
// hold no campus record: empty boxes, the country MEXICO), in the scheme a workstation without
// a scheme file gets.
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./captura_plantel <folder>
// Only the client area is taken: under Xvfb there is no window manager to draw a frame.
#include "wizard/Fo_Registrar.h"

#include "tests/wizard/Controles.h"

#include "common/Cp1252.h"
#include "config/Parametros.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Fo_Confirme.h"
#include "platform/Registro.h"
#include "startup/Dm_Sistema.h"
#include "tests/support/BaseDePrueba.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

int main(int argc, char **argv)
{
    AplicacionTzm app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <carpeta>\n", argv[0]);
        return 2;
    }
    const QDir destino(QString::fromLocal8Bit(argv[1]));
    PreparaFuentes();
    try {
        // A program folder of its own, as the tests have it
        QTemporaryDir carpeta;
        QDir::setCurrent(carpeta.path());
        RedirigeRegistro(carpeta.filePath(QStringLiteral("registro")));
        IniciaParametros(ACp1252(carpeta.path()));
        prueba::BaseDePrueba base(prueba::BaseDePrueba::Contenido::Demo);
        Reg_Parametros.ClaveSysdba = base.parametros().clave;
        TDm_Sistema dm;
        TFo_Registrar registrar;
        Fo_Registrar = &registrar;
        TFo_Confirme confirme;
        ControlesAsistente ui(registrar);

        registrar.show();
        registrar.activateWindow();
        if (!QTest::qWaitForWindowActive(&registrar))
            throw std::runtime_error("la ventana no se activó");
        ui.CB_DirDat->setEditText(DeCp1252(base.servidor()));
        QTest::mouseClick(ui.BB_Conectar, Qt::LeftButton);
        if (!Dm_Sistema->Conectado())
            throw std::runtime_error("no se pudo conectar con la base de demostración");
        QTest::keyClicks(ui.Ed_AliasServer, QStringLiteral("PLANTEL"));
        QTest::keyClick(ui.Ed_AliasServer, Qt::Key_Tab);
        QTest::mouseClick(ui.BB_Siguiente, Qt::LeftButton);
        QApplication::processEvents();
        bool guardadas = registrar.grab().save(destino.filePath(QStringLiteral("wizard-plantel.png")));

        // The address the check asks for, typed; the country is the one the page proposes
        const std::pair<QLineEdit *, QString> domicilio[] = {{ui.Ed_Domicilio, QStringLiteral("AV. JUÁREZ")},
                                                             {ui.Ed_NoExt, QStringLiteral("100")},
                                                             {ui.Ed_CP, QStringLiteral("06000")},
                                                             {ui.Ed_Municipio, QStringLiteral("CUAUHTÉMOC")},
                                                             {ui.Ed_Estado, QStringLiteral("CIUDAD DE MÉXICO")}};
        for (const auto &[caja, texto] : domicilio)
            if (caja->text().trimmed().isEmpty())
                QTest::keyClicks(caja, texto);
        QTest::mouseClick(ui.BB_Siguiente, Qt::LeftButton);
        QApplication::processEvents();
        if (!ui.Pa_Datos3->isVisible())
            throw std::runtime_error("no se llegó a la página de datos de instalación");
        guardadas = registrar.grab().save(destino.filePath(QStringLiteral("wizard-contacto.png"))) && guardadas;
        Fo_Registrar = nullptr;
        QDir::setCurrent(QDir::tempPath());
        if (!guardadas) {
            std::fprintf(stderr, "no se pudieron guardar las capturas en %s\n", qPrintable(destino.path()));
            return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
