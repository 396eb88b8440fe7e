// What the reference windows share with InstalaPlantel's measured start: under
// TZM_SALIR_AL_MOSTRAR=1 the program ends once its window has painted itself.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

class SalirAlMostrar : public QObject {
public:
    using QObject::QObject;

    static void Instala(QWidget &Ventana)
    {
        if (qEnvironmentVariableIntValue("TZM_SALIR_AL_MOSTRAR") == 1)
            Ventana.installEventFilter(new SalirAlMostrar(&Ventana));
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return QObject::eventFilter(objeto, evento);
    }
};
