#include "config/RegInsta.h"

#include "common/Scrambler.h"
#include "common/ScramblerEtapas.h"
#include "common/Texto.h"
#include "config/Configuracion.h"
#include "database/DatosSistema.h"

#include <random>
#include <stdexcept>
#include <type_traits>

TReg_Insta Reg_Insta;
std::optional<TReg_Insta> Reg_InstaLeido;

const char *const kOtraEstacion = "Otra estación grabó los datos del plantel al mismo tiempo; no se guardó "
                                  "nada de esta grabación. Revise los datos y vuelva a grabar.";
const char *const kOtraEstacionAntes = "Otra estación modificó los datos del plantel después de que usted los abrió";

namespace {

bd::DatosSistema &datos()
{
    return bd::sistema();
}

std::string rellena(const std::string &s, std::size_t n)
{
    return s.size() >= n ? s : s + std::string(n - s.size(), ' ');
}

// Numbers in ascending order and no two fields on one row: a load gives each row to one field
constexpr bool NumerosEnOrden()
{
    int siguiente = 0;
    for (const CampoRegInsta &c : kCamposRegInsta) {
        if (c.Numero < siguiente)
            return false;
        siguiente = c.Numero + NumFilas(c);
    }
    return true;
}

// Texts have a width, numbers none; a field on a page has a control there, a box a position
// and a label
constexpr bool FormasCoherentes()
{
    for (const CampoRegInsta &c : kCamposRegInsta) {
        const bool texto = c.Forma == FormaCampo::Simple || c.Forma == FormaCampo::Piezas;
        if (texto != (c.Ancho > 0) || (c.Control != nullptr) != (c.Pagina != PaginaCampo::Ninguna))
            return false;
        const bool caja = c.Control != nullptr && c.Forma != FormaCampo::Codigo;
        if ((c.Posicion > 0) != caja || (caja && c.Etiqueta == nullptr))
            return false;
    }
    return true;
}

// A page's boxes are checked in the order 1, 2, 3 ...
constexpr bool PosicionesSeguidas(PaginaCampo Pagina)
{
    int cuantos = 0;
    for (const CampoRegInsta &c : kCamposRegInsta)
        cuantos += c.Pagina == Pagina && c.Posicion > 0;
    for (int p = 1; p <= cuantos; ++p) {
        int conEsta = 0;
        for (const CampoRegInsta &c : kCamposRegInsta)
            conEsta += c.Pagina == Pagina && c.Posicion == p;
        if (conEsta != 1)
            return false;
    }
    return true;
}

static_assert(NumerosEnOrden(), "parameter numbers must ascend, one field per row");
static_assert(FormasCoherentes(), "a field's width, control or position does not match its form");
static_assert(PosicionesSeguidas(PaginaCampo::Plantel) && PosicionesSeguidas(PaginaCampo::Contacto),
              "a page's positions must run 1, 2, 3 ...");

}   // namespace

std::size_t LargoMinimoGuardado(const std::string &Texto)
{
    if (Texto.empty())
        return 0;
    std::string empacado;
    etapas::EmpacaRachas(Texto, empacado);
    return empacado.size() + 1;
}

std::string GuardadoQueCabe(const std::string &Texto, std::size_t Ancho)
{
    if (LargoMinimoGuardado(Texto) > Ancho)
        return {};   // no key can help
    std::string g = ScrambleValue(Texto);
    if (g.size() <= Ancho)
        return g;
    // Try every key byte, from a random start so that stored forms still vary
    static thread_local std::mt19937 azar{std::random_device{}()};
    const int inicio = std::uniform_int_distribution<int>(0, 254)(azar);
    std::string conSalto;   // a fitting form with a line feed, only if nothing better turns up
    for (int i = 0; i < 255; ++i) {
        const auto clave = static_cast<std::uint8_t>(1 + (inicio + i) % 255);
        std::string intento = ScrambleValue(Texto, clave);
        if (intento.size() <= Ancho) {
            if (intento.find('\n') == std::string::npos)
                return intento;
            if (conSalto.empty())
                conSalto = std::move(intento);
        }
    }
    return conSalto;   // empty when nothing fits
}

std::vector<std::string> PiezasDeCampo(const std::string &Texto, std::size_t Ancho)
{
    const std::string relleno = rellena(Texto, Ancho);
    std::vector<std::string> piezas;
    for (std::size_t i = 0; i < relleno.size(); i += AnchoPieza)
        piezas.push_back(relleno.substr(i, AnchoPieza));
    return piezas;
}

bool CabeEnValor(const std::string &Texto)
{
    return Texto.empty() || !GuardadoQueCabe(Texto).empty();
}

std::string ValorDeCampo(const TReg_Insta &R, const CampoRegInsta &C)
{
    return std::visit(
        [&](auto Miembro) -> std::string {
            const auto &v = R.*Miembro;
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::int32_t>)
                return std::to_string(v);
            else
                return v;
        },
        C.Miembro);
}

void PonCampo(TReg_Insta &R, const CampoRegInsta &C, std::string_view Texto)
{
    std::visit(
        [&](auto Miembro) {
            auto &v = R.*Miembro;
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::int32_t>)
                v = TextoAEnteroCero(std::string(Texto));
            else
                v = Texto;
        },
        C.Miembro);
}

std::vector<std::string> FilasDeCampo(const CampoRegInsta &C, const std::string &Valor)
{
    switch (C.Forma) {
    case FormaCampo::Simple: return {Valor.substr(0, C.Ancho)};
    case FormaCampo::Piezas: return PiezasDeCampo(Valor.substr(0, C.Ancho), C.Ancho);
    case FormaCampo::Numero: return {Valor == kSinNumero ? std::string() : Valor};
    case FormaCampo::Codigo: break;
    }
    return {Valor};
}

std::string CamposDistintos(const TReg_Insta &A, const TReg_Insta &B)
{
    std::string campos;
    for (const CampoRegInsta &c : kCamposRegInsta)
        if (ValorDeCampo(A, c) != ValorDeCampo(B, c))
            campos += (campos.empty() ? "" : ", ") + std::string(c.Nombre);
    return campos;
}

namespace {

// Filled on a new record: a failed read leaves the working record as it was, and after a
// connection to another database a field without a row must not keep the value read from
// the previous campus (it would be shown, and saved, as this one's).
TReg_Insta DeFilas(bd::Consulta &q)
{
    TReg_Insta r{};
    for (q.primero(); !q.fin(); q.siguiente()) {
        const int n = static_cast<int>(q.campo("NUMEROPARAMETRO").comoEntero());
        // A stored form holds no blank: the trailing ones are the fixed-width column's padding
        const std::string v = UnscrambleValue(QuitaBlancosDer(q.campo("VALOR").comoTexto()));
        for (const CampoRegInsta &c : kCamposRegInsta) {
            if (n < c.Numero || n >= c.Numero + NumFilas(c))
                continue;
            PonCampo(r, c, c.Forma == FormaCampo::Piezas ? ValorDeCampo(r, c) + v : v);
            break;
        }
    }
    for (const CampoRegInsta &c : kCamposRegInsta)
        if (c.Forma == FormaCampo::Piezas)
            PonCampo(r, c, QuitaBlancosDer(ValorDeCampo(r, c)));
    return r;
}

}   // namespace

bool LeeRegInsta()
{
    AbreModulo(0);
    TReg_Insta r = DeFilas(datos().Qu_Configuracion);
    Reg_Insta = r;
    Reg_InstaLeido = r;
    return true;
}

TReg_Insta RegInstaGuardado()
{
    // A query of its own: the shared one may be open on another module
    bd::Consulta q(datos().DB_Datos, "SELECT * FROM CONFIGURACION_OBTEN(:P_MODULO)");
    q.asigna("P_MODULO", 0);
    q.abre();
    return DeFilas(q);
}

void AgregaParametro(int Numero, const std::string &Valor)
{
    auto &sp = datos().SP_Ejecuta;
    sp.asigna("P_MODULO", 0);
    sp.asigna("P_ESTACION", 0);
    sp.asigna("P_NUMEROPARAMETRO", Numero);
    sp.asigna("P_NOMBREPARAMETRO", std::string());
    sp.asigna("P_VALOR", Valor);
    sp.ejecuta();
}

namespace {

// An engine error while saving one field names the field; the value, stored or plain, is
// never shown (it may be a scrambled form or a secret).
void AgregaCampo(int Numero, const char *Campo, const std::string &Guardado, const std::string &Texto)
{
    try {
        AgregaParametro(Numero, Guardado);
    } catch (const bd::Error &e) {
        std::string motor = e.what();
        for (const std::string *v : {&Guardado, &Texto}) {
            if (v->size() < 2)
                continue;
            for (auto p = motor.find(*v); p != std::string::npos; p = motor.find(*v, p))
                motor.replace(p, v->size(), std::string("(") + Campo + ")");
        }
        throw bd::Error(std::string("Error al grabar el campo ") + Campo + " (parámetro " + std::to_string(Numero)
                            + "): " + motor,
                        e.codigos(), e.errnoSistema());
    }
}

}   // namespace

bool GrabaRegInsta(std::string *ErrorGrabacion, const TReg_Insta *Leido, bool *Cambiado)
{
    TReg_Insta &r = Reg_Insta;
    if (Cambiado)
        *Cambiado = false;
    try {
        auto &d = datos();
        auto &sp = d.SP_Ejecuta;
        // Unprepared again before leaving, after the rollback: a prepared call cannot be freed
        // once Conecta has closed the session it was prepared on
        struct Desprepara {
            bd::Procedimiento &sp;
            ~Desprepara() { sp.nombre(std::string()); }
        } desprepara{sp};
        bd::Transaccion t(d.DB_Datos);
        // Read in this transaction's snapshot: a save committed after it began makes the
        // delete below fail with an update conflict, so nothing in between goes unnoticed
        if (Leido) {
            const std::string campos = CamposDistintos(*Leido, RegInstaGuardado());
            if (!campos.empty()) {
                if (Cambiado)
                    *Cambiado = true;
                if (ErrorGrabacion)
                    *ErrorGrabacion = std::string(kOtraEstacionAntes) + " (" + campos
                        + "); no se guardó nada. Se muestran los datos guardados.";
                return false;
            }
        }
        sp.nombre("CONFIGURACION_BORRAR");
        sp.prepara();
        sp.asigna("P_MODULO", 0);
        sp.ejecuta();
        sp.nombre("CONFIGURACION_AGREGAR");
        sp.prepara();

        // Never cut: a value that cannot fit stops the whole rewrite
        auto agrega = [&](int numero, const char *campo, const std::string &texto) {
            std::string g = GuardadoQueCabe(texto);
            if (g.empty() && !texto.empty())
                throw bd::Error(std::string("El valor del campo ") + campo + " (parámetro " + std::to_string(numero)
                                + ") no cabe en la columna VALOR");
            AgregaCampo(numero, campo, g, texto);
        };
        for (const CampoRegInsta &c : kCamposRegInsta) {
            if (c.Forma == FormaCampo::Piezas)
                PonCampo(r, c, rellena(ValorDeCampo(r, c), c.Ancho));   // the working record keeps the padded text
            int numero = c.Numero;
            for (const std::string &fila : FilasDeCampo(c, ValorDeCampo(r, c)))
                agrega(numero++, c.Nombre, fila);
        }
        // What the next save compares with: as stored, read as a read gives it
        TReg_Insta guardado = RegInstaGuardado();
        t.confirma();
        Reg_InstaLeido = std::move(guardado);
        return true;
    } catch (const bd::Error &e) {
        // A conflict with another workstation is no fault of the data: say so, not "deadlock"
        if (ErrorGrabacion)
            *ErrorGrabacion = bd::EsConcurrencia(e) ? std::string(kOtraEstacion)
                : bd::EsConexionPerdida(e)          ? std::string(e.what()) + "\r" + bd::kAvisoConexionPerdida
                                                    : std::string(e.what());
        return false;
    } catch (const std::exception &e) {
        if (ErrorGrabacion)
            *ErrorGrabacion = e.what();
        return false;
    }
}
