#include "config/RegInsta.h"

#include "common/Scrambler.h"
#include "common/ScramblerEtapas.h"
#include "common/Texto.h"
#include "config/Configuracion.h"
#include "database/DatosSistema.h"

#include <random>
#include <stdexcept>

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

// Single-row fields by parameter number
template <typename R, typename F>
void porCampoSimple(R &r, F &&f)
{
    f(1040, "Colonia", r.Colonia);
    f(1050, "CP", r.CP);
    f(1060, "Ciudad", r.Ciudad);
    f(1070, "Lada", r.Lada);
    f(1080, "Telefonos", r.Telefonos);
    f(1090, "Fax", r.Fax);
    f(1100, "Email", r.Email);
    f(1110, "WebSite", r.WebSite);
    f(1120, "Registro1", r.Registro1);
    f(1130, "Registro2", r.Registro2);
    f(1140, "Registro3", r.Registro3);
    f(1150, "Representante", r.Representante);
    f(1160, "Puesto", r.Puesto);
    f(1170, "Ext", r.Ext);
    f(1180, "Version", r.Version);
}

template <typename R, typename F>
void porCampoDomicilio(R &r, F &&f)
{
    f(1303, "Referencia_Domicilio", r.Referencia_Domicilio);
    f(1304, "Municipio", r.Municipio);
    f(1305, "Estado", r.Estado);
    f(1306, "Pais", r.Pais);
}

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

std::string CamposDistintos(const TReg_Insta &A, const TReg_Insta &B)
{
    std::string campos;
    auto compara = [&](const char *Campo, const std::string &a, const std::string &b) {
        if (a != b)
            campos += (campos.empty() ? "" : ", ") + std::string(Campo);
    };
    compara("Nombre1", A.Nombre1, B.Nombre1);
    compara("Nombre2", A.Nombre2, B.Nombre2);
    compara("Domicilio", A.Domicilio, B.Domicilio);
    std::vector<std::string> simples;
    porCampoSimple(A, [&](int, const char *, const TextoAcotado &t) { simples.push_back(t); });
    std::size_t i = 0;
    porCampoSimple(B, [&](int, const char *campo, const TextoAcotado &t) { compara(campo, simples[i++], t); });
    compara("NoExterior", A.NoExterior, B.NoExterior);
    compara("NoInterior", A.NoInterior, B.NoInterior);
    std::vector<std::string> domicilio;
    porCampoDomicilio(A, [&](int, const char *, const TextoAcotado &t) { domicilio.push_back(t); });
    i = 0;
    porCampoDomicilio(B, [&](int, const char *campo, const TextoAcotado &t) { compara(campo, domicilio[i++], t); });
    compara("PaisCodigo", std::to_string(A.PaisCodigo), std::to_string(B.PaisCodigo));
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
        if (n >= 1011 && n <= 1013)
            r.Nombre1 = r.Nombre1.texto() + v;
        else if (n >= 1021 && n <= 1023)
            r.Nombre2 = r.Nombre2.texto() + v;
        else if (n == 1031 || n == 1032)
            r.Domicilio = r.Domicilio.texto() + v;
        else if (n == 1301)
            r.NoExterior = v;
        else if (n == 1302)
            r.NoInterior = v;
        else if (n == 1307)
            r.PaisCodigo = TextoAEnteroCero(v);
        else {
            auto asigna = [&](int numero, const char *, TextoAcotado &campo) {
                if (numero == n)
                    campo = v;
            };
            porCampoSimple(r, asigna);
            porCampoDomicilio(r, asigna);
        }
    }
    r.Nombre1 = QuitaBlancosDer(r.Nombre1);
    r.Nombre2 = QuitaBlancosDer(r.Nombre2);
    r.Domicilio = QuitaBlancosDer(r.Domicilio);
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
        auto agregaPiezas = [&](int primero, const char *campo, TextoAcotado &texto) {
            texto = rellena(texto, texto.ancho());   // the working record keeps the padded text
            int numero = primero;
            for (const std::string &pieza : PiezasDeCampo(texto, texto.ancho()))
                agrega(numero++, campo, pieza);
        };
        agregaPiezas(1011, "Nombre1", r.Nombre1);
        agregaPiezas(1021, "Nombre2", r.Nombre2);
        agregaPiezas(1031, "Domicilio", r.Domicilio);
        porCampoSimple(r, [&](int n, const char *campo, const TextoAcotado &texto) { agrega(n, campo, texto); });
        // "0" (no number) is stored as an empty value, unscrambled
        auto agregaNumero = [&](int n, const char *campo, const std::string &texto) {
            if (texto == "0")
                AgregaCampo(n, campo, std::string(), texto);
            else
                agrega(n, campo, texto);
        };
        agregaNumero(1301, "NoExterior", r.NoExterior);
        agregaNumero(1302, "NoInterior", r.NoInterior);
        porCampoDomicilio(r, [&](int n, const char *campo, const TextoAcotado &texto) { agrega(n, campo, texto); });
        agrega(1307, "PaisCodigo", std::to_string(r.PaisCodigo));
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
