// wizard/: the installation wizard TFo_Registrar, the program's main window, as a shell: the
// title band, one page at a time, the buttons "Anterior", "Siguiente" and "Cancelar", the step
// (Paso) and the one keyboard preview. Where each button leads comes from the flow table
// (campus/Flujo.h); the window shows the step's page (IrA) after the page being left has
// checked what it holds (DejaPaso). The pages are classes of their own (PaginaAsistente.h:
// Pa_Conexion, Pa_Opciones, Pa_Periodos, Pa_Fin), except the campus and contact pages, still
// here (Fo_Registrar_Plantel.cpp, Fo_Registrar_Datos2.ui and _Datos3.ui, UiRegistrar.h). The
// campus record is written only when the wizard finishes (linear) or leaves the contact page
// (counting). Only the connect step's page is made to show the window; docs/ARQUITECTURA.md
// has the whole house.
#pragma once

#include "campus/Flujo.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

struct UiRegistrar;
class TPa_Periodos;
struct CampoPagina;
class TPa_Conexion;
class TPa_Fin;
class TPa_Opciones;
class QComboBox;
class QStackedWidget;

class TFo_Registrar : public QWidget {
    Q_OBJECT

public:
    explicit TFo_Registrar(QWidget *parent = nullptr);
    ~TFo_Registrar() override;

    // The window's own controls and those of the campus and contact pages (they are made now
    // if they were not yet); the other pages keep theirs
    UiRegistrar *ui();
    // The pages after the connect step (options, campus, contact, end) are not needed to show the
    // window: they are made at the first key or click, the close box or the first page change
    bool PaginasHechas() const { return paginasHechas_; }
    // The step shown (campus/Flujo.h)
    int Paso() const { return paso_; }

    // Shell (Fo_Registrar.cpp)
    void OcultaPaginas();
    void MuestraDirectorioDatos();
    void MuestraOpciones();
    void MuestraFin();
    void MuestraPaginaPlantel();   // the campus page as the flows show it: editable, focus, Siguiente on
    void TerminaAsistente();       // end of the linear flow
    bool GuardaConteo();           // save sequence of the counting flow
    void AjustaLocalShare();
    void AjustaTamanoBloque();
    void ImprimeReporteEstado();

    // Before each save: the embedded file is still the one connected. When it is not, says so,
    // closes the connection and returns to the connect step (false)
    bool VerificaArchivoConectado();

    // Campus pages (Fo_Registrar_Plantel.cpp)
    void CargaPaises();
    void LlenaDatosPlantel();
    void TomaDatosPlantel();
    bool CargaDatosPlantel();
    bool GrabaDatosPlantel();
    void MuestraDatosPlantel();
    void MuestraDatosInstalacion();
    bool ValidaDomicilio();   // false: message shown, focus on the first empty field
    bool ValidaRFC();
    // Every field of both pages must be storable: every character is one the record can hold
    // (CP1252) and its scrambled form fits the value column. On the first field that cannot
    // be stored, a message names it (and the characters) and the focus goes to it.
    bool ValidaGuardables();

    // Periods page (Pa_Periodos.h): made the first time it is shown (the wizard starts without it)
    void MuestraPaginaPeriodos();

public slots:
    void BB_SiguienteClick();
    void BB_AnteriorClick();
    void BB_CancelarClick();
    void BB_RegimenFiscalClick();
    void Ed_PuestoExit();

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
    bool Co_PaisKeyDown(int Tecla);   // true: the key must not reach the closed list
    void AsignaPagina(QWidget *Pagina);
    // The campus boxes of one page and the record fields they feed, from config/RegInsta.def
    // (Fo_Registrar_Plantel.cpp)
    std::vector<CampoPagina> CamposDe(bool Contacto) const;
    void AsignaLargos();
    bool ComboAbierto(QWidget *Control) const;
    // The first empty field of the address check (campus page), or nullptr
    QWidget *DomicilioVacio() const;
    // The combo box of this window whose open list Receptor is, or nullptr
    QComboBox *ComboDeLista(QWidget *Receptor) const;
    // What "Cancelar" asks and does at this step; true when the window is to close. The close
    // box asks the same, and also where "Cancelar" does nothing (the window must close somehow).
    bool ConfirmaCancelar(bool CierreDeVentana);
    // Closes the window without asking again
    void Cierra();
    void CreaPaginaPeriodos();
    // The options, campus, contact and end pages' controls, with what the window's creation
    // does to them; once
    void ConstruyePaginas();

    // The page being left checks what it holds (and the counting flow's contact page saves);
    // false keeps the step
    bool DejaPaso(const FlujoAsistente &Flujo);
    // Moves to a step, showing its page when the move says so
    void IrA(const FlujoAsistente &Flujo, const DestinoPaso &D);
    OpcionConteo OpcionElegida() const;

    int paso_ = paso::Conexion;
    std::unique_ptr<UiRegistrar> ui_;
    // In place of the form's Pa_Periodos frame once made (ui_->Pa_Periodos is then the page)
    TPa_Periodos *periodos_ = nullptr;
    bool mostrado_ = false;
    bool paginasHechas_ = false;
    bool cierreConfirmado_ = false;
    QStackedWidget *paginas_ = nullptr;
    TPa_Conexion *conexion_ = nullptr;
    TPa_Opciones *opciones_ = nullptr;   // made with the campus pages
    TPa_Fin *fin_ = nullptr;             // the connect step's page, made with the window
};

extern TFo_Registrar *Fo_Registrar;
