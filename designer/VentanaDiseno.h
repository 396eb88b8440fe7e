// The designer's main window: menus and tool bar, the canvas between its rulers, the property
// panel and the check panel of the status report. Messages and questions go through the
// program's message dialog (MensajeDlg), so tests answer them with GuionRespuestas.
#pragma once

#include "designer/Modelo.h"

#include <QMainWindow>

#include <functional>

#include <vector>

class QAction;
class QListWidget;
class QScrollArea;

namespace disenador {

class Lienzo;
class Propiedades;
class Regla;

class VentanaDiseno : public QMainWindow {
    Q_OBJECT
public:
    explicit VentanaDiseno(QWidget *parent = nullptr);

    ModeloDiseno *Modelo() { return &modelo_; }
    Lienzo *Canvas() { return lienzo_; }
    Propiedades *Panel() { return propiedades_; }
    QListWidget *ListaRevision() { return revision_; }
    Regla *ReglaHorizontal() { return reglaH_; }
    Regla *ReglaVertical() { return reglaV_; }

    // Opens the file; false (and the reader's message shown) when it cannot be read.
    bool Abre(const QString &ruta);
    // Saves to the file of the template (asking for one when it has none); false when not saved.
    bool Guarda();
    bool GuardaComo();
    // Asks whether to save unsaved changes; false: the user cancelled.
    bool PuedeCerrar();

    void AjustaAncho();
    void AjustaPagina();
    void VistaPreliminar();

    // Seam for tests: the file to save to (empty: cancelled); the default shows a file dialog.
    std::function<QString()> pideArchivoGuardar;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void CreaAcciones();
    void ActualizaTitulo();
    void ActualizaReglas();
    void ActualizaRevision();
    void ActualizaAcciones();
    void Aviso(const QString &texto);
    void Copia();
    void Pega();
    void Borra();
    void Duplica();
    void AgregaEtiqueta();
    void AgregaBanda(reporte::TipoBanda tipo);

    ModeloDiseno modelo_;
    Lienzo *lienzo_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    Regla *reglaH_ = nullptr;
    Regla *reglaV_ = nullptr;
    Propiedades *propiedades_ = nullptr;
    QListWidget *revision_ = nullptr;
    std::vector<reporte::Etiqueta> portapapeles_;
    QList<QAction *> deEtiquetas_;   // need a selected label
    QList<QAction *> deVarias_;      // need two or more
    QAction *pegar_ = nullptr;
};

}   // namespace disenador
