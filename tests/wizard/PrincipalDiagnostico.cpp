// Run as a test program, or again by "Probar" as the child that attaches; or told to abort,
// as an engine does that crashes on a damaged file.
#include "startup/Diagnostico.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (const int prueba = AtiendePruebaConexion(argc, argv); prueba >= 0)
        return prueba;
    if (argc > 1 && std::strcmp(argv[argc - 1], "--tzm-prueba-aborta") == 0)
        std::abort();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
