// "Reporte de Estado" through the real options page: the missing and the damaged template, the
// preview with and without the scheme's tool bar, and the demo counting database's report
// exported to PDF, text and Excel and read back.
#include "tests/wizard/Conexion.h"

#include "report/Exportacion.h"
#include "report/VistaPrevia.h"
#include "wizard/Generacion.h"

#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Reads a whole file. A failed open is recorded as a non-fatal failure naming the path, and the
// empty result then makes the callers' text checks fail.
QByteArray Lee(const QString &Ruta)
{
    QFile f(Ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Ruta.toStdString();
    return f.readAll();
}

// Runs an external program and returns its standard output as UTF-8. It waits at most 60000 ms,
// and a timeout or a nonzero exit code counts as a failure.
QString Salida(const QString &Programa, const QStringList &Argumentos)
{
    QProcess p;
    p.start(Programa, Argumentos);
    EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << Programa.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The template shipped in the source tree. Tests that need a working report copy it into the
// program folder with PonPlantilla.
const QString kPlantilla = QStringLiteral(TZM_FUENTES "/resources/REPORTES/REP_ESTADO_RINS.QR2");

// ---- Through the options page ----

class ReporteEnOpciones : public Conexion {
protected:
    // The steps run in a fixed order: connect to the second database as CONTEO, press Siguiente to
    // reach the options page, then check option 2, so that the next Siguiente press in Reporte
    // runs the status report. An early fatal failure in the base setup skips all of this.
    void SetUp() override
    {
        Conexion::SetUp();
        if (HasFatalFailure())
            return;
        conteo_ = OtraBase("S");
        Muestra();
        ConectaComo(DeCp1252(conteo_->servidor()), QStringLiteral("CONTEO"));
        QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
        ASSERT_TRUE(ui().Pa_Opciones->isVisible());
        ui().RB_Opcion2->setChecked(true);
    }
    void TearDown() override
    {
        // Previews are left as children of registrar_, so they are deleted before the base
        // teardown runs.
        for (auto *v : registrar_->findChildren<reporte::VistaPrevia *>())
            delete v;
        Conexion::TearDown();
    }

    // Presses Siguiente and looks up the preview by its object name. It returns nullptr when no
    // preview was built, which is what the error cases expect.
    reporte::VistaPrevia *Reporte()
    {
        QTest::mouseClick(ui().BB_Siguiente, Qt::LeftButton);
        return registrar_->findChild<reporte::VistaPrevia *>(QStringLiteral("VistaReporteEstado"));
    }

    // Creates the REPORTES folder if needed and overwrites the template there. The file closes
    // when f leaves scope, so the data is on disk before the next Reporte.
    void PonPlantilla(const QByteArray &Datos)
    {
        ASSERT_TRUE(QDir().mkpath(programa_ + QStringLiteral("/REPORTES")));
        QFile f(programa_ + QStringLiteral("/REPORTES/REP_ESTADO_RINS.QR2"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Datos);
    }

    std::unique_ptr<prueba::BaseDePrueba> conteo_;
};

// A missing template adds exactly one information question and keeps the wizard on the options
// page at step 2.
TEST_F(ReporteEnOpciones, SinPlantillaAvisaYSeQuedaEnOpciones)
{
    const std::size_t antes = guion_.Preguntas().size();
    EXPECT_EQ(Reporte(), nullptr);
    ASSERT_EQ(guion_.Preguntas().size(), antes + 1);
    EXPECT_EQ(
        guion_.Preguntas()[antes].Texto,
        QStringLiteral("No se encontro el Archivo \"REP_ESTADO_RINS.QR2\" en la carpeta de reportes del sistema"));
    EXPECT_EQ(guion_.Preguntas()[antes].Titulo, QStringLiteral("Información"));
    EXPECT_TRUE(ui().Pa_Opciones->isVisible());
    EXPECT_EQ(registrar_->Paso(), 2);
}

TEST_F(ReporteEnOpciones, PlantillaDanadaPasaAlManejadorDeErrores)
{
    // The markup never closes its root tag, so loading it fails and the error handler reports the
    // file name.
    PonPlantilla("<reporte formato=\"1\"><banda nombre=\"X\" tipo=\"nada\"/>");
    const std::size_t antes = guion_.Preguntas().size();
    EXPECT_EQ(Reporte(), nullptr);
    ASSERT_EQ(guion_.Preguntas().size(), antes + 1);
    EXPECT_EQ(guion_.Preguntas()[antes].Titulo, QStringLiteral("Error"));
    EXPECT_TRUE(guion_.Preguntas()[antes].Texto.contains(QStringLiteral("REP_ESTADO_RINS.QR2")));
    EXPECT_TRUE(ui().Pa_Opciones->isVisible());
}

// The demo counting database with its generated periods: previewed with the shipped template,
// then exported to PDF, text and Excel and read back
TEST_F(ReporteEnOpciones, DemoDeConteoSeExportaYSeLee)
{
    PonPlantilla(Lee(kPlantilla));
    guion_.Responde(6).Responde(1);
    GeneraPeriodosConfirmando({});
    const int inscritos2024 = CuentaInscritos("2024-1");
    ASSERT_GT(inscritos2024, 0);
    // The global flag is restored right after Reporte and before any ASSERT, so a failed assertion
    // cannot leave it changed for later tests.
    const bool estilo = VistaPreviaConEstilo;
    VistaPreviaConEstilo = false;
    reporte::VistaPrevia *vista = Reporte();
    VistaPreviaConEstilo = estilo;
    ASSERT_NE(vista, nullptr);
    EXPECT_TRUE(vista->isVisible());
    EXPECT_FALSE(vista->conEstilo());
    // At least two pages: the campus page, then the periods, which begin on a new page.
    ASSERT_GE(vista->TotalPaginas(), 2);

    QTemporaryDir salida;
    const QString pdf = salida.filePath(QStringLiteral("estado.pdf"));
    const QString txt = salida.filePath(QStringLiteral("estado.txt"));
    const QString xlsx = salida.filePath(QStringLiteral("estado.xlsx"));
    ASSERT_TRUE(vista->Exporta(reporte::FormatoExportacion::Pdf, pdf));
    ASSERT_TRUE(vista->Exporta(reporte::FormatoExportacion::Texto, txt));
    ASSERT_TRUE(vista->Exporta(reporte::FormatoExportacion::Excel, xlsx));

    const QString linea2024 = QStringLiteral("2024-1");
    const QString texto = QString::fromUtf8(Lee(txt));
    // -layout keeps the columns on one line, so the row regex below can match the PDF text; "-"
    // sends the text to standard output.
    const QString dePdf = Salida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // An xlsx file is a zip archive, with the strings in sharedStrings.xml and the cells in
    // sheet1.xml. Their XML is joined and searched as plain text.
    const QString deXlsx = Salida(QStringLiteral("unzip"),
                                  {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")})
        + Salida(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    for (const QString *leido : {&texto, &dePdf, &deXlsx}) {
        // Labels each failure with the source being checked.
        SCOPED_TRACE(leido == &texto ? "texto" : leido == &dePdf ? "pdf" : "xlsx");
        EXPECT_TRUE(leido->contains(QStringLiteral("PERIODOS")));
        EXPECT_TRUE(leido->contains(QStringLiteral("PERIODO 2024-1")));
        EXPECT_TRUE(leido->contains(QStringLiteral("Status - Fecha - Hora")));
        EXPECT_FALSE(leido->contains(QStringLiteral("NEWPAGE")));
        EXPECT_FALSE(leido->contains(QStringLiteral("[FN]")));
    }
    // The text keeps the row: key, description, count on one line
    const QRegularExpression fila(QStringLiteral("2024-1\\s+PERIODO 2024-1\\s+%1\\s").arg(inscritos2024));
    // With 37 enrolled, the pattern matches "2024-1  PERIODO 2024-1  37 ". The trailing whitespace
    // stops it from matching 370. The xlsx text is not checked this way, because its cells are
    // separate XML elements.
    EXPECT_TRUE(texto.contains(fila)) << texto.toStdString();
    EXPECT_TRUE(dePdf.contains(fila));
    // The periods start on the second page: a form feed precedes "PERIODOS"
    EXPECT_LT(texto.indexOf(QLatin1Char('\f')), texto.indexOf(QStringLiteral("PERIODOS")));
}

TEST_F(ReporteEnOpciones, VistaConEstiloSiLoPideElArranque)
{
    PonPlantilla(Lee(kPlantilla));
    const bool antes = VistaPreviaConEstilo;
    // With the flag set, the preview is built with the scheme's tool bar.
    VistaPreviaConEstilo = true;
    reporte::VistaPrevia *vista = Reporte();
    VistaPreviaConEstilo = antes;
    ASSERT_NE(vista, nullptr);
    EXPECT_TRUE(vista->conEstilo());
    EXPECT_EQ(vista->TotalPaginas(), 1);   // no period yet: the campus page alone
    // Every export format is offered
    std::vector<reporte::FormatoExportacion> formatos;
    // Collects the offered formats so each expected one can be looked up in the list, whatever its
    // order.
    for (const auto &f : reporte::FormatosExportacion())
        formatos.push_back(f.formato);
    for (auto f : {reporte::FormatoExportacion::Texto, reporte::FormatoExportacion::Html,
                   reporte::FormatoExportacion::Rtf, reporte::FormatoExportacion::Svg, reporte::FormatoExportacion::Csv,
                   reporte::FormatoExportacion::Excel, reporte::FormatoExportacion::Pdf})
        EXPECT_NE(std::find(formatos.begin(), formatos.end(), f), formatos.end());
}

}   // namespace
