#include "campus/Generacion.h"

#include "campus/Periodos.h"
#include "common/Texto.h"
#include "database/DatosSistema.h"

#include <QString>

#include <ctime>
#include <exception>
#include <map>

namespace {

// NOT EXISTS on the expression index of PERIODOSCONTEO_DET keeps the cycle-number comparison
// without reading every period cycle per cycle. Within one administrative cycle the cycles go
// in ascending order, so a generated period lists them as the calendar does.
const char *const kCiclosPorGenerar = "SELECT D.CICLOA, D.SUBCICLOA, D.CICLO, D.SUBCICLO FROM DTZ010D1 D "
                                      "WHERE NOT EXISTS (SELECT 1 FROM PERIODOSCONTEO_DET T "
                                      "WHERE T.CICLO * 1000 + T.SUBCICLO = D.CICLO * 1000 + D.SUBCICLO) "
                                      "ORDER BY D.CICLOA, D.SUBCICLOA, D.CICLO, D.SUBCICLO";

// Periods that already hold a key this run will generate, with their last position.
const char *const kPeriodosExistentes =
    "SELECT P.CLAVE, P.DESCRIPCION, P.STATUS, P.MOTIVO, "
    "(SELECT MAX(T.NR) FROM PERIODOSCONTEO_DET T WHERE T.PERIODO = P.CLAVE) AS ULTIMO "
    "FROM (SELECT DISTINCT D.CICLOA || '-' || D.SUBCICLOA AS K FROM DTZ010D1 D "
    "WHERE NOT EXISTS (SELECT 1 FROM PERIODOSCONTEO_DET T "
    "WHERE T.CICLO * 1000 + T.SUBCICLO = D.CICLO * 1000 + D.SUBCICLO)) N "
    "JOIN PERIODOSCONTEO P ON P.CLAVE = N.K";

// A join on the period's cycles and the (CICLO, SUBCICLO) index of the enrolments: a
// correlated sub-query per enrolment would read the whole enrolment table.
const char *const kCuentaInscritos =
    "SELECT COUNT(DISTINCT I.MATRICULA) AS NUMREG "
    "FROM PERIODOSCONTEO_DET P JOIN DTZ230D1 I ON I.CICLO = P.CICLO AND I.SUBCICLO = P.SUBCICLO "
    "WHERE P.PERIODO = :P_PERIODO AND I.FECHABAJA IS NULL";

struct PeriodoExistente {
    bd::Valor Descripcion, Status, Motivo;
    long long Ultimo = 0;
};

bd::FechaHora Ahora()
{
    const std::time_t t = std::time(nullptr);
    bd::FechaHora tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string ClaveDe(const bd::Consulta &Q)
{
    return std::to_string(Q.campo("CICLOA").comoEntero()) + "-" + std::to_string(Q.campo("SUBCICLOA").comoEntero());
}

void Agrega(std::string &Lista, const std::string &Clave)
{
    Lista += Lista.empty() ? Clave : ", " + Clave;
}

}   // namespace

ResumenGeneracion GeneraPeriodos(bd::Conexion &con)
{
    bd::Transaccion tr(con);
    // Both read in the run's own transaction, before anything is written
    bd::Consulta ciclos(con, kCiclosPorGenerar);
    ciclos.abre();
    std::map<std::string, PeriodoExistente> existentes;
    if (ciclos.numFilas() > 0) {
        bd::Consulta q(con, kPeriodosExistentes);
        q.abre();
        for (q.primero(); !q.fin(); q.siguiente())
            // Keyed as the database compares keys: a user's "2012-1 " is the period 2012-1
            existentes[ClaveComparable(q.campo("CLAVE").comoTexto())] = {
                q.campo("DESCRIPCION"), q.campo("STATUS"), q.campo("MOTIVO"), q.campo("ULTIMO").comoEntero()};
    }

    const bd::FechaHora ahora = Ahora();
    // Each procedure is prepared once for the whole run
    bd::Procedimiento agrega(con);
    agrega.nombre("PERIODOSCONTEO_AGREGAR");
    bd::Procedimiento borra(con);
    borra.nombre("PERIODOSCONTEO_BORRAR");
    bd::Procedimiento detalle(con);
    detalle.nombre("PERIODOSCONTEO_DET_AGREGAR");

    ResumenGeneracion resumen;
    ciclos.primero();
    while (!ciclos.fin()) {
        const std::string clave = ClaveDe(ciclos);
        long long nr = 0;
        bd::Valor descripcion = "PERIODO " + clave, status = 0, motivo = "";
        const auto e = existentes.find(clave);
        Agrega(e == existentes.end() ? resumen.Generados : resumen.Ampliados, clave);
        if (e != existentes.end()) {
            // A user's period is kept: only its row is rewritten, for the new date and time
            descripcion = e->second.Descripcion;
            status = e->second.Status;
            motivo = e->second.Motivo;
            nr = e->second.Ultimo;
            borra.asigna("P_PERIODO", clave);
            borra.ejecuta();
        }
        agrega.asigna("P_CLAVE", clave);
        agrega.asigna("P_DESCRIPCION", descripcion);
        agrega.asigna("P_STATUS", status);
        agrega.asigna("P_FECHA", ahora);
        agrega.asigna("P_HORA", ahora);
        agrega.asigna("P_MOTIVO", motivo);
        agrega.ejecuta();
        do {
            detalle.asigna("P_PERIODO", clave);
            detalle.asigna("P_NR", ++nr);
            detalle.asigna("P_CICLO", ciclos.campo("CICLO"));
            detalle.asigna("P_SUBCICLO", ciclos.campo("SUBCICLO"));
            detalle.ejecuta();
            ciclos.siguiente();
        } while (!ciclos.fin() && ClaveDe(ciclos) == clave);
    }
    tr.confirma();
    return resumen;
}

const char *ConsultaCiclosPorGenerar()
{
    return kCiclosPorGenerar;
}

const char *ConsultaCuentaInscritos()
{
    return kCuentaInscritos;
}

QString TextoConexionPerdida()
{
    return QString::fromUtf8(bd::kAvisoConexionPerdida);
}

QString TextoResumenGeneracion(const ResumenGeneracion &Resumen)
{
    const bool generados = !QuitaBlancosDer(Resumen.Generados).empty();
    const bool ampliados = !QuitaBlancosDer(Resumen.Ampliados).empty();
    if (!generados && !ampliados)
        return QStringLiteral("No hay periodos nuevos por generar! ");
    QString t = QStringLiteral(" Fin del proceso ! ");
    if (generados)
        t += QStringLiteral("\rPeriodos generados: ") + QString::fromLatin1(Resumen.Generados);
    if (ampliados)
        t += QStringLiteral("\rPeriodos ampliados: ") + QString::fromLatin1(Resumen.Ampliados);
    return t;
}

int CuentaInscritos(const std::string &Clave)
{
    return CuentaInscritos(bd::conexionPlantel(), Clave);
}

int CuentaInscritos(bd::Conexion &Con, const std::string &Clave)
{
    bd::Consulta q(Con, kCuentaInscritos);
    q.asigna("P_PERIODO", Clave);
    q.abre();
    return static_cast<int>(q.valor(0, "NUMREG").comoEntero());
}
