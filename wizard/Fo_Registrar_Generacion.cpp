// The periods page's "Generar periodos por ciclo admvo.": the generator of Generacion.h, then
// the page in its new-period state whatever the outcome.
#include "wizard/Fo_Registrar.h"

#include "wizard/Generacion.h"

void TFo_Registrar::BB_GenerarPeriodosClick()
{
    if (!VerificaArchivoConectado())
        return;
    GeneraPeriodosConfirmando([this] { BB_AgregarClick(); });
}
