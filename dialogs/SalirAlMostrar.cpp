#include "dialogs/SalirAlMostrar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class SalirAlMostrar : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint)
            // exit(), not quit(): Qt 6's quit() closes the windows first, and closing the wizard
            // asks whether to cancel
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return QObject::eventFilter(objeto, evento);
    }
};

}   // namespace

void SalirAlMostrarSiSePide(QWidget *Ventana)
{
    if (qEnvironmentVariableIntValue("TZM_SALIR_AL_MOSTRAR") == 1)
        Ventana->installEventFilter(new SalirAlMostrar(Ventana));
}
