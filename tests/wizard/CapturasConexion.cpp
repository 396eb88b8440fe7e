// Takes docs/screenshots/wizard-conexion.png, wizard-conectado.png and wizard-opciones.png: the
// first page with the demo databases listed, before and after connecting, and the options
// page of the counting flow, over fresh demo databases, in the scheme a workstation without a
// scheme file gets.
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./captura_conexion <folder>
// Only the client area is taken: under Xvfb there is no window manager to draw a frame.
#include "wizard/Fo_Registrar.h"

#include "tests/wizard/Controles.h"

#include "common/Cp1252.h"
#include "config/Parametros.h"
#include "database/BaseDatos.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Fo_Confirme.h"
#include "platform/Registro.h"
#include "startup/Dm_Sistema.h"
#include "tests/support/BaseDePrueba.h"
#include "campus/Servidores.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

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

// Picks entry Indice of the path list as a user does
void Elige(ControlesAsistente &ui, int Indice)
{
    ui.CB_DirDat->showPopup();
    QAbstractItemView *lista = ui.CB_DirDat->view();
    lista->setCurrentIndex(lista->model()->index(Indice, 0));
    QTest::keyClick(lista, Qt::Key_Return);
    // What the pick leads to (the focus moving on) happens before the user's next action
    QApplication::processEvents();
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
    // The pointer rests in a corner: over a button it would show that button's hot look
    QCursor::setPos(0, 0);
    bool bien = true;
    try {
        QTemporaryDir carpeta;
        QDir::setCurrent(carpeta.path());
        RedirigeRegistro(carpeta.filePath(QStringLiteral("registro")));
        IniciaParametros(ACp1252(carpeta.path()));
        prueba::BaseDePrueba demo(prueba::BaseDePrueba::Contenido::Demo);
        prueba::BaseDePrueba conteo(prueba::BaseDePrueba::Contenido::Demo);
        {
            bd::Conexion c;
            c.abre(conteo.parametros());
            bd::Consulta(c,
                         "UPDATE CONFIGURACION SET VALOR = 'S' WHERE MODULO = 1 AND NOMBREPARAMETRO = 'TZM_CONTEOALU'")
                .ejecuta();
        }
        Reg_Parametros.ClaveSysdba = demo.parametros().clave;
        TDm_Sistema dm;
        TFo_Registrar registrar;
        Fo_Registrar = &registrar;
        TFo_Confirme confirme;
        ControlesAsistente ui(registrar);
        // The known databases of this program folder, as ./run lists the demo ones
        DirAplicacion = ACp1252(carpeta.path());
        // under the names ./run gives the demo databases
        const QString datos = carpeta.filePath(QStringLiteral("datos"));
        const QString rutaDemo = datos + QStringLiteral("/DEMO.FDB");
        const QString rutaConteo = datos + QStringLiteral("/DEMOCONTEO.FDB");
        if (!QDir().mkpath(datos) || !QFile::copy(QString::fromStdString(demo.archivo()), rutaDemo)
            || !QFile::copy(QString::fromStdString(conteo.archivo()), rutaConteo))
            throw std::runtime_error("no se pudieron copiar las bases de demostración");
        EscribeArchivoServidores(carpeta.filePath(QStringLiteral("SERVER.TXT")),
                                 {{"DEMO", ACp1252(rutaDemo)}, {"DEMOCONTEO", ACp1252(rutaConteo)}});

        registrar.show();
        registrar.activateWindow();
        if (!QTest::qWaitForWindowActive(&registrar))
            throw std::runtime_error("la ventana no se activó");
        Elige(ui, 0);
        Guarda(registrar, destino, "wizard-conexion.png", bien);

        QTest::mouseClick(ui.BB_Conectar, Qt::LeftButton);
        if (!Dm_Sistema->Conectado())
            throw std::runtime_error("no se pudo conectar con la base de demostración");
        QTest::keyClick(ui.Ed_AliasServer, Qt::Key_Tab);
        Guarda(registrar, destino, "wizard-conectado.png", bien);

        // The counting flow: its options page
        Elige(ui, 1);
        QTest::mouseClick(ui.BB_Conectar, Qt::LeftButton);
        if (!Dm_Sistema->Conectado() || Reg_Parametros.CONTEOALU != 'S')
            throw std::runtime_error("no se pudo conectar con la base de demostración del conteo");
        QTest::keyClick(ui.Ed_AliasServer, Qt::Key_Tab);
        // The name box shows what the demo database holds: no campus record yet
        QTest::mouseClick(ui.BB_Siguiente, Qt::LeftButton);
        ui.RB_Opcion0->setFocus();
        Guarda(registrar, destino, "wizard-opciones.png", bien);

        Fo_Registrar = nullptr;
        QDir::setCurrent(QDir::tempPath());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return bien ? 0 : 1;
}
