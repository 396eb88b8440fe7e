/*
 * Finds a control's wizard page by walking up its parent chain, starting with the control itself.
 */
#include "wizard/PaginaAsistente.h"

PaginaAsistente *PaginaAsistente::De(QObject *Objeto)
{
    for (QObject *o = Objeto; o; o = o->parent())
        if (auto *pagina = qobject_cast<PaginaAsistente *>(o))
            return pagina;
    return nullptr;
}
