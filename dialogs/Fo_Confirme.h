// The wizard's question on cancelling: a fixed yes/no form answered with the mouse or the
// captions' access keys Alt+S and Alt+N (no default or cancel button, no tab stops). exec() gives 6 for "Si", 7 for "No" and 2 when the
// window is closed; only 6 means yes. Created at start-up, after the wizard window.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFo_Confirme;
}

class TFo_Confirme : public QDialog {
    Q_OBJECT

public:
    explicit TFo_Confirme(QWidget *parent = nullptr);
    ~TFo_Confirme() override;

    // The question shown in Panel1; it stays for later showings until changed.
    void AsignaPregunta(const QString &Pregunta);
    QString Pregunta() const;

    // Shows the form modally (or answers from GuionRespuestas, Respuestas.h).
    int exec() override;

    static constexpr int kSi = 6;
    static constexpr int kNo = 7;
    static constexpr int kCerrado = 2;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *Evento) override;
    void keyPressEvent(QKeyEvent *Evento) override;

private:
    void MuestraImagenes();

    std::unique_ptr<Ui::TFo_Confirme> ui;
};

// The form created at start-up; nullptr before it exists and after it is freed.
TFo_Confirme *Fo_Confirme();
