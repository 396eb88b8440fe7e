#include "wizard/ReporteEstado.h"

#include "common/Cp1252.h"
#include "common/Texto.h"
#include "config/RegInsta.h"
#include "database/DatosSistema.h"
#include "platform/Sistema.h"
#include "platform/Ubicacion.h"
#include "startup/Dm_Sistema.h"
#include "campus/Periodos.h"

#include <QLocale>
#include <QTime>

#include <map>
#include <variant>
#include <vector>

namespace {

constexpr int kColumnas = 5;
constexpr int kRenglonesIniciales = 200;

const QString kTitulo = QStringLiteral("BANDA_TITULO");
const QString kRepetir = QStringLiteral("BANDA_REPETIR");
const QString kNuevaPagina = QStringLiteral("NEWPAGE");

// The row table reads every period, every count and every cycle list in one statement each:
// the same rows as asking period by period, without a round of three statements per period.
const char *const kPeriodos = "SELECT CLAVE, DESCRIPCION, STATUS, FECHA, HORA FROM PERIODOSCONTEO ORDER BY CLAVE DESC";
const char *const kConteos =
    "SELECT P.PERIODO, COUNT(DISTINCT I.MATRICULA) AS NUMREG "
    "FROM PERIODOSCONTEO_DET P JOIN DTZ230D1 I ON I.CICLO = P.CICLO AND I.SUBCICLO = P.SUBCICLO "
    "WHERE I.FECHABAJA IS NULL GROUP BY P.PERIODO";
const char *const kCiclos = "SELECT PERIODO, CICLO, SUBCICLO FROM PERIODOSCONTEO_DET ORDER BY PERIODO, CICLO, SUBCICLO";
const char *const kStatus = "SELECT STATUS, FECHA, HORA FROM PERIODOSCONTEO WHERE CLAVE = :P_PERIODO";

bd::Conexion &Datos()
{
    return bd::conexionPlantel();
}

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

// The title band's labels are named after the record's text fields (RegInsta.def)
bool EnReporte(const CampoRegInsta &C)
{
    return C.Forma != FormaCampo::Codigo;
}

std::string TextoDeCampo(const TReg_Insta &R, const CampoRegInsta &C)
{
    if (const auto *texto = std::get_if<TextoAcotado TReg_Insta::*>(&C.Miembro))
        return R.**texto;
    return R.*std::get<std::string TReg_Insta::*>(C.Miembro);
}

}   // namespace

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

QStringList EtiquetasPlantelReporte()
{
    QStringList nombres;
    for (const CampoRegInsta &c : kCamposRegInsta)
        if (EnReporte(c))
            nombres << QString::fromLatin1(c.Nombre);
    return nombres;
}

std::string RutaReporteEstado()
{
    return ACp1252(BuscaArchivo(DeCp1252(DirAplicacion), QStringLiteral("REPORTES/REP_ESTADO_RINS.QR2")));
}

QString TextoStatusPeriodo(const std::string &Clave)
{
    bd::Consulta q(Datos(), kStatus);
    q.asigna("P_PERIODO", Clave);
    q.abre();
    if (q.numFilas() == 0)
        return QStringLiteral("MODIFICADO");
    return Status(q.valor(0, "FECHA"), q.valor(0, "HORA"));
}

void AsignaEtiqueta(reporte::Banda &Banda, QStringView Nombre, const QString &Texto)
{
    if (reporte::Etiqueta *e = Banda.BuscaEtiqueta(Nombre))
        e->texto = Texto;
}

void AsignaEtiquetaFormato(reporte::Banda &Banda, QStringView Nombre, const QString &Celda)
{
    reporte::Etiqueta *e = Banda.BuscaEtiqueta(Nombre);
    if (!e)
        return;
    static const QString fn = QStringLiteral("[FN]"), fb = QStringLiteral("[FB]"), der = QStringLiteral("[DER]"),
                         izq = QStringLiteral("[IZQ]");
    if (Celda.contains(fn))
        e->fuente.negrita = false;
    if (Celda.contains(fb))
        e->fuente.negrita = true;
    if (Celda.contains(der))
        e->alineacion = reporte::Alineacion::Derecha;
    if (Celda.contains(izq))
        e->alineacion = reporte::Alineacion::Izquierda;
    QString texto = Celda;
    for (const QString *t : {&fn, &fb, &der, &izq})
        texto.remove(*t);
    e->texto = texto;
}

TReporteEstado::TReporteEstado() : Sg_RepEstado(kRenglonesIniciales, kColumnas)
{
}

QStringList TReporteEstado::Renglon(int Fila) const
{
    QStringList r;
    for (int c = 0; c < kColumnas; ++c)
        r << Sg_RepEstado.data(Sg_RepEstado.index(Fila, c)).toString();
    return r;
}

int TReporteEstado::LlenaTablaReporte()
{
    LimpiaRejilla(Sg_RepEstado);
    bd::Conexion &con = Datos();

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
    if (Sg_RepEstado.rowCount() < necesarios)
        Sg_RepEstado.setRowCount(necesarios);

    auto pon = [this](int Fila, int Columna, const QString &Texto) {
        Sg_RepEstado.setData(Sg_RepEstado.index(Fila, Columna), Texto);
    };
    int fila = 1;
    if (!periodos.empty()) {
        pon(fila, 0, QStringLiteral("[FB]PERIODOS"));
        pon(fila, 4, kNuevaPagina);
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

void TReporteEstado::RepBandBeforePrint(reporte::EventoBanda &Ev)
{
    if (reporte::MismoNombre(Ev.banda.nombre, kTitulo)) {
        // The names come back from their pieces padded with blanks, which would push a
        // centred caption off its place
        for (const CampoRegInsta &c : kCamposRegInsta)
            if (EnReporte(c))
                AsignaEtiqueta(Ev.banda, QString::fromLatin1(c.Nombre),
                               DeCp1252(QuitaBlancosDer(TextoDeCampo(plantel_, c))));
        // A title band that prints again keeps the rows where they are
        if (!tablaLlena_) {
            renglones_ = LlenaTablaReporte();
            tablaLlena_ = true;
            RenglonReporte = 0;
        }
        if (reporte::Banda *b = Ev.reporte.BuscaBanda(kRepetir))
            b->vecesImprime = renglones_;
    } else if (reporte::MismoNombre(Ev.banda.nombre, kRepetir)) {
        if (!tablaLlena_ || RenglonReporte >= renglones_) {
            Ev.imprimir = false;
            return;
        }
        const QModelIndex quinta = Sg_RepEstado.index(RenglonReporte, 4);
        if (Sg_RepEstado.data(quinta).toString() == kNuevaPagina) {
            Sg_RepEstado.setData(quinta, QString());
            Ev.NuevaPagina();
        }
        for (int c = 0; c < kColumnas; ++c)
            AsignaEtiquetaFormato(Ev.banda, QStringLiteral("ColDato%1").arg(c + 1),
                                  Sg_RepEstado.data(Sg_RepEstado.index(RenglonReporte, c)).toString());
        ++RenglonReporte;
    }
}

reporte::Documento TReporteEstado::Compone(const reporte::Reporte &Plantilla)
{
    tablaLlena_ = false;
    renglones_ = 0;
    RenglonReporte = 0;
    // As stored now, not the copy read at connect time: another station may have saved since
    plantel_ = RegInstaGuardado();
    reporte::Reporte rep = Plantilla;
    // Without a title band the rows are built before the report starts
    if (!rep.BuscaBanda(kTitulo)) {
        renglones_ = LlenaTablaReporte();
        tablaLlena_ = true;
        if (reporte::Banda *b = rep.BuscaBanda(kRepetir))
            b->vecesImprime = renglones_;
    }
    return reporte::ComponeReporte(rep, [this](reporte::EventoBanda &Ev) { RepBandBeforePrint(Ev); });
}
