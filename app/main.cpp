// Program entry: the process-wide initialisations, then the data modules and the main window,
// each created fully before the next; the message loop runs until the main window closes and
// the objects are freed in reverse order.
#include "common/Texto.h"
#include "config/Parametros.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/EsperaBaseDatos.h"
#include "dialogs/Fo_Confirme.h"
#include "dialogs/Fo_Mensaje.h"
#include "dialogs/Fo_MensajePer.h"
#include "platform/Estacion.h"
#include "startup/Dm_Sistema.h"
#include "startup/Diagnostico.h"
#include "startup/Dm_Tzmxxi.h"
#include "startup/Errores.h"
#include "wizard/Fo_Registrar.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <memory>

namespace {

// TZM_SALIR_AL_MOSTRAR=1 ends the run once the main window has painted itself: the start-up
// benchmark measures the whole process up to that point.
class SalirAlMostrar : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint)
            // exit(), not quit(): Qt 6's quit() closes the windows first, and closing the wizard
            // asks whether to cancel
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return QObject::eventFilter(objeto, evento);
    }
};

}   // namespace

int main(int argc, char *argv[])
{
    // Run again by "Probar" to attach to a database away from the wizard: nothing else runs
    if (const int prueba = AtiendePruebaConexion(argc, argv); prueba >= 0)
        return prueba;

    // The system's font configuration is read on another thread meanwhile
    LecturaFuentes fuentes;

    // 1. Before any window: workstation code, text routines, parameters.
    IniciaEstacion();
    IniciaTexto();
    IniciaParametros();

    // 2. The application object.
    AplicacionTzm app(argc, argv);
    // Errors of the data modules go to the application-wide handler (the system's message box
    // until the message dialog exists).
    InstalaManejadorError(MuestraTextoError);
    // Notices of the layers without windows (the connection's failure) go to MensajeInfo
    InstalaManejadorAviso([](const QString &texto) { MensajeInfo(texto); });
    // A database call that does not come back shows a dialog with "Cancelar" after two seconds
    EsperaBaseDatos esperaBaseDatos;
    bd::InstalaEspera(&esperaBaseDatos);

    // 3. Data modules and main window, in this order.
    auto dmSistema = std::make_unique<TDm_Sistema>();
    auto dmTzmxxi = std::make_unique<TDm_Tzmxxi>();
    fuentes.espera();   // the wizard lays out its first texts
    auto registrar = std::make_unique<TFo_Registrar>();
    Fo_Registrar = registrar.get();
    auto confirme = std::make_unique<TFo_Confirme>();
    auto mensaje = std::make_unique<TFo_Mensaje>();

    if (qEnvironmentVariableIntValue("TZM_SALIR_AL_MOSTRAR") == 1)
        registrar->installEventFilter(new SalirAlMostrar(registrar.get()));

    // 4. Message loop, then freeing in reverse order.
    registrar->show();
    const int resultado = app.exec();
    bd::InstalaEspera(nullptr);
    mensaje.reset();
    confirme.reset();
    Fo_Registrar = nullptr;
    registrar.reset();
    dmTzmxxi.reset();
    dmSistema.reset();
    return resultado;
}
