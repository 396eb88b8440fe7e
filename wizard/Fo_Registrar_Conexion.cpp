// The connect step: the database path, "Conectar", the server name, and SERVER.TXT.
#include "wizard/Fo_Registrar.h"

#include "ui_Fo_Registrar.h"

void TFo_Registrar::CargaServidores() {}
void TFo_Registrar::GuardaServidores() {}
void TFo_Registrar::EscribeServidores() {}
void TFo_Registrar::BB_ConectarClick() {}
void TFo_Registrar::Button1Click() {}
void TFo_Registrar::CB_DirDatSelect(int) {}
void TFo_Registrar::Ed_AliasServerExit() {}
