#include "Comun.h"

#include "dialogs/EsperaBaseDatos.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <string>

namespace {

// A call that ends after a time of its own, on cancel, on cut, or never by itself
struct LlamadaFalsa final : bd::Llamada {
    std::chrono::steady_clock::time_point inicio = std::chrono::steady_clock::now();
    std::chrono::milliseconds dura{0};   // 0: never ends by itself
    bool terminaAlCancelar = false;
    mutable std::atomic<int> cancelada{0}, cortada{0};

    bool terminada() const override
    {
        if (cortada > 0 || (terminaAlCancelar && cancelada > 0))
            return true;
        return dura.count() > 0 && std::chrono::steady_clock::now() - inicio >= dura;
    }
    void cancela() override { ++cancelada; }
    void corta() override { ++cortada; }
};

struct CasoEspera {
    const char *nombre;
    std::chrono::milliseconds dura;
    bool terminaAlCancelar;
    bool pulsaCancelar;
    bool dialogo;   // was shown
    int cancelada, cortada;
};

// The dialog appears only for a call longer than the wait before it; "Cancelar" cancels through
// the engine, and a call that the cancel does not end is cut
TEST(EsperaBaseDatos, DialogoConCancelarSoloParaUnaLlamadaQueNoVuelve)
{
    using std::chrono::milliseconds;
    const CasoEspera casos[] = {
        {"breve", milliseconds(50), false, false, false, 0, 0},
        {"larga que termina sola", milliseconds(600), false, false, true, 0, 0},
        {"cancelada por el motor", milliseconds(0), true, true, true, 1, 0},
        {"servidor que no responde", milliseconds(0), false, true, true, 1, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EsperaBaseDatos espera;
        espera.AntesDelDialogo = milliseconds(200);
        espera.AntesDeCortar = milliseconds(200);
        LlamadaFalsa llamada;
        llamada.dura = c.dura;
        llamada.terminaAlCancelar = c.terminaAlCancelar;
        bool visto = false;
        QTimer mira;
        QObject::connect(&mira, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QStringLiteral("Fo_EsperaBaseDatos") || !w->isVisible())
                    continue;
                visto = true;
                auto *b = w->findChild<QPushButton *>(QStringLiteral("Bt_Cancelar"));
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->text(), QStringLiteral("Cancelar"));
                if (c.pulsaCancelar && b->isEnabled())
                    QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        mira.start(20);
        espera.espera(llamada);
        EXPECT_TRUE(llamada.terminada());
        EXPECT_EQ(visto, c.dialogo);
        EXPECT_EQ(llamada.cancelada, c.cancelada);
        EXPECT_EQ(llamada.cortada, c.cortada);
    }
}

}   // namespace
