// Workstation files (.VAR) and what IniciaParametros takes from them. No database.
#include "common/Scrambler.h"
#include "config/ArchivosVar.h"
#include "config/ClaveSysdba.h"
#include "config/Configuracion.h"
#include "config/Parametros.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The registry is redirected once for the whole suite into a temporary directory, while each test
// gets its own temporary start-up folder in carpeta.
class ArchivosVar : public ::testing::Test {
protected:
    // A static pointer is used so the directory lives across every test of the suite; deleting it
    // in TearDownTestSuite removes it.
    static void SetUpTestSuite()
    {
        registro_ = new QTemporaryDir();
        RedirigeRegistro(registro_->path());
    }
    static void TearDownTestSuite()
    {
        delete registro_;
        registro_ = nullptr;
    }

    // A fresh, empty start-up folder for the next case
    void NuevaCarpeta()
    {
        // Numbered subfolders give each case an empty folder, so files written by an earlier case
        // in the same test cannot affect the next one.
        const QString sub = QString::number(++carpetas_);
        ASSERT_TRUE(QDir(carpeta.path()).mkdir(sub));
        actual_ = carpeta.filePath(sub).toStdString();
    }

    void Escribe(const std::string &nombre, const std::string &contenido)
    {
        // The path comes from RutaArchivoVar, the same function the readers use, so any trimming
        // or cutting of the name applies equally to writing and reading.
        QFile f(QString::fromStdString(RutaArchivoVar(dir(), nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido.data(), static_cast<qint64>(contenido.size()));
    }

    // Until NuevaCarpeta is called, files go straight into the test's temporary folder.
    std::string dir() const { return actual_.empty() ? carpeta.path().toStdString() : actual_; }

    QTemporaryDir carpeta;
    static QTemporaryDir *registro_;

private:
    std::string actual_;
    int carpetas_ = 0;
};

QTemporaryDir *ArchivosVar::registro_ = nullptr;

struct CasoArchivo {
    const char *nombre;
    std::string contenido;
    char bandera;        // what LeeArchivoVar leaves in a field holding '?'
    std::string texto;   // what LeeArchivoVarTexto leaves in a field holding "previo"
};

// Only the first line counts, ending at CR, LF or byte 0x1A. LeeArchivoVar takes that line's first
// byte, and leading and trailing blanks are kept. An empty file or empty first line, binary
// content and an over-long line all leave both fields untouched.
const CasoArchivo CasosArchivo[] = {
    {"letra", "S", 'S', "S"},
    {"con fin de linea", "N\r\nresto", 'N', "N"},
    {"solo LF", "abc def \nresto", 'a', "abc def "},
    {"blanco primero", " S", ' ', " S"},
    {"bytes altos",
     "\xd1"
     "and\xfa",
     '\xd1',
     "\xd1"
     "and\xfa"},
    {"marca de fin", "clave\x1aresto", 'c', "clave"},
    {"vacio", "", '?', "previo"},
    {"primera linea vacia", "\r\nS", '?', "previo"},
    {"binario",
     std::string("\x7f"
                 "ELF\0\x01\x02",
                 7),
     '?', "previo"},
    {"solo marca de fin", "\x1a", '?', "previo"},
    {"linea enorme", std::string(100 * 1024, 'x'), '?', "previo"},
};

TEST_F(ArchivosVar, PrimeraLineaONada)
{
    for (const auto &c : CasosArchivo) {
        SCOPED_TRACE(c.nombre);
        // Every case reuses the name PRUEBA; opening with WriteOnly truncates the file left by the
        // previous case.
        Escribe("PRUEBA", c.contenido);
        char bandera = '?';
        std::string texto = "previo";
        LeeArchivoVar(dir(), "PRUEBA", bandera);
        LeeArchivoVarTexto(dir(), "PRUEBA", texto);
        EXPECT_EQ(bandera, c.bandera);
        EXPECT_EQ(texto, c.texto);
    }
}

// The line may be 64 KiB long and no more, whatever follows it and wherever the reading
// blocks of the file end
TEST_F(ArchivosVar, LineaDeHasta64KiB)
{
    // With the limit at 65536, a 65536-byte line is read even with no terminator, but 65537 bytes
    // are rejected. The lengths near 4096 and 8192 bytes past the limit move the line's end across
    // different block boundaries.
    const std::size_t limite = 64 * 1024;
    struct Caso {
        std::size_t largo;
        const char *fin;   // what follows the line ("" = the end of the file)
        bool leida;
    } casos[] = {
        {limite - 1, "\r\nS", true},  {limite, "", true},           {limite, "\n", true},
        {limite, "\x1a", true},       {limite + 1, "", false},      {limite + 1, "\r\n", false},
        {limite + 2, "\n", false},    {limite + 4095, "\n", false}, {limite + 4096, "\n", false},
        {limite + 4097, "\n", false}, {limite + 8192, "", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.largo) + " bytes, fin \"" + c.fin + "\"");
        const std::string linea(c.largo, 'x');
        Escribe("LARGA", linea + c.fin);
        std::string texto = "previo";
        LeeArchivoVarTexto(dir(), "LARGA", texto);
        if (c.leida)
            EXPECT_EQ(texto, linea);
        else
            EXPECT_EQ(texto, "previo") << "se leyeron " << texto.size() << " bytes";
    }
}

TEST_F(ArchivosVar, ArchivosQueNoSePuedenLeer)
{
    // Missing, a directory of that name, and a file whose reading fails
    ASSERT_TRUE(QDir(carpeta.path()).mkdir("CARPETA.VAR"));
    // The link opens but reading it fails, as reading /proc/self/mem from offset 0 does on Linux.
    // It lives in carpeta, which is dir() because NuevaCarpeta is not called in this test.
    ASSERT_TRUE(QFile::link("/proc/self/mem", carpeta.filePath("ILEGIBLE.VAR")));
    for (const char *nombre : {"NOEXISTE", "CARPETA", "ILEGIBLE"}) {
        SCOPED_TRACE(nombre);
        char bandera = '?';
        std::string texto = "previo";
        LeeArchivoVar(dir(), nombre, bandera);
        LeeArchivoVarTexto(dir(), nombre, texto);
        EXPECT_EQ(bandera, '?');
        EXPECT_EQ(texto, "previo");
    }
}

TEST_F(ArchivosVar, RutaConElNombreAcotado)
{
    // Trailing blanks of both the folder and the name are dropped, and the name is cut to 20
    // characters (here ABCDEFGHIJKLMNOPQRST) before ".VAR" is added.
    EXPECT_EQ(RutaArchivoVar("/tmp/x  ", "GRUPOALT  "), "/tmp/x/GRUPOALT.VAR");
    EXPECT_EQ(RutaArchivoVar("/tmp", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "/tmp/ABCDEFGHIJKLMNOPQRST.VAR");
    Escribe("ABCDEFGHIJKLMNOPQRST", "S");
    char bandera = 'N';
    LeeArchivoVar(dir(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", bandera);
    EXPECT_EQ(bandera, 'S');

    // A start-up directory of any length: its files are still found
    const QString larga = carpeta.filePath(QString(120, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(larga));
    QFile f(larga + "/TZM_ESTU.VAR");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("S");
    f.close();
    bandera = 'N';
    LeeArchivoVar(larga.toStdString(), "TZM_ESTU", bandera);
    EXPECT_EQ(bandera, 'S');
}

// F2 has no file in this test and is expected to be 'V'; GRUPOALT has no file either and is
// expected to be 'N'.
TEST_F(ArchivosVar, IniciaParametrosLeeLosArchivosDeLaEstacion)
{
    Escribe("TZM_ACAL", "2");
    Escribe("TZMCAMBI", "S");
    Escribe("XLSCLASE", "s");
    Escribe("LOGIN", "S\r\n");
    Escribe("TZM_SUPTZME", "N");
    Escribe("TZM_F1", "A");
    Escribe("TZM_F3", "C");
    Escribe("TZM_ESTU", "S");
    Escribe("Var_SCFICHAINS", "Ficha de Inscripción  \r\n");
    IniciaParametros(dir());
    const TParametros &r = Reg_Parametros;
    EXPECT_EQ(r.ACAL, '2');
    EXPECT_EQ(r.TZMCAMBI, 'S');
    EXPECT_EQ(r.XLSCLASE, 's');   // as written: only key values are upper-cased
    EXPECT_EQ(r.LOGIN, 'S');
    EXPECT_EQ(r.SUPTZME, 'N');
    EXPECT_EQ(r.F1, 'A');
    EXPECT_EQ(r.F2, 'V');
    EXPECT_EQ(r.F3, 'C');
    EXPECT_EQ(r.ESTU, 'S');
    // The text value keeps its trailing blanks and its non-ASCII bytes exactly as written; only
    // the CRLF ends it.
    EXPECT_EQ(r.SCFICHAINS, "Ficha de Inscripción  ");
    EXPECT_EQ(r.GRUPOALT, 'N');
}

// An environment variable with the file's name overrides the file, and its value is upper-cased
// from 'b' to 'B'. It is unset before the check so a failing assertion cannot leave it set.
TEST_F(ArchivosVar, UnaClaveDeLaEstacionGanaAlArchivo)
{
    Escribe("TZM_F2", "A");
    setenv("TZM_F2", "b", 1);
    IniciaParametros(dir());
    unsetenv("TZM_F2");
    EXPECT_EQ(Reg_Parametros.F2, 'B');
}

TEST_F(ArchivosVar, GrupoAlternativo)
{
    struct Caso {
        const char *nombre;
        const char *grupoalt;   // nullptr: no file
        const char *gruPoalt;
        char esperado;
    };
    // A GRUPOALT file holding 'S' is used as is. When that file is missing or holds 'N', the
    // GRU;POALT file is consulted, and an empty GRU;POALT leaves 'N'.
    const Caso casos[] = {
        {"N lleva a GRU;POALT", "N", "S", 'S'}, {"sin GRUPOALT", nullptr, "S", 'S'}, {"S no lo mira", "S", "X", 'S'},
        {"ninguno", nullptr, nullptr, 'N'},     {"GRU;POALT vacio", "N", "", 'N'},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        NuevaCarpeta();
        if (c.grupoalt)
            Escribe("GRUPOALT", c.grupoalt);
        if (c.gruPoalt)
            Escribe("GRU;POALT", c.gruPoalt);
        IniciaParametros(dir());
        EXPECT_EQ(Reg_Parametros.GRUPOALT, c.esperado);
    }
}

TEST_F(ArchivosVar, ClaveSysdba)
{
    // Taken before the cases because it is the expected result whenever no usable workstation file
    // supplies the key.
    const std::string configurada = ClaveSysdbaConfigurada();
    struct Caso {
        const char *nombre;
        const char *cifrada;   // nullptr: no IBPASSENC; "" : an empty IBPASSENC
        const char *plana;     // nullptr: no IBPass
        std::string esperada;
    };
    // An IBPASSENC file holds a ScrambleValue form and wins over IBPass, which is read as plain
    // text and keeps a trailing blank. An IBPASSENC file that is present but empty prevents IBPass
    // from being read and gives the configured default.
    const Caso casos[] = {
        {"IBPASSENC gana", "secreta", "otra", "secreta"},
        {"solo IBPass", nullptr, "otra clave \r\n", "otra clave "},
        {"ninguna", nullptr, nullptr, configurada},
        {"IBPASSENC vacio: IBPass no se lee", "", "otra", configurada},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        NuevaCarpeta();
        if (c.cifrada)
            Escribe("IBPASSENC", *c.cifrada ? ScrambleValue(c.cifrada) + "\r\n" : "");
        if (c.plana)
            Escribe("IBPass", c.plana);
        IniciaParametros(dir());
        EXPECT_EQ(Reg_Parametros.ClaveSysdba, c.esperada);
    }
}

TEST_F(ArchivosVar, ClaveDeFabricaComoAjuste)
{
    const std::string fabrica = ClaveSysdbaConfigurada();
    EXPECT_FALSE(fabrica.empty());
    // AjusteClaveSysdba names an environment variable that replaces the built-in default.
    // ClaveSysdbaConfigurada reads it on each call, so after unsetenv it returns the factory value
    // again.
    setenv(AjusteClaveSysdba, "de la estacion", 1);
    EXPECT_EQ(ClaveSysdbaConfigurada(), "de la estacion");
    IniciaParametros(dir());
    EXPECT_EQ(Reg_Parametros.ClaveSysdba, "de la estacion");
    unsetenv(AjusteClaveSysdba);
    EXPECT_EQ(ClaveSysdbaConfigurada(), fabrica);
}

}   // namespace
