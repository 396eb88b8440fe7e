// The periods page: its controls, the record buttons, the list moves and the key box. The data
// work is in campus/Periodos.h; this file copies between it and the controls.
#include "wizard/Pa_Periodos.h"

#include "common/Cp1252.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Fo_Ayuda.h"
#include "dialogs/Fo_MensajePer.h"
#include "startup/RelojDeArena.h"
#include "startup/Dm_Sistema.h"
#include "wizard/Generacion.h"
#include "campus/Periodos.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

// The school cycle an entry of either list stands for; its text only shows it
constexpr int kRolCiclo = Qt::UserRole;

bd::Conexion &Datos()
{
    return bd::conexionPlantel();
}

// Lista with one entry per cycle, each holding its cycle. The texts go in at once (one insertion
// for the lot, not one per entry), then each entry takes its cycle
void LlenaCiclos(QListWidget *Lista, const std::vector<CicloEscolar> &Ciclos)
{
    Lista->clear();
    QStringList textos;
    textos.reserve(static_cast<qsizetype>(Ciclos.size()));
    for (const CicloEscolar &c : Ciclos)
        textos << QString::fromStdString(TextoCiclo(c));
    Lista->addItems(textos);
    // The cycle is not shown: no view needs to hear of it, entry by entry
    const QSignalBlocker callado(Lista->model());
    for (int i = 0; i < Lista->count(); ++i)
        Lista->item(i)->setData(kRolCiclo, QVariant::fromValue(Ciclos[static_cast<std::size_t>(i)]));
}

std::vector<CicloEscolar> Ciclos(const QListWidget *Lista)
{
    std::vector<CicloEscolar> ciclos;
    ciclos.reserve(static_cast<std::size_t>(Lista->count()));
    for (int i = 0; i < Lista->count(); ++i)
        ciclos.push_back(Lista->item(i)->data(kRolCiclo).value<CicloEscolar>());
    return ciclos;
}

// Each selected entry of Origen goes to the end of Destino (neither list is sorted). Destino
// keeps the entry the user had selected there; Origen is left with none, rather than with the
// neighbour the view would pick
void MueveSeleccion(QListWidget *Origen, QListWidget *Destino)
{
    for (QListWidgetItem *item : Origen->selectedItems())
        Destino->addItem(Origen->takeItem(Origen->row(item)));
    Origen->clearSelection();
}

void MueveTodos(QListWidget *Origen, QListWidget *Destino)
{
    while (Origen->count() > 0)
        Destino->addItem(Origen->takeItem(0));
}

void Mayusculas(QLineEdit *Caja)
{
    QObject::connect(Caja, &QLineEdit::textEdited, Caja, [Caja](const QString &t) {
        const int cursor = Caja->cursorPosition();
        Caja->setText(t.toUpper());
        Caja->setCursorPosition(cursor);
    });
}

}   // namespace

TPa_Periodos::TPa_Periodos(QWidget *parent) : PaginaAsistente(parent)
{
    ui_.setupUi(this);
    Ui::Pa_Periodos &p = ui_;
    if (Dm_Sistema) {
        for (BotonGlow *b : {p.BB_Agregar, p.BB_Eliminar, p.BB_Modificar, p.BB_Grabar, p.BB_Cancel, p.BB_Buscar,
                             p.BB_Derecha, p.BB_TodosDerecha, p.BB_Izquierda, p.BB_TodosIzquierda})
            b->AsignaImagenes(&Dm_Sistema->Png_Ejecuta, &Dm_Sistema->Png_EjecutaHot, &Dm_Sistema->Png_EjecutaDisabled);
    }
    // Grey boxes: shown, never edited
    for (QLineEdit *e : {p.Ed_Status, p.Ed_FechaStatus, p.Ed_HoraStatus}) {
        QPalette gris = e->palette();
        // The system's face, not the scheme's background: the page may be made after the scheme
        gris.setColor(QPalette::Base, QApplication::palette(this).color(QPalette::Window));
        e->setPalette(gris);
    }
    // No more than the columns hold (maxLength in the form); typed in capitals
    p.Ed_PeriodoClave->setMaxLength(kLargoClavePeriodo);
    p.Ed_PeriodoDescripcion->setMaxLength(kLargoDescripcionPeriodo);
    Mayusculas(p.Ed_PeriodoClave);
    Mayusculas(p.Ed_PeriodoDescripcion);

    connect(p.BB_Agregar, &QPushButton::clicked, this, Protegido(this, &TPa_Periodos::BB_AgregarClick));
    connect(p.BB_Modificar, &QPushButton::clicked, this, Protegido(this, &TPa_Periodos::BB_ModificarClick));
    connect(p.BB_Grabar, &QPushButton::clicked, this, Protegido(this, &TPa_Periodos::BB_GrabarClick));
    connect(p.BB_Cancel, &QPushButton::clicked, this, Protegido(this, &TPa_Periodos::BB_CancelClick));
    connect(p.BB_Eliminar, &QPushButton::clicked, this, Protegido(this, &TPa_Periodos::BB_EliminarClick));
    connect(p.BB_Buscar, &QPushButton::clicked, this, Protegido(this, &TPa_Periodos::BB_BuscarClick));
    connect(p.BB_Derecha, &QPushButton::clicked, this, Protegido(this, &TPa_Periodos::BB_DerechaClick));
    connect(p.BB_TodosDerecha, &QPushButton::clicked, this, Protegido(this, &TPa_Periodos::BB_TodosDerechaClick));
    connect(p.BB_Izquierda, &QPushButton::clicked, this, Protegido(this, &TPa_Periodos::BB_IzquierdaClick));
    connect(p.BB_TodosIzquierda, &QPushButton::clicked, this, Protegido(this, &TPa_Periodos::BB_TodosIzquierdaClick));
    connect(p.LB_Ciclos, &QListWidget::doubleClicked, this, Protegido(this, &TPa_Periodos::LB_CiclosDblClick));
    connect(p.LB_Periodo, &QListWidget::doubleClicked, this, Protegido(this, &TPa_Periodos::LB_PeriodoDblClick));
    connect(p.BB_GenerarPeriodos, &QPushButton::clicked, this, Protegido(this, &TPa_Periodos::BB_GenerarPeriodosClick));

    p.LB_Ciclos->viewport()->installEventFilter(this);
    p.LB_Periodo->viewport()->installEventFilter(this);
    p.LB_Ciclos->installEventFilter(this);
    p.LB_Periodo->installEventFilter(this);
    p.Ed_PeriodoClave->installEventFilter(this);
    ModoPeriodo(false);
}

TPa_Periodos::~TPa_Periodos() = default;

bool TPa_Periodos::eventFilter(QObject *Objeto, QEvent *Evento)
{
    bool consumido = false;
    Protege(this, [&] { consumido = FiltraEvento(Objeto, Evento); });
    return consumido;
}

bool TPa_Periodos::FiltraEvento(QObject *Objeto, QEvent *Evento)
{
    // Both lists accept a drop from anywhere; the drop performs the move of its target list
    const bool deCiclos = Objeto == ui_.LB_Ciclos->viewport();
    if (deCiclos || Objeto == ui_.LB_Periodo->viewport()) {
        switch (Evento->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            static_cast<QDropEvent *>(Evento)->setDropAction(Qt::CopyAction);
            Evento->accept();
            return true;
        case QEvent::Drop: {
            // Copy, never Move: the source list must not take the entry out by itself
            auto *soltar = static_cast<QDropEvent *>(Evento);
            soltar->setDropAction(Qt::CopyAction);
            soltar->accept();
            if (deCiclos)
                LB_CiclosDragDrop();
            else
                LB_PeriodoDragDrop();
            return true;
        }
        default: return false;
        }
    }
    // For the keyboard: Enter or Space on an entry moves it as a double click does
    if ((Objeto == ui_.LB_Ciclos || Objeto == ui_.LB_Periodo) && Evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(Evento)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter && tecla != Qt::Key_Space)
            return false;
        auto *lista = static_cast<QListWidget *>(Objeto);
        // The entry the keyboard is on: a list takes the focus on an entry without selecting it
        if (QListWidgetItem *item = lista->currentItem())
            item->setSelected(true);
        if (lista == ui_.LB_Ciclos)
            LB_CiclosDblClick();
        else
            LB_PeriodoDblClick();
        return true;
    }
    if (Objeto == ui_.Ed_PeriodoClave) {
        if (Evento->type() == QEvent::KeyPress)
            Ed_PeriodoClaveKeyDown(static_cast<QKeyEvent *>(Evento)->key());
        else if (Evento->type() == QEvent::FocusOut) {
            const auto razon = static_cast<QFocusEvent *>(Evento)->reason();
            if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
                Ed_PeriodoClaveExit(QApplication::focusWidget());
        }
    }
    return false;
}

bool TPa_Periodos::ArchivoConectado() const
{
    return !CompruebaArchivo || CompruebaArchivo();
}

void TPa_Periodos::MuestraPeriodos()
{
    BB_CancelClick();
}

bool TPa_Periodos::Editando() const
{
    return ui_.BB_Grabar->isEnabled();
}

void TPa_Periodos::CargaCiclosDisponibles()
{
    RelojDeArena reloj;
    LlenaCiclos(ui_.LB_Ciclos, ::CiclosDisponibles(Datos()));
}

void TPa_Periodos::AbrePeriodo(const QString &Clave)
{
    Ui::Pa_Periodos &p = ui_;
    const auto periodo = LeePeriodo(Datos(), ACp1252(Clave));
    periodoLeido_ = periodo ? std::make_shared<const Periodo>(*periodo) : nullptr;
    if (!periodo) {
        BB_AgregarClick();
        p.Ed_Status->clear();
        p.Ed_FechaStatus->clear();
        p.Ed_HoraStatus->clear();
        return;
    }
    p.Ed_Status->setText(TextoStatusPeriodo(periodo->Status));
    p.Ed_FechaStatus->setText(periodo->Fecha ? TextoFechaPeriodo(*periodo->Fecha) : QString());
    p.Ed_HoraStatus->setText(periodo->Hora ? TextoHoraPeriodo(*periodo->Hora) : QString());
    p.Ed_PeriodoClave->setText(DeCp1252(periodo->Clave));
    p.Ed_PeriodoDescripcion->setText(DeCp1252(periodo->Descripcion));
    LlenaCiclos(p.LB_Periodo, periodo->Ciclos);
}

bool TPa_Periodos::ExistePeriodo()
{
    return ::ExistePeriodo(Datos(), ClavePeriodoEscrita());
}

std::string TPa_Periodos::ClavePeriodoEscrita()
{
    QLineEdit *caja = ui_.Ed_PeriodoClave;
    // A key being modified stays as stored: trimming it would save the period under another key
    if (!caja->isEnabled())
        return ACp1252(caja->text());
    const std::string clave = ClaveEscrita(ACp1252(caja->text()));
    // The box shows the key that will be checked and stored
    if (DeCp1252(clave) != caja->text())
        caja->setText(DeCp1252(clave));
    return clave;
}

TPa_Periodos::FinGrabacion TPa_Periodos::GrabaPeriodo()
{
    if (!ArchivoConectado())
        return FinGrabacion::SinGrabar;
    Ui::Pa_Periodos &p = ui_;
    Periodo periodo;
    periodo.Clave = ClavePeriodoEscrita();
    periodo.Descripcion = ACp1252(p.Ed_PeriodoDescripcion->text());
    periodo.Ciclos = Ciclos(p.LB_Periodo);
    p.Ed_Status->setText(TextoStatusPeriodo(0));
    try {
        RelojDeArena reloj;
        const std::optional<Periodo> leido = periodoLeido_ ? std::optional<Periodo>(*periodoLeido_) : std::nullopt;
        ::GrabaPeriodo(Datos(), Dm_Sistema->SP_Ejecuta, periodo, AhoraFechaHora(), &leido);
    } catch (const PeriodoCambiado &e) {
        MensajeInfo(QString::fromUtf8(e.what()));
        return MuestraPeriodoGuardado(periodo.Clave) ? FinGrabacion::MuestraGuardado : FinGrabacion::SinGrabar;
    } catch (const std::exception &e) {
        QString texto = TextoErrorActualizar(e);
        // A cycle another station put in its period meanwhile: which one, and where
        const auto *motor = dynamic_cast<const bd::Error *>(&e);
        bool ocupado = false;
        if (motor == nullptr || !bd::EsFallaDeArchivo(*motor)) {
            try {
                if (const auto otro = CicloEnOtroPeriodo(Datos(), periodo)) {
                    texto += QStringLiteral("\rEl ciclo %1 ya está en el periodo %2.")
                                 .arg(QString::fromStdString(TextoCiclo(otro->first)), DeCp1252(otro->second));
                    ocupado = true;
                }
            } catch (const std::exception &) {
                // the notice alone, as before
            }
        }
        MensajeInfo(texto);
        if (ocupado && MuestraPeriodoGuardado(periodo.Clave))
            return FinGrabacion::MuestraGuardado;
        // Nothing known to be stored (a lost connection, a failing disk): what was typed stays
        // in edit mode, to be saved again or cancelled
        return FinGrabacion::SinGrabar;
    }
    // Stored; a reload that fails is reported as the save's other steps are, and the page
    // still returns to browse mode
    try {
        RelojDeArena reloj;
        AbrePeriodo(DeCp1252(periodo.Clave));
    } catch (const std::exception &) {
        MensajeInfo(QStringLiteral("Error al actualizar el registro !"));
    }
    return FinGrabacion::Grabado;
}

bool TPa_Periodos::MuestraPeriodoGuardado(const std::string &Clave)
{
    // After a refused save the page shows what is stored, not what was refused
    try {
        RelojDeArena reloj;
        CargaCiclosDisponibles();
        AbrePeriodo(DeCp1252(Clave));
    } catch (const std::exception &) {
        // the refusal has been told; the page keeps what it had
        return false;
    }
    return true;
}

bool TPa_Periodos::BorraPeriodo()
{
    if (!ArchivoConectado())
        return false;
    try {
        RelojDeArena reloj;
        ::BorraPeriodo(Datos(), Dm_Sistema->SP_Ejecuta, ACp1252(ui_.Ed_PeriodoClave->text()));
    } catch (const std::exception &) {
        MensajeInfo(QStringLiteral("Error al eliminar el registro !"));
        return false;
    }
    return true;
}

void TPa_Periodos::BuscaPeriodo()
{
    ::MuestraAyuda(QStringLiteral("Ayuda de Periodos"), "PERIODOSCONTEO",
                   [this](const bd::Consulta &Q) { PeriodoElegido(Q); });
}

void TPa_Periodos::PeriodoElegido(const bd::Consulta &Q)
{
    AbrePeriodo(DeCp1252(Q.campo("Clave").comoTexto()));
}

void TPa_Periodos::ModoPeriodo(bool Edicion)
{
    Ui::Pa_Periodos &p = ui_;
    for (QWidget *c : std::initializer_list<QWidget *>{p.Ed_PeriodoClave, p.Ed_PeriodoDescripcion, p.LB_Ciclos,
                                                       p.LB_Periodo, p.BB_Derecha, p.BB_TodosDerecha, p.BB_Izquierda,
                                                       p.BB_TodosIzquierda, p.BB_Grabar, p.BB_Cancel})
        c->setEnabled(Edicion);
    for (QWidget *c : std::initializer_list<QWidget *>{p.BB_Eliminar, p.BB_Agregar, p.BB_Modificar})
        c->setEnabled(!Edicion);
    p.BB_Buscar->setEnabled(true);
    p.BB_GenerarPeriodos->setEnabled(true);
}

// ---- Record buttons ----

void TPa_Periodos::BB_AgregarClick()
{
    Ui::Pa_Periodos &p = ui_;
    periodoLeido_.reset();   // a new period: none stored under its key is what was read
    p.Ed_PeriodoClave->clear();
    p.Ed_PeriodoDescripcion->clear();
    p.LB_Ciclos->clear();
    p.LB_Periodo->clear();
    const bd::FechaHora ahora = AhoraFechaHora();
    p.Ed_Status->setText(TextoStatusPeriodo(0));
    p.Ed_FechaStatus->setText(TextoFechaPeriodo(ahora));
    p.Ed_HoraStatus->setText(TextoHoraPeriodo(ahora));
    CargaCiclosDisponibles();
    ModoPeriodo(true);
    p.Ed_PeriodoClave->setFocus();
}

void TPa_Periodos::BB_ModificarClick()
{
    CargaCiclosDisponibles();
    ModoPeriodo(true);
    ui_.Ed_PeriodoClave->setEnabled(false);
    ui_.Ed_PeriodoDescripcion->setFocus();
}

void TPa_Periodos::BB_GrabarClick()
{
    Ui::Pa_Periodos &p = ui_;
    // Only an empty text is refused: blanks are a key
    if (p.Ed_PeriodoClave->text().isEmpty()) {
        MensajeInfo(QStringLiteral("la clave del periodo esta en blanco ! "));
        if (p.Ed_PeriodoClave->isEnabled())
            p.Ed_PeriodoClave->setFocus();
        return;
    }
    // Browse mode only when the page shows what is stored (and is still the page shown)
    if (GrabaPeriodo() != FinGrabacion::SinGrabar && isVisible())
        ModoPeriodo(false);
}

void TPa_Periodos::BB_CancelClick()
{
    CargaCiclosDisponibles();
    AbrePeriodo(ui_.Ed_PeriodoClave->text());
    ModoPeriodo(false);
}

void TPa_Periodos::BB_EliminarClick()
{
    if (MensajeDlg(QStringLiteral("¿Desea borrar el registro actual?"), QStringLiteral("Confirme"),
                   mensaje::kSiNoPorDefectoNo)
        == mensaje::kNo)
        return;
    if (!BorraPeriodo() && !isVisible())
        return;   // the connection was closed: the connect step is shown
    AbrePeriodo(ui_.Ed_PeriodoClave->text());
}

void TPa_Periodos::BB_BuscarClick()
{
    BuscaPeriodo();
    BB_CancelClick();
}

// "Generar periodos por ciclo admvo.": the generator of Generacion.h, then the page in its
// new-period state whatever the outcome
void TPa_Periodos::BB_GenerarPeriodosClick()
{
    if (!ArchivoConectado())
        return;
    GeneraPeriodosConfirmando([this] { BB_AgregarClick(); });
}

// ---- List moves ----

void TPa_Periodos::BB_DerechaClick()
{
    MueveSeleccion(ui_.LB_Ciclos, ui_.LB_Periodo);
}

void TPa_Periodos::BB_TodosDerechaClick()
{
    MueveTodos(ui_.LB_Ciclos, ui_.LB_Periodo);
    ui_.LB_Periodo->setFocus();
}

void TPa_Periodos::BB_IzquierdaClick()
{
    MueveSeleccion(ui_.LB_Periodo, ui_.LB_Ciclos);
}

void TPa_Periodos::BB_TodosIzquierdaClick()
{
    MueveTodos(ui_.LB_Periodo, ui_.LB_Ciclos);
}

void TPa_Periodos::LB_CiclosDblClick()
{
    BB_DerechaClick();
}

void TPa_Periodos::LB_PeriodoDblClick()
{
    BB_IzquierdaClick();
}

void TPa_Periodos::LB_CiclosDragDrop()
{
    BB_IzquierdaClick();
}

void TPa_Periodos::LB_PeriodoDragDrop()
{
    BB_DerechaClick();
}

// ---- Key box ----

void TPa_Periodos::Ed_PeriodoClaveExit(QWidget *Destino)
{
    Ui::Pa_Periodos &p = ui_;
    if (Destino == p.BB_Agregar || Destino == p.BB_Cancel)
        return;
    if (!p.Ed_PeriodoClave->isEnabled() || !isVisible())
        return;
    if (ExistePeriodo()) {
        MensajeInfo(QStringLiteral("El periodo ya esta registrado !"));
        p.Ed_PeriodoClave->setFocus();
    }
}

void TPa_Periodos::Ed_PeriodoClaveKeyDown(int Tecla)
{
    if (Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter)
        ui_.Ed_PeriodoDescripcion->setFocus();
}
