// The wizard window: start, connection to a fresh demo database.
#include "tests/wizard/Asistente.h"

#include <QScreen>

namespace {

TEST_F(Asistente, ArrancaEnElDirectorioDeDatosYConecta)
{
    Muestra();
    EXPECT_TRUE(ui().Pa_Datos1->isVisible());
    EXPECT_FALSE(ui().BB_Siguiente->isEnabled());
    EXPECT_EQ(registrar_->windowTitle(), QStringLiteral("Tizamar XXI   Instalación de un Plantel"));
    EXPECT_EQ(registrar_->size(), QSize(596, 570));
    // Centred on the desktop
    const QPoint centro = registrar_->screen()->availableGeometry().center();
    EXPECT_LE((registrar_->frameGeometry().center() - centro).manhattanLength(), 1)
        << registrar_->frameGeometry().x() << "," << registrar_->frameGeometry().y();
}

}   // namespace
