// Shared by the dialog tests: acting on a modal window while the code under test waits in it.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Runs Accion on the modal window as soon as one is showing. A window still open ten seconds
// later is a failure and gets closed, so a broken test cannot hang the suite.
inline void CuandoAparezca(std::function<void(QWidget *)> Accion)
{
    auto *sondeo = new QTimer(qApp);
    sondeo->setInterval(5);
    QObject::connect(sondeo, &QTimer::timeout, qApp, [sondeo, Accion] {
        QWidget *ventana = QApplication::activeModalWidget();
        if (ventana == nullptr || !ventana->isVisible())
            return;
        sondeo->stop();
        sondeo->deleteLater();
        QTimer::singleShot(10000, ventana, [ventana] {
            if (ventana->isVisible()) {
                ADD_FAILURE() << "window left open: " << ventana->objectName().toStdString();
                ventana->close();
            }
        });
        Accion(ventana);
    });
    sondeo->start();
}

template <class T>
T *Control(QWidget *Ventana, const char *Nombre)
{
    T *c = Ventana->findChild<T *>(QString::fromLatin1(Nombre));
    EXPECT_NE(c, nullptr) << Nombre;
    return c;
}
