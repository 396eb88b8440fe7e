// What the wizard tests share: the program's application object, a temporary program folder
// (current directory while the parameters are read; creating the data module then moves it to
// the test program's folder, as it does for the program), the settings stores redirected
// into it, the data
// module, TFo_Confirme and the wizard window created as the program entry creates them, and a
// fresh demo campus database. Questions and notices are answered through GuionRespuestas.
#pragma once

#include "common/Cp1252.h"
#include "config/Parametros.h"
#include "config/RegInsta.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Esquema.h"
#include "dialogs/Fo_Confirme.h"
#include "dialogs/Fo_MensajePer.h"
#include "dialogs/Respuestas.h"
#include "platform/Registro.h"
#include "startup/Dm_Sistema.h"
#include "startup/Errores.h"
#include "tests/support/BaseDePrueba.h"
#include "wizard/Fo_Registrar.h"

#include "tests/wizard/Controles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class Asistente : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char nombre[] = "prueba_asistente";
            static char *argv[] = {nombre, nullptr};
            new AplicacionTzm(argc, argv);   // lives for the whole test program
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(carpeta_.isValid());
        inicial_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(carpeta_.path()));
        RedirigeRegistro(carpeta_.filePath(QStringLiteral("registro")));
        InstalaManejadorAviso([](const QString &t) { MensajeInfo(t); });
        ReiniciaEsquema();
        PonDirectoriosIniciales();
        Reg_Insta = TReg_Insta{};
        IniciaParametros(ACp1252(carpeta_.path()));
        base_ = std::make_unique<prueba::BaseDePrueba>(prueba::BaseDePrueba::Contenido::Demo);
        Reg_Parametros.ClaveSysdba = base_->parametros().clave;
        sinProtegerAlEmpezar_ = ExcepcionesSinProteger();

        dm_ = std::make_unique<TDm_Sistema>();
        registrar_ = std::make_unique<TFo_Registrar>();
        Fo_Registrar = registrar_.get();
        confirme_ = std::make_unique<TFo_Confirme>();
        DirAplicacion = ACp1252(carpeta_.path());
    }

    void TearDown() override
    {
        // Every error of the wizard reached the handler where it was thrown, none through Qt
        EXPECT_EQ(ExcepcionesSinProteger(), sinProtegerAlEmpezar_);
        Fo_Registrar = nullptr;
        confirme_.reset();
        registrar_.reset();
        dm_.reset();
        base_.reset();
        InstalaManejadorAviso({});
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        QDir::setCurrent(inicial_);
    }

    // Shows the window as the program does (scheme, servers, first page).
    void Muestra()
    {
        registrar_->show();
        QApplication::processEvents();
    }

    // Types Ruta in the path box and presses "Conectar".
    void Conecta(const QString &Ruta)
    {
        ui().CB_DirDat->setEditText(Ruta);
        QTest::mouseClick(ui().BB_Conectar, Qt::LeftButton);
    }
    void ConectaDemo() { Conecta(DeCp1252(base_->servidor())); }

    ControlesAsistente ui() { return ControlesAsistente(*registrar_); }
    QString Programa(const QString &Nombre) const { return carpeta_.filePath(Nombre); }

    QTemporaryDir carpeta_;
    QString inicial_;
    std::unique_ptr<prueba::BaseDePrueba> base_;
    int sinProtegerAlEmpezar_ = 0;
    std::unique_ptr<TDm_Sistema> dm_;
    std::unique_ptr<TFo_Registrar> registrar_;
    std::unique_ptr<TFo_Confirme> confirme_;
};
