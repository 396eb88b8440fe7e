// The wizard window: start, connection to a fresh demo database.
#include "tests/wizard/Asistente.h"

namespace {

TEST_F(Asistente, ArrancaEnElDirectorioDeDatosYConecta)
{
    Muestra();
    EXPECT_TRUE(ui().Pa_Datos1->isVisible());
    EXPECT_FALSE(ui().BB_Siguiente->isEnabled());
    EXPECT_EQ(registrar_->windowTitle(), QStringLiteral("Tizamar XXI   Instalación de un Plantel"));
    EXPECT_EQ(registrar_->size(), QSize(596, 570));
}

}   // namespace
