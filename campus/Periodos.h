#pragma once
// Counting periods without widgets: a period is a row of PERIODOSCONTEO with its school
// cycles in PERIODOSCONTEO_DET (position NR from 1). The periods page, the period generator,
// the status report and the benchmarks all read and write periods through these routines.
// A school cycle is identified in set comparisons by CICLO * 1000 + SUBCICLO; it is available
// while no period holds it. Database failures raise bd::Error with the engine's text.

#include "database/BaseDatos.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct CicloEscolar {
    int Ciclo = 0;
    int SubCiclo = 0;
    bool operator==(const CicloEscolar &) const = default;
};

// What the columns hold (bytes): the page's boxes accept no more.
inline constexpr int kLargoClavePeriodo = 20;
inline constexpr int kLargoDescripcionPeriodo = 60;

struct Periodo {
    std::string Clave;
    std::string Descripcion;
    int Status = 0;
    std::optional<bd::FechaHora> Fecha;   // date of the last save
    std::optional<bd::FechaHora> Hora;    // time of the last save
    std::vector<CicloEscolar> Ciclos;     // in position order
};

// A key as typed, ready for the duplicate check and the save: its leading and trailing blanks
// removed, so " 2018-1" is the period 2018-1; a key made only of blanks stays as it is.
std::string ClaveEscrita(const std::string &Texto);
// A key as the database compares keys (trailing blanks do not count): the form to join keys
// on in memory.
std::string ClaveComparable(const std::string &Clave);

// "2012-2"; and back: the text before the first "-" and after it, each read as a whole number
// (0 when blank).
std::string TextoCiclo(const CicloEscolar &C);
CicloEscolar CicloDeTexto(const std::string &Texto);

// How the page shows a period's status, date and time.
QString TextoStatusPeriodo(int Status);                  // "MODIFICADO" for 0 (the only status written)
QString TextoFechaPeriodo(const bd::FechaHora &Fecha);   // "dd/mm/yyyy"
QString TextoHoraPeriodo(const bd::FechaHora &Hora);     // the system's short time format

// The cycles of DTZ010D1 in no period, newest first (CICLO, then SUBCICLO, descending).
std::vector<CicloEscolar> CiclosDisponibles(bd::Conexion &Con);
// The statement behind it, for benchmarks that run it elsewhere.
const char *ConsultaCiclosDisponibles();

// The period stored under Clave, with its cycles; none when there is no such period.
std::optional<Periodo> LeePeriodo(bd::Conexion &Con, const std::string &Clave);
bool ExistePeriodo(bd::Conexion &Con, const std::string &Clave);

// Replaces whatever is stored under P.Clave with P (status 0, date and time Ahora), its cycles
// numbered 1, 2, ... in list order and written before the period row, all in one transaction
// on Con (SP runs on Con): on any error everything is rolled back and the error raised.
// With Leido (what this station read when it opened the period; an empty one for a period it
// is adding) the stored period is first compared with it inside the same transaction: when
// another station changed, deleted or added it meanwhile nothing is written and
// PeriodoCambiado is raised with the message for the user.
void GrabaPeriodo(bd::Conexion &Con, bd::Procedimiento &SP, const Periodo &P, const bd::FechaHora &Ahora,
                  const std::optional<Periodo> *Leido = nullptr);
struct PeriodoCambiado : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The message for a stored period (Guardado) that is no longer the one read (Leido), naming
// what changed; empty when they are the same.
std::string TextoPeriodoCambiado(const std::string &Clave, const std::optional<Periodo> &Guardado,
                                 const std::optional<Periodo> &Leido);
// A cycle of P that another period holds, with that period's key; none when there is none.
std::optional<std::pair<CicloEscolar, std::string>> CicloEnOtroPeriodo(bd::Conexion &Con, const Periodo &P);
// Deletes the period and its cycle rows in one transaction; on error rolls back and raises.
void BorraPeriodo(bd::Conexion &Con, bd::Procedimiento &SP, const std::string &Clave);

// The current date and time as a FechaHora.
bd::FechaHora AhoraFechaHora();
