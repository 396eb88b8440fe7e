// The message dialog's own pictures, drawn as SVG under resources/dialogs/ and rendered when
// the program is built into 32-bit images with alpha (not premultiplied, so a tint keeps every
// pixel's alpha).
#pragma once

#include "dialogs/Controles.h"

// 20x20: "Dunny", "Aceptar", "Cancelar", "Abortar", "Reintentar", "Ignorar", "Si", "No".
ListaImagenes ImagenesBotonesMensaje();
// 42x42: cross, error, question, warning, information.
ListaImagenes IconosMensaje();
