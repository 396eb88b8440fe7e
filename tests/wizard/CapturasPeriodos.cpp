// Takes docs/screenshots/wizard-periodos.png (the periods page browsing a period),
// wizard-periodos-edicion.png (a new period half-way through moving cycles) and
// dialog-ayuda-periodos.png (the lookup over the periods), on the counting demo database with
// a few periods stored first, in the scheme a workstation without a scheme file gets.
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./captura_periodos <folder>
// Only the client areas are taken: under Xvfb there is no window manager to draw a frame.
#include "wizard/Fo_Registrar.h"

#include "ui_Fo_Ayuda.h"
#include "tests/wizard/Controles.h"
#include "tests/wizard/ControlesPeriodos.h"

#include "common/Cp1252.h"
#include "config/Parametros.h"
#include "database/BaseDatos.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Fo_Ayuda.h"
#include "dialogs/Fo_Confirme.h"
#include "platform/Registro.h"
#include "startup/Dm_Sistema.h"
#include "tests/support/BaseDePrueba.h"
#include "campus/Periodos.h"

#include <QCursor>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// Lets pending events run, then waits 100 ms so the window has settled before it is grabbed. A
// failed save only prints and clears Bien, so the later captures are still taken and main returns
// 1 at the end.
void Guarda(QWidget &Ventana, const QDir &Destino, const char *Nombre, bool &Bien)
{
    QApplication::processEvents();
    QTest::qWait(100);
    const QString archivo = Destino.filePath(QString::fromLatin1(Nombre));
    if (!Ventana.grab().save(archivo)) {
        std::fprintf(stderr, "no se pudo guardar %s\n", qPrintable(archivo));
        Bien = false;
    }
}

// Exactly one exact match is required: a missing cycle or a duplicate throws, and main's catch
// ends the run with 1. The item made current is the one the move button acts on.
void Selecciona(QListWidget *Lista, const QString &Texto)
{
    const auto hallados = Lista->findItems(Texto, Qt::MatchExactly);
    if (hallados.size() != 1)
        throw std::runtime_error("no está el ciclo " + Texto.toStdString());
    Lista->setCurrentItem(hallados.front());
}

}   // namespace

int main(int argc, char **argv)
{
    AplicacionTzm app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <carpeta>\n", argv[0]);
        return 2;
    }
    const QDir destino(QString::fromLocal8Bit(argv[1]));
    PreparaFuentes();
    // The pointer rests in a corner so no button is drawn under it.
    QCursor::setPos(0, 0);
    bool bien = true;
    try {
        // The registry, the parameters and the current directory all point into a folder that is
        // removed when carpeta goes out of scope.
        QTemporaryDir carpeta;
        QDir::setCurrent(carpeta.path());
        RedirigeRegistro(carpeta.filePath(QStringLiteral("registro")));
        IniciaParametros(ACp1252(carpeta.path()));
        prueba::BaseDePrueba conteo(prueba::BaseDePrueba::Contenido::Demo);
        {
            bd::Conexion c;
            c.abre(conteo.parametros());
            bd::Consulta(c,
                         "UPDATE CONFIGURACION SET VALOR = 'S' WHERE MODULO = 1 AND NOMBREPARAMETRO = 'TZM_CONTEOALU'")
                .ejecuta();
            bd::Procedimiento sp(c);
            // The yearly periods 2020 and 2021 leave out their third cycles, which the VERANOS
            // period groups instead.
            const struct {
                const char *clave, *descripcion;
                std::vector<CicloEscolar> ciclos;
            } periodos[] = {
                {"2018", "CICLO ESCOLAR 2018", {{2018, 1}, {2018, 2}, {2018, 3}}},
                {"2019", "CICLO ESCOLAR 2019", {{2019, 1}, {2019, 2}, {2019, 3}}},
                {"2020", "CICLO ESCOLAR 2020", {{2020, 1}, {2020, 2}}},
                {"2021", "CICLO ESCOLAR 2021", {{2021, 1}, {2021, 2}}},
                {"2022", "CICLO ESCOLAR 2022", {{2022, 1}, {2022, 2}, {2022, 3}}},
                {"VERANOS", "CURSOS DE VERANO 2020-2021", {{2020, 3}, {2021, 3}}},
            };
            for (const auto &p : periodos)
                GrabaPeriodo(c, sp, {p.clave, p.descripcion, 0, {}, {}, p.ciclos}, AhoraFechaHora());
        }
        Reg_Parametros.ClaveSysdba = conteo.parametros().clave;
        TDm_Sistema dm;
        TFo_Registrar registrar;
        // The global points at this window until it is reset to nullptr before registrar is
        // destroyed.
        Fo_Registrar = &registrar;
        TFo_Confirme confirme;
        ControlesAsistente ui(registrar);
        DirAplicacion = ACp1252(carpeta.path());

        registrar.show();
        registrar.activateWindow();
        if (!QTest::qWaitForWindowActive(&registrar))
            throw std::runtime_error("la ventana no se activó");
        // The server is typed straight into the path box instead of being picked from a list.
        ui.CB_DirDat->setEditText(DeCp1252(conteo.servidor()));
        QTest::mouseClick(ui.BB_Conectar, Qt::LeftButton);
        if (!Dm_Sistema->Conectado() || Reg_Parametros.CONTEOALU != 'S')
            throw std::runtime_error("no se pudo conectar con la base de demostración del conteo");
        QTest::keyClicks(ui.Ed_AliasServer, QStringLiteral("DEMOCONTEO"));
        QTest::keyClick(ui.Ed_AliasServer, Qt::Key_Tab);
        QTest::mouseClick(ui.BB_Siguiente, Qt::LeftButton);
        // Option 1 on the options page leads the next click to the periods page, which
        // BuscaPaginaPeriodos then finds.
        ui.RB_Opcion1->setChecked(true);
        QTest::mouseClick(ui.BB_Siguiente, Qt::LeftButton);
        TPa_Periodos &pagina = BuscaPaginaPeriodos(registrar);
        const ControlesPeriodos p(pagina);

        // Browsing a period picked in the lookup
        pagina.AbrePeriodo(QStringLiteral("2022"));
        // The search button holds the focus so the capture shows the browsed period and no box
        // being edited.
        p.BB_Buscar->setFocus();
        Guarda(registrar, destino, "wizard-periodos.png", bien);

        // The lookup itself, on the second row, closed without a pick
        QTimer::singleShot(300, [&] {
            // The timer fires 300 ms after the click below opens the lookup. If the lookup is not
            // visible by then, the run is marked failed.
            if (!Fo_Ayuda || !Fo_Ayuda->isVisible()) {
                bien = false;
                return;
            }
            // Row 1 is the second row. Closing without a pick returns control to the click.
            Fo_Ayuda->ui()->DBG_Ayuda->selectRow(1);
            Guarda(*Fo_Ayuda, destino, "dialog-ayuda-periodos.png", bien);
            Fo_Ayuda->close();
        });
        // The timer must be set before this click, since it is what grabs and closes the lookup
        // the click opens.
        QTest::mouseClick(p.BB_Buscar, Qt::LeftButton);

        // A new period half-way through: key and description typed, two cycles moved
        QTest::mouseClick(p.BB_Agregar, Qt::LeftButton);
        QTest::keyClicks(p.Ed_PeriodoClave, QStringLiteral("2023"));
        QTest::keyClick(p.Ed_PeriodoClave, Qt::Key_Return);
        QTest::keyClicks(p.Ed_PeriodoDescripcion, QStringLiteral("CICLO ESCOLAR 2023"));
        // Two of the three 2023 cycles are moved right. 2023-3 is left selected and focused to
        // show the half-way state.
        for (const char *ciclo : {"2023-1", "2023-2"}) {
            Selecciona(p.LB_Ciclos, QString::fromLatin1(ciclo));
            QTest::mouseClick(p.BB_Derecha, Qt::LeftButton);
        }
        Selecciona(p.LB_Ciclos, QStringLiteral("2023-3"));
        p.LB_Ciclos->setFocus();
        Guarda(registrar, destino, "wizard-periodos-edicion.png", bien);

        // The current directory leaves the temporary folder before the folder is removed.
        Fo_Registrar = nullptr;
        QDir::setCurrent(QDir::tempPath());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Exit codes: 2 for missing arguments, 1 for a thrown error or any failed save, 0 when all
    // three images were saved.
    return bien ? 0 : 1;
}
