// wizard/: what every page of the wizard is to the window (TFo_Registrar). A page owns its
// controls (its Ui held by value, none public) and the routines of its form; the window owns
// the title band, the three buttons, the step and the one keyboard preview. The window hands
// each page the events of its own controls at fixed points of that preview, and a page tells
// the window what it needs by signals.
#pragma once

#include "dialogs/Controles.h"

class QComboBox;

class PaginaAsistente : public PanelPagina {
    Q_OBJECT

public:
    using PanelPagina::PanelPagina;

    // Every event of the page's controls, before the window's keys: for what a page keeps
    // track of, and the exits of its boxes (FocusOut). Never consumes the event.
    virtual void Observa(QObject * /*Objeto*/, QEvent * /*Evento*/) {}
    // An open drop-down list of the page is about to take Enter, Up or Down (before it acts)
    virtual void ListaTomaTecla(QComboBox * /*Combo*/, int /*Tecla*/) {}
    // The same key once the list has taken it and the window has moved the focus
    virtual void TeclaDeLista(QComboBox * /*Combo*/, int /*Tecla*/) {}
    // A key pressed in a control of the page, after the window's focus keys; true: the
    // control must not get it
    virtual bool TeclaEn(QWidget * /*Receptor*/, int /*Tecla*/) { return false; }

    // The page of a control of the window, or nullptr
    static PaginaAsistente *De(QObject *Objeto);

signals:
    // "Siguiente" on or off as the page's state asks
    void siguienteDisponible(bool Disponible);
    // The page is ready to go on: "Siguiente" on, and the focus on it
    void listaParaSeguir();
};
