#include "wizard/Pa_Plantel.h"

#include "common/Cp1252.h"
#include "common/Texto.h"
#include "database/DatosSistema.h"
#include "dialogs/Fo_MensajePer.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <utility>

namespace {

// Position of MEXICO in PAISES, the country of a record that has none
constexpr int kPosicionPaisDefecto = 163;
const char *const kPaisDefecto = "MEXICO";

// Position Pos of the list, or nothing selected and no text when Pos is outside it
void PonPais(QComboBox *Co, int Pos)
{
    if (Pos >= 0 && Pos < Co->count()) {
        Co->setCurrentIndex(Pos);
    } else {
        Co->setCurrentIndex(-1);
        Co->setEditText(QString());
    }
}

}   // namespace

TPa_Plantel::TPa_Plantel(QWidget *Padre) : PaginaAsistente(Padre)
{
    ui_.setupUi(this);
    campos_ = CamposDePagina(this, PaginaCampo::Plantel);
    AsignaLargos(campos_);
    // The list's line feeds the country's copy on the contact page
    ui_.Co_Pais->lineEdit()->setMaxLength(LargoDeCampo("Ed_Pais"));
    // A screen reader names a combo box by its entry; the country list by its label instead
    ui_.Co_Pais->setAccessibleName(ui_.La_12->text());
    ui_.Co_Pais->lineEdit()->setAccessibleName(ui_.La_12->text());
    for (QLineEdit *caja : findChildren<QLineEdit *>())
        UnaSolaLinea(caja);
}

void TPa_Plantel::CargaPaises()
{
    ui_.Co_Pais->clear();
    bd::Consulta q(bd::conexionPlantel(), "Select \"Clave\", \"Descripcion\" From PAISES");
    q.abre();
    QStringList paises;
    paises.reserve(static_cast<qsizetype>(q.numFilas()));
    for (q.primero(); !q.fin(); q.siguiente())
        paises << DeCp1252(q.campo("Descripcion").comoTexto());
    ui_.Co_Pais->addItems(paises);
}

void TPa_Plantel::Llena(TReg_Insta &R)
{
    LlenaCampos(campos_, R);
    // 0 stands for "no country chosen" but is also the first entry's position: the stored
    // name tells them apart, so a campus in the first country keeps it
    const bool primero = R.PaisCodigo == 0 && ui_.Co_Pais->count() > 0 && !QuitaBlancosDer(R.Pais).empty()
        && ui_.Co_Pais->itemText(0).compare(DeCp1252(R.Pais), Qt::CaseInsensitive) == 0;
    if (R.PaisCodigo != 0 || primero) {
        PonPais(ui_.Co_Pais, R.PaisCodigo);
    } else {
        PonPais(ui_.Co_Pais, kPosicionPaisDefecto);
        R.Pais = kPaisDefecto;
    }
}

void TPa_Plantel::Toma(TReg_Insta &R) const
{
    TomaCampos(campos_, R);
    R.PaisCodigo = ui_.Co_Pais->findText(ui_.Co_Pais->currentText(), Qt::MatchFixedString);
}

void TPa_Plantel::EnfocaPrimero()
{
    ui_.Ed_Nombre1->setFocus();
}

QString TPa_Plantel::Nombre() const
{
    return ui_.Ed_Nombre1->text();
}

CopiasPlantel TPa_Plantel::Copias() const
{
    return {ui_.Ed_Nombre1->text(),   ui_.Ed_Nombre2->text(), ui_.Ed_Domicilio->text(), ui_.Ed_RefDom->text(),
            ui_.Ed_CP->text(),        ui_.Ed_Colonia->text(), ui_.Ed_Municipio->text(), ui_.Ed_Ciudad->text(),
            ui_.Ed_Estado->text(),    ui_.Co_Pais->currentText()};
}

QWidget *TPa_Plantel::DomicilioVacio() const
{
    const std::pair<QWidget *, QString> campos[] = {{ui_.Ed_Domicilio, ui_.Ed_Domicilio->text()},
                                                    {ui_.Ed_Municipio, ui_.Ed_Municipio->text()},
                                                    {ui_.Ed_Estado, ui_.Ed_Estado->text()},
                                                    {ui_.Co_Pais, ui_.Co_Pais->currentText()},
                                                    {ui_.Ed_CP, ui_.Ed_CP->text()}};
    for (const auto &[control, texto] : campos)
        if (Vacio(texto))
            return control;
    return nullptr;
}

bool TPa_Plantel::ValidaDomicilio()
{
    QWidget *vacio = DomicilioVacio();
    if (!vacio)
        return true;
    MensajeInfo(QStringLiteral("El registro del sistema no continuará si no se captura Domicilio, "
                               "Estado, País y Codigo Postal"));
    // The message does not name every field it checks: the focus shows the one missing
    vacio->setFocus();
    return false;
}

QLineEdit *TPa_Plantel::PrimeroQueNoCabe() const
{
    return ::PrimeroQueNoCabe(campos_);
}

bool TPa_Plantel::TeclaEn(QWidget *Receptor, int Tecla)
{
    return Receptor == ui_.Co_Pais && Co_PaisKeyDown(Tecla);
}

bool TPa_Plantel::Co_PaisKeyDown(int Tecla)
{
    if (Tecla == Qt::Key_F9) {
        ui_.Co_Pais->showPopup();
        return true;
    }
    // A closed list never changes its entry with the arrows: the window moves the focus instead
    const bool abierta = ui_.Co_Pais->view() && ui_.Co_Pais->view()->isVisible();
    return (Tecla == Qt::Key_Up || Tecla == Qt::Key_Down) && !abierta;
}
