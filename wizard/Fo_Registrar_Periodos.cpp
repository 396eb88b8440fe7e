// The periods page: a period's key, description and cycles, moved between the list of
// available cycles and the period's own list, and the record buttons. The data work is in
// Periodos.h; this file copies between it and the controls.
#include "wizard/Fo_Registrar.h"

#include "wizard/UiRegistrar.h"
#include "ui_Fo_Registrar_Periodos.h"

#include "common/Cp1252.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Esquema.h"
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

#include <functional>

namespace {

// Events of a few controls of the page, without touching the window's own filter
class FiltroPagina : public QObject {
public:
    using Manejador = std::function<bool(QObject *, QEvent *)>;
    FiltroPagina(QObject *Padre, Manejador M) : QObject(Padre), manejador_(std::move(M)) {}

protected:
    bool eventFilter(QObject *Objeto, QEvent *Evento) override
    {
        bool consumido = false;
        Protege(parent(), [&] { consumido = manejador_(Objeto, Evento); });
        return consumido;
    }

private:
    Manejador manejador_;
};

bd::Conexion &Datos()
{
    return bd::conexionPlantel();
}

QStringList Entradas(const QListWidget *Lista)
{
    QStringList textos;
    for (int i = 0; i < Lista->count(); ++i)
        textos << Lista->item(i)->text();
    return textos;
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

Ui::Pa_Periodos *TFo_Registrar::uiPeriodos()
{
    if (!uiPeriodos_) {
        CreaPaginaPeriodos();
        // Made after the window took its colours: the page's controls take them now
        if (mostrado_)
            AplicaEsquemaA(ui_->Pa_Periodos);
    }
    return uiPeriodos_.get();
}

void TFo_Registrar::CreaPaginaPeriodos()
{
    uiPeriodos_ = std::make_unique<Ui::Pa_Periodos>();
    Ui::Pa_Periodos &p = *uiPeriodos_;
    p.setupUi(ui_->Pa_Periodos);
    if (Dm_Sistema) {
        for (BotonGlow *b : {p.BB_Agregar, p.BB_Eliminar, p.BB_Modificar, p.BB_Grabar, p.BB_Cancel, p.BB_Buscar,
                             p.BB_Derecha, p.BB_TodosDerecha, p.BB_Izquierda, p.BB_TodosIzquierda})
            b->AsignaImagenes(&Dm_Sistema->Png_Ejecuta, &Dm_Sistema->Png_EjecutaHot, &Dm_Sistema->Png_EjecutaDisabled);
    }
    // Grey boxes: shown, never edited
    for (QLineEdit *e : {p.Ed_Status, p.Ed_FechaStatus, p.Ed_HoraStatus}) {
        QPalette gris = e->palette();
        // The system's face, not the scheme's background: the page may be made after the scheme
        gris.setColor(QPalette::Base, QApplication::palette(ui_->Pa_Periodos).color(QPalette::Window));
        e->setPalette(gris);
    }
    // No more than the columns hold (maxLength in the form); typed in capitals
    p.Ed_PeriodoClave->setMaxLength(kLargoClavePeriodo);
    p.Ed_PeriodoDescripcion->setMaxLength(kLargoDescripcionPeriodo);
    Mayusculas(p.Ed_PeriodoClave);
    Mayusculas(p.Ed_PeriodoDescripcion);

    connect(p.BB_Agregar, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_AgregarClick));
    connect(p.BB_Modificar, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_ModificarClick));
    connect(p.BB_Grabar, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_GrabarClick));
    connect(p.BB_Cancel, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_CancelClick));
    connect(p.BB_Eliminar, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_EliminarClick));
    connect(p.BB_Buscar, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_BuscarClick));
    connect(p.BB_Derecha, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_DerechaClick));
    connect(p.BB_TodosDerecha, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_TodosDerechaClick));
    connect(p.BB_Izquierda, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_IzquierdaClick));
    connect(p.BB_TodosIzquierda, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_TodosIzquierdaClick));
    connect(p.LB_Ciclos, &QListWidget::doubleClicked, this, Protegido(this, &TFo_Registrar::LB_CiclosDblClick));
    connect(p.LB_Periodo, &QListWidget::doubleClicked, this, Protegido(this, &TFo_Registrar::LB_PeriodoDblClick));
    connect(p.BB_GenerarPeriodos, &QPushButton::clicked, this,
            Protegido(this, &TFo_Registrar::BB_GenerarPeriodosClick));

    auto *filtro = new FiltroPagina(this, [this](QObject *Objeto, QEvent *Evento) {
        Ui::Pa_Periodos &q = *uiPeriodos_;
        // Both lists accept a drop from anywhere; the drop performs the move of its target list
        const bool deCiclos = Objeto == q.LB_Ciclos->viewport();
        if (deCiclos || Objeto == q.LB_Periodo->viewport()) {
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
        if (Objeto == q.Ed_PeriodoClave) {
            if (Evento->type() == QEvent::KeyPress)
                Ed_PeriodoClaveKeyDown(static_cast<QKeyEvent *>(Evento)->key());
            else if (Evento->type() == QEvent::FocusOut) {
                const auto razon = static_cast<QFocusEvent *>(Evento)->reason();
                if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
                    Ed_PeriodoClaveExit(QApplication::focusWidget());
            }
        }
        return false;
    });
    filtroPeriodos_ = filtro;
    p.LB_Ciclos->viewport()->installEventFilter(filtro);
    p.LB_Periodo->viewport()->installEventFilter(filtro);
    p.Ed_PeriodoClave->installEventFilter(filtro);
    ModoPeriodo(false);
}

void TFo_Registrar::MuestraPeriodos()
{
    uiPeriodos();
    ui_->Label1->setText(QStringLiteral("Registro de periodos"));
    ui_->Label2->setText(QStringLiteral("Registre la estructura de los periodos :"));
    AsignaPagina(ui_->Pa_Periodos);
    ui_->BB_Anterior->setEnabled(true);
    ui_->BB_Siguiente->setEnabled(true);
    ui_->BB_Siguiente->setText(QStringLiteral("&Terminar"));
    ui_->BB_Cancelar->setText(QStringLiteral("Cancelar"));
    BB_CancelClick();
}

void TFo_Registrar::CargaCiclosDisponibles()
{
    RelojDeArena reloj;
    QListWidget *lista = uiPeriodos()->LB_Ciclos;
    lista->clear();
    const auto ciclos = ::CiclosDisponibles(Datos());
    QStringList textos;
    textos.reserve(static_cast<qsizetype>(ciclos.size()));
    for (const CicloEscolar &c : ciclos)
        textos << QString::fromStdString(TextoCiclo(c));
    lista->addItems(textos);
}

void TFo_Registrar::AbrePeriodo(const QString &Clave)
{
    Ui::Pa_Periodos &p = *uiPeriodos();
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
    p.LB_Periodo->clear();
    for (const CicloEscolar &c : periodo->Ciclos)
        p.LB_Periodo->addItem(QString::fromStdString(TextoCiclo(c)));
}

bool TFo_Registrar::ExistePeriodo()
{
    return ::ExistePeriodo(Datos(), ClavePeriodoEscrita());
}

std::string TFo_Registrar::ClavePeriodoEscrita()
{
    QLineEdit *caja = uiPeriodos()->Ed_PeriodoClave;
    // A key being modified stays as stored: trimming it would save the period under another key
    if (!caja->isEnabled())
        return ACp1252(caja->text());
    const std::string clave = ClaveEscrita(ACp1252(caja->text()));
    // The box shows the key that will be checked and stored
    if (DeCp1252(clave) != caja->text())
        caja->setText(DeCp1252(clave));
    return clave;
}

TFo_Registrar::FinGrabacion TFo_Registrar::GrabaPeriodo()
{
    if (!VerificaArchivoConectado())
        return FinGrabacion::SinGrabar;
    Ui::Pa_Periodos &p = *uiPeriodos();
    Periodo periodo;
    periodo.Clave = ClavePeriodoEscrita();
    periodo.Descripcion = ACp1252(p.Ed_PeriodoDescripcion->text());
    for (const QString &entrada : Entradas(p.LB_Periodo))
        periodo.Ciclos.push_back(CicloDeTexto(entrada.toStdString()));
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

bool TFo_Registrar::MuestraPeriodoGuardado(const std::string &Clave)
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

bool TFo_Registrar::BorraPeriodo()
{
    if (!VerificaArchivoConectado())
        return false;
    try {
        RelojDeArena reloj;
        ::BorraPeriodo(Datos(), Dm_Sistema->SP_Ejecuta, ACp1252(uiPeriodos()->Ed_PeriodoClave->text()));
    } catch (const std::exception &) {
        MensajeInfo(QStringLiteral("Error al eliminar el registro !"));
        return false;
    }
    return true;
}

void TFo_Registrar::BuscaPeriodo()
{
    ::MuestraAyuda(QStringLiteral("Ayuda de Periodos"), "PERIODOSCONTEO",
                   [this](const bd::Consulta &Q) { PeriodoElegido(Q); });
}

void TFo_Registrar::PeriodoElegido(const bd::Consulta &Q)
{
    AbrePeriodo(DeCp1252(Q.campo("Clave").comoTexto()));
}

void TFo_Registrar::ModoPeriodo(bool Edicion)
{
    Ui::Pa_Periodos &p = *uiPeriodos();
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

void TFo_Registrar::BB_AgregarClick()
{
    Ui::Pa_Periodos &p = *uiPeriodos();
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

void TFo_Registrar::BB_ModificarClick()
{
    Ui::Pa_Periodos &p = *uiPeriodos();
    CargaCiclosDisponibles();
    ModoPeriodo(true);
    p.Ed_PeriodoClave->setEnabled(false);
    p.Ed_PeriodoDescripcion->setFocus();
}

void TFo_Registrar::BB_GrabarClick()
{
    Ui::Pa_Periodos &p = *uiPeriodos();
    // Only an empty text is refused: blanks are a key
    if (p.Ed_PeriodoClave->text().isEmpty()) {
        MensajeInfo(QStringLiteral("la clave del periodo esta en blanco ! "));
        if (p.Ed_PeriodoClave->isEnabled())
            p.Ed_PeriodoClave->setFocus();
        return;
    }
    // Browse mode only when the page shows what is stored
    if (GrabaPeriodo() != FinGrabacion::SinGrabar && paso_ == paso::Periodos)
        ModoPeriodo(false);
}

void TFo_Registrar::BB_CancelClick()
{
    CargaCiclosDisponibles();
    AbrePeriodo(uiPeriodos()->Ed_PeriodoClave->text());
    ModoPeriodo(false);
}

void TFo_Registrar::BB_EliminarClick()
{
    if (MensajeDlg(QStringLiteral("¿Desea borrar el registro actual?"), QStringLiteral("Confirme"),
                   mensaje::kSiNoPorDefectoNo)
        == mensaje::kNo)
        return;
    if (!BorraPeriodo() && paso_ != paso::Periodos)
        return;   // the connection was closed: the connect step is shown
    AbrePeriodo(uiPeriodos()->Ed_PeriodoClave->text());
}

void TFo_Registrar::BB_BuscarClick()
{
    BuscaPeriodo();
    BB_CancelClick();
}

// ---- List moves ----

void TFo_Registrar::BB_DerechaClick()
{
    MueveSeleccion(uiPeriodos()->LB_Ciclos, uiPeriodos()->LB_Periodo);
}

void TFo_Registrar::BB_TodosDerechaClick()
{
    MueveTodos(uiPeriodos()->LB_Ciclos, uiPeriodos()->LB_Periodo);
    uiPeriodos()->LB_Periodo->setFocus();
}

void TFo_Registrar::BB_IzquierdaClick()
{
    MueveSeleccion(uiPeriodos()->LB_Periodo, uiPeriodos()->LB_Ciclos);
}

void TFo_Registrar::BB_TodosIzquierdaClick()
{
    MueveTodos(uiPeriodos()->LB_Periodo, uiPeriodos()->LB_Ciclos);
}

void TFo_Registrar::LB_CiclosDblClick()
{
    BB_DerechaClick();
}

void TFo_Registrar::LB_PeriodoDblClick()
{
    BB_IzquierdaClick();
}

void TFo_Registrar::LB_CiclosDragDrop()
{
    BB_IzquierdaClick();
}

void TFo_Registrar::LB_PeriodoDragDrop()
{
    BB_DerechaClick();
}

// ---- Key box ----

void TFo_Registrar::Ed_PeriodoClaveExit(QWidget *Destino)
{
    Ui::Pa_Periodos &p = *uiPeriodos();
    if (Destino == p.BB_Agregar || Destino == p.BB_Cancel)
        return;
    if (!p.Ed_PeriodoClave->isEnabled() || !ui_->Pa_Periodos->isVisible())
        return;
    if (ExistePeriodo()) {
        MensajeInfo(QStringLiteral("El periodo ya esta registrado !"));
        p.Ed_PeriodoClave->setFocus();
    }
}

void TFo_Registrar::Ed_PeriodoClaveKeyDown(int Tecla)
{
    if (Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter)
        uiPeriodos()->Ed_PeriodoDescripcion->setFocus();
}
