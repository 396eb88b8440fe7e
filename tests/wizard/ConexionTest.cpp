// The connect step on real databases, driven through the wizard window: what "Conectar" shows
// and enables, the server-name box, the file dialog, the list of known databases in SERVER.TXT,
// and what Conecta leaves behind (session directories, the picture database, failures).
#include "tests/wizard/Conexion.h"

#include "common/Scrambler.h"
#include "common/Texto.h"
#include "platform/Registro.h"

#include <QFileDialog>
#include <QListView>
#include <QTimer>

#include <functional>
#include <optional>
#include <random>

namespace {

const QString kFalloConexion = QStringLiteral("Error al conectarse con la Base de Datos \r");
const char *const kClaveDialecto = "\\Software\\Borland\\DataBase Engine\\Settings\\Drivers\\IntrBase\\DB Open";

std::string Cp(const QString &Texto)
{
    return ACp1252(Texto);
}

QString Canonica(const QString &Ruta)
{
    return QFileInfo(Ruta).canonicalFilePath();
}

// ---- "Conectar" and the server name ----

TEST_F(Conexion, SinRutaPideLaRutaYNoConecta)
{
    Muestra();
    for (const QString &ruta : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(ruta.toStdString());
        Conecta(ruta);
        ui().CB_DirDat->hidePopup();
        EXPECT_TRUE(ui().CB_DirDat->hasFocus());
    }
    ASSERT_EQ(guion_.Preguntas().size(), 2u);
    for (const Pregunta &p : guion_.Preguntas()) {
        EXPECT_EQ(p.Texto, QStringLiteral(" ¡Indique la ruta de la base de datos! "));
        EXPECT_EQ(p.Titulo, QStringLiteral("Información"));
    }
    EXPECT_FALSE(dm_->Conectado());
    EXPECT_FALSE(ui().Ed_AliasServer->isEnabled());
    EXPECT_FALSE(ui().BB_Siguiente->isEnabled());
    // Nothing is written before there is a path to connect to
    EXPECT_FALSE(ExisteValorRegistro(RaizRegistro::MaquinaLocal, kClaveDialecto, "SQLDIALECT"));
}

TEST_F(Conexion, RutaBuenaAbreElNombreYAlDejarloSiguiente)
{
    Muestra();
    Conecta(Demo());
    EXPECT_TRUE(guion_.Preguntas().empty());
    EXPECT_TRUE(dm_->Conectado());
    EXPECT_EQ(LeeRegistro(RaizRegistro::MaquinaLocal, kClaveDialecto, "SQLDIALECT"), "3");
    EXPECT_TRUE(ui().Ed_AliasServer->isEnabled());
    EXPECT_TRUE(ui().Ed_AliasServer->hasFocus());
    EXPECT_GT(ui().Co_Pais->count(), 0);
    // Not before the server name has been left
    EXPECT_FALSE(ui().BB_Siguiente->isEnabled());

    // Upper-case input; ";" would split the stored line
    QTest::keyClicks(ui().Ed_AliasServer, QStringLiteral("demo;1"));
    EXPECT_EQ(ui().Ed_AliasServer->text(), QStringLiteral("DEMO1"));
    QTest::keyClick(ui().Ed_AliasServer, Qt::Key_Tab);
    EXPECT_TRUE(ui().BB_Siguiente->isEnabled());
    EXPECT_TRUE(ui().BB_Siguiente->hasFocus());
    EXPECT_EQ(registrar_->Paso(), 1);
    EXPECT_TRUE(ui().Pa_Datos1->isVisible());
}

TEST_F(Conexion, RutaErroneaMuestraElTextoDelMotorYCierraElPaso)
{
    // The embedded engine takes any password: give it one that must not show
    if (!prueba::BaseDePrueba::contraServidor())
        Reg_Parametros.ClaveSysdba = "ClaveQueNoSeMuestra";
    const QString clave = DeCp1252(Reg_Parametros.ClaveSysdba);
    Muestra();
    ConectaComo(Demo(), QStringLiteral("DEMO"));
    ASSERT_TRUE(ui().BB_Siguiente->isEnabled());

    Conecta(Servidor(carpeta_.filePath(QStringLiteral("no/existe/PLANTEL.FDB"))));
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    const QString texto = guion_.Preguntas()[0].Texto;
    ASSERT_TRUE(texto.startsWith(kFalloConexion)) << texto.toStdString();
    const QString motor = texto.mid(kFalloConexion.size());
    // The engine's own text, which names the file it could not open
    EXPECT_TRUE(motor.contains(QStringLiteral("PLANTEL.FDB"))) << motor.toStdString();
    EXPECT_FALSE(texto.contains(clave)) << texto.toStdString();
    EXPECT_FALSE(dm_->Conectado());
    EXPECT_FALSE(dm_->DB_Datos.conectada());
    EXPECT_FALSE(ui().BB_Siguiente->isEnabled());
    EXPECT_TRUE(ui().CB_DirDat->hasFocus());
    EXPECT_EQ(registrar_->Paso(), 1);

    // The box stays enabled after the earlier success, but leaving it does not lead on to
    // pages that need the connection
    ASSERT_TRUE(ui().Ed_AliasServer->isEnabled());
    ui().Ed_AliasServer->setFocus();
    QTest::keyClick(ui().Ed_AliasServer, Qt::Key_Tab);
    EXPECT_FALSE(ui().BB_Siguiente->isEnabled());
}

TEST_F(Conexion, RutaConAcentosLlegaAlMotor)
{
    // The folder must be reachable by the server leg's own user as well
    const QString carpeta = DeCp1252(base_->carpeta()) + QStringLiteral("/Año Escolar");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    QFile::setPermissions(carpeta,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QString archivo = carpeta + QStringLiteral("/PLANTEL.FDB");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(base_->archivo()), archivo));
    QFile::setPermissions(
        archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::WriteOther);
    Muestra();
    // Through a server as well: the layer reads file names as UTF-8 whatever the locale, and a
    // server in a UTF-8 locale opens them
    Conecta(Servidor(archivo));
    EXPECT_TRUE(guion_.Preguntas().empty()) << Textos().front().toStdString();
    EXPECT_TRUE(dm_->Conectado());
}

// ---- The file dialog ----

QStringList Listados(QFileDialog *Dialogo)
{
    QStringList nombres;
    auto *lista = Dialogo->findChild<QListView *>(QStringLiteral("listView"));
    if (!lista || !lista->model())
        return nombres;
    const QModelIndex raiz = lista->rootIndex();
    for (int i = 0; i < lista->model()->rowCount(raiz); ++i)
        nombres << lista->model()->index(i, 0, raiz).data().toString();
    nombres.sort();
    return nombres;
}

TEST_F(Conexion, DialogoDeArchivoSinDistinguirMayusculasYConSuCarpetaComoActual)
{
    const QString datos = carpeta_.filePath(QStringLiteral("datos"));
    ASSERT_TRUE(QDir().mkpath(datos));
    for (const char *nombre : {"a.gdb", "B.GDB", "c.EdB", "d.txt", "e.fdb"}) {
        QFile f(QDir(datos).filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Muestra();
    // The dialog opens in the folder of the path in the box
    ui().CB_DirDat->setEditText(QDir(datos).filePath(QStringLiteral("otra.gdb")));

    QString titulo, sufijo, nombreObjeto;
    QStringList filtros, conFdb, conGdb, conEdb;
    bool visto = false;
    QTimer sondeo;
    sondeo.setInterval(20);
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        sondeo.stop();
        visto = true;
        titulo = d->windowTitle();
        sufijo = d->defaultSuffix();
        nombreObjeto = d->objectName();
        filtros = d->nameFilters();
        // The first filter is the one shown at first
        Espera([&] { return Listados(d).size() == 1; });
        conFdb = Listados(d);
        d->selectNameFilter(filtros.value(1));
        Espera([&] { return Listados(d) != conFdb; });
        conEdb = Listados(d);
        d->selectNameFilter(filtros.value(2));
        Espera([&] { return Listados(d).size() >= 2; });
        conGdb = Listados(d);
        // Typed in the name box, as a user would
        if (auto *nombre = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nombre->setText(QStringLiteral("B.GDB"));
        QMetaObject::invokeMethod(d, "accept");
        if (d->isVisible())
            d->reject();   // a failure below, not a test that never ends
    });
    sondeo.start();
    QTest::mouseClick(ui().Button1, Qt::LeftButton);

    ASSERT_TRUE(visto);
    EXPECT_EQ(nombreObjeto, QStringLiteral("OpenDialog1"));
    EXPECT_EQ(titulo, QStringLiteral("Ruta del Archivo GDB"));
    EXPECT_EQ(
        filtros,
        QStringList({QStringLiteral("Base de datos FireBird (*.FDB)"), QStringLiteral("Base de datos FireBird (*.EDB)"),
                     QStringLiteral("Base de datos Interbase (*.GDB)")}));
    EXPECT_EQ(sufijo, QStringLiteral("GDB"));
    EXPECT_EQ(conGdb, QStringList({QStringLiteral("B.GDB"), QStringLiteral("a.gdb")}));
    EXPECT_EQ(conFdb, QStringList({QStringLiteral("e.fdb")}));
    EXPECT_EQ(conEdb, QStringList({QStringLiteral("c.EdB")}));
    EXPECT_EQ(Canonica(ui().CB_DirDat->currentText()), Canonica(QDir(datos).filePath(QStringLiteral("B.GDB"))));
    EXPECT_EQ(Canonica(QDir::currentPath()), Canonica(datos));

    // The next connection takes its network control directory from the picked file's folder
    Conecta(Demo());
    ASSERT_TRUE(dm_->Conectado());
    EXPECT_EQ(Canonica(DeCp1252(dm_->DirectorioRed)), Canonica(carpeta_.filePath(QStringLiteral("TZMRED"))));
}

TEST_F(Conexion, DialogoDeArchivoCanceladoNoCambiaNada)
{
    Muestra();
    ui().CB_DirDat->setEditText(QStringLiteral("/ruta/escrita.gdb"));
    const QString actual = QDir::currentPath();
    QTimer sondeo;
    sondeo.setInterval(20);
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            sondeo.stop();
            d->reject();
        }
    });
    sondeo.start();
    QTest::mouseClick(ui().Button1, Qt::LeftButton);
    EXPECT_EQ(ui().CB_DirDat->currentText(), QStringLiteral("/ruta/escrita.gdb"));
    EXPECT_EQ(QDir::currentPath(), actual);
}

// ---- SERVER.TXT ----

void EscribeLineas(const QString &Archivo, const std::vector<std::string> &Lineas)
{
    QFile f(Archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const std::string &l : Lineas)
        f.write(QByteArray::fromStdString(ScrambleValue(l) + "\r\n"));
}

TEST_F(Conexion, ElegirLaTerceraRutaDaElTercerNombre)
{
    EscribeLineas(ArchivoServidores(), {"UNO;/datos/uno.fdb", "DOS;/datos/dos.fdb", "TRES;servidor:/datos/tres.fdb"});
    Muestra();
    ASSERT_EQ(ui().CB_DirDat->count(), 3);
    EXPECT_EQ(ui().CB_DirDat->itemText(1), QStringLiteral("/datos/dos.fdb"));
    EXPECT_EQ(ui().CB_DirDat->completer(), nullptr);
    // Listing the paths leaves the box as it was
    EXPECT_EQ(ui().CB_DirDat->currentText(), QString());
    // The names are kept out of sight: no other list or grid shows on the page
    for (QWidget *w : ui().Pa_Datos1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(w->isHidden() && (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractItemView *>(w)))
            << w->objectName().toStdString();
    EligeRuta(2);
    EXPECT_EQ(ui().CB_DirDat->currentText(), QStringLiteral("servidor:/datos/tres.fdb"));
    EXPECT_EQ(ui().Ed_AliasServer->text(), QStringLiteral("TRES"));
    EligeRuta(0);
    EXPECT_EQ(ui().Ed_AliasServer->text(), QStringLiteral("UNO"));
}

// Enter on a path typed in the box is not a pick from the list: the server name typed stays
TEST_F(Conexion, EnterEnLaRutaEscritaNoCambiaElNombreDelServidor)
{
    EscribeLineas(ArchivoServidores(), {"UNO;" + base_->servidor(), "DOS;/datos/dos.fdb"});
    Muestra();
    ConectaComo(Demo(), QStringLiteral("NUEVO"));
    ASSERT_EQ(ui().Ed_AliasServer->text(), QStringLiteral("NUEVO"));
    ui().CB_DirDat->setFocus();
    ui().CB_DirDat->lineEdit()->selectAll();
    QTest::keyClicks(ui().CB_DirDat, Demo());
    QTest::keyClick(ui().CB_DirDat, Qt::Key_Return);
    EXPECT_EQ(ui().CB_DirDat->currentText(), Demo());
    EXPECT_EQ(ui().Ed_AliasServer->text(), QStringLiteral("NUEVO"));
    EXPECT_TRUE(ui().BB_Conectar->hasFocus());
    // Nor is leaving the box for "Conectar"
    QTest::mouseClick(ui().BB_Conectar, Qt::LeftButton);
    EXPECT_EQ(ui().Ed_AliasServer->text(), QStringLiteral("NUEVO"));
    // A pick from the list still names its server
    EligeRuta(1);
    EXPECT_EQ(ui().Ed_AliasServer->text(), QStringLiteral("DOS"));
}

// What the list holds after connecting to the demo database under a name and moving on.
// Lines are the texts before scrambling; "@" stands for the path of the demo database.
struct CasoLista {
    const char *nombre;
    std::optional<std::vector<std::string>> antes;   // no file when empty
    const char *escrito;                             // typed in the server-name box
    std::vector<EntradaServidor> despues;
};

std::vector<std::string> Numeradas(int Cuantas)
{
    std::vector<std::string> l;
    for (int i = 1; i <= Cuantas; ++i)
        l.push_back("E" + std::to_string(i) + ";/datos/e" + std::to_string(i) + ".fdb");
    return l;
}

std::vector<EntradaServidor> EntradasNumeradas(int Cuantas)
{
    std::vector<EntradaServidor> e;
    for (const std::string &l : Numeradas(Cuantas))
        e.push_back(SeparaEntradaServidor(l));
    return e;
}

std::vector<EntradaServidor> Mas(std::vector<EntradaServidor> Lista, EntradaServidor Otra)
{
    Lista.push_back(std::move(Otra));
    return Lista;
}

const CasoLista kCasosLista[] = {
    {"SinArchivoSeCreaConLaEntrada", std::nullopt, "demo", {{"DEMO", "@"}}},
    {"NombreNuevoAlFinal",
     std::vector<std::string>{"A;/x.fdb", "B;/y.fdb"},
     "c",
     {{"A", "/x.fdb"}, {"B", "/y.fdb"}, {"C", "@"}}},
    {"MismoNombreSinDistinguirMayusculas",
     std::vector<std::string>{"demo;/viejo.fdb", "B;/y.fdb"},
     "DEMO",
     {{"demo", "@"}, {"B", "/y.fdb"}}},
    {"CadaFilaDelMismoNombre", std::vector<std::string>{"A;/x.fdb", "a;/y.fdb"}, "a", {{"A", "@"}, {"a", "@"}}},
    {"NombreVacioNoRegistraNada", std::vector<std::string>{"A;/x.fdb"}, "", {{"A", "/x.fdb"}}},
    {"LineaSinPuntoYComa",
     std::vector<std::string>{"SOLO", "B;/y.fdb"},
     "nuevo",
     {{"SOLO", ""}, {"B", "/y.fdb"}, {"NUEVO", "@"}}},
    {"CamposDeMasSeIgnoran", std::vector<std::string>{"A;/x.fdb;resto"}, "b", {{"A", "/x.fdb"}, {"B", "@"}}},
    {"LineaSinNombreNoCortaLaLista",
     std::vector<std::string>{"A;/x.fdb", ";/huerfana.fdb", "", "B;/y.fdb"},
     "c",
     {{"A", "/x.fdb"}, {"B", "/y.fdb"}, {"C", "@"}}},
    {"MasDe99LineasSeConservan", Numeradas(120), "nuevo", Mas(EntradasNumeradas(120), {"NUEVO", "@"})},
    {"LaLinea99SeActualiza", Numeradas(120), "E99",
     [] {
         auto e = EntradasNumeradas(120);
         e[98].ruta = "@";
         return e;
     }()},
};

class ListaServidores : public Conexion, public ::testing::WithParamInterface<CasoLista> {};

TEST_P(ListaServidores, AlPasarALosDatosDelPlantel)
{
    const CasoLista &caso = GetParam();
    if (caso.antes)
        EscribeLineas(ArchivoServidores(), *caso.antes);
    Muestra();
    ConectaComo(Demo(), QString::fromLatin1(caso.escrito));
    QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
    ASSERT_TRUE(guion_.Preguntas().empty()) << guion_.Preguntas()[0].Texto.toStdString();
    ASSERT_EQ(registrar_->Paso(), 2);

    std::vector<EntradaServidor> esperadas = caso.despues;
    for (EntradaServidor &e : esperadas)
        if (e.ruta == "@")
            e.ruta = base_->servidor();
    EXPECT_EQ(Servidores(), esperadas);
    // Lines end in CR LF, one per entry
    QFile f(ArchivoServidores());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray crudo = f.readAll();
    EXPECT_EQ(crudo.count("\r\n"), static_cast<qsizetype>(esperadas.size()));
    EXPECT_TRUE(crudo.isEmpty() || crudo.endsWith("\r\n"));
    // Nothing is left beside it from the write
    EXPECT_EQ(QDir(programa_).entryList(QDir::Files), QStringList{QStringLiteral("SERVER.TXT")});
}

INSTANTIATE_TEST_SUITE_P(Casos, ListaServidores, ::testing::ValuesIn(kCasosLista),
                         [](const ::testing::TestParamInfo<CasoLista> &i) { return std::string(i.param.nombre); });

TEST_F(Conexion, DosConexionesConElMismoNombreDejanUnaEntrada)
{
    const auto otra = OtraBase("N");
    Muestra();
    ConectaComo(Demo(), QStringLiteral("plantel"));
    QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
    ASSERT_EQ(registrar_->Paso(), 2);
    QTest::mouseClick(ui().BB_Anterior, Qt::LeftButton);
    ASSERT_EQ(registrar_->Paso(), 1);
    ui().Ed_AliasServer->clear();
    ConectaComo(DeCp1252(otra->servidor()), QStringLiteral("Plantel"));
    QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
    ASSERT_EQ(registrar_->Paso(), 2);
    EXPECT_EQ(Servidores(), (std::vector<EntradaServidor>{{"PLANTEL", otra->servidor()}}));
}

// Whatever the file holds, reading it gives entries (maybe odd ones), and the next write
// gives a readable list with the new entry.
TEST_F(Conexion, ArchivoDanadoNuncaTruenaYSeReescribeLegible)
{
    std::mt19937 azar(7);
    QByteArray aleatorio(4096, '\0');
    for (char &c : aleatorio)
        c = static_cast<char>(azar() & 0xFF);
    QByteArray todos;
    for (int i = 0; i < 1024; ++i)
        todos.append(static_cast<char>(i & 0xFF));
    const QByteArray sinCr = QByteArray::fromStdString(ScrambleValue("LF;/solo/lf.fdb") + "\n"
                                                       + ScrambleValue("OTRA;/otra.fdb") + "\n");
    const struct {
        const char *nombre;
        QByteArray contenido;
    } casos[] = {
        {"bytes al azar", aleatorio},
        {"todos los bytes", todos},
        {"solo saltos de linea", QByteArray("\r\n\r\n\n\r\r\n")},
        {"vacio", QByteArray()},
        {"una linea de un mega", QByteArray(1 << 20, 'x')},
        {"cortado a media linea", QByteArray::fromStdString(ScrambleValue("A;/x.fdb")).left(3)},
        {"lineas con LF solo", sinCr},
    };
    Muestra();
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EscribeCrudo(caso.contenido);
        Pagina().CargaServidores();
        // One path in the list for every named entry of the file
        long nombradas = 0;
        for (const EntradaServidor &e : Servidores())
            nombradas += QuitaBlancosDer(e.nombre).empty() ? 0 : 1;
        EXPECT_EQ(ui().CB_DirDat->count(), nombradas);
        ui().CB_DirDat->setEditText(QStringLiteral("/nueva/ruta.fdb"));
        ui().Ed_AliasServer->setText(QStringLiteral("NUEVO"));
        Pagina().GuardaServidores();
        const auto leidas = Servidores();
        ASSERT_FALSE(leidas.empty());
        EXPECT_EQ(leidas.back(), (EntradaServidor{"NUEVO", "/nueva/ruta.fdb"}));
        for (const EntradaServidor &e : leidas)
            EXPECT_FALSE(QuitaBlancosDer(e.nombre).empty());
    }
    EXPECT_TRUE(guion_.Preguntas().empty());
    // A file edited elsewhere with bare line feeds still reads as its entries
    EscribeCrudo(sinCr);
    Pagina().CargaServidores();
    EXPECT_EQ(ui().CB_DirDat->itemText(1), QStringLiteral("/otra.fdb"));
    EligeRuta(0);
    EXPECT_EQ(ui().Ed_AliasServer->text(), QStringLiteral("LF"));
}

// A list that cannot be read is reported, and neither the first page nor the way on suffer
TEST_F(Conexion, ArchivoIlegibleSeAvisaYElAsistenteSigue)
{
    ASSERT_TRUE(QDir().mkpath(ArchivoServidores()));   // a folder where the file should be
    guion_.Responde(1);
    Muestra();
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    EXPECT_EQ(guion_.Preguntas()[0].Titulo, QStringLiteral("Error"));
    EXPECT_TRUE(guion_.Preguntas()[0].Texto.contains(QStringLiteral("SERVER.TXT")));
    EXPECT_EQ(ui().Label1->text(), QStringLiteral("Directorio de datos del Plantel"));
    EXPECT_FALSE(ui().BB_Anterior->isEnabled());
    EXPECT_FALSE(ui().BB_Siguiente->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ConectaComo(Demo(), QStringLiteral("DEMO"));
    QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
    ASSERT_EQ(guion_.Preguntas().size(), 2u);
    EXPECT_EQ(guion_.Preguntas()[1].Titulo, QStringLiteral("Error"));
    EXPECT_EQ(registrar_->Paso(), 2);
    EXPECT_TRUE(ui().Pa_Datos2->isVisible());
}

// ---- Conecta: the session's directories, the loads, the picture database ----

TEST(RutaRed, CambiaLoUltimoPorTzmred)
{
    const struct {
        const char *ruta, *esperada;
    } casos[] = {
        {"/opt/AppRed", "/opt/TZMRED"}, {"/Red", "/TZMRED"}, {"Red", "TZMRED"}, {"", "TZMRED"},
        {"/a/b/", "/a/b/TZMRED"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RutaRed(c.ruta), c.esperada) << c.ruta;
}

TEST_F(Conexion, DirectorioDeControlDeRed)
{
    // TZM_NDR is "A" until a database says otherwise; the demo database says "N"
    const struct {
        const char *carpeta;
        bool conRed;
        const char *esperado;
    } casos[] = {
        {"ConRed", true, "ConRedRed"},
        {"SinRed", false, "TZMRED"},
    };
    Muestra();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.carpeta);
        const QString carpeta = carpeta_.filePath(QString::fromLatin1(c.carpeta));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        if (c.conRed) {
            ASSERT_TRUE(QDir().mkpath(carpeta + QStringLiteral("Red")));
        }
        ASSERT_TRUE(QDir::setCurrent(carpeta));
        QDir(carpeta_.filePath(QStringLiteral("TZMRED"))).removeRecursively();
        Reg_Parametros.NDR = 'A';
        Conecta(Demo());
        ASSERT_TRUE(dm_->Conectado());
        EXPECT_EQ(dm_->DirectorioRed, Cp(carpeta_.filePath(QString::fromLatin1(c.esperado))));
        EXPECT_TRUE(QFileInfo(DeCp1252(dm_->DirectorioRed)).isDir());
        EXPECT_EQ(QFileInfo::exists(carpeta_.filePath(QStringLiteral("TZMRED"))), !c.conRed);
        EXPECT_EQ(Reg_Parametros.NDR, 'N');
    }
    // With "N" the directory is left as it was, and nothing is created
    const std::string antes = dm_->DirectorioRed;
    QDir(carpeta_.filePath(QStringLiteral("TZMRED"))).removeRecursively();
    Conecta(Demo());
    ASSERT_TRUE(dm_->Conectado());
    EXPECT_EQ(dm_->DirectorioRed, antes);
    EXPECT_FALSE(QFileInfo::exists(carpeta_.filePath(QStringLiteral("TZMRED"))));
    EXPECT_TRUE(guion_.Preguntas().empty());
}

TEST_F(Conexion, CadaConexionCreaSuDirectorioPrivado)
{
    Muestra();
    Conecta(Demo());
    ASSERT_TRUE(dm_->Conectado());
    const std::string primero = dm_->DirPrivado;
    const std::string sesion = dm_->DirectorioSesion;
    Conecta(Demo());
    ASSERT_TRUE(dm_->Conectado());
    EXPECT_NE(dm_->DirPrivado, primero);
    EXPECT_NE(dm_->DirectorioSesion, sesion);
    EXPECT_EQ(dm_->DirectorioSesion, UneRuta(DirTrabajo2, dm_->DirPrivado));
    QStringList esperados{QString::fromStdString(primero), QString::fromStdString(dm_->DirPrivado)};
    esperados.sort();
    EXPECT_EQ(QDir(QFile::decodeName(DirTrabajo2.c_str())).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              esperados);
}

TEST_F(Conexion, BaseDeFotos)
{
    Muestra();
    // Missing: the whole connection fails, although the campus database had opened
    Entorno("TZM_RUTAGDBFOTOS", Servidor(carpeta_.filePath(QStringLiteral("FOTOS.FDB"))));
    Conecta(Demo());
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    EXPECT_TRUE(guion_.Preguntas()[0].Texto.startsWith(kFalloConexion));
    EXPECT_TRUE(guion_.Preguntas()[0].Texto.contains(QStringLiteral("FOTOS.FDB")));
    EXPECT_FALSE(dm_->Conectado());
    EXPECT_FALSE(dm_->DB_Datos.conectada());
    EXPECT_FALSE(dm_->DB_DatosFotos.conectada());
    EXPECT_FALSE(ui().Ed_AliasServer->isEnabled());

    // Present: both are open. The parameter load turns the value to upper case, so only a
    // name that upper case leaves alone can be opened: one relative to the current folder,
    // which only the embedded engine resolves against this process's folder.
    if (prueba::BaseDePrueba::contraServidor())
        return;
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(base_->archivo()), QDir(programa_).filePath(QStringLiteral("FOTOS.FDB"))));
    Entorno("TZM_RUTAGDBFOTOS", QStringLiteral("FOTOS.FDB"));
    Conecta(Demo());
    EXPECT_EQ(guion_.Preguntas().size(), 1u) << Textos().back().toStdString();
    EXPECT_TRUE(dm_->Conectado());
    EXPECT_TRUE(dm_->DB_DatosFotos.conectada());
    EXPECT_TRUE(ui().Ed_AliasServer->isEnabled());
}

TEST_F(Conexion, RecinvfQueNoEsFechaHaceFallarLaConexion)
{
    {
        bd::Conexion c;
        c.abre(base_->parametros());
        bd::Consulta(c, "INSERT INTO CONFIGURACION VALUES (1, 0, 302, 'RECINVF', 'ab/cd/efgh')").ejecuta();
    }
    Muestra();
    Conecta(Demo());
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    const QString texto = guion_.Preguntas()[0].Texto;
    EXPECT_TRUE(texto.startsWith(kFalloConexion));
    EXPECT_TRUE(texto.contains(QStringLiteral("RECINVF"))) << texto.toStdString();
    EXPECT_FALSE(dm_->Conectado());
    EXPECT_FALSE(dm_->DB_Datos.conectada());
    EXPECT_FALSE(ui().Ed_AliasServer->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A ";" in the path would cut the line at the next read: the entry is refused with a message,
// and the connection and the way on are not affected
TEST_F(Conexion, RutaConPuntoYComaConectaPeroNoSeGuardaEnLaLista)
{
    const QString carpeta = DeCp1252(base_->carpeta()) + QStringLiteral("/ciclo;2024");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    QFile::setPermissions(carpeta,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QString archivo = carpeta + QStringLiteral("/PLANTEL.FDB");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(base_->archivo()), archivo));
    QFile::setPermissions(
        archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::WriteOther);
    EscribeLineas(ArchivoServidores(), {"A;/x.fdb"});
    Muestra();
    ConectaComo(Servidor(archivo), QStringLiteral("CICLO"));
    ASSERT_TRUE(guion_.Preguntas().empty()) << Textos().front().toStdString();
    ASSERT_TRUE(dm_->Conectado());
    QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
    EXPECT_EQ(registrar_->Paso(), 2);
    EXPECT_TRUE(ui().Pa_Datos2->isVisible());
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    EXPECT_TRUE(Textos()[0].contains(QStringLiteral("\";\""))) << Textos()[0].toStdString();
    EXPECT_TRUE(Textos()[0].contains(QStringLiteral("SERVER.TXT"))) << Textos()[0].toStdString();
    EXPECT_EQ(Servidores(), (std::vector<EntradaServidor>{{"A", "/x.fdb"}}));

    // Writing the list refuses such an entry by itself, and leaves the file as it was
    EXPECT_THROW(EscribeArchivoServidores(ArchivoServidores(), {{"A", "/x.fdb"}, {"B", "/a;b.fdb"}}),
                 std::invalid_argument);
    EXPECT_THROW(EscribeArchivoServidores(ArchivoServidores(), {{"B;C", "/b.fdb"}}), std::invalid_argument);
    EXPECT_EQ(Servidores(), (std::vector<EntradaServidor>{{"A", "/x.fdb"}}));
}

// A path the engine cannot be given in CP1252 is refused before connecting
TEST_F(Conexion, RutaConCaracteresFueraDeCp1252NoConecta)
{
    Muestra();
    Conecta(Servidor(carpeta_.filePath(QStringLiteral("Łódź/PLANTEL.FDB"))));
    ASSERT_EQ(guion_.Preguntas().size(), 1u);
    EXPECT_EQ(Textos()[0], QStringLiteral("La ruta de la base de datos tiene caracteres que no se pueden usar: Ł ź"));
    EXPECT_FALSE(dm_->Conectado());
    EXPECT_FALSE(ui().Ed_AliasServer->isEnabled());
    EXPECT_TRUE(ui().CB_DirDat->hasFocus());
}

}   // namespace
