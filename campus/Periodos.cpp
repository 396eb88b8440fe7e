/*
 * Reads and writes counting periods and the cycles each one holds. The available-cycles query and
 * the period reads turn result rows into CicloEscolar and Periodo values. TextoPeriodoCambiado
 * compares a period as stored now with the one a station read earlier, and GrabaPeriodo uses it
 * before writing, inside its own transaction. Saving replaces the period entirely: the stored rows
 * are deleted and then written again in one transaction. GrabaPeriodo and BorraPeriodo both leave
 * the shared procedure component with no prepared call.
 */
#include "campus/Periodos.h"

#include "common/Texto.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <ctime>

namespace {

// NOT EXISTS against the expression index on CICLO * 1000 + SUBCICLO: one index probe per
// cycle, where NOT IN over the same list read the detail table once per cycle.
constexpr char kCiclosDisponibles[] = "SELECT C.CICLO, C.SUBCICLO FROM DTZ010D1 C "
                                      "WHERE NOT EXISTS (SELECT 1 FROM PERIODOSCONTEO_DET D "
                                      "WHERE D.CICLO * 1000 + D.SUBCICLO = C.CICLO * 1000 + C.SUBCICLO) "
                                      "ORDER BY C.CICLO DESC, C.SUBCICLO DESC";

// A prepared call is dropped before leaving, whatever happened: the connection may be closed
// before the shared component is used again
struct Desprepara {
    bd::Procedimiento &sp;
    ~Desprepara() { sp.nombre(std::string()); }
};

// Prepares the named procedure with P_PERIODO as its only parameter and runs it. SP is left
// holding that name until the next call or until Desprepara clears it.
void Ejecuta(bd::Procedimiento &SP, const char *Nombre, const std::string &Periodo)
{
    SP.nombre(Nombre);
    SP.prepara();
    SP.asigna("P_PERIODO", Periodo);
    SP.ejecuta();
}

}   // namespace

std::string ClaveEscrita(const std::string &Texto)
{
    // Example: " 2018-1 " becomes "2018-1", but "   " trims to empty, so the original blanks are
    // returned unchanged.
    const std::string sinBlancos = QuitaBlancosIzq(QuitaBlancosDer(Texto));
    return sinBlancos.empty() ? Texto : sinBlancos;
}

std::string ClaveComparable(const std::string &Clave)
{
    return QuitaBlancosDer(Clave);
}

std::string TextoCiclo(const CicloEscolar &C)
{
    return std::to_string(C.Ciclo) + "-" + std::to_string(C.SubCiclo);
}

CicloEscolar CicloDeTexto(const std::string &Texto)
{
    // Splits on the first "-" only. "2012-2" gives {2012, 2}, and "2012" has no dash, so the part
    // after it is empty and reads as 0, giving {2012, 0}.
    const auto guion = Texto.find('-');
    const std::string antes = guion == std::string::npos ? Texto : Texto.substr(0, guion);
    const std::string despues = guion == std::string::npos ? std::string() : Texto.substr(guion + 1);
    return {TextoAEnteroCero(antes), TextoAEnteroCero(despues)};
}

QString TextoStatusPeriodo(int Status)
{
    return Status == 0 ? QStringLiteral("MODIFICADO") : QString();
}

QString TextoFechaPeriodo(const bd::FechaHora &Fecha)
{
    // struct tm counts years from 1900 and months from 0. tm_year 118 with tm_mon 0 becomes
    // January 2018.
    return QDate(Fecha.tm_year + 1900, Fecha.tm_mon + 1, Fecha.tm_mday).toString(QStringLiteral("dd/MM/yyyy"));
}

QString TextoHoraPeriodo(const bd::FechaHora &Hora)
{
    return QLocale::system().toString(QTime(Hora.tm_hour, Hora.tm_min, Hora.tm_sec), QLocale::ShortFormat);
}

const char *ConsultaCiclosDisponibles()
{
    return kCiclosDisponibles;
}

std::vector<CicloEscolar> CiclosDisponibles(bd::Conexion &Con)
{
    bd::Consulta q(Con, kCiclosDisponibles);
    q.abre();
    std::vector<CicloEscolar> ciclos;
    // Columns are read by position: 0 is CICLO and 1 is SUBCICLO, as in the SELECT list.
    ciclos.reserve(q.numFilas());
    for (std::size_t i = 0; i < q.numFilas(); ++i)
        ciclos.push_back({static_cast<int>(q.valor(i, std::size_t{0}).comoEntero()),
                          static_cast<int>(q.valor(i, std::size_t{1}).comoEntero())});
    return ciclos;
}

std::optional<Periodo> LeePeriodo(bd::Conexion &Con, const std::string &Clave)
{
    bd::Consulta q(Con, "SELECT CLAVE, DESCRIPCION, STATUS, FECHA, HORA FROM PERIODOSCONTEO_ABRIR(:P_CLAVE)");
    q.asigna("P_CLAVE", Clave);
    q.abre();
    // With no period row the cycles are not read at all.
    if (q.numFilas() == 0)
        return std::nullopt;
    Periodo p;
    p.Clave = q.valor(0, "CLAVE").comoTexto();
    p.Descripcion = q.valor(0, "DESCRIPCION").comoTexto();
    p.Status = static_cast<int>(q.valor(0, "STATUS").comoEntero());
    // A null FECHA or HORA leaves the optional empty. MismaFechaHora treats an empty value as
    // equal only to another empty one.
    if (!q.valor(0, "FECHA").esNulo())
        p.Fecha = q.valor(0, "FECHA").comoFecha();
    if (!q.valor(0, "HORA").esNulo())
        p.Hora = q.valor(0, "HORA").comoFecha();

    bd::Consulta det(Con, "SELECT PERIODO, NR, CICLO, SUBCICLO FROM PERIODOSCONTEO_DET_ABRIR(:P_PERIODO)");
    // The cycles are looked up with the key as stored, not with the argument as passed.
    det.asigna("P_PERIODO", p.Clave);
    det.abre();
    for (std::size_t i = 0; i < det.numFilas(); ++i)
        p.Ciclos.push_back({static_cast<int>(det.valor(i, "CICLO").comoEntero()),
                            static_cast<int>(det.valor(i, "SUBCICLO").comoEntero())});
    return p;
}

bool ExistePeriodo(bd::Conexion &Con, const std::string &Clave)
{
    bd::Consulta q(Con, "SELECT EXISTE FROM PERIODOSCONTEO_EXISTE(:P_PERIODO)");
    q.asigna("P_PERIODO", Clave);
    q.abre();
    // A missing row counts as "does not exist", and only the text "S" means it exists.
    return q.numFilas() > 0 && q.valor(0, "EXISTE").comoTexto() == "S";
}

namespace {

bool MismaFechaHora(const std::optional<bd::FechaHora> &A, const std::optional<bd::FechaHora> &B)
{
    if (!A || !B)
        return !A && !B;
    return A->tm_year == B->tm_year && A->tm_mon == B->tm_mon && A->tm_mday == B->tm_mday && A->tm_hour == B->tm_hour
        && A->tm_min == B->tm_min && A->tm_sec == B->tm_sec;
}

}   // namespace

std::string TextoPeriodoCambiado(const std::string &Clave, const std::optional<Periodo> &Guardado,
                                 const std::optional<Periodo> &Leido)
{
    const std::string clave = ClaveComparable(Clave);
    const std::string cola = "; no se guardó nada. Se muestra lo guardado.";
    // Absent both then and now means nothing happened to the period. Stored but not read means
    // this station was adding a key that someone else registered meanwhile.
    if (!Guardado && !Leido)
        return {};
    if (!Leido)
        return "Otra estación registró el periodo " + clave + " mientras usted lo capturaba" + cola;
    if (!Guardado)
        return "Otra estación eliminó el periodo " + clave + " después de que usted lo abrió" + cola;
    std::string cambios;
    // Differences are joined in a fixed order. A changed description and status give
    // "(descripción, status)".
    auto agrega = [&](const char *Que) { cambios += (cambios.empty() ? "" : ", ") + std::string(Que); };
    if (Guardado->Descripcion != Leido->Descripcion)
        agrega("descripción");
    if (Guardado->Ciclos != Leido->Ciclos)
        agrega("ciclos");
    if (Guardado->Status != Leido->Status)
        agrega("status");
    // The save date and time are named only when nothing else differs. A second save with
    // identical data still changes Fecha and Hora, so it is reported as "fecha de grabación".
    if (cambios.empty()
        && (!MismaFechaHora(Guardado->Fecha, Leido->Fecha) || !MismaFechaHora(Guardado->Hora, Leido->Hora)))
        agrega("fecha de grabación");
    if (cambios.empty())
        return {};
    return "Otra estación modificó el periodo " + clave + " (" + cambios + ") después de que usted lo abrió" + cola;
}

std::optional<std::pair<CicloEscolar, std::string>> CicloEnOtroPeriodo(bd::Conexion &Con, const Periodo &P)
{
    // One statement serves every cycle: it is closed and given a new value each time. Cycle 2012-2
    // is looked up as 2012002.
    bd::Consulta q(Con, "SELECT PERIODO FROM PERIODOSCONTEO_DET WHERE CICLO * 1000 + SUBCICLO = :P_CICLO");
    for (const CicloEscolar &c : P.Ciclos) {
        q.cierra();
        q.asigna("P_CICLO", c.Ciclo * 1000 + c.SubCiclo);
        q.abre();
        for (std::size_t i = 0; i < q.numFilas(); ++i) {
            const std::string periodo = q.valor(i, "PERIODO").comoTexto();
            // Trailing blanks are ignored, so the period's own detail rows never count. The first
            // cycle in P's order that is held elsewhere is returned, together with the other key
            // trimmed.
            if (ClaveComparable(periodo) != ClaveComparable(P.Clave))
                return std::make_pair(c, ClaveComparable(periodo));
        }
    }
    return std::nullopt;
}

void GrabaPeriodo(bd::Conexion &Con, bd::Procedimiento &SP, const Periodo &P, const bd::FechaHora &Ahora,
                  const std::optional<Periodo> *Leido)
{
    // Declared before the transaction so that it is destroyed after it. The prepared call is
    // therefore dropped only once the transaction has ended, whether it was confirmed or not.
    Desprepara desprepara{SP};
    bd::Transaccion t(Con);
    // Read in this transaction's snapshot: a save committed after it began makes the writes
    // below fail with an update conflict, so nothing in between goes unnoticed
    if (Leido) {
        const std::string cambio = TextoPeriodoCambiado(P.Clave, LeePeriodo(Con, P.Clave), *Leido);
        if (!cambio.empty())
            throw PeriodoCambiado(cambio);
    }
    // Whatever is stored under the key is removed first, so the save writes the full period rather
    // than merging with old rows.
    Ejecuta(SP, "PERIODOSCONTEO_BORRAR", P.Clave);
    Ejecuta(SP, "PERIODOSCONTEO_DET_BORRAR", P.Clave);
    // The detail procedure is prepared once and re-bound for each cycle. An empty cycle list
    // writes no detail rows.
    SP.nombre("PERIODOSCONTEO_DET_AGREGAR");
    SP.prepara();
    int nr = 1;
    for (const CicloEscolar &c : P.Ciclos) {
        SP.asigna("P_PERIODO", P.Clave);
        SP.asigna("P_NR", nr++);
        SP.asigna("P_CICLO", c.Ciclo);
        SP.asigna("P_SUBCICLO", c.SubCiclo);
        SP.ejecuta();
    }
    SP.nombre("PERIODOSCONTEO_AGREGAR");
    SP.prepara();
    SP.asigna("P_CLAVE", P.Clave);
    SP.asigna("P_DESCRIPCION", P.Descripcion);
    // The status is always written as 0 and the reason as empty. Ahora supplies both FECHA and
    // HORA, whatever the caller put in P.
    SP.asigna("P_STATUS", 0);
    SP.asigna("P_FECHA", Ahora);
    SP.asigna("P_HORA", Ahora);
    SP.asigna("P_MOTIVO", std::string());
    SP.ejecuta();
    t.confirma();
}

void BorraPeriodo(bd::Conexion &Con, bd::Procedimiento &SP, const std::string &Clave)
{
    Desprepara desprepara{SP};
    bd::Transaccion t(Con);
    // The deletes run in the same order as in GrabaPeriodo.
    Ejecuta(SP, "PERIODOSCONTEO_BORRAR", Clave);
    Ejecuta(SP, "PERIODOSCONTEO_DET_BORRAR", Clave);
    t.confirma();
}

bd::FechaHora AhoraFechaHora()
{
    const std::time_t t = std::time(nullptr);
    bd::FechaHora f{};
    // localtime_r writes the local time into f instead of into a shared static buffer.
    localtime_r(&t, &f);
    return f;
}
