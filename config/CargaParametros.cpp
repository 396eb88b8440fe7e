// The loads of Reg_Parametros and Reg_Modulos23.
#include "common/Cp1252.h"
#include "common/Formato.h"
#include "common/Scrambler.h"
#include "common/Texto.h"
#include "config/ArchivosVar.h"
#include "config/ClaveSysdba.h"
#include "config/Configuracion.h"
#include "config/Parametros.h"
#include "config/Sustitucion.h"
#include "database/BaseDatos.h"
#include "platform/Sistema.h"

#include <type_traits>

TParametros Reg_Parametros;
TModulos23 Reg_Modulos23;

namespace {

// Rule 11 compares the program's version, as text, with "4.1".
constexpr std::string_view VersionPrograma = "5";

template <class T>
constexpr bool siempreFalso = false;

// Field := the catalogue's default (or start-up value).
void PonValorInicial(TParametros &Reg, const Destino &destino, const ValorInicial &defecto)
{
    std::visit(
        [&](auto campo) {
            auto &f = Reg.*campo;
            using Campo = std::remove_reference_t<decltype(f)>;
            if constexpr (
                std::is_same_v<
                    Campo,
                    char> || std::is_same_v<Campo, std::int32_t> || std::is_same_v<Campo, double> || std::is_same_v<Campo, Fecha> || std::is_same_v<Campo, bool>)
                f = std::get<Campo>(defecto.valor);
            else if constexpr (std::is_same_v<Campo, std::string>)
                f = std::string(std::get<std::string_view>(defecto.valor));
            else if constexpr (std::is_same_v<Campo, TextoAcotado>)
                f = std::get<std::string_view>(defecto.valor);
            else
                static_assert(siempreFalso<Campo>, "field type without a default");
        },
        destino);
}

// Every field with a load default; with conInicio also those that only have a start-up value.
void PonDefectos(TParametros &Reg, bool conInicio)
{
    for (const ClaveParametro &c : CatalogoClaves)
        if (conInicio || !c.defecto.soloInicio)
            PonValorInicial(Reg, c.destino, c.defecto);
    for (const CampoSinClave &c : CamposSinClave)
        if (conInicio || !c.defecto.soloInicio)
            PonValorInicial(Reg, c.destino, c.defecto);
}

bool EsDigito(char c)
{
    return c >= '0' && c <= '9';
}

// The date of a text in the program's format dd/mm/yyyy: three numbers separated by "/",
// blanks around the whole allowed; a year of one or two digits is 2000-2049 or 1950-1999.
std::optional<Fecha> LeeFechaDma(const std::string &Texto)
{
    std::size_t i = 0;
    const std::size_t n = Texto.size();
    auto blancos = [&] {
        while (i < n && Texto[i] == ' ')
            ++i;
    };
    auto numero = [&](std::size_t maxDigitos, int &valor, std::size_t &digitos) {
        valor = 0;
        digitos = 0;
        while (i < n && EsDigito(Texto[i]) && digitos < maxDigitos) {
            valor = valor * 10 + (Texto[i] - '0');
            ++digitos;
            ++i;
        }
        return digitos > 0;
    };
    int dia = 0, mes = 0, anio = 0;
    std::size_t d = 0;
    blancos();
    if (!numero(2, dia, d) || i >= n || Texto[i++] != '/')
        return std::nullopt;
    if (!numero(2, mes, d) || i >= n || Texto[i++] != '/')
        return std::nullopt;
    if (!numero(4, anio, d))
        return std::nullopt;
    if (d <= 2)
        anio += anio < 50 ? 2000 : 1900;
    blancos();
    if (i != n || anio < 1)
        return std::nullopt;
    const Fecha f{std::chrono::year{anio}, std::chrono::month{static_cast<unsigned>(mes)},
                  std::chrono::day{static_cast<unsigned>(dia)}};
    if (!f.ok())
        return std::nullopt;
    return f;
}

// Rule 5: RECINVF holds mm/dd/yyyy; it is rebuilt as dd/mm/yyyy and read in that format.
Fecha FechaDeRecinvf(const std::string &Valor)
{
    auto parte = [&](std::size_t desde, std::size_t largo) {
        return desde < Valor.size() ? Valor.substr(desde, largo) : std::string();
    };
    const std::string dma = parte(3, 2) + "/" + parte(0, 2) + "/" + parte(6, 4);
    if (const auto f = LeeFechaDma(dma))
        return *f;
    throw ErrorConversion("RECINVF: '" + DeCp1252(dma).toStdString() + "' no es una fecha válida");
}

// Stores a prepared, non-empty value according to the key's kind.
void Guarda(TParametros &Reg, const ClaveParametro &c, const std::string &v)
{
    switch (c.tipo) {
    case Tipo::F: Reg.*std::get<char TParametros::*>(c.destino) = v[0]; break;
    case Tipo::FS: Reg.*std::get<char TParametros::*>(c.destino) = 'S'; break;
    case Tipo::T: Reg.*std::get<std::string TParametros::*>(c.destino) = v; break;
    case Tipo::T1: Reg.*std::get<std::string TParametros::*>(c.destino) = v.substr(0, 1); break;
    case Tipo::C2:
    case Tipo::C3:
    case Tipo::C4:
    case Tipo::C5:
    case Tipo::C10:
    case Tipo::C15: Reg.*std::get<TextoAcotado TParametros::*>(c.destino) = v; break;
    case Tipo::I: Reg.*std::get<std::int32_t TParametros::*>(c.destino) = TextoAEntero(v); break;
    case Tipo::I1: Reg.*std::get<std::int32_t TParametros::*>(c.destino) = TextoAEntero(v.substr(0, 1)); break;
    case Tipo::R: Reg.*std::get<double TParametros::*>(c.destino) = TextoAReal(v); break;
    case Tipo::D: Reg.*std::get<Fecha TParametros::*>(c.destino) = FechaDeRecinvf(v); break;
    case Tipo::B: Reg.*std::get<bool TParametros::*>(c.destino) = v[0] == 'S'; break;
    }
}

// The special rule of a key, right after it; conValor tells whether the key had a value.
void AplicaRegla(TParametros &Reg, int regla, bool conValor)
{
    switch (regla) {
    case 1:
        if (Reg.ISENDA == 'S')
            Reg.CARGOSABONOS = 'S';
        break;
    case 3:
        if (Reg.LC4 == "00/00/0000")
            Reg.LC4.clear();
        break;
    case 4:
        if (conValor)
            Reg.LC4 = "00/00/0000";
        break;
    case 6: ForzaOpciones(Reg); break;
    case 7: Reg.CARGAMODULOS = 'S'; break;
    case 9:
        if (Reg.VGS == 0)
            Reg.VGS = 3;
        break;
    case 10:
        if (conValor)
            Reg.INGDIAEXCEL = Reg.INGDIAEXCELSD;
        break;
    case 11: Reg.BECAORDEN2 = VersionPrograma < std::string_view("4.1") ? 'N' : 'S'; break;
    case 12:
        if (conValor) {
            for (std::int32_t *anio : {&Reg.BNX_ANIOBASE, &Reg.BNT_ANIOBASE, &Reg.INV_ANIOBASE, &Reg.BBV_ANIOBASE,
                                       &Reg.SDR_ANIOBASE, &Reg.AFI_ANIOBASE, &Reg.BIT_ANIOBASE, &Reg.BRE_ANIOBASE})
                *anio = Reg.ANIOBASEFJ;
        } else {
            Reg.ANIOBASEFJ = 1988;
        }
        break;
    case 14: Reg.GRUPOXSE2 = 'S'; break;
    default:
        // 2: TZM_BorraCaracter writes eDocOFF through the catalogue itself; 5: in Guarda;
        // 8: the number-format switch follows EXTFRM when the load is kept; 13: before the look-up
        break;
    }
}

// The load proper, on a copy that replaces Reg_Parametros only when the whole load succeeded.
// enArranque: a RECINVF value that is not a date keeps the default instead of failing.
void Carga(bool enArranque)
{
    TParametros reg = Reg_Parametros;
    PonDefectos(reg, false);
    const ResumenSustituciones resumen;
    std::string clave;
    for (const ClaveParametro &c : CatalogoClaves) {
        // Rule 13: not even looked up when either first-receipt option is on
        if (c.regla == 13 && (reg.PRIMERREC == 'S' || reg.PRIMERREC_USM == 'S'))
            continue;
        clave.assign(c.clave);
        std::string valor = QuitaBlancosDer(ValorParametro(clave));
        if (!c.conservaCaso)
            valor = MayusculasEsp(valor);
        const bool conValor = !valor.empty();
        if (conValor) {
            try {
                Guarda(reg, c, valor);
            } catch (const ErrorConversion &) {
                if (!enArranque)
                    throw;
            }
        }
        AplicaRegla(reg, c.regla, conValor);
    }
    Reg_Parametros = std::move(reg);
    FormatoExtranjero = Reg_Parametros.EXTFRM;   // rule 8
}

}   // namespace

void ForzaOpciones(TParametros &Reg)
{
    for (char *bandera : {&Reg.RECREGING, &Reg.REPPROMEDIOS, &Reg.FOTOSADIC, &Reg.CONFOLIOS, &Reg.ADEUDOLUPA,
                          &Reg.GPOTURNO, &Reg.EMAILS, &Reg.TZM_9117P, &Reg.TZM_9119A, &Reg.MOTIVOBAJA, &Reg.ASIGATRA,
                          &Reg.TIPOREV, &Reg.HORASPRAC, &Reg.EVENTUALES, &Reg.CICLOSREP, &Reg.REPPROM, &Reg.ACTEXT})
        *bandera = 'S';
    Reg.REPPAGARE = "S";
}

void ForzaOpciones()
{
    ForzaOpciones(Reg_Parametros);
}

void CargaParametros()
{
    AbreVariables();
    CargaDesdeVariables();
}

void CargaDesdeVariables()
{
    Carga(false);
}

void IniciaParametros()
{
    IniciaParametros(DirectorioActual());
}

void IniciaParametros(const std::string &Directorio)
{
    TParametros &r = Reg_Parametros;
    r = TParametros{};
    PonDefectos(r, true);
    r.ClaveSysdba = ClaveSysdbaConfigurada();
    Reg_OrigenClave = OrigenClave{OrigenConfigurado(), Directorio, false};

    LeeArchivoVar(Directorio, "GRUPOALT", r.GRUPOALT);
    if (r.GRUPOALT != 'S')
        LeeArchivoVar(Directorio, "GRU;POALT", r.GRUPOALT);
    LeeArchivoVar(Directorio, "TZM_ACAL", r.ACAL);
    LeeArchivoVar(Directorio, "TZMCAMBI", r.TZMCAMBI);
    LeeArchivoVar(Directorio, "XLSCLASE", r.XLSCLASE);
    LeeArchivoVar(Directorio, "LOGIN", r.LOGIN);
    LeeArchivoVar(Directorio, "TZM_SUPTZME", r.SUPTZME);
    LeeArchivoVar(Directorio, "TZM_F1", r.F1);
    LeeArchivoVar(Directorio, "TZM_F2", r.F2);
    LeeArchivoVar(Directorio, "TZM_F3", r.F3);
    LeeArchivoVar(Directorio, "TZM_F4", r.F4);

    // The scrambled password file wins; IBPass is not even looked at when it exists. A
    // scrambled file with nothing readable in it keeps the configured password. One that
    // unscrambles to something no one could type (a password written in it unscrambled) is
    // marked, so that connecting names the file instead of sending what it gives.
    const std::string cifrado = RutaArchivoVar(Directorio, "IBPASSENC");
    if (ExisteArchivo(cifrado)) {
        if (const auto guardada = LeePrimeraLineaVar(Directorio, "IBPASSENC")) {
            std::string clave = UnscrambleValue(*guardada);
            if (!clave.empty()) {
                Reg_OrigenClave = OrigenClave{OrigenClave::IBPASSENC, cifrado, !ClaveUtilizable(clave)};
                r.ClaveSysdba = std::move(clave);
            }
        }
    } else if (const auto plana = LeePrimeraLineaVar(Directorio, "IBPass")) {
        r.ClaveSysdba = *plana;
        Reg_OrigenClave = OrigenClave{OrigenClave::IBPass, RutaArchivoVar(Directorio, "IBPass"), false};
    }

    LeeArchivoVar(Directorio, "TZM_ESTU", r.ESTU);
    LeeArchivoVarTexto(Directorio, "Var_SCFICHAINS", r.SCFICHAINS);

    // Nothing at program start could handle a failure: a database error cannot happen without
    // a connection, and a RECINVF override that is not a date keeps its default.
    try {
        AbreVariables();
    } catch (const bd::Error &) {
        // only possible with a data module already connected: load from the overrides alone
    }
    Carga(true);
}

void CargaModulos23()
{
    // On a copy, like the parameter load: a failure leaves the previous values
    TModulos23 m = Reg_Modulos23;
    auto texto = [](int modulo, int numero, int unido, const char *defecto) {
        std::string t = LeeTextoConfig(modulo, 0, numero, defecto);
        if (unido != 0) {
            const std::string resto = LeeTextoConfig(modulo, 0, unido, "");
            if (!resto.empty())
                t += resto;
        }
        return t;
    };
    auto lee = [&](int modulo, int numero, int unido, auto &campo, auto defecto) {
        using Campo = std::remove_reference_t<decltype(campo)>;
        if constexpr (std::is_same_v<Campo, bool>)
            campo = LeeBanderaConfig(modulo, 0, numero, defecto);
        else if constexpr (std::is_same_v<Campo, std::int32_t>)
            campo = LeeEnteroConfig(modulo, 0, numero, defecto);
        else if constexpr (std::is_same_v<Campo, double>)
            campo = LeeRealConfig(modulo, 0, numero, defecto);
        else
            campo = texto(modulo, numero, unido, defecto);
    };
    int abierto = 0;
    auto abre = [&](int modulo) {
        if (modulo != abierto) {
            AbreModulo(modulo);
            abierto = modulo;
        }
    };
#define TZM_NUMERO(modulo, numero, unido, campo, K, defecto)                                                           \
    abre(modulo);                                                                                                      \
    lee(modulo, numero, unido, m.campo, defecto);
#include "config/Modulos23.def"
#undef TZM_NUMERO
    CierraModulo();
    Reg_Modulos23 = std::move(m);
}
