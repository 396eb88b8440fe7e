// "Respaldar" and "Restaurar" on the connect step: a checked backup of the connected database
// through the engine's backup service, and the restore of a backup into a new file, which is
// then offered in the path box. Both show the service's progress with "Cancelar".
#include "wizard/Pa_Conexion.h"

#include "common/Cp1252.h"
#include "startup/Diagnostico.h"
#include "database/Respaldos.h"
#include "dialogs/Controles.h"
#include "dialogs/Fo_MensajePer.h"
#include "platform/Registro.h"
#include "startup/Dm_Sistema.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLocale>
#include <QProgressDialog>

#include <functional>

namespace {

// The folders last used, per workstation
constexpr const char *kCarpetaRespaldos = "CARPETARESPALDOS";
constexpr const char *kCarpetaRespaldosServidor = "CARPETARESPALDOSSERVIDOR";

// Reads the value Nombre under the suite's key of the local machine and turns it into a QString
// through DeCp1252; Recuerda below writes it back the same way through ACp1252.
QString Recordada(const char *Nombre)
{
    return DeCp1252(LeeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, Nombre));
}

void Recuerda(const char *Nombre, const QString &Valor)
{
    EscribeRegistro(RaizRegistro::MaquinaLocal, ClaveTzmXXI, Nombre, ACp1252(Valor));
}

// The service's progress in a dialog with "Cancelar"; the run stops when it is pressed, and the
// dialog stays, saying so, while the engine's run comes to its end
class Avance {
public:
    // A range of 0 to 0 gives a busy bar with no percentage. A minimum duration of 0 shows the
    // dialog at once, and the processEvents call paints it before the service call blocks the
    // thread.
    Avance(QWidget *Padre, const QString &Titulo) : dialogo_(Titulo, QStringLiteral("Cancelar"), 0, 0, Padre)
    {
        dialogo_.setObjectName(QStringLiteral("Fo_AvanceRespaldo"));
        dialogo_.setWindowTitle(QStringLiteral("Respaldo"));
        dialogo_.setWindowModality(Qt::WindowModal);
        dialogo_.setMinimumDuration(0);
        dialogo_.setMinimumWidth(460);
        dialogo_.setAutoClose(false);
        dialogo_.show();
        QCoreApplication::processEvents();
    }

    bd::AvisoServicio Aviso()
    {
        // Called once per line of service output. A leading "gbak:" is cut, so "gbak: writing
        // index X" shows as "writing index X". Events are pumped so a press of "Cancelar" is seen.
        // The return value tells the service whether to go on: true continues, false asks it to
        // stop. The lambda captures this, so it may only run while the Avance lives.
        return [this](const std::string &Linea) {
            QString texto = QString::fromUtf8(Linea).trimmed();
            if (texto.startsWith(QStringLiteral("gbak:")))
                texto = texto.mid(5).trimmed();
            dialogo_.setLabelText(texto);
            QCoreApplication::processEvents();
            if (!dialogo_.wasCanceled())
                return true;
            // Once cancelled, the button is removed so it cannot be pressed again. Every later
            // line also returns false and only replaces the label; the dialog closes when the
            // Avance is destroyed.
            dialogo_.setCancelButton(nullptr);
            dialogo_.setLabelText(QStringLiteral("Cancelando; se espera a que el motor termine..."));
            QCoreApplication::processEvents();
            return false;
        };
    }

private:
    QProgressDialog dialogo_;
};

// How a run of the service for the database Ruta ended, its progress shown meanwhile
enum class Fin { Hecho, Cancelado, Fallo };
// The parameters are built from Ruta, then Accion runs with the dialog's callback. A return gives
// Hecho. A bd::Error gives Cancelado when bd::EsCancelacion says so, or Fallo otherwise. Any other
// std::exception, including one from ParametrosConexion or from building the dialog, gives Fallo.
// In both failure cases Error holds the message.
Fin CorreConAvance(QWidget *Padre, const QString &Titulo, const QString &Ruta,
                   const std::function<void(const bd::Conexion::Parametros &, const bd::AvisoServicio &)> &Accion,
                   QString &Error)
{
    try {
        // The parameters are built before the dialog exists, so a path they cannot take fails
        // without a progress window ever appearing.
        const bd::Conexion::Parametros p = ParametrosConexion(ACp1252(Ruta));
        Avance avance(Padre, Titulo);
        try {
            Accion(p, avance.Aviso());
            return Fin::Hecho;
        } catch (const bd::Error &e) {
            // Told by how the run ended, not by the button: a "Cancelar" the run never saw
            // (it had ended, or failed first) leaves what it says on disk
            Error = QString::fromUtf8(e.what());
            return bd::EsCancelacion(e) ? Fin::Cancelado : Fin::Fallo;
        }
    } catch (const std::exception &e) {
        Error = QString::fromUtf8(e.what());
        return Fin::Fallo;
    }
}

}   // namespace

// BB_Probar must already exist, because its geometry is used without a null check. Each new button
// takes Probar's size and moves right by its width plus 10. With Probar at x=200 and 90 wide,
// Respaldar lands at x=300 and Restaurar at x=400. Tab order runs Probar, Respaldar, Restaurar.
void TPa_Conexion::CreaBotonesRespaldo()
{
    auto *probar = this->findChild<BotonGlow *>(QStringLiteral("BB_Probar"));
    QWidget *anterior = probar;
    QRect lugar = probar->geometry();
    const struct {
        const char *nombre;
        const char *texto;
        const char *pista;
        void (TPa_Conexion::*accion)();
    } botones[] = {
        {"BB_Respaldar", "Respaldar", "Respaldo comprobado de la base de datos conectada, con el servicio del motor",
         &TPa_Conexion::BB_RespaldarClick},
        {"BB_Restaurar", "Restaurar", "Restaurar un respaldo en una base de datos nueva",
         &TPa_Conexion::BB_RestaurarClick},
    };
    for (const auto &b : botones) {
        auto *boton = new BotonGlow(this);
        boton->setObjectName(QString::fromLatin1(b.nombre));
        boton->setText(QString::fromUtf8(b.texto));
        boton->setToolTip(QString::fromUtf8(b.pista));
        lugar.translate(lugar.width() + 10, 0);
        boton->setGeometry(lugar);
        boton->AsignaImageIndex(-1);
        // Images are given only when the system data module exists; without it the buttons keep no
        // images.
        if (Dm_Sistema)
            boton->AsignaImagenes(&Dm_Sistema->Png_Ejecuta, &Dm_Sistema->Png_EjecutaHot,
                                  &Dm_Sistema->Png_EjecutaDisabled);
        QWidget::setTabOrder(anterior, boton);
        anterior = boton;
        connect(boton, &QPushButton::clicked, this, Protegido(this, b.accion));
    }
    // Sets Respaldar's enabled state at once, instead of waiting for the first change of
    // connection or path.
    ActualizaBotonesRespaldo();
}

// Only Respaldar follows the connection; Restaurar stays enabled. Before the buttons are created,
// findChild finds nothing and this does nothing.
void TPa_Conexion::ActualizaBotonesRespaldo()
{
    if (auto *respaldar = this->findChild<QPushButton *>(QStringLiteral("BB_Respaldar")))
        respaldar->setEnabled(ConectadoALaRuta());
}

void TPa_Conexion::BB_RespaldarClick()
{
    // Goes on only while the box still shows the connected path and the connected file checks out.
    // That is why the path is taken from rutaConectada_, which then equals the box.
    if (!ConectadoALaRuta() || !VerificaArchivoConectado())
        return;
    const QString ruta = rutaConectada_;
    const DestinoBase destino = SeparaDestino(ruta);
    // The folder: of this machine for a local file, of the server (as it sees it) otherwise
    QString carpeta;
    // For a remote database the folder is typed as text, because this machine cannot browse the
    // server. An empty answer or Cancel stops here, and an accepted folder is remembered under the
    // server key.
    if (destino.remoto) {
        QInputDialog pide(this);
        pide.setObjectName(QStringLiteral("Fo_CarpetaServidor"));
        pide.setWindowTitle(QStringLiteral("Respaldar"));
        pide.setLabelText(QStringLiteral("Carpeta del servidor %1 donde escribir el respaldo (como la ve el servidor; "
                                         "el usuario «firebird» debe poder escribir en ella):")
                              .arg(destino.host));
        pide.setTextValue(Recordada(kCarpetaRespaldosServidor));
        if (pide.exec() != QDialog::Accepted || pide.textValue().trimmed().isEmpty())
            return;
        carpeta = pide.textValue().trimmed();
        Recuerda(kCarpetaRespaldosServidor, carpeta);
    } else {
        QFileDialog elige(this, QStringLiteral("Carpeta del respaldo"));
        elige.setObjectName(QStringLiteral("Fo_CarpetaRespaldos"));
        elige.setOption(QFileDialog::DontUseNativeDialog);
        elige.setFileMode(QFileDialog::Directory);
        elige.setOption(QFileDialog::ShowDirsOnly);
        const QString recordada = Recordada(kCarpetaRespaldos);
        // The picker opens in the remembered folder if it is still a directory; otherwise it opens
        // in the database file's own folder.
        elige.setDirectory(QFileInfo(recordada).isDir() ? recordada : QFileInfo(destino.ruta).absolutePath());
        if (elige.exec() != QDialog::Accepted || elige.selectedFiles().isEmpty())
            return;
        carpeta = elige.selectedFiles().constFirst();
        Recuerda(kCarpetaRespaldos, carpeta);
    }
    // RespaldaComprobado fills this with the path of the backup file it wrote, encoded for the
    // file system.
    std::string respaldo;
    QString error;
    const Fin fin = CorreConAvance(
        this, QStringLiteral("Respaldando la base de datos..."), ruta,
        [&](const bd::Conexion::Parametros &P, const bd::AvisoServicio &Aviso) {
            respaldo = bd::RespaldaComprobado(P, QFile::encodeName(carpeta).toStdString(), Aviso);
        },
        error);
    // A cancelled remote run may leave a partial file in the server folder, which this machine
    // cannot see. The message therefore differs from the local case.
    if (fin == Fin::Cancelado) {
        MensajeInfo(destino.remoto ? QStringLiteral("Respaldo cancelado. Revise la carpeta del servidor: el respaldo "
                                                    "a medias pudo quedar en ella.")
                                   : QStringLiteral("Respaldo cancelado; no quedó ningún archivo."));
        return;
    }
    if (fin == Fin::Fallo) {
        MensajeInfo(QStringLiteral("No se pudo respaldar la base de datos:\r") + error);
        return;
    }
    const QString archivo = QFile::decodeName(QByteArray::fromStdString(respaldo));
    // The size is read only for a local backup, since QFileInfo can only see files on this
    // machine.
    MensajeInfo(destino.remoto
                    ? QStringLiteral("Respaldo comprobado, en el servidor %1:\r%2").arg(destino.host, archivo)
                    : QStringLiteral("Respaldo comprobado:\r%1\r(%2)")
                          .arg(QDir::toNativeSeparators(archivo),
                               QLocale(QLocale::Spanish).formattedDataSize(QFileInfo(archivo).size())));
}

// Takes an existing backup, asks for a new database path, restores into it, and on success puts
// that path in the box without connecting.
void TPa_Conexion::BB_RestaurarClick()
{
    QFileDialog abre(this, QStringLiteral("Respaldo a restaurar"));
    abre.setObjectName(QStringLiteral("Fo_AbrirRespaldo"));
    abre.setOption(QFileDialog::DontUseNativeDialog);
    abre.setFileMode(QFileDialog::ExistingFile);
    abre.setNameFilters(
        {QStringLiteral("Respaldo de Firebird (*.fbk *.FBK)"), QStringLiteral("Todos los archivos (*)")});
    // Opens in the remembered backup folder if it is a directory. This click does not update the
    // remembered folder.
    const QString recordada = Recordada(kCarpetaRespaldos);
    if (QFileInfo(recordada).isDir())
        abre.setDirectory(recordada);
    if (abre.exec() != QDialog::Accepted || abre.selectedFiles().isEmpty())
        return;
    const QString respaldo = abre.selectedFiles().constFirst();

    // Never over a file that is there: the dialog does not even offer to replace one
    QFileDialog guarda(this, QStringLiteral("Base de datos nueva"));
    guarda.setObjectName(QStringLiteral("Fo_NuevaBase"));
    guarda.setOption(QFileDialog::DontUseNativeDialog);
    guarda.setAcceptMode(QFileDialog::AcceptSave);
    guarda.setOption(QFileDialog::DontConfirmOverwrite);
    guarda.setNameFilters({QStringLiteral("Base de datos FireBird (*.FDB)")});
    guarda.setDefaultSuffix(QStringLiteral("FDB"));
    guarda.setDirectory(QFileInfo(respaldo).absolutePath());
    // The suggested name comes from the backup's complete base name. For "D:/R/escuela.lunes.fbk"
    // it suggests "escuela.lunes.FDB" in D:/R.
    guarda.selectFile(QFileInfo(respaldo).completeBaseName() + QStringLiteral(".FDB"));
    if (guarda.exec() != QDialog::Accepted || guarda.selectedFiles().isEmpty())
        return;
    const QString nueva = QDir::toNativeSeparators(guarda.selectedFiles().constFirst());
    // The path is converted through ACp1252 when the connection parameters are built. Any
    // characters that conversion cannot hold are listed and the restore stops here.
    if (const QStringList fuera = FueraDeCp1252(nueva); !fuera.isEmpty()) {
        MensajeInfo(QStringLiteral("La ruta de la base de datos tiene caracteres que no se pueden usar: %1")
                        .arg(fuera.join(QLatin1Char(' '))));
        return;
    }
    QString error;
    const Fin fin = CorreConAvance(
        this, QStringLiteral("Restaurando el respaldo..."), nueva,
        [&](const bd::Conexion::Parametros &P, const bd::AvisoServicio &Aviso) {
            // The new database's parameters P come from nueva, while the backup path is encoded
            // for the local file system.
            bd::RestauraNueva(QFile::encodeName(respaldo).toStdString(), P, Aviso);
        },
        error);
    if (fin == Fin::Cancelado) {
        MensajeInfo(QStringLiteral("Restauración cancelada; no quedó ningún archivo."));
        return;
    }
    if (fin == Fin::Fallo) {
        MensajeInfo(QStringLiteral("No se pudo restaurar el respaldo:\r") + error);
        return;
    }
    // Offered to connect to, not connected: the path box holds it and "Conectar" takes the focus
    ui_.CB_DirDat->setEditText(nueva);
    ui_.BB_Conectar->setFocus();
    MensajeInfo(QStringLiteral("Base restaurada y comprobada:\r%1\rPulse «Conectar» para usarla.").arg(nueva));
}
