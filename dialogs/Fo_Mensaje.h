// A plain notice form created at start-up: set Texto, then show it; "Continuar" closes it with
// the OK result. Nothing in the wizard shows it.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFo_Mensaje;
}

class TFo_Mensaje : public QDialog {
    Q_OBJECT

public:
    explicit TFo_Mensaje(QWidget *parent = nullptr);
    ~TFo_Mensaje() override;

    // Copied into Pa_Mensaje each time the form becomes the active window.
    QString Texto;

protected:
    bool event(QEvent *Evento) override;
    void showEvent(QShowEvent *Evento) override;

private:
    std::unique_ptr<Ui::TFo_Mensaje> ui;
};

// The form created at start-up; nullptr before it exists and after it is freed.
TFo_Mensaje *Fo_Mensaje();
