/*
 * Tests the fixed confirmation form TFo_Confirme and the message form TFo_Mensaje: their design,
 * the code exec returns for each way of answering, the bold question, the scripted answers of
 * GuionRespuestas and the text copied into the message label. Each form can be reached through its
 * accessor while it lives, as Fo_Confirme() and Fo_Mensaje() show. The interactive cases arm
 * CuandoAparezca before exec, because exec blocks in the modal loop where the action then runs.
 */
#include "Comun.h"

#include "dialogs/Fo_Confirme.h"
#include "dialogs/Fo_Mensaje.h"
#include "dialogs/Respuestas.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

namespace {

TEST(Fo_Confirme, FormaFija)
{
    // No form exists yet: the accessor gives the live form's address only between the construction
    // and destruction of the scoped form below, and null again afterwards.
    EXPECT_EQ(Fo_Confirme(), nullptr);
    {
        TFo_Confirme forma;
        EXPECT_EQ(Fo_Confirme(), &forma);
        EXPECT_EQ(forma.windowTitle(), QStringLiteral("Confirme"));
        EXPECT_EQ(forma.size(), QSize(290, 97));
        EXPECT_EQ(forma.Pregunta(), QStringLiteral("¿Desea cancelar el proceso de instalación?"));
        // Neither button is default, auto-default or focusable, and the keys case below depends on
        // this: Return, Enter, Escape and Space are expected to leave the form open.
        for (const char *nombre : {"BitBtn1", "BitBtn2"}) {
            auto *b = Control<QPushButton>(&forma, nombre);
            EXPECT_FALSE(b->isDefault()) << nombre;
            EXPECT_FALSE(b->autoDefault()) << nombre;
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << nombre;
            EXPECT_EQ(b->size(), QSize(70, 27));
        }
        EXPECT_EQ(Control<QPushButton>(&forma, "BitBtn1")->pos(), QPoint(134, 64));
        EXPECT_EQ(Control<QPushButton>(&forma, "BitBtn2")->pos(), QPoint(211, 64));
    }
    EXPECT_EQ(Fo_Confirme(), nullptr);
}

struct CasoConfirme {
    const char *Accion;
    std::function<void(QWidget *)> Hacer;
    int Resultado;
};

void Pulsa(QWidget *Ventana, const char *Boton)
{
    QTest::mouseClick(Control<QPushButton>(Ventana, Boton), Qt::LeftButton);
}

TEST(Fo_Confirme, SoloSiDa6)
{
    // Each case answers one showing of the same form, so exec must work again after the previous
    // showing closed; Si gives 6, No gives 7 and closing the window gives 2.
    const CasoConfirme casos[] = {
        {"Si", [](QWidget *w) { Pulsa(w, "BitBtn1"); }, 6},
        {"No", [](QWidget *w) { Pulsa(w, "BitBtn2"); }, 7},
        {"close box (and Alt+F4)", [](QWidget *w) { w->close(); }, 2},
        // Enter, Esc and space do nothing: the form is still open and answers the mouse.
        {"keys then No",
         [](QWidget *w) {
             for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space})
                 QTest::keyClick(w, k);
             EXPECT_TRUE(w->isVisible());
             Pulsa(w, "BitBtn2");
         },
         7},
        // Accessibility mend: the access keys named in the buttons' hints answer
        // (an access key reaches its window only while that window is the active one)
        {"Alt+S",
         [](QWidget *w) {
             w->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(w));
             QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
         },
         6},
        {"Alt+N",
         [](QWidget *w) {
             w->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(w));
             QTest::keyClick(w, Qt::Key_N, Qt::AltModifier);
         },
         7},
    };
    // One form for every case, so a case that left the form in a changed state would show in the
    // cases after it.
    TFo_Confirme forma;
    for (const CasoConfirme &c : casos) {
        SCOPED_TRACE(c.Accion);
        CuandoAparezca(c.Hacer);
        EXPECT_EQ(forma.exec(), c.Resultado);
    }
}

// The captions read "Si" and "No" with the access key's letter underlined; the hints name the keys
TEST(Fo_Confirme, LasPistasNombranLasTeclasDeAcceso)
{
    TFo_Confirme forma;
    EXPECT_EQ(Control<QPushButton>(&forma, "BitBtn1")->text(), QStringLiteral("&Si"));
    EXPECT_EQ(Control<QPushButton>(&forma, "BitBtn2")->text(), QStringLiteral("&No"));
    EXPECT_TRUE(Control<QPushButton>(&forma, "BitBtn1")->toolTip().endsWith(QStringLiteral("Alt+S")));
    EXPECT_TRUE(Control<QPushButton>(&forma, "BitBtn2")->toolTip().endsWith(QStringLiteral("Alt+N")));
}

TEST(Fo_Confirme, AlMostrarsePreguntaEnNegritaYConservaElTexto)
{
    TFo_Confirme forma;
    // The question set with AsignaPregunta is read in bold from the label Panel1 while the form
    // shows, and Pregunta() still returns it after exec.
    forma.AsignaPregunta(QStringLiteral("¿Desea salir?"));
    bool negrita = false;
    CuandoAparezca([&](QWidget *w) {
        negrita = Control<QLabel>(w, "Panel1")->font().bold();
        Pulsa(w, "BitBtn2");
    });
    forma.exec();
    EXPECT_TRUE(negrita);
    EXPECT_EQ(forma.Pregunta(), QStringLiteral("¿Desea salir?")) << "kept for the next showing";
}

TEST(Fo_Confirme, ElGuionContestaYAnota)
{
    TFo_Confirme forma;
    // While guion lives, exec answers from it without showing the form. The first call uses the
    // one scripted 6, and the second call, with nothing left, gives 2. Both calls are recorded,
    // the first with the form's default question, its title and Tipo -1.
    GuionRespuestas guion;
    guion.Responde(6);
    EXPECT_EQ(forma.exec(), 6);
    EXPECT_EQ(forma.exec(), 2) << "unscripted: as if closed";
    ASSERT_EQ(guion.Preguntas().size(), 2u);
    EXPECT_EQ(guion.Preguntas()[0].De, Pregunta::Dialogo::Confirme);
    EXPECT_EQ(guion.Preguntas()[0].Texto, QStringLiteral("¿Desea cancelar el proceso de instalación?"));
    EXPECT_EQ(guion.Preguntas()[0].Titulo, QStringLiteral("Confirme"));
    EXPECT_EQ(guion.Preguntas()[0].Tipo, -1);
}

TEST(Fo_Mensaje, CopiaElTextoAlMostrarseYContinuarCierra)
{
    EXPECT_EQ(Fo_Mensaje(), nullptr);
    TFo_Mensaje forma;
    EXPECT_EQ(Fo_Mensaje(), &forma);
    EXPECT_EQ(forma.windowTitle(), QStringLiteral("Mensajes de Tizamar"));
    EXPECT_EQ(forma.size(), QSize(317, 95));
    auto *ok = Control<QPushButton>(&forma, "OKBtn");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->text(), QStringLiteral("Continuar"));

    // Texto is set before exec and is expected on Pa_Mensaje once the form shows; Return presses
    // the default Continuar button, so exec gives Accepted.
    forma.Texto = QStringLiteral("Proceso terminado");
    QString mostrado;
    CuandoAparezca([&](QWidget *w) {
        mostrado = Control<QLabel>(w, "Pa_Mensaje")->text();
        QTest::keyClick(w, Qt::Key_Return);
    });
    EXPECT_EQ(forma.exec(), QDialog::Accepted);
    EXPECT_EQ(mostrado, QStringLiteral("Proceso terminado"));
}

}   // namespace
