/*
 * Holds the one live script in a file-level pointer: the constructor claims it, the destructor
 * clears it, and Atiende records each question before taking the front step of the queue.
 */
#include "dialogs/Respuestas.h"

#include <stdexcept>

namespace {

GuionRespuestas *activo = nullptr;

}   // namespace

GuionRespuestas::GuionRespuestas()
{
    if (activo != nullptr)
        throw std::logic_error("Ya hay un guion de respuestas activo");
    activo = this;
}

GuionRespuestas::~GuionRespuestas()
{
    activo = nullptr;
}

GuionRespuestas &GuionRespuestas::Responde(int Resultado)
{
    guion_.push_back(Paso{Resultado, false, {}});
    return *this;
}

GuionRespuestas &GuionRespuestas::Falla(const std::string &Texto)
{
    guion_.push_back(Paso{0, true, Texto});
    return *this;
}

std::optional<int> GuionRespuestas::Atiende(const Pregunta &P)
{
    if (activo == nullptr)
        return std::nullopt;
    activo->preguntas_.push_back(P);
    if (activo->guion_.empty())
        return P.De == Pregunta::Dialogo::Confirme ? 2 : 7;
    const Paso paso = activo->guion_.front();
    activo->guion_.pop_front();
    // A failing step is already removed, so the showing after it takes the next step.
    if (paso.Falla)
        throw std::runtime_error(paso.Texto);
    return paso.Resultado;
}
