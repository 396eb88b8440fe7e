// wizard/: the installation wizard TFo_Registrar, the program's main window, as a shell: the
// title band, one page at a time, the buttons "Anterior", "Siguiente" and "Cancelar", the step
// (Paso) and the one keyboard preview. Where each button leads comes from the flow table
// (campus/Flujo.h); the window shows the step's page (IrA) after the page being left has
// checked what it holds (DejaPaso). Every page is a class of its own (PaginaAsistente.h). The
// window keeps what spans two pages: the campus record behind the identity and contact pages,
// written only when the wizard finishes (linear) or leaves the contact page (counting). Only
// the connect step's page is made to show the window; docs/ARQUITECTURA.md has the whole house.
#pragma once

#include "campus/Flujo.h"

#include "ui_Fo_Registrar.h"

#include <QWidget>


class TPa_Conexion;
class TPa_Fin;
class TPa_Instalacion;
class TPa_Opciones;
class TPa_Periodos;
class TPa_Plantel;
class QComboBox;
class QStackedWidget;

class TFo_Registrar : public QWidget {
    Q_OBJECT

public:
    explicit TFo_Registrar(QWidget *parent = nullptr);
    ~TFo_Registrar() override;

    // The pages after the connect step (options, campus, contact, end) are not needed to show the
    // window: they are made at the first key or click, the close box, the first connection or
    // the first page change. Made once; tests that look at a page's controls before any of
    // those call it.
    void ConstruyePaginas();
    bool PaginasHechas() const { return paginasHechas_; }
    // The step shown (campus/Flujo.h)
    int Paso() const { return paso_; }

    // Shell
    void OcultaPaginas();
    void MuestraDirectorioDatos();
    void MuestraOpciones();
    void MuestraFin();
    void MuestraPaginaPlantel();   // the campus page as the flows show it: editable, focus, Siguiente on
    void MuestraDatosPlantel();
    void MuestraDatosInstalacion();
    void MuestraPaginaPeriodos();   // the periods page is made the first time it is shown
    void TerminaAsistente();        // end of the linear flow
    bool GuardaConteo();            // save sequence of the counting flow
    void AjustaLocalShare();
    void AjustaTamanoBloque();

    // Before each save: the embedded file is still the one connected. When it is not, says so,
    // closes the connection and returns to the connect step (false)
    bool VerificaArchivoConectado();

    // The campus record behind the identity and contact pages
    void LlenaDatosPlantel();
    void TomaDatosPlantel();
    bool CargaDatosPlantel();
    bool GrabaDatosPlantel();
    // Every field of both pages must be storable: every character is one the record can hold
    // (CP1252) and its scrambled form fits the value column. On the first field that cannot
    // be stored, a message names it (and the characters) and the focus goes to it.
    bool ValidaGuardables();

public slots:
    void BB_SiguienteClick();
    void BB_AnteriorClick();
    void BB_CancelarClick();

protected:
    void showEvent(QShowEvent *Evento) override;
    void closeEvent(QCloseEvent *Evento) override;
    bool eventFilter(QObject *Objeto, QEvent *Evento) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    // Window-level keys, seen before the focused control; never consumes them
    void FormKeyDown(QWidget *Receptor, int Tecla);
    // The window's key preview and the controls' exits (eventFilter runs it through Protege)
    bool FiltraEvento(QObject *Objeto, QEvent *Evento);
    void AsignaPagina(QWidget *Pagina);
    // A page is ready to go on: "Siguiente" on, and the focus on it
    void ListaParaSeguir();
    bool ComboAbierto(QWidget *Control) const;
    // The combo box of this window whose open list Receptor is, or nullptr
    QComboBox *ComboDeLista(QWidget *Receptor) const;
    // What "Cancelar" asks and does at this step; true when the window is to close. The close
    // box asks the same, and also where "Cancelar" does nothing (the window must close somehow).
    bool ConfirmaCancelar(bool CierreDeVentana);
    // Closes the window without asking again
    void Cierra();
    void CreaPaginaPeriodos();

    // The page being left checks what it holds (and the counting flow's contact page saves);
    // false keeps the step
    bool DejaPaso(const FlujoAsistente &Flujo);
    // Moves to a step, showing its page when the move says so
    void IrA(const FlujoAsistente &Flujo, const DestinoPaso &D);
    OpcionConteo OpcionElegida() const;

    int paso_ = paso::Conexion;
    Ui::TFo_Registrar ui_;
    bool mostrado_ = false;
    bool paginasHechas_ = false;
    bool cierreConfirmado_ = false;
    QStackedWidget *paginas_ = nullptr;
    // The connect step's page is made with the window; options, campus, contact and end by
    // ConstruyePaginas; periods at its first showing
    TPa_Conexion *conexion_ = nullptr;
    TPa_Opciones *opciones_ = nullptr;
    TPa_Plantel *plantel_ = nullptr;
    TPa_Instalacion *instalacion_ = nullptr;
    TPa_Fin *fin_ = nullptr;
    TPa_Periodos *periodos_ = nullptr;
};

extern TFo_Registrar *Fo_Registrar;
