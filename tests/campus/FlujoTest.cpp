// Where the wizard's buttons lead in each flow, and what "Cancelar" does, step by step.
#include "campus/Flujo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Movimiento {
    char conteoAlu;
    int paso;
    OpcionConteo opcion;
    DestinoPaso siguiente;
    DestinoPaso anterior;
};

TEST(Flujo, SiguienteYAnteriorEnCadaPaso)
{
    using O = OpcionConteo;
    const std::vector<Movimiento> casos = {
        // Linear: connect → campus → contact → end; "Anterior" goes back one page
        {'N', 1, O::DatosPlantel, {2}, {0, false}},
        {'N', 2, O::DatosPlantel, {3}, {1}},
        {'N', 3, O::DatosPlantel, {5}, {2}},
        {'N', 5, O::DatosPlantel, {5, false}, {3}},
        // Neither "S" nor "N": the contact page leads to no end page and stays on screen
        {' ', 3, O::DatosPlantel, {4, false}, {2}},
        {' ', 4, O::DatosPlantel, {5, false}, {3, false}},
        // Counting: connect → options; from the options by the choice; back to the options
        {'S', 1, O::DatosPlantel, {2}, {1, false}},
        {'S', 2, O::DatosPlantel, {3}, {2, false}},
        {'S', 2, O::Periodos, {6}, {2, false}},
        {'S', 2, O::ReporteEstado, {2, false}, {2, false}},
        {'S', 3, O::DatosPlantel, {4}, {3, false}},
        {'S', 4, O::DatosPlantel, {2}, {3}},
        {'S', 6, O::DatosPlantel, {2}, {6, false}},
    };
    for (const Movimiento &m : casos) {
        SCOPED_TRACE(testing::Message() << "CONTEOALU '" << m.conteoAlu << "', paso " << m.paso << ", opción "
                                        << static_cast<int>(m.opcion));
        const FlujoAsistente flujo(m.conteoAlu);
        EXPECT_EQ(flujo.Siguiente(m.paso, m.opcion), m.siguiente);
        EXPECT_EQ(flujo.Anterior(m.paso), m.anterior);
    }
}

TEST(Flujo, PaginasYFinal)
{
    const FlujoAsistente lineal('N'), conteo('S'), otro('X');
    EXPECT_EQ(lineal.PaginaDe(1), Pagina::Conexion);
    EXPECT_EQ(lineal.PaginaDe(2), Pagina::Plantel);
    EXPECT_EQ(lineal.PaginaDe(3), Pagina::Instalacion);
    EXPECT_EQ(lineal.PaginaDe(5), Pagina::Fin);
    EXPECT_EQ(otro.PaginaDe(4), Pagina::Instalacion);
    EXPECT_EQ(conteo.PaginaDe(2), Pagina::Opciones);
    EXPECT_EQ(conteo.PaginaDe(3), Pagina::Plantel);
    EXPECT_EQ(conteo.PaginaDe(4), Pagina::Instalacion);
    EXPECT_EQ(conteo.PaginaDe(6), Pagina::Periodos);
    // "Terminar" finishes only on the linear flow's end page
    EXPECT_TRUE(lineal.Termina(5));
    EXPECT_FALSE(lineal.Termina(3));
    EXPECT_FALSE(otro.Termina(5));
    EXPECT_FALSE(conteo.Termina(5));
}

TEST(Flujo, Cancelar)
{
    const FlujoAsistente lineal('N'), conteo('S');
    struct Caso {
        const FlujoAsistente &flujo;
        int paso;
        bool cierre, editando;
        AlCancelar esperado;
    };
    const Caso casos[] = {
        // The linear flow always asks
        {lineal, 1, false, false, AlCancelar::Pregunta},
        {lineal, 5, true, false, AlCancelar::Pregunta},
        // Counting: "Salir" on the options asks; the pages go back to the options
        {conteo, 2, false, false, AlCancelar::Pregunta},
        {conteo, 3, false, false, AlCancelar::VuelveAOpciones},
        {conteo, 4, false, false, AlCancelar::VuelveAOpciones},
        {conteo, 6, false, true, AlCancelar::VuelveAOpciones},
        // "Cancelar" on the connect step does nothing; its close box asks
        {conteo, 1, false, false, AlCancelar::Nada},
        {conteo, 1, true, false, AlCancelar::Pregunta},
        // The close box on a page goes back to the options, unless a period is being edited
        {conteo, 3, true, false, AlCancelar::VuelveAOpciones},
        {conteo, 6, true, false, AlCancelar::VuelveAOpciones},
        {conteo, 6, true, true, AlCancelar::Pregunta},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << (c.flujo.Conteo() ? "conteo" : "lineal") << ", paso " << c.paso
                                        << (c.cierre ? ", cierre" : "") << (c.editando ? ", editando" : ""));
        EXPECT_EQ(c.flujo.Cancelar(c.paso, c.cierre, c.editando), c.esperado);
    }
    EXPECT_FALSE(lineal.PreguntaSalirDelProceso());
    EXPECT_TRUE(conteo.PreguntaSalirDelProceso());
}

}   // namespace
