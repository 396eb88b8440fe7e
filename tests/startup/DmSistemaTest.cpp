#include "Principal.h"

#include "database/DatosSistema.h"
#include "startup/Dm_Tzmxxi.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>

namespace {

using Creacion = Arranque;

TEST_F(Creacion, PasosEnOrden)
{
    {
        TDm_Sistema dm;
        EXPECT_TRUE(errores_.isEmpty()) << errores_.join('\n').toStdString();
        EXPECT_EQ(Dm_Sistema, &dm);
        ASSERT_NE(bd::datosSistema(), nullptr);
        EXPECT_EQ(&bd::datosSistema()->DB_Datos, &dm.DB_Datos) << "the shared components are registered";
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_EQ(FormatoFechaCorta, "dd/mm/yyyy");
        EXPECT_EQ(QDir::currentPath(), CarpetaPrograma());
        EXPECT_EQ(dm.ColorFijoRejilla, 0x995700u);
        EXPECT_TRUE(VistaPreviaConEstilo);
        EXPECT_EQ(dm.DirPrivado, "");
        EXPECT_FALSE(dm.Conectado());
        // No DirTemp.txt in the start-up directory: the user's own temporary folder decides.
        EXPECT_EQ(DirTrabajo1, UneRuta(QFile::encodeName(CarpetaTemporalUsuario()).toStdString(), "QUENDAT1"));

        EXPECT_EQ(dm.Png_EjecutaHot, dm.Png_Ejecuta);
        EXPECT_EQ(dm.Png_EjecutaDisabled, dm.Png_Ejecuta);
        EXPECT_EQ(dm.Png_IconosIntegradasHot, dm.Png_IconosIntegradas);
        // The 2x pictures come with the copies
        EXPECT_EQ(dm.Png_EjecutaHot.Dobles, dm.Png_Ejecuta.Dobles);
        EXPECT_EQ(dm.Png_EjecutaDisabled.Dobles, dm.Png_Ejecuta.Dobles);
        EXPECT_EQ(dm.Png_IconosIntegradasHot.Dobles, dm.Png_IconosIntegradas.Dobles);
        EXPECT_EQ(dm.Png_EjecutaHot.Dobles.size(), 104);
        // The copies are pictures of their own: tinting one leaves the others.
        dm.Png_EjecutaHot[3].setPixelColor(0, 0, QColor(1, 2, 3, 200));
        dm.Png_EjecutaHot.Dobles[3].setPixelColor(0, 0, QColor(1, 2, 3, 200));
        EXPECT_NE(dm.Png_Ejecuta[3].pixelColor(0, 0), QColor(1, 2, 3, 200));
        EXPECT_NE(dm.Png_Ejecuta.Doble(3).pixelColor(0, 0), QColor(1, 2, 3, 200));
        EXPECT_NE(dm.Png_EjecutaDisabled[3], dm.Png_EjecutaHot[3]);
    }
    EXPECT_EQ(Dm_Sistema, nullptr);
    EXPECT_EQ(bd::datosSistema(), nullptr);
}

// A DirTemp.txt that exists but cannot be read ends the creation handler with one report;
// start-up goes on and the second data module still sets the date format.
TEST_F(Creacion, DirTempIlegibleSeReportaYArrancaIgual)
{
    ASSERT_TRUE(QDir(tmp_.path()).mkdir("DirTemp.txt"));
    const std::string antes1 = DirTrabajo1, antes2 = DirTrabajo2;
    {
        TDm_Sistema dm;
        ASSERT_EQ(errores_.size(), 1);
        EXPECT_TRUE(errores_[0].contains("DirTemp.txt")) << errores_[0].toStdString();
        EXPECT_EQ(DirTrabajo1, antes1);
        EXPECT_EQ(DirTrabajo2, antes2);
        // The steps after the failing one did not run.
        EXPECT_EQ(FormatoFechaCorta, "");
        EXPECT_EQ(QDir::currentPath(), tmp_.path());
        EXPECT_EQ(dm.ColorFijoRejilla, 0u);
        EXPECT_FALSE(VistaPreviaConEstilo);
        EXPECT_TRUE(dm.Png_EjecutaHot.isEmpty());
        // The module's own pictures are there all the same.
        EXPECT_EQ(dm.Png_Ejecuta.size(), 104);

        TDm_Tzmxxi segundo;
        EXPECT_EQ(Dm_Tzmxxi, &segundo);
        EXPECT_EQ(FormatoFechaCorta, "dd/mm/yyyy");
    }
    EXPECT_EQ(Dm_Tzmxxi, nullptr);
}

TEST_F(Creacion, SinManejadorElErrorNoDetieneNada)
{
    InstalaManejadorError({});
    ASSERT_TRUE(QDir(tmp_.path()).mkdir("DirTemp.txt"));
    TDm_Sistema dm;   // reported on the error output
    EXPECT_EQ(dm.Png_Ejecuta.size(), 104);
}

TEST(Errores, TextoDeError)
{
    EXPECT_EQ(TextoDeError(std::runtime_error("No se puede iniciar la aplicación")),
              QString::fromUtf8("No se puede iniciar la aplicación"));
    // Not UTF-8: read as CP1252, as the engine's texts and paths are.
    EXPECT_EQ(TextoDeError(std::runtime_error("Ca\xF1"
                                              "ada")),
              QString::fromUtf8("Cañada"));
}

using Certificado = Arranque;

TEST_F(Certificado, BorraLosCincoArchivos)
{
    TDm_Sistema dm;
    const char *const restos[] = {"pkey.key.pem", "IniciaVigencia.txt", "FinVigencia.txt", "Serial.txt", "Cert.txt"};
    for (const std::string estacion : {"07", ""}) {
        Estacion = estacion;
        QString carpeta = CarpetaPrograma() + "/Temp";
        if (!estacion.empty())
            carpeta += "/" + QString::fromStdString(estacion);
        ASSERT_TRUE(QDir().mkpath(carpeta));
        for (const char *n : restos) {
            QFile f(carpeta + "/" + n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QFile ajeno(carpeta + "/Otro.txt");
        ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
        ajeno.close();

        dm.BorraTemporalesCertificado();
        for (const char *n : restos)
            EXPECT_FALSE(QFileInfo::exists(carpeta + "/" + n)) << estacion << ' ' << n;
        EXPECT_TRUE(QFileInfo::exists(carpeta + "/Otro.txt"));
    }
    QDir(CarpetaPrograma() + "/Temp").removeRecursively();
}

}   // namespace
