#include "dialogs/Fo_Calendario.h"

#include "ui_Fo_Calendario.h"

#include "common/Cp1252.h"
#include "common/Fechas.h"
#include "common/Texto.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"
#include "dialogs/Esquema.h"

#include <QKeyEvent>
#include <QTableView>

#include <algorithm>

namespace {

// A date of 1000-2999 by the suite's rule that QDate cannot hold (29 February of 1900, 2100...)
// opens on the last real day of that month.
QDate FechaDe(const std::string &Texto)
{
    const PartesFecha p = DescomponeFecha(Texto);
    const QDate primero(p.Anio, p.Mes, 1);
    if (!primero.isValid())
        return QDate::currentDate();
    return QDate(p.Anio, p.Mes, std::min<int>(p.Dia, primero.daysInMonth()));
}

// "dd/mm/yyyy" from characters 1-2, 4-5 and 7-10 of a normalised date.
std::string ConBarras(const std::string &Normal)
{
    return Normal.substr(0, 2) + '/' + Normal.substr(3, 2) + '/' + Normal.substr(6, 4);
}

}   // namespace

TFo_Calendario::TFo_Calendario(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFo_Calendario>())
{
    PreparaFuentes();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(252, 193);

    QPalette cielo = ui->Panel2->palette();
    cielo.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));   // clSkyBlue
    ui->Panel2->setPalette(cielo);

    ui->EC_Calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    ui->EC_Calendario->setDateRange(QDate(1000, 1, 1), QDate(2999, 12, 31));
    ui->EC_Calendario->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // The calendar's own view takes Enter for itself; here Enter means "Aceptar".
    if (auto *vista = ui->EC_Calendario->findChild<QTableView *>()) {
        vista->installEventFilter(this);
        // The days are what a screen reader walks: the view is named as the calendar is
        vista->setAccessibleName(ui->EC_Calendario->accessibleName());
    }

    connect(ui->EC_Calendario, &QCalendarWidget::selectionChanged, this,
            Protegido(this, &TFo_Calendario::EC_CalendarioChange));
    // The month page can also be turned without changing the selection (the mouse wheel): the
    // selection follows to the same day of the month shown, so the title and "Aceptar" give a
    // day that is on screen
    connect(ui->EC_Calendario, &QCalendarWidget::currentPageChanged, this, [this](int Anio, int Mes) {
        const QDate actual = ObtenFecha();
        if (actual.year() == Anio && actual.month() == Mes)
            return;
        const QDate primero(Anio, Mes, 1);
        ui->EC_Calendario->setSelectedDate(primero.addDays(std::min(actual.day(), primero.daysInMonth()) - 1));
    });
    connect(ui->PrevMonthBtn, &QToolButton::clicked, this, Protegido(this, &TFo_Calendario::PrevMonthBtnClick));
    connect(ui->NextMonthBtn, &QToolButton::clicked, this, Protegido(this, &TFo_Calendario::NextMonthBtnClick));
    // Accessibility mend: the month buttons take no focus; Re Pág and Av Pág press them from
    // anywhere in the window (in the calendar they did the same already), named in their hints
    TeclaDeAcceso(ui->PrevMonthBtn, QKeySequence(Qt::Key_PageUp));
    TeclaDeAcceso(ui->NextMonthBtn, QKeySequence(Qt::Key_PageDown));
    PistaDeTecla(ui->OkBtn);
    PistaDeTecla(ui->CancelBtn);
    connect(ui->OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    EC_CalendarioChange();
}

TFo_Calendario::~TFo_Calendario() = default;

void TFo_Calendario::AsignaFecha(const QDate &Fecha)
{
    ui->EC_Calendario->setSelectedDate(Fecha);
    EC_CalendarioChange();
}

QDate TFo_Calendario::ObtenFecha() const
{
    return ui->EC_Calendario->selectedDate();
}

void TFo_Calendario::showEvent(QShowEvent *Evento)
{
    QDialog::showEvent(Evento);
    AplicaEsquema(this);
    ui->EC_Calendario->setFocus();
}

bool TFo_Calendario::eventFilter(QObject *Objeto, QEvent *Evento)
{
    if (Evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(Evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ui->OkBtn->click();
            return true;
        }
    }
    return QDialog::eventFilter(Objeto, Evento);
}

void TFo_Calendario::EC_CalendarioChange()
{
    const QDate fecha = ObtenFecha();
    const std::string mes = NombreMes(fecha.toString(QStringLiteral("MM")).toStdString());
    ui->Titulo->setText(DeCp1252(mes) + QStringLiteral(", ") + fecha.toString(QStringLiteral("yyyy")));
}

void TFo_Calendario::PrevMonthBtnClick()
{
    ui->EC_Calendario->setSelectedDate(ObtenFecha().addMonths(-1));
}

void TFo_Calendario::NextMonthBtnClick()
{
    ui->EC_Calendario->setSelectedDate(ObtenFecha().addMonths(1));
}

QString PideFecha(const QString &T)
{
    const std::string t = ACp1252(T.left(10));
    std::string inicio = t;
    if (FechaCompacta(QuitaBlancosDer(t)).empty() || !ValidaYNormalizaFecha(inicio))
        inicio = HoyTexto();

    TFo_Calendario forma;
    forma.AsignaFecha(FechaDe(ConBarras(inicio)));
    if (forma.exec() == QDialog::Accepted)
        return forma.ObtenFecha().toString(QStringLiteral("dd/MM/yyyy"));
    if (FechaValida(t))
        return DeCp1252(t);
    return DeCp1252(ConBarras(HoyTexto()));
}
