// What every start-up test shares: an application object for the pictures and the pointer,
// and a fixture that gives each test a temporary current directory and restores the
// process-wide state the data module changes.
#pragma once

#include "common/Cp1252.h"
#include "platform/Estacion.h"
#include "platform/Sistema.h"
#include "startup/Dm_Sistema.h"
#include "startup/Errores.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class Arranque : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char nombre[] = "tzm_startup_test";
            static char *argv[] = {nombre, nullptr};
            new QGuiApplication(argc, argv);   // lives for the whole test program
        }
    }
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        inicial_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(tmp_.path()));
        PonDirectoriosIniciales();
        FormatoFechaCorta.clear();
        VistaPreviaConEstilo = false;
        Estacion.clear();
        InstalaManejadorError([this](const QString &t) { errores_ << t; });
    }
    void TearDown() override
    {
        InstalaManejadorError({});
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        QDir::setCurrent(inicial_);
        Estacion.clear();
        PonDirectoriosIniciales();
    }
    // A path under the temporary folder, as the data module keeps it.
    std::string ruta(const QString &relativa) const { return ACp1252(tmp_.path() + QLatin1Char('/') + relativa); }

    QTemporaryDir tmp_;
    QString inicial_;
    QStringList errores_;
};
