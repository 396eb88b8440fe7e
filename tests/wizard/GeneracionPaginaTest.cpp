// "Generar periodos por ciclo admvo." through the real periods page on the demo counting
// database: the question, the messages, and the page left in its new-period state.
#include "tests/wizard/Periodos.h"

#include "wizard/Generacion.h"

namespace {

using GeneracionEnPagina = PaginaPeriodos;

QString ClavesDemo()
{
    QStringList claves;
    for (int a = 2018; a <= 2025; ++a)
        claves << QStringLiteral("%1-1").arg(a) << QStringLiteral("%1-2").arg(a);
    return claves.join(QStringLiteral(", "));
}

TEST_F(GeneracionEnPagina, GeneraYDejaLaPaginaParaUnPeriodoNuevo)
{
    ASSERT_FALSE(p().BB_Grabar->isEnabled());   // browse mode before
    const std::size_t antes = guion_.Preguntas().size();
    guion_.Responde(6).Responde(1);
    Pulsa(p().BB_GenerarPeriodos);
    ASSERT_EQ(guion_.Preguntas().size(), antes + 2);
    EXPECT_EQ(guion_.Preguntas()[antes].Titulo, QStringLiteral("Confirme"));
    EXPECT_EQ(guion_.Preguntas()[antes].Tipo, 292);
    EXPECT_EQ(guion_.Preguntas()[antes + 1].Texto,
              QStringLiteral(" Fin del proceso ! \rPeriodos generados: ") + ClavesDemo());
    EXPECT_EQ(Detalle("2018-1"), (std::vector<std::string>{"1:2018-1", "2:2018-2"}));
    EXPECT_EQ(Detalle("2018-2"), (std::vector<std::string>{"1:2018-3"}));

    // New-period state: empty fields, fresh (now empty) available list, edit mode, focus on the key
    EXPECT_TRUE(p().Ed_PeriodoClave->text().isEmpty());
    EXPECT_TRUE(p().Ed_PeriodoClave->isEnabled());
    EXPECT_TRUE(p().Ed_PeriodoClave->hasFocus());
    EXPECT_TRUE(p().BB_Grabar->isEnabled());
    EXPECT_EQ(p().LB_Ciclos->count(), 0);
    EXPECT_EQ(p().Ed_Status->text(), QStringLiteral("MODIFICADO"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Again: nothing left
    guion_.Responde(6).Responde(1);
    Pulsa(p().BB_GenerarPeriodos);
    EXPECT_EQ(Textos().back(), QStringLiteral("No hay periodos nuevos por generar! "));
    EXPECT_TRUE(p().BB_Grabar->isEnabled());
}

// A workstation that names a folder takes a checked backup before generating and names it in
// the result; a backup that fails generates nothing
TEST_F(GeneracionEnPagina, RespaldoPrevioCuandoLaEstacionLoPide)
{
    const QString carpeta = QDir(QString::fromStdString(conteo_->carpeta())).filePath(QStringLiteral("previos"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    QFile::setPermissions(carpeta, QFileDevice::Permissions(0x7777));   // the server's user writes there

    Entorno(AjusteRespaldoAntesDeGenerar, QStringLiteral("/no/existe"));
    guion_.Responde(6);
    Pulsa(p().BB_GenerarPeriodos);
    EXPECT_TRUE(Textos().back().startsWith(
        QStringLiteral("No se generó ningún periodo: falló el respaldo previo en /no/existe:\r")))
        << Textos().back().toStdString();
    EXPECT_EQ(Fila("2018-1"), "");
    EXPECT_FALSE(p().BB_Grabar->isEnabled()) << "the page as it was";

    Entorno(AjusteRespaldoAntesDeGenerar, carpeta);
    guion_.Responde(6).Responde(1);
    Pulsa(p().BB_GenerarPeriodos);
    const QStringList respaldos = QDir(carpeta).entryList({QStringLiteral("*.fbk")}, QDir::Files);
    ASSERT_EQ(respaldos.size(), 1);
    EXPECT_EQ(Textos().back(),
              QStringLiteral(" Fin del proceso ! \rPeriodos generados: ") + ClavesDemo()
                  + QStringLiteral("\rRespaldo previo: ") + QDir(carpeta).filePath(respaldos[0]));
    EXPECT_EQ(Detalle("2018-1"), (std::vector<std::string>{"1:2018-1", "2:2018-2"}));
}

TEST_F(GeneracionEnPagina, NoDejaLaPaginaComoEstaba)
{
    guion_.Responde(7);
    Pulsa(p().BB_GenerarPeriodos);
    EXPECT_FALSE(p().BB_Grabar->isEnabled());   // still browsing
    EXPECT_EQ(Fila("2018-1"), "");
}

// The user's period under a generated key, saved through the page, keeps its name and cycle;
// the other cycle of its administrative cycle joins it, and the message names it as extended,
// not as generated
TEST_F(GeneracionEnPagina, PeriodoDelUsuarioConClaveGeneradaSeAmplia)
{
    GuardaPeriodo("2018-1", "MI PERIODO", {"2018-1"});
    guion_.Responde(6).Responde(1);
    Pulsa(p().BB_GenerarPeriodos);
    EXPECT_EQ(Detalle("2018-1"), (std::vector<std::string>{"1:2018-1", "2:2018-2"}));
    EXPECT_NE(Fila("2018-1").find("|MI PERIODO|"), std::string::npos);
    EXPECT_EQ(Textos().back(),
              QStringLiteral(" Fin del proceso ! \rPeriodos generados: ")
                  + ClavesDemo().mid(QStringLiteral("2018-1, ").size())
                  + QStringLiteral("\rPeriodos ampliados: 2018-1"));
}

}   // namespace
