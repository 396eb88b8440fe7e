/*
 * Waits for a database call while the windows keep painting. espera polls the call in short
 * slices. If the call is still running after AntesDelDialogo, it shows a modal DialogoEspera, and
 * then it polls until the call ends. The dialog checks the call every 20 ms and accepts once it
 * has ended. Its button, Esc and the close box all reach cancela, which cancels once and cuts the
 * call if it is still running AntesDeCortar later.
 */
#include "dialogs/EsperaBaseDatos.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>

namespace {

// Cannot be closed but by the end of the call: closing it (Esc, the close box) cancels, as the
// button does
class DialogoEspera : public QDialog {
public:
    DialogoEspera(bd::Llamada &Llamada, std::chrono::milliseconds AntesDeCortar)
        : llamada_(Llamada)
        , antesDeCortar_(AntesDeCortar)
    {
        setObjectName(QStringLiteral("Fo_EsperaBaseDatos"));
        setWindowTitle(QStringLiteral("Base de datos"));
        setModal(true);
        auto *capa = new QVBoxLayout(this);
        texto_ = new QLabel(QStringLiteral("Esperando la respuesta de la base de datos..."), this);
        capa->addWidget(texto_);
        boton_ = new QPushButton(QStringLiteral("Cancelar"), this);
        boton_->setObjectName(QStringLiteral("Bt_Cancelar"));
        capa->addWidget(boton_, 0, Qt::AlignHCenter);
        connect(boton_, &QPushButton::clicked, this, [this] { cancela(); });
        auto *mira = new QTimer(this);
        connect(mira, &QTimer::timeout, this, [this] {
            if (llamada_.terminada())
                accept();
        });
        mira->start(20);
    }

    // Esc and the close box call reject. Sending reject to cancela keeps the dialog open until the
    // call ends, because only the timer accepts.
    void reject() override { cancela(); }

private:
    void cancela()
    {
        // Further presses do nothing; without this guard, each press would cancel again and start
        // another cut timer.
        if (cancelada_)
            return;
        cancelada_ = true;
        boton_->setEnabled(false);
        texto_->setText(QStringLiteral("Cancelando..."));
        llamada_.cancela();
        // A server that answers nothing does not hear the cancel either
        QTimer::singleShot(antesDeCortar_, this, [this] {
            if (!llamada_.terminada())
                llamada_.corta();
        });
    }

    bd::Llamada &llamada_;
    std::chrono::milliseconds antesDeCortar_;
    QLabel *texto_ = nullptr;
    QPushButton *boton_ = nullptr;
    bool cancelada_ = false;
};

}   // namespace

EsperaBaseDatos::EsperaBaseDatos() = default;
EsperaBaseDatos::~EsperaBaseDatos() = default;

void EsperaBaseDatos::espera(bd::Llamada &Llamada)
{
    // Windows keep painting meanwhile, but take no input: nothing starts another call
    QElapsedTimer reloj;
    reloj.start();
    // With the default 2000 ms, a call that finishes in 300 ms never shows the dialog.
    while (!Llamada.terminada() && reloj.elapsed() < AntesDelDialogo.count()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!Llamada.terminada() && QApplication::instance()) {
        // The hourglass gives way to the dialog
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        DialogoEspera dialogo(Llamada, AntesDeCortar);
        dialogo.exec();
        QApplication::restoreOverrideCursor();
    }
    // Reached once the dialog has accepted, so the call has already ended, or when there was no
    // application object to show the dialog.
    while (!Llamada.terminada()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
