/*
 * Draws a report layout in millimetres at a chosen zoom and edits it with the mouse and keyboard;
 * Regla draws the rulers beside it. Lienzo converts between millimetres and pixels through
 * PixelesPorMm and a kBorde offset. It keeps a selection of label references and an optional
 * chosen band, and prunes both whenever ModeloDiseno emits cambiado. A press picks a mode (move,
 * resize, band height or rubber band), and mouse moves only update a preview held in
 * desplazamiento_, rectArrastre_ or altoArrastre_. The release applies the preview through the
 * model, and the model's error text is emitted as aviso. Regla paints millimetre ticks from the
 * origin and scale given to Asigna.
 */
#include "designer/Lienzo.h"

#include "dialogs/Esquema.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace disenador {

namespace {

constexpr int kAsa = 6;           // pixels of the resize handle of a label
constexpr int kBordeBanda = 3;    // pixels either side of a band's lower edge that catch it
constexpr double kMinimo = 0.5;   // mm: smallest label made with the mouse

const QColor kEscritorio(0x9a, 0xa0, 0xa6);
// The selection in the colour of the workstation's scheme (its bars).
QColor ColorSeleccion()
{
    return ColorQt(Esquema().ColorBarra);
}

}   // namespace

Lienzo::Lienzo(ModeloDiseno *modelo, QWidget *parent) : QWidget(parent), modelo_(modelo)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    rubber_ = new QRubberBand(QRubberBand::Rectangle, this);
    connect(modelo_, &ModeloDiseno::cambiado, this, &Lienzo::ModeloCambiado);
    ModeloCambiado();
}

double Lienzo::PixelesPorMm() const
{
    // At 96 dpi and zoom 1 this is 96 / 25.4, about 3.78 pixels per millimetre.
    return zoom_ * logicalDpiX() / 25.4;
}

void Lienzo::AsignaZoom(double zoom)
{
    // The zoom stays between 0.1 and 8; an unchanged value skips the resize and emits nothing.
    zoom = std::clamp(zoom, 0.1, 8.0);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    // The widget's own size follows the zoom through sizeHint, and updateGeometry tells the layout
    // that the hint changed.
    resize(sizeHint());
    updateGeometry();
    update();
    emit zoomCambiado(zoom_);
}

QPointF Lienzo::APantalla(QPointF mm) const
{
    return QPointF(kBorde, kBorde) + mm * PixelesPorMm();
}

QPointF Lienzo::AMm(QPointF pantalla) const
{
    return (pantalla - QPointF(kBorde, kBorde)) / PixelesPorMm();
}

QSizeF Lienzo::TamanoDibujado() const
{
    const auto &rep = modelo_->reporte();
    QSizeF s = rep.pagina.TamanoMm();
    // TopeBanda of the band count is where the last band ends; when the bands plus the bottom
    // margin run past the page, the drawn height grows so every band stays visible.
    const double bandas = modelo_->TopeBanda(int(rep.bandas.size())) + rep.pagina.margenInferior;
    s.setHeight(std::max(s.height(), bandas));
    return s;
}

QSize Lienzo::sizeHint() const
{
    const QSizeF s = TamanoDibujado() * PixelesPorMm();
    // kRotulos leaves room on the right for the band captions beside the paper; kBorde surrounds
    // the paper on both sides.
    return QSize(int(std::ceil(s.width())) + 2 * kBorde + kRotulos, int(std::ceil(s.height())) + 2 * kBorde);
}

void Lienzo::AsignaCuadricula(bool activa)
{
    cuadricula_ = activa;
    update();
}

void Lienzo::Selecciona(const std::vector<RefEtiqueta> &etiquetas, int banda)
{
    seleccion_.clear();
    // Only references that still name a label are kept, once each; a band index out of range
    // becomes -1.
    for (RefEtiqueta r : etiquetas)
        if (modelo_->Etiqueta(r) && std::find(seleccion_.begin(), seleccion_.end(), r) == seleccion_.end())
            seleccion_.push_back(r);
    banda_ = (banda >= 0 && banda < int(modelo_->reporte().bandas.size())) ? banda : -1;
    update();
    emit seleccionCambiada();
}

void Lienzo::SeleccionaTodo()
{
    std::vector<RefEtiqueta> todas;
    const auto &bandas = modelo_->reporte().bandas;
    for (int b = 0; b < int(bandas.size()); ++b)
        for (int e = 0; e < int(bandas[b].etiquetas.size()); ++e)
            todas.push_back({b, e});
    Selecciona(todas);
}

int Lienzo::BandaActual() const
{
    if (banda_ >= 0)
        return banda_;
    // With no band chosen, the band of the first selected label stands for the current one; -1
    // when nothing is selected.
    return seleccion_.empty() ? -1 : seleccion_.front().banda;
}

QRectF Lienzo::RectMm(RefEtiqueta r) const
{
    const auto *e = modelo_->Etiqueta(r);
    if (!e)
        return {};
    // Label coordinates are relative to the left margin and to the top of their band, so both are
    // added to place the label on the page.
    return QRectF(modelo_->reporte().pagina.margenIzquierdo + e->x, modelo_->TopeBanda(r.banda) + e->y, e->ancho,
                  e->alto);
}

QRect Lienzo::RectPantalla(RefEtiqueta r) const
{
    const QRectF mm = RectMm(r);
    // toAlignedRect rounds outward, so the pixel box covers the whole millimetre rectangle.
    return QRectF(APantalla(mm.topLeft()), APantalla(mm.bottomRight())).toAlignedRect();
}

double Lienzo::BordeInferiorBanda(int banda) const
{
    // The lower edge of a band is the top of the next one.
    return APantalla(QPointF(0, modelo_->TopeBanda(banda + 1))).y();
}

void Lienzo::ModeloCambiado()
{
    // An undo may have taken away what was selected.
    std::vector<RefEtiqueta> quedan;
    // References to labels the change removed are dropped, and a band index past the new count is
    // cleared, so painting and dragging never index a missing label or band.
    for (RefEtiqueta r : seleccion_)
        if (modelo_->Etiqueta(r))
            quedan.push_back(r);
    seleccion_ = quedan;
    if (banda_ >= int(modelo_->reporte().bandas.size()))
        banda_ = -1;
    resize(sizeHint());
    updateGeometry();
    update();
    // The panel shows the values of the selection, which may have changed.
    emit seleccionCambiada();
}

void Lienzo::Avisa(const QString &error)
{
    if (!error.isEmpty())
        emit aviso(error);
}

double Lienzo::Ajusta(double mm) const
{
    // Snaps to the nearest multiple of paso_ while the grid is on: with paso_ 2.5, 6.1 mm becomes
    // round(2.44) * 2.5 = 5.
    return cuadricula_ ? std::round(mm / paso_) * paso_ : mm;
}

RefEtiqueta Lienzo::EtiquetaEn(QPointF p) const
{
    // Each box is widened by one pixel on every side, so a thin label can still be hit.
    const auto &bandas = modelo_->reporte().bandas;
    // The label drawn last is on top.
    for (int b = int(bandas.size()) - 1; b >= 0; --b)
        for (int e = int(bandas[b].etiquetas.size()) - 1; e >= 0; --e)
            if (RectPantalla({b, e}).adjusted(-1, -1, 1, 1).contains(p.toPoint()))
                return {b, e};
    // A default RefEtiqueta means nothing was hit; callers test for its banda below 0.
    return {};
}

int Lienzo::BandaEn(QPointF p) const
{
    const double y = AMm(p).y();
    const auto &rep = modelo_->reporte();
    // Band ranges are half-open, so a point on a shared edge belongs to the lower band; a point
    // above the first band or below the last gives -1.
    for (int b = 0; b < int(rep.bandas.size()); ++b)
        if (y >= modelo_->TopeBanda(b) && y < modelo_->TopeBanda(b + 1))
            return b;
    return -1;
}

int Lienzo::BordeBandaEn(QPointF p) const
{
    const auto &rep = modelo_->reporte();
    const double x0 = APantalla({0, 0}).x();
    const double x1 = APantalla({rep.pagina.TamanoMm().width(), 0}).x();
    // Edges are caught only across the paper's width; the scan runs from the last band, so when
    // two catch zones overlap the later band wins.
    if (p.x() < x0 || p.x() > x1)
        return -1;
    for (int b = int(rep.bandas.size()) - 1; b >= 0; --b)
        if (std::abs(p.y() - BordeInferiorBanda(b)) <= kBordeBanda)
            return b;
    return -1;
}

void Lienzo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kEscritorio);
    const auto &rep = modelo_->reporte();
    const auto &pag = rep.pagina;
    const double ppm = PixelesPorMm();
    const QSizeF tam = TamanoDibujado();
    // The paper spans the drawn size, which may be taller than the real page; the grey fill offset
    // by 3 pixels is its shadow.
    const QRectF papel(APantalla({0, 0}), APantalla({tam.width(), tam.height()}));
    p.fillRect(papel.translated(3, 3), QColor(0, 0, 0, 60));
    p.fillRect(papel, Qt::white);

    // The paper's real lower edge when the bands run past it.
    const double altoPapel = pag.TamanoMm().height();
    if (altoPapel < tam.height()) {
        p.setPen(QPen(Qt::red, 1, Qt::DashLine));
        const double y = APantalla({0, altoPapel}).y();
        p.drawLine(QPointF(papel.left(), y), QPointF(papel.right(), y));
    }

    // The usable area is the page inside its margins, with its bottom taken from the drawn height
    // so that it encloses every band.
    const QRectF util(APantalla({pag.margenIzquierdo, pag.margenSuperior}),
                      APantalla({pag.TamanoMm().width() - pag.margenDerecho, tam.height() - pag.margenInferior}));
    if (cuadricula_) {
        // Every grid step when the dots are far enough apart, else every fifth.
        double paso = paso_;
        // The step grows fivefold until the dots are at least 6 pixels apart: at 3.78 px/mm a 1 mm
        // grid becomes 5 mm, or 18.9 px.
        while (paso * ppm < 6)
            paso *= 5;
        p.setPen(QPen(QColor(0xc8, 0xcc, 0xd0), 1));
        // Dots start at the top-left corner of the usable area; the horizontal range is the usable
        // width converted back to millimetres.
        for (double y = 0; y <= tam.height() - pag.margenSuperior; y += paso)
            for (double x = 0; x <= util.width() / ppm; x += paso)
                p.drawPoint(APantalla({pag.margenIzquierdo + x, pag.margenSuperior + y}));
    }
    p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DotLine));
    p.drawRect(util);

    QFont fuenteBanda = font();
    fuenteBanda.setPointSizeF(7);
    for (int b = 0; b < int(rep.bandas.size()); ++b) {
        const auto &banda = rep.bandas[b];
        const double tope = APantalla({0, modelo_->TopeBanda(b)}).y();
        const double fondo = BordeInferiorBanda(b);
        const QRectF franja(util.left(), tope, util.width(), fondo - tope);
        // Bands alternate between two pale fills, and the chosen band gets a blue one.
        QColor relleno = (b % 2) ? QColor(0xf3, 0xf6, 0xfa) : QColor(0xfa, 0xfa, 0xf3);
        if (b == banda_)
            relleno = QColor(0xe0, 0xec, 0xf8);
        p.fillRect(franja, relleno);
        // Name and kind on the desk beside the paper, so that they never hide a label.
        p.setFont(fuenteBanda);
        p.setPen(b == banda_ ? Qt::white : QColor(0x20, 0x20, 0x20));
        QString rotulo = QStringLiteral("%1 · %2").arg(banda.nombre, TextoTipoBanda(banda.tipo))
            + (banda.tipo == reporte::TipoBanda::Ciclo ? QStringLiteral(" ×%1").arg(banda.vecesImprime) : QString());
        // The caption box is at least 12 pixels tall, so a thin band still shows one line of text.
        const QRectF lado(papel.right() + 6, tope, kRotulos - 10, std::max(fondo - tope, 12.0));
        // A 3-pixel stripe at the paper's right edge marks the band, in the selection colour for
        // the chosen band.
        p.fillRect(QRectF(papel.right() + 3, tope, 3, fondo - tope),
                   b == banda_ ? ColorSeleccion() : relleno.darker(130));
        // Name over kind when the strip is tall enough, else one line cut to fit.
        const QFontMetricsF fm(fuenteBanda);
        if (lado.height() >= 2 * fm.lineSpacing())
            rotulo.replace(QStringLiteral(" · "), QStringLiteral("\n"));
        else
            rotulo = fm.elidedText(rotulo, Qt::ElideRight, lado.width());
        p.drawText(lado, Qt::AlignLeft | Qt::AlignTop, rotulo);
        p.setPen(QPen(b == bandaArrastre_ ? ColorSeleccion() : QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
        double y = fondo;
        // While its height is being dragged, the band's edge line follows altoArrastre_ rather
        // than the stored height.
        if (modo_ == Modo::AltoBanda && b == bandaArrastre_)
            y = tope + altoArrastre_ * ppm;
        p.drawLine(QPointF(papel.left(), y), QPointF(papel.right(), y));
    }

    for (int b = 0; b < int(rep.bandas.size()); ++b) {
        for (int i = 0; i < int(rep.bandas[b].etiquetas.size()); ++i) {
            const RefEtiqueta r{b, i};
            const auto &e = rep.bandas[b].etiquetas[i];
            const bool sel = std::find(seleccion_.begin(), seleccion_.end(), r) != seleccion_.end();
            QRectF mm = RectMm(r);
            // During a move every selected label is drawn shifted by the preview offset; during a
            // resize only the first selected label is drawn, from rectArrastre_ placed by the
            // margin and the band top.
            if (sel && modo_ == Modo::Mueve)
                mm.translate(desplazamiento_);
            if (sel && modo_ == Modo::Redimensiona && r == seleccion_.front())
                mm = rectArrastre_.translated(pag.margenIzquierdo, modelo_->TopeBanda(b));
            const QRectF caja(APantalla(mm.topLeft()), APantalla(mm.bottomRight()));
            p.setPen(QPen(sel ? ColorSeleccion() : QColor(0xa0, 0xa0, 0xa0), sel ? 2 : 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(caja);
            QFont f = e.fuente.QFontDe();
            // The font size is multiplied by zoom_, so the text keeps its proportion to the boxes.
            f.setPointSizeF(e.fuente.tamano * zoom_);
            p.setFont(f);
            p.setPen(Qt::black);
            const int alin = e.alineacion == reporte::Alineacion::Centro ? Qt::AlignHCenter
                : e.alineacion == reporte::Alineacion::Derecha           ? Qt::AlignRight
                                                                         : Qt::AlignLeft;
            // A label with no caption shows its name in grey: the program fills it in.
            if (e.texto.isEmpty() && e.funcion == reporte::FuncionEtiqueta::Ninguna)
                p.setPen(QColor(0x90, 0x90, 0x90));
            // The caption comes first and then the function marker, e.g. the text "Total" with a
            // function gives "Total[" plus the function's name and "]"; with neither, the label's
            // name stands in.
            QString texto = e.texto;
            if (e.funcion != reporte::FuncionEtiqueta::Ninguna)
                texto += QStringLiteral("[%1]").arg(reporte::NombreFuncion(e.funcion));
            if (texto.isEmpty())
                texto = e.nombre;
            p.save();
            // The clip is one pixel larger than the box, so long text stays inside it while the
            // right and bottom border lines are still included.
            p.setClipRect(caja.adjusted(0, 0, 1, 1));
            p.drawText(caja, alin | Qt::AlignTop, texto);
            p.restore();
            // The handle is drawn only when exactly one label is selected, the same condition the
            // press tests.
            if (sel && seleccion_.size() == 1)
                p.fillRect(QRectF(caja.right() - kAsa / 2.0, caja.bottom() - kAsa / 2.0, kAsa, kAsa), ColorSeleccion());
        }
    }
}

void Lienzo::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton)
        return;
    inicio_ = e->position().toPoint();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const RefEtiqueta hit = EtiquetaEn(e->position());

    // The handle of a single selected label resizes it.
    if (!ctrl && seleccion_.size() == 1) {
        // The handle is tested before any label hit, so a press on it resizes even when another
        // label lies under the corner; it is caught within kAsa of the box corner.
        const QRect caja = RectPantalla(seleccion_.front());
        if (QRect(caja.right() - kAsa, caja.bottom() - kAsa, 2 * kAsa, 2 * kAsa).contains(inicio_)) {
            const auto *et = modelo_->Etiqueta(seleccion_.front());
            rectArrastre_ = QRectF(et->x, et->y, et->ancho, et->alto);
            modo_ = Modo::Redimensiona;
            return;
        }
    }
    if (hit.banda >= 0) {
        auto it = std::find(seleccion_.begin(), seleccion_.end(), hit);
        // Ctrl+click toggles the label in the selection and starts no drag.
        if (ctrl) {
            if (it != seleccion_.end())
                seleccion_.erase(it);
            else
                seleccion_.push_back(hit);
            banda_ = -1;
            update();
            emit seleccionCambiada();
            return;
        }
        // A press on an unselected label replaces the selection; a press on one already selected
        // keeps the whole group, so it moves together.
        if (it == seleccion_.end()) {
            seleccion_ = {hit};
            banda_ = -1;
            emit seleccionCambiada();
        }
        modo_ = Modo::Mueve;
        desplazamiento_ = {};
        update();
        return;
    }
    // A band edge is caught only where no label was hit, since label hits return above.
    if (const int b = BordeBandaEn(e->position()); b >= 0) {
        modo_ = Modo::AltoBanda;
        bandaArrastre_ = b;
        altoArrastre_ = modelo_->reporte().bandas[b].alto;
        Selecciona({}, b);
        return;
    }
    // Without Ctrl, an empty spot selects the band under it (or none); with Ctrl, the rubber band
    // adds to the current selection.
    if (!ctrl)
        Selecciona({}, BandaEn(e->position()));
    modo_ = Modo::Rubber;
    rubber_->setGeometry(QRect(inicio_, QSize()));
    rubber_->show();
}

void Lienzo::mouseMoveEvent(QMouseEvent *e)
{
    const QPointF pos = e->position();
    // The drag distance since the press, in millimetres, on which every preview below is based.
    const QPointF delta = QPointF(pos - inicio_) / PixelesPorMm();
    switch (modo_) {
    case Modo::Nada:
        if (BordeBandaEn(pos) >= 0 && EtiquetaEn(pos).banda < 0)
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
        return;
    case Modo::Mueve: {
        // The first selected label lands on the grid; the others keep their distance to it.
        const auto *ref = modelo_->Etiqueta(seleccion_.front());
        if (!ref)
            return;
        // The offset is chosen so that the first label's corner snaps: with a 1 mm grid, x 10.3
        // and a 2.4 mm drag, the corner goes to 13 and the offset is 2.7.
        desplazamiento_ = QPointF(Ajusta(ref->x + delta.x()) - ref->x, Ajusta(ref->y + delta.y()) - ref->y);
        break;
    }
    case Modo::Redimensiona: {
        const auto *et = modelo_->Etiqueta(seleccion_.front());
        if (!et)
            return;
        // Only the bottom-right corner moves, snapped to the grid, and the width and height never
        // fall below kMinimo.
        rectArrastre_.setWidth(std::max(kMinimo, Ajusta(et->x + et->ancho + delta.x()) - et->x));
        rectArrastre_.setHeight(std::max(kMinimo, Ajusta(et->y + et->alto + delta.y()) - et->y));
        break;
    }
    case Modo::AltoBanda: {
        // Never above the lowest label of the band.
        const auto &banda = modelo_->reporte().bandas[bandaArrastre_];
        double minimo = 0;
        for (const auto &et : banda.etiquetas)
            minimo = std::max(minimo, et.y + et.alto);
        // The dragged height is snapped and then raised to the bottom of the lowest label, so with
        // a label ending at 18 mm a drag to 12 stays at 18.
        altoArrastre_ = std::max(minimo, Ajusta(banda.alto + delta.y()));
        break;
    }
    // The rubber band moves its own widget, so it needs no repaint of the canvas.
    case Modo::Rubber: rubber_->setGeometry(QRect(inicio_, pos.toPoint()).normalized()); return;
    }
    update();
}

void Lienzo::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The mode is cleared before the model is called, so any repaint that the change triggers
    // shows no drag preview.
    const Modo modo = modo_;
    modo_ = Modo::Nada;
    switch (modo) {
    case Modo::Nada: break;
    case Modo::Mueve:
        // A click without any movement changes nothing in the model.
        if (!desplazamiento_.isNull())
            Avisa(modelo_->MueveEtiquetas(seleccion_, desplazamiento_.x(), desplazamiento_.y()));
        desplazamiento_ = {};
        break;
    case Modo::Redimensiona: Avisa(modelo_->CambiaGeometria(seleccion_.front(), rectArrastre_)); break;
    case Modo::AltoBanda: {
        const int b = bandaArrastre_;
        // The dragged band is cleared before the call, so the edge line loses its highlight on the
        // next paint.
        bandaArrastre_ = -1;
        Avisa(modelo_->CambiaAltoBanda(b, altoArrastre_));
        break;
    }
    case Modo::Rubber: {
        rubber_->hide();
        const QRect area = rubber_->geometry();
        // An area under 3 pixels in both directions counts as a plain click and adds nothing.
        if (area.width() < 3 && area.height() < 3)
            break;
        // Labels touching the area are added to the existing selection; without Ctrl the press has
        // already emptied it.
        std::vector<RefEtiqueta> nuevas = seleccion_;
        const auto &bandas = modelo_->reporte().bandas;
        for (int b = 0; b < int(bandas.size()); ++b)
            for (int i = 0; i < int(bandas[b].etiquetas.size()); ++i)
                if (area.intersects(RectPantalla({b, i}))
                    && std::find(nuevas.begin(), nuevas.end(), RefEtiqueta{b, i}) == nuevas.end())
                    nuevas.push_back({b, i});
        Selecciona(nuevas);
        break;
    }
    }
    update();
}

void Lienzo::keyPressEvent(QKeyEvent *e)
{
    // Arrow keys nudge the selection by kPasoFlecha, or by kPasoFlechaMayus with Shift; other
    // keys, and arrows with nothing selected, go on to QWidget.
    const double paso = (e->modifiers() & Qt::ShiftModifier) ? kPasoFlechaMayus : kPasoFlecha;
    double dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left: dx = -paso; break;
    case Qt::Key_Right: dx = paso; break;
    case Qt::Key_Up: dy = -paso; break;
    case Qt::Key_Down: dy = paso; break;
    default: QWidget::keyPressEvent(e); return;
    }
    if (seleccion_.empty()) {
        QWidget::keyPressEvent(e);
        return;
    }
    Avisa(modelo_->MueveEtiquetas(seleccion_, dx, dy, true));
}

void Lienzo::wheelEvent(QWheelEvent *e)
{
    if (!(e->modifiers() & Qt::ControlModifier)) {
        e->ignore();
        return;
    }
    // Each Ctrl+wheel event zooms by 1.25 or 0.8 whatever the wheel's delta; without Ctrl the
    // event is ignored and passes on to the parent widgets.
    AsignaZoom(zoom_ * (e->angleDelta().y() > 0 ? 1.25 : 0.8));
}

Regla::Regla(Qt::Orientation orientacion, QWidget *parent) : QWidget(parent), orientacion_(orientacion)
{
    // A ruler fixes only its thickness, 22 pixels, and stretches along its length.
    if (orientacion_ == Qt::Horizontal)
        setFixedHeight(sizeHint().height());
    else
        setFixedWidth(sizeHint().width());
}

QSize Regla::sizeHint() const
{
    return QSize(22, 22);
}

void Regla::Asigna(double origen, double pixelesPorMm)
{
    origen_ = origen;
    ppm_ = pixelesPorMm;
    update();
}

void Regla::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf0, 0xf0, 0xf0));
    p.setPen(QColor(0x60, 0x60, 0x60));
    QFont f = font();
    f.setPointSizeF(6.5);
    p.setFont(f);
    const bool h = orientacion_ == Qt::Horizontal;
    const int largo = h ? width() : height();
    const int grueso = h ? height() : width();
    // Every millimetre when they are far enough apart; numbers every ten or every fifty.
    const int cadaNumero = ppm_ * 10 >= 24 ? 10 : 50;
    // origen_ is the pixel where 0 mm lies, so with origin 20 and 4 px/mm a ruler 420 pixels long
    // spans -5 to 100 mm.
    const int mmInicio = int(std::floor(-origen_ / ppm_));
    const int mmFin = int(std::ceil((largo - origen_) / ppm_));
    for (int mm = mmInicio; mm <= mmFin; ++mm) {
        const bool diez = mm % 10 == 0, cinco = mm % 5 == 0;
        // Below 3 pixels per millimetre only every fifth millimetre gets a tick.
        if (!cinco && ppm_ < 3)
            continue;
        const double pos = origen_ + mm * ppm_;
        // A tick is half the ruler's thickness at each 10 mm, a third at each 5 mm and a fifth
        // otherwise.
        const int marca = diez ? grueso / 2 : cinco ? grueso / 3 : grueso / 5;
        if (h)
            p.drawLine(QPointF(pos, grueso - marca), QPointF(pos, grueso));
        else
            p.drawLine(QPointF(grueso - marca, pos), QPointF(grueso, pos));
        if (mm % cadaNumero == 0) {
            const QString t = QString::number(mm);
            if (h) {
                p.drawText(QPointF(pos + 2, 9), t);
            } else {
                p.save();
                // Numbers on the vertical ruler are turned a quarter turn so they read along it.
                p.translate(9, pos + 2);
                p.rotate(90);
                p.drawText(QPointF(0, 0), t);
                p.restore();
            }
        }
    }
    p.drawLine(h ? QLineF(0, grueso - 1, largo, grueso - 1) : QLineF(grueso - 1, 0, grueso - 1, largo));
}

}   // namespace disenador
