// Program entry: the process-wide initialisations, then the data modules and the main window,
// each created fully before the next; the message loop runs until the main window closes and
// the objects are freed in reverse order.
#include "common/Texto.h"
#include "config/Parametros.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/SalirAlMostrar.h"
#include "dialogs/EsperaBaseDatos.h"
#include "dialogs/Fo_Confirme.h"
#include "dialogs/Fo_Mensaje.h"
#include "dialogs/Fo_MensajePer.h"
#include "platform/Estacion.h"
#include "platform/LineaComandos.h"
#include "platform/Ubicacion.h"
#include "startup/Dm_Sistema.h"
#include "startup/Diagnostico.h"
#include "startup/Dm_Tzmxxi.h"
#include "startup/Errores.h"
#include "startup/Terminacion.h"
#include "wizard/Fo_Registrar.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

QString Ayuda()
{
    const Ubicaciones &u = UbicacionArchivos();
    return QStringLiteral(
               "Uso: instalaplantel [OPCIÓN]\n"
               "\n"
               "InstalaPlantel, el asistente de instalación de un plantel de Tizamar XXI: se conecta a la base\n"
               "de datos Firebird del plantel, registra los datos del plantel y sus regímenes fiscales,\n"
               "administra los periodos de conteo, imprime el reporte de estado y, al terminar, ajusta dos\n"
               "valores del motor de datos e inicia el programa principal de la suite (\"TzmXXI.Exe\").\n"
               "\n"
               "Opciones:\n"
               "  --help       muestra esta ayuda y termina\n"
               "  --version    muestra la versión y termina\n"
               "\n")
        + AyudaUbicaciones()
        + QStringLiteral(
              "  %1/TzmXXI.Exe\n      programa principal de la suite; si no está ahí, en las carpetas de PATH\n"
              "\n"
              "Variables de entorno:\n"
              "  ESTACION         código de la estación (hasta 3 caracteres)\n"
              "  CLAVESYSDBA      contraseña de SYSDBA cuando la estación no tiene archivo .VAR\n"
              "  RESPALDOANTESDEGENERAR  carpeta de un respaldo comprobado antes de generar periodos\n"
              "  TZM_...          un parámetro de la configuración con el nombre de la variable\n"
              "  FIREBIRD_LOCK    carpeta de bloqueos del motor embebido; instalado y sin ella, una\n"
              "                   carpeta propia del usuario en XDG_RUNTIME_DIR\n"
              "  XDG_RUNTIME_DIR  base de las carpetas de trabajo cuando no hay DirTemp.txt\n")
              .arg(u.Suite);
}

}   // namespace

int main(int argc, char *argv[])
{
    // Run again by "Probar" to attach to a database away from the wizard: nothing else runs
    if (const int prueba = AtiendePruebaConexion(argc, argv); prueba >= 0)
        return prueba;
    if (const int opcion = AtiendeAyudaVersion(argc, argv, QStringLiteral("InstalaPlantel"), Ayuda()); opcion >= 0)
        return opcion;
    // Nothing is read from the console: the embedded engine asks there for the next volume of
    // a backup cut short, and a wizard started from a terminal would wait on it unseen
    if (!std::freopen("/dev/null", "r", stdin))
        std::fclose(stdin);
    // Before the engine is loaded by the first connection
    PreparaBloqueosMotor();

    // The system's font configuration is read on another thread meanwhile
    LecturaFuentes fuentes;

    // 1. Before any window: workstation code, text routines, parameters.
    IniciaEstacion();
    IniciaTexto();
    IniciaParametros();

    // 2. The application object.
    AplicacionTzm app(argc, argv);
    // SIGTERM, SIGINT and SIGHUP end the program cleanly at any step
    InstalaTerminacion();
    // The program's name whatever the command that started it; the desktop entry it belongs to
    QApplication::setApplicationName(QStringLiteral("InstalaPlantel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("mx.quenda.instalaplantel"));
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

    SalirAlMostrarSiSePide(registrar.get());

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
    TerminacionNormal(resultado);
    return resultado;
}
