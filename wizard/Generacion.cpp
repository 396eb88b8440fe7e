/*
 * Runs period generation for the periods page. GeneraPeriodosConfirmando asks for confirmation,
 * may take a checked backup into a folder set for the workstation, then calls GeneraPeriodos.
 * GeneraPeriodos runs the campus layer's generation on the campus connection and turns any
 * exception into a message and an empty result, with TextoErrorActualizar building that message.
 */
#include "wizard/Generacion.h"

#include "common/Texto.h"
#include "database/DatosSistema.h"
#include "database/Respaldos.h"
#include "dialogs/Fo_MensajePer.h"
#include "startup/RelojDeArena.h"
#include "platform/Estacion.h"
#include "startup/Errores.h"

#include <QFile>

// Only a bd::Error adds a second line: a file failure adds the engine's text, a lost connection
// adds the lost-connection text. Any other exception shows the notice alone.
QString TextoErrorActualizar(const std::exception &E)
{
    QString texto = QStringLiteral("Error al actualizar el registro !");
    // The disk or the file failed, not the data: the engine's text says which, below
    if (const auto *motor = dynamic_cast<const bd::Error *>(&E); motor && bd::EsFallaDeArchivo(*motor))
        texto += QLatin1Char('\r') + TextoDeError(E);
    else if (motor && bd::EsConexionPerdida(*motor))
        texto += QLatin1Char('\r') + TextoConexionPerdida();
    return texto;
}

std::optional<ResumenGeneracion> GeneraPeriodos()
{
    try {
        return GeneraPeriodos(bd::conexionPlantel());   // rolled back on the way out when it fails
    } catch (const std::exception &e) {
        // Every exception lands here, not only database ones.
        MensajeInfo(TextoErrorActualizar(e));
        return std::nullopt;
    }
}

void GeneraPeriodosConfirmando(const std::function<void()> &NuevoPeriodo)
{
    if (MensajeDlg(QStringLiteral("Se generarán periodos con los ciclos escolares disponibles en base a su ciclo "
                                  "administrativo, continuar ?"),
                   QStringLiteral("Confirme"), mensaje::kSiNoPorDefectoNo)
        == mensaje::kNo)
        return;
    // Optional so that the backup failure can drop the hourglass before its message. Otherwise it
    // stays up through the generation and the summary.
    std::optional<RelojDeArena> reloj(std::in_place);
    // A workstation that names a folder for it takes a checked backup first; without one,
    // nothing is generated
    QString previo;
    // The setting is cut of trailing blanks; an empty one skips the backup and generation goes on.
    if (const std::string carpeta = QuitaBlancosDer(LeeValorEstacion(AjusteRespaldoAntesDeGenerar)); !carpeta.empty()) {
        try {
            previo = QFile::decodeName(
                QByteArray::fromStdString(bd::RespaldaComprobado(bd::conexionPlantel().parametros(), carpeta)));
        } catch (const std::exception &e) {
            reloj.reset();
            MensajeInfo(QStringLiteral("No se generó ningún periodo: falló el respaldo previo en %1:\r")
                            .arg(QString::fromStdString(carpeta))
                        + TextoDeError(e));
            return;
        }
    }
    // After a failure GeneraPeriodos has already shown its message, so nothing more is shown here.
    if (const std::optional<ResumenGeneracion> resumen = GeneraPeriodos())
        MensajeInfo(TextoResumenGeneracion(*resumen)
                    + (previo.isEmpty() ? QString() : QStringLiteral("\rRespaldo previo: ") + previo));
    // Runs after a success or a failed generation, but not after "no" or a failed backup, which
    // return earlier.
    if (NuevoPeriodo)
        NuevoPeriodo();
}
