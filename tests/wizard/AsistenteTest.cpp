// The wizard window: start, connection to a fresh demo database; the pages after the connect
// step, made after the first paint.
#include "tests/wizard/Asistente.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>

#include <functional>

namespace {

TEST_F(Asistente, ArrancaEnElDirectorioDeDatosYConecta)
{
    Muestra();
    EXPECT_TRUE(ui().Pa_Datos1->isVisible());
    EXPECT_FALSE(ui().BB_Siguiente->isEnabled());
    EXPECT_EQ(registrar_->windowTitle(), QStringLiteral("Tizamar XXI   Instalación de un Plantel"));
    EXPECT_EQ(registrar_->size(), QSize(596, 570));
    // Centred on the desktop
    const QPoint centro = registrar_->screen()->availableGeometry().center();
    EXPECT_LE((registrar_->frameGeometry().center() - centro).manhattanLength(), 1)
        << registrar_->frameGeometry().x() << "," << registrar_->frameGeometry().y();
}

// The pages after the connect step are not made to show the window: the first key or click (or
// a test's look at every control) makes them, once; made after the window took the scheme, they
// look as its own controls of the same kinds
TEST_F(Asistente, LasPaginasSeHacenAlNecesitarlasYTomanElEsquema)
{
    struct Caso {
        const char *nombre;
        std::function<void(QWidget *)> hace;
    };
    const Caso casos[] = {
        {"tecla",
         [](QWidget *Caja) {
             QKeyEvent evento(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
             QApplication::sendEvent(Caja, &evento);
         }},
        {"clic",
         [](QWidget *Caja) {
             QMouseEvent evento(QEvent::MouseButtonPress, QPointF(5, 5), Caja->mapToGlobal(QPointF(5, 5)),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(Caja, &evento);
         }},
        {"las paginas pedidas", [this](QWidget *) { registrar_->ConstruyePaginas(); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        const auto datos2 = [this] { return registrar_->findChild<QFrame *>(QStringLiteral("Pa_Datos2")); };
        auto *caja = registrar_->findChild<QWidget *>(QStringLiteral("CB_DirDat"));
        ASSERT_NE(caja, nullptr);
        registrar_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(registrar_.get()));
        QTest::qWait(20);
        EXPECT_FALSE(registrar_->PaginasHechas());
        EXPECT_EQ(datos2(), nullptr);
        c.hace(caja);
        ASSERT_TRUE(registrar_->PaginasHechas());
        ASSERT_NE(datos2(), nullptr);
        EXPECT_FALSE(datos2()->findChildren<QLineEdit *>().isEmpty());
    }

    const auto comoEn = [](QWidget *Nuevo, QWidget *Modelo, QPalette::ColorRole Rol) {
        SCOPED_TRACE(Nuevo->objectName().toStdString());
        EXPECT_EQ(Nuevo->font().family(), Modelo->font().family());
        EXPECT_EQ(Nuevo->font().pointSize(), Modelo->font().pointSize());
        EXPECT_EQ(Nuevo->palette().color(QPalette::Active, Rol), Modelo->palette().color(QPalette::Active, Rol));
        EXPECT_EQ(Nuevo->palette().color(QPalette::Active, QPalette::Window),
                  Modelo->palette().color(QPalette::Active, QPalette::Window));
    };
    ASSERT_EQ(ui().Ed_AliasServer->font().family(), QStringLiteral("Segoe UI"));
    comoEn(ui().Ed_Nombre1, ui().Ed_AliasServer, QPalette::Text);
    comoEn(ui().Co_Pais, ui().CB_DirDat, QPalette::Text);
    comoEn(ui().Ed_Puesto, ui().Ed_AliasServer, QPalette::Text);
    comoEn(ui().La_1, ui().Label3, QPalette::WindowText);
    comoEn(ui().RB_Opcion0, ui().Label3, QPalette::WindowText);
    comoEn(ui().Ch_TzmXXI, ui().Label3, QPalette::WindowText);
    comoEn(ui().GB_Plantel, ui().Label3, QPalette::WindowText);
    comoEn(ui().BB_RegimenFiscal, ui().Button1, QPalette::ButtonText);
    // What the window's creation does to them: a box holds no more than its field
    EXPECT_EQ(ui().Ed_CP->maxLength(), 5);
    EXPECT_EQ(ui().Ed_CP2->maxLength(), 5);
}

}   // namespace
