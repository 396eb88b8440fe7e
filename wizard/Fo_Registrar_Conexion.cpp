// The connect step: the database path, "Conectar", the server name, and SERVER.TXT (its
// entries kept in servidores_, the path list showing their paths in the same order).
#include "wizard/Fo_Registrar.h"

#include "wizard/UiRegistrar.h"

#include "common/Cp1252.h"
#include "common/Texto.h"
#include "config/Parametros.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Fo_MensajePer.h"
#include "platform/Registro.h"
#include "platform/Sistema.h"
#include "dialogs/Controles.h"
#include "startup/Diagnostico.h"
#include "startup/Dm_Sistema.h"
#include "startup/RelojDeArena.h"
#include "campus/Servidores.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>

#include <optional>
#include <utility>

namespace {

// Where the engine driver keeps the dialect it opens databases with.
constexpr const char *ClaveDialecto = "\\Software\\Borland\\DataBase Engine\\Settings\\Drivers\\IntrBase\\DB Open";

QString ArchivoServidores()
{
    return UneRuta(DeCp1252(DirAplicacion), QStringLiteral("SERVER.TXT"));
}

}   // namespace

void TFo_Registrar::CargaServidores()
{
    const QString archivo = ArchivoServidores();
    if (!QFileInfo::exists(archivo))
        return;
    servidores_.Lee(archivo);

    // Filling the list must not change the path in the box (the first entry added would
    // become the current one)
    const QString ruta = ui_->CB_DirDat->currentText();
    // The box shows the same path before and after: no change of path to react to
    const QSignalBlocker bloqueo(ui_->CB_DirDat);
    ui_->CB_DirDat->clear();
    for (const EntradaServidor &e : servidores_.Entradas())
        ui_->CB_DirDat->addItem(DeCp1252(e.ruta));
    ui_->CB_DirDat->setCurrentIndex(-1);
    ui_->CB_DirDat->setEditText(ruta);
}

void TFo_Registrar::GuardaServidores()
{
    CargaServidores();
    const QString nombre = ui_->Ed_AliasServer->text();
    const QString ruta = ui_->CB_DirDat->currentText();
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

void TFo_Registrar::EscribeServidores()
{
    servidores_.Escribe(ArchivoServidores());
}

void TFo_Registrar::BB_ConectarClick()
{
    const QString ruta = ui_->CB_DirDat->currentText();
    if (QuitaBlancosDer(ACp1252(ruta)).empty()) {
        MensajeInfo(QStringLiteral(" ¡Indique la ruta de la base de datos! "));
        ui_->CB_DirDat->setFocus();
        ui_->CB_DirDat->showPopup();
        return;
    }
    // The engine takes the path in CP1252: another character would name another file
    if (const QStringList fuera = FueraDeCp1252(ruta); !fuera.isEmpty()) {
        MensajeInfo(QStringLiteral("La ruta de la base de datos tiene caracteres que no se pueden usar: %1")
                        .arg(fuera.join(QLatin1Char(' '))));
        ui_->CB_DirDat->setFocus();
        return;
    }
    EscribeRegistro(RaizRegistro::MaquinaLocal, ClaveDialecto, "SQLDIALECT", "3");
    if (!Dm_Sistema)
        return;
    Dm_Sistema->Conecta(ACp1252(ruta));
    rutaConectada_ = Dm_Sistema->Conectado ? ruta : QString();
    rutaCambiada_ = false;
    if (!Dm_Sistema->Conectado) {
        ui_->BB_Siguiente->setEnabled(false);
        ActualizaBotonesRespaldo();
        ui_->CB_DirDat->setFocus();
        return;
    }
    // Enabled, the box takes the normal window colour again
    ui_->Ed_AliasServer->setEnabled(true);
    CargaPaises();
    ui_->Ed_AliasServer->setFocus();
    if (Reg_Parametros.CONTEOALU != 'N')
        LlenaDatosPlantel();
    ActualizaBotonesRespaldo();
}

void TFo_Registrar::CreaBotonProbar()
{
    auto *probar = new BotonGlow(ui_->Pa_Datos1);
    probar->setObjectName(QStringLiteral("BB_Probar"));
    probar->setText(QStringLiteral("Probar"));
    probar->setToolTip(QStringLiteral("Probar la conexión sin conectarse"));
    const QRect conectar = ui_->BB_Conectar->geometry();
    probar->setGeometry(conectar.translated(conectar.width() + 10, 0));
    probar->AsignaImageIndex(21);
    if (Dm_Sistema)
        probar->AsignaImagenes(&Dm_Sistema->Png_Ejecuta, &Dm_Sistema->Png_EjecutaHot, &Dm_Sistema->Png_EjecutaDisabled);
    // Last of the page in tab order: the page's own controls keep their sequence
    QWidget::setTabOrder(ui_->Button1, probar);
    connect(probar, &QPushButton::clicked, this, Protegido(this, &TFo_Registrar::BB_ProbarClick));
}

void TFo_Registrar::BB_ProbarClick()
{
    const QString ruta = ui_->CB_DirDat->currentText();
    if (QuitaBlancosDer(ACp1252(ruta)).empty()) {
        MensajeInfo(QStringLiteral(" ¡Indique la ruta de la base de datos! "));
        ui_->CB_DirDat->setFocus();
        return;
    }
    // Nothing of the wizard changes: no connection, no step, no button, no file
    std::optional<RelojDeArena> reloj(std::in_place);
    const bool abierta = Dm_Sistema && Dm_Sistema->Conectado && ruta == rutaConectada_;
    const auto pasos = PruebaConexion(ruta, Reg_Parametros.ClaveSysdba, ProgramaPruebaPropio(), abierta);
    reloj.reset();
    MensajeInfo(QStringLiteral("Prueba de conexión con %1\r\r").arg(ruta) + TextoPrueba(pasos));
}

void TFo_Registrar::Button1Click()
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
    const QFileInfo actual(ui_->CB_DirDat->currentText().trimmed());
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
    ui_->CB_DirDat->setEditText(QDir::toNativeSeparators(elegido.absoluteFilePath()));
    // As the system's file dialog does: the next connection derives its network control
    // directory from this folder
    QDir::setCurrent(elegido.absolutePath());
}

void TFo_Registrar::CB_DirDatSelect(int Indice)
{
    // Only an entry picked from the list names its server
    if (!std::exchange(eligiendoRuta_, false))
        return;
    const std::vector<EntradaServidor> &entradas = servidores_.Entradas();
    if (Indice >= 0 && static_cast<std::size_t>(Indice) < entradas.size())
        ui_->Ed_AliasServer->setText(DeCp1252(entradas[static_cast<std::size_t>(Indice)].nombre));
}

void TFo_Registrar::CB_DirDatChange(const QString &Texto)
{
    // Another path in the box: the open database is not the one shown any more, and the
    // campus pages must not lead into it until "Conectar" is pressed again
    if (rutaConectada_.isNull() || rutaCambiada_ || Texto == rutaConectada_)
        return;
    rutaCambiada_ = true;
    if (paso_ == paso::Conexion)
        ui_->BB_Siguiente->setEnabled(false);
    ActualizaBotonesRespaldo();
}

bool TFo_Registrar::VerificaArchivoConectado()
{
    if (!Dm_Sistema || Dm_Sistema->ArchivoSigueConectado())
        return true;
    MensajeInfo(QStringLiteral("El archivo de la base de datos cambió o fue borrado después de conectarse; "
                               "vuelva a conectar."));
    // Nothing more may reach that file through this connection: back to the connect step
    Dm_Sistema->DB_Datos.cierra();
    Dm_Sistema->DB_DatosFotos.cierra();
    Dm_Sistema->Conectado = false;
    rutaConectada_ = QString();
    rutaCambiada_ = false;
    ActualizaBotonesRespaldo();
    if (QWidget *dialogo = QApplication::activeModalWidget(); dialogo && dialogo != this)
        dialogo->close();
    IrA(FlujoAsistente(Reg_Parametros.CONTEOALU), DestinoPaso{paso::Conexion});
    return false;
}

bool TFo_Registrar::ConectadoALaRuta() const
{
    return Dm_Sistema && Dm_Sistema->Conectado && !rutaConectada_.isNull() && !rutaCambiada_
        && ui_->CB_DirDat->currentText() == rutaConectada_;
}

void TFo_Registrar::Ed_AliasServerExit()
{
    // Only a database that is connected now, and whose path the box still shows, leads on:
    // after a failed second attempt the box stays enabled, and leaving it must not offer
    // "Siguiente" on a closed connection or on another database than the one shown.
    if (!ConectadoALaRuta())
        return;
    ui_->BB_Siguiente->setEnabled(true);
    ui_->BB_Siguiente->setFocus();
}
