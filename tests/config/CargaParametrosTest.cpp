// The loads of Reg_Parametros and Reg_Modulos23 on a real database.
#include "common/Formato.h"
#include "common/Texto.h"
#include "config/ClaveSysdba.h"
#include "config/Configuracion.h"
#include "tests/config/ConfigDePrueba.h"

#include <QDir>
#include <QFileInfo>

namespace {

using prueba::Campo;
using prueba::ConfigDePrueba;

// Fields that the load always leaves at "S", whatever the keys say (rules 6, 7, 11, 14).
const std::set<std::string_view> SiempreS = {
    "RECREGING", "REPPROMEDIOS", "FOTOSADIC",  "CONFOLIOS", "ADEUDOLUPA",   "GPOTURNO",  "EMAILS",
    "TZM_9117P", "TZM_9119A",    "MOTIVOBAJA", "ASIGATRA",  "TIPOREV",      "HORASPRAC", "EVENTUALES",
    "CICLOSREP", "REPPROM",      "ACTEXT",     "REPPAGARE", "CARGAMODULOS", "GRUPOXSE2", "BECAORDEN2",
};

// Fixture whose SetUp ends with the startup load, so every test begins from the state Arranca
// leaves; at that point BaseConectada is false, as the first test checks.
class CargaParametrosTest : public ConfigDePrueba {
protected:
    void SetUp() override
    {
        // The base fixture's own setup must run before Arranca, which the tests treat as the
        // startup load.
        ConfigDePrueba::SetUp();
        Arranca();
    }
};

// Right after startup, with no database, each catalogued key and each keyless field must hold the
// text of its declared default, except the SiempreS fields, which read "S" whatever the default
// says.
TEST_F(CargaParametrosTest, SinBaseCadaCampoTieneSuValorDeArranque)
{
    EXPECT_FALSE(BaseConectada);
    for (const auto &c : CatalogoClaves) {
        // Names the key in any failure, since one loop covers every catalogue entry.
        SCOPED_TRACE(std::string(c.clave));
        EXPECT_EQ(prueba::TextoDeCampo(Reg_Parametros, c.destino),
                  SiempreS.count(c.campo) ? "S" : prueba::TextoDeDefecto(c.defecto));
    }
    for (const auto &c : CamposSinClave) {
        // ClaveSysdba is left out of the loop because its value is checked below against
        // ClaveSysdbaConfigurada rather than against the catalogue's empty default.
        if (c.campo == "ClaveSysdba")
            continue;
        SCOPED_TRACE(std::string(c.campo));
        EXPECT_EQ(prueba::TextoDeCampo(Reg_Parametros, c.destino),
                  SiempreS.count(c.campo) ? "S" : prueba::TextoDeDefecto(c.defecto));
    }
    // The values the program itself and the other programs rely on, spelled out
    EXPECT_EQ(Reg_Parametros.NDR, 'A');
    EXPECT_EQ(Reg_Parametros.ETIQRECARGO, "Recargo");
    EXPECT_EQ(Reg_Parametros.MONEDAMSJ, "Cantidades expresadas en ");
    EXPECT_EQ(Reg_Parametros.FECHAINS, "31/07/2006");
    // RECINVF is a date field; its load default is the first of January 1900, which CatalogoTest
    // prints as 1900-01-01.
    EXPECT_EQ(Reg_Parametros.RECINVF, Fecha(std::chrono::year{1900}, std::chrono::January, std::chrono::day{1}));
    EXPECT_EQ(Reg_Parametros.VGS, 3);
    EXPECT_EQ(Reg_Parametros.SEMTRUNKEY, "10");
    // ILSCDO's startup default is the NUL character, not an empty text.
    EXPECT_EQ(Reg_Parametros.ILSCDO, '\0');
    EXPECT_EQ(Reg_Parametros.CONTEOALU, 'N');
    // The keyless ClaveSysdba takes the configured key and must not be empty after startup.
    EXPECT_EQ(Reg_Parametros.ClaveSysdba, ClaveSysdbaConfigurada());
    EXPECT_FALSE(Reg_Parametros.ClaveSysdba.empty());
}

// One row as stored, and the text its field must show after a connected load as prueba::Campo
// renders it; the field name differs from the key wherever the naming rule strips the TZM_ prefix.
struct CasoValor {
    const char *clave;
    const char *valor;   // as stored in the row
    const char *campo;
    const char *esperado;   // field as text
};

// One case per value kind. Flags keep their first character upper-cased. Texts are trimmed on the
// right and upper-cased unless the key keeps its case. Bounded texts are cut to their width, so
// "123" in the two-character ACCTIEMPO becomes "12" and the fifteen-character SCEMAIL keeps only
// its first fifteen characters. RECINVF is read month first, so "12/31/2005" gives 2005-12-31. A
// value of blanks only counts as absent and gives the key's default.
const CasoValor CasosValor[] = {
    {"TZM_CARGOSABONOS", "s", "CARGOSABONOS", "S"},   // lower case is upper-cased
    {"TZM_CMNL", " S", "CMNL", " "},                  // leading blanks stay
    {"TZM_HPR", "     ", "HPR", "N"},                 // blanks only: absent
    {"TZM_NDR", "   ", "NDR", "A"},
    {"TZM_VUC", "n", "VUC", "N"},
    {"TZM_INVEREFECTIVO", "2", "INVEREFECTIVO", "2"},
    {"TZM_ETIQRECARGO", "Mora  ", "ETIQRECARGO", "Mora"},   // the four that keep their case
    {"TZM_RECANTFP", "abc", "RECANTFP", "abc"},
    {"TZM_DIRTZMWEB", "http://Campus/Web", "DIRTZMWEB", "http://Campus/Web"},
    {"TZM_NOMBCOLEBBAJIO", "Colegio Baj\xedo", "NOMBCOLEBBAJIO", "Colegio Baj\xedo"},
    {"TZM_DIRREP", "/datos/a\xf1o", "DIRREP", "/datos/a\xf1o"},   // paths keep their case
    {"TZM_RUTAGDBFOTOS", "/srv/tzm/fotos.fdb ", "RUTAGDBFOTOS", "/srv/tzm/fotos.fdb"},
    {"TZM_DIRDAT", "/Datos", "DIRDAT", "/Datos"},
    {"TZM_DIRSYS", "/opt/Tzm", "DIRSYS", "/opt/Tzm"},
    {"TZM_FILTRAREGING", "a\xf1o", "FILTRAREGING", "A\xd1O"},   // CP1252 ñ is upper-cased too
    {"TZM_COLALEBNX", "N", "COLALEBNX", "S"},                   // FS: any value gives S
    {"TZM_FECHAFACTBAN", "x", "FECHAFACTBAN", "S"},
    {"TZM_NOTASREGING", "si", "NOTASREGING", "S"},   // T1: first character
    {"TZM_SEMTRUNKEY", "7", "SEMTRUNKEY", "7"},
    {"TZM_FECHAINS", "01/08/2007 extra", "FECHAINS", "01/08/2007"},   // C10 cut
    {"TZM_ACCTIEMPO", "123", "ACCTIEMPO", "12"},
    {"TZM_SCEMAIL", "correo@campus.edu.mx", "SCEMAIL", "CORREO@CAMPUS.E"},
    {"TZM_GRUESOREJILLA", " 4", "GRUESOREJILLA", "4"},
    {"TZM_DIGITOFORMULA", "-5", "DIGITOFORMULA", "-5"},
    {"TZM_PROMCOLDEC", "25", "PROMCOLDEC", "2"},   // I1: first character only
    {"TZM_BNCOMISION", "2.5", "BNCOMISION", "2.5"},
    {"TZM_REPRECIMP", "si", "REPRECIMP", "true"},
    {"TZM_MAXCALIFEXCEL", "100", "MAXCALIFEXCEL", "100"},
    {"RECINVF", "12/31/2005", "RECINVF", "2005-12-31"},
    {"CHK_EXPASIS", "S", "CHK_EXPASIS", "S"},
    {"TZM_Cero@", "S", "TZM_Cero_", "S"},
    {"TZM_2ORD", "S", "TZM_2ORD", "S"},
    {"tzm_contEOalu", "s", "CONTEOALU", "S"},   // row name in any case
    {"TZM_SALDOSNEGCEN", "S", "SALDOSNEGCEN", "S"},
};

TEST_F(CargaParametrosTest, ValoresDeLasFilasSegunSuTipo)
{
    // Each call adds one row and the rows accumulate, so a single load reads every case; this
    // works because no two cases share a key.
    for (const auto &c : CasosValor)
        Filas({{c.clave, c.valor}});
    CargaParametros();
    // A successful load marks the database as connected, unlike the startup state checked by the
    // first test.
    EXPECT_TRUE(BaseConectada);
    for (const auto &c : CasosValor)
        EXPECT_EQ(Campo(c.campo), c.esperado) << c.clave << " = \"" << c.valor << "\"";
}

// A named rule case: the rows to store, and each field with the text it must have after the load.
struct CasoRegla {
    const char *nombre;
    std::vector<std::pair<std::string, std::string>> filas;
    std::vector<std::pair<const char *, const char *>> campos;   // field, expected text
};

// Cases for the numbered special rules. ISENDA "S" forces CARGOSABONOS to "S". BorraCaracter
// overrides eDocOFF because both fill the same field. An LC4 of 00/00/0000 becomes empty, yet
// LC4TXT "n" puts 00/00/0000 back. A VGS of 0 or non-numeric becomes 3. ANIOBASEFJ 2001 reaches
// every bank year without its own row while BNT_ANIOBASE keeps 1999. Either PRIMERREC key at "S"
// turns RECUNICOADIC to "N".
const CasoRegla CasosRegla[] = {
    {"1: ISENDA da CARGOSABONOS", {{"TZM_CARGOSABONOS", "N"}, {"TZM_ISENDA", "S"}}, {{"CARGOSABONOS", "S"}}},
    {"1: sin ISENDA", {{"TZM_CARGOSABONOS", "N"}, {"TZM_ISENDA", "N"}}, {{"CARGOSABONOS", "N"}}},
    {"2: BorraCaracter gana", {{"TZM_eDocOFF", "A"}, {"TZM_BorraCaracter", "B"}}, {{"eDocOFF", "B"}}},
    {"2: solo eDocOFF", {{"TZM_eDocOFF", "A"}}, {{"eDocOFF", "A"}}},
    {"3: fecha vacía en LC4", {{"TZM_LC4", "00/00/0000"}}, {{"LC4", ""}}},
    {"3: otra fecha en LC4", {{"TZM_LC4", "01/02/2003"}}, {{"LC4", "01/02/2003"}}},
    {"4: LC4TXT", {{"TZM_LC4", "01/02/2003"}, {"TZM_LC4TXT", "n"}}, {{"LC4", "00/00/0000"}, {"LC4TXT", "N"}}},
    {"6: REGINGBTN fuerza",
     {{"TZM_RECREGING", "N"}, {"TZM_ACTEXT", "N"}, {"TZM_REPPAGARE", "N"}, {"TZM_REGINGBTN", "X"}},
     {{"RECREGING", "S"}, {"ACTEXT", "S"}, {"REPPAGARE", "S"}, {"REGINGBTN", "X"}}},
    {"6: también sin REGINGBTN", {{"TZM_9117P", "N"}, {"TZM_CICLOSREP", "N"}}, {{"TZM_9117P", "S"}, {"CICLOSREP", "S"}}},
    {"9: VGS 0 da 3", {{"TZM_VGS", "0"}}, {{"VGS", "3"}}},
    {"9: VGS que no es número da 3", {{"TZM_VGS", "ABC"}}, {{"VGS", "3"}}},
    {"9: VGS 7", {{"TZM_VGS", "7"}}, {{"VGS", "7"}}},
    {"10: INGDIAEXCELSD",
     {{"TZM_INGDIAEXCEL", "N"}, {"TZM_INGDIAEXCELSD", "s"}},
     {{"INGDIAEXCEL", "S"}, {"INGDIAEXCELSD", "S"}}},
    {"12: años base",
     {{"TZM_ANIOBASEFJ", "2001"}, {"TZM_BNT_ANIOBASE", "1999"}},
     {{"ANIOBASEFJ", "2001"},
      {"BNT_ANIOBASE", "1999"},
      {"BNX_ANIOBASE", "2001"},
      {"INV_ANIOBASE", "2001"},
      {"BBV_ANIOBASE", "2001"},
      {"SDR_ANIOBASE", "2001"},
      {"AFI_ANIOBASE", "2001"},
      {"BIT_ANIOBASE", "2001"},
      {"BRE_ANIOBASE", "2001"}}},
    {"12: sin ANIOBASEFJ",
     {{"TZM_BNX_ANIOBASE", "1995"}},
     {{"ANIOBASEFJ", "1988"}, {"BNX_ANIOBASE", "1995"}, {"BNT_ANIOBASE", "1988"}}},
    {"13: PRIMERREC impide", {{"TZM_PRIMERREC", "S"}, {"TZM_RECUNICOADIC", "S"}}, {{"RECUNICOADIC", "N"}}},
    {"13: PRIMERREC_USM impide", {{"TZM_PRIMERREC_USM", "s"}, {"TZM_RECUNICOADIC", "S"}}, {{"RECUNICOADIC", "N"}}},
    {"13: sin ninguno", {{"TZM_PRIMERREC", "N"}, {"TZM_RECUNICOADIC", "S"}}, {{"RECUNICOADIC", "S"}}},
    {"7, 11, 14: siempre S",
     {{"TZM_AFIRME", "N"}, {"TZM_BECAORDEN", "N"}, {"TZM_GRUPOXSE", "N"}},
     {{"CARGAMODULOS", "S"}, {"BECAORDEN2", "S"}, {"GRUPOXSE2", "S"}, {"GRUPOXSE", "N"}}},
};

TEST_F(CargaParametrosTest, ReglasEspeciales)
{
    for (const auto &caso : CasosRegla) {
        SCOPED_TRACE(caso.nombre);
        // Module 1 rows are cleared first so one case's rows do not reach the next; fields without
        // rows then fall back to their load defaults.
        BorraModulo(1);
        Filas(caso.filas);
        // One connected load per case, so the expected fields depend only on this case's rows and
        // the load defaults.
        CargaParametros();
        for (const auto &[campo, esperado] : caso.campos)
            EXPECT_EQ(Campo(campo), esperado) << campo;
    }
}

// Rule 8: loading EXTFRM also sets the global FormatoExtranjero switch, and the flag is
// upper-cased, so "s" gives 'S'.
TEST_F(CargaParametrosTest, Regla8CambiaElFormatoDeNumeros)
{
    Filas({{"TZM_EXTFRM", "s"}});
    CargaParametros();
    EXPECT_EQ(FormatoExtranjero, 'S');
    // With the row gone, EXTFRM takes its load default 'N' on the next load, and the switch is
    // reassigned from it instead of staying at 'S'.
    BorraModulo(1);
    CargaParametros();
    EXPECT_EQ(Reg_Parametros.EXTFRM, 'N');
    EXPECT_EQ(FormatoExtranjero, 'N');   // the switch follows the field
}

// Contrasts the two kinds of default. Fields with a load default are reset on every load. Fields
// whose default applies only at startup (F1, ILSCDO and CENTRACALIFBOL in the catalogue) keep
// whatever the previous load gave them.
TEST_F(CargaParametrosTest, CadaCargaVuelveALosDefectos)
{
    Filas({{"TZM_NDR", "B"},
           {"TZM_ETIQRECARGO", "Mora"},
           {"TZM_VGS", "8"},
           {"RECINVF", "02/03/2004"},
           {"TZM_F1", "x"},
           {"TZM_ILSCDO", "S"},
           {"TZM_CENTRACALIFBOL", "N"},
           {"TZM_SEMTRUNKEY", "5"}});
    CargaParametros();
    EXPECT_EQ(Reg_Parametros.NDR, 'B');
    // Flag values are upper-cased: the stored "x" reads 'X'.
    EXPECT_EQ(Reg_Parametros.F1, 'X');

    BorraModulo(1);
    // A row is still stored so the second load runs against the database with only TZM_EDO
    // present.
    Filas({{"TZM_EDO", "JA"}});
    CargaParametros();
    // Keys gone: back to the load defaults
    EXPECT_EQ(Reg_Parametros.NDR, 'A');
    EXPECT_EQ(Reg_Parametros.ETIQRECARGO, "Recargo");
    EXPECT_EQ(Reg_Parametros.VGS, 3);
    EXPECT_EQ(Campo("RECINVF"), "1900-01-01");
    EXPECT_EQ(Reg_Parametros.SEMTRUNKEY, "10");
    EXPECT_EQ(Reg_Parametros.EDO, "JA");
    // Fields without a load default keep the last value
    EXPECT_EQ(Reg_Parametros.F1, 'X');
    EXPECT_EQ(Reg_Parametros.ILSCDO, 'S');
    EXPECT_EQ(Reg_Parametros.CENTRACALIFBOL, 'N');
}

// Environment and registry overrides are applied over the row values of the same keys.
TEST_F(CargaParametrosTest, LasSustitucionesGananALasFilas)
{
    Filas({{"TZM_NDR", "B"}, {"TZM_VGS", "5"}, {"TZM_EDO", "JA"}, {"TZM_CONTEOALU", "N"}});
    Entorno("TZM_NDR", "c");      // upper-cased like any value
    Entorno("TZM_VGS", "    ");   // blanks only: the row counts
    Entorno("TZM_CONTEOALU", "S");
    // Registry overrides under the local machine root win too, and the next line shows that
    // registry names match in any letter case.
    EscribeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "TZM_EDO", "GT");
    EscribeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, "tzm_ciclo", "2015");
    CargaParametros();
    EXPECT_EQ(Reg_Parametros.NDR, 'C');
    EXPECT_EQ(Reg_Parametros.VGS, 5);
    EXPECT_EQ(Reg_Parametros.CONTEOALU, 'S');
    EXPECT_EQ(Reg_Parametros.EDO, "GT");
    // CICLO is four characters wide, so "2015" fits unchanged.
    EXPECT_EQ(Reg_Parametros.CICLO, "2015");
}

// The settings file may be named in any letter case: every override in it counts, not only
// those read one by one through the registry routines
TEST_F(CargaParametrosTest, SustitucionesDelRegistroConCualquierMayuscula)
{
    // Each spelling is tried alone, because the directory is removed at the end of each pass.
    for (const char *nombre : {"quenda/tzmxxi.conf", "QUENDA/TZMXXI.conf", "Quenda/tzmXXI.conf"}) {
        SCOPED_TRACE(nombre);
        Filas({{"TZM_CONTEOALU", "N"}, {"TZM_NDR", "A"}});
        // registro_->path() is the fixture's registry directory; the file goes in a subdirectory
        // that may not exist yet, which mkpath creates.
        const QString archivo = registro_->path() + "/" + nombre;
        QDir().mkpath(QFileInfo(archivo).absolutePath());
        {
            // The QFile lives in its own block so it is closed, and its contents written, before
            // the load reads the file.
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // INI-style content in the General section; the lower-case tzm_ndr shows that names
            // inside the file also match in any case, and its "b" is upper-cased to 'B'.
            f.write("[General]\nTZM_CONTEOALU=S\ntzm_ndr=b\n");
        }
        CargaParametros();
        EXPECT_EQ(Reg_Parametros.CONTEOALU, 'S');
        EXPECT_EQ(Reg_Parametros.NDR, 'B');
        QDir(QFileInfo(archivo).absolutePath()).removeRecursively();
    }
}

// A bad RECINVF on a connected load throws ErrorConversion and leaves every field as the previous
// load set it. NDR, read before RECINVF, and VGS, read after it, cover both sides of the failing
// key.
TEST_F(CargaParametrosTest, FechaInvalidaEnUnaConexionFallaSinTocarElRegistro)
{
    Filas({{"TZM_NDR", "B"}, {"TZM_VGS", "9"}});
    CargaParametros();
    // None of these reads as month/day/year: a month of 31, February 30, letters, a missing year,
    // and year-first order.
    for (const char *mala : {"31/12/2005", "02/30/2005", "ab/cd/efgh", "12/31", "2005-12-31"}) {
        SCOPED_TRACE(mala);
        BorraModulo(1);
        Filas({{"TZM_NDR", "C"}, {"RECINVF", mala}, {"TZM_VGS", "4"}});
        EXPECT_THROW(CargaParametros(), ErrorConversion);
        // All or nothing: the previous load's values, before and after the bad key
        EXPECT_EQ(Reg_Parametros.NDR, 'B');
        EXPECT_EQ(Reg_Parametros.VGS, 9);
    }
}

// At startup a bad date is not fatal: RECINVF keeps its default and the keys after it are still
// read.
TEST_F(CargaParametrosTest, FechaInvalidaAlArrancarConservaElDefecto)
{
    Entorno("RECINVF", "13/45/2005");
    Entorno("TZM_VGS", "7");   // read after RECINVF: the load went on
    EXPECT_NO_THROW(Arranca());
    EXPECT_EQ(Campo("RECINVF"), "1900-01-01");
    EXPECT_EQ(Reg_Parametros.VGS, 7);
}

// A failing query throws bd::Error, marks the database as not connected and applies nothing. NDR
// keeps 'B', and the environment's TZM_VGS of 6 is not applied either, so VGS stays at 3 from the
// previous load.
TEST_F(CargaParametrosTest, ErrorDeLaBaseDejaLosValoresAnteriores)
{
    Filas({{"TZM_NDR", "B"}});
    CargaParametros();
    // Points the parameter query at a table that does not exist, so the load fails inside the
    // database layer.
    datos.Qu_Variables.sql("SELECT NOMBREPARAMETRO, VALOR FROM TABLA_QUE_NO_EXISTE");
    Entorno("TZM_VGS", "6");
    EXPECT_THROW(CargaParametros(), bd::Error);
    EXPECT_FALSE(BaseConectada);
    EXPECT_EQ(Reg_Parametros.NDR, 'B');
    EXPECT_EQ(Reg_Parametros.VGS, 3);
}

// Module 2 and 3 rows are keyed by module, workstation and row number. Each number maps to a
// field, some fields join two rows, and each load reassigns every field.
TEST_F(CargaParametrosTest, Modulos2y3)
{
    // A boolean reads true from " s " after trimming and upper-casing, but "SI" at row 10 gives
    // false, so only a lone S counts.
    Fila(2, 0, 5, "", " s ");
    Fila(2, 0, 10, "", "SI");
    Fila(2, 0, 30, "", "42");
    Fila(2, 0, 35, "", "TEXTO 35");
    Fila(2, 0, 70, "", "3.5");
    // Row 100 holds 50 characters and row 101 continues it. M2_100 is their concatenation and may
    // carry trailing blanks, hence QuitaBlancosDer.
    Fila(2, 0, 100, "", std::string(50, 'A'));
    Fila(2, 0, 101, "", "FIN");
    Fila(2, 0, 105, "", "SOLO LA PRIMERA");
    Fila(2, 0, 141, "", "ULTIMO");
    Fila(3, 0, 15, "", std::string(50, 'B'));
    Fila(3, 0, 20, "", "C");
    Fila(3, 0, 95, "", std::string(50, 'D'));
    Fila(3, 0, 100, "", "E");
    Fila(3, 0, 110, "", "-3");
    Fila(3, 0, 130, "", "S");
    Fila(3, 1, 125, "", "S");   // another workstation's row is not read
    CargaModulos23();
    const TModulos23 &m = Reg_Modulos23;
    EXPECT_TRUE(m.M2_005);
    EXPECT_FALSE(m.M2_010);
    EXPECT_EQ(m.M2_030, 42);
    EXPECT_EQ(QuitaBlancosDer(m.M2_035), "TEXTO 35");
    // M2_035B is filled from the same row as M2_035.
    EXPECT_EQ(m.M2_035B, m.M2_035);
    EXPECT_DOUBLE_EQ(m.M2_070, 3.5);
    EXPECT_EQ(QuitaBlancosDer(m.M2_100), std::string(50, 'A') + "FIN");
    EXPECT_EQ(QuitaBlancosDer(m.M2_105), "SOLO LA PRIMERA");
    EXPECT_EQ(m.M2_130, "N");   // missing: its own default
    EXPECT_EQ(m.M2_131, "");
    EXPECT_EQ(QuitaBlancosDer(m.M2_141), "ULTIMO");
    EXPECT_EQ(QuitaBlancosDer(m.M3_015), std::string(50, 'B') + "C");
    // M3_095100 joins rows 95 and 100, while M3_095 and M3_100 each hold one row alone; M3_095
    // compares exactly, so its 50 characters carry no padding.
    EXPECT_EQ(QuitaBlancosDer(m.M3_095100), std::string(50, 'D') + "E");
    EXPECT_EQ(m.M3_095, std::string(50, 'D'));
    EXPECT_EQ(QuitaBlancosDer(m.M3_100), "E");
    EXPECT_EQ(m.M3_110, -3);
    // Row 120 is absent, so M3_120 takes its own default "1".
    EXPECT_EQ(m.M3_120, "1");
    EXPECT_TRUE(m.M3_130);
    // Row 125 exists only for workstation 1, so M3_125 stays false.
    EXPECT_FALSE(m.M3_125);
    // The configuration query is closed once the load is done.
    EXPECT_FALSE(datos.Qu_Configuracion.activa());

    // Every load assigns every field: rows gone give the defaults again
    BorraModulo(2);
    BorraModulo(3);
    CargaModulos23();
    EXPECT_FALSE(Reg_Modulos23.M2_005);
    EXPECT_EQ(Reg_Modulos23.M2_030, 0);
    EXPECT_EQ(Reg_Modulos23.M2_100, "");
    EXPECT_EQ(Reg_Modulos23.M3_095100, "");
}

}   // namespace
