/*
 * Fills and reads the installation contact page. The constructor gathers the page's Contacto
 * fields, sizes them, and gives each copy box the maximum length of the field it mirrors. Llena
 * and Toma move a TReg_Insta record through those fields. MuestraCopias fills the copies, greys
 * the boxes marked with the "copia" property, and focuses Ed_Lada. Both ValidaRFC and the
 * fiscal-regime button need a non-empty Ed_Registro1 before going on. Leaving Ed_Puesto for
 * another control of the same window emits listaParaSeguir.
 */
#include "wizard/Pa_Instalacion.h"

#include "dialogs/Aplicacion.h"
#include "dialogs/Fo_MensajePer.h"
#include "wizard/Fo_RegimenFiscal.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include <utility>

TPa_Instalacion::TPa_Instalacion(QWidget *Padre) : PaginaAsistente(Padre)
{
    ui_.setupUi(this);
    campos_ = CamposDePagina(this, PaginaCampo::Contacto);
    AsignaLargos(campos_);
    // The copies hold as much as what they copy
    const std::pair<QLineEdit *, const char *> copias[] = {
        {ui_.Ed_Nombre_1, "Ed_Nombre1"},   {ui_.Ed_Nombre_2, "Ed_Nombre2"},       {ui_.Ed_Domicilio_, "Ed_Domicilio"},
        {ui_.Ed_RefDom2, "Ed_RefDom"},     {ui_.Ed_CP2, "Ed_CP"},                 {ui_.Ed_Colonia2, "Ed_Colonia"},
        {ui_.Ed_Municipio2, "Ed_Municipio"}, {ui_.Ed_Ciudad2, "Ed_Ciudad"},       {ui_.Ed_Estado2, "Ed_Estado"},
    };
    // A copy is limited only when its original reports a positive length; otherwise the copy keeps
    // its form's limit.
    for (const auto &[copia, original] : copias)
        if (const int largo = LargoDeCampo(original); largo > 0)
            copia->setMaxLength(largo);
    // Applied to every line edit of the page, copies included.
    for (QLineEdit *caja : findChildren<QLineEdit *>())
        UnaSolaLinea(caja);
    connect(ui_.BB_RegimenFiscal, &QPushButton::clicked, this, Protegido(this, &TPa_Instalacion::BB_RegimenFiscalClick));
}

void TPa_Instalacion::Llena(const TReg_Insta &R)
{
    LlenaCampos(campos_, R);
}

void TPa_Instalacion::Toma(TReg_Insta &R) const
{
    // The country's name from its copy here, not from the list
    TomaCampos(campos_, R);
}

void TPa_Instalacion::MuestraCopias(const CopiasPlantel &C)
{
    PonTexto(ui_.Ed_Nombre_1, C.Nombre1);
    PonTexto(ui_.Ed_Nombre_2, C.Nombre2);
    PonTexto(ui_.Ed_Domicilio_, C.Domicilio);
    PonTexto(ui_.Ed_RefDom2, C.RefDom);
    PonTexto(ui_.Ed_CP2, C.CP);
    PonTexto(ui_.Ed_Colonia2, C.Colonia);
    PonTexto(ui_.Ed_Municipio2, C.Municipio);
    PonTexto(ui_.Ed_Ciudad2, C.Ciudad);
    PonTexto(ui_.Ed_Estado2, C.Estado);
    PonTexto(ui_.Ed_Pais, C.Pais);

    // The copies are grey: the window's colour behind their text
    const QColor gris = palette().color(QPalette::Window);
    // Only boxes with the "copia" property set to true are greyed; every other box keeps its Base
    // colour.
    for (QLineEdit *copia : findChildren<QLineEdit *>()) {
        if (!copia->property("copia").toBool())
            continue;
        QPalette p = copia->palette();
        p.setColor(QPalette::Base, gris);
        copia->setPalette(p);
    }
    ui_.Ed_Lada->setFocus();
}

QString TPa_Instalacion::Pais() const
{
    return ui_.Ed_Pais->text();
}

bool TPa_Instalacion::ValidaRFC()
{
    if (!Vacio(ui_.Ed_Registro1->text()))
        return true;
    MensajeInfo(QStringLiteral("El registro del sistema no continuará si no se captura el RFC"));
    ui_.Ed_Registro1->setFocus();
    return false;
}

QLineEdit *TPa_Instalacion::PrimeroQueNoCabe() const
{
    return ::PrimeroQueNoCabe(campos_);
}

void TPa_Instalacion::BB_RegimenFiscalClick()
{
    if (Vacio(ui_.Ed_Registro1->text())) {
        MensajeInfo(QStringLiteral("Es necesario especificar el RFC ! "));
        ui_.Ed_Registro1->setFocus();
        return;
    }
    // The dialog's check calls CompruebaArchivo when one is set; with none set the check passes.
    AbreRegimenFiscal(this, ui_.Ed_Registro1->text(), [this] { return !CompruebaArchivo || CompruebaArchivo(); });
}

void TPa_Instalacion::Observa(QObject *Objeto, QEvent *Evento)
{
    if (Objeto != ui_.Ed_Puesto || Evento->type() != QEvent::FocusOut)
        return;
    // Leaving the box for another control of the window, not for another window
    const auto razon = static_cast<QFocusEvent *>(Evento)->reason();
    // Focus lost because the window was deactivated or a popup opened does not count as leaving
    // the box.
    if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
        Ed_PuestoExit();
}

void TPa_Instalacion::Ed_PuestoExit()
{
    // The last box leads to "Siguiente"
    emit listaParaSeguir();
}
