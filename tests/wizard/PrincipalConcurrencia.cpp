// Run as a test program, or again by the tests as a child that saves (Concurrencia.h).
#include "tests/wizard/Concurrencia.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The child shows no window, but the regime dialog it saves through is a widget
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    if (const int hijo = concurrencia::AtiendeHijo(argc, argv); hijo >= 0)
        return hijo;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
