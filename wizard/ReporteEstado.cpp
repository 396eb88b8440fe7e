/*
 * Fills the status report's template as the report composer prints each band. Compone resets the
 * row state, reads the stored campus record and hands RepBandBeforePrint to ComponeReporte as the
 * callback for each band. The title band's print fills the campus labels and, on its first print,
 * builds the row table and sets how many times the loop band prints. Each print of the loop band
 * then takes the row at RenglonReporte and advances it. AsignaEtiquetaFormato turns a cell's
 * markup tokens into the label's weight and alignment.
 */
#include "wizard/ReporteEstado.h"

#include "common/Cp1252.h"
#include "common/Texto.h"
#include "config/RegInsta.h"
#include "platform/Sistema.h"
#include "platform/Ubicacion.h"
#include "startup/Dm_Sistema.h"

namespace {

const QString kTitulo = QStringLiteral("BANDA_TITULO");
const QString kRepetir = QStringLiteral("BANDA_REPETIR");

}   // namespace

std::string RutaReporteEstado()
{
    return ACp1252(BuscaArchivo(DeCp1252(DirAplicacion), QStringLiteral("REPORTES/REP_ESTADO_RINS.QR2")));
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
    // The tokens are tested in this order, so a cell holding both [FN] and [FB] ends bold, and one
    // holding both [DER] and [IZQ] ends left-aligned.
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
    // Every occurrence of each token is removed, so "[FB]Total[DER]" prints as "Total".
    for (const QString *t : {&fn, &fb, &der, &izq})
        texto.remove(*t);
    e->texto = texto;
}

QStringList TReporteEstado::Renglon(int Fila) const
{
    QStringList r;
    for (int c = 0; c < Sg_RepEstado.Columnas(); ++c)
        r << Sg_RepEstado.Celda(Fila, c);
    return r;
}

int TReporteEstado::LlenaTablaReporte()
{
    return ::LlenaTablaReporte(Sg_RepEstado);
}

void TReporteEstado::RepBandBeforePrint(reporte::EventoBanda &Ev)
{
    if (reporte::MismoNombre(Ev.banda.nombre, kTitulo)) {
        // The names come back from their pieces padded with blanks, which would push a
        // centred caption off its place
        for (const CampoRegInsta &c : kCamposRegInsta)
            if (CampoEnReporte(c))
                AsignaEtiqueta(Ev.banda, QString::fromLatin1(c.Nombre),
                               DeCp1252(QuitaBlancosDer(TextoDeCampoReporte(plantel_, c))));
        // A title band that prints again keeps the rows where they are
        if (!tablaLlena_) {
            renglones_ = LlenaTablaReporte();
            tablaLlena_ = true;
            RenglonReporte = 0;
        }
        if (reporte::Banda *b = Ev.reporte.BuscaBanda(kRepetir))
            b->vecesImprime = renglones_;
    } else if (reporte::MismoNombre(Ev.banda.nombre, kRepetir)) {
        // Prints with no table built yet, or past the last row, are dropped, as when the loop band
        // is set to print more often than there are rows.
        if (!tablaLlena_ || RenglonReporte >= renglones_) {
            Ev.imprimir = false;
            return;
        }
        // Column 4 is the fifth cell; the marker is cleared before the break, so ColDato5 prints
        // blank on that row.
        if (Sg_RepEstado.Celda(RenglonReporte, 4) == kNuevaPaginaReporte) {
            Sg_RepEstado.PonCelda(RenglonReporte, 4, QString());
            Ev.NuevaPagina();
        }
        // Labels count from 1: column 0 fills ColDato1 and column 4 fills ColDato5.
        for (int c = 0; c < Sg_RepEstado.Columnas(); ++c)
            AsignaEtiquetaFormato(Ev.banda, QStringLiteral("ColDato%1").arg(c + 1), Sg_RepEstado.Celda(RenglonReporte, c));
        ++RenglonReporte;
    }
}

reporte::Documento TReporteEstado::Compone(const reporte::Reporte &Plantilla)
{
    // Clearing this state lets a second composition on the same object build its rows again
    // instead of reusing the last count.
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
    // The callback reaches this object's row state, so the object must outlive the call.
    return reporte::ComponeReporte(rep, [this](reporte::EventoBanda &Ev) { RepBandBeforePrint(Ev); });
}
