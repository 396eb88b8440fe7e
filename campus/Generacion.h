#pragma once
// Period generation and enrolment counts on the campus database.
//
// GeneraPeriodos makes one period per administrative cycle (CICLOA, SUBCICLOA) out of the
// school cycles that are in no period: key "a-s", description "PERIODO a-s", status 0, the
// generation's date and time, its cycles numbered 1, 2, ... in ascending cycle order. The set
// of cycles is fixed by one query before anything is written, and the whole run is one
// transaction. When a period with a generated key already exists, nothing of it is deleted:
// the new cycles join it after its last position, its description, status and reason stay,
// and it takes the date and time of the generation.

#include "database/BaseDatos.h"

#include <QString>

#include <string>

// The keys of a run in ascending order of administrative cycle, each list joined by ", ":
// the periods created, and the existing periods that received cycles.
struct ResumenGeneracion {
    std::string Generados;
    std::string Ampliados;
    bool operator==(const ResumenGeneracion &) const = default;
};

// One run on Con. On a database error everything of the run is rolled back and the error
// raised (bd::Error).
ResumenGeneracion GeneraPeriodos(bd::Conexion &Con);

// The line after a save's notice when the server connection was lost
QString TextoConexionPerdida();

// The result message: " Fin del proceso ! " with a line "Periodos generados: ..." for the
// periods created and one "Periodos ampliados: ..." for those extended; "No hay periodos
// nuevos por generar! " when there are neither.
QString TextoResumenGeneracion(const ResumenGeneracion &Resumen);

// Distinct students (MATRICULA) enrolled in the cycles of the period Clave with no drop date,
// on Con or on the campus database. Database errors are raised (bd::Error).
int CuentaInscritos(bd::Conexion &Con, const std::string &Clave);
int CuentaInscritos(const std::string &Clave);

// Workstation setting (environment variable, else registry value): a folder where a checked
// backup of the database is taken before each generation. Off when empty.
inline constexpr const char *AjusteRespaldoAntesDeGenerar = "RESPALDOANTESDEGENERAR";

// The statements, for the benchmarks that run them through isql-fb.
const char *ConsultaCiclosPorGenerar();
const char *ConsultaCuentaInscritos();
