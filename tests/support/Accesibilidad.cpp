/*
 * Lists the controls of a window with the name and role that Qt's accessibility layer reports for
 * each. ControlesAccesibles picks the widgets and reads their interfaces. FaltasDeAccesibilidad
 * turns that list into one complaint per empty name or uninformative role. NombreAccesible reads a
 * single control's name by object name.
 */
#include "Accesibilidad.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

bool EsControl(QWidget *w)
{
    // Any of these kinds counts whatever its focus policy; any other widget counts only when Tab
    // can reach it.
    if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
        || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QAbstractSpinBox *>(w)
        || qobject_cast<QAbstractSlider *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
        return true;
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

// Parts of a composite control (a combo box's own edit, a view's viewport) are announced by it.
bool ParteDeOtro(QWidget *w)
{
    // Every ancestor is checked, not just the direct parent, so a widget nested deep inside a view
    // is still treated as part of it.
    for (QWidget *p = w->parentWidget(); p != nullptr; p = p->parentWidget())
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QAbstractItemView *>(p))
            return true;
    return false;
}

QString Nombre(QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

}   // namespace

QList<ControlAccesible> ControlesAccesibles(QWidget *Ventana)
{
    QList<ControlAccesible> lista;
    QList<QWidget *> todos { Ventana };
    todos += Ventana->findChildren<QWidget *>();
    for (QWidget *w : todos) {
        // The window itself is examined even when hidden; descendants must be visible relative to
        // it.
        if (!w->isVisibleTo(Ventana) && w != Ventana)
            continue;
        if (w != Ventana && (!EsControl(w) || ParteDeOtro(w)))
            continue;
        if (w == Ventana && !EsControl(w) && !w->isWindow())
            continue;
        // With no interface the entry keeps an empty name and NoRole, so FaltasDeAccesibilidad
        // reports it twice.
        QAccessibleInterface *ia = QAccessible::queryAccessibleInterface(w);
        ControlAccesible c;
        c.objeto = Nombre(w);
        if (ia != nullptr) {
            c.nombre = ia->text(QAccessible::Name);
            c.rol = ia->role();
        }
        lista.append(c);
    }
    return lista;
}

QStringList FaltasDeAccesibilidad(QWidget *Ventana)
{
    QStringList faltas;
    for (const ControlAccesible &c : ControlesAccesibles(Ventana)) {
        // A name made only of spaces counts as missing.
        if (c.nombre.trimmed().isEmpty())
            faltas << c.objeto + QStringLiteral(": sin nombre");
        if (c.rol == QAccessible::NoRole || c.rol == QAccessible::Client || c.rol == QAccessible::Pane)
            faltas << c.objeto + QStringLiteral(": rol ") + QString::number(c.rol);
    }
    return faltas;
}

QString NombreAccesible(QWidget *Ventana, const QString &Objeto)
{
    // The window is matched first; findChild then searches all descendants, not only direct
    // children.
    QWidget *w = Ventana->objectName() == Objeto ? Ventana : Ventana->findChild<QWidget *>(Objeto);
    if (w == nullptr)
        return {};
    QAccessibleInterface *ia = QAccessible::queryAccessibleInterface(w);
    return ia != nullptr ? ia->text(QAccessible::Name) : QString();
}
