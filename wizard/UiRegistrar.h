// The controls of the window's own form (Fo_Registrar.ui) and of the campus and contact pages
// it still makes itself when first needed (Fo_Registrar_Datos2.ui, _Datos3.ui). Their members
// stay null until those pages are made. The other pages are classes of their own.
#pragma once

#include "ui_Fo_Registrar.h"
#include "ui_Fo_Registrar_Datos2.h"
#include "ui_Fo_Registrar_Datos3.h"

struct UiRegistrar : Ui::TFo_Registrar, Ui::PaginaDatos2, Ui::PaginaDatos3 {};
