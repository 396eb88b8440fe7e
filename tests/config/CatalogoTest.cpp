// The key catalogue against the tables it was written from: count, order, kinds, defaults,
// fields and rules. No database.
#include "config/Parametros.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A default as text, to compare with the tables below.
std::string TextoDe(const ValorInicial &v)
{
    // Renders each alternative of the default's variant the way the Grupos table writes it. A char
    // becomes a one-character string, so ILSCDO's NUL default is a string of length one, not an
    // empty one. A double gets one decimal, so 0 gives "0.0". A bool prints as true or false, and
    // a date as year-month-day. Any other alternative yields "?", which matches no table entry.
    return std::visit(
        [](const auto &x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, char>)
                return std::string(1, x);
            else if constexpr (std::is_same_v<X, std::string_view>)
                return std::string(x);
            else if constexpr (std::is_same_v<X, std::int32_t>)
                return std::to_string(x);
            else if constexpr (std::is_same_v<X, double>) {
                char b[32];
                std::snprintf(b, sizeof b, "%.1f", x);
                return b;
            } else if constexpr (std::is_same_v<X, bool>)
                return x ? "true" : "false";
            else if constexpr (std::is_same_v<X, Fecha>) {
                char b[16];
                // Zero-padded fields: the first of January 1900 prints as 1900-01-01.
                std::snprintf(b, sizeof b, "%04d-%02u-%02u", static_cast<int>(x.year()),
                              static_cast<unsigned>(x.month()), static_cast<unsigned>(x.day()));
                return b;
            } else
                return "?";
        },
        v.valor);
}

// Linear search by exact, case-sensitive key; it returns nullptr when the key is not catalogued,
// which the kinds test asserts against.
const ClaveParametro *Busca(std::string_view clave)
{
    for (const auto &c : CatalogoClaves)
        if (c.clave == clave)
            return &c;
    return nullptr;
}

// Keys are compared upper-cased because the load matches row names in any letter case, so two keys
// differing only in case would collide.
TEST(Catalogo, TieneLas755ClavesSinRepetir)
{
    ASSERT_EQ(CatalogoClaves.size(), 755u);
    std::set<std::string> vistas;
    for (const auto &c : CatalogoClaves) {
        std::string mayus(c.clave);
        for (auto &ch : mayus)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // insert(...).second is false when the upper-cased key was already seen.
        EXPECT_TRUE(vistas.insert(mayus).second) << "repetida: " << c.clave;
    }
}

// Positions are the 1-based load order: entry pos sits at index pos - 1 and records pos in its
// posicion field.
TEST(Catalogo, PosicionesDeLaListaDeCarga)
{
    const std::pair<int, const char *> casos[] = {
        {1, "TZM_CARGOSABONOS"},    {2, "TZM_ISENDA"},       {9, "TZM_NDR"},        {114, "TZM_eDocOFF"},
        {115, "TZM_BorraCaracter"}, {161, "TZM_Cero@"},      {302, "RECINVF"},      {339, "TZM_REGINGBTN"},
        {361, "CHK_EXPASIS"},       {528, "TZM_ANIOBASEFJ"}, {661, "TZM_GRUPOXSE"}, {714, "TZM_CONTEOALU"},
        {755, "TZM_SALDOSNEGCEN"},
    };
    for (const auto &[pos, clave] : casos) {
        SCOPED_TRACE(clave);
        EXPECT_EQ(CatalogoClaves[pos - 1].clave, clave);
        EXPECT_EQ(CatalogoClaves[pos - 1].posicion, pos);
    }
}

// One row of the kind and default tables: the kind, the default as TextoDe prints it, whether that
// default applies only at startup, and the keys that share it.
struct GrupoDefecto {
    Tipo tipo;
    std::string defecto;
    bool soloInicio;
    std::vector<const char *> claves;
};

// The kind and default tables of the catalogue, one row per table row.
const GrupoDefecto Grupos[] = {
    {Tipo::F,
     "S",
     false,
     {"TZM_VUC", "TZM_BITACORA", "TZM_ASIGBECAS", "TZM_Filantropica", "TZM_PARAMESCOLAR", "TZM_OPTFOTO",
      "TZM_FACCONCEFECH", "TZM_CHKIMPREC", "TZM_PARAMBUZONE", "TZM_DATOSALUFACT", "TZM_FECOMPINST", "TZM_VALIDCOND",
      "TZM_FACTEMAIL", "TZM_ESTILOTEMAS", "TZM_DATOSASPFAM"}},
    {Tipo::F, "A", false, {"TZM_NDR"}},
    {Tipo::F, "1", false, {"TZM_INVEREFECTIVO"}},
    {Tipo::F, "V", true, {"TZM_F1", "TZM_F2", "TZM_F3", "TZM_F4"}},
    {Tipo::F, "N", true, {"TZM_VALSALDOINS", "TZM_ExiEdadExt", "TZM_ESTU", "TZM_DESBTNELIMINAR", "TZM_ITJQRO"}},
    {Tipo::F, "S", true, {"TZM_CENTRACALIFBOL"}},
    {Tipo::F, std::string(1, '\0'), true, {"TZM_ILSCDO"}},
    {Tipo::FS,
     "N",
     false,
     {"TZM_COLALEBNX", "TZM_BPINVER", "TZM_SEPBNCDOM", "TZM_CORRIGEREFBNT", "TZM_CLPGDLBNX", "TZM_LAGOSBNT",
      "TZM_FECHAFACTBAN"}},
    {Tipo::T,
     "",
     false,
     {"TZM_DIRREP",
      "TZM_DIRDAT",
      "TZM_DIRSYS",
      "TZM_RECANTFP",
      "TZM_DIRTZMWEB",
      "TZM_TPBEC",
      "TZM_RECUNICA",
      "TZM_FILTRAREGING",
      "TZM_CICLOINICAJA",
      "TZM_SUBCICLOINICAJA",
      "TZM_CICLO_GH",
      "TZM_SUBCICLO_GH",
      "TZM_RUTAGDBFOTOS",
      "TZM_USUARIODA",
      "TZM_CON_PAGOSTC",
      "TZM_ACTAEVALORD",
      "TZM_ACTAEVALEXT",
      "TZM_BNTTBC",
      "TZM_BNTCONTLIB",
      "TZM_BNTCONTREC",
      "TZM_SUELDOLET",
      "TZM_AUDITASC",
      "TZM_USUOTROSPAGOS",
      "TZM_LITBOLCERO",
      "TZM_USUCONDCARGO",
      "TZM_CARRCTHRS",
      "TZM_SALDACONCEPBNX",
      "TZM_TIPOBECAESTATAL",
      "TZM_USUARIOBECAESTATAL",
      "TZM_SUPCONCOL",
      "TZM_BAJIOBB",
      "TZM_USUCONDONA",
      "TZM_PERPLANTEL",
      "TZM_PERALUMNOS",
      "TZM_PERINSCRIP",
      "TZM_PERESCOLAR",
      "TZM_PERADMINIS",
      "TZM_PERSISTEMA",
      "TZM_NOMBCOLEBBAJIO",
      "TZM_CONCEPTOPIA",
      "TZM_FDINSC",
      "TZM_PERFAMILIAS",
      "TZM_USUFAM",
      "TZM_USUAUDIT",
      "TZM_VARBIMESTRES",
      "TZM_VARASPECTO",
      "TZM_IEDUS2B4",
      "TZM_REGINGBTN2",
      "TZM_REGINGBTN3",
      "TZM_EE_ETIQ",
      "TZM_EE_PASS",
      "TZM_BOLVALDEF",
      "TZM_COLNOTIFY",
      "TZM_SOCIEDADSAP",
      "TZM_IDCOLEGIO",
      "TZM_DEPGARANTIA",
      "TZM_FORMATOCNX_KOLBE",
      "TZM_NOMCAMPODOCENTREGA",
      "TZM_LC4",
      "TZM_REGINGBTN"}},
    {Tipo::T, "N", false, {"TZM_BAJAPASS", "TZM_CNXFVARIAS"}},
    {Tipo::T, "0", false, {"TZM_CICLOACT", "TZM_SUBCICLOACT"}},
    {Tipo::T, "1", false, {"TZM_ASPLITLETRA"}},
    {Tipo::T, "10", false, {"TZM_MAXCALIFEXCEL"}},
    {Tipo::T, "Recargo", false, {"TZM_ETIQRECARGO"}},
    {Tipo::T, "XAXX010101000", false, {"TZM_RFC_PUBLICO_GENERAL"}},
    {Tipo::T, "XEXX010101000", false, {"TZM_RFC_CLIENTES_EXTRANJEROS"}},
    {Tipo::T, "Cantidades expresadas en ", false, {"TZM_MONEDAMSJ"}},
    {Tipo::T1, "", false, {"TZM_ESCALA1", "TZM_ESCALA2", "TZM_ESCALA3", "TZM_ESCALA4", "TZM_SINSECEST"}},
    {Tipo::T1,
     "N",
     false,
     {"TZM_NOTASREGING", "TZM_EDOCUENTACOMP", "TZM_REPPAGARE", "TZM_SINREDUCREDE", "TZM_MOTIVOBAJAURSE",
      "TZM_COMISIONES", "TZM_CBBXEMAIL"}},
    {Tipo::T1, "10", false, {"TZM_SEMTRUNKEY"}},
    {Tipo::C2, "0", false, {"TZM_DGALFA"}},
    {Tipo::C2, "05", false, {"TZM_ACCTIEMPO"}},
    {Tipo::C2, "", false, {"TZM_CICLOADM", "TZM_EDO"}},
    {Tipo::C3, "0", false, {"TZM_MaxHrs"}},
    {Tipo::C4, "", false, {"TZM_BNT", "TZM_CICLO", "TZM_SUBCICLO", "TZM_CICLOEX", "TZM_SUBCICLOEX"}},
    {Tipo::C5, "", false, {"TZM_MN", "TZM_MONEDAINICIAL"}},
    {Tipo::C10, "31/07/2006", false, {"TZM_FECHAINS"}},
    {Tipo::C15, "", false, {"TZM_DescRevalid", "TZM_TIPOMONEDA", "TZM_SCEMAIL"}},
    {Tipo::I,
     "0",
     false,
     {"TZM_MFSB", "TZM_SALTOFIJO", "TZM_TIMERECEPCION", "TZM_BNTCERO", "TZM_DIGREVALIDACION", "TZM_BNTSINDIG",
      "TZM_MAXGRADOAPRO_ACTEXT", "TZM_DOMBNXMAX", "TZM_BNTCACE"}},
    {Tipo::I, "1", false, {"TZM_GRUESOREJILLA"}},
    {Tipo::I, "3", false, {"TZM_VGS"}},
    {Tipo::I, "-1", false, {"TZM_DIGITOFORMULA"}},
    {Tipo::I,
     "1988",
     false,
     {"TZM_ANIOBASEFJ", "TZM_BNX_ANIOBASE", "TZM_BNT_ANIOBASE", "TZM_INV_ANIOBASE", "TZM_BBV_ANIOBASE",
      "TZM_SDR_ANIOBASE", "TZM_AFI_ANIOBASE", "TZM_BIT_ANIOBASE", "TZM_BRE_ANIOBASE"}},
    {Tipo::I1, "0", false, {"TZM_FCALCESP", "TZM_CONADEUDOREP"}},
    {Tipo::I1, "-1", false, {"TZM_PROMCOLDEC"}},
    {Tipo::R, "0.0", false, {"TZM_BNCOMISION"}},
    {Tipo::D, "1900-01-01", false, {"RECINVF"}},
    {Tipo::B, "false", false, {"TZM_REPRECIMP"}},
};

// Each listed key must exist, have the table's kind, default and startup flag, and appear in only
// one group; nombradas collects them for the second pass.
TEST(Catalogo, TiposYDefectosDeLasTablas)
{
    std::set<std::string_view> nombradas;
    for (const auto &g : Grupos) {
        for (const char *clave : g.claves) {
            SCOPED_TRACE(clave);
            const ClaveParametro *c = Busca(clave);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->tipo, g.tipo);
            EXPECT_EQ(TextoDe(c->defecto), g.defecto);
            EXPECT_EQ(c->defecto.soloInicio, g.soloInicio);
            EXPECT_TRUE(nombradas.insert(c->clave).second) << "in two tables";
        }
    }
    // Every other key is a flag with load default "N"
    int resto = 0;
    for (const auto &c : CatalogoClaves) {
        if (nombradas.count(c.clave))
            continue;
        SCOPED_TRACE(std::string(c.clave));
        EXPECT_EQ(c.tipo, Tipo::F);
        EXPECT_EQ(TextoDe(c.defecto), "N");
        EXPECT_FALSE(c.defecto.soloInicio);
        ++resto;
    }
    // Of the 755 keys, 594 are plain "N" flags, which leaves 161 listed in Grupos.
    EXPECT_EQ(resto, 594);
}

// The four of the original platform, and the four that hold paths (a path upper-cased on Linux
// names another file)
TEST(Catalogo, ClavesQueConservanMayusculasYMinusculas)
{
    std::set<std::string_view> conservan;
    for (const auto &c : CatalogoClaves)
        if (c.conservaCaso)
            conservan.insert(c.clave);
    // The set must match exactly, so a key gaining or losing conservaCaso fails here.
    EXPECT_EQ(conservan,
              (std::set<std::string_view>{"TZM_ETIQRECARGO", "TZM_RECANTFP", "TZM_DIRTZMWEB", "TZM_NOMBCOLEBBAJIO",
                                          "TZM_DIRREP", "TZM_DIRDAT", "TZM_DIRSYS", "TZM_RUTAGDBFOTOS"}));
}

TEST(Catalogo, ReglasEspecialesEnSuPosicion)
{
    // Each entry gives a rule number, the key carrying it and that key's load position.
    const std::tuple<int, const char *, int> reglas[] = {
        {1, "TZM_ISENDA", 2},           {2, "TZM_BorraCaracter", 115}, {3, "TZM_LC4", 118},
        {4, "TZM_LC4TXT", 162},         {5, "RECINVF", 302},           {6, "TZM_REGINGBTN", 339},
        {7, "TZM_AFIRME", 410},         {8, "TZM_EXTFRM", 433},        {9, "TZM_VGS", 448},
        {10, "TZM_INGDIAEXCELSD", 487}, {11, "TZM_BECAORDEN", 490},    {12, "TZM_ANIOBASEFJ", 528},
        {13, "TZM_RECUNICOADIC", 567},  {14, "TZM_GRUPOXSE", 661},
    };
    // Maps each nonzero rule number to the position of its key; the size check then requires
    // exactly 14 distinct rule numbers.
    std::map<int, int> posicionDeRegla;
    for (const auto &c : CatalogoClaves)
        if (c.regla != 0)
            posicionDeRegla[c.regla] = c.posicion;
    ASSERT_EQ(posicionDeRegla.size(), std::size(reglas));
    for (const auto &[regla, clave, pos] : reglas) {
        SCOPED_TRACE(clave);
        // Checks from the position side: the entry at each position is the named key and carries
        // that rule.
        EXPECT_EQ(CatalogoClaves[pos - 1].clave, clave);
        EXPECT_EQ(CatalogoClaves[pos - 1].regla, regla);
    }
    // Rule 6 forces fields of keys read before it; rule 12's bank years come after it
    for (const char *antes : {"TZM_RECREGING", "TZM_REPPROMEDIOS", "TZM_ACTEXT", "TZM_9117P", "TZM_REPPAGARE"})
        EXPECT_LT(Busca(antes)->posicion, 339) << antes;
    for (const char *despues : {"TZM_BNX_ANIOBASE", "TZM_BRE_ANIOBASE"})
        EXPECT_GT(Busca(despues)->posicion, 528) << despues;
}

// The field a key fills, by the naming rule and its exceptions.
std::string CampoEsperado(std::string_view clave)
{
    // The two exceptions come first: TZM_Cero@ keeps its prefix and turns @ into _, since @ cannot
    // appear in an identifier, and TZM_BorraCaracter fills eDocOFF.
    if (clave == "TZM_Cero@")
        return "TZM_Cero_";
    if (clave == "TZM_BorraCaracter")
        return "eDocOFF";
    // Keys without the TZM_ prefix, such as RECINVF and CHK_EXPASIS, name their field unchanged.
    if (clave.substr(0, 4) != "TZM_")
        return std::string(clave);
    // The prefix also stays when the rest starts with a digit, as in TZM_2ORD or TZM_9117P,
    // because a C++ identifier cannot begin with one.
    if (std::isdigit(static_cast<unsigned char>(clave[4])))
        return std::string(clave);
    // Otherwise the field is the key without its first four characters: TZM_VGS fills VGS.
    return std::string(clave.substr(4));
}

TEST(Catalogo, CampoDeCadaClave)
{
    // Counts keys per field: only eDocOFF may be filled twice, by TZM_eDocOFF and
    // TZM_BorraCaracter, and both keys must point to the same destino.
    std::map<std::string, int> usos;
    for (const auto &c : CatalogoClaves) {
        EXPECT_EQ(c.campo, CampoEsperado(c.clave)) << c.clave;
        ++usos[std::string(c.campo)];
    }
    for (const auto &[campo, n] : usos)
        EXPECT_EQ(n, campo == "eDocOFF" ? 2 : 1) << campo;
    EXPECT_EQ(Busca("TZM_eDocOFF")->destino, Busca("TZM_BorraCaracter")->destino);
    EXPECT_EQ(Busca("TZM_2ORD")->campo, "TZM_2ORD");
    EXPECT_EQ(Busca("CHK_EXPASIS")->campo, "CHK_EXPASIS");
}

TEST(Catalogo, CamposSinClave)
{
    // The keyless fields in catalogue order, each with its default text and startup-only flag;
    // ClaveSysdba's empty default gives way to the configured key, as the load test checks.
    const std::tuple<const char *, std::string, bool> esperados[] = {
        {"CARGAMODULOS", "S", false}, {"GRUPOXSE2", "N", false}, {"BECAORDEN2", "N", false}, {"GRUPOALT", "N", true},
        {"ACAL", "1", true},          {"TZMCAMBI", "N", true},   {"XLSCLASE", "N", true},    {"LOGIN", "N", true},
        {"SUPTZME", "S", true},       {"ClaveSysdba", "", true}, {"SCFICHAINS", "", true},
    };
    // The exact count is checked first, so the indexed loop below stays inside both arrays.
    ASSERT_EQ(CamposSinClave.size(), std::size(esperados));
    for (std::size_t i = 0; i < CamposSinClave.size(); ++i) {
        const auto &[campo, defecto, soloInicio] = esperados[i];
        EXPECT_EQ(CamposSinClave[i].campo, campo);
        EXPECT_EQ(TextoDe(CamposSinClave[i].defecto), defecto) << campo;
        EXPECT_EQ(CamposSinClave[i].defecto.soloInicio, soloInicio) << campo;
    }
}

// Field types follow the kind; bounded texts cut what is assigned to them.
TEST(Catalogo, TiposDeLosCampos)
{
    TParametros r;
    static_assert(std::is_same_v<decltype(r.CARGOSABONOS), char>);
    static_assert(std::is_same_v<decltype(r.COLALEBNX), char>);
    static_assert(std::is_same_v<decltype(r.DIRREP), std::string>);
    static_assert(std::is_same_v<decltype(r.SEMTRUNKEY), std::string>);
    static_assert(std::is_same_v<decltype(r.VGS), std::int32_t>);
    static_assert(std::is_same_v<decltype(r.PROMCOLDEC), std::int32_t>);
    static_assert(std::is_same_v<decltype(r.BNCOMISION), double>);
    static_assert(std::is_same_v<decltype(r.RECINVF), Fecha>);
    static_assert(std::is_same_v<decltype(r.REPRECIMP), bool>);
    static_assert(std::is_same_v<decltype(r.ClaveSysdba), std::string>);
    // The C2 to C15 kinds are TextoAcotado fields whose width is the number in the kind.
    const std::pair<TextoAcotado TParametros::*, std::size_t> acotados[] = {
        {&TParametros::DGALFA, 2}, {&TParametros::MaxHrs, 3},    {&TParametros::CICLO, 4},
        {&TParametros::MN, 5},     {&TParametros::FECHAINS, 10}, {&TParametros::SCEMAIL, 15},
    };
    for (const auto &[campo, ancho] : acotados) {
        EXPECT_EQ((r.*campo).ancho(), ancho);
        // Assigning 20 characters keeps only the first ancho, so FECHAINS holds "0123456789".
        r.*campo = "0123456789ABCDEFGHIJ";
        EXPECT_EQ((r.*campo).texto(), std::string("0123456789ABCDEFGHIJ").substr(0, ancho));
    }
    // Created zeroed
    const TParametros cero;
    EXPECT_EQ(cero.NDR, '\0');
    EXPECT_EQ(cero.VGS, 0);
    EXPECT_TRUE(cero.ETIQRECARGO.empty());
}

// Module 2 and 3 fields: yes/no rows are bool, numbers are int32 or double, texts and joined rows
// are std::string, and a freshly built bool reads false.
TEST(Catalogo, Modulos23)
{
    TModulos23 m;
    static_assert(std::is_same_v<decltype(m.M2_005), bool>);
    static_assert(std::is_same_v<decltype(m.M2_030), std::int32_t>);
    static_assert(std::is_same_v<decltype(m.M2_035B), std::string>);
    static_assert(std::is_same_v<decltype(m.M2_070), double>);
    static_assert(std::is_same_v<decltype(m.M3_095100), std::string>);
    static_assert(std::is_same_v<decltype(m.M3_130), bool>);
    EXPECT_FALSE(m.M2_005);
}

}   // namespace
