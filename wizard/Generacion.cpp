#include "wizard/Generacion.h"

#include "common/Texto.h"
#include "database/DatosSistema.h"
#include "database/Respaldos.h"
#include "platform/Estacion.h"
#include "wizard/Periodos.h"
#include "dialogs/Fo_MensajePer.h"
#include "dialogs/RelojDeArena.h"
#include "startup/Errores.h"

#include <QFile>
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

ResumenGeneracion Genera(bd::DatosSistema &Dm)
{
    bd::Conexion &con = Dm.DB_Datos;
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
    bd::Procedimiento &detalle = Dm.SP_Ejecuta;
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

}   // namespace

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

QString TextoErrorActualizar(const std::exception &E)
{
    QString texto = QStringLiteral("Error al actualizar el registro !");
    // The disk or the file failed, not the data: the engine's text says which, below
    if (const auto *motor = dynamic_cast<const bd::Error *>(&E); motor && bd::EsFallaDeArchivo(*motor))
        texto += QLatin1Char('\r') + TextoDeError(E);
    else if (motor && bd::EsConexionPerdida(*motor))
        texto += QLatin1Char('\r') + TextoConexionPerdida();
    return texto;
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

std::optional<ResumenGeneracion> GeneraPeriodos()
{
    try {
        bd::DatosSistema *dm = bd::datosSistema();
        if (!dm)
            throw bd::Error("La base de datos no está conectada");
        return Genera(*dm);   // rolled back on the way out when it fails
    } catch (const std::exception &e) {
        MensajeInfo(TextoErrorActualizar(e));
        return std::nullopt;
    }
}

int CuentaInscritos(const std::string &Clave)
{
    bd::DatosSistema *dm = bd::datosSistema();
    if (!dm)
        throw bd::Error("La base de datos no está conectada");
    bd::Consulta q(dm->DB_Datos, kCuentaInscritos);
    q.asigna("P_PERIODO", Clave);
    q.abre();
    return static_cast<int>(q.valor(0, "NUMREG").comoEntero());
}

void GeneraPeriodosConfirmando(const std::function<void()> &NuevoPeriodo)
{
    if (MensajeDlg(QStringLiteral("Se generarán periodos con los ciclos escolares disponibles en base a su ciclo "
                                  "administrativo, continuar ?"),
                   QStringLiteral("Confirme"), 292)
        == 7)
        return;
    std::optional<RelojDeArena> reloj(std::in_place);
    // A workstation that names a folder for it takes a checked backup first; without one,
    // nothing is generated
    QString previo;
    if (const std::string carpeta = QuitaBlancosDer(LeeValorEstacion(AjusteRespaldoAntesDeGenerar)); !carpeta.empty()) {
        try {
            bd::DatosSistema *dm = bd::datosSistema();
            if (!dm)
                throw bd::Error("La base de datos no está conectada");
            previo = QFile::decodeName(
                QByteArray::fromStdString(bd::RespaldaComprobado(dm->DB_Datos.parametros(), carpeta)));
        } catch (const std::exception &e) {
            reloj.reset();
            MensajeInfo(QStringLiteral("No se generó ningún periodo: falló el respaldo previo en %1:\r")
                            .arg(QString::fromStdString(carpeta))
                        + TextoDeError(e));
            return;
        }
    }
    if (const std::optional<ResumenGeneracion> resumen = GeneraPeriodos())
        MensajeInfo(TextoResumenGeneracion(*resumen)
                    + (previo.isEmpty() ? QString() : QStringLiteral("\rRespaldo previo: ") + previo));
    if (NuevoPeriodo)
        NuevoPeriodo();
}
