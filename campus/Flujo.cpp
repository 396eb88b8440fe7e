/*
 * Turns the wizard's step numbers into pages and button moves, and checks Conteo() on every call,
 * so one object serves both flows. PaginaDe picks the page for a step, Siguiente and Anterior give
 * the next step and whether its page is shown, and Cancelar and EnterAvanza handle keys and
 * closing. Step numbers overlap between flows (2 is Plantel or Opciones), so each method sorts by
 * flow before it looks at the number.
 */
#include "campus/Flujo.h"

Pagina FlujoAsistente::PaginaDe(int Paso) const
{
    if (Paso == paso::Conexion)
        return Pagina::Conexion;
    // Any counting step not listed, such as 5, shows the options page.
    if (Conteo()) {
        switch (Paso) {
        case paso::Opciones: return Pagina::Opciones;
        case paso::PlantelConteo: return Pagina::Plantel;
        case paso::InstalacionConteo: return Pagina::Instalacion;
        case paso::Periodos: return Pagina::Periodos;
        default: return Pagina::Opciones;
        }
    }
    switch (Paso) {
    case paso::Plantel: return Pagina::Plantel;
    case paso::Instalacion:
    case paso::SinFin: return Pagina::Instalacion;
    default: return Pagina::Fin;
    }
}

DestinoPaso FlujoAsistente::Siguiente(int Paso, OpcionConteo Opcion) const
{
    if (Conteo()) {
        switch (Paso) {
        case paso::Conexion:
        case paso::Periodos: return {paso::Opciones};
        case paso::Opciones:
            switch (Opcion) {
            case OpcionConteo::DatosPlantel: return {paso::PlantelConteo};
            case OpcionConteo::Periodos: return {paso::Periodos};
            case OpcionConteo::ReporteEstado: break;
            }
            // The status report choice keeps step 2 with the options page still on screen.
            return {paso::Opciones, false};
        case paso::PlantelConteo: return {paso::InstalacionConteo};
        // The contact page saves and goes back to the options
        case paso::InstalacionConteo: return {paso::Opciones};
        default: return {Paso, false};
        }
    }
    switch (Paso) {
    case paso::Conexion: return {paso::Plantel};
    case paso::Plantel: return {paso::Instalacion};
    // Only a TZM_CONTEOALU of 'N' reaches the end page. Any other value goes to SinFin (4) and
    // leaves the contact page showing.
    case paso::Instalacion: return ConFin() ? DestinoPaso{paso::Fin} : DestinoPaso{paso::SinFin, false};
    case paso::SinFin: return {paso::Fin, false};
    default: return {Paso, false};
    }
}

DestinoPaso FlujoAsistente::Anterior(int Paso) const
{
    // In the counting flow only the contact page (4) goes back, to the campus page (3). Every
    // other step stays where it is.
    if (Conteo())
        return Paso == paso::InstalacionConteo ? DestinoPaso{paso::PlantelConteo} : DestinoPaso{Paso, false};
    switch (Paso) {
    case paso::Plantel: return {paso::Conexion};
    case paso::Instalacion: return {paso::Plantel};
    case paso::Fin: return {paso::Instalacion};
    // Other steps move back one number without showing a page. For example SinFin 4 gives {3,
    // false}.
    default: return {Paso - 1, false};
    }
}

AlCancelar FlujoAsistente::Cancelar(int Paso, bool CierreDeVentana, bool EditandoPeriodo) const
{
    if (!Conteo())
        return AlCancelar::Pregunta;
    // Steps 3 through 8, including Periodos (6), count as pages that return to the options.
    const bool enPagina = Paso >= paso::PlantelConteo && Paso <= 8;
    // The close box on the periods page with a period being edited: the edit is not thrown
    // away without a question
    if (Paso == paso::Opciones || (CierreDeVentana && (!enPagina || EditandoPeriodo)))
        return AlCancelar::Pregunta;
    // For example, at counting step 1 the button does nothing, while the close box asks because
    // step 1 is outside 3..8.
    return enPagina ? AlCancelar::VuelveAOpciones : AlCancelar::Nada;
}

bool FlujoAsistente::EnterAvanza(int Paso) const
{
    // These are the same numbers in both flows. Step 5 and the periods page (6) do not advance on
    // Enter.
    return Paso == 1 || Paso == 2 || Paso == 3 || Paso == 4;
}
