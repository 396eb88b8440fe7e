// Takes docs/screenshots/wizard-plantel.png and wizard-contacto.png: the wizard window on the
// campus page and on the contact page, filled in, over a fresh demo database, in the scheme a
// workstation without a scheme file gets.
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./captura_plantel <folder>
// Only the client area is taken: under Xvfb there is no window manager to draw a frame.
#include "wizard/Fo_Registrar.h"

#include "ui_Fo_Registrar.h"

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

namespace {

void Llena(Ui::TFo_Registrar &ui)
{
    ui.Ed_Nombre1->setText(QStringLiteral("Colegio Benito Juárez"));
    ui.Ed_Nombre2->setText(QStringLiteral("Educación Integral del Norte, S.C."));
    ui.Ed_Domicilio->setText(QStringLiteral("Av. Constitución"));
    ui.Ed_NoExt->setText(QStringLiteral("1520"));
    ui.Ed_NoInt->setText(QStringLiteral("B"));
    ui.Ed_RefDom->setText(QStringLiteral("Frente al parque Niños Héroes"));
    ui.Ed_CP->setText(QStringLiteral("64000"));
    ui.Ed_Colonia->setText(QStringLiteral("Centro"));
    ui.Ed_Municipio->setText(QStringLiteral("Monterrey"));
    ui.Ed_Ciudad->setText(QStringLiteral("Monterrey"));
    ui.Ed_Estado->setText(QStringLiteral("Nuevo León"));
    ui.Ed_Lada->setText(QStringLiteral("81"));
    ui.Ed_Telefonos->setText(QStringLiteral("8342-1100, 8342-1101"));
    ui.Ed_Fax->setText(QStringLiteral("8342-1102"));
    ui.Ed_Email->setText(QStringLiteral("direccion@colegiojuarez.edu.mx"));
    ui.Ed_WebSite->setText(QStringLiteral("www.colegiojuarez.edu.mx"));
    ui.Ed_Registro1->setText(QStringLiteral("CBJ850101AB1"));
    ui.Ed_Registro2->setText(QStringLiteral("SEP-19-0042"));
    ui.Ed_Representante->setText(QStringLiteral("María Guadalupe Treviño"));
    ui.Ed_Puesto->setText(QStringLiteral("Directora General"));
}

}   // namespace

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
        Ui::TFo_Registrar &ui = *registrar.ui();

        registrar.show();
        registrar.activateWindow();
        if (!QTest::qWaitForWindowActive(&registrar))
            throw std::runtime_error("la ventana no se activó");
        ui.CB_DirDat->setEditText(DeCp1252(base.servidor()));
        QTest::mouseClick(ui.BB_Conectar, Qt::LeftButton);
        if (!Dm_Sistema->Conectado)
            throw std::runtime_error("no se pudo conectar con la base de demostración");
        QTest::keyClicks(ui.Ed_AliasServer, QStringLiteral("PLANTEL"));
        QTest::keyClick(ui.Ed_AliasServer, Qt::Key_Tab);
        QTest::mouseClick(ui.BB_Siguiente, Qt::LeftButton);
        Llena(ui);
        ui.Ed_Estado->setFocus();
        QApplication::processEvents();
        bool guardadas = registrar.grab().save(destino.filePath(QStringLiteral("wizard-plantel.png")));

        QTest::mouseClick(ui.BB_Siguiente, Qt::LeftButton);
        ui.Ed_Puesto->setFocus();
        ui.Ed_Puesto->end(false);
        QApplication::processEvents();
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
