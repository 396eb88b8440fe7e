// The connect step: the database path, "Conectar", the server name, and SERVER.TXT (its
// entries kept in servidores_, the path list showing their paths in the same order).
#include "wizard/Pa_Conexion.h"

#include "campus/Servidores.h"
#include "common/Cp1252.h"
#include "common/Texto.h"
#include "config/Parametros.h"
#include "database/Respaldos.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"
#include "dialogs/Fo_MensajePer.h"
#include "platform/Registro.h"
#include "platform/Sistema.h"
#include "startup/Diagnostico.h"
#include "startup/Dm_Sistema.h"
#include "startup/RelojDeArena.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProgressDialog>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <functional>
#include <optional>
#include <utility>

namespace {

// Longest database path (the engine's limit for a file name) and server name the connect step takes
constexpr int kLargoRuta = 255;
constexpr int kLargoNombreServidor = 40;

// Where the engine driver keeps the dialect it opens databases with.
constexpr const char *ClaveDialecto = "\\Software\\Borland\\DataBase Engine\\Settings\\Drivers\\IntrBase\\DB Open";

QString ArchivoServidores()
{
    return UneRuta(DeCp1252(DirAplicacion), QStringLiteral("SERVER.TXT"));
}

}   // namespace

TPa_Conexion::TPa_Conexion(QWidget *Padre) : PaginaAsistente(Padre)
{
    ui_.setupUi(this);
    // The path is typed as it is: no completion from the known paths
    ui_.CB_DirDat->setCompleter(nullptr);
    // A screen reader announces the edit that takes the path (it has the focus) by the box's name
    ui_.CB_DirDat->lineEdit()->setAccessibleName(ui_.CB_DirDat->accessibleName());
    if (Dm_Sistema)
        ui_.BB_Conectar->AsignaImagenes(&Dm_Sistema->Png_Ejecuta, &Dm_Sistema->Png_EjecutaHot,
                                        &Dm_Sistema->Png_EjecutaDisabled);
    connect(ui_.BB_Conectar, &QPushButton::clicked, this, Protegido(this, &TPa_Conexion::BB_ConectarClick));
    CreaBotonProbar();
    CreaBotonesRespaldo();
    connect(ui_.Button1, &QPushButton::clicked, this, Protegido(this, &TPa_Conexion::Button1Click));
    connect(ui_.CB_DirDat, QOverload<int>::of(&QComboBox::activated), this,
            Protegido(this, &TPa_Conexion::CB_DirDatSelect));
    connect(ui_.CB_DirDat, &QComboBox::editTextChanged, this, Protegido(this, &TPa_Conexion::CB_DirDatChange));
    // Upper-case input. No ";" in a server name: SERVER.TXT separates the path with it.
    QLineEdit *alias = ui_.Ed_AliasServer;
    alias->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^;]*")), alias));
    connect(alias, &QLineEdit::textEdited, alias, [alias](const QString &t) {
        const int cursor = alias->cursorPosition();
        alias->setText(t.toUpper());
        alias->setCursorPosition(cursor);
    });
    ui_.CB_DirDat->lineEdit()->setMaxLength(kLargoRuta);
    ui_.Ed_AliasServer->setMaxLength(kLargoNombreServidor);
    // After the upper-casing above, so that a pasted line break does not come back
    for (QLineEdit *caja : findChildren<QLineEdit *>())
        UnaSolaLinea(caja);
}

void TPa_Conexion::Observa(QObject *Objeto, QEvent *Evento)
{
    // The path box also "activates" the entry that matches its text when Enter is typed in it
    // or it loses the focus; only a pick from its list (a click or Enter there) names a server
    if (Objeto == ui_.CB_DirDat->view()->viewport() && Evento->type() == QEvent::MouseButtonRelease)
        eligiendoRuta_ = true;
    else if ((Objeto == ui_.CB_DirDat || Objeto == ui_.CB_DirDat->lineEdit())
             && (Evento->type() == QEvent::KeyPress || Evento->type() == QEvent::FocusOut))
        eligiendoRuta_ = false;
    if (Evento->type() == QEvent::FocusOut && Objeto == ui_.Ed_AliasServer && ui_.Ed_AliasServer->isEnabled()) {
        // Leaving the box for another control of this window, not for another window
        const auto razon = static_cast<QFocusEvent *>(Evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            Ed_AliasServerExit();
    }
}

void TPa_Conexion::ListaTomaTecla(QComboBox *Combo, int Tecla)
{
    if (Combo == ui_.CB_DirDat && (Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter))
        eligiendoRuta_ = true;
}

void TPa_Conexion::TeclaDeLista(QComboBox *Combo, int Tecla)
{
    if (Combo == ui_.CB_DirDat)
        CB_DirDatKeyDown(Tecla);
}

bool TPa_Conexion::TeclaEn(QWidget *Receptor, int Tecla)
{
    if (Receptor == ui_.CB_DirDat)
        CB_DirDatKeyDown(Tecla);
    return false;
}

void TPa_Conexion::CB_DirDatKeyDown(int Tecla)
{
    if (Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter)
        ui_.BB_Conectar->setFocus();
}

void TPa_Conexion::CargaServidores()
{
    const QString archivo = ArchivoServidores();
    if (!QFileInfo::exists(archivo))
        return;
    servidores_.Lee(archivo);

    // Filling the list must not change the path in the box (the first entry added would
    // become the current one)
    const QString ruta = ui_.CB_DirDat->currentText();
    // The box shows the same path before and after: no change of path to react to
    const QSignalBlocker bloqueo(ui_.CB_DirDat);
    ui_.CB_DirDat->clear();
    for (const EntradaServidor &e : servidores_.Entradas())
        ui_.CB_DirDat->addItem(DeCp1252(e.ruta));
    ui_.CB_DirDat->setCurrentIndex(-1);
    ui_.CB_DirDat->setEditText(ruta);
}

void TPa_Conexion::GuardaServidores()
{
    CargaServidores();
    const QString nombre = ui_.Ed_AliasServer->text();
    const QString ruta = ui_.CB_DirDat->currentText();
    // A line of the list is "name;path": a ";" in the path would cut it at the next read, and a
    // character CP1252 cannot hold would come back as "?". Such an entry is not recorded.
    if (ruta.contains(QLatin1Char(';'))) {
        MensajeInfo(QStringLiteral("La ruta \"%1\" tiene \";\", que separa los datos en la lista de bases "
                                   "de datos conocidas (SERVER.TXT).\rLa ruta no se guarda en la lista; "
                                   "la conexión sigue abierta.")
                        .arg(ruta));
        return;
    }
    if (const QStringList fuera = FueraDeCp1252(nombre + ruta); !fuera.isEmpty()) {
        MensajeInfo(QStringLiteral("El nombre del servidor o la ruta tienen caracteres que no se pueden guardar "
                                   "en la lista de bases de datos conocidas (SERVER.TXT): %1\rLa ruta no se "
                                   "guarda en la lista; la conexión sigue abierta.")
                        .arg(fuera.join(QLatin1Char(' '))));
        return;
    }
    servidores_.Asigna(ACp1252(nombre), ACp1252(ruta));
    EscribeServidores();
}

void TPa_Conexion::EscribeServidores()
{
    servidores_.Escribe(ArchivoServidores());
}

void TPa_Conexion::BB_ConectarClick()
{
    const QString ruta = ui_.CB_DirDat->currentText();
    if (QuitaBlancosDer(ACp1252(ruta)).empty()) {
        MensajeInfo(QStringLiteral(" ¡Indique la ruta de la base de datos! "));
        ui_.CB_DirDat->setFocus();
        ui_.CB_DirDat->showPopup();
        return;
    }
    // The engine takes the path in CP1252: another character would name another file
    if (const QStringList fuera = FueraDeCp1252(ruta); !fuera.isEmpty()) {
        MensajeInfo(QStringLiteral("La ruta de la base de datos tiene caracteres que no se pueden usar: %1")
                        .arg(fuera.join(QLatin1Char(' '))));
        ui_.CB_DirDat->setFocus();
        return;
    }
    EscribeRegistro(RaizRegistro::MaquinaLocal, ClaveDialecto, "SQLDIALECT", "3");
    if (!Dm_Sistema)
        return;
    Dm_Sistema->Conecta(ACp1252(ruta));
    rutaConectada_ = Dm_Sistema->Conectado() ? ruta : QString();
    rutaCambiada_ = false;
    if (!Dm_Sistema->Conectado()) {
        emit siguienteDisponible(false);
        ActualizaBotonesRespaldo();
        ui_.CB_DirDat->setFocus();
        return;
    }
    // Enabled, the box takes the normal window colour again
    ui_.Ed_AliasServer->setEnabled(true);
    emit conectada();
    ui_.Ed_AliasServer->setFocus();
    ActualizaBotonesRespaldo();
}

void TPa_Conexion::CreaBotonProbar()
{
    auto *probar = new BotonGlow(this);
    probar->setObjectName(QStringLiteral("BB_Probar"));
    probar->setText(QStringLiteral("Probar"));
    probar->setToolTip(QStringLiteral("Probar la conexión sin conectarse"));
    const QRect conectar = ui_.BB_Conectar->geometry();
    probar->setGeometry(conectar.translated(conectar.width() + 10, 0));
    probar->AsignaImageIndex(21);
    if (Dm_Sistema)
        probar->AsignaImagenes(&Dm_Sistema->Png_Ejecuta, &Dm_Sistema->Png_EjecutaHot, &Dm_Sistema->Png_EjecutaDisabled);
    // Last of the page in tab order: the page's own controls keep their sequence
    QWidget::setTabOrder(ui_.Button1, probar);
    connect(probar, &QPushButton::clicked, this, Protegido(this, &TPa_Conexion::BB_ProbarClick));
}

void TPa_Conexion::BB_ProbarClick()
{
    const QString ruta = ui_.CB_DirDat->currentText();
    if (QuitaBlancosDer(ACp1252(ruta)).empty()) {
        MensajeInfo(QStringLiteral(" ¡Indique la ruta de la base de datos! "));
        ui_.CB_DirDat->setFocus();
        return;
    }
    // Nothing of the wizard changes: no connection, no step, no button, no file
    std::optional<RelojDeArena> reloj(std::in_place);
    const bool abierta = Dm_Sistema && Dm_Sistema->Conectado() && ruta == rutaConectada_;
    const auto pasos = PruebaConexion(ruta, Reg_Parametros.ClaveSysdba, ProgramaPruebaPropio(), abierta);
    reloj.reset();
    MensajeInfo(QStringLiteral("Prueba de conexión con %1\r\r").arg(ruta) + TextoPrueba(pasos));
}

void TPa_Conexion::Button1Click()
{
    QFileDialog dialogo(this, QStringLiteral("Ruta del Archivo GDB"));
    dialogo.setObjectName(QStringLiteral("OpenDialog1"));
    // Qt's own dialog: a native one may match the patterns with regard to case, and database
    // files copied from Windows are named in any case.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFilter(dialogo.filter() & ~QDir::CaseSensitive);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    // Firebird's usual extension first (the demo databases use it), then the two of the suite
    dialogo.setNameFilters({QStringLiteral("Base de datos FireBird (*.FDB)"),
                            QStringLiteral("Base de datos FireBird (*.EDB)"),
                            QStringLiteral("Base de datos Interbase (*.GDB)")});
    dialogo.setDefaultSuffix(QStringLiteral("GDB"));
    // Opens where the path in the box points, when that folder exists
    const QFileInfo actual(ui_.CB_DirDat->currentText().trimmed());
    if (!actual.filePath().isEmpty() && actual.absoluteDir().exists()) {
        dialogo.setDirectory(actual.absoluteDir());
        if (actual.isFile())
            dialogo.selectFile(actual.fileName());
    } else {
        dialogo.setDirectory(QDir::current());
    }
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    const QFileInfo elegido(dialogo.selectedFiles().constFirst());
    ui_.CB_DirDat->setEditText(QDir::toNativeSeparators(elegido.absoluteFilePath()));
    // As the system's file dialog does: the next connection derives its network control
    // directory from this folder
    QDir::setCurrent(elegido.absolutePath());
}

void TPa_Conexion::CB_DirDatSelect(int Indice)
{
    // Only an entry picked from the list names its server
    if (!std::exchange(eligiendoRuta_, false))
        return;
    const std::vector<EntradaServidor> &entradas = servidores_.Entradas();
    if (Indice >= 0 && static_cast<std::size_t>(Indice) < entradas.size())
        ui_.Ed_AliasServer->setText(DeCp1252(entradas[static_cast<std::size_t>(Indice)].nombre));
}

void TPa_Conexion::CB_DirDatChange(const QString &Texto)
{
    // Another path in the box: the open database is not the one shown any more, and the
    // campus pages must not lead into it until "Conectar" is pressed again
    if (rutaConectada_.isNull() || rutaCambiada_ || Texto == rutaConectada_)
        return;
    rutaCambiada_ = true;
    emit siguienteDisponible(false);
    ActualizaBotonesRespaldo();
}

void TPa_Conexion::Desconectada()
{
    rutaConectada_ = QString();
    rutaCambiada_ = false;
    ActualizaBotonesRespaldo();
}

QString TPa_Conexion::Ruta() const
{
    return ui_.CB_DirDat->currentText();
}

void TPa_Conexion::EnfocaRuta()
{
    ui_.CB_DirDat->setFocus();
}

bool TPa_Conexion::ConectadoALaRuta() const
{
    return Dm_Sistema && Dm_Sistema->Conectado() && !rutaConectada_.isNull() && !rutaCambiada_
        && ui_.CB_DirDat->currentText() == rutaConectada_;
}

void TPa_Conexion::Ed_AliasServerExit()
{
    // Only a database that is connected now, and whose path the box still shows, leads on:
    // after a failed second attempt the box stays enabled, and leaving it must not offer
    // "Siguiente" on a closed connection or on another database than the one shown.
    if (!ConectadoALaRuta())
        return;
    emit listaParaSeguir();
}

// ---- "Respaldar" and "Restaurar": a checked backup of the connected database through the
// engine's backup service, and the restore of a backup into a new file, which is then
// offered in the path box. Both show the service's progress with "Cancelar". ----

namespace {

// The folders last used, per workstation
constexpr const char *kCarpetaRespaldos = "CARPETARESPALDOS";
constexpr const char *kCarpetaRespaldosServidor = "CARPETARESPALDOSSERVIDOR";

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
        return [this](const std::string &Linea) {
            QString texto = QString::fromUtf8(Linea).trimmed();
            if (texto.startsWith(QStringLiteral("gbak:")))
                texto = texto.mid(5).trimmed();
            dialogo_.setLabelText(texto);
            QCoreApplication::processEvents();
            if (!dialogo_.wasCanceled())
                return true;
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
Fin CorreConAvance(QWidget *Padre, const QString &Titulo, const QString &Ruta,
                   const std::function<void(const bd::Conexion::Parametros &, const bd::AvisoServicio &)> &Accion,
                   QString &Error)
{
    try {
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
        if (Dm_Sistema)
            boton->AsignaImagenes(&Dm_Sistema->Png_Ejecuta, &Dm_Sistema->Png_EjecutaHot,
                                  &Dm_Sistema->Png_EjecutaDisabled);
        QWidget::setTabOrder(anterior, boton);
        anterior = boton;
        connect(boton, &QPushButton::clicked, this, Protegido(this, b.accion));
    }
    ActualizaBotonesRespaldo();
}

void TPa_Conexion::ActualizaBotonesRespaldo()
{
    if (auto *respaldar = this->findChild<QPushButton *>(QStringLiteral("BB_Respaldar")))
        respaldar->setEnabled(ConectadoALaRuta());
}

void TPa_Conexion::BB_RespaldarClick()
{
    if (!ConectadoALaRuta() || !CompruebaArchivo())
        return;
    const QString ruta = rutaConectada_;
    const DestinoBase destino = SeparaDestino(ruta);
    // The folder: of this machine for a local file, of the server (as it sees it) otherwise
    QString carpeta;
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
        elige.setDirectory(QFileInfo(recordada).isDir() ? recordada : QFileInfo(destino.ruta).absolutePath());
        if (elige.exec() != QDialog::Accepted || elige.selectedFiles().isEmpty())
            return;
        carpeta = elige.selectedFiles().constFirst();
        Recuerda(kCarpetaRespaldos, carpeta);
    }
    std::string respaldo;
    QString error;
    const Fin fin = CorreConAvance(
        this, QStringLiteral("Respaldando la base de datos..."), ruta,
        [&](const bd::Conexion::Parametros &P, const bd::AvisoServicio &Aviso) {
            respaldo = bd::RespaldaComprobado(P, QFile::encodeName(carpeta).toStdString(), Aviso);
        },
        error);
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
    MensajeInfo(destino.remoto
                    ? QStringLiteral("Respaldo comprobado, en el servidor %1:\r%2").arg(destino.host, archivo)
                    : QStringLiteral("Respaldo comprobado:\r%1\r(%2)")
                          .arg(QDir::toNativeSeparators(archivo),
                               QLocale(QLocale::Spanish).formattedDataSize(QFileInfo(archivo).size())));
}

void TPa_Conexion::BB_RestaurarClick()
{
    QFileDialog abre(this, QStringLiteral("Respaldo a restaurar"));
    abre.setObjectName(QStringLiteral("Fo_AbrirRespaldo"));
    abre.setOption(QFileDialog::DontUseNativeDialog);
    abre.setFileMode(QFileDialog::ExistingFile);
    abre.setNameFilters(
        {QStringLiteral("Respaldo de Firebird (*.fbk *.FBK)"), QStringLiteral("Todos los archivos (*)")});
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
    guarda.selectFile(QFileInfo(respaldo).completeBaseName() + QStringLiteral(".FDB"));
    if (guarda.exec() != QDialog::Accepted || guarda.selectedFiles().isEmpty())
        return;
    const QString nueva = QDir::toNativeSeparators(guarda.selectedFiles().constFirst());
    if (const QStringList fuera = FueraDeCp1252(nueva); !fuera.isEmpty()) {
        MensajeInfo(QStringLiteral("La ruta de la base de datos tiene caracteres que no se pueden usar: %1")
                        .arg(fuera.join(QLatin1Char(' '))));
        return;
    }
    QString error;
    const Fin fin = CorreConAvance(
        this, QStringLiteral("Restaurando el respaldo..."), nueva,
        [&](const bd::Conexion::Parametros &P, const bd::AvisoServicio &Aviso) {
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
