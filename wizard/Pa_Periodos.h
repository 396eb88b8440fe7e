// The periods page of the wizard: a period's key, description and cycles, moved between the
// list of available cycles and the period's own list, and the record buttons. The data work is
// in campus/Periodos.h; the page copies between it and its controls (Pa_Periodos.ui). Each
// entry of both lists holds its school cycle (the text shows it, the data is read back). The
// window makes the page the first time it shows it and tells it how to check the connection.
#pragma once

#include "wizard/PaginaAsistente.h"

#include "ui_Pa_Periodos.h"

#include <functional>
#include <memory>
#include <string>

struct Periodo;
namespace bd {
class Consulta;
}

class TPa_Periodos : public PaginaAsistente {
    Q_OBJECT

public:
    explicit TPa_Periodos(QWidget *parent = nullptr);
    ~TPa_Periodos() override;

    // Before each save, delete or generation: the connected file is still the one. When it is
    // not, the window has said so, closed the connection and shown the connect step (false).
    // Unset: always true.
    std::function<bool()> CompruebaArchivo;

    // What the page does once the window has shown it: the available cycles, the period of
    // the key box as stored, browse mode
    void MuestraPeriodos();
    // A period is being added or modified (Grabar is enabled)
    bool Editando() const;

    void CargaCiclosDisponibles();
    void AbrePeriodo(const QString &Clave);
    bool ExistePeriodo();
    // The key in Ed_PeriodoClave as it is checked and stored (ClaveEscrita while adding)
    std::string ClavePeriodoEscrita();
    // What a save left on the page. Unless stored, the message has been shown; the page shows
    // either what is stored or, still in edit mode, what was typed (never that as stored).
    enum class FinGrabacion { Grabado, MuestraGuardado, SinGrabar };
    FinGrabacion GrabaPeriodo();
    bool BorraPeriodo();
    // After a refused save, as "Cancelar" shows it: the available cycles and the period Clave
    // as stored (a new period when none is). False when they could not be read.
    bool MuestraPeriodoGuardado(const std::string &Clave);
    void BuscaPeriodo();
    void PeriodoElegido(const bd::Consulta &Q);
    void ModoPeriodo(bool Edicion);
    void LB_CiclosDragDrop();
    void LB_PeriodoDragDrop();
    // Destino: the control that takes the focus
    void Ed_PeriodoClaveExit(QWidget *Destino);
    void Ed_PeriodoClaveKeyDown(int Tecla);

public slots:
    void BB_AgregarClick();
    void BB_ModificarClick();
    void BB_GrabarClick();
    void BB_CancelClick();
    void BB_EliminarClick();
    void BB_BuscarClick();
    void BB_DerechaClick();
    void BB_TodosDerechaClick();
    void BB_IzquierdaClick();
    void BB_TodosIzquierdaClick();
    void LB_CiclosDblClick();
    void LB_PeriodoDblClick();
    void BB_GenerarPeriodosClick();

protected:
    // Drops on both lists, Enter and Space in them, and the key box's keys and exit
    bool eventFilter(QObject *Objeto, QEvent *Evento) override;

private:
    bool FiltraEvento(QObject *Objeto, QEvent *Evento);
    bool ArchivoConectado() const;

    Ui::Pa_Periodos ui_;
    // The period as this station read it when it was opened; none for a period being added.
    // A save is refused when the stored one is no longer this
    std::shared_ptr<const Periodo> periodoLeido_;
};
