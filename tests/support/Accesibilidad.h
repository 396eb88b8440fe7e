// What a screen reader would be told about a window, read through Qt's accessibility interface.
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

class QWidget;

struct ControlAccesible {
    QString objeto;   // objectName, or the class name when it has none
    QString nombre;   // accessible name
    QAccessible::Role rol = QAccessible::NoRole;
};

// Every visible control of Ventana (Ventana included) that takes the focus or reacts to a click:
// buttons, edits, lists, combo boxes, check boxes, grids, tab stops of any kind.
QList<ControlAccesible> ControlesAccesibles(QWidget *Ventana);

// One line per control that a screen reader could not announce: no name, or a role that says
// nothing about what it is (client area, pane, none). Empty when every control is announceable.
QStringList FaltasDeAccesibilidad(QWidget *Ventana);

// The accessible name of the control called Objeto inside Ventana ("" when absent).
QString NombreAccesible(QWidget *Ventana, const QString &Objeto);
