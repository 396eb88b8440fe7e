#include "dialogs/Controles.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QEnterEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStylePainter>

int TagDe(const QWidget *Control)
{
    const QVariant v = Control->property(kPropiedadTag);
    return v.isValid() ? v.toInt() : 0;
}

void AsignaTag(QWidget *Control, int Tag)
{
    Control->setProperty(kPropiedadTag, Tag);
}

namespace {

QString PrimeraLinea(const QString &Texto)
{
    return Texto.section(QLatin1Char('\n'), 0, 0).trimmed();
}

}   // namespace

void NombrePorPista(QAbstractButton *Boton)
{
    Boton->setAccessibleName(PrimeraLinea(Boton->toolTip()));
}

void TeclaDeAcceso(QAbstractButton *Boton, const QKeySequence &Tecla)
{
    auto *atajo = new QShortcut(Tecla, Boton->window());
    QObject::connect(atajo, &QShortcut::activated, Boton, [Boton] {
        if (Boton->isEnabled() && Boton->isVisible())
            Boton->click();
    });
    NombrePorPista(Boton);
    const QString tecla = Tecla.toString(QKeySequence::NativeText);
    const QString pista = Boton->toolTip();
    Boton->setToolTip(pista.isEmpty() ? tecla : pista + QLatin1Char('\n') + tecla);
    // What the hint says past its first line, which is the name
    Boton->setAccessibleDescription(Boton->toolTip().section(QLatin1Char('\n'), 1).trimmed());
}

void PistaDeTecla(QAbstractButton *Boton)
{
    static constexpr char kPistaBase[] = "PistaBase";
    if (!Boton->property(kPistaBase).isValid())
        Boton->setProperty(kPistaBase, Boton->toolTip());
    const QString base = Boton->property(kPistaBase).toString();
    const QString tecla = QKeySequence::mnemonic(Boton->text()).toString(QKeySequence::NativeText);
    Boton->setToolTip(base.isEmpty() || tecla.isEmpty() ? base + tecla : base + QLatin1Char('\n') + tecla);
}

namespace {

ReceptorAlertas receptorAlertas = &QAccessible::updateAccessibility;

}   // namespace

ReceptorAlertas AsignaReceptorAlertas(ReceptorAlertas Receptor)
{
    const ReceptorAlertas anterior = receptorAlertas;
    receptorAlertas = Receptor != nullptr ? Receptor : &QAccessible::updateAccessibility;
    return anterior;
}

void AnunciaMensaje(QWidget *Ventana, const QString &Texto)
{
    Ventana->setAccessibleDescription(Texto);
    if (!Ventana->isVisible())
        return;
    QAccessibleEvent alerta(Ventana, QAccessible::Alert);
    receptorAlertas(&alerta);
}

void UnaSolaLinea(QLineEdit *Caja)
{
    QObject::connect(Caja, &QLineEdit::textEdited, Caja, [Caja] {
        static const QRegularExpression saltos(QStringLiteral(R"(\r\n|[\r\n\x{2028}\x{2029}])"));
        const QString texto = Caja->text();
        if (!texto.contains(saltos))
            return;
        // The cursor stays after what was pasted: it moves back by what the breaks lost
        const int cursor = Caja->cursorPosition();
        const QString antes = texto.left(cursor);
        QString corregido = texto;
        corregido.replace(saltos, QStringLiteral(" "));
        QString antesCorregido = antes;
        antesCorregido.replace(saltos, QStringLiteral(" "));
        Caja->setText(corregido);
        Caja->setCursorPosition(static_cast<int>(antesCorregido.size()));
    });
}

Panel::Panel(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
}

namespace {

// The list at Indice, or null when it has no picture there
const ListaImagenes *Con(const ListaImagenes *Lista, int Indice)
{
    return Lista != nullptr && Indice >= 0 && Indice < Lista->size() ? Lista : nullptr;
}

}   // namespace

BotonGlow::BotonGlow(QWidget *parent) : QPushButton(parent)
{
    setIconSize(QSize(20, 20));
}

void BotonGlow::AsignaImagenes(const ListaImagenes *Normal, const ListaImagenes *Hot, const ListaImagenes *Disabled)
{
    normal_ = Normal;
    hot_ = Hot;
    disabled_ = Disabled;
    ActualizaImagen();
}

void BotonGlow::AsignaImageIndex(int Indice)
{
    indice_ = Indice;
    ActualizaImagen();
}

void BotonGlow::ActualizaImagen()
{
    // The focused button must not look hot, so every mode of the normal icon gets the normal
    // picture (Qt styles draw a focused button in Active mode); hot is swapped in by the mouse.
    iconoNormal_ = QIcon();
    iconoHot_ = QIcon();
    const ListaImagenes *normal = Con(normal_, indice_);
    if (normal != nullptr) {
        AgregaAIcono(iconoNormal_, *normal, indice_, {QIcon::Normal, QIcon::Active});
        const ListaImagenes *hot = Con(hot_, indice_) != nullptr ? hot_ : normal;
        AgregaAIcono(iconoHot_, *hot, indice_, {QIcon::Normal, QIcon::Active});
        if (const ListaImagenes *apagado = Con(disabled_, indice_)) {
            AgregaAIcono(iconoNormal_, *apagado, indice_, {QIcon::Disabled});
            AgregaAIcono(iconoHot_, *apagado, indice_, {QIcon::Disabled});
        }
    }
    MuestraImagen();
}

void BotonGlow::enterEvent(QEnterEvent *Evento)
{
    bajoRaton_ = true;
    MuestraImagen();
    QPushButton::enterEvent(Evento);
}

void BotonGlow::leaveEvent(QEvent *Evento)
{
    bajoRaton_ = false;
    MuestraImagen();
    QPushButton::leaveEvent(Evento);
}

void BotonGlow::hideEvent(QHideEvent *Evento)
{
    bajoRaton_ = false;
    MuestraImagen();
    QPushButton::hideEvent(Evento);
}

void BotonGlow::paintEvent(QPaintEvent *)
{
    // The picture drawn follows the face: hot exactly when the style draws the hot face (under
    // the pointer or pressed). The face turns hot at the pointer's first move, not at its enter
    // (a window opened under a still pointer): a hot picture on the plain face took the face's
    // colour and vanished.
    QStylePainter pintor(this);
    QStyleOptionButton opcion;
    initStyleOption(&opcion);
    const bool hot = isEnabled() && (opcion.state & (QStyle::State_MouseOver | QStyle::State_Sunken));
    opcion.icon = hot ? iconoHot_ : iconoNormal_;
    pintor.drawControl(QStyle::CE_PushButton, opcion);
}

void BotonGlow::MuestraImagen()
{
    setIcon(bajoRaton_ && isEnabled() ? iconoHot_ : iconoNormal_);
}
