// Control kinds that the colour scheme tells apart (Esquema.h), shared by every form:
// - the tag number: an int dynamic property "Tag" on any widget (absent = 0). 0 takes the
//   scheme, 1 on a glow button keeps its own pictures, any other value leaves the control alone;
// - Panel: a panel that may show a caption (QLabel underneath, so it can also hold children);
// - BotonGlow: a push button whose normal, hot and disabled pictures come from three picture
//   lists by ImageIndex, as the suite's glow buttons did.
// Plain QFrame and QWidget are containers only: the scheme walks into them but leaves them as
// designed (a QFrame drawn as HLine/VLine counts as a shape, whose line takes the text colour).
#pragma once

#include "startup/ListaImagenes.h"

#include <QLabel>
#include <QPushButton>

inline constexpr char kPropiedadTag[] = "Tag";

int TagDe(const QWidget *Control);
void AsignaTag(QWidget *Control, int Tag);

class QLineEdit;
// A one-line box keeps one line: every line break typed or pasted into it (CR LF, CR, LF, the
// Unicode line and paragraph separators) becomes one blank.
void UnaSolaLinea(QLineEdit *Caja);

class QAbstractButton;
class QKeySequence;
// Accessibility mends, for the keyboard alone where Enter and Esc are kept from answering on
// purpose, and for screen readers.
//
// An access key for a picture button (no caption to underline a letter in): Tecla presses it
// from anywhere in its window (never while it is disabled or hidden), and its hint gains a line
// naming the key. The button is named for screen readers after its hint's first line
// (NombrePorPista) and described by the rest of it, the key included.
void TeclaDeAcceso(QAbstractButton *Boton, const QKeySequence &Tecla);
// A picture button's accessible name: the first line of its hint, trimmed ("Aceptar").
void NombrePorPista(QAbstractButton *Boton);
// The hint of a button whose caption underlines its access key ("&Si"): the key, on a line
// after the hint the button had at its first call. Called again after each new caption.
void PistaDeTecla(QAbstractButton *Boton);
// What a message window says, announced: the text becomes the window's accessible description
// and, while it shows, screen readers get an alert (call it from showEvent).
void AnunciaMensaje(QWidget *Ventana, const QString &Texto);
class QAccessibleEvent;
// Where the alerts go: Qt's accessibility bridge (QAccessible::updateAccessibility), which
// passes them on only while a screen reader listens. A test puts its own receiver; returns the
// one it replaces.
using ReceptorAlertas = void (*)(QAccessibleEvent *Evento);
ReceptorAlertas AsignaReceptorAlertas(ReceptorAlertas Receptor);

class Panel : public QLabel {
    Q_OBJECT

public:
    explicit Panel(QWidget *parent = nullptr);
};

// A frame of its own class whose children are controls of the form (a wizard's page): the
// colour scheme walks into it as into a plain frame
class PanelPagina : public QFrame {
    Q_OBJECT

public:
    using QFrame::QFrame;
};

class BotonGlow : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE AsignaImageIndex)

public:
    explicit BotonGlow(QWidget *parent = nullptr);

    // The lists are not owned and must outlive the button (or be replaced first). Any of them
    // may be null: no hot picture then, or Qt's greyed normal picture when disabled.
    void AsignaImagenes(const ListaImagenes *Normal, const ListaImagenes *Hot, const ListaImagenes *Disabled);
    const ListaImagenes *Imagenes() const { return normal_; }

    int ImageIndex() const { return indice_; }
    void AsignaImageIndex(int Indice);

    // Rebuilds the icon from the lists: after the lists were tinted or replaced.
    void ActualizaImagen();

protected:
    void enterEvent(QEnterEvent *Evento) override;
    void leaveEvent(QEvent *Evento) override;
    // A window closed with the mouse over the button sends no leave: the next showing must not
    // start hot
    void hideEvent(QHideEvent *Evento) override;
    // icon() is the picture for where the pointer last entered or left; the one drawn is the hot
    // one exactly while the face is drawn hot
    void paintEvent(QPaintEvent *Evento) override;

private:
    void MuestraImagen();

    const ListaImagenes *normal_ = nullptr;
    const ListaImagenes *hot_ = nullptr;
    const ListaImagenes *disabled_ = nullptr;
    int indice_ = -1;
    bool bajoRaton_ = false;
    QIcon iconoNormal_;
    QIcon iconoHot_;
};
