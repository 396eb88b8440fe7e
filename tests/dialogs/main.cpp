// The dialogs need the program's application object: its notify() catches what event handlers
// throw, and it frees the shared message dialog at the end.
#include "dialogs/Aplicacion.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // As the program starts: the font configuration is read while the application starts
    LecturaFuentes fuentes;
    AplicacionTzm app(argc, argv);
    fuentes.espera();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
