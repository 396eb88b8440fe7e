// The report preview window: the laid-out pages with zoom and page navigation, printing
// through the system's print dialog, and export to every format of Exportacion.h.
//
// Two tool bars: a plain one, and a ribbon-style one drawn in the colours of the current colour
// scheme. The caller chooses with conEstilo (the program's VistaPreviaConEstilo) and passes the
// scheme's colours as a plain struct; the window reads nothing else of the program.
#pragma once

#include "report/Composicion.h"
#include "report/Exportacion.h"

#include <QColor>
#include <QMainWindow>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QToolButton;

namespace reporte {

// The colours the ribbon takes from the colour scheme.
struct ColoresVista {
    QColor barraVista;      // ribbon panel
    QColor activo;          // face of a button under the mouse
    QColor textoActivo;     // caption of a button under the mouse or pressed
    QColor barra;           // strip of the ribbon's tab
    QColor texto;           // captions
    QColor borde;           // borders and group separators
    QColor fondo;           // the window
    QColor iconos;          // tint of the pictures
    QColor iconosActivos;   // tint of the pictures under the mouse

    // A Windows colour value: red in the low byte, then green, then blue.
    static QColor DesdeWindows(qint32 valor);
    // The colours of the default scheme, for a caller that has no scheme at hand.
    static ColoresVista Omision();
};

class VistaPrevia : public QMainWindow {
    Q_OBJECT
public:
    explicit VistaPrevia(Documento documento, bool conEstilo = false,
                         const ColoresVista &colores = ColoresVista::Omision(), QWidget *parent = nullptr);
    ~VistaPrevia() override;

    const Documento &documento() const { return doc_; }
    bool conEstilo() const { return conEstilo_; }

    int PaginaActual() const;
    int TotalPaginas() const;
    double Zoom() const;   // 1.0 = actual size

    // Exports to a file chosen by the caller; false (and a notice through `avisa`) on failure.
    bool Exporta(FormatoExportacion formato, const QString &ruta);

    // Seams. pideArchivo asks for the file to export to (empty: cancelled); the default shows
    // a file dialog that starts in CarpetaExportacion(). avisa shows a failure, informa where
    // an export chosen from the window wrote its files; the defaults are message boxes. The
    // program plugs its own message service here.
    std::function<QString(const DescripcionFormato &)> pideArchivo;
    std::function<void(const QString &titulo, const QString &texto)> avisa;
    std::function<void(const QString &titulo, const QString &texto)> informa;

public slots:
    void IrAPagina(int numero);
    void PrimeraPagina();
    void PaginaAnterior();
    void PaginaSiguiente();
    void UltimaPagina();
    void Acerca();
    void Aleja();
    void AjustaAncho();
    void AjustaPagina();
    void AsignaZoom(double factor);
    void Imprime();

signals:
    // Every time the window is shown, so that the caller can colour it (AplicaEsquema).
    void mostrada();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Acciones;
    void CreaAcciones();
    QToolBar *CreaBarraSimple();
    QWidget *CreaCinta();
    QComboBox *CreaZoom(QWidget *padre);
    void PreguntaYExporta(const DescripcionFormato &formato);
    QStringList ExportaArchivos(FormatoExportacion formato, const QString &ruta);
    void ActualizaEstado();
    void ColocaEnPantalla();

    Documento doc_;
    bool conEstilo_;
    ColoresVista colores_;
    std::unique_ptr<QPrinter> impresoraVista_;
    QPrintPreviewWidget *vista_ = nullptr;
    std::unique_ptr<Acciones> acciones_;
    QToolBar *barraSimple_ = nullptr;
    QWidget *cinta_ = nullptr;
    QScrollArea *deslizaCinta_ = nullptr;
    QList<QSpinBox *> paginas_;
    QList<QLabel *> totales_;
    QList<QComboBox *> zooms_;
    QLabel *estado_ = nullptr;
    bool actualizando_ = false;
    bool colocada_ = false;
};

// Where an export's file dialog starts: the folder of the last export of this run, or the
// user's documents folder (the home folder when there is none).
QString CarpetaExportacion();

// What the window says after an export wrote these files.
QString AvisoExportacion(const QStringList &archivos);

// Recolours every pixel of the picture with the colour, keeping its transparency.
QImage TineImagen(const QImage &imagen, const QColor &color);

}   // namespace reporte
