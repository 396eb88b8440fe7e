// The connect step: the database path, "Conectar", the server name, and SERVER.TXT.
// Sg_Servidores is the working copy of SERVER.TXT: column 0 the server name, column 1 the
// path, entries from row 1 on. It keeps 100 rows and grows when the file holds more entries,
// so that no line of a longer list is lost when the list is written again.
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
#include "campus/Servidores.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTableWidget>

#include <utility>

namespace {

// Where the engine driver keeps the dialect it opens databases with.
constexpr const char *ClaveDialecto = "\\Software\\Borland\\DataBase Engine\\Settings\\Drivers\\IntrBase\\DB Open";

QString ArchivoServidores()
{
    return UneRuta(DeCp1252(DirAplicacion), QStringLiteral("SERVER.TXT"));
}

QString Celda(const QTableWidget *Rejilla, int Fila, int Columna)
{
    const QTableWidgetItem *c = Rejilla->item(Fila, Columna);
    return c ? c->text() : QString();
}

void PonCelda(QTableWidget *Rejilla, int Fila, int Columna, const QString &Texto)
{
    if (QTableWidgetItem *c = Rejilla->item(Fila, Columna))
        c->setText(Texto);
    else
        Rejilla->setItem(Fila, Columna, new QTableWidgetItem(Texto));
}

// A name of blanks only is no name: the list ends at the first row without one.
bool SinNombre(const QString &Nombre)
{
    for (const QChar c : Nombre)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// First row of the list that has no name.
int FinDeLista(const QTableWidget *Rejilla)
{
    int fila = 1;
    while (fila < Rejilla->rowCount() && !SinNombre(Celda(Rejilla, fila, 0)))
        ++fila;
    return fila;
}

}   // namespace

void TFo_Registrar::CargaServidores()
{
    const QString archivo = ArchivoServidores();
    if (!QFileInfo::exists(archivo))
        return;
    const std::vector<EntradaServidor> entradas = LeeArchivoServidores(archivo);

    // Filling the lists must not change the path in the box (the first entry added would
    // become the current one)
    const QString ruta = ui_->CB_DirDat->currentText();
    // The box shows the same path before and after: no change of path to react to
    const QSignalBlocker bloqueo(ui_->CB_DirDat);
    ui_->CB_DirDatAlias->clear();
    ui_->CB_DirDat->clear();

    QTableWidget *g = ui_->Sg_Servidores;
    int fila = 1;
    for (const EntradaServidor &e : entradas) {
        const QString nombre = DeCp1252(e.nombre);
        // A line without a name (empty, or damaged) is not an entry; kept in the grid it would
        // end the list there and every entry after it would be dropped on the next write.
        if (SinNombre(nombre))
            continue;
        if (fila >= g->rowCount())
            g->setRowCount(fila + 1);
        PonCelda(g, fila, 0, nombre);
        PonCelda(g, fila, 1, DeCp1252(e.ruta));
        ui_->CB_DirDatAlias->addItem(nombre);
        ui_->CB_DirDat->addItem(DeCp1252(e.ruta));
        ++fila;
    }
    ui_->CB_DirDat->setCurrentIndex(-1);
    ui_->CB_DirDat->setEditText(ruta);
    // The grid holds what the file holds: rows left from an earlier, longer read would bring
    // back entries that are no longer in the file.
    for (; fila < g->rowCount(); ++fila) {
        PonCelda(g, fila, 0, QString());
        PonCelda(g, fila, 1, QString());
    }
}

void TFo_Registrar::GuardaServidores()
{
    CargaServidores();
    QTableWidget *g = ui_->Sg_Servidores;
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
    const int fin = FinDeLista(g);
    bool hallado = false;
    for (int fila = 1; fila < fin; ++fila) {
        if (Celda(g, fila, 0).toUpper() == nombre.toUpper()) {
            PonCelda(g, fila, 1, ruta);
            hallado = true;
        }
    }
    if (!hallado) {
        // An empty name lands on the row that ends the list, so nothing is recorded
        if (fin >= g->rowCount())
            g->setRowCount(fin + 1);
        PonCelda(g, fin, 0, nombre);
        PonCelda(g, fin, 1, ruta);
    }
    EscribeServidores();
}

void TFo_Registrar::EscribeServidores()
{
    const QTableWidget *g = ui_->Sg_Servidores;
    std::vector<EntradaServidor> entradas;
    const int fin = FinDeLista(g);
    for (int fila = 1; fila < fin; ++fila)
        entradas.push_back({ACp1252(Celda(g, fila, 0)), ACp1252(Celda(g, fila, 1))});
    EscribeArchivoServidores(ArchivoServidores(), entradas);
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
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const bool abierta = Dm_Sistema && Dm_Sistema->Conectado && ruta == rutaConectada_;
    const auto pasos = PruebaConexion(ruta, Reg_Parametros.ClaveSysdba, ProgramaPruebaPropio(), abierta);
    QApplication::restoreOverrideCursor();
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
    if (Indice >= 0 && Indice < ui_->CB_DirDatAlias->count())
        ui_->Ed_AliasServer->setText(ui_->CB_DirDatAlias->itemText(Indice));
}

void TFo_Registrar::CB_DirDatChange(const QString &Texto)
{
    // Another path in the box: the open database is not the one shown any more, and the
    // campus pages must not lead into it until "Conectar" is pressed again
    if (rutaConectada_.isNull() || rutaCambiada_ || Texto == rutaConectada_)
        return;
    rutaCambiada_ = true;
    if (Paso == 1)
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
    Paso = 1;
    MuestraDirectorioDatos();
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
