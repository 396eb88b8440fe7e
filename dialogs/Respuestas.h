// The one seam for answers. While a GuionRespuestas lives, every MensajeInfo, MensajeDlg and
// TFo_Confirme showing is recorded and answered from its script instead of waiting for the user,
// so tests can drive whole flows. Nothing installs one in the program.
//
//   GuionRespuestas guion;
//   guion.Responde(6).Responde(1);            // "Si" to the first question, then "Aceptar"
//   pagina.BorraRegistro();                   // asks "¿Desea borrar el registro actual?"
//   ASSERT_EQ(guion.Preguntas().size(), 2u);
//   EXPECT_EQ(guion.Preguntas()[0].Titulo, "Confirme");
//   EXPECT_EQ(guion.Preguntas()[0].Tipo, 292);
//
// The dialog still takes the text, caption and kind (buttons, icon, layout) before the answer,
// so its state can be inspected afterwards. A showing with no scripted answer left gets what
// the window's close box gives: 7 for the message dialog, 2 for TFo_Confirme.
#pragma once

#include <QString>

#include <deque>
#include <optional>
#include <string>
#include <vector>

struct Pregunta {
    enum class Dialogo { Mensaje, Confirme };
    Dialogo De = Dialogo::Mensaje;
    QString Texto;
    QString Titulo;
    int Tipo = -1;   // the kind value; -1 for TFo_Confirme, which has none
};

class GuionRespuestas {
public:
    // Only one script at a time: a second one while the first lives throws std::logic_error.
    GuionRespuestas();
    ~GuionRespuestas();
    GuionRespuestas(const GuionRespuestas &) = delete;
    GuionRespuestas &operator=(const GuionRespuestas &) = delete;

    // Appends the answer to the next unanswered showing.
    GuionRespuestas &Responde(int Resultado);
    // The next showing fails as a broken dialog would: it throws std::runtime_error(Texto).
    GuionRespuestas &Falla(const std::string &Texto);

    const std::vector<Pregunta> &Preguntas() const { return preguntas_; }
    std::size_t Pendientes() const { return guion_.size(); }

    // For the dialogs: nothing when no script is active, else records P and gives the answer.
    static std::optional<int> Atiende(const Pregunta &P);

private:
    struct Paso {
        int Resultado = 0;
        bool Falla = false;
        std::string Texto;
    };
    std::deque<Paso> guion_;
    std::vector<Pregunta> preguntas_;
};
