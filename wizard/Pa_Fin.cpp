/*
 * Builds the end page's form and reports the start-program box's checked state and caption.
 */
#include "wizard/Pa_Fin.h"

TPa_Fin::TPa_Fin(QWidget *Padre) : PaginaAsistente(Padre)
{
    ui_.setupUi(this);
}

bool TPa_Fin::IniciaPrograma() const
{
    return ui_.Ch_TzmXXI->isChecked();
}

QString TPa_Fin::TextoIniciaPrograma() const
{
    return ui_.Ch_TzmXXI->text();
}
