#pragma once
// Period generation and enrolment counts, on the campus database of the main data module.
//
// GeneraPeriodos makes one period per administrative cycle (CICLOA, SUBCICLOA) out of the
// school cycles that are in no period: key "a-s", description "PERIODO a-s", status 0, the
// generation's date and time, its cycles numbered 1, 2, ... in ascending cycle order. The set
// of cycles is fixed by one query before anything is written, and the whole run is one
// transaction. When a period with a generated key already exists, nothing of it is deleted:
// the new cycles join it after its last position, its description, status and reason stay,
// and it takes the date and time of the generation.

#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <string>

// The keys of a run in ascending order of administrative cycle, each list joined by ", ":
// the periods created, and the existing periods that received cycles.
struct ResumenGeneracion {
    std::string Generados;
    std::string Ampliados;
    bool operator==(const ResumenGeneracion &) const = default;
};

// On a database error: "Error al actualizar el registro !" is shown, everything of this run
// is rolled back and the result is empty (no value).
std::optional<ResumenGeneracion> GeneraPeriodos();

// "Error al actualizar el registro !" for a failed save of periods; when the disk or the file
// failed (bd::EsFallaDeArchivo) the engine's text follows on a line of its own.
QString TextoErrorActualizar(const std::exception &E);

// The line after a save's notice when the server connection was lost
QString TextoConexionPerdida();

// The result message: " Fin del proceso ! " with a line "Periodos generados: ..." for the
// periods created and one "Periodos ampliados: ..." for those extended; "No hay periodos
// nuevos por generar! " when there are neither.
QString TextoResumenGeneracion(const ResumenGeneracion &Resumen);

// Distinct students (MATRICULA) enrolled in the cycles of the period Clave with no drop date.
// Database errors are raised (bd::Error).
int CuentaInscritos(const std::string &Clave);

// The periods button's whole action: asks "Confirme" (kind 292); on yes, with the hourglass,
// generates and shows the result ("Fin del proceso" with the keys, or that there was nothing
// to generate; nothing more after a failure), then runs NuevoPeriodo (the periods page's
// new-period state) whatever the outcome. Nothing at all on no.
void GeneraPeriodosConfirmando(const std::function<void()> &NuevoPeriodo);

// Workstation setting (environment variable, else registry value): a folder where a checked
// backup of the database is taken before each generation. Off when empty.
inline constexpr const char *AjusteRespaldoAntesDeGenerar = "RESPALDOANTESDEGENERAR";

// The statements, for the benchmarks that run them through isql-fb.
const char *ConsultaCiclosPorGenerar();
const char *ConsultaCuentaInscritos();
