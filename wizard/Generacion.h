#pragma once
// Period generation as the periods page runs it: the question, the optional backup before it,
// the hourglass and the messages around the campus layer's run (campus/Generacion.h).

#include "campus/Generacion.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

// On a database error: "Error al actualizar el registro !" is shown, everything of this run
// is rolled back and the result is empty (no value).
std::optional<ResumenGeneracion> GeneraPeriodos();

// "Error al actualizar el registro !" for a failed save of periods; when the disk or the file
// failed (bd::EsFallaDeArchivo) the engine's text follows on a line of its own.
QString TextoErrorActualizar(const std::exception &E);

// The periods button's whole action: asks "Confirme"; on yes, with the hourglass, generates
// and shows the result ("Fin del proceso" with the keys, or that there was nothing to
// generate; nothing more after a failure), then runs NuevoPeriodo (the periods page's
// new-period state) whatever the outcome. Nothing at all on no.
void GeneraPeriodosConfirmando(const std::function<void()> &NuevoPeriodo);
