// Two workstations on one server: two child processes save at the same moment. One whole save
// wins, the other is refused with a message and leaves nothing; a school cycle never ends up
// in two periods; two generators give one generation. Only against a server: with the
// embedded engine one process at a time opens a database file.
#include "config/RegInsta.h"
#include "tests/support/BaseDePrueba.h"
#include "tests/wizard/Concurrencia.h"
#include "wizard/Fo_RegimenFiscal.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

using concurrencia::Operacion;
using prueba::BaseDePrueba;

namespace {

class DosEstaciones : public ::testing::TestWithParam<Operacion> {
protected:
    void SetUp() override
    {
        if (!BaseDePrueba::contraServidor())
            GTEST_SKIP() << "Dos estaciones a la vez sólo por un servidor: el motor embebido abre el archivo "
                            "para un solo proceso";
    }

    // Both children connected, then both told to start at once; each must end on its own
    static void Corren(concurrencia::Hijo &A, concurrencia::Hijo &B)
    {
        ASSERT_TRUE(A.EsperaLinea(QStringLiteral("LISTO"), 60000)) << A.Errores().toStdString();
        ASSERT_TRUE(B.EsperaLinea(QStringLiteral("LISTO"), 60000)) << B.Errores().toStdString();
        A.Arranca();
        B.Arranca();
        ASSERT_TRUE(A.Termina(120000)) << A.Errores().toStdString();
        ASSERT_TRUE(B.Termina(120000)) << B.Errores().toStdString();
    }

    // The saves' outcomes: every line "BIEN" or a refusal with the expected message
    static int Rechazos(const concurrencia::Hijo &H, int Veces, const QString &Mensaje)
    {
        const QStringList lineas = H.Lineas().filter(QRegularExpression(QStringLiteral("^(BIEN|FALLA)")));
        EXPECT_EQ(lineas.size(), Veces) << H.Lineas().join(QLatin1Char('\n')).toStdString();
        int rechazos = 0;
        for (const QString &l : lineas)
            if (l != QStringLiteral("BIEN")) {
                ++rechazos;
                EXPECT_TRUE(l.startsWith(QStringLiteral("FALLA ") + Mensaje)) << l.toStdString();
            }
        return rechazos;
    }
};

// The campus record, a period and a regime list, each saved many times by both stations in
// a race: what is stored afterwards is one station's whole state
TEST_P(DosEstaciones, UnaGrabacionEnteraGana)
{
    const Operacion op = GetParam();
    constexpr int kVeces = 15;
    BaseDePrueba base;
    {
        concurrencia::Estacion e(base.parametros());
        concurrencia::Prepara(e, op);
    }
    concurrencia::Hijo a(op, base.servidor(), "0", kVeces), b(op, base.servidor(), "1", kVeces);
    Corren(a, b);
    if (HasFatalFailure())
        return;
    const QString mensaje = op == Operacion::RegInsta ? QString::fromUtf8(kOtraEstacion)
        : op == Operacion::Regimenes
        ? QStringLiteral("Error al grabar los regímenes fiscales ...  ") + QString::fromUtf8(kOtraEstacionRegimenes)
        : QString();
    const int rechazos = Rechazos(a, kVeces, mensaje) + Rechazos(b, kVeces, mensaje);
    std::cout << "[ " << concurrencia::NombreDe(op) << " ] " << 2 * kVeces << " grabaciones a la vez, " << rechazos
              << " rechazadas" << std::endl;

    concurrencia::Estacion e(base.parametros());
    const auto leido = concurrencia::Lee(e.datos().DB_Datos, op);
    EXPECT_TRUE(leido == concurrencia::Esperado(op, 0) || leido == concurrencia::Esperado(op, 1));
}

INSTANTIATE_TEST_SUITE_P(Operaciones, DosEstaciones,
                         ::testing::Values(Operacion::RegInsta, Operacion::Regimenes, Operacion::Periodo),
                         [](const ::testing::TestParamInfo<Operacion> &I) {
                             return std::string(concurrencia::NombreDe(I.param));
                         });

class DosEstacionesPeriodos : public DosEstaciones {};

// One station has put cycle 2001-1 in its period and not yet committed; the other saves a
// period with the same cycle. It waits for the first, then is refused
TEST_F(DosEstacionesPeriodos, UnCicloNoQuedaEnDosPeriodos)
{
    BaseDePrueba base;
    bd::Conexion primera;
    primera.abre(base.parametros());
    bd::Transaccion t(primera);
    bd::Consulta(primera, "INSERT INTO PERIODOSCONTEO (CLAVE, DESCRIPCION, STATUS) VALUES ('PRIMERA', 'P', 0)")
        .ejecuta();
    bd::Consulta(primera,
                 "INSERT INTO PERIODOSCONTEO_DET (PERIODO, NR, CICLO, SUBCICLO) VALUES ('PRIMERA', 1, 2001, 1)")
        .ejecuta();

    concurrencia::Hijo otra(Operacion::Periodo, base.servidor(), "2", 1);
    ASSERT_TRUE(otra.EsperaLinea(QStringLiteral("LISTO"), 60000)) << otra.Errores().toStdString();
    otra.Arranca();
    // Still waiting for the first station, or already done when nothing stopped it
    otra.Termina(2000);
    t.confirma();
    ASSERT_TRUE(otra.Termina(60000)) << otra.Errores().toStdString();
    EXPECT_EQ(Rechazos(otra, 1, QString()), 1);

    bd::Consulta q(primera, "SELECT PERIODO FROM PERIODOSCONTEO_DET WHERE CICLO = 2001 AND SUBCICLO = 1");
    q.abre();
    ASSERT_EQ(q.numFilas(), 1u);
    EXPECT_EQ(q.valor(0, "PERIODO").comoTexto(), "PRIMERA");
    bd::Consulta p(primera, "SELECT COUNT(*) AS N FROM PERIODOSCONTEO WHERE CLAVE = 'OTRO'");
    p.abre();
    EXPECT_EQ(p.valor(0, "N").comoEntero(), 0) << "nothing of the refused period remains";
}

// Two generators started together, several rounds: the periods are one whole generation, each
// cycle once; a generator that lost is refused with the page's message
TEST_F(DosEstacionesPeriodos, DosGeneradores)
{
    constexpr int kRondas = 5;
    BaseDePrueba base;
    {
        concurrencia::Estacion e(base.parametros());
        concurrencia::Prepara(e, Operacion::Generacion);
    }
    int rechazos = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        if (ronda > 0) {
            concurrencia::Estacion e(base.parametros());
            e.Escribe(Operacion::Generacion, 0);
        }
        concurrencia::Hijo a(Operacion::Generacion, base.servidor(), "1", 1),
            b(Operacion::Generacion, base.servidor(), "1", 1);
        Corren(a, b);
        if (HasFatalFailure())
            return;
        const QString mensaje = QStringLiteral("Error al actualizar el registro !");
        rechazos += Rechazos(a, 1, mensaje) + Rechazos(b, 1, mensaje);
        concurrencia::Estacion e(base.parametros());
        EXPECT_EQ(concurrencia::Lee(e.datos().DB_Datos, Operacion::Generacion),
                  concurrencia::Esperado(Operacion::Generacion, 1))
            << "ronda " << ronda + 1;
    }
    std::cout << "[ GeneraPeriodos ] " << kRondas << " rondas de dos generadores, " << rechazos << " rechazados"
              << std::endl;
}

}   // namespace
