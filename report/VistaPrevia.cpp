/*
 * Shows a composed report document in a main window and lets the user page through it, zoom, print
 * it and export it. A QPrintPreviewWidget draws the pages by having ImprimeDocumento paint the
 * document onto a PDF-format printer, so no real printer is needed. One set of QActions drives
 * both a plain tool bar and, when conEstilo is set, a coloured ribbon. Every page spin box, page
 * total label and zoom box is registered in paginas_, totales_ and zooms_, so ActualizaEstado can
 * bring every copy in line after each change. Errors from printing and exporting are shown through
 * the avisa callback, and export paths come from pideArchivo; the constructor assigns both.
 */
#include "report/VistaPrevia.h"

#include "report/Pintor.h"
#include "startup/RelojDeArena.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace reporte {

namespace {

// Zoom factors are fractions of the natural size; each Acerca multiplies by 1.25 (1.0 → 1.25 →
// 1.5625), and every factor set is clamped to 0.1–8.0.
constexpr double kZoomMinimo = 0.1, kZoomMaximo = 8.0, kPasoZoom = 1.25;
// Percentages offered in each zoom box; the item data stores them as factors, so 25 becomes 0.25.
const int kZooms[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

QPixmap PixmapDe(const QString &nombre, int lado, const QColor &color)
{
    // The SVG is rendered to fill a transparent square of lado pixels and then recoloured, so each
    // icon size is drawn sharp instead of being scaled from one bitmap.
    QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/reporte/iconos/%1.svg").arg(nombre));
    QPainter p(&img);
    svg.render(&p);
    p.end();
    return QPixmap::fromImage(TineImagen(img, color));
}

// Normal pictures in one colour, the ones under the mouse in another; the disabled ones are
// left to the style, as the colour scheme leaves them untinted.
QIcon IconoDe(const QString &nombre, const QColor &normal, const QColor &activo)
{
    QIcon icono;
    // Each size is added for the Normal and Active modes, so Qt can pick the nearest picture for
    // buttons from 16 to 64 pixels.
    for (int lado : {16, 24, 32, 48, 64}) {
        icono.addPixmap(PixmapDe(nombre, lado, normal), QIcon::Normal);
        icono.addPixmap(PixmapDe(nombre, lado, activo), QIcon::Active);
    }
    return icono;
}

QString Css(const QColor &c)
{
    // HexRgb drops alpha and gives "#rrggbb" for the style sheets.
    return c.name(QColor::HexRgb);
}

QString TextoZoom(double factor)
{
    // Rounds to a whole percent, so 1.5625 shows as "156 %".
    return QStringLiteral("%1 %").arg(qRound(factor * 100));
}

}   // namespace

QImage TineImagen(const QImage &imagen, const QColor &color)
{
    // Converting to non-premultiplied ARGB32 keeps each pixel's alpha independent of its colour,
    // so only the RGB bits need replacing and antialiased edges keep their transparency.
    QImage img = imagen.convertToFormat(QImage::Format_ARGB32);
    // The given colour's alpha is dropped; each pixel of the picture keeps its own alpha.
    const QRgb rgb = color.rgb() & 0x00FFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        auto *linea = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            linea[x] = (linea[x] & 0xFF000000) | rgb;
    }
    return img;
}

// For a non-negative value the low byte is red, the next byte green and the third blue, so
// 0x0000FF gives red 255 and 0xFF0000 gives blue 255.
QColor ColoresVista::DesdeWindows(qint32 valor)
{
    if (valor < 0) {
        // A system colour: its index in the low byte.
        const QPalette pal = QGuiApplication::palette();
        // Six indices map to palette roles; any other index falls back to WindowText.
        switch (valor & 0xFF) {
        case 5: return pal.color(QPalette::Base);
        case 8: return pal.color(QPalette::Text);
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);
        case 18: return pal.color(QPalette::ButtonText);
        default: return pal.color(QPalette::WindowText);
        }
    }
    return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
}

ColoresVista ColoresVista::Omision()
{
    // Every default passes through DesdeWindows, so these numbers follow its byte order, with red
    // in the low byte.
    const auto c = [](qint32 v) { return DesdeWindows(v); };
    ColoresVista r;
    r.fondo = c(0xF5F5F5);
    r.texto = c(0x000000);
    r.borde = c(0x808080);
    r.activo = c(0x9B5029);
    r.textoActivo = c(0xFFFFFF);
    r.iconos = c(0x9B5029);
    r.iconosActivos = c(0xFFFFFF);
    r.barra = c(0x804000);
    r.barraVista = c(0xF5F5F5);
    return r;
}

// Actions shared by the plain tool bar and the ribbon; CreaAcciones builds them once and must run
// before either bar is made.
struct VistaPrevia::Acciones {
    QAction *imprimir;
    QAction *exportar;
    QAction *primera;
    QAction *anterior;
    QAction *siguiente;
    QAction *ultima;
    QAction *acercar;
    QAction *alejar;
    QAction *ancho;
    QAction *pagina;
    QAction *cerrar;
    QMenu *menuExportar;
};

VistaPrevia::VistaPrevia(Documento documento, bool conEstilo, const ColoresVista &colores, QWidget *parent)
    : QMainWindow(parent)
    , doc_(std::move(documento))
    , conEstilo_(conEstilo)
    , colores_(colores)
{
    setObjectName(QStringLiteral("VistaPrevia"));
    setWindowTitle(doc_.titulo.isEmpty() ? QStringLiteral("Vista previa")
                                         : QStringLiteral("Vista previa - %1").arg(doc_.titulo));
    resize(980, 720);

    // The preview draws through a PDF-format printer: any paper size, no printer needed.
    impresoraVista_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    impresoraVista_->setOutputFormat(QPrinter::PdfFormat);
    // The preview printer takes the document's page layout, so paper and orientation on screen
    // match the printed ones.
    impresoraVista_->setPageLayout(doc_.DisenoPagina());
    vista_ = new QPrintPreviewWidget(impresoraVista_.get(), this);
    vista_->setObjectName(QStringLiteral("Paginas"));
    vista_->setViewMode(QPrintPreviewWidget::SinglePageView);
    // Called by the preview whenever it rebuilds its pages; an ErrorReporte is caught here so that
    // the window stays open.
    connect(vista_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *impresora) {
        try {
            ImprimeDocumento(doc_, *impresora);
        } catch (const ErrorReporte &) {
            // The preview then shows blank pages; printing and exporting report the error.
        }
    });
    // Keeps page numbers, zoom text and enabled actions in step with the preview.
    connect(vista_, &QPrintPreviewWidget::previewChanged, this, &VistaPrevia::ActualizaEstado);

    // Must come before the bars and the ribbon, which read acciones_.
    CreaAcciones();
    // The plain bar is always built and added and is only hidden in the ribbon mode, so its spin
    // box and zoom box stay registered too.
    barraSimple_ = CreaBarraSimple();
    addToolBar(Qt::TopToolBarArea, barraSimple_);

    QWidget *centro = new QWidget(this);
    auto *capas = new QVBoxLayout(centro);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    if (conEstilo_) {
        // As the colour scheme asks: the ribbon instead of the plain tool bar.
        cinta_ = CreaCinta();
        // On a screen narrower than the ribbon, the ribbon scrolls sideways instead of making
        // the window wider than the screen.
        deslizaCinta_ = new QScrollArea(centro);
        deslizaCinta_->setObjectName(QStringLiteral("CintaDeslizable"));
        deslizaCinta_->setFrameShape(QFrame::NoFrame);
        deslizaCinta_->setWidgetResizable(true);
        deslizaCinta_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        deslizaCinta_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        deslizaCinta_->setWidget(cinta_);
        deslizaCinta_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Fixed to the ribbon's own height; resizeEvent adds the scroll bar's height while the
        // ribbon does not fit.
        deslizaCinta_->setFixedHeight(cinta_->sizeHint().height());
        capas->addWidget(deslizaCinta_);
        barraSimple_->hide();
        // The window palette takes the scheme's colours; the pages' background is darkened only if
        // the preview holds a QGraphicsView child.
        QPalette pal = palette();
        pal.setColor(QPalette::Window, colores_.fondo);
        pal.setColor(QPalette::WindowText, colores_.texto);
        setPalette(pal);
        // The pages lie on a darker shade of the window colour.
        if (auto *v = vista_->findChild<QGraphicsView *>())
            v->setBackgroundBrush(colores_.fondo.darker(130));
    }
    capas->addWidget(vista_, 1);
    setCentralWidget(centro);

    estado_ = new QLabel(this);
    estado_->setObjectName(QStringLiteral("La_Estado"));
    statusBar()->addWidget(estado_, 1);
    if (conEstilo_)
        statusBar()->setStyleSheet(QStringLiteral("QStatusBar{background:%1;color:%2;"
                                                  "border-top:1px solid %3}")
                                       .arg(Css(colores_.barraVista), Css(colores_.texto), Css(colores_.borde)));

    pideArchivo = [this](const DescripcionFormato &f) {
        QString sugerido = doc_.titulo.isEmpty() ? QStringLiteral("reporte") : doc_.titulo;
        sugerido.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
        const QString filtro = QStringLiteral("%1 (*.%2)").arg(f.nombre, f.extension);
        QFileDialog dialogo(this, QStringLiteral("Exportar reporte"),
                            QDir(CarpetaExportacion()).filePath(sugerido + QLatin1Char('.') + f.extension), filtro);
        dialogo.setObjectName(QStringLiteral("DialogoExportar"));
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setFileMode(QFileDialog::AnyFile);
        // Cancelling, or accepting with no file, returns an empty path, which PreguntaYExporta
        // treats as nothing to do.
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return QString();
        QString ruta = dialogo.selectedFiles().constFirst();
        // The extension is appended only when the typed name has no suffix at all; a name with
        // another suffix is kept as typed.
        if (!ruta.isEmpty() && QFileInfo(ruta).suffix().isEmpty())
            ruta += QLatin1Char('.') + f.extension;
        return ruta;
    };
    avisa = [this](const QString &titulo, const QString &texto) { QMessageBox::warning(this, titulo, texto); };
    informa = [this](const QString &titulo, const QString &texto) { QMessageBox::information(this, titulo, texto); };

    // The first preview is built and fitted to the width before the state is written, so the zoom
    // box shows the fitted factor.
    vista_->updatePreview();
    vista_->fitToWidth();
    ActualizaEstado();
}

VistaPrevia::~VistaPrevia() = default;

void VistaPrevia::CreaAcciones()
{
    acciones_ = std::make_unique<Acciones>();
    Acciones &a = *acciones_;
    // Each action shows its shortcut in the tooltip in the platform's notation and is added to the
    // window itself, so the shortcut works whichever bar is visible, including the ribbon, whose
    // buttons are not the actions.
    const auto accion = [this](const QString &texto, const QString &ayuda, QKeySequence tecla, auto slot) {
        auto *ac = new QAction(texto, this);
        ac->setToolTip(
            tecla.isEmpty() ? ayuda : QStringLiteral("%1 (%2)").arg(ayuda, tecla.toString(QKeySequence::NativeText)));
        if (!tecla.isEmpty())
            ac->setShortcut(tecla);
        connect(ac, &QAction::triggered, this, slot);
        addAction(ac);
        return ac;
    };
    a.imprimir = accion(QStringLiteral("Imprimir"), QStringLiteral("Imprimir el reporte"), QKeySequence::Print,
                        &VistaPrevia::Imprime);
    // Exportar has no slot of its own: it only carries the menu, which gets one entry per export
    // format, each entry capturing its format by value.
    a.exportar = new QAction(QStringLiteral("Exportar"), this);
    a.exportar->setToolTip(QStringLiteral("Guardar el reporte en otro formato"));
    a.menuExportar = new QMenu(this);
    for (const DescripcionFormato &f : FormatosExportacion()) {
        QAction *ac = a.menuExportar->addAction(QStringLiteral("%1 (*.%2)...").arg(f.nombre, f.extension));
        connect(ac, &QAction::triggered, this, [this, f] { PreguntaYExporta(f); });
    }
    a.exportar->setMenu(a.menuExportar);
    addAction(a.exportar);
    a.primera = accion(QStringLiteral("Primera"), QStringLiteral("Primera página"),
                       QKeySequence(Qt::CTRL | Qt::Key_Home), &VistaPrevia::PrimeraPagina);
    a.anterior = accion(QStringLiteral("Anterior"), QStringLiteral("Página anterior"), QKeySequence(Qt::Key_PageUp),
                        &VistaPrevia::PaginaAnterior);
    a.siguiente = accion(QStringLiteral("Siguiente"), QStringLiteral("Página siguiente"),
                         QKeySequence(Qt::Key_PageDown), &VistaPrevia::PaginaSiguiente);
    a.ultima = accion(QStringLiteral("Última"), QStringLiteral("Última página"), QKeySequence(Qt::CTRL | Qt::Key_End),
                      &VistaPrevia::UltimaPagina);
    a.acercar = accion(QStringLiteral("Acercar"), QStringLiteral("Acercar"), QKeySequence::ZoomIn,
                       &VistaPrevia::Acerca);
    a.alejar = accion(QStringLiteral("Alejar"), QStringLiteral("Alejar"), QKeySequence::ZoomOut, &VistaPrevia::Aleja);
    a.ancho = accion(QStringLiteral("Ancho"), QStringLiteral("Ajustar al ancho de la ventana"), QKeySequence(),
                     &VistaPrevia::AjustaAncho);
    a.pagina = accion(QStringLiteral("Página"), QStringLiteral("Mostrar la página completa"), QKeySequence(),
                      &VistaPrevia::AjustaPagina);
    a.cerrar = accion(QStringLiteral("Cerrar"), QStringLiteral("Cerrar la vista previa"), QKeySequence(Qt::Key_Escape),
                      &VistaPrevia::close);

    // Icons of the plain bar take the palette's button text and highlight colours; this runs
    // before the constructor applies colores_, so the ribbon's colours do not reach them.
    const QColor tinta = palette().color(QPalette::ButtonText);
    const QColor tintaActiva = palette().color(QPalette::Highlight);
    const std::pair<QAction *, const char *> iconos[] = {
        {a.imprimir, "imprimir"},   {a.exportar, "exportar"}, {a.primera, "primera"}, {a.anterior, "anterior"},
        {a.siguiente, "siguiente"}, {a.ultima, "ultima"},     {a.acercar, "acercar"}, {a.alejar, "alejar"},
        {a.ancho, "ancho"},         {a.pagina, "pagina"},     {a.cerrar, "cerrar"}};
    for (const auto &[ac, nombre] : iconos)
        ac->setIcon(IconoDe(QLatin1String(nombre), tinta, tintaActiva));
}

QToolBar *VistaPrevia::CreaBarraSimple()
{
    Acciones &a = *acciones_;
    auto *barra = new QToolBar(QStringLiteral("Vista previa"), this);
    barra->setObjectName(QStringLiteral("BarraSimple"));
    barra->setMovable(false);
    barra->setIconSize(QSize(22, 22));
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // Only the actions passed here show their text beside the icon; the rest of the bar shows
    // icons only.
    const auto conTexto = [barra](QAction *ac) {
        barra->addAction(ac);
        if (auto *b = qobject_cast<QToolButton *>(barra->widgetForAction(ac)))
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    };
    conTexto(a.imprimir);
    conTexto(a.exportar);
    // InstantPopup opens the format menu on any click, as Exportar has no action of its own to
    // trigger.
    if (auto *b = qobject_cast<QToolButton *>(barra->widgetForAction(a.exportar)))
        b->setPopupMode(QToolButton::InstantPopup);
    barra->addSeparator();

    barra->addAction(a.primera);
    barra->addAction(a.anterior);
    auto *pagina = new QSpinBox(barra);
    pagina->setObjectName(QStringLiteral("Ed_Pagina"));
    pagina->setToolTip(QStringLiteral("Página mostrada"));
    pagina->setAlignment(Qt::AlignRight);
    pagina->setMinimumWidth(56);
    auto *total = new QLabel(barra);
    total->setContentsMargins(4, 0, 4, 0);
    barra->addWidget(pagina);
    barra->addWidget(total);
    barra->addAction(a.siguiente);
    barra->addAction(a.ultima);
    barra->addSeparator();

    barra->addAction(a.alejar);
    QComboBox *zoom = CreaZoom(barra);
    zoom->setObjectName(QStringLiteral("Co_Zoom"));
    barra->addWidget(zoom);
    barra->addAction(a.acercar);
    barra->addAction(a.ancho);
    barra->addAction(a.pagina);

    // An expanding spacer pushes Cerrar to the right end of the bar.
    auto *relleno = new QWidget(barra);
    relleno->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barra->addWidget(relleno);
    conTexto(a.cerrar);

    paginas_ << pagina;
    totales_ << total;
    // The page is taken only on Enter or when focus leaves, not on each keystroke, so typing "12"
    // does not visit page 1 first.
    pagina->setKeyboardTracking(false);
    connect(pagina, &QSpinBox::valueChanged, this, [this](int v) {
        // actualizando_ is set while ActualizaEstado writes the value, so that write does not
        // navigate.
        if (!actualizando_)
            IrAPagina(v);
    });
    return barra;
}

QComboBox *VistaPrevia::CreaZoom(QWidget *padre)
{
    auto *zoom = new QComboBox(padre);
    zoom->setToolTip(QStringLiteral("Tamaño de la página en pantalla"));
    zoom->setEditable(true);
    // Typed values are not added to the list.
    zoom->setInsertPolicy(QComboBox::NoInsert);
    zoom->setMinimumContentsLength(6);
    for (int z : kZooms)
        zoom->addItem(TextoZoom(z / 100.0), z / 100.0);
    connect(zoom, &QComboBox::activated, this, [this, zoom](int i) { AsignaZoom(zoom->itemData(i).toDouble()); });
    connect(zoom->lineEdit(), &QLineEdit::editingFinished, this, [this, zoom] {
        QString t = zoom->currentText();
        t.remove(QLatin1Char('%'));
        bool ok = false;
        const double v = t.trimmed().toDouble(&ok);
        // "150 %" and "150" both give 1.5, and AsignaZoom clamps values beyond the range, so
        // "1000" becomes 8.0; text that is not a positive number makes ActualizaEstado put back
        // the current zoom's text.
        if (ok && v > 0)
            AsignaZoom(v / 100.0);
        else
            ActualizaEstado();
    });
    zooms_ << zoom;
    return zoom;
}

QWidget *VistaPrevia::CreaCinta()
{
    const ColoresVista &c = colores_;
    Acciones &a = *acciones_;

    auto *cinta = new QWidget(this);
    cinta->setObjectName(QStringLiteral("Cinta"));
    cinta->setAttribute(Qt::WA_StyledBackground);
    QFont letra = cinta->font();
    letra.setFamily(QStringLiteral("Segoe UI"));
    cinta->setFont(letra);
    // The placeholders are %1 barraVista, %2 barra, %3 texto, %4 textoActivo, %5 borde, %6 a
    // lighter borde, %7 activo and %8 a darker activo, the last two for hovered and pressed
    // buttons.
    cinta->setStyleSheet(QStringLiteral("#Cinta{background:%1}"
                                        "#CintaPestanas{background:%2}"
                                        "#CintaPestana{background:%1;color:%3;padding:4px 16px 5px 16px;"
                                        " border-top-left-radius:3px;border-top-right-radius:3px}"
                                        "#CintaTitulo{color:%4;padding-right:10px}"
                                        "#CintaPanel{background:%1;border-bottom:1px solid %5}"
                                        "#CintaGrupo{background:transparent;border:none;border-right:1px solid %6}"
                                        "#CintaGrupoTitulo{color:%3;background:transparent}"
                                        "#CintaGrupo QLabel{color:%3;background:transparent}"
                                        "QToolButton{color:%3;background:transparent;border:1px solid transparent;"
                                        " border-radius:2px;padding:3px 5px}"
                                        "QToolButton:hover{background:%7;color:%4;border-color:%7}"
                                        "QToolButton:pressed{background:%8;color:%4;border-color:%8}"
                                        "QToolButton:disabled{color:%6}"
                                        "QToolButton::menu-indicator{image:none;width:0}")
                             .arg(Css(c.barraVista), Css(c.barra), Css(c.texto), Css(c.textoActivo), Css(c.borde),
                                  Css(c.borde.lighter(130)), Css(c.activo), Css(c.activo.darker(120))));

    auto *capas = new QVBoxLayout(cinta);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);

    // The strip with the one tab, in the colour of the bar.
    auto *pestanas = new QWidget(cinta);
    pestanas->setObjectName(QStringLiteral("CintaPestanas"));
    pestanas->setAttribute(Qt::WA_StyledBackground);
    auto *filaPestanas = new QHBoxLayout(pestanas);
    filaPestanas->setContentsMargins(8, 4, 0, 0);
    auto *pestana = new QLabel(QStringLiteral("Vista previa"), pestanas);
    pestana->setObjectName(QStringLiteral("CintaPestana"));
    QFont negrita = letra;
    negrita.setBold(true);
    pestana->setFont(negrita);
    filaPestanas->addWidget(pestana, 0, Qt::AlignBottom);
    filaPestanas->addStretch(1);
    auto *titulo = new QLabel(doc_.titulo, pestanas);
    titulo->setObjectName(QStringLiteral("CintaTitulo"));
    filaPestanas->addWidget(titulo, 0, Qt::AlignVCenter);
    capas->addWidget(pestanas);

    auto *panel = new QWidget(cinta);
    panel->setObjectName(QStringLiteral("CintaPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    auto *filaGrupos = new QHBoxLayout(panel);
    filaGrupos->setContentsMargins(4, 3, 4, 2);
    filaGrupos->setSpacing(0);
    capas->addWidget(panel);

    // Makes a framed group with its title underneath and returns the row layout that the group's
    // buttons go into.
    const auto grupo = [&](const QString &nombre) {
        auto *g = new QFrame(panel);
        g->setObjectName(QStringLiteral("CintaGrupo"));
        auto *v = new QVBoxLayout(g);
        v->setContentsMargins(4, 0, 6, 0);
        v->setSpacing(1);
        auto *fila = new QHBoxLayout;
        fila->setSpacing(2);
        v->addLayout(fila, 1);
        auto *t = new QLabel(nombre, g);
        t->setObjectName(QStringLiteral("CintaGrupoTitulo"));
        t->setAlignment(Qt::AlignHCenter);
        v->addWidget(t);
        filaGrupos->addWidget(g);
        return fila;
    };
    // Builds a tool button that mirrors an action rather than being it: text and tooltip are
    // copied once, only the enabled state follows later changes, and a click triggers the action.
    // An action with a menu shares that menu and opens it on click. Ribbon icons use
    // colores_.iconos and iconosActivos.
    const auto boton = [&](QHBoxLayout *fila, QAction *ac, const char *icono, bool grande) {
        auto *b = new QToolButton(panel);
        b->setAutoRaise(true);
        b->setText(ac->text());
        b->setToolTip(ac->toolTip());
        b->setIcon(IconoDe(QLatin1String(icono), c.iconos, c.iconosActivos));
        b->setIconSize(grande ? QSize(32, 32) : QSize(20, 20));
        b->setToolButtonStyle(grande ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
        b->setEnabled(ac->isEnabled());
        if (ac->menu()) {
            b->setMenu(ac->menu());
            b->setPopupMode(QToolButton::InstantPopup);
        } else {
            connect(b, &QToolButton::clicked, ac, &QAction::trigger);
        }
        connect(ac, &QAction::changed, b, [b, ac] { b->setEnabled(ac->isEnabled()); });
        fila->addWidget(b);
        return b;
    };
    // Two small buttons stacked, as a ribbon shows its secondary commands.
    const auto pila = [&](QHBoxLayout *fila, QAction *arriba, const char *iconoArriba, QAction *abajo,
                          const char *iconoAbajo) {
        auto *col = new QVBoxLayout;
        col->setSpacing(1);
        auto *f1 = new QHBoxLayout;
        auto *f2 = new QHBoxLayout;
        col->addLayout(f1);
        col->addLayout(f2);
        // Expanding width makes both stacked buttons as wide as the wider one.
        boton(f1, arriba, iconoArriba, false)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        boton(f2, abajo, iconoAbajo, false)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        fila->addLayout(col);
    };

    QHBoxLayout *g = grupo(QStringLiteral("Reporte"));
    boton(g, a.imprimir, "imprimir", true);
    boton(g, a.exportar, "exportar", true);

    g = grupo(QStringLiteral("Páginas"));
    boton(g, a.primera, "primera", true);
    boton(g, a.anterior, "anterior", true);
    {
        auto *col = new QVBoxLayout;
        col->setSpacing(2);
        col->addStretch(1);
        // A second page box, wired like the plain bar's and registered, so ActualizaEstado updates
        // both.
        auto *pagina = new QSpinBox(panel);
        pagina->setObjectName(QStringLiteral("Ed_PaginaCinta"));
        pagina->setToolTip(QStringLiteral("Página mostrada"));
        pagina->setAlignment(Qt::AlignRight);
        pagina->setKeyboardTracking(false);
        pagina->setMinimumWidth(64);
        connect(pagina, &QSpinBox::valueChanged, this, [this](int v) {
            if (!actualizando_)
                IrAPagina(v);
        });
        auto *total = new QLabel(panel);
        total->setAlignment(Qt::AlignHCenter);
        col->addWidget(pagina);
        col->addWidget(total);
        col->addStretch(1);
        g->addSpacing(4);
        g->addLayout(col);
        g->addSpacing(4);
        paginas_ << pagina;
        totales_ << total;
    }
    boton(g, a.siguiente, "siguiente", true);
    boton(g, a.ultima, "ultima", true);

    g = grupo(QStringLiteral("Zoom"));
    {
        auto *col = new QVBoxLayout;
        col->setSpacing(2);
        col->addStretch(1);
        QComboBox *zoom = CreaZoom(panel);
        zoom->setObjectName(QStringLiteral("Co_ZoomCinta"));
        col->addWidget(zoom);
        col->addStretch(1);
        g->addLayout(col);
        g->addSpacing(2);
    }
    pila(g, a.acercar, "acercar", a.alejar, "alejar");
    pila(g, a.ancho, "ancho", a.pagina, "pagina");

    // The stretch keeps Cerrar at the far right of the ribbon.
    filaGrupos->addStretch(1);
    QHBoxLayout *fin = new QHBoxLayout;
    filaGrupos->addLayout(fin);
    boton(fin, a.cerrar, "cerrar", true);
    return cinta;
}

void VistaPrevia::ActualizaEstado()
{
    // Returns early until the preview and the actions both exist, because previewChanged is
    // connected before CreaAcciones runs.
    if (!vista_ || !acciones_)
        return;
    // Set while the widgets are written, so the spin boxes' valueChanged handlers do not call
    // IrAPagina.
    actualizando_ = true;
    const int total = TotalPaginas();
    const int actual = PaginaActual();
    for (QSpinBox *s : paginas_) {
        // With no pages the range is 0–0, otherwise 1–total; with a single page the box is
        // disabled.
        s->setRange(total > 0 ? 1 : 0, std::max(total, 0));
        s->setValue(actual);
        s->setEnabled(total > 1);
    }
    for (QLabel *l : totales_)
        l->setText(QStringLiteral("de %1").arg(total));
    const QString zoom = TextoZoom(Zoom());
    for (QComboBox *z : zooms_)
        z->setEditText(zoom);
    Acciones &a = *acciones_;
    // On page 3 of 3, Primera and Anterior stay enabled while Siguiente and Última are disabled.
    a.primera->setEnabled(actual > 1);
    a.anterior->setEnabled(actual > 1);
    a.siguiente->setEnabled(actual < total);
    a.ultima->setEnabled(actual < total);
    a.acercar->setEnabled(Zoom() < kZoomMaximo);
    a.alejar->setEnabled(Zoom() > kZoomMinimo);
    // Printing also needs the preview to report pages; exporting only needs pages in the document.
    a.imprimir->setEnabled(total > 0 && !doc_.paginas.empty());
    a.exportar->setEnabled(!doc_.paginas.empty());
    estado_->setText(doc_.paginas.empty() ? QStringLiteral("El reporte no tiene páginas.")
                                          : QStringLiteral("Página %1 de %2").arg(actual).arg(total));
    actualizando_ = false;
}

int VistaPrevia::PaginaActual() const
{
    // Zero means no page when the document is empty; otherwise the preview's page, counted from 1.
    return doc_.paginas.empty() ? 0 : vista_->currentPage();
}

int VistaPrevia::TotalPaginas() const
{
    return int(doc_.paginas.size());
}

double VistaPrevia::Zoom() const
{
    return vista_->zoomFactor();
}

void VistaPrevia::IrAPagina(int numero)
{
    if (doc_.paginas.empty())
        return;
    // Out-of-range numbers are clamped, so 0 goes to page 1 and total + 1 to the last page.
    vista_->setCurrentPage(std::clamp(numero, 1, TotalPaginas()));
    ActualizaEstado();
}

void VistaPrevia::PrimeraPagina()
{
    IrAPagina(1);
}
void VistaPrevia::PaginaAnterior()
{
    IrAPagina(PaginaActual() - 1);
}
void VistaPrevia::PaginaSiguiente()
{
    IrAPagina(PaginaActual() + 1);
}
void VistaPrevia::UltimaPagina()
{
    IrAPagina(TotalPaginas());
}
void VistaPrevia::Acerca()
{
    AsignaZoom(Zoom() * kPasoZoom);
}
void VistaPrevia::Aleja()
{
    AsignaZoom(Zoom() / kPasoZoom);
}

void VistaPrevia::AjustaAncho()
{
    vista_->fitToWidth();
    ActualizaEstado();
}

void VistaPrevia::AjustaPagina()
{
    vista_->fitInView();
    ActualizaEstado();
}

void VistaPrevia::AsignaZoom(double factor)
{
    // The page shown is remembered and set back after the zoom change, so zooming keeps the reader
    // on the same page.
    const int pagina = PaginaActual();
    // Clamped, so 8.0 × 1.25 = 10 stays at 8.0.
    vista_->setZoomFactor(std::clamp(factor, kZoomMinimo, kZoomMaximo));
    if (pagina > 0)
        vista_->setCurrentPage(pagina);
    ActualizaEstado();
}

void VistaPrevia::Imprime()
{
    if (doc_.paginas.empty())
        return;
    // A printer separate from the preview's PDF one, with the same page layout and the title as
    // document name.
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageLayout(doc_.DisenoPagina());
    impresora.setDocName(doc_.titulo);
    QPrintDialog dialogo(&impresora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir reporte"));
    dialogo.setMinMax(1, TotalPaginas());
    // Lets the user pick just the page being shown.
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // All pages by default; a page range takes the dialog's numbers, and the current page takes
    // the preview's page.
    int desde = 1, hasta = TotalPaginas();
    if (impresora.printRange() == QPrinter::PageRange) {
        desde = impresora.fromPage();
        hasta = impresora.toPage();
    } else if (impresora.printRange() == QPrinter::CurrentPage) {
        desde = hasta = PaginaActual();
    }
    // The RelojDeArena lasts for the whole printing; on an error it is restored before the warning
    // appears.
    RelojDeArena reloj;
    try {
        ImprimeDocumento(doc_, impresora, desde, hasta);
    } catch (const ErrorReporte &e) {
        reloj.restaura();
        avisa(QStringLiteral("Imprimir"), e.Mensaje());
    }
}

namespace {

QString &UltimaCarpeta()
{
    // Kept in memory only, set by each successful export and gone when the program ends.
    static QString carpeta;   // of this run only
    return carpeta;
}

}   // namespace

QString CarpetaExportacion()
{
    // The last export folder is used only while it still exists as a directory; after it come
    // Documents, then the home folder.
    if (!UltimaCarpeta().isEmpty() && QFileInfo(UltimaCarpeta()).isDir())
        return UltimaCarpeta();
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documentos.isEmpty() && QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
}

// With no files gives an empty text; with one, its full path; with several, their count, the
// folder of the first and the first and last file names, so files r1, r2 and r3 give "…3
// archivos…de "r1" a "r3"".
QString AvisoExportacion(const QStringList &archivos)
{
    if (archivos.isEmpty())
        return {};
    if (archivos.size() == 1)
        return QStringLiteral("El reporte se guardó en \"%1\".").arg(QDir::toNativeSeparators(archivos.front()));
    return QStringLiteral("El reporte se guardó en %1 archivos, uno por página, en la carpeta \"%2\": "
                          "de \"%3\" a \"%4\".")
        .arg(archivos.size())
        .arg(QDir::toNativeSeparators(QFileInfo(archivos.front()).absolutePath()),
             QFileInfo(archivos.front()).fileName(), QFileInfo(archivos.back()).fileName());
}

// Exports and returns the files written; on ErrorReporte it warns through avisa and returns an
// empty list. Only a successful export records the folder of ruta for the next dialog.
QStringList VistaPrevia::ExportaArchivos(FormatoExportacion formato, const QString &ruta)
{
    RelojDeArena reloj;
    try {
        const QStringList archivos = ExportaDocumento(doc_, formato, ruta);
        reloj.restaura();
        UltimaCarpeta() = QFileInfo(ruta).absolutePath();
        return archivos;
    } catch (const ErrorReporte &e) {
        reloj.restaura();
        avisa(QStringLiteral("Exportar"), e.Mensaje());
        return {};
    }
}

bool VistaPrevia::Exporta(FormatoExportacion formato, const QString &ruta)
{
    // True when at least one file was written; an empty list, whether from an error or from an
    // export that wrote nothing, gives false.
    return !ExportaArchivos(formato, ruta).isEmpty();
}

void VistaPrevia::PreguntaYExporta(const DescripcionFormato &formato)
{
    // An empty pideArchivo acts like a cancelled dialog, and an empty informa skips the success
    // message.
    const QString ruta = pideArchivo ? pideArchivo(formato) : QString();
    if (ruta.isEmpty())
        return;
    const QStringList archivos = ExportaArchivos(formato.formato, ruta);
    if (!archivos.isEmpty() && informa)
        informa(QStringLiteral("Exportar"), AvisoExportacion(archivos));
}

void VistaPrevia::ColocaEnPantalla()
{
    // The parent's screen when there is a parent, else the window's own, else the primary screen;
    // with none at all the window is left where it is.
    QScreen *pantalla = parentWidget() ? parentWidget()->screen() : screen();
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect zona = pantalla->availableGeometry();
    // The window manager's frame; before the first showing it is not known yet, and a title
    // bar's height is kept for it.
    QSize marco = frameGeometry().size() - geometry().size();
    // On the offscreen platform no frame is assumed, so the window may use the whole free area.
    if (marco.isEmpty() && !QGuiApplication::platformName().startsWith(QLatin1String("offscreen")))
        marco = QSize(2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth),
                      style()->pixelMetric(QStyle::PM_TitleBarHeight)
                          + style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    // The size is bounded by the free area minus the frame and kept at least 1 × 1.
    const QSize tam = size().boundedTo(zona.size() - marco).expandedTo(QSize(1, 1));
    resize(tam);
    const QSize total = size() + marco;
    // Centred, and the max keeps the frame from starting above or left of the free area; a 996 ×
    // 759 total in a 1920 × 1040 area starts 462 and 140 pixels in.
    move(zona.left() + std::max(0, (zona.width() - total.width()) / 2),
         zona.top() + std::max(0, (zona.height() - total.height()) / 2));
}

void VistaPrevia::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // Room for the ribbon's scroll bar only while the ribbon does not fit.
    if (deslizaCinta_) {
        // The ribbon fits when the scroll area is at least as wide as the ribbon's minimum width.
        const bool cabe = deslizaCinta_->width() >= cinta_->minimumSizeHint().width();
        deslizaCinta_->setFixedHeight(cinta_->sizeHint().height()
                                      + (cabe ? 0 : deslizaCinta_->horizontalScrollBar()->sizeHint().height()));
    }
}

void VistaPrevia::showEvent(QShowEvent *e)
{
    // The first time: centred on the screen the caller is on, never larger than its free area.
    if (!colocada_ && !e->spontaneous()) {
        // Spontaneous show events come from the window system, for instance when a minimized
        // window is restored; only the first show from the program places the window, and
        // colocada_ stops later shows from moving it.
        colocada_ = true;
        ColocaEnPantalla();
    }
    QMainWindow::showEvent(e);
    // mostrada is emitted on every show event, spontaneous or not.
    emit mostrada();
}

}   // namespace reporte
