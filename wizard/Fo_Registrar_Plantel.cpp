// The campus pages: identity data, contact and tax data, and the record behind them.
#include "wizard/Fo_Registrar.h"

#include "ui_Fo_Registrar.h"

void TFo_Registrar::CargaPaises() {}
void TFo_Registrar::LlenaDatosPlantel() {}
void TFo_Registrar::TomaDatosPlantel() {}
bool TFo_Registrar::CargaDatosPlantel() { return true; }
bool TFo_Registrar::GrabaDatosPlantel() { return true; }
void TFo_Registrar::MuestraDatosPlantel() {}
void TFo_Registrar::MuestraDatosInstalacion() {}
bool TFo_Registrar::ValidaDomicilio() { return true; }
bool TFo_Registrar::ValidaRFC() { return true; }
bool TFo_Registrar::ValidaLargos() { return true; }
void TFo_Registrar::BB_RegimenFiscalClick() {}
void TFo_Registrar::Ed_PuestoExit() {}
bool TFo_Registrar::Co_PaisKeyDown(int) { return false; }
