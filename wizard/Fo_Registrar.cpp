// The wizard window: pages, step number, both navigation flows, window-level keys and the end.
#include "wizard/Fo_Registrar.h"

#include "wizard/UiRegistrar.h"
#include "wizard/Pa_Periodos.h"

#include "common/Cp1252.h"
#include "config/Parametros.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"
#include "dialogs/Esquema.h"
#include "dialogs/Fo_Ayuda.h"
#include "dialogs/Fo_Confirme.h"
#include "dialogs/Fo_MensajePer.h"
#include "dialogs/RelojDeArena.h"
#include "platform/ConfigMotor.h"
#include "platform/Sistema.h"
#include "platform/Ubicacion.h"
#include "startup/Dm_Sistema.h"
#include "startup/Errores.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTimer>

#include <exception>
#include <stdexcept>

TFo_Registrar *Fo_Registrar = nullptr;
std::string DirAplicacion;

namespace {

// Longest database path (the engine's limit for a file name) and server name the connect step takes
constexpr int kLargoRuta = 255;
constexpr int kLargoNombreServidor = 40;

// The suite's main program, started at the end of the linear flow
constexpr const char *kProgramaPrincipal = "TzmXXI.Exe";

bool FlujoConteo()
{
    return Reg_Parametros.CONTEOALU == 'S';
}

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
    , ui_(std::make_unique<UiRegistrar>())
{
    ui_->Ui::TFo_Registrar::setupUi(this);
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
    Paso = 1;
    DirAplicacion = ACp1252(UbicacionArchivos().Estacion);

    // The path is typed as it is: no completion from the known paths
    ui_->CB_DirDat->setCompleter(nullptr);

    if (Dm_Sistema) {
        for (BotonGlow *b : {ui_->BB_Anterior, ui_->BB_Siguiente, ui_->BB_Cancelar, ui_->BB_Conectar})
            b->AsignaImagenes(&Dm_Sistema->Png_Ejecuta, &Dm_Sistema->Png_EjecutaHot, &Dm_Sistema->Png_EjecutaDisabled);
        if (Dm_Sistema->Png_IconosIntegradas.size() > 1)
            ui_->Image1->setPixmap(QPixmap::fromImage(Dm_Sistema->Png_IconosIntegradas[1]));
    }

    connect(ui_->BB_Siguiente, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_SiguienteClick));
    connect(ui_->BB_Anterior, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_AnteriorClick));
    connect(ui_->BB_Cancelar, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_CancelarClick));
    connect(ui_->BB_Conectar, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_ConectarClick));
    CreaBotonProbar();
    CreaBotonesRespaldo();
    connect(ui_->Button1, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::Button1Click));
    connect(ui_->CB_DirDat, QOverload<int>::of(&QComboBox::activated), this,
            Protegido(this, &TFo_Registrar::CB_DirDatSelect));
    connect(ui_->CB_DirDat, &QComboBox::editTextChanged, this, Protegido(this, &TFo_Registrar::CB_DirDatChange));
    // Upper-case input. No ";" in a server name: SERVER.TXT separates the path with it.
    ui_->Ed_AliasServer->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^;]*")), ui_->Ed_AliasServer));
    for (QLineEdit *e : {ui_->Ed_AliasServer}) {
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            const int cursor = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(cursor);
        });
    }
    ui_->CB_DirDat->lineEdit()->setMaxLength(kLargoRuta);
    ui_->Ed_AliasServer->setMaxLength(kLargoNombreServidor);
    // After the upper-casing above, so that a pasted line break does not come back
    for (QLineEdit *caja : findChildren<QLineEdit *>())
        UnaSolaLinea(caja);
    // Keyboard preview (and the controls' exits): the window sees every key before the focused control
    qApp->installEventFilter(this);
    OcultaPaginas();
    ui_->Pa_Datos1->show();
}

void TFo_Registrar::ConstruyePaginas()
{
    if (paginasHechas_)
        return;
    paginasHechas_ = true;
    ui_->Ui::PaginaOpciones::setupUi(ui_->Pa_Opciones);
    ui_->Ui::PaginaDatos2::setupUi(ui_->Pa_Datos2);
    ui_->Ui::PaginaDatos3::setupUi(ui_->Pa_Datos3);
    ui_->Ui::PaginaDatos4::setupUi(ui_->Pa_Datos4);

    auto *opciones = new QButtonGroup(this);
    opciones->setObjectName(QStringLiteral("RG_OpcionesGrupo"));
    opciones->addButton(ui_->RB_Opcion0, 0);
    opciones->addButton(ui_->RB_Opcion1, 1);
    opciones->addButton(ui_->RB_Opcion2, 2);
    connect(ui_->BB_RegimenFiscal, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_RegimenFiscalClick));
    AsignaLargos();
    QWidget *const paginas[] = {ui_->Pa_Opciones, ui_->Pa_Datos2, ui_->Pa_Datos3, ui_->Pa_Datos4};
    for (QWidget *pagina : paginas)
        for (QLineEdit *caja : pagina->findChildren<QLineEdit *>())
            UnaSolaLinea(caja);
    // Made after the window took its colours: the pages' controls take them now
    if (mostrado_)
        for (QWidget *pagina : paginas)
            AplicaEsquemaA(pagina);
}

UiRegistrar *TFo_Registrar::ui()
{
    ConstruyePaginas();
    return ui_.get();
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
    SinDetenerse(this, [this] { CargaServidores(); });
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

// ---- Pages ----

void TFo_Registrar::OcultaPaginas()
{
    for (QWidget *p : {static_cast<QWidget *>(ui_->Pa_Datos1), static_cast<QWidget *>(ui_->Pa_Datos2),
                       static_cast<QWidget *>(ui_->Pa_Datos3), static_cast<QWidget *>(ui_->Pa_Datos4),
                       static_cast<QWidget *>(ui_->Pa_Opciones), static_cast<QWidget *>(ui_->Pa_Periodos)})
        p->hide();
}

void TFo_Registrar::AsignaPagina(QWidget *Pagina)
{
    // The pages after the connect step are made before the first of them is shown
    if (Pagina != ui_->Pa_Datos1 && Pagina != ui_->Pa_Periodos)
        ConstruyePaginas();
    OcultaPaginas();
    Pagina->setGeometry(0, 0, ui_->Pa_Fondo->width(), ui_->Panel1->y());
    Pagina->show();
}

void TFo_Registrar::MuestraDirectorioDatos()
{
    ui_->Label1->setText(QStringLiteral("Directorio de datos del Plantel"));
    ui_->Label2->setText(QStringLiteral("Proporcione el directorio de datos del Plantel en Tizamar XXI : "));
    AsignaPagina(ui_->Pa_Datos1);
    ui_->BB_Anterior->setEnabled(false);
    ui_->BB_Siguiente->setEnabled(false);
    ui_->CB_DirDat->setFocus();
    ui_->BB_Cancelar->setText(QStringLiteral("Cancelar"));
}

void TFo_Registrar::MuestraOpciones()
{
    ui_->Label1->setText(QStringLiteral("Opciones de configuración"));
    ui_->Label2->setText(QStringLiteral("Seleccione una de las opciones siguientes :"));
    AsignaPagina(ui_->Pa_Opciones);
    ui_->BB_Anterior->setEnabled(false);
    ui_->BB_Siguiente->setEnabled(true);
    ui_->BB_Siguiente->setText(QStringLiteral("Siguiente"));
    ui_->BB_Cancelar->setText(QStringLiteral("Salir"));
    ui_->Ed_Nombre_3->setText(ui_->Ed_Nombre1->text());
    // A grey box: the name is shown, not edited here
    QPalette gris = ui_->Ed_Nombre_3->palette();
    gris.setColor(QPalette::Base, ui_->Pa_Opciones->palette().color(QPalette::Window));
    ui_->Ed_Nombre_3->setPalette(gris);
}

void TFo_Registrar::MuestraFin()
{
    ui_->Label1->setText(QStringLiteral("La instalación ha finalizado"));
    ui_->Label2->setText(QStringLiteral("Su Plantel ha sido registrado en Tizamar XXI"));
    AsignaPagina(ui_->Pa_Datos4);
    ui_->BB_Anterior->setEnabled(true);
    ui_->BB_Siguiente->setEnabled(true);
    ui_->BB_Siguiente->setText(QStringLiteral("&Terminar"));
    ui_->BB_Cancelar->setText(QStringLiteral("Cancelar"));
}

void TFo_Registrar::CreaPaginaPeriodos()
{
    // The page takes the place of the form's empty frame: same parent, geometry and stacking
    QFrame *lugar = ui_->Pa_Periodos;
    periodos_ = new TPa_Periodos(lugar->parentWidget());
    periodos_->setGeometry(lugar->geometry());
    periodos_->stackUnder(lugar);
    periodos_->hide();
    periodos_->VerificaArchivoConectado = [this] { return VerificaArchivoConectado(); };
    ui_->Pa_Periodos = periodos_;
    delete lugar;
    // Made after the window took its colours: the page's controls take them now
    if (mostrado_)
        AplicaEsquemaA(periodos_);
}

void TFo_Registrar::MuestraPeriodos()
{
    if (!periodos_)
        CreaPaginaPeriodos();
    ui_->Label1->setText(QStringLiteral("Registro de periodos"));
    ui_->Label2->setText(QStringLiteral("Registre la estructura de los periodos :"));
    AsignaPagina(periodos_);
    ui_->BB_Anterior->setEnabled(true);
    ui_->BB_Siguiente->setEnabled(true);
    ui_->BB_Siguiente->setText(QStringLiteral("&Terminar"));
    ui_->BB_Cancelar->setText(QStringLiteral("Cancelar"));
    periodos_->MuestraPeriodos();
}

void TFo_Registrar::MuestraPaginaPlantel()
{
    ui_->Pa_Datos2->setEnabled(true);
    MuestraDatosPlantel();
    ui_->Ed_Nombre1->setFocus();
    ui_->BB_Siguiente->setEnabled(true);
}

// ---- Buttons ----

void TFo_Registrar::BB_SiguienteClick()
{
    // Only the database the path box shows leads on
    if (Paso == 1 && !ConectadoALaRuta())
        return;
    if (FlujoConteo())
        SiguienteConteo();
    else
        SiguienteLineal();
}

void TFo_Registrar::BB_AnteriorClick()
{
    if (FlujoConteo())
        AnteriorConteo();
    else
        AnteriorLineal();
}

void TFo_Registrar::SiguienteLineal()
{
    ++Paso;
    switch (Paso) {
    case 2:
        SinDetenerse(this, [this] { GuardaServidores(); });
        // A record that could not be read must not reach the pages: finishing would store
        // empty boxes over it
        if (!CargaDatosPlantel()) {
            Paso = 1;
            return;
        }
        MuestraPaginaPlantel();
        break;
    case 3:
        if (!ValidaDomicilio()) {
            Paso = 2;
            return;
        }
        if (!ValidaGuardables()) {
            Paso = 2;
            return;
        }
        MuestraDatosInstalacion();
        break;
    case 4:
        if (!ValidaRFC() || !ValidaGuardables()) {
            Paso = 3;
            return;
        }
        if (Reg_Parametros.CONTEOALU == 'N') {
            Paso = 5;
            MuestraFin();
        }
        break;
    case 6:
        // The end page stays shown until the window closes: its step number stays with it
        Paso = 5;
        if (Reg_Parametros.CONTEOALU == 'N')
            TerminaAsistente();
        break;
    default: break;
    }
}

void TFo_Registrar::TerminaAsistente()
{
    // A failed save keeps the window on the end page, so nothing typed is lost and
    // "Terminar" can be pressed again
    if (!MotorGuardable(this) || !GrabaDatosPlantel())
        return;
    AjustaLocalShare();
    AjustaTamanoBloque();
    if (ui_->Ch_TzmXXI->isChecked()) {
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
                      .arg(QString::fromLatin1(kProgramaPrincipal), UbicacionArchivos().Suite, ui_->Ch_TzmXXI->text());
            MuestraExcepcion(this, std::runtime_error(texto.toStdString()));
            return;
        }
    }
    Cierra();
}

void TFo_Registrar::AnteriorLineal()
{
    switch (Paso) {
    case 2: MuestraDirectorioDatos(); break;
    case 3: MuestraPaginaPlantel(); break;
    case 5:
        Paso = 4;
        MuestraDatosInstalacion();
        break;
    default: break;
    }
    --Paso;
}

void TFo_Registrar::SiguienteConteo()
{
    switch (Paso) {
    case 1:
        Paso = 2;
        MuestraOpciones();
        break;
    case 2: {
        const int opcion = ui_->RB_Opcion0->isChecked() ? 0 : ui_->RB_Opcion1->isChecked() ? 1 : 2;
        if (opcion == 0) {
            Paso = 3;
            MuestraPaginaPlantel();
            SinDetenerse(this, [this] { GuardaServidores(); });
        } else if (opcion == 1) {
            Paso = 6;
            MuestraPeriodos();
        } else {
            ImprimeReporteEstado();
        }
        ui_->BB_Anterior->setEnabled(false);
        break;
    }
    case 3:
        Paso = 4;
        MuestraDatosInstalacion();
        break;
    case 4:
        if (!ValidaDomicilio()) {
            // The empty field is on the campus page: back to it, the focus on that field
            AnteriorConteo();
            if (QWidget *vacio = DomicilioVacio())
                vacio->setFocus();
            return;
        }
        GuardaConteo();
        break;
    case 6:
        Paso = 2;
        MuestraOpciones();
        break;
    default: break;
    }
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
    Paso = 2;
    MuestraOpciones();
    return true;
}

void TFo_Registrar::AnteriorConteo()
{
    if (Paso == 4) {
        Paso = 3;
        MuestraPaginaPlantel();
        ui_->BB_Anterior->setEnabled(false);
    }
}

void TFo_Registrar::BB_CancelarClick()
{
    if (ConfirmaCancelar(false))
        Cierra();
}

bool TFo_Registrar::ConfirmaCancelar(bool CierreDeVentana)
{
    TFo_Confirme *confirme = Fo_Confirme();
    if (Reg_Parametros.CONTEOALU == 'N')
        return confirme ? confirme->exec() == TFo_Confirme::kSi : CierreDeVentana;
    // The close box on the periods page with a period being added or modified: the edit is
    // not thrown away without a question (the one of "Salir"; no keeps the page as it is)
    const bool editandoPeriodo = Paso == 6 && periodos_ && periodos_->Editando();
    if (Paso == 2 || (CierreDeVentana && (Paso < 3 || Paso > 8 || editandoPeriodo))) {
        if (!confirme)
            return CierreDeVentana;
        confirme->AsignaPregunta(QStringLiteral("¿Desea salir del proceso de instalación?"));
        return confirme->exec() == TFo_Confirme::kSi;
    }
    if (Paso >= 3 && Paso <= 8) {
        Paso = 2;
        MuestraOpciones();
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
    const std::string unidad = UnidadDe(ACp1252(ui_->CB_DirDat->currentText()));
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
    const bool enter = Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter;
    if (enter || Tecla == Qt::Key_Down) {
        if (Paso == 1 || Paso == 3 || Paso == 4)
            focusNextPrevChild(true);
        else if (Paso == 2 && !ComboAbierto(Receptor))
            focusNextPrevChild(true);
    } else if (Tecla == Qt::Key_Up) {
        if (!(Paso == 2 && ComboAbierto(Receptor)))
            focusNextPrevChild(false);
    }
}

void TFo_Registrar::CB_DirDatKeyDown(int Tecla)
{
    if (Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter)
        ui_->BB_Conectar->setFocus();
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
    // The path box also "activates" the entry that matches its text when Enter is typed in it
    // or it loses the focus; only a pick from its list (a click or Enter there) names a server
    if (Objeto == ui_->CB_DirDat->view()->viewport() && Evento->type() == QEvent::MouseButtonRelease)
        eligiendoRuta_ = true;
    else if ((Objeto == ui_->CB_DirDat || Objeto == ui_->CB_DirDat->lineEdit())
             && (Evento->type() == QEvent::KeyPress || Evento->type() == QEvent::FocusOut))
        eligiendoRuta_ = false;
    if (Evento->type() == QEvent::FocusOut) {
        // Leaving a control for another control of this window, not for another window
        const auto razon = static_cast<QFocusEvent *>(Evento)->reason();
        if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason)
            return false;
        if (Objeto == ui_->Ed_AliasServer && ui_->Ed_AliasServer->isEnabled())
            Ed_AliasServerExit();
        else if (Objeto == ui_->Ed_Puesto)
            Ed_PuestoExit();
        return false;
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
        if (combo == ui_->CB_DirDat && enter)
            eligiendoRuta_ = true;
        if (Paso != 2) {
            QTimer::singleShot(0, this, [this, combo, codigo] {
                FormKeyDown(combo, codigo);
                if (combo == ui_->CB_DirDat)
                    CB_DirDatKeyDown(codigo);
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
        if (ui_->BB_Cancelar->isEnabled() && ui_->BB_Cancelar->isVisible())
            ui_->BB_Cancelar->click();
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
    if (receptor == ui_->CB_DirDat)
        CB_DirDatKeyDown(codigo);
    if (receptor == ui_->Co_Pais)
        return Co_PaisKeyDown(codigo);
    // Qt's buttons move the focus with the arrows themselves; here the window alone does
    if ((codigo == Qt::Key_Up || codigo == Qt::Key_Down) && qobject_cast<QAbstractButton *>(receptor))
        return true;
    return false;
}
