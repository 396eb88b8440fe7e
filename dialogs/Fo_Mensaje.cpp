/*
 * Keeps the notice form's label in step with Texto. The text is copied into Pa_Mensaje when the
 * form is shown and again each time it becomes the active window, so a Texto changed between
 * showings is what appears. The constructor records the form as the one Fo_Mensaje() returns.
 */
#include "dialogs/Fo_Mensaje.h"

#include "ui_Fo_Mensaje.h"

#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"
#include "dialogs/Esquema.h"

namespace {

TFo_Mensaje *instancia = nullptr;

}   // namespace

TFo_Mensaje::TFo_Mensaje(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFo_Mensaje>())
{
    PreparaFuentes();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(317, 95);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    instancia = this;
}

TFo_Mensaje::~TFo_Mensaje()
{
    // Cleared only if this form is still the recorded one, so freeing an older form leaves a newer
    // one reachable.
    if (instancia == this)
        instancia = nullptr;
}

bool TFo_Mensaje::event(QEvent *Evento)
{
    if (Evento->type() == QEvent::WindowActivate)
        ui->Pa_Mensaje->setText(Texto);
    return QDialog::event(Evento);
}

void TFo_Mensaje::showEvent(QShowEvent *Evento)
{
    // Also here: without a window manager the form may never be activated.
    ui->Pa_Mensaje->setText(Texto);
    QDialog::showEvent(Evento);
    AplicaEsquema(this);
    AnunciaMensaje(this, Texto);
}

TFo_Mensaje *Fo_Mensaje()
{
    return instancia;
}
