/*
 * Builds the options page: its three radio buttons form one group keyed by their OpcionConteo
 * values, the campus name sits in a grey box as long as the record's name field, and Opcion reads
 * back the chosen flow.
 */
#include "wizard/Pa_Opciones.h"

#include "config/RegInsta.h"
#include "dialogs/Controles.h"

#include <QButtonGroup>

TPa_Opciones::TPa_Opciones(QWidget *Padre) : PaginaAsistente(Padre)
{
    ui_.setupUi(this);
    // A QButtonGroup is exclusive by default, so only one of the three options can be checked at a
    // time.
    auto *opciones = new QButtonGroup(this);
    opciones->setObjectName(QStringLiteral("RG_OpcionesGrupo"));
    opciones->addButton(ui_.RB_Opcion0, static_cast<int>(OpcionConteo::DatosPlantel));
    opciones->addButton(ui_.RB_Opcion1, static_cast<int>(OpcionConteo::Periodos));
    opciones->addButton(ui_.RB_Opcion2, static_cast<int>(OpcionConteo::ReporteEstado));
    // The name shown holds as much as the record's
    ui_.Ed_Nombre_3->setMaxLength(static_cast<int>(TReg_Insta{}.Nombre1.ancho()));
    UnaSolaLinea(ui_.Ed_Nombre_3);
}

void TPa_Opciones::MuestraNombre(const QString &Nombre)
{
    ui_.Ed_Nombre_3->setText(Nombre);
    // A grey box: the name is shown, not edited here
    QPalette gris = ui_.Ed_Nombre_3->palette();
    gris.setColor(QPalette::Base, palette().color(QPalette::Window));
    ui_.Ed_Nombre_3->setPalette(gris);
}

OpcionConteo TPa_Opciones::Opcion() const
{
    if (ui_.RB_Opcion0->isChecked())
        return OpcionConteo::DatosPlantel;
    // Any state but the first two checked, including none checked at all, yields ReporteEstado.
    return ui_.RB_Opcion1->isChecked() ? OpcionConteo::Periodos : OpcionConteo::ReporteEstado;
}
