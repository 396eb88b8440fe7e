// The counting flow's options page (Pa_Opciones): what to do with the connected campus —
// its data, its counting periods or its status report — under the campus name.
#pragma once

#include "campus/Flujo.h"
#include "wizard/PaginaAsistente.h"

#include "ui_Pa_Opciones.h"

class TPa_Opciones : public PaginaAsistente {
    Q_OBJECT

public:
    explicit TPa_Opciones(QWidget *Padre);

    // The page as MuestraOpciones shows it: the campus name, grey, for reading only
    void MuestraNombre(const QString &Nombre);
    OpcionConteo Opcion() const;

private:
    Ui::PaginaOpciones ui_;
};
