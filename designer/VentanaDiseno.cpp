/*
 * Builds and drives the designer's main window around one ModeloDiseno held by value, which the
 * canvas, the property panel and the undo stack all work on. The constructor lays the canvas in a
 * scroll area between two rulers, adds the two docks and builds the menus through CreaAcciones. It
 * then connects the model, the canvas and the scroll bars so that each change refreshes the check
 * list, the rulers, the title or the enabled actions. File commands pass through PuedeCerrar
 * before they replace the template. Each model operation that returns a message hands it to Aviso,
 * and copy and paste use a private vector of labels rather than the system clipboard.
 */
#include "designer/VentanaDiseno.h"

#include "designer/Lienzo.h"
#include "designer/Propiedades.h"
#include "designer/Revision.h"
#include "dialogs/Esquema.h"
#include "dialogs/Fo_MensajePer.h"
#include "platform/Ubicacion.h"
#include "report/VistaPrevia.h"

#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>

namespace disenador {

using reporte::TipoBanda;

namespace {

// Kinds of the message dialog by name (Fo_MensajePer.h)
using namespace mensaje;

// Added to names given without an extension and set as the save dialog's default suffix; the open
// dialog's filter also accepts the lower-case form.
const QString kExtension = QStringLiteral("QR2");

// "Abrir" lists templates by their extension: a name given without one gets it
QString ConExtension(const QString &ruta)
{
    // A path that already has any suffix is kept as given, so "plan.txt" stays "plan.txt".
    if (!QFileInfo(ruta).suffix().isEmpty())
        return ruta;
    // A trailing dot is reused, so both "plan." and "plan" become "plan.QR2" and never
    // "plan..QR2".
    return ruta.endsWith(QLatin1Char('.')) ? ruta + kExtension : ruta + QLatin1Char('.') + kExtension;
}

// Used as the caption of every message box and as the tail of the window title.
const QString kTituloPrograma = QStringLiteral("Diseñador de reportes");

}   // namespace

VentanaDiseno::VentanaDiseno(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("VentanaDiseno"));
    lienzo_ = new Lienzo(&modelo_);
    lienzo_->setObjectName(QStringLiteral("Lienzo"));
    scroll_ = new QScrollArea;
    scroll_->setWidget(lienzo_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    reglaH_ = new Regla(Qt::Horizontal);
    reglaV_ = new Regla(Qt::Vertical);
    auto *centro = new QWidget;
    auto *rejilla = new QGridLayout(centro);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setSpacing(0);
    // The empty widget fills the corner cell where the two rulers meet, so each ruler lines up
    // with the scroll area beside it.
    rejilla->addWidget(new QWidget, 0, 0);
    rejilla->addWidget(reglaH_, 0, 1);
    rejilla->addWidget(reglaV_, 1, 0);
    rejilla->addWidget(scroll_, 1, 1);
    setCentralWidget(centro);

    propiedades_ = new Propiedades(&modelo_, lienzo_);
    auto *dockProp = new QDockWidget(QStringLiteral("Propiedades"), this);
    dockProp->setObjectName(QStringLiteral("DockPropiedades"));
    // The closable feature is left out, so the panel can be moved or floated but never closed.
    dockProp->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto *scrollProp = new QScrollArea;
    scrollProp->setWidget(propiedades_);
    scrollProp->setWidgetResizable(true);
    scrollProp->setMinimumWidth(300);
    dockProp->setWidget(scrollProp);
    addDockWidget(Qt::RightDockWidgetArea, dockProp);

    revision_ = new QListWidget;
    revision_->setObjectName(QStringLiteral("ListaRevision"));
    auto *dockRev = new QDockWidget(QStringLiteral("Revisión para el reporte de estado"), this);
    dockRev->setObjectName(QStringLiteral("DockRevision"));
    dockRev->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dockRev->setWidget(revision_);
    addDockWidget(Qt::RightDockWidgetArea, dockRev);

    CreaAcciones();
    // The first call creates the status bar, so it exists before any zoom or save message is
    // shown.
    statusBar();

    connect(&modelo_, &ModeloDiseno::cambiado, this, [this] {
        ActualizaRevision();
        ActualizaReglas();
    });
    // The modified mark follows the undo stack's clean state, so undoing back to the saved point
    // clears it again.
    connect(modelo_.pila(), &QUndoStack::cleanChanged, this, &VentanaDiseno::ActualizaTitulo);
    connect(lienzo_, &Lienzo::seleccionCambiada, this, &VentanaDiseno::ActualizaAcciones);
    connect(lienzo_, &Lienzo::aviso, this, &VentanaDiseno::Aviso);
    connect(propiedades_, &Propiedades::aviso, this, &VentanaDiseno::Aviso);
    connect(lienzo_, &Lienzo::zoomCambiado, this, [this](double z) {
        // The zoom is a factor: 1.25 shows "Zoom: 125 %".
        statusBar()->showMessage(QStringLiteral("Zoom: %1 %").arg(qRound(z * 100)));
        ActualizaReglas();
    });
    // The canvas moves inside the scroll area when it is resized or centred.
    lienzo_->installEventFilter(this);
    // Scrolling moves the paper under the rulers, and a range change follows a resize of the
    // canvas or the window; both realign the rulers.
    for (QScrollBar *barra : {scroll_->horizontalScrollBar(), scroll_->verticalScrollBar()}) {
        connect(barra, &QScrollBar::valueChanged, this, &VentanaDiseno::ActualizaReglas);
        connect(barra, &QScrollBar::rangeChanged, this, &VentanaDiseno::ActualizaReglas);
    }

    // The connected signals only fire on later changes, so the title, the check list and the
    // actions are filled once here.
    ActualizaTitulo();
    ActualizaRevision();
    ActualizaAcciones();
    resize(1200, 820);
}

void VentanaDiseno::CreaAcciones()
{
    // Adds an action to a menu, sets its shortcut (none by default) and connects it to the given
    // callable. It returns the action so that it can be reused on the tool bar or added to the
    // enable lists.
    const auto accion = [this](QMenu *menu, const QString &texto, auto slot, QKeySequence atajo = {}) {
        auto *a = menu->addAction(texto);
        a->setShortcut(atajo);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenu *archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    auto *nuevo = accion(
        archivo, QStringLiteral("&Nuevo"),
        [this] {
            // PuedeCerrar may save first or be cancelled; the model is reset and the selection
            // cleared only when it returns true.
            if (PuedeCerrar()) {
                modelo_.Nuevo();
                lienzo_->Selecciona({});
                ActualizaTitulo();
            }
        },
        QKeySequence::New);
    auto *abrir = accion(
        archivo, QStringLiteral("&Abrir..."),
        [this] {
            if (!PuedeCerrar())
                return;
            const QString ruta = QFileDialog::getOpenFileName(
                this, QStringLiteral("Abrir plantilla"), QFileInfo(modelo_.ruta()).path(),
                QStringLiteral("Plantillas de reporte (*.QR2 *.qr2);;Todos los archivos (*)"));
            // An empty path means the dialog was cancelled, and then the current template stays
            // open.
            if (!ruta.isEmpty())
                Abre(ruta);
        },
        QKeySequence::Open);
    auto *guardar = accion(
        archivo, QStringLiteral("&Guardar"), [this] { Guarda(); }, QKeySequence::Save);
    accion(
        archivo, QStringLiteral("Guardar &como..."), [this] { GuardaComo(); }, QKeySequence::SaveAs);
    archivo->addSeparator();
    auto *vista = accion(
        archivo, QStringLiteral("&Vista preliminar"), [this] { VistaPreliminar(); },
        QKeySequence(Qt::CTRL | Qt::Key_P));
    archivo->addSeparator();
    accion(
        archivo, QStringLiteral("&Salir"), [this] { close(); }, QKeySequence::Quit);

    QMenu *edicion = menuBar()->addMenu(QStringLiteral("&Edición"));
    // The stack itself enables these actions and names the pending command in their text.
    auto *deshacer = modelo_.pila()->createUndoAction(this, QStringLiteral("Deshacer"));
    deshacer->setShortcut(QKeySequence::Undo);
    auto *rehacer = modelo_.pila()->createRedoAction(this, QStringLiteral("Rehacer"));
    // Both keys users bring from other programs, whatever the platform's own
    QList<QKeySequence> teclasRehacer = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &k : {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        if (!teclasRehacer.contains(k))
            teclasRehacer << k;
    // For example, where the platform's Redo binding is only Ctrl+Shift+Z, Ctrl+Y is appended, so
    // both keys redo.
    rehacer->setShortcuts(teclasRehacer);
    edicion->addAction(deshacer);
    edicion->addAction(rehacer);
    edicion->addSeparator();
    auto *copiar = accion(
        edicion, QStringLiteral("&Copiar"), [this] { Copia(); }, QKeySequence::Copy);
    // Cut is enabled only while labels are selected, so Borra always takes its label branch here
    // and never deletes a band.
    auto *cortar = accion(
        edicion, QStringLiteral("Cor&tar"),
        [this] {
            Copia();
            Borra();
        },
        QKeySequence::Cut);
    // Kept so that paste is enabled only while the private clipboard holds labels.
    pegar_ = accion(
        edicion, QStringLiteral("&Pegar"), [this] { Pega(); }, QKeySequence::Paste);
    auto *duplicar = accion(
        edicion, QStringLiteral("&Duplicar"), [this] { Duplica(); }, QKeySequence(Qt::CTRL | Qt::Key_D));
    auto *borrar = accion(
        edicion, QStringLiteral("&Eliminar"), [this] { Borra(); }, QKeySequence::Delete);
    edicion->addSeparator();
    accion(
        edicion, QStringLiteral("Seleccionar &todo"), [this] { lienzo_->SeleccionaTodo(); }, QKeySequence::SelectAll);
    // These two need at least one selected label; ActualizaAcciones sets their state.
    deEtiquetas_ = {copiar, cortar};

    QMenu *insertar = menuBar()->addMenu(QStringLiteral("&Insertar"));
    auto *etiqueta = accion(
        insertar, QStringLiteral("&Etiqueta"), [this] { AgregaEtiqueta(); }, QKeySequence(Qt::CTRL | Qt::Key_E));
    QMenu *bandas = insertar->addMenu(QStringLiteral("&Banda"));
    for (TipoBanda t : {TipoBanda::Titulo, TipoBanda::Encabezado, TipoBanda::Detalle, TipoBanda::Ciclo,
                        TipoBanda::Resumen, TipoBanda::PiePagina})
        accion(bandas, TextoTipoBanda(t), [this, t] { AgregaBanda(t); });

    QMenu *formato = menuBar()->addMenu(QStringLiteral("&Formato"));
    const struct {
        const char *texto;
        Alineado como;
    } alineados[] = {
        {"Alinear a la &izquierda", Alineado::Izquierda},
        {"Alinear a la &derecha", Alineado::Derecha},
        {"Alinear &arriba", Alineado::Arriba},
        {"Alinear a&bajo", Alineado::Abajo},
        {"Centrar &horizontalmente", Alineado::CentroHorizontal},
        {"Centrar &verticalmente", Alineado::CentroVertical},
    };
    // The value is copied out of the table so that each lambda captures its own alignment.
    for (const auto &a : alineados) {
        const Alineado como = a.como;
        // Alignment and same-size commands need two or more selected labels; any message the model
        // returns is shown.
        deVarias_ << accion(formato, QString::fromUtf8(a.texto),
                            [this, como] { Aviso(modelo_.Alinea(lienzo_->Seleccion(), como)); });
    }
    formato->addSeparator();
    deVarias_ << accion(formato, QStringLiteral("Mismo an&cho"),
                        [this] { Aviso(modelo_.MismoAncho(lienzo_->Seleccion())); });
    deVarias_ << accion(formato, QStringLiteral("Mismo al&to"),
                        [this] { Aviso(modelo_.MismoAlto(lienzo_->Seleccion())); });

    QMenu *ver = menuBar()->addMenu(QStringLiteral("&Ver"));
    // The two steps are reciprocal: 1.25 × 0.8 = 1, so zooming in and then out returns to the same
    // factor.
    auto *acercar = accion(
        ver, QStringLiteral("&Acercar"), [this] { lienzo_->AsignaZoom(lienzo_->Zoom() * 1.25); }, QKeySequence::ZoomIn);
    auto *alejar = accion(
        ver, QStringLiteral("A&lejar"), [this] { lienzo_->AsignaZoom(lienzo_->Zoom() * 0.8); }, QKeySequence::ZoomOut);
    accion(ver, QStringLiteral("Tamaño &real"), [this] { lienzo_->AsignaZoom(1.0); });
    auto *ancho = accion(ver, QStringLiteral("Ajustar al a&ncho"), [this] { AjustaAncho(); });
    auto *pagina = accion(ver, QStringLiteral("&Página completa"), [this] { AjustaPagina(); });
    ver->addSeparator();
    auto *cuadricula = ver->addAction(QStringLiteral("&Cuadrícula (1 mm)"));
    cuadricula->setCheckable(true);
    // The check mark starts from the canvas's current state, and toggling it drives the canvas
    // directly.
    cuadricula->setChecked(lienzo_->Cuadricula());
    connect(cuadricula, &QAction::toggled, lienzo_, &Lienzo::AsignaCuadricula);

    QToolBar *barra = addToolBar(QStringLiteral("Herramientas"));
    barra->setObjectName(QStringLiteral("BarraHerramientas"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The tool bar reuses the menu actions, so enabled state and shortcuts are shared with the
    // menus.
    for (QAction *a : {nuevo, abrir, guardar})
        barra->addAction(a);
    barra->addSeparator();
    barra->addAction(deshacer);
    barra->addAction(rehacer);
    barra->addSeparator();
    for (QAction *a : {etiqueta, duplicar, borrar})
        barra->addAction(a);
    barra->addSeparator();
    for (QAction *a : {acercar, alejar, ancho, pagina})
        barra->addAction(a);
    barra->addSeparator();
    barra->addAction(vista);
}

void VentanaDiseno::ActualizaTitulo()
{
    const QString nombre = modelo_.ruta().isEmpty() ? QStringLiteral("Sin nombre")
                                                    : QFileInfo(modelo_.ruta()).fileName();
    // "[*]" is where Qt shows the modified mark that setWindowModified switches on, as in "Sin
    // nombre* - Diseñador de reportes".
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(nombre, kTituloPrograma));
    setWindowModified(modelo_.modificado());
}

void VentanaDiseno::ActualizaAcciones()
{
    const auto n = lienzo_->Seleccion().size();
    for (QAction *a : deEtiquetas_)
        a->setEnabled(n > 0);
    for (QAction *a : deVarias_)
        a->setEnabled(n > 1);
    // Paste depends only on the clipboard, not on the selection.
    pegar_->setEnabled(!portapapeles_.empty());
}

void VentanaDiseno::ActualizaReglas()
{
    // Where the paper's corner is in the viewport, whatever the scroll position and centring.
    const QPoint esquina = lienzo_->mapTo(this, QPoint(Lienzo::kBorde, Lienzo::kBorde));
    // Each ruler gets the paper corner's offset from the ruler's own origin, both in window
    // coordinates, plus the scale; for example, a corner at x = 150 and a ruler starting at x = 30
    // give 120 pixels.
    reglaH_->Asigna(esquina.x() - reglaH_->mapTo(this, QPoint(0, 0)).x(), lienzo_->PixelesPorMm());
    reglaV_->Asigna(esquina.y() - reglaV_->mapTo(this, QPoint(0, 0)).y(), lienzo_->PixelesPorMm());
}

void VentanaDiseno::ActualizaRevision()
{
    // The list is rebuilt from scratch, so no entry is left over from an earlier check.
    revision_->clear();
    int faltan = 0;
    for (const LineaRevision &l : RevisaReporteEstado(modelo_.reporte())) {
        auto *item = new QListWidgetItem((l.presente ? QStringLiteral("✔ ") : QStringLiteral("✘ Falta: ")) + l.texto);
        item->setForeground(l.presente ? QColor(0x20, 0x80, 0x20) : QColor(0xb0, 0x20, 0x20));
        revision_->addItem(item);
        // Counts the missing items for the tooltip below.
        faltan += l.presente ? 0 : 1;
    }
    revision_->setToolTip(faltan == 0 ? QStringLiteral("La plantilla tiene todo lo que usa el reporte de estado.")
                                      : QStringLiteral("Faltan %1 elementos; la plantilla se puede guardar "
                                                       "de todos modos.")
                                            .arg(faltan));
}

void VentanaDiseno::Aviso(const QString &texto)
{
    // An empty text means the operation succeeded, so callers pass model results here without
    // checking them.
    if (!texto.isEmpty())
        MensajeDlg(texto, kTituloPrograma, kAviso);
}

bool VentanaDiseno::Abre(const QString &ruta)
{
    try {
        modelo_.Abre(ruta);
    } catch (const reporte::ErrorReporte &e) {
        MensajeDlg(e.Mensaje(), kTituloPrograma, kError);
        return false;
    }
    // After a successful open the selection is cleared, because references into the previous
    // template no longer apply.
    lienzo_->Selecciona({});
    ActualizaTitulo();
    return true;
}

bool VentanaDiseno::Guarda()
{
    // A template that was never saved has no path, so the user is asked for one.
    if (modelo_.ruta().isEmpty())
        return GuardaComo();
    // The installed template is read-only: it is saved as the workstation's copy, the one the
    // wizard prints with
    const QString destino = DestinoGuardado(modelo_.ruta());
    // The folder is created and its permissions shared only when the save goes somewhere other
    // than the template's own path.
    if (destino != modelo_.ruta()) {
        const QString carpeta = QFileInfo(destino).absolutePath();
        // mkpath creates any missing parent folders and also succeeds when the folder already
        // exists.
        QDir().mkpath(carpeta);
        CompartePermisos(carpeta);
    }
    try {
        modelo_.Graba(destino);
    } catch (const reporte::ErrorReporte &e) {
        MensajeDlg(e.Mensaje(), kTituloPrograma, kError);
        return false;
    }
    ActualizaTitulo();
    // The check panel informs; it never stops a save.
    statusBar()->showMessage(QStringLiteral("Plantilla guardada en %1").arg(modelo_.ruta()), 5000);
    return true;
}

bool VentanaDiseno::GuardaComo()
{
    QString elegida;
    // When a test sets this callback, its answer replaces the dialog.
    if (pideArchivoGuardar) {
        elegida = pideArchivoGuardar();
    } else {
        QFileDialog dialogo(this, QStringLiteral("Guardar plantilla"), modelo_.ruta(),
                            QStringLiteral("Plantillas de reporte (*.%1)").arg(kExtension));
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog adds it before it asks about replacing a file
        dialogo.setDefaultSuffix(kExtension);
        if (dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
            elegida = dialogo.selectedFiles().constFirst();
    }
    // An empty choice means the user cancelled, and nothing is written.
    if (elegida.isEmpty())
        return false;
    // For example, choosing "plan" gives "plan.QR2", and if that file already exists the user is
    // asked before it is replaced.
    const QString ruta = ConExtension(elegida);
    // A dialog that did not add the extension did not ask about the file that has it either
    if (ruta != elegida && QFileInfo::exists(ruta)
        && MensajeDlg(
               QStringLiteral("El archivo \"%1\" ya existe.\r¿Desea reemplazarlo?").arg(QFileInfo(ruta).fileName()),
               QStringLiteral("Confirme"), kSiNo)
            != kSi)
        return false;
    try {
        modelo_.Graba(ruta);
    } catch (const reporte::ErrorReporte &e) {
        MensajeDlg(e.Mensaje(), kTituloPrograma, kError);
        return false;
    }
    // The title changes because the template now has this path.
    ActualizaTitulo();
    return true;
}

bool VentanaDiseno::PuedeCerrar()
{
    if (!modelo_.modificado())
        return true;
    const QString nombre = modelo_.ruta().isEmpty() ? QStringLiteral("Sin nombre")
                                                    : QFileInfo(modelo_.ruta()).fileName();
    // Yes saves and allows closing only if the save succeeds; No discards the changes; Cancel, or
    // any other answer, keeps the template open.
    const int r = MensajeDlg(QStringLiteral("La plantilla \"%1\" tiene cambios sin guardar.\r"
                                            "¿Desea guardarlos?")
                                 .arg(nombre),
                             QStringLiteral("Confirme"), kSiNoCancelar);
    if (r == kSi)
        return Guarda();
    return r == kNo;
}

bool VentanaDiseno::eventFilter(QObject *objeto, QEvent *e)
{
    // The canvas moves when it is resized or centred, and that shifts the paper under the rulers.
    if (objeto == lienzo_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize))
        ActualizaReglas();
    // The base result is returned, so the filter only watches and never consumes the event.
    return QMainWindow::eventFilter(objeto, e);
}

void VentanaDiseno::closeEvent(QCloseEvent *e)
{
    // Ignoring the event keeps the window open when the user cancels or a save fails.
    if (PuedeCerrar())
        e->accept();
    else
        e->ignore();
}

void VentanaDiseno::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // The colour scheme and the ruler positions are applied after showing, once the widgets have
    // their real sizes and places.
    AplicaEsquema(this);
    ActualizaReglas();
}

void VentanaDiseno::AjustaAncho()
{
    const double ancho = modelo_.reporte().pagina.TamanoMm().width();
    // The usable pixels are the viewport less the border on both sides, the label column and 4
    // pixels of slack.
    const int disponible = scroll_->viewport()->width() - 2 * Lienzo::kBorde - Lienzo::kRotulos - 4;
    // Scales the current zoom so the page width fills that space; for example, 800 px available, a
    // 200 mm page and 2 px/mm give a factor of 800 / 400 = 2.
    lienzo_->AsignaZoom(lienzo_->Zoom() * disponible / (ancho * lienzo_->PixelesPorMm()));
}

void VentanaDiseno::AjustaPagina()
{
    const QSizeF tam = lienzo_->TamanoDibujado() * lienzo_->PixelesPorMm();
    const QSize hay = scroll_->viewport()->size()
        - QSize(2 * Lienzo::kBorde + Lienzo::kRotulos + 4, 2 * Lienzo::kBorde + 4);
    // The smaller ratio makes both sides fit; for example, ratios of 1.5 for width and 0.9 for
    // height give 0.9.
    const double f = std::min(hay.width() / tam.width(), hay.height() / tam.height());
    lienzo_->AsignaZoom(lienzo_->Zoom() * f);
}

void VentanaDiseno::VistaPreliminar()
{
    reporte::Documento doc;
    try {
        // The template is composed with sample data; a composition error is shown and no preview
        // opens.
        doc = ComponeMuestra(modelo_.reporte());
    } catch (const reporte::ErrorReporte &e) {
        MensajeDlg(e.Mensaje(), kTituloPrograma, kError);
        return;
    }
    // The preview takes its colours from the current scheme, one by one.
    const DatosEsquema &s = Esquema();
    reporte::ColoresVista c;
    c.barraVista = ColorQt(s.ColorBarraVista);
    c.activo = ColorQt(s.ColorActivo);
    c.textoActivo = ColorQt(s.ColorTextoActivo);
    c.barra = ColorQt(s.ColorBarra);
    c.texto = ColorQt(s.ColorTexto);
    c.borde = ColorQt(s.ColorBorde);
    c.fondo = ColorQt(s.ColorFondo);
    c.iconos = ColorQt(s.ColorIconos);
    c.iconosActivos = ColorQt(s.ColorIconosActivos);
    auto *vista = new reporte::VistaPrevia(std::move(doc), true, c, this);
    vista->setObjectName(QStringLiteral("VistaMuestra"));
    vista->setWindowTitle(QStringLiteral("Vista preliminar con datos de muestra"));
    // The preview deletes itself when closed, so no pointer to it is kept, and it blocks the whole
    // application while open.
    vista->setAttribute(Qt::WA_DeleteOnClose);
    vista->setWindowModality(Qt::ApplicationModal);
    // Errors raised inside the preview are shown through the program's message dialog, under the
    // preview's own title.
    vista->avisa = [](const QString &titulo, const QString &texto) { MensajeDlg(texto, titulo, kError); };
    connect(vista, &reporte::VistaPrevia::mostrada, vista, [vista] { AplicaEsquema(vista); });
    vista->show();
}

void VentanaDiseno::Copia()
{
    // The clipboard is replaced, not appended to; references the model cannot resolve are skipped.
    portapapeles_.clear();
    for (RefEtiqueta r : lienzo_->Seleccion())
        if (const auto *e = modelo_.Etiqueta(r))
            portapapeles_.push_back(*e);
    // Refreshes the actions so that paste becomes available.
    ActualizaAcciones();
}

void VentanaDiseno::Pega()
{
    std::vector<RefEtiqueta> nuevas;
    // Pastes into the canvas's current band; the references of the new labels come back through
    // the output argument.
    const QString error = modelo_.PegaEtiquetas(lienzo_->BandaActual(), portapapeles_, &nuevas);
    if (!error.isEmpty())
        return Aviso(error);
    // Selecting the pasted labels lets them be moved or aligned at once.
    lienzo_->Selecciona(nuevas);
}

void VentanaDiseno::Borra()
{
    // Selected labels take priority; a band is deleted only when no label is selected.
    if (!lienzo_->Seleccion().empty())
        return Aviso(modelo_.BorraEtiquetas(lienzo_->Seleccion()));
    const int b = lienzo_->BandaSeleccionada();
    // A negative index means no band is selected.
    if (b < 0)
        return;
    const auto &banda = modelo_.reporte().bandas[b];
    // Only a band that still holds labels asks for confirmation; an empty band is deleted at once.
    if (!banda.etiquetas.empty()
        && MensajeDlg(QStringLiteral("¿Desea eliminar la banda \"%1\" con sus %2 etiquetas?")
                          .arg(banda.nombre)
                          .arg(banda.etiquetas.size()),
                      QStringLiteral("Confirme"), 0x04 | 0x20)
            != kSi)
        return;
    Aviso(modelo_.BorraBanda(b));
}

void VentanaDiseno::Duplica()
{
    if (!lienzo_->Seleccion().empty()) {
        std::vector<RefEtiqueta> nuevas;
        const QString error = modelo_.DuplicaEtiquetas(lienzo_->Seleccion(), &nuevas);
        if (!error.isEmpty())
            return Aviso(error);
        // The copies become the selection, in place of the originals.
        return lienzo_->Selecciona(nuevas);
    }
    if (lienzo_->BandaSeleccionada() >= 0) {
        int nueva = -1;
        const QString error = modelo_.DuplicaBanda(lienzo_->BandaSeleccionada(), &nueva);
        if (!error.isEmpty())
            return Aviso(error);
        // The new band is selected with no labels selected.
        lienzo_->Selecciona({}, nueva);
    }
}

void VentanaDiseno::AgregaEtiqueta()
{
    RefEtiqueta nueva;
    // The label is added to the canvas's current band and then becomes the only selection.
    const QString error = modelo_.AgregaEtiqueta(lienzo_->BandaActual(), &nueva);
    if (!error.isEmpty())
        return Aviso(error);
    lienzo_->Selecciona({nueva});
}

void VentanaDiseno::AgregaBanda(TipoBanda tipo)
{
    int nueva = -1;
    // The new band is placed according to the canvas's current band, and its index comes back for
    // selecting it.
    const QString error = modelo_.AgregaBanda(tipo, lienzo_->BandaActual(), &nueva);
    if (!error.isEmpty())
        return Aviso(error);
    lienzo_->Selecciona({}, nueva);
}

}   // namespace disenador
