#include "campus/ReporteEstado.h"

#include "campus/Periodos.h"
#include "common/Cp1252.h"
#include "database/DatosSistema.h"

#include <QLocale>
#include <QTime>

#include <map>
#include <variant>

namespace {

// The row table reads every period, every count and every cycle list in one statement each:
// the same rows as asking period by period, without a round of three statements per period.
const char *const kPeriodos = "SELECT CLAVE, DESCRIPCION, STATUS, FECHA, HORA FROM PERIODOSCONTEO ORDER BY CLAVE DESC";
const char *const kConteos =
    "SELECT P.PERIODO, COUNT(DISTINCT I.MATRICULA) AS NUMREG "
    "FROM PERIODOSCONTEO_DET P JOIN DTZ230D1 I ON I.CICLO = P.CICLO AND I.SUBCICLO = P.SUBCICLO "
    "WHERE I.FECHABAJA IS NULL GROUP BY P.PERIODO";
const char *const kCiclos = "SELECT PERIODO, CICLO, SUBCICLO FROM PERIODOSCONTEO_DET ORDER BY PERIODO, CICLO, SUBCICLO";
const char *const kStatus = "SELECT STATUS, FECHA, HORA FROM PERIODOSCONTEO WHERE CLAVE = :P_PERIODO";

QString Status(const bd::Valor &Fecha, const bd::Valor &Hora)
{
    const QString status = QStringLiteral("MODIFICADO");
    if (Fecha.esNulo() || Hora.esNulo())
        return status;
    const bd::FechaHora h = Hora.comoFecha();
    // The short time format of the user's locale (QLocale() is the system's in the program);
    // the C locale's "short" format carries seconds, which no user locale does
    const QLocale local;
    const QTime hora(h.tm_hour, h.tm_min, h.tm_sec);
    return status + QStringLiteral(" - ") + TextoFechaPeriodo(Fecha.comoFecha()) + QStringLiteral(" - ")
        + (local.language() == QLocale::C ? hora.toString(QStringLiteral("HH:mm"))
                                          : local.toString(hora, QLocale::ShortFormat));
}

}   // namespace

void RejillaReporte::Limpia()
{
    for (auto &fila : filas_)
        for (QString &celda : fila)
            celda.clear();
}

const char *ConsultaPeriodosReporte()
{
    return kPeriodos;
}
const char *ConsultaConteosReporte()
{
    return kConteos;
}
const char *ConsultaCiclosReporte()
{
    return kCiclos;
}

// The title band's labels are named after the record's text fields
bool CampoEnReporte(const CampoRegInsta &C)
{
    return C.Forma != FormaCampo::Codigo;
}

std::string TextoDeCampoReporte(const TReg_Insta &R, const CampoRegInsta &C)
{
    if (const auto *texto = std::get_if<TextoAcotado TReg_Insta::*>(&C.Miembro))
        return R.**texto;
    return R.*std::get<std::string TReg_Insta::*>(C.Miembro);
}

QStringList EtiquetasPlantelReporte()
{
    QStringList nombres;
    for (const CampoRegInsta &c : kCamposRegInsta)
        if (CampoEnReporte(c))
            nombres << QString::fromLatin1(c.Nombre);
    return nombres;
}

QString TextoStatusPeriodo(const std::string &Clave)
{
    bd::Consulta q(bd::conexionPlantel(), kStatus);
    q.asigna("P_PERIODO", Clave);
    q.abre();
    if (q.numFilas() == 0)
        return QStringLiteral("MODIFICADO");
    return Status(q.valor(0, "FECHA"), q.valor(0, "HORA"));
}

int LlenaTablaReporte(RejillaReporte &Sg_RepEstado)
{
    Sg_RepEstado.Limpia();
    bd::Conexion &con = bd::conexionPlantel();

    struct Datos {
        std::string clave;
        QString descripcion, status;
        long long inscritos = 0;
        std::vector<QString> ciclos;
    };
    std::vector<Datos> periodos;
    {
        // One snapshot for the three reads
        bd::Transaccion tr(con);
        bd::Consulta q(con, kPeriodos);
        q.abre();
        std::map<std::string, std::size_t> indice;
        periodos.reserve(q.numFilas());
        for (q.primero(); !q.fin(); q.siguiente()) {
            Datos d;
            d.clave = q.campo("CLAVE").comoTexto();
            d.descripcion = DeCp1252(q.campo("DESCRIPCION").comoTexto());
            d.status = Status(q.campo("FECHA"), q.campo("HORA"));
            // Keyed as the database compares keys: trailing blanks do not count
            indice.emplace(ClaveComparable(d.clave), periodos.size());
            periodos.push_back(std::move(d));
        }
        if (!periodos.empty()) {
            bd::Consulta conteos(con, kConteos);
            conteos.abre();
            for (conteos.primero(); !conteos.fin(); conteos.siguiente())
                if (auto i = indice.find(ClaveComparable(conteos.campo("PERIODO").comoTexto())); i != indice.end())
                    periodos[i->second].inscritos = conteos.campo("NUMREG").comoEntero();
            bd::Consulta ciclos(con, kCiclos);
            ciclos.abre();
            for (ciclos.primero(); !ciclos.fin(); ciclos.siguiente())
                if (auto i = indice.find(ClaveComparable(ciclos.campo("PERIODO").comoTexto())); i != indice.end())
                    periodos[i->second].ciclos.push_back(QStringLiteral("[FN]%1-%2")
                                                             .arg(ciclos.campo("CICLO").comoEntero())
                                                             .arg(ciclos.campo("SUBCICLO").comoEntero()));
        }
        tr.confirma();
    }

    // Row 0 empty; the periods heading and an empty row; per period heading, data, cycles and
    // an empty row. The table grows to what the periods need.
    int necesarios = 1;
    if (!periodos.empty())
        necesarios += 2;
    for (const Datos &d : periodos)
        necesarios += 3 + static_cast<int>(d.ciclos.size());
    if (Sg_RepEstado.Renglones() < necesarios)
        Sg_RepEstado.AsignaRenglones(necesarios);

    const auto pon = [&Sg_RepEstado](int Fila, int Columna, const QString &Texto) {
        Sg_RepEstado.PonCelda(Fila, Columna, Texto);
    };
    int fila = 1;
    if (!periodos.empty()) {
        pon(fila, 0, QStringLiteral("[FB]PERIODOS"));
        pon(fila, 4, kNuevaPaginaReporte);
        fila += 2;
    }
    for (const Datos &d : periodos) {
        pon(fila, 0, QStringLiteral("[FB]Clave"));
        pon(fila, 1, QStringLiteral("[FB]Descripción"));
        pon(fila, 2, QStringLiteral("[FB]Inscritos"));
        pon(fila, 4, QStringLiteral("[FB]Status - Fecha - Hora"));
        ++fila;
        pon(fila, 0, QStringLiteral("[FN]") + DeCp1252(d.clave));
        pon(fila, 1, QStringLiteral("[FN]") + d.descripcion);
        pon(fila, 2, QStringLiteral("[FN]") + QString::number(d.inscritos));
        pon(fila, 4, QStringLiteral("[FN]") + d.status);
        ++fila;
        for (const QString &c : d.ciclos)
            pon(fila++, 1, c);
        ++fila;
    }
    return fila;
}
