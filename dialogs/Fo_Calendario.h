// The calendar picker: PideFecha opens a month calendar on the date of a date field and gives
// back the chosen date as "dd/mm/yyyy". Enter accepts, Esc cancels; Re Pág and Av Pág turn the
// month from anywhere in the window.
#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

namespace Ui {
class TFo_Calendario;
}

class TFo_Calendario : public QDialog {
    Q_OBJECT

public:
    explicit TFo_Calendario(QWidget *parent = nullptr);
    ~TFo_Calendario() override;

    void AsignaFecha(const QDate &Fecha);
    QDate ObtenFecha() const;

protected:
    void showEvent(QShowEvent *Evento) override;
    bool eventFilter(QObject *Objeto, QEvent *Evento) override;

private:
    void EC_CalendarioChange();
    void PrevMonthBtnClick();
    void NextMonthBtnClick();

    std::unique_ptr<Ui::TFo_Calendario> ui;
};

// T (at most its first 10 characters) opens the calendar: on its date when it is a valid date,
// else on today. Accepting gives the chosen date; cancelling gives T when it is a valid date,
// else today; always "dd/mm/yyyy".
QString PideFecha(const QString &T);
