// The campus pages: identity data (Pa_Datos2), contact and tax data (Pa_Datos3), and the record
// behind them. Controls hold QStrings; the record holds CP1252 bytes, and every text crosses
// through DeCp1252/ACp1252 here. Which box feeds which field, and how, is config/RegInsta.def.
// Leaving a page never writes: only GrabaDatosPlantel does.
#include "wizard/Fo_Registrar.h"

#include "wizard/UiRegistrar.h"

#include "common/Cp1252.h"
#include "common/Texto.h"
#include "config/Parametros.h"
#include "config/RegInsta.h"
#include "database/DatosSistema.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Fo_MensajePer.h"
#include "startup/RelojDeArena.h"
#include "startup/Errores.h"
#include "wizard/Fo_RegimenFiscal.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

// A box of a campus page and the record field it feeds
struct CampoPagina {
    const CampoRegInsta *Campo;
    QLineEdit *Control;
    QLabel *Etiqueta;
};

namespace {

// Position of MEXICO in PAISES, the country of a record that has none
constexpr int kPosicionPaisDefecto = 163;
const char *const kPaisDefecto = "MEXICO";
// Written by every save
const char *const kExt = "DEW";
const char *const kVersionPrograma = "5";

std::string Cp(const QString &Texto)
{
    return ACp1252(Texto);
}

// Blank means byte 32, as everywhere in the suite
bool Vacio(const QString &Texto)
{
    return QuitaBlancosDer(Cp(Texto)).empty();
}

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

// The control's text as the record holds it: a blank number is "no number"
std::string ValorDe(const CampoRegInsta &C, const std::string &Texto)
{
    return C.Forma == FormaCampo::Numero && QuitaBlancosDer(Texto).empty() ? std::string(kSinNumero) : Texto;
}

bool Cabe(const CampoPagina &C, const std::string &Texto)
{
    const std::vector<std::string> filas = FilasDeCampo(*C.Campo, ValorDe(*C.Campo, Texto));
    return std::all_of(filas.begin(), filas.end(), CabeEnValor);
}

// The longest start of Texto that can be stored. Whether a text fits depends on its bytes
// (escapes, packed runs), not only on its length, so each shorter start is tried.
std::size_t MasLargoQueCabe(const CampoPagina &C, const std::string &Texto)
{
    const bool numero = C.Campo->Forma == FormaCampo::Numero;
    std::size_t largo = numero ? Texto.size() : std::min(Texto.size(), C.Campo->Ancho);
    if (numero) {
        // Unbounded and possibly pasted: skip at once the starts that no key could fit
        std::size_t bajo = 0;
        while (bajo < largo) {
            const std::size_t medio = bajo + (largo - bajo + 1) / 2;
            if (LargoMinimoGuardado(Texto.substr(0, medio)) <= AnchoValorConfig)
                bajo = medio;
            else
                largo = medio - 1;
        }
    }
    while (largo > 0 && !Cabe(C, Texto.substr(0, largo)))
        --largo;
    return largo;
}

QString NombreDeCampo(const QLabel *Etiqueta)
{
    QString nombre = Etiqueta->text().trimmed();
    while (nombre.endsWith(QLatin1Char(':')))
        nombre = nombre.chopped(1).trimmed();
    return nombre;
}

// The first field of the list that cannot be stored: its message is shown and it is returned.
// A character the record cannot hold (it is CP1252) would come back as "?"; a text whose
// stored form is too long would be cut.
const CampoPagina *PrimeroQueNoCabe(const std::vector<CampoPagina> &Campos)
{
    for (const CampoPagina &c : Campos) {
        const QStringList caracteres = FueraDeCp1252(c.Control->text());
        if (!caracteres.isEmpty()) {
            MensajeInfo(QStringLiteral("El texto de \"%1\" tiene %2 que no se %3 guardar: %4\r"
                                       "Cámbielos o bórrelos para continuar.")
                            .arg(NombreDeCampo(c.Etiqueta),
                                 caracteres.size() == 1 ? QStringLiteral("un carácter") : QStringLiteral("caracteres"),
                                 caracteres.size() == 1 ? QStringLiteral("puede") : QStringLiteral("pueden"),
                                 caracteres.join(QLatin1Char(' '))));
            return &c;
        }
        const std::string texto = Cp(c.Control->text());
        if (Cabe(c, texto))
            continue;
        const auto cabe = static_cast<qsizetype>(MasLargoQueCabe(c, texto));
        MensajeInfo(QStringLiteral("El texto de \"%1\" no se puede guardar completo.\r"
                                   "De este texto caben a lo más %2 %3.")
                        .arg(NombreDeCampo(c.Etiqueta))
                        .arg(cabe)
                        .arg(cabe == 1 ? QStringLiteral("carácter") : QStringLiteral("caracteres")));
        return &c;
    }
    return nullptr;
}

// A value loaded into a box shows its start, as typed text does
void PonTexto(QLineEdit *Caja, const QString &Texto)
{
    Caja->setText(Texto);
    Caja->setCursorPosition(0);
}

// A control of a page by its object name; a name the page lacks is a mistake in RegInsta.def
template <class Control>
Control *DePagina(const QWidget *Pagina, const char *Nombre)
{
    auto *control = Pagina->findChild<Control *>(QString::fromLatin1(Nombre));
    if (!control)
        throw std::logic_error(std::string("La página ") + Pagina->objectName().toStdString() + " no tiene " + Nombre);
    return control;
}

}   // namespace

// The boxes of the campus page (Contacto false) or of the contact page, in the order they are
// checked, with the record field each feeds
std::vector<CampoPagina> TFo_Registrar::CamposDe(bool Contacto) const
{
    const PaginaCampo pagina = Contacto ? PaginaCampo::Contacto : PaginaCampo::Plantel;
    const QWidget *widget = Contacto ? ui_->Pa_Datos3 : ui_->Pa_Datos2;
    std::vector<CampoPagina> campos;
    for (const CampoRegInsta &c : kCamposRegInsta)
        if (c.Pagina == pagina && c.Posicion > 0)
            campos.push_back({&c, DePagina<QLineEdit>(widget, c.Control), DePagina<QLabel>(widget, c.Etiqueta)});
    std::sort(campos.begin(), campos.end(),
              [](const CampoPagina &a, const CampoPagina &b) { return a.Campo->Posicion < b.Campo->Posicion; });
    return campos;
}

void TFo_Registrar::AsignaLargos()
{
    // A box holds no more than the field it feeds (the numbers have no width); the copies as
    // much as what they copy
    for (bool contacto : {false, true})
        for (const CampoPagina &c : CamposDe(contacto))
            if (c.Campo->Ancho > 0)
                c.Control->setMaxLength(static_cast<int>(c.Campo->Ancho));
    const std::pair<QLineEdit *, QLineEdit *> copias[] = {
        {ui_->Ed_Nombre_1, ui_->Ed_Nombre1},
        {ui_->Ed_Nombre_2, ui_->Ed_Nombre2},
        {ui_->Ed_Domicilio_, ui_->Ed_Domicilio},
        {ui_->Ed_RefDom2, ui_->Ed_RefDom},
        {ui_->Ed_CP2, ui_->Ed_CP},
        {ui_->Ed_Colonia2, ui_->Ed_Colonia},
        {ui_->Ed_Municipio2, ui_->Ed_Municipio},
        {ui_->Ed_Ciudad2, ui_->Ed_Ciudad},
        {ui_->Ed_Estado2, ui_->Ed_Estado},
    };
    for (const auto &[copia, original] : copias)
        copia->setMaxLength(original->maxLength());
    // The country list's line feeds the country copy
    ui_->Co_Pais->lineEdit()->setMaxLength(ui_->Ed_Pais->maxLength());
}

void TFo_Registrar::CargaPaises()
{
    ui_->Co_Pais->clear();
    bd::Consulta q(bd::conexionPlantel(), "Select \"Clave\", \"Descripcion\" From PAISES");
    q.abre();
    QStringList paises;
    paises.reserve(static_cast<qsizetype>(q.numFilas()));
    for (q.primero(); !q.fin(); q.siguiente())
        paises << DeCp1252(q.campo("Descripcion").comoTexto());
    ui_->Co_Pais->addItems(paises);
}

void TFo_Registrar::LlenaDatosPlantel()
{
    TReg_Insta &r = Reg_Insta;
    const auto pon = [](QLineEdit *Ed, const std::string &Texto) { PonTexto(Ed, DeCp1252(Texto)); };
    for (bool contacto : {false, true})
        for (const CampoPagina &c : CamposDe(contacto)) {
            const std::string valor = ValorDeCampo(r, *c.Campo);
            // "No number" leaves the box as it was; the country's copy is set again below
            if (c.Campo->Forma != FormaCampo::Numero || valor != kSinNumero)
                pon(c.Control, valor);
        }

    // 0 stands for "no country chosen" but is also the first entry's position: the stored
    // name tells them apart, so a campus in the first country keeps it
    const bool primero = r.PaisCodigo == 0 && ui_->Co_Pais->count() > 0 && !QuitaBlancosDer(r.Pais).empty()
        && ui_->Co_Pais->itemText(0).compare(DeCp1252(r.Pais), Qt::CaseInsensitive) == 0;
    if (r.PaisCodigo != 0 || primero) {
        PonPais(ui_->Co_Pais, r.PaisCodigo);
        pon(ui_->Ed_Pais, r.Pais);
    } else {
        PonPais(ui_->Co_Pais, kPosicionPaisDefecto);
        PonTexto(ui_->Ed_Pais, QString::fromLatin1(kPaisDefecto));
        r.Pais = kPaisDefecto;
    }
}

void TFo_Registrar::TomaDatosPlantel()
{
    TReg_Insta &r = Reg_Insta;
    // The country's name from its copy on the contact page, not from the list
    for (bool contacto : {false, true})
        for (const CampoPagina &c : CamposDe(contacto))
            PonCampo(r, *c.Campo, ValorDe(*c.Campo, Cp(c.Control->text())));
    r.PaisCodigo = ui_->Co_Pais->findText(ui_->Co_Pais->currentText(), Qt::MatchFixedString);
    r.Ext = kExt;
    r.Version = kVersionPrograma;
}

bool TFo_Registrar::CargaDatosPlantel()
{
    // A failed read is shown by the application's error handler; the pages keep what they had
    try {
        RelojDeArena reloj;
        LeeRegInsta();
    } catch (const std::exception &e) {
        MuestraExcepcion(this, e);
        return false;
    }
    LlenaDatosPlantel();
    return true;
}

bool TFo_Registrar::GrabaDatosPlantel()
{
    if (!VerificaArchivoConectado())
        return false;
    TomaDatosPlantel();
    std::string error;
    bool grabado = false;
    bool cambiado = false;
    {
        RelojDeArena reloj;
        // Compared with what this station read: another station's save since is not overwritten
        const std::optional<TReg_Insta> leido = Reg_InstaLeido;
        grabado = GrabaRegInsta(&error, leido ? &*leido : nullptr, &cambiado);
    }
    if (!grabado) {
        // The reason goes on a line of its own, below the notice
        QString texto = QStringLiteral("Error al grabar los datos ... ");
        if (!error.empty())
            texto += QStringLiteral("\r") + TextoDeError(std::runtime_error(error));
        MensajeInfo(texto);
        // The stored record replaces the refused one on the pages
        if (cambiado)
            CargaDatosPlantel();
    }
    return grabado;
}

void TFo_Registrar::MuestraDatosPlantel()
{
    ui_->Label1->setText(QStringLiteral("Registro de datos del Plantel"));
    ui_->Label2->setText(QStringLiteral("Favor de proporcionar los datos que se solicitan :"));
    AsignaPagina(ui_->Pa_Datos2);
    ui_->BB_Anterior->setEnabled(true);
    ui_->BB_Cancelar->setText(QStringLiteral("Cancelar"));
    if (ui_->Pa_Datos2->isEnabled())
        ui_->Ed_Nombre1->setFocus();
}

void TFo_Registrar::MuestraDatosInstalacion()
{
    ui_->Label1->setText(QStringLiteral("Datos de Instalación"));
    ui_->Label2->setText(QStringLiteral("Lea su licencia de uso de software y proporcione los datos siguientes :"));
    AsignaPagina(ui_->Pa_Datos3);
    ui_->BB_Anterior->setEnabled(true);
    ui_->BB_Siguiente->setEnabled(true);
    ui_->BB_Siguiente->setText(QStringLiteral("Siguiente"));
    ui_->BB_Cancelar->setText(QStringLiteral("Cancelar"));

    PonTexto(ui_->Ed_Nombre_1, ui_->Ed_Nombre1->text());
    PonTexto(ui_->Ed_Nombre_2, ui_->Ed_Nombre2->text());
    PonTexto(ui_->Ed_Domicilio_, ui_->Ed_Domicilio->text());
    PonTexto(ui_->Ed_RefDom2, ui_->Ed_RefDom->text());
    PonTexto(ui_->Ed_CP2, ui_->Ed_CP->text());
    PonTexto(ui_->Ed_Colonia2, ui_->Ed_Colonia->text());
    PonTexto(ui_->Ed_Municipio2, ui_->Ed_Municipio->text());
    PonTexto(ui_->Ed_Ciudad2, ui_->Ed_Ciudad->text());
    PonTexto(ui_->Ed_Estado2, ui_->Ed_Estado->text());
    PonTexto(ui_->Ed_Pais, ui_->Co_Pais->currentText());

    // The copies are grey: the window's colour behind their text
    const QColor gris = ui_->Pa_Datos3->palette().color(QPalette::Window);
    for (QLineEdit *copia : ui_->Pa_Datos3->findChildren<QLineEdit *>()) {
        if (!copia->property("copia").toBool())
            continue;
        QPalette p = copia->palette();
        p.setColor(QPalette::Base, gris);
        copia->setPalette(p);
    }
    ui_->Ed_Lada->setFocus();
}

QWidget *TFo_Registrar::DomicilioVacio() const
{
    const std::pair<QWidget *, QString> campos[] = {{ui_->Ed_Domicilio, ui_->Ed_Domicilio->text()},
                                                    {ui_->Ed_Municipio, ui_->Ed_Municipio->text()},
                                                    {ui_->Ed_Estado, ui_->Ed_Estado->text()},
                                                    {ui_->Co_Pais, ui_->Co_Pais->currentText()},
                                                    {ui_->Ed_CP, ui_->Ed_CP->text()}};
    for (const auto &[control, texto] : campos)
        if (Vacio(texto))
            return control;
    return nullptr;
}

bool TFo_Registrar::ValidaDomicilio()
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

bool TFo_Registrar::ValidaRFC()
{
    if (!Vacio(ui_->Ed_Registro1->text()))
        return true;
    MensajeInfo(QStringLiteral("El registro del sistema no continuará si no se captura el RFC"));
    ui_->Ed_Registro1->setFocus();
    return false;
}

bool TFo_Registrar::ValidaGuardables()
{
    const std::vector<CampoPagina> plantel = CamposDe(false);
    const std::vector<CampoPagina> contacto = CamposDe(true);

    if (ui_->Pa_Datos3->isHidden()) {
        // Leaving the campus page
        if (const CampoPagina *c = PrimeroQueNoCabe(plantel)) {
            c->Control->setFocus();
            return false;
        }
        return true;
    }
    // Leaving the contact page; the counting flow saves from it, so the campus page counts too
    if (const CampoPagina *c = PrimeroQueNoCabe(contacto)) {
        c->Control->setFocus();
        return false;
    }
    if (Reg_Parametros.CONTEOALU != 'S')
        return true;
    if (const CampoPagina *c = PrimeroQueNoCabe(plantel)) {
        IrA(FlujoAsistente(Reg_Parametros.CONTEOALU), DestinoPaso{paso::PlantelConteo});
        c->Control->setFocus();
        return false;
    }
    return true;
}

void TFo_Registrar::BB_RegimenFiscalClick()
{
    if (Vacio(ui_->Ed_Registro1->text())) {
        MensajeInfo(QStringLiteral("Es necesario especificar el RFC ! "));
        ui_->Ed_Registro1->setFocus();
        return;
    }
    AbreRegimenFiscal(this, ui_->Ed_Registro1->text(), [this] { return VerificaArchivoConectado(); });
}

void TFo_Registrar::Ed_PuestoExit()
{
    ui_->BB_Siguiente->setFocus();
}

bool TFo_Registrar::Co_PaisKeyDown(int Tecla)
{
    if (Tecla == Qt::Key_F9) {
        ui_->Co_Pais->showPopup();
        return true;
    }
    // A closed list never changes its entry with the arrows: the window moves the focus instead
    return (Tecla == Qt::Key_Up || Tecla == Qt::Key_Down) && !ComboAbierto(ui_->Co_Pais);
}
