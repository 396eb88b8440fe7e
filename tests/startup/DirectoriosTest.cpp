/*
 * Checks how the start-up data module picks and manages its working folders, against real folders
 * under the fixture's temporary path. The DirTemp tests write a DirTemp.txt into the current
 * folder, set the station, call ObtenDirectoriosTrabajo and compare DirTrabajo1 and DirTrabajo2
 * with the expected base plus QUENDAT1 or QUENDAT2. The Limpieza tests plant aged sub-folders
 * under QUENDAT2 and move the module's Reloj to decide which ones LimpiaDirectorio empties or
 * removes. The Privado tests drive CreaDirectorioPrivado and BorraDirectorioPrivado, scripting
 * GeneraNombre to control which names collide.
 */
#include "Principal.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

#include <set>
#include <stdexcept>
#include <unistd.h>

namespace {

// ---- DirTemp.txt ----------------------------------------------------------------------

struct CasoDirTemp {
    const char *que;
    // Copied into the global Estacion before each call; the empty station case expects the DEFAULT
    // entry to decide even though a 07 line exists.
    const char *estacion;
    QByteArray contenido;   // "{T}" stands for the temporary folder; nullptr-like empty: no file
    // When false no DirTemp.txt is written at all, so an empty contenido with true is a genuinely
    // empty file, a separate case.
    bool hayArchivo;
    const char *base;   // expected base: "{T}/..." or "" for the system temporary folder
};

class DirTemp : public Arranque {
protected:
    // Only these four folders exist, so a path such as {T}/no or {T}/tampoco in a case stands for
    // a missing folder.
    void SetUp() override
    {
        Arranque::SetUp();
        for (const char *d : {"estacion", "defecto", "Cañada", "日本"})
            ASSERT_TRUE(QDir(tmp_.path()).mkdir(QString::fromUtf8(d)));
    }
};

TEST_F(DirTemp, BaseDeLosDirectoriosDeTrabajo)
{
    // Example: in "estacion inexistente, DEFAULT existe" the 07 line names {T}/no, which SetUp
    // never made, so the expected base falls through to {T}/defecto; when neither entry's folder
    // exists, the expected base is empty, meaning the user's temporary folder.
    const CasoDirTemp casos[] = {
        {"sin archivo", "07", "", false, ""},
        {"entrada de la estacion", "07", "07={T}/estacion\nDEFAULT={T}/defecto\n", true, "{T}/estacion"},
        {"estacion inexistente, DEFAULT existe", "07", "07={T}/no\nDEFAULT={T}/defecto\n", true, "{T}/defecto"},
        {"sin entrada de la estacion", "07", "08={T}/estacion\nDEFAULT={T}/defecto\n", true, "{T}/defecto"},
        {"ambas inexistentes", "07", "07={T}/no\nDEFAULT={T}/tampoco\n", true, ""},
        {"solo DEFAULT inexistente", "07", "DEFAULT={T}/tampoco\n", true, ""},
        {"archivo vacio", "07", "", true, ""},
        {"estacion vacia: decide DEFAULT", "", "07={T}/estacion\nDEFAULT={T}/defecto\n", true, "{T}/defecto"},
        {"base con separador final", "07", "07={T}/estacion/\n", true, "{T}/estacion/"},
        {"la raiz", "07", "07=/\n", true, "/"},
        {"nombres sin mayusculas, CRLF", "ab", "AB={T}/estacion\r\ndefault={T}/defecto\r\n", true, "{T}/estacion"},
        {"la primera entrada gana", "07", "07={T}/estacion\n07={T}/defecto\n", true, "{T}/estacion"},
        {"lineas ajenas", "07", "# notas\n\nsin igual\n07={T}/estacion\n", true, "{T}/estacion"},
        {"ruta UTF-8", "07", "07={T}/Cañada\n", true, "{T}/Cañada"},
        {"ruta CP1252", "07",
         "07={T}/Ca\xF1"
         "ada\n",
         true, "{T}/Cañada"},
        {"ruta con letras fuera de CP1252", "07", "07={T}/日本\n", true, "{T}/日本"},
        {"valor con blancos no es la carpeta", "07", "07 = {T}/estacion\nDEFAULT={T}/defecto\n", true, "{T}/defecto"},
    };
    TDm_Sistema dm;
    ASSERT_TRUE(QDir::setCurrent(tmp_.path()));   // creation moved to the program folder
    const QByteArray t = tmp_.path().toUtf8();
    for (const auto &c : casos) {
        // Cleared each round so that a case with no file cannot see the previous case's
        // DirTemp.txt.
        QFile::remove("DirTemp.txt");
        if (c.hayArchivo) {
            QFile f("DirTemp.txt");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Copied first because replace works in place and the case is const; every {T} becomes
            // the real temporary path.
            f.write(QByteArray(c.contenido).replace("{T}", t));
        }
        Estacion = c.estacion;
        dm.ObtenDirectoriosTrabajo();

        QString base = QString::fromUtf8(c.base).replace("{T}", tmp_.path());
        // An empty expected base means the user's temporary folder, the same fallback the module
        // is expected to use.
        if (base.isEmpty())
            base = CarpetaTemporalUsuario();
        // A slash is added only when missing, so "{T}/estacion/" and "/" expect
        // "{T}/estacion/QUENDAT1" and "/QUENDAT1", with no doubled separator.
        if (!base.endsWith('/'))
            base += '/';
        // DirTrabajo1 is a std::string in the local file-name encoding; decodeName turns it back
        // into a QString so non-ASCII folders compare correctly.
        EXPECT_EQ(QFile::decodeName(DirTrabajo1.c_str()), base + "QUENDAT1") << c.que;
        EXPECT_EQ(QFile::decodeName(DirTrabajo2.c_str()), base + "QUENDAT2") << c.que;
    }
}

// A folder whose name CP1252 cannot hold goes from DirTemp.txt to the created folders intact
TEST_F(DirTemp, CarpetaFueraDeCp1252)
{
    TDm_Sistema dm;
    ASSERT_TRUE(QDir::setCurrent(tmp_.path()));
    QFile f("DirTemp.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is written as UTF-8, so the 日本 folder must survive reading, choosing and creating
    // without passing through CP1252.
    f.write("DEFAULT=" + tmp_.path().toUtf8() + "/日本\n");
    f.close();
    dm.ObtenDirectoriosTrabajo();
    ASSERT_TRUE(dm.CreaDirectorioPrivado());
    EXPECT_TRUE(QFileInfo(tmp_.path() + "/日本/QUENDAT1").isDir());
    EXPECT_TRUE(QFileInfo(tmp_.path() + "/日本/QUENDAT2/" + QString::fromStdString(dm.DirPrivado)).isDir());
    // The private folder is still empty here, so removing it is expected to succeed.
    dm.BorraDirectorioPrivado();
    EXPECT_FALSE(QFileInfo::exists(tmp_.path() + "/日本/QUENDAT2/" + QString::fromStdString(dm.DirPrivado)));
}

TEST_F(DirTemp, IlegibleEsUnError)
{
    TDm_Sistema dm;
    ASSERT_TRUE(QDir::setCurrent(tmp_.path()));
    // A sentinel value: after a failed read DirTrabajo1 must still hold it, so a failure is
    // expected to leave the old folders in place.
    DirTrabajo1 = "/antes/QUENDAT1";
    ASSERT_TRUE(QDir(tmp_.path()).mkdir("DirTemp.txt"));   // there, but not a readable file
    EXPECT_THROW(dm.ObtenDirectoriosTrabajo(), std::runtime_error);
    EXPECT_EQ(DirTrabajo1, "/antes/QUENDAT1");

    QDir(tmp_.path()).rmdir("DirTemp.txt");
    QFile f("DirTemp.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("DEFAULT=/\n");
    f.close();
    // No permission bits at all, so a normal user cannot open the file even though it exists.
    f.setPermissions(QFileDevice::Permissions());
    if (::geteuid() != 0) {   // the superuser reads whatever the permissions say
        EXPECT_THROW(dm.ObtenDirectoriosTrabajo(), std::runtime_error);
        EXPECT_EQ(DirTrabajo1, "/antes/QUENDAT1");
    }
}

// ---- LimpiaDirectorio -----------------------------------------------------------------

class Limpieza : public Arranque {
protected:
    // A sub-directory of the work directory with two plain files (one hidden) and, when asked,
    // a directory of its own.
    QString creaSubdirectorio(const QString &nombre, bool conSubdirectorio)
    {
        const QString ruta = tmp_.path() + "/QUENDAT2/" + nombre;
        // mkpath also creates QUENDAT2 itself on the first call.
        EXPECT_TRUE(QDir().mkpath(ruta));
        // The hidden file checks that cleaning removes entries whose names start with a dot as
        // well.
        for (const char *archivo : {"tabla.db", ".oculto"}) {
            QFile f(ruta + "/" + archivo);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        if (conSubdirectorio) {
            EXPECT_TRUE(QDir(ruta).mkdir("interior"));
        }
        return ruta;
    }
    std::string trabajo2() const { return ruta("QUENDAT2"); }
};

TEST_F(Limpieza, TiempoDeCreacionEsElDelSistemaDeArchivos)
{
    const QString ruta = creaSubdirectorio("Temp0001", false);
    // The creation time comes from the file system; the 120-second window only allows for a slow
    // run, and a missing path must give an invalid QDateTime.
    const QDateTime creado = TiempoCreacion(ruta);
    ASSERT_TRUE(creado.isValid());
    EXPECT_LT(std::abs(creado.secsTo(QDateTime::currentDateTimeUtc())), 120);
    EXPECT_FALSE(TiempoCreacion(tmp_.path() + "/no-existe").isValid());
}

TEST_F(Limpieza, PorEdad)
{
    struct Caso {
        const char *que;
        double horas;
        bool conSubdirectorio;
        bool quedaDirectorio;
        bool quedanArchivos;
    };
    // Expectations: 25 hours is 90000 s past creation and gets emptied and removed, 24 hours
    // exactly is removed too, 23 is left alone, and a folder holding a sub-folder is emptied of
    // files but kept.
    const Caso casos[] = {
        {"23 horas: se queda", 23, false, true, true},
        {"25 horas: se vacia y se quita", 25, false, false, false},
        {"justo un dia: se quita", 24, false, false, false},
        {"25 horas con subdirectorio: se vacia y se queda", 25, true, true, false},
        {"23 horas con subdirectorio: intacto", 23, true, true, true},
    };
    TDm_Sistema dm;
    for (const auto &c : casos) {
        const QString ruta = creaSubdirectorio(QString::fromUtf8(c.que), c.conSubdirectorio);
        const QDateTime creado = TiempoCreacion(ruta);
        // The clock reads the folder's own creation time plus the case's hours, so the age tested
        // is exact whatever the machine's real time.
        dm.Reloj = [&] { return creado.toLocalTime().addSecs(static_cast<qint64>(c.horas * 3600)); };
        dm.LimpiaDirectorio(trabajo2());
        EXPECT_EQ(QFileInfo(ruta).isDir(), c.quedaDirectorio) << c.que;
        EXPECT_EQ(QFileInfo::exists(ruta + "/tabla.db"), c.quedanArchivos) << c.que;
        EXPECT_EQ(QFileInfo::exists(ruta + "/.oculto"), c.quedanArchivos) << c.que;
        if (c.conSubdirectorio) {
            EXPECT_TRUE(QFileInfo(ruta + "/interior").isDir()) << c.que;
        }
        // Each case's folder is removed afterwards so no leftovers change the next case.
        QDir(ruta).removeRecursively();
    }
}

// The age is measured between instants: the zone of the clock does not move the limit.
TEST_F(Limpieza, LaZonaHorariaNoCuenta)
{
    TDm_Sistema dm;
    const QString ruta = creaSubdirectorio("Temp0002", false);
    const QDateTime creado = TiempoCreacion(ruta);
    for (int desfase : {-6, 0, 10}) {
        // The instant is always 15 hours after creation, only shown in zones UTC-6, UTC and
        // UTC+10; comparing local wall times instead would make the UTC+10 case look 25 hours old
        // and remove the folder.
        dm.Reloj = [&] { return creado.addSecs(15 * 3600).toTimeZone(QTimeZone(desfase * 3600)); };
        dm.LimpiaDirectorio(trabajo2());
        EXPECT_TRUE(QFileInfo(ruta).isDir()) << "UTC" << desfase;
    }
}

TEST_F(Limpieza, SoloSubdirectoriosPropios)
{
    TDm_Sistema dm;
    // A plain file in the work directory and a link to a directory elsewhere are not touched.
    ASSERT_TRUE(QDir().mkpath(tmp_.path() + "/QUENDAT2"));
    QFile suelto(tmp_.path() + "/QUENDAT2/suelto.txt");
    ASSERT_TRUE(suelto.open(QIODevice::WriteOnly));
    suelto.close();
    ASSERT_TRUE(QDir().mkpath(tmp_.path() + "/ajeno"));
    QFile ajeno(tmp_.path() + "/ajeno/dato.txt");
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    ajeno.close();
    ASSERT_TRUE(QFile::link(tmp_.path() + "/ajeno", tmp_.path() + "/QUENDAT2/enlace"));

    // Thirty days ahead makes everything stale, so whatever survives does so because of its kind,
    // not its age.
    dm.Reloj = [] { return QDateTime::currentDateTime().addDays(30); };
    dm.LimpiaDirectorio(trabajo2());
    EXPECT_TRUE(QFileInfo::exists(tmp_.path() + "/QUENDAT2/suelto.txt"));
    // The file behind the link must survive, so the cleaner must not follow the link into the
    // outside folder.
    EXPECT_TRUE(QFileInfo::exists(tmp_.path() + "/ajeno/dato.txt"));
    dm.LimpiaDirectorio(ruta("no-existe"));   // nothing to list, nothing fails
}

// ---- private directory ----------------------------------------------------------------

using Privado = Arranque;

TEST_F(Privado, NombreTemporal)
{
    // Names are Temp followed by exactly four digits.
    const QRegularExpression forma("^Temp[0-9]{4}$");
    std::set<std::string> vistos;
    for (int i = 0; i < 200; ++i) {
        const std::string n = NombreTemporal();
        EXPECT_TRUE(forma.match(QString::fromStdString(n)).hasMatch()) << n;
        vistos.insert(n);
    }
    // More than 150 distinct names in 200 draws shows the names vary between calls.
    EXPECT_GT(vistos.size(), 150u);
}

TEST_F(Privado, CreaLimpiaYEvitaNombresUsados)
{
    TDm_Sistema dm;
    DirTrabajo1 = ruta("QUENDAT1");
    DirTrabajo2 = ruta("QUENDAT2");
    ASSERT_TRUE(QDir().mkpath(tmp_.path() + "/QUENDAT2/Temp1234"));
    ASSERT_TRUE(QDir().mkpath(tmp_.path() + "/QUENDAT2/Temp9999"));
    std::vector<std::string> nombres = {"Temp1234", "Temp1234", "Temp9999", "Temp0042"};
    std::size_t siguiente = 0;
    // at() throws on a fifth draw, so exactly four draws are allowed: two for the existing
    // Temp1234, one for Temp9999, one for the free Temp0042.
    dm.GeneraNombre = [&] { return nombres.at(siguiente++); };

    EXPECT_TRUE(dm.CreaDirectorioPrivado());
    EXPECT_EQ(dm.DirPrivado, "Temp0042");
    EXPECT_EQ(siguiente, nombres.size()) << "drawn again while the name existed";
    EXPECT_TRUE(QFileInfo(tmp_.path() + "/QUENDAT1").isDir());
    EXPECT_TRUE(QFileInfo(tmp_.path() + "/QUENDAT2/Temp0042").isDir());

    // Leaving removes the empty private directory, and only that.
    dm.BorraDirectorioPrivado();
    EXPECT_FALSE(QFileInfo::exists(tmp_.path() + "/QUENDAT2/Temp0042"));
    EXPECT_TRUE(QFileInfo(tmp_.path() + "/QUENDAT2/Temp1234").isDir());
}

TEST_F(Privado, LimpiaAntesDeElegir)
{
    TDm_Sistema dm;
    DirTrabajo1 = ruta("QUENDAT1");
    DirTrabajo2 = ruta("QUENDAT2");
    ASSERT_TRUE(QDir().mkpath(tmp_.path() + "/QUENDAT2/Temp0007"));
    // Two days ahead makes the planted Temp0007 stale enough to be cleaned.
    dm.Reloj = [] { return QDateTime::currentDateTime().addDays(2); };
    // The generator only ever returns Temp0007, so success shows the stale folder was removed
    // before the name was checked.
    dm.GeneraNombre = [] { return std::string("Temp0007"); };
    // The stale directory of that name is cleared first, so the name is free again.
    EXPECT_TRUE(dm.CreaDirectorioPrivado());
    EXPECT_EQ(dm.DirPrivado, "Temp0007");
    EXPECT_TRUE(QFileInfo(tmp_.path() + "/QUENDAT2/Temp0007").isDir());
}

TEST_F(Privado, NoSeCreaUnaCadena)
{
    TDm_Sistema dm;
    struct Caso {
        const char *trabajo1, *trabajo2, *mensaje;
    };
    // In each case one parent folder, falta, is missing; the expected error message names
    // whichever working folder could not be made.
    const Caso casos[] = {
        {"falta/QUENDAT1", "QUENDAT2", "No se puede crear Directorio Temporal1 !"},
        {"QUENDAT1", "falta/QUENDAT2", "No se puede crear Directorio Temporal2 !"},
    };
    for (const auto &c : casos) {
        DirTrabajo1 = ruta(c.trabajo1);
        DirTrabajo2 = ruta(c.trabajo2);
        try {
            dm.CreaDirectorioPrivado();
            // Reached only if no exception was thrown.
            ADD_FAILURE() << c.mensaje;
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), c.mensaje);
        }
        // The missing parent must not be created, so the working folders are made one level deep,
        // never as a whole chain.
        EXPECT_FALSE(QFileInfo::exists(tmp_.path() + "/falta"));
    }
}

TEST_F(Privado, SinDirectorioPrivadoNoSeBorraNada)
{
    DirTrabajo2 = ruta("QUENDAT2");
    ASSERT_TRUE(QDir().mkpath(tmp_.path() + "/QUENDAT2"));
    {
        TDm_Sistema dm;
        DirTrabajo2 = ruta("QUENDAT2");
    }   // destruction removes the private directory; there is none
    EXPECT_TRUE(QFileInfo(tmp_.path() + "/QUENDAT2").isDir()) << "the empty work directory stays";

    TDm_Sistema dm;
    DirTrabajo1 = ruta("QUENDAT1");
    DirTrabajo2 = ruta("QUENDAT2");
    ASSERT_TRUE(dm.CreaDirectorioPrivado());
    const QString privado = tmp_.path() + "/QUENDAT2/" + QString::fromStdString(dm.DirPrivado);
    QFile dentro(privado + "/resto.tmp");
    ASSERT_TRUE(dentro.open(QIODevice::WriteOnly));
    dentro.close();
    dm.BorraDirectorioPrivado();
    // Removal only takes an empty private folder; one that still holds a file is left in place.
    EXPECT_TRUE(QFileInfo(privado).isDir()) << "a private directory with files stays";
}

}   // namespace
