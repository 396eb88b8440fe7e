// The wizard window: pages, step number, both navigation flows, window-level keys and the end.
#include "wizard/Fo_Registrar.h"

#include "wizard/Pa_Conexion.h"
#include "wizard/Pa_Fin.h"
#include "wizard/Pa_Instalacion.h"
#include "wizard/Pa_Opciones.h"
#include "wizard/Pa_Periodos.h"
#include "wizard/Pa_Plantel.h"
#include "wizard/ReporteEstado.h"

#include "common/Cp1252.h"
#include "config/Parametros.h"
#include "config/RegInsta.h"
#include "database/DatosSistema.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"
#include "dialogs/Esquema.h"
#include "dialogs/Fo_Ayuda.h"
#include "dialogs/Fo_Confirme.h"
#include "dialogs/Fo_MensajePer.h"
#include "startup/RelojDeArena.h"
#include "platform/ConfigMotor.h"
#include "platform/Sistema.h"
#include "platform/Ubicacion.h"
#include "startup/Dm_Sistema.h"
#include "startup/Errores.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>

#include <exception>
#include <initializer_list>
#include <stdexcept>

TFo_Registrar *Fo_Registrar = nullptr;

namespace {

// The suite's main program, started at the end of the linear flow
constexpr const char *kProgramaPrincipal = "TzmXXI.Exe";
// Written by every save of the campus record
const char *const kExt = "DEW";
const char *const kVersionPrograma = "5";

// A list of known databases that cannot be read or written is reported, but does not keep
// the user from the campus pages (a program folder without write permission is common).
template <typename F>
void SinDetenerse(QObject *Origen, F &&Accion)
{
    try {
        Accion();
    } catch (const std::exception &e) {
        MuestraExcepcion(Origen, e);
    }
}

// The engine settings are written after the campus data: a store this user cannot write is
// reported before, so that no failure follows a save that went through
bool MotorGuardable(QObject *Origen)
{
    const std::string problema = ProblemaConfigMotor();
    if (problema.empty())
        return true;
    MuestraExcepcion(Origen, std::runtime_error(problema + "\rNo se guardó nada."));
    return false;
}

}   // namespace

TFo_Registrar::TFo_Registrar(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint)
{
    ui_.setupUi(this);
    setFixedSize(596, 570);
    FormCreate();
}

TFo_Registrar::~TFo_Registrar()
{
    qApp->removeEventFilter(this);
    // The child widgets still send events while QWidget's destructor frees them, after the
    // members: the periods page, which filters its controls' events, goes before the members do
    delete periodos_;
    periodos_ = nullptr;
    LiberaAyuda();
}

void TFo_Registrar::FormCreate()
{
    paso_ = paso::Conexion;
    DirAplicacion = ACp1252(UbicacionArchivos().Estacion);

    if (Dm_Sistema) {
        for (BotonGlow *b : {ui_.BB_Anterior, ui_.BB_Siguiente, ui_.BB_Cancelar})
            b->AsignaImagenes(&Dm_Sistema->Png_Ejecuta, &Dm_Sistema->Png_EjecutaHot, &Dm_Sistema->Png_EjecutaDisabled);
        if (Dm_Sistema->Png_IconosIntegradas.size() > 1)
            ui_.Image1->setPixmap(PixmapDe(Dm_Sistema->Png_IconosIntegradas, 1, ui_.Image1->devicePixelRatioF()));
    }

    connect(ui_.BB_Siguiente, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_SiguienteClick));
    connect(ui_.BB_Anterior, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_AnteriorClick));
    connect(ui_.BB_Cancelar, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_CancelarClick));
    // The pages, one at a time, in the space above the buttons
    paginas_ = new QStackedWidget(ui_.Pa_Fondo);
    paginas_->setObjectName(QStringLiteral("Pa_Paginas"));
    paginas_->setGeometry(0, 0, ui_.Pa_Fondo->width(), ui_.Panel1->y());
    conexion_ = new TPa_Conexion(paginas_);
    paginas_->addWidget(conexion_);
    conexion_->CompruebaArchivo = [this] { return VerificaArchivoConectado(); };
    connect(conexion_, &TPa_Conexion::conectada, this, [this] {
        Protege(this, [this] {
            ConstruyePaginas();
            plantel_->CargaPaises();
            if (Reg_Parametros.CONTEOALU != 'N')
                LlenaDatosPlantel();
        });
    });
    connect(conexion_, &PaginaAsistente::siguienteDisponible, this, [this](bool Disponible) {
        if (paso_ == paso::Conexion)
            ui_.BB_Siguiente->setEnabled(Disponible);
    });
    connect(conexion_, &PaginaAsistente::listaParaSeguir, this, &TFo_Registrar::ListaParaSeguir);
    // Keyboard preview (and the controls' exits): the window sees every key before the focused control
    qApp->installEventFilter(this);
    AsignaPagina(conexion_);
}

void TFo_Registrar::ConstruyePaginas()
{
    if (paginasHechas_)
        return;
    paginasHechas_ = true;
    opciones_ = new TPa_Opciones(paginas_);
    plantel_ = new TPa_Plantel(paginas_);
    instalacion_ = new TPa_Instalacion(paginas_);
    instalacion_->CompruebaArchivo = [this] { return VerificaArchivoConectado(); };
    connect(instalacion_, &PaginaAsistente::listaParaSeguir, this, &TFo_Registrar::ListaParaSeguir);
    fin_ = new TPa_Fin(paginas_);
    for (PaginaAsistente *pagina : std::initializer_list<PaginaAsistente *>{opciones_, plantel_, instalacion_, fin_}) {
        paginas_->addWidget(pagina);
        // Made after the window took its colours: the pages' controls take them now
        if (mostrado_)
            AplicaEsquemaA(pagina);
    }
}

void TFo_Registrar::ListaParaSeguir()
{
    ui_.BB_Siguiente->setEnabled(true);
    ui_.BB_Siguiente->setFocus();
}

void TFo_Registrar::showEvent(QShowEvent *Evento)
{
    QWidget::showEvent(Evento);
    if (!mostrado_) {
        mostrado_ = true;
        Protege(this, [this] { FormShow(); });
    }
}

void TFo_Registrar::FormShow()
{
    // Centred on the desktop, as the dialogs are
    if (const QScreen *pantalla = screen()) {
        QRect marco = frameGeometry();
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
    CargaEsquema();
    AplicaEsquema(this);
    SinDetenerse(this, [this] { conexion_->CargaServidores(); });
    MuestraDirectorioDatos();
    CreaAyuda();
    // The hourglass has shown since the main data module was created
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TFo_Registrar::closeEvent(QCloseEvent *Evento)
{
    bool cierra = true;
    Protege(this, [&] {
        ConstruyePaginas();
        // The close box throws away what was typed just as "Cancelar" does: it asks the same
        cierra = cierreConfirmado_ || ConfirmaCancelar(true);
        if (cierra)
            FormClose();
    });
    if (!cierra) {
        Evento->ignore();
        return;
    }
    QWidget::closeEvent(Evento);
}

void TFo_Registrar::FormClose()
{
    LiberaAyuda();
}

bool TFo_Registrar::VerificaArchivoConectado()
{
    if (!Dm_Sistema || Dm_Sistema->ArchivoSigueConectado())
        return true;
    MensajeInfo(QStringLiteral("El archivo de la base de datos cambió o fue borrado después de conectarse; "
                               "vuelva a conectar."));
    // Nothing more may reach that file through this connection: back to the connect step
    Dm_Sistema->DB_Datos.cierra();
    Dm_Sistema->DB_DatosFotos.cierra();
    conexion_->Desconectada();
    if (QWidget *dialogo = QApplication::activeModalWidget(); dialogo && dialogo != this)
        dialogo->close();
    IrA(FlujoAsistente(Reg_Parametros.CONTEOALU), DestinoPaso{paso::Conexion});
    return false;
}

// ---- Pages ----

void TFo_Registrar::OcultaPaginas()
{
    for (int i = 0; i < paginas_->count(); ++i)
        paginas_->widget(i)->hide();
}

void TFo_Registrar::AsignaPagina(QWidget *Pagina)
{
    // The pages after the connect step are made before the first of them is shown
    if (Pagina != conexion_ && Pagina != periodos_)
        ConstruyePaginas();
    OcultaPaginas();
    paginas_->setCurrentWidget(Pagina);
    // Shown also when it was already the current one (OcultaPaginas hid it)
    Pagina->show();
    // A screen reader names the page by the title band, set before each page is shown, and is
    // told when it changes
    Pagina->setAccessibleName(ui_.Label1->text());
    Pagina->setAccessibleDescription(ui_.Label2->text());
    QAccessibleEvent cambio(Pagina, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&cambio);
}

void TFo_Registrar::MuestraDirectorioDatos()
{
    ui_.Label1->setText(QStringLiteral("Directorio de datos del Plantel"));
    ui_.Label2->setText(QStringLiteral("Proporcione el directorio de datos del Plantel en Tizamar XXI : "));
    AsignaPagina(conexion_);
    ui_.BB_Anterior->setEnabled(false);
    ui_.BB_Siguiente->setEnabled(false);
    conexion_->EnfocaRuta();
    ui_.BB_Cancelar->setText(QStringLiteral("Cancelar"));
}

void TFo_Registrar::MuestraOpciones()
{
    ui_.Label1->setText(QStringLiteral("Opciones de configuración"));
    ui_.Label2->setText(QStringLiteral("Seleccione una de las opciones siguientes :"));
    AsignaPagina(opciones_);
    ui_.BB_Anterior->setEnabled(false);
    ui_.BB_Siguiente->setEnabled(true);
    ui_.BB_Siguiente->setText(QStringLiteral("Siguiente"));
    ui_.BB_Cancelar->setText(QStringLiteral("Salir"));
    opciones_->MuestraNombre(plantel_->Nombre());
}

void TFo_Registrar::MuestraFin()
{
    ui_.Label1->setText(QStringLiteral("La instalación ha finalizado"));
    ui_.Label2->setText(QStringLiteral("Su Plantel ha sido registrado en Tizamar XXI"));
    AsignaPagina(fin_);
    ui_.BB_Anterior->setEnabled(true);
    ui_.BB_Siguiente->setEnabled(true);
    ui_.BB_Siguiente->setText(QStringLiteral("&Terminar"));
    ui_.BB_Cancelar->setText(QStringLiteral("Cancelar"));
}

void TFo_Registrar::CreaPaginaPeriodos()
{
    periodos_ = new TPa_Periodos(paginas_);
    paginas_->addWidget(periodos_);
    periodos_->CompruebaArchivo = [this] { return VerificaArchivoConectado(); };
    // Made after the window took its colours: the page's controls take them now
    if (mostrado_)
        AplicaEsquemaA(periodos_);
}

void TFo_Registrar::MuestraPaginaPeriodos()
{
    if (!periodos_)
        CreaPaginaPeriodos();
    ui_.Label1->setText(QStringLiteral("Registro de periodos"));
    ui_.Label2->setText(QStringLiteral("Registre la estructura de los periodos :"));
    AsignaPagina(periodos_);
    ui_.BB_Anterior->setEnabled(true);
    ui_.BB_Siguiente->setEnabled(true);
    ui_.BB_Siguiente->setText(QStringLiteral("&Terminar"));
    ui_.BB_Cancelar->setText(QStringLiteral("Cancelar"));
    periodos_->MuestraPeriodos();
}

void TFo_Registrar::MuestraPaginaPlantel()
{
    MuestraDatosPlantel();
    ui_.BB_Siguiente->setEnabled(true);
}

void TFo_Registrar::MuestraDatosPlantel()
{
    ui_.Label1->setText(QStringLiteral("Registro de datos del Plantel"));
    ui_.Label2->setText(QStringLiteral("Favor de proporcionar los datos que se solicitan :"));
    AsignaPagina(plantel_);
    ui_.BB_Anterior->setEnabled(true);
    ui_.BB_Cancelar->setText(QStringLiteral("Cancelar"));
    plantel_->EnfocaPrimero();
}

void TFo_Registrar::MuestraDatosInstalacion()
{
    ui_.Label1->setText(QStringLiteral("Datos de Instalación"));
    ui_.Label2->setText(QStringLiteral("Lea su licencia de uso de software y proporcione los datos siguientes :"));
    AsignaPagina(instalacion_);
    ui_.BB_Anterior->setEnabled(true);
    ui_.BB_Siguiente->setEnabled(true);
    ui_.BB_Siguiente->setText(QStringLiteral("Siguiente"));
    ui_.BB_Cancelar->setText(QStringLiteral("Cancelar"));
    instalacion_->MuestraCopias(plantel_->Copias());
}

// ---- The campus record behind the identity and contact pages ----

void TFo_Registrar::LlenaDatosPlantel()
{
    // The identity page first: a record with no country gets one there, which its copy shows
    plantel_->Llena(Reg_Insta);
    instalacion_->Llena(Reg_Insta);
}

void TFo_Registrar::TomaDatosPlantel()
{
    plantel_->Toma(Reg_Insta);
    instalacion_->Toma(Reg_Insta);
    Reg_Insta.Ext = kExt;
    Reg_Insta.Version = kVersionPrograma;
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

bool TFo_Registrar::ValidaGuardables()
{
    if (paginas_->currentWidget() == plantel_) {
        if (QLineEdit *c = plantel_->PrimeroQueNoCabe()) {
            c->setFocus();
            return false;
        }
        return true;
    }
    // Leaving the contact page; the counting flow saves from it, so the campus page counts too
    if (QLineEdit *c = instalacion_->PrimeroQueNoCabe()) {
        c->setFocus();
        return false;
    }
    if (Reg_Parametros.CONTEOALU != 'S')
        return true;
    if (QLineEdit *c = plantel_->PrimeroQueNoCabe()) {
        IrA(FlujoAsistente(Reg_Parametros.CONTEOALU), DestinoPaso{paso::PlantelConteo});
        c->setFocus();
        return false;
    }
    return true;
}

// ---- Buttons ----

void TFo_Registrar::BB_SiguienteClick()
{
    // Only the database the path box shows leads on
    if (paso_ == paso::Conexion && !conexion_->ConectadoALaRuta())
        return;
    // TZM_CONTEOALU is read at every press: a connection to another database may change it
    const FlujoAsistente flujo(Reg_Parametros.CONTEOALU);
    if (flujo.Termina(paso_)) {
        TerminaAsistente();
        return;
    }
    const OpcionConteo opcion = OpcionElegida();
    if (!DejaPaso(flujo))
        return;
    if (flujo.Conteo() && paso_ == paso::Opciones && opcion == OpcionConteo::ReporteEstado) {
        ImprimeReporteEstado(this);
        ui_.BB_Anterior->setEnabled(false);
        return;
    }
    const bool desdeOpciones = flujo.Conteo() && paso_ == paso::Opciones;
    IrA(flujo, flujo.Siguiente(paso_, opcion));
    // The counting flow records the database it works on once the campus pages are chosen
    if (desdeOpciones && opcion == OpcionConteo::DatosPlantel)
        SinDetenerse(this, [this] { conexion_->GuardaServidores(); });
}

void TFo_Registrar::BB_AnteriorClick()
{
    const FlujoAsistente flujo(Reg_Parametros.CONTEOALU);
    IrA(flujo, flujo.Anterior(paso_));
}

OpcionConteo TFo_Registrar::OpcionElegida() const
{
    return opciones_ ? opciones_->Opcion() : OpcionConteo::DatosPlantel;
}

bool TFo_Registrar::DejaPaso(const FlujoAsistente &Flujo)
{
    switch (Flujo.PaginaDe(paso_)) {
    case Pagina::Conexion:
        if (Flujo.Conteo())
            return true;
        SinDetenerse(this, [this] { conexion_->GuardaServidores(); });
        // A record that could not be read must not reach the pages: finishing would store
        // empty boxes over it
        return CargaDatosPlantel();
    case Pagina::Plantel: return Flujo.Conteo() || (plantel_->ValidaDomicilio() && ValidaGuardables());
    case Pagina::Instalacion:
        // The linear flow's step without an end page has no checks of its own
        if (!Flujo.Conteo())
            return paso_ != paso::Instalacion || (instalacion_->ValidaRFC() && ValidaGuardables());
        if (!plantel_->ValidaDomicilio()) {
            // The empty field is on the campus page: back to it, the focus on that field
            IrA(Flujo, Flujo.Anterior(paso_));
            if (QWidget *vacio = plantel_->DomicilioVacio())
                vacio->setFocus();
            return false;
        }
        return GuardaConteo();
    case Pagina::Opciones:
    case Pagina::Fin:
    case Pagina::Periodos: return true;
    }
    return true;
}

void TFo_Registrar::IrA(const FlujoAsistente &Flujo, const DestinoPaso &D)
{
    paso_ = D.Paso;
    if (!D.Muestra)
        return;
    switch (Flujo.PaginaDe(paso_)) {
    case Pagina::Conexion: MuestraDirectorioDatos(); break;
    case Pagina::Opciones: MuestraOpciones(); break;
    case Pagina::Plantel: MuestraPaginaPlantel(); break;
    case Pagina::Instalacion: MuestraDatosInstalacion(); break;
    case Pagina::Fin: MuestraFin(); break;
    case Pagina::Periodos: MuestraPaginaPeriodos(); break;
    }
    // The counting flow goes back only from the contact page to the campus page
    if (Flujo.Conteo() && paso_ != paso::InstalacionConteo)
        ui_.BB_Anterior->setEnabled(false);
}

void TFo_Registrar::TerminaAsistente()
{
    // A failed save keeps the window on the end page, so nothing typed is lost and
    // "Terminar" can be pressed again
    if (!MotorGuardable(this) || !GrabaDatosPlantel())
        return;
    AjustaLocalShare();
    AjustaTamanoBloque();
    if (fin_->IniciaPrograma()) {
        try {
            RelojDeArena reloj;
            EjecutaPrograma(kProgramaPrincipal, "");
        } catch (const std::exception &e) {
            // Record and engine settings are stored: the end page stays, every button works,
            // and "Terminar" with the box unticked closes the wizard
            const QString texto = TextoDeError(e)
                + QStringLiteral("\rSe buscó \"%1\" en la carpeta %2 y en las carpetas de PATH.\r"
                                 "Los datos del plantel ya se guardaron: desmarque \"%3\" y pulse \"Terminar\" "
                                 "para salir.")
                      .arg(QString::fromLatin1(kProgramaPrincipal), UbicacionArchivos().Suite,
                           fin_->TextoIniciaPrograma());
            MuestraExcepcion(this, std::runtime_error(texto.toStdString()));
            return;
        }
    }
    Cierra();
}

bool TFo_Registrar::GuardaConteo()
{
    if (!ValidaGuardables())
        return false;
    // After a failed save the contact page stays, with everything typed
    if (!MotorGuardable(this) || !GrabaDatosPlantel())
        return false;
    AjustaLocalShare();
    AjustaTamanoBloque();
    MensajeInfo(QStringLiteral(" Fin del proceso, datos actualizados ! "));
    return true;
}

void TFo_Registrar::BB_CancelarClick()
{
    if (ConfirmaCancelar(false))
        Cierra();
}

bool TFo_Registrar::ConfirmaCancelar(bool CierreDeVentana)
{
    const FlujoAsistente flujo(Reg_Parametros.CONTEOALU);
    const bool editandoPeriodo = periodos_ && periodos_->Editando();
    switch (flujo.Cancelar(paso_, CierreDeVentana, paso_ == paso::Periodos && editandoPeriodo)) {
    case AlCancelar::Pregunta: {
        TFo_Confirme *confirme = Fo_Confirme();
        if (!confirme)
            return CierreDeVentana;
        if (flujo.PreguntaSalirDelProceso())
            confirme->AsignaPregunta(QStringLiteral("¿Desea salir del proceso de instalación?"));
        return confirme->exec() == TFo_Confirme::kSi;
    }
    case AlCancelar::VuelveAOpciones: IrA(flujo, DestinoPaso{paso::Opciones}); return false;
    case AlCancelar::Nada: return false;
    }
    return false;
}

void TFo_Registrar::Cierra()
{
    cierreConfirmado_ = true;
    close();
}

void TFo_Registrar::AjustaLocalShare()
{
    const std::string unidad = UnidadDe(ACp1252(conexion_->Ruta()));
    AsignaLocalShare(EsDiscoFijo(unidad.empty() ? unidad : unidad + SeparadorRuta) ? "True" : "False");
}

void TFo_Registrar::AjustaTamanoBloque()
{
    AsignaTamanoBloque("16384");
}

// ---- Keys ----

QComboBox *TFo_Registrar::ComboDeLista(QWidget *Receptor) const
{
    // The list is shown in a window of its own whose parent is the combo box
    const QWidget *lista = Receptor ? Receptor->window() : nullptr;
    if (!lista || lista == this)
        return nullptr;
    auto *combo = qobject_cast<QComboBox *>(lista->parentWidget());
    // The first delivery only: the list itself, not the popup frame it propagates to
    if (!combo || combo->window() != this || Receptor != combo->view())
        return nullptr;
    return combo;
}

bool TFo_Registrar::ComboAbierto(QWidget *Control) const
{
    auto *combo = qobject_cast<QComboBox *>(Control);
    return combo && combo->view() && combo->view()->isVisible();
}

void TFo_Registrar::FormKeyDown(QWidget *Receptor, int Tecla)
{
    const FlujoAsistente flujo(Reg_Parametros.CONTEOALU);
    // An open drop-down list keeps the keys at the steps where it has them
    const bool listaAbierta = flujo.ListaManda(paso_) && ComboAbierto(Receptor);
    const bool enter = Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter;
    if (enter || Tecla == Qt::Key_Down) {
        if (flujo.EnterAvanza(paso_) && !listaAbierta)
            focusNextPrevChild(true);
    } else if (Tecla == Qt::Key_Up) {
        if (!listaAbierta)
            focusNextPrevChild(false);
    }
}

bool TFo_Registrar::eventFilter(QObject *Objeto, QEvent *Evento)
{
    bool consumido = false;
    Protege(this, [&] { consumido = FiltraEvento(Objeto, Evento); });
    return consumido;
}

bool TFo_Registrar::FiltraEvento(QObject *Objeto, QEvent *Evento)
{
    // The first key or click makes the pages after the connect step, whatever it leads to: no
    // handler finds them missing
    if (!paginasHechas_) {
        switch (Evento->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: ConstruyePaginas(); break;
        default: break;
        }
    }
    // The pages keep track of their own controls first
    switch (Evento->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::FocusOut:
        if (PaginaAsistente *pagina = PaginaAsistente::De(Objeto))
            pagina->Observa(Objeto, Evento);
        break;
    default: break;
    }
    const bool pulsada = Evento->type() == QEvent::KeyPress;
    if (!pulsada && Evento->type() != QEvent::ShortcutOverride)
        return false;
    auto *receptor = qobject_cast<QWidget *>(Objeto);
    auto *tecla = static_cast<QKeyEvent *>(Evento);
    const int codigo = tecla->key();
    const bool enter = codigo == Qt::Key_Return || codigo == Qt::Key_Enter;
    // An open drop-down list is a window of its own: its keys are this window's keys as well
    // (Enter, Up and Down; Esc closes the list). The list takes Enter before it is pressed
    // (as a shortcut) and closes; Up and Down it takes when pressed. Whether the list was open
    // is decided now; the focus moves once the list has taken the key.
    if (QComboBox *combo = ComboDeLista(receptor)) {
        const bool propia = enter ? !pulsada : pulsada && (codigo == Qt::Key_Up || codigo == Qt::Key_Down);
        if (!propia || !combo->view()->isVisible())
            return false;
        PaginaAsistente *pagina = PaginaAsistente::De(combo);
        if (pagina)
            pagina->ListaTomaTecla(combo, codigo);
        if (!FlujoAsistente(Reg_Parametros.CONTEOALU).ListaManda(paso_)) {
            QTimer::singleShot(0, this, [this, combo, codigo, pagina = QPointer<PaginaAsistente>(pagina)] {
                FormKeyDown(combo, codigo);
                if (pagina)
                    pagina->TeclaDeLista(combo, codigo);
            });
        }
        return false;
    }
    if (!pulsada)
        return false;
    // Only the first delivery of a key to a control of this window (not its propagation to
    // the parents, nor keys of other windows)
    if (!receptor || receptor->window() != this || receptor != QApplication::focusWidget())
        return false;
    if (codigo == Qt::Key_Escape) {
        if (ui_.BB_Cancelar->isEnabled() && ui_.BB_Cancelar->isVisible())
            ui_.BB_Cancelar->click();
        return true;
    }
    // The arrows move between the options of a radio group, as in any radio group
    const bool flecha = codigo == Qt::Key_Up || codigo == Qt::Key_Down || codigo == Qt::Key_Left
        || codigo == Qt::Key_Right;
    if (flecha && qobject_cast<QRadioButton *>(receptor)) {
        // Qt moves sideways only to options beside this one; the group is a column
        if (codigo == Qt::Key_Left || codigo == Qt::Key_Right) {
            QKeyEvent vertical(QEvent::KeyPress, codigo == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down,
                               tecla->modifiers());
            QCoreApplication::sendEvent(receptor, &vertical);
            return true;
        }
        return false;
    }
    FormKeyDown(receptor, codigo);
    if (PaginaAsistente *pagina = PaginaAsistente::De(receptor); pagina && pagina->TeclaEn(receptor, codigo))
        return true;
    // Qt's buttons move the focus with the arrows themselves; here the window alone does
    if ((codigo == Qt::Key_Up || codigo == Qt::Key_Down) && qobject_cast<QAbstractButton *>(receptor))
        return true;
    return false;
}
