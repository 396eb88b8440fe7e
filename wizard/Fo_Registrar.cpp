#include "wizard/Fo_Registrar.h"

#include <QGuiApplication>

TFo_Registrar *Fo_Registrar = nullptr;

TFo_Registrar::TFo_Registrar(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tizamar XXI   Instalación de un Plantel"));
    setFixedSize(596, 570);
}

void TFo_Registrar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        // The hourglass has shown since the main data module was created.
        QGuiApplication::restoreOverrideCursor();
    }
}
