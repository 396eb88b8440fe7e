// The designer keeps its own list of the campus labels (it does not link the wizard); this
// check keeps it equal to the names the wizard's status report fills.
#include "designer/Revision.h"
#include "wizard/ReporteEstado.h"

#include <gtest/gtest.h>

TEST(Revision, LasEtiquetasDelPlantelSonLasQueLlenaElAsistente)
{
    EXPECT_EQ(disenador::EtiquetasPlantel(), EtiquetasPlantelReporte());
}
