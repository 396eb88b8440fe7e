#include "config/RegInsta.h"

#include "common/Scrambler.h"
#include "common/Texto.h"
#include "config/Configuracion.h"
#include "database/DatosSistema.h"

#include <random>
#include <stdexcept>

TReg_Insta Reg_Insta;

namespace {

bd::DatosSistema &datos()
{
    bd::DatosSistema *d = bd::datosSistema();
    if (!d)
        throw bd::Error("No existe el módulo de datos del sistema");
    return *d;
}

std::string rellena(const std::string &s, std::size_t n)
{
    return s.size() >= n ? s : s + std::string(n - s.size(), ' ');
}

// Single-row fields by parameter number
template <typename F>
void porCampoSimple(TReg_Insta &r, F &&f)
{
    f(1040, r.Colonia);
    f(1050, r.CP);
    f(1060, r.Ciudad);
    f(1070, r.Lada);
    f(1080, r.Telefonos);
    f(1090, r.Fax);
    f(1100, r.Email);
    f(1110, r.WebSite);
    f(1120, r.Registro1);
    f(1130, r.Registro2);
    f(1140, r.Registro3);
    f(1150, r.Representante);
    f(1160, r.Puesto);
    f(1170, r.Ext);
    f(1180, r.Version);
}

template <typename F>
void porCampoDomicilio(TReg_Insta &r, F &&f)
{
    f(1303, r.Referencia_Domicilio);
    f(1304, r.Municipio);
    f(1305, r.Estado);
    f(1306, r.Pais);
}

}   // namespace

std::string GuardadoQueCabe(const std::string &Texto, std::size_t Ancho)
{
    std::string g = ScrambleValue(Texto);
    if (g.size() <= Ancho)
        return g;
    // Try every key byte, from a random start so that stored forms still vary
    static thread_local std::mt19937 azar{std::random_device{}()};
    const int inicio = std::uniform_int_distribution<int>(0, 254)(azar);
    std::string sinSalto;
    for (int i = 0; i < 255; ++i) {
        const auto clave = static_cast<std::uint8_t>(1 + (inicio + i) % 255);
        std::string intento = ScrambleValue(Texto, clave);
        if (intento.size() <= Ancho) {
            if (intento.find('\n') == std::string::npos)
                return intento;
            if (sinSalto.empty())
                sinSalto = std::move(intento);
        }
    }
    return sinSalto;   // empty when nothing fits
}

bool LeeRegInsta()
{
    TReg_Insta &r = Reg_Insta;
    r.Nombre1 = "";
    r.Nombre2 = "";
    r.Domicilio = "";
    AbreModulo(0);
    auto &q = datos().Qu_Configuracion;
    for (q.primero(); !q.fin(); q.siguiente()) {
        const int n = static_cast<int>(q.campo("NUMEROPARAMETRO").comoEntero());
        const std::string v = UnscrambleValue(q.campo("VALOR").comoTexto());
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
            auto asigna = [&](int numero, auto &campo) {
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
    return true;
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

bool GrabaRegInsta(std::string *ErrorGrabacion)
{
    TReg_Insta &r = Reg_Insta;
    auto &d = datos();
    try {
        bd::Transaccion t(d.DB_Datos);
        auto &sp = d.SP_Ejecuta;
        sp.nombre("CONFIGURACION_BORRAR");
        sp.prepara();
        sp.asigna("P_MODULO", 0);
        sp.ejecuta();
        sp.nombre("CONFIGURACION_AGREGAR");
        sp.prepara();

        auto agrega = [&](int numero, const std::string &texto) {
            std::string g = GuardadoQueCabe(texto);
            if (g.empty() && !texto.empty())
                throw bd::Error("El valor del parámetro " + std::to_string(numero)
                                + " no cabe en la columna VALOR");
            AgregaParametro(numero, g);
        };
        r.Nombre1 = rellena(r.Nombre1, 120);
        r.Nombre2 = rellena(r.Nombre2, 120);
        r.Domicilio = rellena(r.Domicilio, 80);
        for (int i = 0; i < 3; ++i)
            agrega(1011 + i, r.Nombre1.texto().substr(static_cast<std::size_t>(i) * 40, 40));
        for (int i = 0; i < 3; ++i)
            agrega(1021 + i, r.Nombre2.texto().substr(static_cast<std::size_t>(i) * 40, 40));
        for (int i = 0; i < 2; ++i)
            agrega(1031 + i, r.Domicilio.texto().substr(static_cast<std::size_t>(i) * 40, 40));
        porCampoSimple(r, [&](int n, const auto &campo) { agrega(n, campo.texto()); });
        // "0" (no number) is stored as an empty value, unscrambled
        for (auto [n, campo] : {std::pair{1301, &r.NoExterior}, std::pair{1302, &r.NoInterior}}) {
            if (*campo == "0")
                AgregaParametro(n, std::string());
            else
                agrega(n, *campo);
        }
        porCampoDomicilio(r, [&](int n, const auto &campo) { agrega(n, campo.texto()); });
        agrega(1307, std::to_string(r.PaisCodigo));
        t.confirma();
        return true;
    } catch (const std::exception &e) {
        if (ErrorGrabacion)
            *ErrorGrabacion = e.what();
        return false;
    }
}
