/*
 * Tests the date-picking dialog through PideFecha and the TFo_Calendario form: which date the
 * calendar opens on for a given text, what text comes back when it is accepted or cancelled, the
 * month title, the month buttons, the keyboard and the mouse wheel. Each PideFecha test goes
 * through Pide, which arms CuandoAparezca before the call; the probe then acts on the modal form
 * and closes it. The form's own design is checked on an instance that is never shown.
 */
#include "Comun.h"

#include "dialogs/Fo_Calendario.h"

#include <QCalendarWidget>
#include <QDate>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <string>

namespace {

// Today's date in the dd/MM/yyyy form PideFecha returns, expected whenever the text given cannot
// be read as a date.
QString Hoy()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// What the calendar showed as it opened: its selected date and the title label's text, read before
// Accion runs so later clicks cannot change them.
struct Abierto {
    QDate Fecha;
    QString Titulo;
};

// PideFecha(Texto) with Accion done on the open calendar; what it opened on goes to *Visto.
QString Pide(const QString &Texto, std::function<void(QWidget *)> Accion, Abierto *Visto = nullptr)
{
    // The probe is armed before PideFecha because that call does not return until the modal
    // calendar closes; the lambda runs inside that modal loop.
    CuandoAparezca([Accion, Visto](QWidget *w) {
        auto *forma = qobject_cast<TFo_Calendario *>(w);
        ASSERT_NE(forma, nullptr);
        if (Visto != nullptr)
            *Visto = {forma->ObtenFecha(), Control<QLabel>(w, "Titulo")->text()};
        Accion(w);
    });
    return PideFecha(Texto);
}

void Pulsa(QWidget *Ventana, const char *Boton)
{
    QTest::mouseClick(Control<QAbstractButton>(Ventana, Boton), Qt::LeftButton);
}

const auto Acepta = [](QWidget *w) { Pulsa(w, "OkBtn"); };
const auto Cancela = [](QWidget *w) { Pulsa(w, "CancelBtn"); };

// One call of PideFecha: the text passed, whether the calendar is accepted or cancelled, the date
// it must open on and the text it must give back.
struct CasoFecha {
    const char *Texto;
    bool Aceptar;
    QDate Abre;       // invalid: today
    const char *Da;   // null: today
};

TEST(PideFecha, AbreYDevuelve)
{
    // Unreadable text opens on today and gives today back even when cancelled, while readable text
    // that is cancelled comes back unchanged: "01/02/20" cancelled is returned as typed, and
    // accepted becomes "01/02/1920" from the opened date 1920-02-01.
    const CasoFecha casos[] = {
        {"  /  /    ", false, QDate(), nullptr},
        {"", true, QDate(), nullptr},
        {"31/02/2020", false, QDate(), nullptr},
        {"31/02/2020", true, QDate(), nullptr},
        {"29/02/2024", false, QDate(2024, 2, 29), "29/02/2024"},
        {"29/02/2024", true, QDate(2024, 2, 29), "29/02/2024"},
        {"1/2/2024", false, QDate(), nullptr},                // not at the fixed positions
        {"01/02/20", false, QDate(1920, 2, 1), "01/02/20"},   // two-digit year: 19xx, text kept
        {"01/02/20", true, QDate(1920, 2, 1), "01/02/1920"},
        {"05-06-2023", true, QDate(2023, 6, 5), "05/06/2023"},            // separators are not checked
        {"01/12/2020 y algo", false, QDate(2020, 12, 1), "01/12/2020"},   // first 10 characters
        // The suite counts 1900 as a leap year; the calendar cannot show that day.
        {"29/02/1900", false, QDate(1900, 2, 28), "29/02/1900"},
        {"29/02/1900", true, QDate(1900, 2, 28), "28/02/1900"},
    };
    for (const CasoFecha &c : casos) {
        SCOPED_TRACE(std::string(c.Texto) + (c.Aceptar ? " accepted" : " cancelled"));
        Abierto visto;
        const QString r = Pide(
            QString::fromLatin1(c.Texto),
            c.Aceptar ? std::function<void(QWidget *)>(Acepta) : std::function<void(QWidget *)>(Cancela), &visto);
        EXPECT_EQ(visto.Fecha, c.Abre.isValid() ? c.Abre : QDate::currentDate());
        EXPECT_EQ(r, c.Da != nullptr ? QString::fromLatin1(c.Da) : Hoy());
    }
}

TEST(PideFecha, TituloDelMesYCambioDeMes)
{
    Abierto visto;
    QStringList titulos;
    // From 31/03/2021 the previous month is February, where day 31 cannot exist, so the day
    // becomes 28; the two next steps carry 28 into March and then April, hence 28/04/2021.
    const QString r = Pide(
        QStringLiteral("31/03/2021"),
        [&](QWidget *w) {
            Pulsa(w, "PrevMonthBtn");
            titulos << Control<QLabel>(w, "Titulo")->text();
            Pulsa(w, "NextMonthBtn");
            Pulsa(w, "NextMonthBtn");
            titulos << Control<QLabel>(w, "Titulo")->text();
            Acepta(w);
        },
        &visto);
    EXPECT_EQ(visto.Titulo, QStringLiteral("Marzo, 2021"));
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Febrero, 2021"), QStringLiteral("Abril, 2021")}));
    EXPECT_EQ(r, QStringLiteral("28/04/2021")) << "the month step keeps the day where it can";
}

TEST(PideFecha, EnterAceptaEscCancelaYElDiaElegido)
{
    // Builds an action that types the keys into the calendar's inner table view, the widget that
    // handles day navigation, rather than into the dialog.
    const auto teclas = [](std::initializer_list<Qt::Key> Teclas) {
        return [Teclas](QWidget *w) {
            auto *vista = Control<QCalendarWidget>(w, "EC_Calendario")->findChild<QTableView *>();
            for (Qt::Key k : Teclas)
                QTest::keyClick(vista, k);
        };
    };
    // Right moves from the 8th to the 9th and Return accepts; Down moves one week, to the 15th,
    // and Enter accepts; Escape cancels, so the text comes back as given even though the selection
    // moved.
    EXPECT_EQ(Pide(QStringLiteral("08/09/2022"), teclas({Qt::Key_Right, Qt::Key_Return})),
              QStringLiteral("09/09/2022"));
    EXPECT_EQ(Pide(QStringLiteral("08/09/2022"), teclas({Qt::Key_Down, Qt::Key_Enter})), QStringLiteral("15/09/2022"));
    EXPECT_EQ(Pide(QStringLiteral("08/09/2022"), teclas({Qt::Key_Right, Qt::Key_Escape})),
              QStringLiteral("08/09/2022"));
}

// Checks the form as designed without showing it; AsignaFecha alone sets both the title label and
// the date ObtenFecha returns.
TEST(Fo_Calendario, Forma)
{
    TFo_Calendario forma;
    EXPECT_EQ(forma.windowTitle(), QStringLiteral("Selecciona la Fecha"));
    EXPECT_EQ(forma.size(), QSize(252, 193));
    EXPECT_TRUE(Control<QPushButton>(&forma, "OkBtn")->isDefault());
    // The hints as designed, on their first line (a second names the key)
    EXPECT_EQ(Control<QToolButton>(&forma, "PrevMonthBtn")->toolTip().section(QLatin1Char('\n'), 0, 0),
              QStringLiteral(" Mes anterior "));
    EXPECT_EQ(Control<QToolButton>(&forma, "NextMonthBtn")->toolTip().section(QLatin1Char('\n'), 0, 0),
              QStringLiteral(" Mes Siguiente "));
    auto *cal = Control<QCalendarWidget>(&forma, "EC_Calendario");
    EXPECT_EQ(cal->firstDayOfWeek(), Qt::Sunday);
    EXPECT_FALSE(cal->isGridVisible());
    forma.AsignaFecha(QDate(1998, 2, 3));
    EXPECT_EQ(Control<QLabel>(&forma, "Titulo")->text(), QStringLiteral("Febrero, 1998"));
    EXPECT_EQ(forma.ObtenFecha(), QDate(1998, 2, 3));
}

// The wheel turns the month page: the title and the day "Aceptar" gives follow the month shown
TEST(PideFecha, LaRuedaDelRatonCambiaElMesYElTituloLoSigue)
{
    // Sends one vertical wheel event of Muescas notches at the centre of Vista; 120 is Qt's angle
    // delta for one notch, and a negative count turns towards the user.
    const auto rueda = [](QWidget *Vista, int Muescas) {
        const QPoint centro = Vista->rect().center();
        QWheelEvent giro(centro, Vista->mapToGlobal(centro), QPoint(), QPoint(0, 120 * Muescas), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Vista, &giro);
    };
    QStringList titulos;
    QDate mostrado;
    const QString r = Pide(QStringLiteral("31/03/2021"), [&](QWidget *w) {
        auto *cal = Control<QCalendarWidget>(w, "EC_Calendario");
        auto *vista = cal->findChild<QTableView *>();
        rueda(vista->viewport(), -1);   // towards the user: the next month
        titulos << Control<QLabel>(w, "Titulo")->text();
        rueda(vista->viewport(), -1);
        titulos << Control<QLabel>(w, "Titulo")->text();
        // The page shown is read before accepting, to check it has moved to May 2021 along with
        // the selected day.
        mostrado = QDate(cal->yearShown(), cal->monthShown(), 1);
        Acepta(w);
    });
    // From 31/03 the first notch shows April, where the day becomes 30, and the second keeps 30 in
    // May, hence 30/05/2021.
    EXPECT_EQ(mostrado, QDate(2021, 5, 1));
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Abril, 2021"), QStringLiteral("Mayo, 2021")}));
    EXPECT_EQ(r, QStringLiteral("30/05/2021")) << "as the month buttons, the day kept where it can";
}

}   // namespace
