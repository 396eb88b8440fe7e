// The campus pages driven through their controls on a fresh demo database: what a finished
// wizard stores in module 0 of CONFIGURACION and what the next run shows of it, the checks
// that keep a page, the country list and its keys, the grey copies, values that cannot be
// stored, and a save that fails half-way.
#include "tests/wizard/Asistente.h"

#include "common/Scrambler.h"
#include "common/Texto.h"
#include "database/BaseDatos.h"
#include "tests/support/Accesibilidad.h"
#include "tests/support/Relevo.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTimer>

#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <ostream>
#include <string>
#include <vector>

// Readable failures for the texts shown
void PrintTo(const QString &Texto, std::ostream *Salida)
{
    *Salida << '"' << Texto.toStdString() << '"';
}

namespace {

using prueba::BaseDePrueba;

// The exact text the campus-page address check posts; tests compare whole notice texts against it,
// so any change to the wording must be made here as well.
const QString kAvisoDomicilio = QStringLiteral(
    "El registro del sistema no continuará si no se captura Domicilio, Estado, País y Codigo Postal");
// The notice posted when leaving the contact page while the RFC box (Ed_Registro1) is empty or
// holds only blanks.
const QString kAvisoRfc = QStringLiteral("El registro del sistema no continuará si no se captura el RFC");
// Start of every notice about a failed save; the tests expect it to be followed by "\r" and then
// the engine's message, the lost-connection notice or the conflict text.
const QString kAvisoGrabar = QStringLiteral("Error al grabar los datos ... ");

// What a user types on both pages; the country by its text in the list's line
struct Captura {
    // The defaults pass the checks on both pages: every address field the campus check names is
    // filled, Registro1 holds an RFC, and every value fits its box.
    QString Nombre1 = QStringLiteral("Colegio Benito Juárez");
    QString Nombre2 = QStringLiteral("Educación Integral del Norte, S.C.");
    QString Domicilio = QStringLiteral("Av. Constitución");
    QString NoExt = QStringLiteral("1520");
    QString NoInt = QStringLiteral("B");
    QString RefDom = QStringLiteral("Frente al parque Niños Héroes");
    QString CP = QStringLiteral("64000");
    QString Colonia = QStringLiteral("Centro");
    QString Municipio = QStringLiteral("Monterrey");
    QString Ciudad = QStringLiteral("Monterrey");
    QString Estado = QStringLiteral("Nuevo León");
    // Typed into the list's line, not chosen by index, so the wizard has to match the text against
    // the list; the tests find it stored as position 163.
    QString Pais = QStringLiteral("MEXICO");
    QString Lada = QStringLiteral("81");
    QString Telefonos = QStringLiteral("8342-1100, 8342-1101");
    QString Fax = QStringLiteral("8342-1102");
    QString Email = QStringLiteral("direccion@colegiojuarez.edu.mx");
    QString WebSite = QStringLiteral("www.colegiojuarez.edu.mx");
    QString Registro1 = QStringLiteral("CBJ850101AB1");
    QString Registro2 = QStringLiteral("SEP-19-0042");
    // Left empty so that an empty value is also stored and read back.
    QString Registro3 = QStringLiteral("");
    QString Representante = QStringLiteral("María Guadalupe Treviño");
    QString Puesto = QStringLiteral("Directora General");
};

// Parameter number -> stored form (trailing blanks of the fixed-width column removed)
using Filas = std::map<int, std::string>;

// The fixture drives the real wizard window (registrar_, reached through ui()) and reads the
// posted notices from guion_ and the stored rows through its own connection lector_.
class Plantel : public Asistente {
protected:
    // The reader connection is closed before the base teardown. The counting switch is removed so
    // that a test which sets it cannot move the next test into the counting flow.
    void TearDown() override
    {
        lector_.cierra();
        qunsetenv("TZM_CONTEOALU");
        Asistente::TearDown();
    }

    // "Conectar" on the demo database, a server name, and on to the campus page (the options
    // page in the counting flow)
    void Entra()
    {
        // The window must be active before the focus checks below, because
        // QApplication::focusWidget only reports focus inside the active window.
        Muestra();
        registrar_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(registrar_.get()));
        ConectaDemo();
        ASSERT_TRUE(Dm_Sistema->Conectado());
        // After connecting, focus is expected on the server alias box; the keys below are typed
        // there.
        ASSERT_EQ(QApplication::focusWidget(), ui().Ed_AliasServer);
        QTest::keyClicks(ui().Ed_AliasServer, QStringLiteral("PLANTEL"));
        QTest::keyClick(ui().Ed_AliasServer, Qt::Key_Tab);   // leaving it offers "Siguiente"
        ASSERT_TRUE(ui().BB_Siguiente->isEnabled());
        Siguiente();
        // In the counting flow, step 2 is the options page and the campus page is not shown yet,
        // so this check applies only to the linear flow.
        if (Reg_Parametros.CONTEOALU != 'S') {
            ASSERT_TRUE(ui().Pa_Datos2->isVisible());
        }
    }

    // A new window and an empty working record, as the next run of the program has them
    void Reinicia()
    {
        // The global pointer is cleared before the old window is destroyed, so nothing reaches a
        // window that no longer exists. Reg_Insta is emptied so that whatever the new window shows
        // can only come from the table.
        Fo_Registrar = nullptr;
        registrar_.reset();
        Reg_Insta = TReg_Insta{};
        registrar_ = std::make_unique<TFo_Registrar>();
        Fo_Registrar = registrar_.get();
        Entra();
    }

    // A real mouse click, so a disabled button does nothing and focus moves the same way it does
    // for a user.
    void Siguiente() { QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton); }

    // setText bypasses typing, but QLineEdit still cuts the text to the box's maxLength; the
    // over-long cases in the tests end up shortened by exactly that limit.
    void LlenaPlantel(const Captura &C)
    {
        ui().Ed_Nombre1->setText(C.Nombre1);
        ui().Ed_Nombre2->setText(C.Nombre2);
        ui().Ed_Domicilio->setText(C.Domicilio);
        ui().Ed_NoExt->setText(C.NoExt);
        ui().Ed_NoInt->setText(C.NoInt);
        ui().Ed_RefDom->setText(C.RefDom);
        ui().Ed_CP->setText(C.CP);
        ui().Ed_Colonia->setText(C.Colonia);
        ui().Ed_Municipio->setText(C.Municipio);
        ui().Ed_Ciudad->setText(C.Ciudad);
        ui().Ed_Estado->setText(C.Estado);
        ui().Co_Pais->setEditText(C.Pais);
    }

    void LlenaContacto(const Captura &C)
    {
        ui().Ed_Lada->setText(C.Lada);
        ui().Ed_Telefonos->setText(C.Telefonos);
        ui().Ed_Fax->setText(C.Fax);
        ui().Ed_Email->setText(C.Email);
        ui().Ed_WebSite->setText(C.WebSite);
        ui().Ed_Registro1->setText(C.Registro1);
        ui().Ed_Registro2->setText(C.Registro2);
        ui().Ed_Registro3->setText(C.Registro3);
        ui().Ed_Representante->setText(C.Representante);
        ui().Ed_Puesto->setText(C.Puesto);
    }

    // From the campus page through the linear flow to "&Terminar", without starting the suite
    void Termina(const Captura &C)
    {
        // Each page is asserted before the next fill. If a check keeps a page, the failure names
        // that page instead of showing up later as wrong stored values.
        LlenaPlantel(C);
        Siguiente();
        ASSERT_TRUE(ui().Pa_Datos3->isVisible()) << "la página del plantel no dejó pasar";
        LlenaContacto(C);
        Siguiente();
        ASSERT_TRUE(ui().Pa_Datos4->isVisible()) << "la página de contacto no dejó pasar";
        // Unchecked so the last click on the end page finishes the wizard without going on to the
        // suite.
        ui().Ch_TzmXXI->setChecked(false);
        Siguiente();
    }

    // The rows of module 0 as committed, on a connection of the test's own
    Filas Guardadas()
    {
        // The connection is opened on demand and closed after each read, so no reader stays open
        // between calls. The map is keyed by parameter number, which keeps rows in ascending order
        // and lets two reads be compared with ==.
        if (!lector_.conectada())
            lector_.abre(base_->parametros());
        // Only module 0 is read; rows of other modules never appear in the result.
        bd::Consulta q(lector_, "SELECT NUMEROPARAMETRO, VALOR FROM CONFIGURACION WHERE MODULO = 0");
        q.abre();
        Filas filas;
        for (q.primero(); !q.fin(); q.siguiente())
            filas[static_cast<int>(q.campo("NUMEROPARAMETRO").comoEntero())] = QuitaBlancosDer(
                q.campo("VALOR").comoTexto());
        lector_.cierra();
        return filas;
    }

    // Each statement runs on a separate connection, outside the wizard's own, so DDL and test data
    // are committed independently of the save under test.
    void Ejecuta(const std::string &Sql)
    {
        bd::Conexion c;
        c.abre(base_->parametros());
        bd::Consulta(c, Sql).ejecuta();
    }

    // Only the texts, in the order they were posted, so a test can compare the whole list at once.
    std::vector<QString> Avisos() const
    {
        std::vector<QString> textos;
        for (const Pregunta &p : guion_.Preguntas())
            textos.push_back(p.Texto);
        return textos;
    }

    // Collects each notice the wizard posts as a Pregunta with Texto and Titulo; the tests count
    // entries before and after a click to prove exactly one notice was posted.
    GuionRespuestas guion_;
    // The test's own connection used by Guardadas; TearDown closes it.
    bd::Conexion lector_;
};

// Gives the CP1252 bytes that Reg_Insta holds, so record fields are compared with typed text in
// the same encoding.
std::string Cp(const QString &Texto)
{
    return ACp1252(Texto);
}

// ---- What is stored and what the next run shows ----

TEST_F(Plantel, LosNombresSobrevivenGrabarYLeer)
{
    // Escrito is what goes into the name and address boxes; Leido is what the next run must show
    // in them.
    struct Caso {
        const char *Que;
        QString Escrito;
        QString Leido;
    };
    // This text is 40 characters long; the name fields are stored in 40-character pieces, so
    // building cases from it puts their edges exactly on piece boundaries.
    const QString n40 = QStringLiteral("Instituto de Educación Media Superior ñ.");
    ASSERT_EQ(n40.size(), 40);
    // 41 characters spill one character into the second piece. Double blanks inside must survive.
    // Trailing blanks are lost but leading ones are kept. Over 120 characters is cut to 120 by the
    // box. A blank as the 40th character ends the first piece and must not be lost when that row
    // is trimmed.
    const std::vector<Caso> casos = {
        {"41 caracteres", n40 + QStringLiteral("A"), n40 + QStringLiteral("A")},
        {"80 con blancos dobles", n40 + QStringLiteral("  del Estado de Nuevo León, Campus Sur"),
         n40 + QStringLiteral("  del Estado de Nuevo León, Campus Sur")},
        {"120 justos", n40 + n40 + n40, n40 + n40 + n40},
        {"blancos al final", QStringLiteral("  Colegio Juárez   "), QStringLiteral("  Colegio Juárez")},
        {"más de 120", n40 + n40 + n40 + QStringLiteral("XYZ"), n40 + n40 + n40},
        {"un blanco a la mitad de una pieza", QString(39, QLatin1Char('a')) + QStringLiteral(" b"),
         QString(39, QLatin1Char('a')) + QStringLiteral(" b")},
    };
    ASSERT_NO_FATAL_FAILURE(Entra());
    // Each case finishes the wizard and then starts it again, so every case overwrites the record
    // the previous case stored.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Que);
        Captura c;
        c.Nombre1 = caso.Escrito;
        c.Nombre2 = caso.Escrito;
        c.Domicilio = caso.Escrito;
        ASSERT_NO_FATAL_FAILURE(Termina(c));
        // A finished wizard hides its window; a window that is still visible means a check kept
        // some page.
        EXPECT_FALSE(registrar_->isVisible()) << "el asistente no terminó";

        ASSERT_NO_FATAL_FAILURE(Reinicia());
        // Reg_Insta was emptied in Reinicia, so these values come only from the stored rows.
        EXPECT_EQ(DeCp1252(Reg_Insta.Nombre1), caso.Leido);
        EXPECT_EQ(DeCp1252(Reg_Insta.Nombre2), caso.Leido);
        // The address box takes 80 characters, so from the 120-character case only the first 80
        // reach the record, for example the first two 40-character pieces.
        EXPECT_EQ(DeCp1252(Reg_Insta.Domicilio), caso.Leido.left(80));
        EXPECT_EQ(ui().Ed_Nombre1->text(), caso.Leido);
        EXPECT_EQ(ui().Ed_Nombre2->text(), caso.Leido);
        EXPECT_EQ(ui().Ed_Domicilio->text(), caso.Leido.left(80));
    }
}

TEST_F(Plantel, TodosLosCamposSobrevivenYElNumeroVacioEsCero)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    Captura c;
    // A number made only of blanks counts as no number at all.
    c.NoExt = QStringLiteral("   ");   // blanks only: no number
    c.NoInt = QStringLiteral("12-B ");
    // 45 characters is still short enough to be stored. Sixty characters never fit, as
    // UnTextoQueNoCabeSeRechazaAlCapturarlo shows.
    c.Email = QStringLiteral("coordinacion.academica.norte@colegiojuarez.mx");   // 45
    ASSERT_EQ(c.Email.size(), 45);
    ASSERT_NO_FATAL_FAILURE(Termina(c));
    EXPECT_TRUE(guion_.Preguntas().empty());

    // In memory after the save
    EXPECT_EQ(Reg_Insta.NoExterior, "0");
    // The interior number keeps its trailing blank, unlike the names, which are trimmed.
    EXPECT_EQ(Reg_Insta.NoInterior, "12-B ");
    // Fixed values the save writes into rows 1170 and 1180, whatever was typed.
    EXPECT_EQ(Reg_Insta.Ext, "DEW");
    EXPECT_EQ(Reg_Insta.Version, "5");
    // The country is stored by its position in the list; MEXICO is entry 163.
    EXPECT_EQ(Reg_Insta.PaisCodigo, 163);

    // In the table: no number is an empty row, not a scrambled "0"
    const Filas filas = Guardadas();
    // The row exists even though it is empty, so the record keeps its 30 rows.
    ASSERT_EQ(filas.count(1301), 1u);
    EXPECT_EQ(filas.at(1301), "");
    // Stored rows hold the scrambled form; UnscrambleValue turns it back into plain text.
    EXPECT_EQ(UnscrambleValue(filas.at(1302)), "12-B ");

    // Next run
    ASSERT_NO_FATAL_FAILURE(Reinicia());
    EXPECT_EQ(ui().Ed_NoExt->text(), QString());
    EXPECT_EQ(ui().Ed_NoInt->text(), QStringLiteral("12-B "));
    // Each remaining box, both pages, compared with what was typed; Ed_Pais is the copy on the
    // contact page.
    const std::vector<std::pair<QLineEdit *, QString>> campos = {
        {ui().Ed_RefDom, c.RefDom},
        {ui().Ed_CP, c.CP},
        {ui().Ed_Colonia, c.Colonia},
        {ui().Ed_Municipio, c.Municipio},
        {ui().Ed_Ciudad, c.Ciudad},
        {ui().Ed_Estado, c.Estado},
        {ui().Ed_Lada, c.Lada},
        {ui().Ed_Telefonos, c.Telefonos},
        {ui().Ed_Fax, c.Fax},
        {ui().Ed_Email, c.Email},
        {ui().Ed_WebSite, c.WebSite},
        {ui().Ed_Registro1, c.Registro1},
        {ui().Ed_Registro2, c.Registro2},
        {ui().Ed_Registro3, c.Registro3},
        {ui().Ed_Representante, c.Representante},
        {ui().Ed_Puesto, c.Puesto},
        {ui().Ed_Pais, QStringLiteral("MEXICO")},
    };
    for (const auto &[control, texto] : campos)
        EXPECT_EQ(control->text(), texto) << control->objectName().toStdString();
    // The list is positioned again from the stored code, not from the stored name.
    EXPECT_EQ(ui().Co_Pais->currentIndex(), 163);
}

TEST_F(Plantel, FilasLeidasConIsqlDanElRegistro)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    Captura c;
    // Repeated blanks, characters that are byte 255 in CP1252 and a percent sign all have to
    // survive packing and scrambling.
    c.Nombre1 = QStringLiteral("Colegio   con blancos, ÿÿ y 100%");
    // A value made only of blanks; it must come back as four blanks even though no stored byte may
    // be a blank.
    c.Representante = QStringLiteral("    ");
    c.WebSite = QStringLiteral("https://www.colegiojuarez.edu.mx/inscripcione");   // 45
    ASSERT_EQ(c.WebSite.size(), 45);
    ASSERT_NO_FATAL_FAILURE(Termina(c));
    ASSERT_FALSE(registrar_->isVisible());
    // Copied now, because the record is read after the wizard's connection is closed.
    const TReg_Insta r = Reg_Insta;

    // The embedded engine holds the file while this process has it open
    Dm_Sistema->DB_Datos.cierra();
    // SET LIST ON prints each column on its own "NAME value" line. Casting to OCTETS makes isql
    // print the bytes in hex, so scrambled bytes arrive intact through text output.
    const QString lista = QStringLiteral(
        "SET LIST ON;\n"
        "SELECT NUMEROPARAMETRO, CAST(VALOR AS VARCHAR(50) CHARACTER SET OCTETS) AS V\n"
        "  FROM CONFIGURACION WHERE MODULO = 0 ORDER BY NUMEROPARAMETRO;\n");
    QStringList argumentos = {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")};
    // A password is passed only when the variable is set and not empty; otherwise isql runs with
    // the user alone.
    if (const char *clave = std::getenv("TZM_PRUEBA_CLAVE"); clave && *clave)
        argumentos << QStringLiteral("-password") << QString::fromLocal8Bit(clave);
    argumentos << QString::fromStdString(base_->servidor());
    QProcess isql;
    isql.setProcessEnvironment(QProcessEnvironment::systemEnvironment());   // FIREBIRD_LOCK
    isql.start(QStringLiteral("isql-fb"), argumentos);
    ASSERT_TRUE(isql.waitForStarted());
    // The script goes in on standard input. Closing the write channel ends that input, so isql
    // runs the script and exits.
    isql.write(lista.toLatin1());
    isql.closeWriteChannel();
    // Waits up to 60 seconds; a nonzero exit code fails with isql's error output.
    ASSERT_TRUE(isql.waitForFinished(60000));
    ASSERT_EQ(isql.exitCode(), 0) << isql.readAllStandardError().toStdString();
    const QString salida = QString::fromLatin1(isql.readAllStandardOutput());

    Filas filas;
    // One match for each row's pair of lines. The hex part may be empty, which keeps the empty
    // number row in the map.
    const QRegularExpression fila(QStringLiteral("NUMEROPARAMETRO\\s+(\\d+)\\s*\\nV\\s+([0-9A-F]*)"));
    for (auto it = fila.globalMatch(salida); it.hasNext();) {
        const auto m = it.next();
        std::string valor = QByteArray::fromHex(m.captured(2).toLatin1()).toStdString();
        valor = QuitaBlancosDer(valor);   // the padding of the fixed-width column
        filas[m.captured(1).toInt()] = valor;
    }
    // Three pieces each for both names (1011-1013, 1021-1023), two for the address (1031-1032), 15
    // rows from 1040 to 1180 by tens, and 1301 to 1307: 8 + 15 + 7 = 30 rows, the count the other
    // tests assert.
    std::vector<int> numeros = {1011, 1012, 1013, 1021, 1022, 1023, 1031, 1032};
    for (int n = 1040; n <= 1180; n += 10)
        numeros.push_back(n);
    for (int n = 1301; n <= 1307; ++n)
        numeros.push_back(n);
    std::vector<int> leidos;
    for (const auto &[n, v] : filas)
        leidos.push_back(n);
    // The map iterates in ascending order, so any extra, missing or renumbered row fails here, and
    // the output is printed for diagnosis.
    ASSERT_EQ(leidos, numeros) << salida.toStdString();

    for (const auto &[n, v] : filas) {
        // No stored byte may be CR, NUL, 26 or a blank, and no row may exceed 50 bytes; the
        // scrambled form has to avoid these bytes.
        for (char b : v)
            EXPECT_TRUE(b != '\r' && b != '\0' && b != 26 && b != ' ')
                << "fila " << n << " guarda el byte " << static_cast<int>(static_cast<unsigned char>(b));
        EXPECT_LE(v.size(), 50u);
    }
    auto texto = [&](int n) { return UnscrambleValue(filas.at(n)); };
    // The pieces joined give the record's field with its padding; only after trailing blanks are
    // removed does it equal what was typed.
    EXPECT_EQ(texto(1011) + texto(1012) + texto(1013), r.Nombre1.texto());
    EXPECT_EQ(QuitaBlancosDer(r.Nombre1), Cp(c.Nombre1));
    EXPECT_EQ(texto(1021) + texto(1022) + texto(1023), r.Nombre2.texto());
    EXPECT_EQ(texto(1031) + texto(1032), r.Domicilio.texto());
    // Each single-row field, paired with its parameter number. 1170 and 1180 hold the fixed values
    // and 1307 the country's list position.
    const std::vector<std::pair<int, std::string>> simples = {
        {1040, r.Colonia},    {1050, r.CP},         {1060, r.Ciudad},
        {1070, r.Lada},       {1080, r.Telefonos},  {1090, r.Fax},
        {1100, r.Email},      {1110, r.WebSite},    {1120, r.Registro1},
        {1130, r.Registro2},  {1140, r.Registro3},  {1150, r.Representante},
        {1160, r.Puesto},     {1170, "DEW"},        {1180, "5"},
        {1301, r.NoExterior}, {1302, r.NoInterior}, {1303, r.Referencia_Domicilio},
        {1304, r.Municipio},  {1305, r.Estado},     {1306, r.Pais},
        {1307, "163"},
    };
    for (const auto &[n, esperado] : simples)
        EXPECT_EQ(texto(n), esperado) << "fila " << n;
    // The blank-only Representante comes back exactly, although row 1150 contains no blank byte.
    EXPECT_EQ(texto(1150), "    ");
    EXPECT_EQ(texto(1110), Cp(c.WebSite));
}

// ---- Country ----

TEST_F(Plantel, SinPaisGuardadoMuestraMexicoYLoGuardaPorSuPosicion)
{
    ASSERT_NO_FATAL_FAILURE(Entra());   // the demo database has no campus record
    // The list has 254 entries. Without a stored campus record it starts on MEXICO at position
    // 163, both in the list and in the copy on the contact page.
    ASSERT_EQ(ui().Co_Pais->count(), 254);
    EXPECT_EQ(ui().Co_Pais->currentIndex(), 163);
    EXPECT_EQ(ui().Co_Pais->currentText(), QStringLiteral("MEXICO"));
    EXPECT_EQ(ui().Ed_Pais->text(), QStringLiteral("MEXICO"));
    EXPECT_EQ(Reg_Insta.Pais, "MEXICO");

    Captura c;
    c.Pais = QStringLiteral("MEXICO");   // untouched
    ASSERT_NO_FATAL_FAILURE(Termina(c));
    // Even with the country left as it was, row 1307 holds its position, not its name.
    EXPECT_EQ(UnscrambleValue(Guardadas().at(1307)), "163");
}

TEST_F(Plantel, PaisEscritoSeGuardaPorSuPosicionSinImportarMayusculas)
{
    struct Caso {
        QString Escrito;
        int Codigo;
        QString Mostrado;   // the list's text on the next run
    };
    // Matching ignores case: "Mexico" finds entry 163 and "argentina" entry 11, and the next run
    // shows the list's own spelling.
    const std::vector<Caso> casos = {
        {QStringLiteral("Mexico"), 163, QStringLiteral("MEXICO")},
        {QStringLiteral("argentina"), 11, QStringLiteral("ARGENTINA")},
        // the first entry is position 0, which also means "none chosen": its stored name
        // keeps it from turning into MEXICO on the next run
        {QString(), 0, QString()},
    };
    ASSERT_NO_FATAL_FAILURE(Entra());
    // The first entry is read at run time, so the case does not depend on what that text is; it is
    // then typed in lower case.
    const QString primero = ui().Co_Pais->itemText(0);
    for (const Caso &caso : casos) {
        const QString escrito = caso.Codigo == 0 ? primero.toLower() : caso.Escrito;
        const QString mostrado = caso.Codigo == 0 ? primero : caso.Mostrado;
        SCOPED_TRACE(escrito.toStdString());
        Captura c;
        c.Pais = escrito;
        ASSERT_NO_FATAL_FAILURE(Termina(c));
        // The code is decided from the typed text when the wizard finishes and is checked before
        // the restart.
        EXPECT_EQ(Reg_Insta.PaisCodigo, caso.Codigo);
        ASSERT_NO_FATAL_FAILURE(Reinicia());
        EXPECT_EQ(ui().Co_Pais->currentIndex(), caso.Codigo);
        EXPECT_EQ(ui().Co_Pais->currentText(), mostrado);
    }
}

// A name that no entry matches is stored as code -1 in row 1307, with the typed name in row 1306.
TEST_F(Plantel, PaisFueraDeLaListaGuardaMenosUnoYSuNombre)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    Captura c;
    c.Pais = QStringLiteral("Atlántida");
    ASSERT_NO_FATAL_FAILURE(Termina(c));
    const Filas filas = Guardadas();
    EXPECT_EQ(UnscrambleValue(filas.at(1307)), "-1");
    EXPECT_EQ(UnscrambleValue(filas.at(1306)), Cp(QStringLiteral("Atlántida")));

    // Next run: the list shows nothing, the copy the stored name, and the address check fails
    ASSERT_NO_FATAL_FAILURE(Reinicia());
    EXPECT_EQ(Reg_Insta.PaisCodigo, -1);
    // Code -1 leaves the list with nothing selected, while the copy on the contact page shows the
    // stored name.
    EXPECT_EQ(ui().Co_Pais->currentIndex(), -1);
    EXPECT_EQ(ui().Co_Pais->currentText(), QString());
    EXPECT_EQ(ui().Ed_Pais->text(), QStringLiteral("Atlántida"));
    // With no entry selected, the address check treats the country as empty and keeps step 2 with
    // the address notice.
    Siguiente();
    EXPECT_EQ(registrar_->Paso(), 2);
    EXPECT_TRUE(ui().Pa_Datos2->isVisible());
    EXPECT_EQ(Avisos(), std::vector<QString>{kAvisoDomicilio});

    // Choosing a country again lets it through
    ui().Co_Pais->setCurrentIndex(163);
    Siguiente();
    EXPECT_EQ(registrar_->Paso(), 3);
}

TEST_F(Plantel, FlechasEnLaListaCerradaNoCambianElPaisYF9LaAbre)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    // Each arrow on the closed list leaves MEXICO selected, and the window moves focus away
    // instead. So the focus is set again before each key.
    for (int tecla : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) {
        ui().Co_Pais->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), ui().Co_Pais);
        QTest::keyClick(ui().Co_Pais, static_cast<Qt::Key>(tecla));
        EXPECT_EQ(ui().Co_Pais->currentIndex(), 163);
        EXPECT_EQ(ui().Co_Pais->currentText(), QStringLiteral("MEXICO"));
        // The window moves the focus instead
        EXPECT_NE(QApplication::focusWidget(), ui().Co_Pais);
    }
    ui().Co_Pais->setFocus();
    // F9 opens the list; closing it without choosing keeps the selection.
    QTest::keyClick(ui().Co_Pais, Qt::Key_F9);
    EXPECT_TRUE(ui().Co_Pais->view()->isVisible());
    ui().Co_Pais->hidePopup();
    EXPECT_EQ(ui().Co_Pais->currentIndex(), 163);
}

// ---- Checks that keep a page ----

// The message names only four of the fields it checks: the focus goes to the first empty one
TEST_F(Plantel, ElDomicilioIncompletoDetieneLaPaginaDelPlantel)
{
    // Control points to the ControlesAsistente member to blank; nullptr means the country, which
    // is a combo box rather than a line edit.
    struct Caso {
        const char *Que;
        QLineEdit *ControlesAsistente::*Control;   // nullptr: the country
        QString Texto;
    };
    const std::vector<Caso> casos = {
        {"domicilio vacío", &ControlesAsistente::Ed_Domicilio, QString()},
        {"municipio vacío", &ControlesAsistente::Ed_Municipio, QString()},
        {"estado en blanco", &ControlesAsistente::Ed_Estado, QStringLiteral("   ")},
        {"país vacío", nullptr, QString()},
        {"país en blanco", nullptr, QStringLiteral("  ")},
        {"código postal en blanco", &ControlesAsistente::Ed_CP, QStringLiteral(" ")},
    };
    ASSERT_NO_FATAL_FAILURE(Entra());
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Que);
        // Every case starts from the defaults, so only one field is empty at a time.
        LlenaPlantel(Captura{});
        if (caso.Control)
            (ui().*caso.Control)->setText(caso.Texto);
        else
            ui().Co_Pais->setEditText(caso.Texto);
        // Counted before the click, so the check proves each click posts exactly one notice.
        const std::size_t antes = guion_.Preguntas().size();
        Siguiente();
        EXPECT_EQ(registrar_->Paso(), 2);
        EXPECT_TRUE(ui().Pa_Datos2->isVisible());
        QWidget *vacio = caso.Control ? static_cast<QWidget *>(ui().*caso.Control) : ui().Co_Pais;
        // Focus goes to the field that is empty, including the three fields the message does not
        // name.
        EXPECT_EQ(QApplication::focusWidget(), vacio) << QApplication::focusWidget()->objectName().toStdString();
        ASSERT_EQ(guion_.Preguntas().size(), antes + 1);
        EXPECT_EQ(guion_.Preguntas().back().Texto, kAvisoDomicilio);
        EXPECT_EQ(guion_.Preguntas().back().Titulo, QStringLiteral("Información"));
    }
    // With every field filled, the page lets the user through: step 3, focus on the first contact
    // box, and the contact page's header title.
    LlenaPlantel(Captura{});
    Siguiente();
    EXPECT_EQ(registrar_->Paso(), 3);
    EXPECT_TRUE(ui().Pa_Datos3->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ui().Ed_Lada);
    EXPECT_EQ(ui().Label1->text(), QStringLiteral("Datos de Instalación"));
}

TEST_F(Plantel, SinRfcNoSeAvanzaNiSeAbrenLosRegimenes)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    LlenaPlantel(Captura{});
    Siguiente();
    ASSERT_EQ(registrar_->Paso(), 3);
    Captura c;
    // An RFC of blanks only counts as missing, both for the tax-regime button and for leaving the
    // page.
    c.Registro1 = QStringLiteral("   ");
    LlenaContacto(c);

    QTest::mouseClick(ui().BB_RegimenFiscal, Qt::LeftButton);
    EXPECT_EQ(Avisos(), std::vector<QString>{QStringLiteral("Es necesario especificar el RFC ! ")});
    EXPECT_EQ(QApplication::focusWidget(), ui().Ed_Registro1);
    // No dialog may be left open after the refusal.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    Siguiente();
    EXPECT_EQ(registrar_->Paso(), 3);
    EXPECT_TRUE(ui().Pa_Datos3->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ui().Ed_Registro1);
    EXPECT_EQ(Avisos().back(), kAvisoRfc);

    // With an RFC the dialog opens on it
    ui().Ed_Registro1->setText(QStringLiteral("CBJ850101AB1"));
    QString rfcDelDialogo;
    // Queued before the click. The dialog's own modal loop runs it, reads the RFC the dialog
    // received and closes the dialog, so mouseClick returns.
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            if (auto *rfc = w->findChild<QLineEdit *>(QStringLiteral("Ed_RFC")))
                rfcDelDialogo = rfc->text();
            w->close();
        }
    });
    QTest::mouseClick(ui().BB_RegimenFiscal, Qt::LeftButton);
    EXPECT_EQ(rfcDelDialogo, QStringLiteral("CBJ850101AB1"));
}

TEST_F(Plantel, LasCopiasGrisesNoCambianElRegistroSalvoElPais)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    const Captura c;
    LlenaPlantel(c);
    Siguiente();
    ASSERT_EQ(registrar_->Paso(), 3);
    LlenaContacto(c);

    // Refreshed from the campus page, grey, the first three read-only
    EXPECT_EQ(ui().Ed_Nombre_1->text(), c.Nombre1);
    EXPECT_EQ(ui().Ed_Colonia2->text(), c.Colonia);
    EXPECT_EQ(ui().Ed_Pais->text(), QStringLiteral("MEXICO"));
    // The page background is the grey the copies must use as their base colour.
    const QColor gris = ui().Pa_Datos3->palette().color(QPalette::Window);
    std::vector<QLineEdit *> copias;
    // Copies are the line edits on the contact page marked with the "copia" property; there must
    // be exactly 10 of them.
    for (QLineEdit *e : ui().Pa_Datos3->findChildren<QLineEdit *>())
        if (e->property("copia").toBool())
            copias.push_back(e);
    ASSERT_EQ(copias.size(), 10u);
    for (QLineEdit *e : copias)
        EXPECT_EQ(e->palette().color(QPalette::Base), gris) << e->objectName().toStdString();
    EXPECT_TRUE(ui().Ed_Nombre_1->isReadOnly());
    EXPECT_TRUE(ui().Ed_Nombre_2->isReadOnly());
    EXPECT_TRUE(ui().Ed_Domicilio_->isReadOnly());

    for (QLineEdit *e : copias) {
        e->setFocus();
        // The cursor moves to the end without selecting, so "Z" is appended rather than replacing
        // the text.
        e->end(false);
        QTest::keyClicks(e, QStringLiteral("Z"));
    }
    EXPECT_EQ(ui().Ed_Nombre_1->text(), c.Nombre1);   // read-only: typing did nothing
    // Copies that are not read-only do take typing, but the save ignores them.
    EXPECT_EQ(ui().Ed_Estado2->text(), c.Estado + QStringLiteral("Z"));
    EXPECT_EQ(ui().Ed_Pais->text(), QStringLiteral("MEXICOZ"));

    Siguiente();
    // Leaving the contact page goes to step 5, the end page; step 4 is not used in this flow.
    ASSERT_EQ(registrar_->Paso(), 5);
    ui().Ch_TzmXXI->setChecked(false);
    Siguiente();
    const TReg_Insta &r = Reg_Insta;
    // The record takes its address from the campus boxes, not from the edited copies.
    EXPECT_EQ(QuitaBlancosDer(r.Nombre1), Cp(c.Nombre1));
    EXPECT_EQ(QuitaBlancosDer(r.Domicilio), Cp(c.Domicilio));
    EXPECT_EQ(r.Referencia_Domicilio, Cp(c.RefDom));
    EXPECT_EQ(r.CP, Cp(c.CP));
    EXPECT_EQ(r.Colonia, Cp(c.Colonia));
    EXPECT_EQ(r.Municipio, Cp(c.Municipio));
    EXPECT_EQ(r.Ciudad, Cp(c.Ciudad));
    EXPECT_EQ(r.Estado, Cp(c.Estado));
    EXPECT_EQ(r.PaisCodigo, 163);   // from the list, not from the copy
    // The country name is the exception: it comes from the copy, with the added "Z", while its
    // code still comes from the list.
    EXPECT_EQ(r.Pais, "MEXICOZ");

    // Showing the page again overwrites the copies from the campus page
    EXPECT_EQ(guion_.Preguntas().size(), 0u);
}

TEST_F(Plantel, PuestoLlevaElFocoASiguiente)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    LlenaPlantel(Captura{});
    Siguiente();
    ui().Ed_Puesto->setFocus();
    // Tab from the last contact box goes straight to "Siguiente".
    QTest::keyClick(ui().Ed_Puesto, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ui().BB_Siguiente);
}

// What a screen reader is told on both pages: each box by its label, the page by its title
TEST_F(Plantel, CadaCajaSeAnunciaPorSuEtiquetaYLaPaginaPorSuTitulo)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    LlenaPlantel(Captura{});
    struct Caso {
        QFrame *ControlesAsistente::*pagina;
        const char *titulo;
        std::vector<std::pair<const char *, const char *>> nombres;
    };
    // Pa_Datos2 must come first: the loop reaches Pa_Datos3 by clicking "Siguiente" from the
    // filled campus page.
    const Caso casos[] = {
        {&ControlesAsistente::Pa_Datos2,
         "Registro de datos del Plantel",
         {{"Ed_Nombre1", "Nombre del Plantel"}, {"Ed_CP", "CP"}}},
        {&ControlesAsistente::Pa_Datos3,
         "Datos de Instalación",
         {{"Ed_Registro1", "RFC"}, {"Ed_Pais", "País"}, {"BB_RegimenFiscal", "Régimen Fiscal"}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo);
        if (c.pagina == &ControlesAsistente::Pa_Datos3)
            Siguiente();
        QFrame *pagina = ui().*c.pagina;
        ASSERT_TRUE(pagina->isVisible());
        // An empty list means the helper found nothing on the page lacking an accessible name.
        EXPECT_EQ(FaltasDeAccesibilidad(pagina), QStringList());
        EXPECT_EQ(NombreAccesible(pagina, pagina->objectName()), QString::fromUtf8(c.titulo));
        for (const auto &[control, nombre] : c.nombres)
            EXPECT_EQ(NombreAccesible(pagina, QString::fromLatin1(control)).remove(QLatin1Char(':')).trimmed(),
                      QString::fromUtf8(nombre))
                << control;
    }
    // The country list is named by its entry on this platform; its line, where the country is
    // typed, by the label
    QAccessibleInterface *linea = QAccessible::queryAccessibleInterface(ui().Co_Pais->lineEdit());
    // The combo box's line edit has its own accessible interface, named after the "País" label.
    ASSERT_NE(linea, nullptr);
    EXPECT_EQ(linea->text(QAccessible::Name), QStringLiteral("País"));
}

// ---- Values that cannot be stored ----

// Every stored row holds at most 50 bytes, and a scrambled text is one byte longer than its
// packed form: 60 plain characters can never fit.
TEST_F(Plantel, UnTextoQueNoCabeSeRechazaAlCapturarlo)
{
    struct Caso {
        const char *Que;
        QLineEdit *ControlesAsistente::*Control;
        bool Contacto;   // the field is on the contact page
        QString Texto;
        QString Campo;   // as the message names it
    };
    // Exactly 60 characters, asserted below.
    const QString web60 = QStringLiteral("https://www.colegiojuarez.edu.mx/inscripciones/2024/aviso.ht");
    // 20 repetitions give 40 characters, one full name piece. Each 255 packs to two bytes, so the
    // piece packs to 20 × 2 + 20 = 60 bytes, more than a 50-byte row holds.
    const QString pares = QStringLiteral("ÿa").repeated(20);   // a single 255 packs to two bytes
    const std::vector<Caso> casos = {
        {"sitio de 60", &ControlesAsistente::Ed_WebSite, true, web60, QStringLiteral("Dirección de sitio en Internet")},
        {"correo de 60", &ControlesAsistente::Ed_Email, true, web60, QStringLiteral("Dirección de Correo electrónico")},
        {"pieza del nombre", &ControlesAsistente::Ed_Nombre2, false, pares, QStringLiteral("Razón Social del Plantel")},
        {"número exterior largo", &ControlesAsistente::Ed_NoExt, false, web60, QStringLiteral("No. Exterior")},
        {"número exterior pegado", &ControlesAsistente::Ed_NoInt, false, QStringLiteral("0123456789").repeated(2000),
         QStringLiteral("No. Interior")},
    };
    ASSERT_EQ(web60.size(), 60);
    ASSERT_NO_FATAL_FAILURE(Entra());
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Que);
        // Back on the campus page with every field storable
        if (registrar_->Paso() == 3)
            QTest::mouseClick(ui().BB_Anterior, Qt::LeftButton);
        ASSERT_EQ(registrar_->Paso(), 2);
        LlenaPlantel(Captura{});
        if (caso.Contacto) {
            Siguiente();
            ASSERT_EQ(registrar_->Paso(), 3);
            LlenaContacto(Captura{});
        }
        QLineEdit *control = ui().*caso.Control;
        control->setText(caso.Texto);
        const int paso = registrar_->Paso();
        const std::size_t antes = guion_.Preguntas().size();
        Siguiente();
        // The page is kept and focus goes to the field named in the notice.
        EXPECT_EQ(registrar_->Paso(), paso);
        EXPECT_EQ(QApplication::focusWidget(), control);
        ASSERT_EQ(guion_.Preguntas().size(), antes + 1);
        const QString aviso = guion_.Preguntas().back().Texto;
        // The notice names the field in double quotes, using the label the user sees.
        EXPECT_TRUE(aviso.contains(QStringLiteral("\"") + caso.Campo + QStringLiteral("\""))) << aviso.toStdString();

        // The figure it gives is what does fit
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+) caracter")).match(aviso);
        ASSERT_TRUE(m.hasMatch()) << aviso.toStdString();
        const int cabe = m.captured(1).toInt();
        // The figure lies between 20 and the text's own length; cutting the text to that length
        // must let the page pass.
        EXPECT_GT(cabe, 20);
        EXPECT_LT(cabe, caso.Texto.size());
        control->setText(caso.Texto.left(cabe));
        Siguiente();
        // From the campus page one step forward (2 to 3); from the contact page two steps (3 to
        // 5).
        EXPECT_EQ(registrar_->Paso(), paso + (caso.Contacto ? 2 : 1)) << "no pasó con " << cabe << " caracteres";
        EXPECT_EQ(guion_.Preguntas().size(), antes + 1);
        // From the end page one step back reaches the contact page, and the next case steps back
        // once more.
        if (registrar_->Paso() == 5)
            QTest::mouseClick(ui().BB_Anterior, Qt::LeftButton);
    }
}

// What the capture check and the save rely on, without a database
TEST(GuardadoQueCabe, OtraClaveHaceCaberLoQueLaPrimeraNo)
{
    // A fixed seed makes the random texts the same on every run.
    std::mt19937 azar(20240611);
    // Values start at 1, so no text contains a NUL.
    std::uniform_int_distribution<int> byte(1, 255);
    int conClaveQueNoCabe = 0;
    for (int i = 0; i < 40; ++i) {
        std::string texto;
        // Odd positions get ' ' + j, which changes at every position, so there are no runs to
        // pack. Even positions get random bytes, which may need escapes.
        for (int j = 0; j < 49; ++j)   // packs to 49 (no runs), stored in 50 only without escapes
            texto += static_cast<char>(j % 2 ? ' ' + j : byte(azar));
        // Only texts whose smallest stored form is exactly 50 bytes, the limit, are useful; the
        // rest are skipped.
        if (LargoMinimoGuardado(texto) != 50)
            continue;
        // A key whose scrambled form exceeds 50 bytes shows that the choice of key matters for
        // this text.
        for (int clave = 1; clave <= 255; ++clave)
            if (ScrambleValue(texto, static_cast<std::uint8_t>(clave)).size() > 50) {
                ++conClaveQueNoCabe;
                break;
            }
        // GuardadoQueCabe must still find a form of at most 50 bytes that unscrambles back to the
        // text and contains none of the forbidden bytes.
        const std::string g = GuardadoQueCabe(texto);
        ASSERT_FALSE(g.empty()) << i;
        EXPECT_LE(g.size(), 50u);
        EXPECT_EQ(UnscrambleValue(g), texto);
        for (char b : g)
            EXPECT_TRUE(b != '\r' && b != '\0' && b != 26 && b != ' ');
    }
    // At least one of the texts needed a different key to fit.
    EXPECT_GT(conClaveQueNoCabe, 0);   // the retries were needed

    const std::string cincuentaYUno = "abcdefghij"
                                      "abcdefghij"
                                      "abcdefghij"
                                      "abcdefghij"
                                      "abcdefghij"
                                      "k";
    // 51 plain letters with no runs give 51 + 1 = 52 bytes, more than 50, so GuardadoQueCabe
    // returns an empty string.
    EXPECT_EQ(LargoMinimoGuardado(cincuentaYUno), 52u);
    EXPECT_EQ(GuardadoQueCabe(cincuentaYUno), "");
    // Ten letters give 10 + 1 = 11 bytes.
    EXPECT_EQ(LargoMinimoGuardado("abcdefghij"), 11u);
    // 200 equal letters pack into one run of 3 bytes, plus the one added byte.
    EXPECT_EQ(LargoMinimoGuardado(std::string(200, 'a')), 4u);   // one packed run
    EXPECT_FALSE(GuardadoQueCabe(std::string(200, 'a')).empty());
    EXPECT_TRUE(CabeEnValor(""));
    // A field is split into pieces of 40 padded with blanks: "abc" plus 37 blanks, then two pieces
    // of 40 blanks each, 120 characters in all.
    EXPECT_EQ(PiezasDeCampo("abc", 120),
              (std::vector<std::string>{"abc" + std::string(37, ' '), std::string(40, ' '), std::string(40, ' ')}));
}

TEST_F(Plantel, UnSitioDe45CaracteresSeGuarda)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    Captura c;
    // 45 characters, both as web site and as e-mail.
    c.WebSite = QStringLiteral("https://www.colegiojuarez.edu.mx/inscripcione");
    c.Email = c.WebSite;
    // 49 characters, one short of the Colonia box's 50.
    c.Colonia = QStringLiteral("Fraccionamiento Residencial Lomas del Valle Sur 1");
    ASSERT_EQ(c.WebSite.size(), 45);
    ASSERT_NO_FATAL_FAILURE(Termina(c));
    EXPECT_TRUE(guion_.Preguntas().empty());
    ASSERT_NO_FATAL_FAILURE(Reinicia());
    EXPECT_EQ(ui().Ed_WebSite->text(), c.WebSite);
    EXPECT_EQ(ui().Ed_Email->text(), c.WebSite);
    EXPECT_EQ(ui().Ed_Colonia->text(), c.Colonia);
}

TEST_F(Plantel, GrabaRegInstaRechazaPorSiMismoUnValorQueNoCabe)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    ASSERT_NO_FATAL_FAILURE(Termina(Captura{}));
    const Filas antes = Guardadas();
    // A complete record is 30 rows.
    ASSERT_EQ(antes.size(), 30u);

    // Written straight into the record, past the page checks; the save itself must refuse it.
    Reg_Insta.WebSite = Cp(QStringLiteral("https://www.colegiojuarez.edu.mx/inscripciones/2024/aviso.ht"));
    std::string error;
    EXPECT_FALSE(GrabaRegInsta(&error));
    // The error names the field, and the table is left with the same rows, byte for byte.
    EXPECT_NE(error.find("WebSite"), std::string::npos) << error;
    EXPECT_EQ(Guardadas(), antes);
}

TEST_F(Plantel, ConteoRegresaALaPaginaDelPlantelSiAhiEstaElCampoQueNoCabe)
{
    // Set before Entra so the connect step reads the counting switch and takes the flow where step
    // 2 is the options page.
    qputenv("TZM_CONTEOALU", "S");
    ASSERT_NO_FATAL_FAILURE(Entra());   // to the options page
    ASSERT_EQ(Reg_Parametros.CONTEOALU, 'S');
    ASSERT_EQ(registrar_->Paso(), 2);
    EXPECT_EQ(ui().Co_Pais->currentText(), QStringLiteral("MEXICO"));   // filled by the connect step
    Siguiente();                                                        // "Datos de Instalación"
    ASSERT_EQ(registrar_->Paso(), 3);
    Captura c;
    c.Nombre1 = QStringLiteral("ÿa").repeated(20);
    LlenaPlantel(c);
    Siguiente();   // no check on leaving the campus page here
    ASSERT_EQ(registrar_->Paso(), 4);
    LlenaContacto(c);
    Siguiente();   // the save checks both pages
    // The save sends the user back to the page holding the field that does not fit: the campus
    // page, now step 3, with "Anterior" disabled and focus on that field.
    EXPECT_EQ(registrar_->Paso(), 3);
    EXPECT_TRUE(ui().Pa_Datos2->isVisible());
    EXPECT_FALSE(ui().BB_Anterior->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), ui().Ed_Nombre1);
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    EXPECT_TRUE(guion_.Preguntas()[0].Texto.contains(QStringLiteral("\"Nombre del Plantel\"")));
    // The refused save stored no rows at all; the demo database has no campus record.
    EXPECT_TRUE(Guardadas().empty());

    ui().Ed_Nombre1->setText(QStringLiteral("Colegio Juárez"));
    // One click leaves the campus page, the second saves. In this flow a finished save returns to
    // step 2 with a closing notice and stores all 30 rows.
    Siguiente();
    Siguiente();
    EXPECT_EQ(registrar_->Paso(), 2);
    EXPECT_EQ(guion_.Preguntas().back().Texto, QStringLiteral(" Fin del proceso, datos actualizados ! "));
    EXPECT_EQ(Guardadas().size(), 30u);
}

// ---- A save that fails half-way ----

TEST_F(Plantel, UnaGrabacionQueFallaALaMitadDejaElRegistroAnterior)
{
    // Raises on the web address row while the switch table has a row
    Ejecuta("CREATE TABLE PRUEBA_FALLA (X INTEGER)");
    Ejecuta("CREATE EXCEPTION PRUEBA_FALLA 'falla provocada por la prueba'");
    // The trigger fires only while PRUEBA_FALLA has a row, so the first save below succeeds and
    // the later one fails at row 1110, after earlier rows were already written.
    Ejecuta("CREATE TRIGGER PRUEBA_FALLA_BI FOR CONFIGURACION BEFORE INSERT AS BEGIN "
            "IF (NEW.MODULO = 0 AND NEW.NUMEROPARAMETRO = 1110 AND EXISTS (SELECT 1 FROM PRUEBA_FALLA)) "
            "THEN EXCEPTION PRUEBA_FALLA; END");

    ASSERT_NO_FATAL_FAILURE(Entra());
    ASSERT_NO_FATAL_FAILURE(Termina(Captura{}));
    ASSERT_FALSE(registrar_->isVisible());
    const Filas antes = Guardadas();
    ASSERT_EQ(antes.size(), 30u);

    // This row arms the trigger for the next save.
    Ejecuta("INSERT INTO PRUEBA_FALLA VALUES (1)");
    ASSERT_NO_FATAL_FAILURE(Reinicia());
    Captura otro;
    otro.Nombre1 = QStringLiteral("Otro nombre que no debe quedar");
    otro.Colonia = QStringLiteral("Otra colonia");
    ASSERT_NO_FATAL_FAILURE(Termina(otro));

    EXPECT_EQ(Guardadas(), antes);   // byte for byte: not even re-scrambled
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    // The notice is the save-failure prefix, "\r", and then the engine's message, which includes
    // the exception's text.
    EXPECT_TRUE(guion_.Preguntas()[0].Texto.startsWith(kAvisoGrabar + QStringLiteral("\r")))
        << guion_.Preguntas()[0].Texto.toStdString();
    EXPECT_TRUE(guion_.Preguntas()[0].Texto.contains(QStringLiteral("falla provocada por la prueba")));
    // The window stays on the end page with what was typed, and the working record keeps it
    EXPECT_TRUE(registrar_->isVisible());
    // The window stays on the end page and the record keeps what was typed, so "Terminar" can be
    // tried again.
    EXPECT_EQ(registrar_->Paso(), 5);
    EXPECT_EQ(QuitaBlancosDer(Reg_Insta.Nombre1), Cp(otro.Nombre1));
    EXPECT_EQ(Reg_Insta.Colonia, "Otra colonia");
    // No busy cursor is left behind after the failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Once the cause is gone, "Terminar" again stores it
    Ejecuta("DELETE FROM PRUEBA_FALLA");
    // "Siguiente" on the end page is "Terminar"; with the trigger disarmed, the same record is
    // stored.
    Siguiente();
    EXPECT_FALSE(registrar_->isVisible());
    EXPECT_EQ(UnscrambleValue(Guardadas().at(1040)), "Otra colonia");
}

// The server goes away before "Terminar": nothing is stored, the notice says the connection was
// lost, the window stays with what was typed; with the server back, "Terminar" again connects
// anew and stores it
TEST_F(Plantel, ServidorCaidoAlTerminarYDeVuelta)
{
    // A relay between the wizard and the test server; without it the test is skipped.
    std::unique_ptr<prueba::Relevo> relevo(prueba::Relevo::AlServidorDePrueba());
    if (!relevo)
        GTEST_SKIP() << "solo contra el servidor de pruebas";
    ASSERT_NO_FATAL_FAILURE(Entra());
    auto parametros = base_->parametros();
    // Only the wizard's connection goes through the relay. Guardadas uses the direct parameters,
    // so it can still read while the relay is cut.
    parametros.servidor = relevo->destino(base_->archivo());
    Dm_Sistema->DB_Datos.abre(parametros);
    const Filas antes = Guardadas();
    // From here on, the wizard's connection can no longer reach the server.
    relevo->corta();
    Captura otro;
    otro.Colonia = QStringLiteral("Colonia tras el corte");
    ASSERT_NO_FATAL_FAILURE(Termina(otro));

    EXPECT_EQ(Guardadas(), antes);
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    const QString aviso = guion_.Preguntas()[0].Texto;
    EXPECT_TRUE(aviso.startsWith(kAvisoGrabar + QStringLiteral("\r"))) << aviso.toStdString();
    // The notice ends with the library's lost-connection text.
    EXPECT_TRUE(aviso.endsWith(QString::fromUtf8(bd::kAvisoConexionPerdida))) << aviso.toStdString();
    EXPECT_TRUE(registrar_->isVisible());
    EXPECT_EQ(registrar_->Paso(), 5);
    EXPECT_EQ(Reg_Insta.Colonia, "Colonia tras el corte");

    // With the relay back, the second "Terminar" has to connect anew before it stores.
    relevo->reanuda();
    Siguiente();
    EXPECT_FALSE(registrar_->isVisible());
    EXPECT_EQ(UnscrambleValue(Guardadas().at(1040)), "Colonia tras el corte");
    // Closed while the relay still exists, because this connection runs through it.
    Dm_Sistema->DB_Datos.cierra();
}

// Another station saves the campus record after this one read it (the saves do not overlap):
// "Terminar" stores nothing, says which fields the other station changed, and the pages show
// the stored record; "Terminar" again then saves over what is now shown
TEST_F(Plantel, OtraEstacionGraboElPlantelDespuesDeAbrirloNoSeSobrescribe)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    ASSERT_NO_FATAL_FAILURE(Termina(Captura{}));
    // The restart makes the wizard read the stored record; that read is the point the other
    // station's save comes after.
    ASSERT_NO_FATAL_FAILURE(Reinicia());

    // The other station's save, on a connection of its own
    {
        bd::Conexion otra;
        otra.abre(base_->parametros());
        // One prepared update run twice, storing each value in the form GuardadoQueCabe gives, as
        // a save by the program would.
        bd::Consulta q(otra, "UPDATE CONFIGURACION SET VALOR = :V WHERE MODULO = 0 AND NUMEROPARAMETRO = :N");
        for (const auto &[n, v] :
             std::vector<std::pair<int, std::string>>{{1040, "Colonia de la otra"}, {1080, "8000-0000"}}) {
            q.asigna("V", GuardadoQueCabe(v));
            q.asigna("N", n);
            q.ejecuta();
        }
    }
    // What the other station left in the table; the refused save must not change any of it.
    const Filas deLaOtra = Guardadas();

    Captura esta;
    esta.Nombre1 = QStringLiteral("Nombre de esta estación");
    ASSERT_NO_FATAL_FAILURE(Termina(esta));

    EXPECT_EQ(Guardadas(), deLaOtra) << "nothing overwritten";
    // The notice lists the changed fields by name: row 1040 is Colonia and row 1080 is Telefonos.
    EXPECT_EQ(Avisos(),
              std::vector<QString>{kAvisoGrabar + QStringLiteral("\r")
                                   + QStringLiteral("Otra estación modificó los datos del plantel después de que "
                                                    "usted los abrió (Colonia, Telefonos); no se guardó nada. "
                                                    "Se muestran los datos guardados.")});
    EXPECT_TRUE(registrar_->isVisible());
    // The pages are refilled from the stored record, including the other station's values.
    EXPECT_EQ(ui().Ed_Colonia->text(), QStringLiteral("Colonia de la otra"));
    EXPECT_EQ(ui().Ed_Telefonos->text(), QStringLiteral("8000-0000"));
    EXPECT_EQ(ui().Ed_Nombre1->text(), Captura{}.Nombre1) << "the stored name, not the refused one";

    // The second "Terminar" saves what is shown now, so the other station's values are kept.
    Siguiente();
    EXPECT_FALSE(registrar_->isVisible());
    const Filas despues = Guardadas();
    EXPECT_EQ(UnscrambleValue(despues.at(1040)), "Colonia de la otra");
    EXPECT_EQ(UnscrambleValue(despues.at(1080)), "8000-0000");
}

// The engine's message may carry the values bound to the call; the user sees the field's name
// instead, never the stored (scrambled) form nor the plain text
TEST_F(Plantel, UnErrorDelMotorAlGrabarNombraElCampoSinMostrarSuValor)
{
    Ejecuta("CREATE EXCEPTION PRUEBA_FALLA 'falla provocada por la prueba'");
    // With no switch table, the trigger fails every save at the web site row.
    Ejecuta("CREATE TRIGGER PRUEBA_FALLA_BI FOR CONFIGURACION BEFORE INSERT AS BEGIN "
            "IF (NEW.MODULO = 0 AND NEW.NUMEROPARAMETRO = 1110) THEN EXCEPTION PRUEBA_FALLA; END");
    ASSERT_NO_FATAL_FAILURE(Entra());
    // A plain value set directly in the record, so the test can check it never appears in the
    // error.
    Reg_Insta.WebSite = "www.sitio-secreto.edu.mx";
    std::string error;
    ASSERT_FALSE(GrabaRegInsta(&error));
    EXPECT_NE(error.find("WebSite"), std::string::npos) << error;
    EXPECT_NE(error.find("falla provocada por la prueba"), std::string::npos) << error;
    // Neither the bound parameter names, the value, nor the engine's "with :" list of bound values
    // may appear in the message.
    for (const char *ausente : {"P_VALOR", "P_MODULO", "sitio-secreto", "with :"})
        EXPECT_EQ(error.find(ausente), std::string::npos) << ausente << " en: " << error;
    // No byte of a scrambled form: the message is plain text
    for (unsigned char c : error)
        EXPECT_TRUE(c >= 0x20 || c == '\r' || c == '\n') << "byte " << int(c) << " en: " << error;
}

TEST_F(Plantel, UnErrorAlLeerSeMuestraYNoLlenaLasPaginas)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    // Content already in the box and in the record; a failed read must leave both as they are.
    ui().Ed_Nombre1->setText(QStringLiteral("Lo que ya había"));
    Reg_Insta.Nombre1 = "En memoria";
    MensajePer();   // the application's error handler, as after any earlier notice
    // With the wizard's connection closed, CargaDatosPlantel cannot read, returns false and posts
    // a single notice titled "Error".
    Dm_Sistema->DB_Datos.cierra();
    EXPECT_FALSE(registrar_->CargaDatosPlantel());
    EXPECT_EQ(ui().Ed_Nombre1->text(), QStringLiteral("Lo que ya había"));
    EXPECT_EQ(Reg_Insta.Nombre1, "En memoria");
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    EXPECT_EQ(guion_.Preguntas()[0].Titulo, QStringLiteral("Error"));
}

// ---- What a box takes ----

// A character the record cannot hold keeps the page, with a message that names the field and
// the characters; nothing is replaced by "?" on the way to the table
TEST_F(Plantel, CaracteresQueElRegistroNoGuardaSeRechazanNombrandoCampoYCaracteres)
{
    struct Caso {
        const char *Que;
        QLineEdit *ControlesAsistente::*Control;
        bool Contacto;
        QString Texto;
        QString Campo;
        // The message lists the rejected characters separated by blanks, in this form.
        QString Caracteres;   // as the message lists them
    };
    // Each case holds characters outside CP1252, on a campus box, a contact box or the country
    // copy; Ed_Pais counts as the field "País".
    const std::vector<Caso> casos = {
        {"ciudad polaca", &ControlesAsistente::Ed_Ciudad, false, QStringLiteral("Łódź"), QStringLiteral("Ciudad"),
         QStringLiteral("Ł ź")},
        {"nombre en chino", &ControlesAsistente::Ed_Nombre1, false, QStringLiteral("Escuela 中文"),
         QStringLiteral("Nombre del Plantel"), QStringLiteral("中 文")},
        {"emoji en el puesto", &ControlesAsistente::Ed_Puesto, true, QStringLiteral("Director 😀"),
         QStringLiteral("Puesto que desempeña"), QStringLiteral("😀")},
        {"país en la copia", &ControlesAsistente::Ed_Pais, true, QStringLiteral("Česko"), QStringLiteral("País"),
         QStringLiteral("Č")},
    };
    ASSERT_NO_FATAL_FAILURE(Entra());
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Que);
        if (registrar_->Paso() == 3)
            QTest::mouseClick(ui().BB_Anterior, Qt::LeftButton);
        ASSERT_EQ(registrar_->Paso(), 2);
        LlenaPlantel(Captura{});
        if (caso.Contacto) {
            Siguiente();
            ASSERT_EQ(registrar_->Paso(), 3);
            LlenaContacto(Captura{});
        }
        QLineEdit *control = ui().*caso.Control;
        control->setText(caso.Texto);
        const int paso = registrar_->Paso();
        const std::size_t antes = guion_.Preguntas().size();
        Siguiente();
        EXPECT_EQ(registrar_->Paso(), paso);
        EXPECT_EQ(QApplication::focusWidget(), control);
        ASSERT_EQ(guion_.Preguntas().size(), antes + 1);
        const QString aviso = guion_.Preguntas().back().Texto;
        EXPECT_TRUE(aviso.contains(QStringLiteral("\"") + caso.Campo + QStringLiteral("\""))) << aviso.toStdString();
        // Only the characters that cannot be stored are listed; accented letters that can be
        // stored are not.
        EXPECT_TRUE(aviso.contains(caso.Caracteres)) << aviso.toStdString();
    }
    // Accents, the euro sign and quotes are CP1252 and pass
    ui().Ed_Puesto->setText(QStringLiteral("Directora “General” €"));
    ui().Ed_Pais->setText(QStringLiteral("MÉXICO"));
    const std::size_t antes = guion_.Preguntas().size();
    Siguiente();
    EXPECT_EQ(registrar_->Paso(), 5);
    EXPECT_EQ(guion_.Preguntas().size(), antes);
    ui().Ch_TzmXXI->setChecked(false);
    Siguiente();
    ASSERT_FALSE(registrar_->isVisible());
    // The euro sign and curly quotes are stored as their own CP1252 bytes and come back unchanged.
    EXPECT_EQ(UnscrambleValue(Guardadas().at(1160)), Cp(QStringLiteral("Directora “General” €")));
    // No row of the stored record contains a "?" from a lossy conversion.
    for (const auto &[numero, guardado] : Guardadas())
        EXPECT_EQ(UnscrambleValue(guardado).find('?'), std::string::npos) << numero;
}

// Every box takes no more than the field it feeds, also when typed
TEST_F(Plantel, CadaCajaTieneElLargoDeSuCampo)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    // Each copy on the contact page has the same limit as its campus box; CB_DirDat and
    // Ed_AliasServer are the connect step's boxes.
    const std::vector<std::pair<QLineEdit *, int>> cajas = {
        {ui().Ed_Nombre1, 120},
        {ui().Ed_Nombre2, 120},
        {ui().Ed_Domicilio, 80},
        {ui().Ed_RefDom, 60},
        {ui().Ed_CP, 5},
        {ui().Ed_Colonia, 50},
        {ui().Ed_Municipio, 40},
        {ui().Ed_Ciudad, 50},
        {ui().Ed_Estado, 30},
        {ui().Co_Pais->lineEdit(), 50},
        {ui().Ed_Nombre_1, 120},
        {ui().Ed_Nombre_2, 120},
        {ui().Ed_Domicilio_, 80},
        {ui().Ed_RefDom2, 60},
        {ui().Ed_CP2, 5},
        {ui().Ed_Colonia2, 50},
        {ui().Ed_Municipio2, 40},
        {ui().Ed_Ciudad2, 50},
        {ui().Ed_Estado2, 30},
        {ui().Ed_Pais, 50},
        {ui().Ed_Lada, 5},
        {ui().Ed_Telefonos, 50},
        {ui().Ed_Fax, 20},
        {ui().Ed_Email, 60},
        {ui().Ed_WebSite, 60},
        {ui().Ed_Registro1, 25},
        {ui().Ed_Registro2, 25},
        {ui().Ed_Registro3, 25},
        {ui().Ed_Representante, 40},
        {ui().Ed_Puesto, 30},
        {ui().Ed_Nombre_3, 120},
        {ui().CB_DirDat->lineEdit(), 255},
        {ui().Ed_AliasServer, 40},
    };
    for (const auto &[caja, largo] : cajas) {
        // The parent's name is included so a failing copy can be told apart from its source box.
        SCOPED_TRACE(caja->objectName().toStdString() + " " + caja->parentWidget()->objectName().toStdString());
        EXPECT_EQ(caja->maxLength(), largo);
    }
    // Typed past the end
    ui().Ed_CP->clear();
    ui().Ed_CP->setFocus();
    // Seven typed digits leave five, the CP box's limit.
    QTest::keyClicks(ui().Ed_CP, QStringLiteral("6400012"));
    EXPECT_EQ(ui().Ed_CP->text(), QStringLiteral("64000"));
    // The numbers have no width of their own: their stored form is checked instead
    EXPECT_GT(ui().Ed_NoExt->maxLength(), 1000);
}

// A one-line box turns a pasted line break into a blank
TEST_F(Plantel, UnSaltoDeLineaPegadoEsUnBlanco)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    const std::vector<std::pair<QLineEdit *, QString>> cajas = {
        {ui().Ed_Nombre1, QStringLiteral("Colegio Juárez del Norte")},
        {ui().Ed_Domicilio, QStringLiteral("Colegio Juárez del Norte")},
        {ui().Co_Pais->lineEdit(), QStringLiteral("Colegio Juárez del Norte")},
    };
    for (const auto &[caja, esperado] : cajas) {
        SCOPED_TRACE(caja->objectName().toStdString());
        // The pasted text contains a CRLF, an LF and a U+2028 line separator. Each becomes one
        // blank, so "Colegio Juárez del Norte" has single blanks, and the cursor ends after the
        // text.
        QApplication::clipboard()->setText(QStringLiteral("Colegio\r\nJuárez\ndel") + QChar(0x2028)
                                           + QStringLiteral("Norte"));
        caja->clear();
        caja->setFocus();
        QTest::keySequence(caja, QKeySequence::Paste);
        EXPECT_EQ(caja->text(), esperado);
        EXPECT_EQ(caja->cursorPosition(), esperado.size());
    }
    // A pasted break in the address reaches the stored record as a blank.
    LlenaPlantel(Captura{});
    QApplication::clipboard()->setText(QStringLiteral("Av.\nConstitución"));
    ui().Ed_Domicilio->clear();
    ui().Ed_Domicilio->setFocus();
    QTest::keySequence(ui().Ed_Domicilio, QKeySequence::Paste);
    Siguiente();
    LlenaContacto(Captura{});
    Siguiente();
    ui().Ch_TzmXXI->setChecked(false);
    Siguiente();
    ASSERT_FALSE(registrar_->isVisible());
    EXPECT_EQ(QuitaBlancosDer(Reg_Insta.Domicilio), Cp(QStringLiteral("Av. Constitución")));
}

// A long value loaded into a box shows its start
TEST_F(Plantel, UnValorLargoSeMuestraDesdeSuInicio)
{
    ASSERT_NO_FATAL_FAILURE(Entra());
    Captura c;
    // A name much longer than the box's visible width, and a 39-character e-mail.
    c.Nombre1 = QStringLiteral("Instituto de Educación Media Superior y Superior del Estado de Nuevo León");
    c.Email = QStringLiteral("coordinacion.academica@colegiojuarez.mx");
    ASSERT_NO_FATAL_FAILURE(Termina(c));
    ASSERT_NO_FATAL_FAILURE(Reinicia());
    // After loading, the cursor is at position 0, so each box shows the start of its value.
    for (QLineEdit *e : {ui().Ed_Nombre1, ui().Ed_Email})
        EXPECT_EQ(e->cursorPosition(), 0) << e->objectName().toStdString();
    Siguiente();
    ASSERT_TRUE(ui().Pa_Datos3->isVisible());
    // The copy on the contact page also shows its start, and holds the whole loaded name.
    EXPECT_EQ(ui().Ed_Nombre_1->cursorPosition(), 0);
    EXPECT_EQ(ui().Ed_Nombre_1->text(), c.Nombre1);
}

}   // namespace
