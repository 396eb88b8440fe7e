// The designer measures text and opens windows: the suite needs an application object.
#include "dialogs/Aplicacion.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    AplicacionTzm app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
