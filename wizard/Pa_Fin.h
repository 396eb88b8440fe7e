// The linear flow's end page (Pa_Datos4): the campus is registered; whether the suite's main
// program starts when the wizard finishes.
#pragma once

#include "wizard/PaginaAsistente.h"

#include "ui_Pa_Fin.h"

class TPa_Fin : public PaginaAsistente {
    Q_OBJECT

public:
    explicit TPa_Fin(QWidget *Padre);

    bool IniciaPrograma() const;
    // The box's caption, as a message names it
    QString TextoIniciaPrograma() const;

private:
    Ui::PaginaDatos4 ui_;
};
