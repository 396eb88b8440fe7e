// The page of the template drawn to scale: bands one under another from the top margin, each
// a strip with its name and kind, its labels inside. The mouse selects (Ctrl-click adds,
// a rubber band selects what it touches), moves and resizes labels and drags the lower edge of
// a band; the arrow keys nudge (Shift: larger steps). A drag changes only the picture until the
// button is released: then one edit of the model is made, so one drag is one undo step.
#pragma once

#include "designer/Modelo.h"

#include <QWidget>

#include <vector>

class QRubberBand;

namespace disenador {

class Lienzo : public QWidget {
    Q_OBJECT
public:
    explicit Lienzo(ModeloDiseno *modelo, QWidget *parent = nullptr);

    // 1.0: the paper at its real size on the screen.
    double Zoom() const { return zoom_; }
    void AsignaZoom(double zoom);
    // Screen pixels per millimetre at the current zoom.
    double PixelesPorMm() const;
    // The point of the widget where a point of the paper (mm) is drawn, and back.
    QPointF APantalla(QPointF mm) const;
    QPointF AMm(QPointF pantalla) const;
    // Size of the paper in mm as drawn (taller when the bands need it).
    QSizeF TamanoDibujado() const;
    static constexpr int kBorde = 24;      // pixels of desk around the paper
    static constexpr int kRotulos = 150;   // and right of it, where the bands are named

    // Snap to a grid of this step (mm) while dragging; the grid is drawn too.
    bool Cuadricula() const { return cuadricula_; }
    void AsignaCuadricula(bool activa);
    double PasoCuadricula() const { return paso_; }
    static constexpr double kPasoFlecha = 0.5;        // mm per arrow key
    static constexpr double kPasoFlechaMayus = 5.0;   // with Shift

    const std::vector<RefEtiqueta> &Seleccion() const { return seleccion_; }
    int BandaSeleccionada() const { return banda_; }
    void Selecciona(const std::vector<RefEtiqueta> &etiquetas, int banda = -1);
    void SeleccionaTodo();
    // The band the selection is in (the selected band, or the first label's band), or -1.
    int BandaActual() const;

    // Rectangle of a label on the paper (mm), and on the widget.
    QRectF RectMm(RefEtiqueta r) const;
    QRect RectPantalla(RefEtiqueta r) const;
    // Lower edge of a band on the widget (pixels).
    double BordeInferiorBanda(int banda) const;

    QSize sizeHint() const override;

signals:
    void seleccionCambiada();
    void zoomCambiado(double zoom);
    // An edit was refused; the text says why.
    void aviso(const QString &texto);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    enum class Modo { Nada, Mueve, Redimensiona, AltoBanda, Rubber };
    RefEtiqueta EtiquetaEn(QPointF p) const;
    int BandaEn(QPointF p) const;
    int BordeBandaEn(QPointF p) const;
    double Ajusta(double mm) const;
    void ModeloCambiado();
    void Avisa(const QString &error);

    ModeloDiseno *modelo_;
    double zoom_ = 1.0;
    bool cuadricula_ = true;
    double paso_ = 1.0;
    std::vector<RefEtiqueta> seleccion_;
    int banda_ = -1;

    Modo modo_ = Modo::Nada;
    QPoint inicio_;
    QPointF desplazamiento_;    // mm, of a move in progress
    QRectF rectArrastre_;       // mm, of a resize in progress (band coordinates)
    double altoArrastre_ = 0;   // mm, of a band edge in progress
    int bandaArrastre_ = -1;
    QRubberBand *rubber_ = nullptr;
};

// A ruler in mm along the top or the left of the canvas, following its scroll position.
class Regla : public QWidget {
    Q_OBJECT
public:
    Regla(Qt::Orientation orientacion, QWidget *parent = nullptr);
    // Pixel of the ruler where the paper's 0 mm is, and pixels per mm.
    void Asigna(double origen, double pixelesPorMm);
    double Origen() const { return origen_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    Qt::Orientation orientacion_;
    double origen_ = 0;
    double ppm_ = 1;
};

}   // namespace disenador
