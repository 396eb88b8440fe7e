// Takes docs/screenshots/generacion-mensaje.png, reporte-estado-plantel.png and
// reporte-estado-periodos.png on a fresh demo counting database: the message after generating
// the periods, and the status report's preview on its first page (the campus data) and on a
// page of periods.
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./captura_reporte <folder>
#include "wizard/Fo_Registrar.h"

#include "tests/wizard/Controles.h"

#include "common/Cp1252.h"
#include "config/Parametros.h"
#include "config/RegInsta.h"
#include "database/BaseDatos.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Fo_Confirme.h"
#include "dialogs/Fo_MensajePer.h"
#include "dialogs/Respuestas.h"
#include "platform/Registro.h"
#include "report/VistaPrevia.h"
#include "startup/Dm_Sistema.h"
#include "tests/support/BaseDePrueba.h"
#include "wizard/Generacion.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// Saves a grab of Ventana as Nombre inside Destino. A failed save is reported on stderr and clears
// Bien, so main still takes the remaining shots but exits with 1.
void Guarda(QWidget &Ventana, const QDir &Destino, const char *Nombre, bool &Bien)
{
    // Pending events are processed and 200 ms waited so queued paints and layout reach the widget
    // before it is grabbed.
    QApplication::processEvents();
    QTest::qWait(200);
    const QString archivo = Destino.filePath(QString::fromLatin1(Nombre));
    if (!Ventana.grab().save(archivo)) {
        std::fprintf(stderr, "no se pudo guardar %s\n", qPrintable(archivo));
        Bien = false;
    }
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
    QCursor::setPos(0, 0);
    bool bien = true;
    try {
        QTemporaryDir carpeta;
        QDir::setCurrent(carpeta.path());
        RedirigeRegistro(carpeta.filePath(QStringLiteral("registro")));
        IniciaParametros(ACp1252(carpeta.path()));
        // The demo database gets TZM_CONTEOALU = 'S' through a connection of its own, which is
        // closed at the end of the block before the wizard connects. The check after connecting
        // confirms that the wizard read the flag back as 'S'.
        prueba::BaseDePrueba conteo(prueba::BaseDePrueba::Contenido::Demo);
        {
            bd::Conexion c;
            c.abre(conteo.parametros());
            bd::Consulta(c,
                         "UPDATE CONFIGURACION SET VALOR = 'S' WHERE MODULO = 1 AND NOMBREPARAMETRO = 'TZM_CONTEOALU'")
                .ejecuta();
        }
        Reg_Parametros.ClaveSysdba = conteo.parametros().clave;
        TDm_Sistema dm;
        TFo_Registrar registrar;
        Fo_Registrar = &registrar;
        TFo_Confirme confirme;
        ControlesAsistente ui(registrar);
        DirAplicacion = ACp1252(carpeta.path());
        // The report template goes into REPORTES under the temporary folder, which was just made
        // DirAplicacion. A failed mkpath or copy ends the run with 1.
        if (!QDir().mkpath(carpeta.filePath(QStringLiteral("REPORTES")))
            || !QFile::copy(QStringLiteral(TZM_FUENTES "/resources/REPORTES/REP_ESTADO_RINS.QR2"),
                            carpeta.filePath(QStringLiteral("REPORTES/REP_ESTADO_RINS.QR2"))))
            throw std::runtime_error("no se pudo copiar la plantilla del reporte");

        registrar.show();
        registrar.activateWindow();
        if (!QTest::qWaitForWindowActive(&registrar))
            throw std::runtime_error("la ventana no se activó");
        // The connection is made through the wizard's own field and button, using the server path
        // of the test database.
        ui.CB_DirDat->setEditText(DeCp1252(conteo.servidor()));
        QTest::mouseClick(ui.BB_Conectar, Qt::LeftButton);
        if (!Dm_Sistema->Conectado() || Reg_Parametros.CONTEOALU != 'S')
            throw std::runtime_error("no se pudo conectar con la base de demostración del conteo");
        QTest::keyClick(ui.Ed_AliasServer, Qt::Key_Tab);
        // The demo database has no campus record yet: one as the campus pages would store it
        Reg_Insta.Nombre1 = "COLEGIO BENITO JU\xC1REZ";
        Reg_Insta.Nombre2 = "ESCUELA PREPARATORIA";
        Reg_Insta.Domicilio = "AV. REFORMA";
        Reg_Insta.NoExterior = "120";
        Reg_Insta.Colonia = "CENTRO";
        Reg_Insta.CP = "06000";
        Reg_Insta.Ciudad = "CIUDAD DE M\xC9XICO";
        Reg_Insta.Municipio = "CUAUHT\xC9MOC";
        Reg_Insta.Estado = "CIUDAD DE M\xC9XICO";
        Reg_Insta.Lada = "55";
        Reg_Insta.Telefonos = "5512 3456";
        Reg_Insta.Email = "direccion@colegio.edu.mx";
        Reg_Insta.Registro1 = "CBJ010101AB1";
        Reg_Insta.Representante = "MAR\xCD"
                                  "A L\xD3PEZ";
        Reg_Insta.Puesto = "DIRECTORA";
        // The campus record is written before pressing Siguiente. If GrabaRegInsta fails, the run
        // stops with 1.
        if (!GrabaRegInsta())
            throw std::runtime_error("no se pudo guardar el registro del plantel");
        QTest::mouseClick(ui.BB_Siguiente, Qt::LeftButton);

        // The generation answered through the script; its message shown again for real
        QString mensaje;
        {
            // The script answers the generation's two questions in order with the queued values
            // and records them. Exactly two questions must be asked; the second one's text is kept
            // to be shown again in a real dialog.
            GuionRespuestas guion;
            guion.Responde(6).Responde(1);
            GeneraPeriodosConfirmando({});
            if (guion.Preguntas().size() != 2)
                throw std::runtime_error("la generación no dio su mensaje");
            mensaje = guion.Preguntas()[1].Texto;
        }
        // The timer is armed before MensajeInfo so it fires while MensajeInfo's modal dialog is
        // up. It grabs the dialog and closes it; if no modal widget is active, the run is marked
        // as failed.
        QTimer::singleShot(400, [&] {
            if (QWidget *d = QApplication::activeModalWidget()) {
                Guarda(*d, destino, "generacion-mensaje.png", bien);
                d->close();
            } else {
                bien = false;
            }
        });
        MensajeInfo(mensaje);

        // Option 2 followed by Siguiente opens the status report's preview, which is then found by
        // its object name.
        ui.RB_Opcion2->setChecked(true);
        QTest::mouseClick(ui.BB_Siguiente, Qt::LeftButton);
        auto *vista = registrar.findChild<reporte::VistaPrevia *>(QStringLiteral("VistaReporteEstado"));
        if (!vista)
            throw std::runtime_error("no se abrió la vista previa");
        // A fixed size and a page fit before the first grab give both report shots the same
        // dimensions.
        vista->resize(900, 1000);
        vista->AjustaPagina();
        Guarda(*vista, destino, "reporte-estado-plantel.png", bien);
        // Page 2 is the first page after the campus data, so it shows the periods.
        vista->IrAPagina(2);
        Guarda(*vista, destino, "reporte-estado-periodos.png", bien);
        vista->close();

        // Fo_Registrar is cleared while registrar still exists. The current directory leaves the
        // temporary folder before QTemporaryDir removes it.
        Fo_Registrar = nullptr;
        QDir::setCurrent(QDir::tempPath());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return bien ? 0 : 1;
}
