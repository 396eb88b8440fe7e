#pragma once
// The wizard's steps and where its buttons lead, in one place for both flows.
//
// The parameter TZM_CONTEOALU chooses the flow at every press: "S" is the counting flow
// (connect → options, and from the options to the campus pages, the periods page or the
// status report, always back to the options); anything else the linear flow (connect →
// campus → contact → end, where the wizard finishes). A step is the suite's number Paso;
// the numbers below are the ones the suite's documents use. The pages' own checks (a field
// left empty, a record that could not be read) run before a move and may stop it: they are
// the pages' business, not the flow's.

enum class Pagina { Conexion, Opciones, Plantel, Instalacion, Fin, Periodos };

namespace paso {
inline constexpr int Conexion = 1;
// Linear flow. SinFin: the contact page with a TZM_CONTEOALU that is neither "S" nor "N"
// (no end page follows, and the page on screen stays)
inline constexpr int Plantel = 2, Instalacion = 3, SinFin = 4, Fin = 5;
// Counting flow
inline constexpr int Opciones = 2, PlantelConteo = 3, InstalacionConteo = 4, Periodos = 6;
}   // namespace paso

// The options of the counting flow's options page, in their order on the page
enum class OpcionConteo { DatosPlantel = 0, Periodos = 1, ReporteEstado = 2 };

// A move: the step after it, and whether that step's page is shown (false: the page on
// screen stays, as the suite does for the steps it has no page for)
struct DestinoPaso {
    int Paso = paso::Conexion;
    bool Muestra = true;
    bool operator==(const DestinoPaso &) const = default;
};

// What "Cancelar" (or the window's close box) does at a step
enum class AlCancelar {
    Pregunta,          // asks the confirmation question; yes closes the wizard
    VuelveAOpciones,   // counting flow: back to the options page, nothing asked
    Nada,
};

class FlujoAsistente {
public:
    explicit FlujoAsistente(char ConteoAlu) : conteoAlu_(ConteoAlu) {}

    bool Conteo() const { return conteoAlu_ == 'S'; }
    // The linear flow's end page only follows the contact page when TZM_CONTEOALU is "N"
    bool ConFin() const { return conteoAlu_ == 'N'; }

    // The page a step shows
    Pagina PaginaDe(int Paso) const;

    // Where "Siguiente" leads from Paso once the page's checks passed (the window's
    // routines SiguienteLineal and SiguienteConteo). Opcion: the choice on
    // the options page. The status report and the end page's "Terminar" keep the step.
    DestinoPaso Siguiente(int Paso, OpcionConteo Opcion = OpcionConteo::DatosPlantel) const;
    // "Terminar" on the linear flow's end page finishes the wizard
    bool Termina(int Paso) const { return !Conteo() && ConFin() && Paso == paso::Fin; }
    // Where "Anterior" leads from Paso (the routines AnteriorLineal and AnteriorConteo)
    DestinoPaso Anterior(int Paso) const;

    // "Cancelar" at Paso, or the close box (CierreDeVentana); EditandoPeriodo: a period is
    // being added or modified on the periods page. The close box always asks where the
    // button would do nothing: the window must close somehow.
    AlCancelar Cancelar(int Paso, bool CierreDeVentana, bool EditandoPeriodo) const;
    // The linear flow asks its question with the dialog's own text; the counting flow names it
    bool PreguntaSalirDelProceso() const { return Conteo(); }

    // Window-level keys: at Paso, Enter and Down move the focus to the next control, Up to
    // the previous one. Where an open drop-down list takes those keys itself (ListaManda),
    // the window leaves them to it.
    bool EnterAvanza(int Paso) const;
    bool ListaManda(int Paso) const { return Paso == 2; }

private:
    char conteoAlu_;
};
