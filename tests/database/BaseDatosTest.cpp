// The campus database objects and the thin database layer, on a real engine.
#include "database/BaseDatos.h"
#include "tests/support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

using bd::Consulta;
using bd::Procedimiento;
using prueba::BaseDePrueba;

namespace {

// Tests share one database for the whole suite, and each test opens its own connection con. Rows
// written by one test stay for the next, so every test that writes to CONFIGURACION first empties
// the module it uses.
class BaseDatosTest : public ::testing::Test {
protected:
    // Created once per suite with Demo content. Later tests read some tables, such as PAISES, as
    // they find them rather than filling them.
    static void SetUpTestSuite() { base_ = new BaseDePrueba(BaseDePrueba::Contenido::Demo); }
    // Setting the pointer back to null after the delete leaves no dangling suite pointer between
    // suites.
    static void TearDownTestSuite()
    {
        delete base_;
        base_ = nullptr;
    }
    // gtest builds a new fixture for each test, so con is a fresh attachment every time and
    // carries no transaction over from an earlier test.
    void SetUp() override { con.abre(base_->parametros()); }

    // The parameters of CONFIGURACION_AGREGAR for one row of workstation 0
    static void asignaFila(Procedimiento &sp, int modulo, int numero, const std::string &nombre,
                           const std::string &valor)
    {
        // Kept apart from agrega so that a procedure prepared once can be given new values row
        // after row, as ProcedimientoPreparadoUnaVezSeEjecutaMuchas and
        // ProcedimientoPreparadoSobreviveAUnaReconexion do.
        sp.asigna("P_MODULO", modulo);
        sp.asigna("P_ESTACION", 0);
        sp.asigna("P_NUMEROPARAMETRO", numero);
        sp.asigna("P_NOMBREPARAMETRO", nombre);
        sp.asigna("P_VALOR", valor);
    }

    // Through this test's connection, or another one
    void agrega(int modulo, int numero, const std::string &nombre, const std::string &valor, bd::Conexion *en = nullptr)
    {
        // Passing en writes the row through a second attachment. LecturaFueraDeTransaccion uses
        // this to show what con sees of another connection's commits.
        Procedimiento sp(en ? *en : con);
        sp.nombre("CONFIGURACION_AGREGAR");
        sp.prepara();
        asignaFila(sp, modulo, numero, nombre, valor);
        sp.ejecuta();
    }

    void borraModulo(int modulo)
    {
        Procedimiento sp(con);
        sp.nombre("CONFIGURACION_BORRAR");
        sp.asigna("P_MODULO", modulo);
        sp.ejecuta();
    }

    // Returns the opened Consulta by value, so the caller can still walk its rows after this
    // function returns.
    Consulta obten(int modulo)
    {
        Consulta q(con, "SELECT * FROM CONFIGURACION_OBTEN(:P_MODULO)");
        q.asigna("P_MODULO", modulo);
        q.abre();
        return q;
    }

    // Keys run P001 to Pn, zero-padded to three digits so that text order matches numeric order.
    // Descriptions alternate by parity: for example, i = 3 gives "PERIODO IMPAR P003", which the
    // description search in AyudaDePeriodosEnPaginasDeDieciocho counts.
    void creaPeriodos(int cuantos)
    {
        Procedimiento sp(con);
        sp.nombre("PERIODOSCONTEO_AGREGAR");
        sp.prepara();
        for (int i = 1; i <= cuantos; ++i) {
            char clave[16];
            std::snprintf(clave, sizeof clave, "P%03d", i);
            sp.asigna("P_CLAVE", std::string(clave));
            sp.asigna("P_DESCRIPCION", std::string(i % 2 ? "PERIODO IMPAR " : "PERIODO PAR ") + clave);
            sp.asigna("P_STATUS", 0);
            sp.asigna("P_MOTIVO", "");
            sp.ejecuta();
        }
    }

    static BaseDePrueba *base_;
    bd::Conexion con;
};

BaseDePrueba *BaseDatosTest::base_ = nullptr;

// Only trailing blanks are removed, undoing CHAR padding. Leading blanks stay, so " A  " becomes "
// A".
std::string sinBlancosFinales(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

TEST_F(BaseDatosTest, ObtenDevuelveElModuloEnOrdenDeNumero)
{
    // Numbers are inserted out of order (30, 4, 1011, 17, 2), so an ascending result shows the
    // procedure sorts rather than returning insertion order. The module-8 row checks that other
    // modules are filtered out.
    borraModulo(7);
    for (int n : {30, 4, 1011, 17, 2})
        agrega(7, n, "", "V" + std::to_string(n));
    agrega(8, 1, "", "OTRO");

    Consulta q = obten(7);
    ASSERT_EQ(q.numFilas(), 5u);
    // Starting at -1 lets the first number, 2, pass EXPECT_GT, since every parameter number here
    // is positive.
    int anterior = -1;
    for (q.primero(); !q.fin(); q.siguiente()) {
        const int n = static_cast<int>(q.campo("NUMEROPARAMETRO").comoEntero());
        EXPECT_GT(n, anterior);
        EXPECT_EQ(q.campo("MODULO").comoEntero(), 7);
        EXPECT_EQ(sinBlancosFinales(q.campo("VALOR").comoTexto()), "V" + std::to_string(n));
        anterior = n;
    }
    // The loop reads three of the five columns of the result.
    EXPECT_EQ(q.columnas().size(), 5u);
}

TEST_F(BaseDatosTest, BorrarQuitaTodoElModuloYSoloEse)
{
    // Both modules are emptied first, so the counts below start from zero whatever an earlier run
    // left.
    borraModulo(9);
    borraModulo(10);
    for (int n = 1; n <= 12; ++n)
        agrega(9, n, "", "X");
    agrega(10, 1, "", "QUEDA");
    borraModulo(9);
    EXPECT_EQ(obten(9).numFilas(), 0u);
    EXPECT_EQ(obten(10).numFilas(), 1u);
}

TEST_F(BaseDatosTest, ValorDeCincuentaBytesConservaCadaByte)
{
    // 255 bytes split into chunks of 50 give six rows: five of 50 and a last one of 5 (bytes 251
    // to 255). The blank, byte 32, falls inside the first chunk, so no chunk ends in a blank that
    // the padding would blur.
    borraModulo(11);
    // Bytes 1..255 in rows of at most 50; the blank is kept inside, never at the end
    std::string todos;
    for (int b = 1; b <= 255; ++b)
        todos += static_cast<char>(b);
    std::vector<std::string> trozos;
    for (std::size_t i = 0; i < todos.size(); i += 50)
        trozos.push_back(todos.substr(i, 50));
    for (std::size_t i = 0; i < trozos.size(); ++i)
        agrega(11, static_cast<int>(i + 1), "", trozos[i]);

    // Rows come back in NUMEROPARAMETRO order, so row i holds chunk i. Only the chunk's own length
    // is kept, which drops the 45 padding blanks of the last row.
    Consulta q = obten(11);
    ASSERT_EQ(q.numFilas(), trozos.size());
    std::string leido;
    for (q.primero(); !q.fin(); q.siguiente()) {
        std::string v = q.campo("VALOR").comoTexto();
        ASSERT_EQ(v.size(), 50u);   // CHAR(50) comes back padded with blanks
        leido += v.substr(0, trozos[q.filaActual()].size());
    }
    EXPECT_EQ(leido, todos);
}

TEST_F(BaseDatosTest, ValorDemasiadoLargoSeRechazaSinCortarlo)
{
    borraModulo(12);
    agrega(12, 1, "", std::string(50, 'A'));
    // A 51-byte value and a 41-character name are both refused with bd::Error. The single 50-byte
    // row stays whole, as the count of 1 below shows.
    EXPECT_THROW(agrega(12, 2, "", std::string(51, 'B')), bd::Error);
    EXPECT_THROW(agrega(12, 3, std::string(41, 'N'), "x"), bd::Error);
    Consulta q = obten(12);
    ASSERT_EQ(q.numFilas(), 1u);
    EXPECT_EQ(q.valor(0, "VALOR").comoTexto(), std::string(50, 'A'));
}

TEST_F(BaseDatosTest, ErrorAMitadDeLaReescrituraDejaLoAnterior)
{
    borraModulo(13);
    agrega(13, 1, "", "ORIGINAL1");
    agrega(13, 2, "", "ORIGINAL2");
    // If the oversized row throws, t is destroyed without confirma. That undoes both the module
    // clear and NUEVO1, so the originals survive.
    try {
        bd::Transaccion t(con);
        borraModulo(13);
        agrega(13, 1, "", "NUEVO1");
        agrega(13, 2, "", std::string(60, 'Z'));   // refused: the whole rewrite is undone
        t.confirma();
        // Reached only if the 60-byte value were accepted.
        FAIL() << "el valor largo debió rechazarse";
    } catch (const bd::Error &) {
    }
    Consulta q = obten(13);
    ASSERT_EQ(q.numFilas(), 2u);
    EXPECT_EQ(sinBlancosFinales(q.valor(0, "VALOR").comoTexto()), "ORIGINAL1");
    EXPECT_EQ(sinBlancosFinales(q.valor(1, "VALOR").comoTexto()), "ORIGINAL2");
}

TEST_F(BaseDatosTest, TransaccionConfirmadaEsVisibleParaOtraConexion)
{
    borraModulo(14);
    {
        bd::Transaccion t(con);
        agrega(14, 1, "", "CONFIRMADO");
        t.confirma();
    }
    agrega(14, 2, "", "AUTOCOMMIT");   // outside a transaction: committed on its own
    bd::Conexion otra;
    otra.abre(base_->parametros());
    // A separate attachment sees only committed rows. Counting 2 shows that both the confirmed
    // transaction and the row written outside a transaction reached the database.
    Consulta q(otra, "SELECT COUNT(*) AS N FROM CONFIGURACION WHERE MODULO = :M");
    q.asigna("m", 14);
    q.abre();
    EXPECT_EQ(q.valor(0, "N").comoEntero(), 2);
}

// A commit the engine refuses (a database trigger on commit raises an exception) is rolled
// back: nothing of it is stored, no transaction is left open on the connection, the error is
// the engine's, and the connection goes on
TEST_F(BaseDatosTest, ConfirmacionRechazadaSeDeshace)
{
    // admin is a second attachment, used for the DDL and for a count that does not go through con.
    bd::Conexion admin;
    admin.abre(base_->parametros());
    Consulta(admin, "CREATE EXCEPTION E_PRUEBA_CONFIRMA 'confirmacion rechazada por la prueba'").ejecuta();
    Consulta(admin, "CREATE TABLE FALLA_CONFIRMA (N INTEGER)").ejecuta();
    Consulta(admin,
             "CREATE TRIGGER T_PRUEBA_CONFIRMA ACTIVE ON TRANSACTION COMMIT AS BEGIN "
             "IF (EXISTS (SELECT 1 FROM FALLA_CONFIRMA)) THEN EXCEPTION E_PRUEBA_CONFIRMA; END")
        .ejecuta();
    con.cierra();   // the trigger is seen by a new attachment
    con.abre(base_->parametros());
    borraModulo(15);
    std::string error;
    try {
        bd::Transaccion t(con);
        agrega(15, 1, "", "NO DEBE QUEDAR");
        // This row is what makes the trigger raise. The rollback removes it too, so FALLA_CONFIRMA
        // stays empty and later commits pass the trigger, which is never dropped.
        Consulta(con, "INSERT INTO FALLA_CONFIRMA VALUES (1)").ejecuta();
        t.confirma();
    } catch (const bd::Error &e) {
        error = e.what();
    }
    // The message text of E_PRUEBA_CONFIRMA must reach e.what(), showing that the engine's own
    // error is passed on.
    EXPECT_NE(error.find("confirmacion rechazada por la prueba"), std::string::npos) << error;
    EXPECT_FALSE(con.enTransaccion());
    // The engine holds no transaction of this attachment but the one reading this
    Consulta activas(con,
                     "SELECT COUNT(*) AS N FROM MON$TRANSACTIONS "
                     "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION AND MON$TRANSACTION_ID <> CURRENT_TRANSACTION");
    // CURRENT_TRANSACTION is excluded because it is the read's own transaction. A count of 0
    // therefore means the refused transaction was not left open.
    activas.abre();
    EXPECT_EQ(activas.valor(0, "N").comoEntero(), 0);
    // Counted through admin, so an uncommitted row kept on con's side could not be mistaken for
    // stored data.
    Consulta q(admin, "SELECT COUNT(*) AS N FROM CONFIGURACION WHERE MODULO = 15");
    q.abre();
    EXPECT_EQ(q.valor(0, "N").comoEntero(), 0);
    agrega(15, 2, "", "DESPUES");   // the connection goes on
    EXPECT_EQ(obten(15).numFilas(), 1u);
}

// The transaction a query with rows ran in, as the engine saw it
std::string transaccionDeLaLectura(bd::Conexion &c)
{
    // The two context values are joined with a blank, giving strings such as "TRUE SNAPSHOT" for a
    // read-only snapshot read or "FALSE SNAPSHOT" for a writable one.
    Consulta q(c,
               "SELECT RDB$GET_CONTEXT('SYSTEM', 'READ_ONLY') AS SOLO, "
               "RDB$GET_CONTEXT('SYSTEM', 'ISOLATION_LEVEL') AS NIVEL FROM RDB$DATABASE");
    q.abre();
    return q.valor(0, "SOLO").comoTexto() + " " + q.valor(0, "NIVEL").comoTexto();
}

TEST_F(BaseDatosTest, LecturaFueraDeTransaccionEsDeSoloLecturaYVeLoConfirmadoPorOtros)
{
    // Outside a transaction: a read-only snapshot per statement; inside, the transaction's own
    EXPECT_EQ(transaccionDeLaLectura(con), "TRUE SNAPSHOT");
    {
        bd::Transaccion t(con);
        EXPECT_EQ(transaccionDeLaLectura(con), "FALSE SNAPSHOT");
        t.confirma();
    }
    EXPECT_EQ(transaccionDeLaLectura(con), "TRUE SNAPSHOT");

    // Each read sees what another connection committed before it
    borraModulo(17);
    EXPECT_EQ(obten(17).numFilas(), 0u);
    bd::Conexion otra;
    otra.abre(base_->parametros());
    agrega(17, 1, "", "DE LA OTRA", &otra);
    // The count goes from 0 to 1 without con committing anything. Each read outside a transaction
    // therefore takes a new snapshot that includes otra's commit.
    EXPECT_EQ(obten(17).numFilas(), 1u);

    // Inside a transaction a read sees the transaction's own writes, and they go on undoing
    {
        bd::Transaccion t(con);
        agrega(17, 2, "", "SIN CONFIRMAR");
        EXPECT_EQ(obten(17).numFilas(), 2u);
    }
    // The block ended without confirma, so the destructor undid the second row and the count is
    // back to 1.
    EXPECT_EQ(obten(17).numFilas(), 1u);

    // A statement with rows that writes must run inside a transaction
    Consulta escribe(con, "UPDATE CONFIGURACION SET VALOR = 'X' WHERE MODULO = 17 RETURNING VALOR");
    // Reads outside a transaction are read-only, so opening this writing statement throws, and the
    // stored value stays "DE LA OTRA".
    EXPECT_THROW(escribe.abre(), bd::Error);
    EXPECT_EQ(sinBlancosFinales(obten(17).valor(0, "VALOR").comoTexto()), "DE LA OTRA");
}

TEST_F(BaseDatosTest, LecturaEntreLaPreparacionYLaEjecucionNoToqueLaTransaccionDeLaSesion)
{
    borraModulo(18);
    Procedimiento sp(con);
    sp.nombre("CONFIGURACION_AGREGAR");
    sp.prepara();   // the session's own transaction is open from here
    EXPECT_EQ(transaccionDeLaLectura(con), "TRUE SNAPSHOT");
    Consulta mala(con, "SELECT NO_EXISTE FROM RDB$DATABASE");
    // A failed read between prepara and ejecuta must not disturb the pending procedure. The later
    // ejecuta still commits, as the count of 1 from a separate attachment shows.
    EXPECT_THROW(mala.abre(), bd::Error);
    asignaFila(sp, 18, 1, "", "GRABADO");
    sp.ejecuta();
    bd::Conexion otra;
    otra.abre(base_->parametros());
    Consulta q(otra, "SELECT COUNT(*) AS N FROM CONFIGURACION WHERE MODULO = 18");
    q.abre();
    EXPECT_EQ(q.valor(0, "N").comoEntero(), 1);
}

TEST_F(BaseDatosTest, ProcedimientoPreparadoUnaVezSeEjecutaMuchas)
{
    borraModulo(15);
    Procedimiento sp(con);
    sp.nombre("CONFIGURACION_AGREGAR");
    sp.prepara();
    // One prepare, 300 executions with new values each time; con's final count of 300 shows every
    // execution was stored.
    for (int n = 1; n <= 300; ++n) {
        asignaFila(sp, 15, n, "", std::to_string(n));
        sp.ejecuta();
    }
    EXPECT_EQ(obten(15).numFilas(), 300u);
    // An unknown parameter name is rejected when the value is assigned, not when the procedure
    // runs.
    EXPECT_THROW(sp.asigna("P_NO_EXISTE", 1), bd::Error);
}

TEST_F(BaseDatosTest, ProcedimientoInexistenteEsUnError)
{
    Procedimiento sp(con);
    sp.nombre("NO_EXISTE_PROC");
    // A procedure that does not exist is detected at prepara, before any value is assigned.
    EXPECT_THROW(sp.prepara(), bd::Error);
}

TEST_F(BaseDatosTest, PaisEnLaPosicion163EsMexico)
{
    // Quoted identifiers keep the mixed-case column names, and valor and campo use the same
    // spelling.
    Consulta q(con, "Select \"Clave\", \"Descripcion\" From PAISES");
    q.abre();
    ASSERT_GT(q.numFilas(), 163u);
    // 163 is a zero-based row index into the result as returned. The check needs at least 164
    // rows, which ASSERT_GT(163) guarantees.
    EXPECT_EQ(q.valor(163, "Descripcion").comoTexto(), "MEXICO");
    // Names keep their CP1252 letters byte for byte
    bool espana = false;
    // The loop visits every row. After a match, || stops comparing the rest.
    for (q.primero(); !q.fin(); q.siguiente())
        espana = espana
            || q.campo("Descripcion").comoTexto()
                == "ESPA\xD1"
                   "A";
    EXPECT_TRUE(espana);
}

TEST_F(BaseDatosTest, ProcedimientoPreparadoSobreviveAUnaReconexion)
{
    borraModulo(16);
    Procedimiento sp(con);
    sp.nombre("CONFIGURACION_AGREGAR");
    sp.prepara();
    con.cierra();
    // Closing the connection drops the preparation.
    EXPECT_FALSE(sp.preparado());
    con.abre(base_->parametros());
    asignaFila(sp, 16, 1, "", "DESPUES");
    // No second prepara call is made. ejecuta itself prepares again on the reopened connection,
    // and the count of 1 confirms the row was written.
    sp.ejecuta();
    EXPECT_EQ(obten(16).numFilas(), 1u);
}

TEST_F(BaseDatosTest, ExistePeriodo)
{
    creaPeriodos(3);
    struct Caso {
        const char *clave;
        const char *existe;
    } casos[] = {{"P001", "S"}, {"P003", "S"}, {"P004", "N"}, {"", "N"}, {"p001", "N"}};
    for (const auto &c : casos) {
        Consulta q(con, "SELECT EXISTE FROM PERIODOSCONTEO_EXISTE(:P_PERIODO)");
        q.asigna("P_PERIODO", c.clave);
        q.abre();
        ASSERT_EQ(q.numFilas(), 1u);
        EXPECT_EQ(q.valor(0, "EXISTE").comoTexto(), c.existe) << c.clave;
    }
}

TEST_F(BaseDatosTest, AyudaDePeriodosEnPaginasDeDieciocho)
{
    // P001 to P040 are deleted one by one, so creaPeriodos(40) starts from no such keys and the
    // counts below are exactly 40.
    Procedimiento borra(con);
    borra.nombre("PERIODOSCONTEO_BORRAR");
    for (int i = 1; i <= 40; ++i) {
        char clave[16];
        std::snprintf(clave, sizeof clave, "P%03d", i);
        borra.asigna("P_PERIODO", std::string(clave));
        borra.ejecuta();
    }
    creaPeriodos(40);

    // cuenta returns NREG, the single-row match count from PERIODOSCONTEO_AYUDA2, for the same
    // column and search text the page procedure takes.
    auto cuenta = [&](int columna, const std::string &buscar) {
        Consulta q(con, "Select *\nfrom\n  PERIODOSCONTEO_AYUDA2(:CBUSQUEDA, :BUSCAR)");
        q.asigna("CBUSQUEDA", columna);
        q.asigna("BUSCAR", buscar);
        q.abre();
        return q.valor(0, "NREG").comoEntero();
    };
    // REGINI is a 1-based starting row. Starting at 1 gives P001 to P018; starting at 23 gives
    // P023 to P040, the last eighteen; 41 is past the end and gives none.
    auto pagina = [&](int regIni, int columna, const std::string &buscar) {
        Consulta q(con, "Select *\nFrom\n  PERIODOSCONTEO_AYUDA(:REGINI, :CBUSQUEDA, :BUSCAR)");
        q.asigna("REGINI", regIni);
        q.asigna("CBUSQUEDA", columna);
        q.asigna("BUSCAR", buscar);
        q.abre();
        std::vector<std::string> claves;
        for (q.primero(); !q.fin(); q.siguiente())
            claves.push_back(q.campo("CLAVE").comoTexto());
        return claves;
    };

    EXPECT_EQ(cuenta(0, ""), 40);
    auto p1 = pagina(1, 0, "");
    ASSERT_EQ(p1.size(), 18u);
    EXPECT_EQ(p1.front(), "P001");
    EXPECT_EQ(p1.back(), "P018");
    auto p2 = pagina(23, 0, "");
    ASSERT_EQ(p2.size(), 18u);
    EXPECT_EQ(p2.front(), "P023");
    EXPECT_EQ(p2.back(), "P040");
    EXPECT_EQ(pagina(41, 0, "").size(), 0u);

    // Key prefix on column 0, any part of the description on column 1, lower case raised
    EXPECT_EQ(cuenta(0, "P01"), 10);
    EXPECT_EQ(pagina(1, 0, "p01").size(), 10u);
    // Half of the 40 descriptions are odd, so 20 match, while one page still stops at 18.
    EXPECT_EQ(cuenta(1, "impar"), 20);
    auto impares = pagina(1, 1, "IMPAR");
    ASSERT_EQ(impares.size(), 18u);
    EXPECT_EQ(cuenta(0, "ZZZ"), 0);
    EXPECT_TRUE(pagina(1, 0, "ZZZ").empty());
}

// A commit the engine refuses (a database trigger on commit fails here) is rolled back: the
// error is the engine's, nothing of the transaction stays and none is left open on the
// connection
TEST_F(BaseDatosTest, ConfirmacionRechazadaSeDeshaceYDaElErrorDelMotor)
{
    // Created through con and dropped at the end. It fails only when the transaction's own FALLA
    // context value is '1', so other commits, including the one at the end of this test, pass it.
    Consulta ddl(con,
                 "CREATE TRIGGER FALLA_AL_CONFIRMAR ON TRANSACTION COMMIT AS "
                 "DECLARE VARIABLE X INTEGER; "
                 "BEGIN IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'FALLA') = '1') THEN X = 1 / 0; END");
    ddl.ejecuta();
    borraModulo(19);
    const auto abiertasEnEstaConexion = [&] {
        // every transaction of this attachment but the read's own
        Consulta q(con,
                   "SELECT COUNT(*) AS N FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = "
                   "CURRENT_CONNECTION AND MON$TRANSACTION_ID <> CURRENT_TRANSACTION");
        q.abre();
        return q.valor(0, "N").comoEntero();
    };
    try {
        bd::Transaccion t(con);
        agrega(19, 1, "", "NO DEBE QUEDAR");
        // USER_TRANSACTION context values belong to this transaction alone and vanish with it,
        // which is why the later transaction commits normally.
        Consulta marca(con, "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'FALLA', '1') AS R FROM RDB$DATABASE");
        marca.abre();
        t.confirma();
        FAIL() << "la confirmación debió fallar";
    } catch (const bd::Error &e) {
        // The error must carry engine status codes, and the text of the 1/0 arithmetic failure,
        // checked by the word "divide".
        EXPECT_FALSE(e.codigos().empty()) << e.what();
        EXPECT_NE(std::string(e.what()).find("divide"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(con.enTransaccion());
    EXPECT_EQ(abiertasEnEstaConexion(), 0);
    EXPECT_EQ(obten(19).numFilas(), 0u);
    // The connection goes on: a new transaction starts and commits
    {
        bd::Transaccion t(con);
        agrega(19, 2, "", "SI QUEDA");
        t.confirma();
    }
    EXPECT_EQ(obten(19).numFilas(), 1u);
    // Dropping the trigger at the end means the tests after this one run without it.
    Consulta quita(con, "DROP TRIGGER FALLA_AL_CONFIRMAR");
    quita.ejecuta();
}

// Whether the engine shows a statement of the given attachment waiting (for a lock)
bool SentenciaEnEspera(bd::Conexion &mira, long long attachment)
{
    // Counts the attachment's UPDATE statements whose state is not 0, so only CambiaModulo20 on
    // that attachment is seen, and a nonzero state is taken as waiting. The read runs on mira, a
    // different attachment.
    Consulta q(mira,
               "SELECT COUNT(*) AS N FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = :ID "
               "AND MON$STATE <> 0 AND MON$SQL_TEXT STARTING WITH 'UPDATE'");
    q.asigna("ID", attachment);
    q.abre();
    return q.valor(0, "N").comoEntero() > 0;
}

// The engine's number for the attachment, used to find its statements in MON$STATEMENTS.
long long IdDeLaConexion(bd::Conexion &c)
{
    Consulta q(c, "SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE");
    q.abre();
    return q.valor(0, "ID").comoEntero();
}

// Updates every module-20 row; the caller keeps exactly one.
void CambiaModulo20(bd::Conexion &c, const char *valor)
{
    Consulta q(c, "UPDATE CONFIGURACION SET VALOR = :V WHERE MODULO = 20");
    q.asigna("V", valor);
    q.ejecuta();
}

// An update that waits for the lock another connection holds on module 20, cancelled by
// `cancela` on a thread of its own (or by what `antes` sets up): it must end with the engine's
// "cancelled" error, the other connection's change kept and the waiting connection usable
void ActualizacionBloqueadaSeCancela(BaseDePrueba &base, bd::Conexion &con,
                                     const std::function<void(bd::Conexion &esperando, long long id)> &cancela,
                                     const std::function<void(long long id)> &antes = {})
{
    // Written through con outside a transaction, so the single ORIGINAL row is committed before
    // duena and esperando attach.
    Consulta borra(con, "DELETE FROM CONFIGURACION WHERE MODULO = 20");
    borra.ejecuta();
    Consulta agrega(con,
                    "INSERT INTO CONFIGURACION (MODULO, ESTACION, NUMEROPARAMETRO, VALOR) "
                    "VALUES (20, 0, 1, 'ORIGINAL')");
    agrega.ejecuta();
    bd::Conexion duena, esperando;
    duena.abre(base.parametros());
    esperando.abre(base.parametros());
    const long long id = IdDeLaConexion(esperando);

    // retiene keeps duena's update uncommitted, which holds the row so that esperando's update has
    // to wait.
    bd::Transaccion retiene(duena);
    CambiaModulo20(duena, "DE LA DUENA");
    std::thread cancelador;
    // The thread captures esperando and id by reference. It is joined at the end, while both still
    // exist.
    if (cancela)
        cancelador = std::thread([&] { cancela(esperando, id); });
    try {
        bd::Transaccion t(esperando);
        // Runs inside t, just before the blocking update; the Espera test installs its Espera
        // here.
        if (antes)
            antes(id);
        CambiaModulo20(esperando, "DE LA QUE ESPERA");
        t.confirma();
        // Reached only if the update and its commit both succeed.
        ADD_FAILURE() << "la sentencia debió cancelarse";
    } catch (const bd::Error &e) {
        const auto &c = e.codigos();
        EXPECT_NE(std::find(c.begin(), c.end(), 335544794L /* isc_cancelled */), c.end()) << e.what();
    }
    if (cancelador.joinable())
        cancelador.join();
    // Clears any Espera that antes installed, so that the calls below and in later tests are not
    // routed through it.
    bd::InstalaEspera(nullptr);
    // duena's commit releases the row. esperando's transaction has already ended with the error,
    // so its read sees "DE LA DUENA".
    retiene.confirma();
    EXPECT_FALSE(esperando.enTransaccion());
    Consulta q(esperando, "SELECT VALOR FROM CONFIGURACION WHERE MODULO = 20");
    q.abre();
    ASSERT_EQ(q.numFilas(), 1u);
    EXPECT_EQ(sinBlancosFinales(q.valor(0, "VALOR").comoTexto()), "DE LA DUENA");
}

// Cancelled from another thread once the engine shows it waiting
TEST_F(BaseDatosTest, SentenciaBloqueadaSeCancelaDesdeOtroHilo)
{
    ActualizacionBloqueadaSeCancela(*base_, con, [&](bd::Conexion &esperando, long long id) {
        bd::Conexion mira;
        mira.abre(base_->parametros());
        // Polls up to 600 times at 50 ms, about 30 seconds, until the engine shows the update
        // waiting. It then cancels either way, so the waiting call always ends.
        for (int i = 0; i < 600 && !SentenciaEnEspera(mira, id); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        esperando.cancela();
    });
}

// With an Espera installed, a call runs away from its caller, whose thread waits in the Espera
// and can cancel it from there
TEST_F(BaseDatosTest, LaEsperaInstaladaVeLaLlamadaBloqueadaYLaCancela)
{
    struct EsperaQueCancela : bd::Espera {
        bd::Conexion *mira = nullptr;
        long long id = 0;
        std::thread::id hilo;
        int veces = 0, cancelaciones = 0;
        // Called with the running call on the caller's thread. It loops until the call ends and
        // cancels just once, the first time the monitor shows the statement waiting.
        void espera(bd::Llamada &llamada) override
        {
            ++veces;
            hilo = std::this_thread::get_id();
            while (!llamada.terminada()) {
                if (cancelaciones == 0 && SentenciaEnEspera(*mira, id)) {
                    llamada.cancela();
                    ++cancelaciones;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    } espera;
    bd::Conexion mira;
    mira.abre(base_->parametros());
    espera.mira = &mira;
    // cancela is empty, so no thread is started and cancelling is left to the installed Espera.
    ActualizacionBloqueadaSeCancela(*base_, con, {}, [&](long long id) {
        espera.id = id;
        bd::InstalaEspera(&espera);
    });
    EXPECT_GE(espera.veces, 1);
    EXPECT_EQ(espera.cancelaciones, 1);
    EXPECT_EQ(espera.hilo, std::this_thread::get_id());   // the caller waited; the call ran elsewhere
}

// Every engine type the schema and this layer use, written as a bound value and read back:
// whole numbers, a scale, reals, dates, times, texts (CHAR padded, every byte kept) and nulls
TEST_F(BaseDatosTest, CadaTipoDelMotorVaYVuelve)
{
    // RECREATE replaces any table left by an earlier run, so the ids below start on an empty
    // table.
    Consulta ddl(con,
                 "RECREATE TABLE TIPOS_PRUEBA (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, "
                 "I INTEGER, B BIGINT, N NUMERIC(9,2), R DOUBLE PRECISION, F DATE, H TIME, "
                 "M TIMESTAMP, C CHAR(5), V VARCHAR(20))");
    ddl.ejecuta();
    // Fills FechaHora in struct tm fashion: the year minus 1900 and a zero-based month. For
    // example, fecha(2024, 2, 29) gives tm_year 124 and tm_mon 1, and 1899 gives tm_year -1.
    const auto fecha = [](int a, int m, int d, int h = 0, int mi = 0, int s = 0) {
        bd::FechaHora f{};
        f.tm_year = a - 1900;
        f.tm_mon = m - 1;
        f.tm_mday = d;
        f.tm_hour = h;
        f.tm_min = mi;
        f.tm_sec = s;
        return f;
    };
    // Chooses the predicate and comparison to apply. Fecha checks only date fields, Hora only time
    // fields, and FechaHora both.
    enum class Espera { Entero, Real, Fecha, Hora, FechaHora, Texto, Nulo };
    struct Caso {
        const char *columna;
        bd::Valor dado;
        Espera tipo;
        bd::Valor leido;
    };
    const std::string bytes = "\x01\xA7\xD1\xFE\xFF"
                              "a b";
    // The cases cover both SMALLINT bounds, the INTEGER maximum, a text the engine converts, and
    // 9007199254740993, which is 2^53 + 1 and cannot be held exactly by a double. They also
    // include a NUMERIC(9,2) value using all nine digits, a leap day, CHAR(5) padding "ab" to
    // five, and nulls.
    const Caso casos[] = {
        {"S", -32768, Espera::Entero, -32768},
        {"S", 32767, Espera::Entero, 32767},
        {"I", 2147483647, Espera::Entero, 2147483647},
        {"I", "42", Espera::Entero, 42},   // a text the engine converts
        {"B", 9007199254740993LL, Espera::Entero, 9007199254740993LL},
        {"N", 1234567.89, Espera::Real, 1234567.89},
        {"N", -0.05, Espera::Real, -0.05},
        {"N", 7, Espera::Real, 7.0},
        {"R", 0.1, Espera::Real, 0.1},
        {"F", fecha(2024, 2, 29), Espera::Fecha, fecha(2024, 2, 29)},
        {"F", fecha(1899, 12, 31), Espera::Fecha, fecha(1899, 12, 31)},
        {"H", fecha(1900, 1, 1, 23, 59, 58), Espera::Hora, fecha(1900, 1, 1, 23, 59, 58)},
        {"M", fecha(2031, 7, 4, 6, 5, 4), Espera::FechaHora, fecha(2031, 7, 4, 6, 5, 4)},
        {"C", "ab", Espera::Texto, "ab   "},
        {"C", bytes.substr(0, 5), Espera::Texto, bytes.substr(0, 5)},
        {"V", bytes, Espera::Texto, bytes},
        {"V", "", Espera::Texto, ""},
        {"S", bd::Valor(), Espera::Nulo, bd::Valor()},
        {"N", bd::Valor(), Espera::Nulo, bd::Valor()},
        {"F", bd::Valor(), Espera::Nulo, bd::Valor()},
        {"V", bd::Valor(), Espera::Nulo, bd::Valor()},
    };
    // Each case gets its own id (1 to 21), so each read fetches only the row just written.
    int id = 0;
    for (const auto &c : casos) {
        ++id;
        const std::string columna = c.columna;
        Consulta inserta(con, "INSERT INTO TIPOS_PRUEBA (ID, " + columna + ") VALUES (:ID, :VALOR)");
        inserta.asigna("ID", id);
        inserta.asigna("VALOR", c.dado);
        inserta.ejecuta();
        Consulta lee(con, "SELECT " + columna + " FROM TIPOS_PRUEBA WHERE ID = :ID");
        lee.asigna("ID", id);
        lee.abre();
        ASSERT_EQ(lee.numFilas(), 1u) << columna;
        const bd::Valor &v = lee.valor(0, columna);
        SCOPED_TRACE(columna + " caso " + std::to_string(id));
        switch (c.tipo) {
        case Espera::Entero:
            ASSERT_TRUE(v.esEntero());
            EXPECT_EQ(v.comoEntero(), c.leido.comoEntero());
            break;
        case Espera::Real:
            ASSERT_TRUE(v.esReal());
            // The tolerance is relative: 1e-9 times max(1, |x|). For 1234567.89 that allows about
            // 0.0012, and for -0.05 it allows 1e-9.
            EXPECT_NEAR(v.comoReal(), c.leido.comoReal(), 1e-9 * std::max(1.0, std::fabs(c.leido.comoReal())));
            break;
        case Espera::Fecha:
        case Espera::Hora:
        case Espera::FechaHora: {
            ASSERT_TRUE(v.esFecha());
            const bd::FechaHora f = v.comoFecha(), e = c.leido.comoFecha();
            if (c.tipo != Espera::Hora) {
                EXPECT_EQ(f.tm_year, e.tm_year);
                EXPECT_EQ(f.tm_mon, e.tm_mon);
                EXPECT_EQ(f.tm_mday, e.tm_mday);
            }
            if (c.tipo != Espera::Fecha) {
                EXPECT_EQ(f.tm_hour, e.tm_hour);
                EXPECT_EQ(f.tm_min, e.tm_min);
                EXPECT_EQ(f.tm_sec, e.tm_sec);
            }
            break;
        }
        case Espera::Texto:
            ASSERT_TRUE(v.esTexto());
            EXPECT_EQ(v.comoTexto(), c.leido.comoTexto());
            break;
        case Espera::Nulo: EXPECT_TRUE(v.esNulo()); break;
        }
    }
    // What does not fit is refused, not cut or wrapped
    for (const auto &[columna, valor] : std::initializer_list<std::pair<const char *, bd::Valor>>{
             {"S", 32768}, {"C", "abcdef"}, {"V", std::string(21, 'x')}, {"N", 1e10}}) {
        Consulta inserta(con, "INSERT INTO TIPOS_PRUEBA (ID, " + std::string(columna) + ") VALUES (999, :VALOR)");
        inserta.asigna("VALOR", valor);
        EXPECT_THROW(inserta.ejecuta(), bd::Error) << columna;
    }
    // No row with id 999 exists, so none of the four refused inserts stored anything.
    Consulta cuenta(con, "SELECT COUNT(*) AS N FROM TIPOS_PRUEBA WHERE ID = 999");
    cuenta.abre();
    EXPECT_EQ(cuenta.valor(0, "N").comoEntero(), 0);
}

TEST(ConexionTest, RutaEquivocadaDaElTextoDelMotor)
{
    BaseDePrueba base;
    auto p = base.parametros();
    // Appending ".no_existe" gives a path that does not exist. The engine's message names it,
    // which the search for "no_existe" checks.
    p.servidor += ".no_existe";
    bd::Conexion con;
    try {
        con.abre(p);
        FAIL() << "debió fallar";
    } catch (const bd::Error &e) {
        EXPECT_NE(std::string(e.what()).find("no_existe"), std::string::npos) << e.what();
    }
    // A failed abre leaves the connection unconnected.
    EXPECT_FALSE(con.conectada());
}

TEST(ConexionTest, ClaveNoApareceEnElError)
{
    if (!BaseDePrueba::contraServidor())
        GTEST_SKIP() << "el motor embebido no comprueba la clave";
    BaseDePrueba base;
    auto p = base.parametros();
    p.clave = "ClaveSecreta123";
    bd::Conexion con;
    try {
        con.abre(p);
        FAIL() << "debió fallar";
    } catch (const bd::Error &e) {
        // The wrong password must not be copied into the error text.
        EXPECT_EQ(std::string(e.what()).find("ClaveSecreta123"), std::string::npos);
    }
}

TEST(ConexionTest, ComillasDoblesSeRechazanSinMostrarLaClave)
{
    BaseDePrueba base;
    struct Caso {
        std::string servidor, clave;
    } casos[] = {{base.servidor(), "cla\"ve secreta"}, {base.servidor() + "\"x", "otra"}};
    for (const auto &c : casos) {
        auto p = base.parametros();
        p.servidor = c.servidor;
        p.clave = c.clave;
        bd::Conexion con;
        try {
            con.abre(p);
            FAIL() << "debió rechazarse: " << c.servidor;
        } catch (const bd::Error &e) {
            EXPECT_EQ(std::string(e.what()).find(c.clave), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("comillas"), std::string::npos) << e.what();
        }
        // A rejected abre leaves no connection open.
        EXPECT_FALSE(con.conectada());
    }
}

}   // namespace
