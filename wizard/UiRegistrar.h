// The wizard's controls in one place: the window's own (Fo_Registrar.ui) and those of the pages
// that TFo_Registrar makes when first needed (Fo_Registrar_Opciones.ui, _Datos2, _Datos3,
// _Datos4), so that every control is reached the same way. The pages' members stay null until
// the pages are made; the periods page is a class of its own (Pa_Periodos.h).
#pragma once

#include "ui_Fo_Registrar.h"
#include "ui_Fo_Registrar_Datos2.h"
#include "ui_Fo_Registrar_Datos3.h"

struct UiRegistrar : Ui::TFo_Registrar, Ui::PaginaDatos2, Ui::PaginaDatos3 {};
