/*
 * A modal dialog that lists every regime of kRegimenesFiscales as a checkable entry, ticks those
 * stored for the RFC in its box, and on "Aceptar" replaces that RFC's stored rows with the ticked
 * ones inside one transaction. Each showing reloads the list through CargaRegimenes, which keeps
 * the RFC and the sorted numbers it read; GrabaRegimenes compares them with what its transaction
 * reads and throws RegimenesCambiados when they differ. OKBtnClick checks the RFC, runs the
 * optional hook, saves, and after a save lost to another station reloads the stored state.
 */
#include "wizard/Fo_RegimenFiscal.h"

#include "common/Cp1252.h"
#include "common/Texto.h"
#include "database/BaseDatos.h"
#include "database/DatosSistema.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"
#include "dialogs/Esquema.h"
#include "dialogs/Fo_MensajePer.h"
#include "startup/RelojDeArena.h"
#include "startup/Errores.h"
#include "wizard/ui_Fo_RegimenFiscal.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Entry Indice of the list stands for NR Indice + 1; Indice must be below the table's size.
QString Nombre(std::size_t Indice)
{
    const std::string_view n = kRegimenesFiscales[Indice];
    return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
}

bd::Conexion &Datos()
{
    return bd::conexionPlantel();
}

// The NR of every stored row of Rfc; one query in place of one per regime.
std::vector<int> LeeNumeros(bd::Conexion &Con, const std::string &Rfc)
{
    bd::Consulta q(Con, "SELECT NR FROM REGIMENFISCAL WHERE RFC = :P_RFC");
    q.asigna("P_RFC", Rfc);
    q.abre();
    std::vector<int> numeros;
    for (q.primero(); !q.fin(); q.siguiente())
        numeros.push_back(static_cast<int>(q.campo("NR").comoEntero()));
    return numeros;
}

}   // namespace

const char *const kOtraEstacionRegimenes =
    "Otra estación modificó los regímenes de este RFC después de que usted los abrió; no se guardó nada. "
    "Se muestran los guardados.";

TFo_RegimenFiscal::TFo_RegimenFiscal(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFo_RegimenFiscal>())
{
    ui->setupUi(this);
    // The dialog keeps the size its form lays out, so it cannot be resized.
    setFixedSize(size());
    // The RFC box is grey like a read-only copy, though it can be edited
    QPalette p = ui->Ed_RFC->palette();
    p.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    ui->Ed_RFC->setPalette(p);
    UnaSolaLinea(ui->Ed_RFC);
    // Accessibility mend: the captions' access keys, named in the buttons' hints
    PistaDeTecla(ui->OKBtn);
    PistaDeTecla(ui->BB_Cancelar);
    connect(ui->OKBtn, &QPushButton::clicked, this, Protegido(this, &TFo_RegimenFiscal::OKBtnClick));
    connect(ui->BB_Cancelar, &QPushButton::clicked, this, Protegido(this, &TFo_RegimenFiscal::BB_CancelarClick));
}

TFo_RegimenFiscal::~TFo_RegimenFiscal() = default;

void TFo_RegimenFiscal::CargaRegimenes()
{
    QListWidget *lista = ui->ChLB_RegimenFiscal;
    lista->clear();
    for (std::size_t i = 0; i < kRegimenesFiscales.size(); ++i) {
        auto *item = new QListWidgetItem(Nombre(i), lista);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Cleared before the read: if LeeNumeros throws, it stays false and GrabaRegimenes has nothing
    // to compare against.
    cargado_ = false;
    const std::string rfc = ACp1252(ui->Ed_RFC->text());
    std::vector<int> numeros = LeeNumeros(Datos(), rfc);
    // NR n ticks entry n - 1 (NR 3 ticks the third entry); a stored NR outside 1..count ticks
    // nothing.
    for (int nr : numeros)
        if (nr >= 1 && nr <= lista->count())
            lista->item(nr - 1)->setCheckState(Qt::Checked);
    // Sorted so that GrabaRegimenes can compare with == and take a symmetric difference.
    std::sort(numeros.begin(), numeros.end());
    rfcLeido_ = rfc;
    leidos_ = std::move(numeros);
    cargado_ = true;
}

void TFo_RegimenFiscal::GrabaRegimenes()
{
    RelojDeArena reloj;
    bd::Conexion &con = Datos();
    const std::string rfc = ACp1252(ui->Ed_RFC->text());
    bd::Transaccion t(con);
    // Read in this transaction's snapshot: a save committed after it began makes the delete
    // below fail with an update conflict. An RFC typed after the load has nothing to compare.
    if (cargado_ && rfc == rfcLeido_) {
        std::vector<int> guardados = LeeNumeros(con, rfc);
        std::sort(guardados.begin(), guardados.end());
        // Example: loaded {1, 4}, stored now {1, 3, 4}; the difference is {3}, and the message
        // names the third regime.
        if (guardados != leidos_) {
            std::vector<int> cambiados;
            std::set_symmetric_difference(guardados.begin(), guardados.end(), leidos_.begin(), leidos_.end(),
                                          std::back_inserter(cambiados));
            QStringList nombres;
            for (int nr : cambiados)
                if (nr >= 1 && nr <= static_cast<int>(kRegimenesFiscales.size()))
                    nombres << Nombre(static_cast<std::size_t>(nr - 1));
            throw RegimenesCambiados((QString::fromUtf8(kOtraEstacionRegimenes) + QStringLiteral("\rCambiaron: ")
                                      + nombres.join(QStringLiteral(", ")) + QLatin1Char('.'))
                                         .toStdString());
        }
    }
    // All rows of the RFC are deleted, then one row per ticked entry is inserted with NR = entry
    // index + 1. With nothing ticked, the RFC is left with no rows.
    bd::Consulta borra(con, "DELETE FROM REGIMENFISCAL WHERE RFC = :P_RFC");
    borra.asigna("P_RFC", rfc);
    borra.ejecuta();
    bd::Consulta agrega(con, "INSERT INTO REGIMENFISCAL (RFC, NR, REGIMEN) VALUES (:P_RFC, :P_NR, :P_REGIMEN)");
    const QListWidget *lista = ui->ChLB_RegimenFiscal;
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->checkState() != Qt::Checked)
            continue;
        agrega.asigna("P_RFC", rfc);
        agrega.asigna("P_NR", i + 1);
        agrega.asigna("P_REGIMEN", ACp1252(lista->item(i)->text()));
        agrega.ejecuta();
    }
    // Reached only when every statement above ran without throwing.
    t.confirma();
}

void TFo_RegimenFiscal::OKBtnClick()
{
    // Blank as the campus page counts it before opening the dialog
    if (QuitaBlancosDer(ACp1252(ui->Ed_RFC->text())).empty()) {
        MensajeInfo(QStringLiteral("Es necesario especificar el RFC ! "));
        ui->Ed_RFC->setFocus();
        return;
    }
    // The RFC is the key of the stored rows: a character CP1252 cannot hold would become "?"
    if (const QStringList fuera = FueraDeCp1252(ui->Ed_RFC->text()); !fuera.isEmpty()) {
        MensajeInfo(QStringLiteral("El texto de \"RFC Emisor\" tiene caracteres que no se pueden guardar: %1")
                        .arg(fuera.join(QLatin1Char(' '))));
        ui->Ed_RFC->setFocus();
        return;
    }
    // A set hook that returns false stops the save, and the dialog stays open; an empty hook is
    // skipped.
    if (VerificaAntesDeGrabar && !VerificaAntesDeGrabar())
        return;
    try {
        GrabaRegimenes();
    } catch (const std::exception &e) {
        // Another workstation's save of the same RFC won: its rows stay, whole, and are shown
        const auto *motor = dynamic_cast<const bd::Error *>(&e);
        const bool cambiados = dynamic_cast<const RegimenesCambiados *>(&e) != nullptr;
        // A save lost to another station is either the mismatch found above or a concurrency error
        // reported by the engine.
        const bool ajena = cambiados || (motor != nullptr && bd::EsConcurrencia(*motor));
        QString causa = cambiados ? QString::fromUtf8(e.what())
            : ajena               ? QString::fromUtf8(kOtraEstacionRegimenes)
                                  : TextoDeError(e);
        if (motor != nullptr && bd::EsConexionPerdida(*motor))
            causa += QLatin1Char('\r') + QString::fromUtf8(bd::kAvisoConexionPerdida);
        MensajeDlg(QStringLiteral("Error al grabar los regímenes fiscales ... \r") + causa
                       + QStringLiteral("\rLos regímenes guardados no se modificaron."),
                   QStringLiteral("Error"), mensaje::kError);
        // Only a lost save reloads, so the user sees the rows that won. After any other error the
        // user's ticks stay, ready for another try.
        if (ajena) {
            try {
                CargaRegimenes();
            } catch (const std::exception &) {
                // "Aceptar" would save an unknown state: as after a failed load
                ui->OKBtn->setEnabled(false);
            }
        }
        return;
    }
    accept();
}

void TFo_RegimenFiscal::BB_CancelarClick()
{
    reject();
}

// Centred only on the first showing, on the parent's screen or else the primary one. Every showing
// reloads the list and enables "Aceptar" again, or disables it if the read fails.
void TFo_RegimenFiscal::showEvent(QShowEvent *Evento)
{
    QDialog::showEvent(Evento);
    if (!centrado_) {
        centrado_ = true;
        QScreen *pantalla = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (pantalla != nullptr) {
            QRect marco = frameGeometry();
            marco.moveCenter(pantalla->availableGeometry().center());
            move(marco.topLeft());
        }
    }
    AplicaEsquema(this);
    try {
        CargaRegimenes();
        ui->OKBtn->setEnabled(true);
    } catch (const std::exception &e) {
        ui->OKBtn->setEnabled(false);
        MensajeDlg(QStringLiteral("Error al leer los regímenes fiscales ... \r") + TextoDeError(e),
                   QStringLiteral("Error"), mensaje::kError);
    }
}

// The RFC is set before exec, so the first showEvent loads its rows. The dialog lives on the stack
// until it closes, and the result of exec is ignored.
void AbreRegimenFiscal(QWidget *Padre, const QString &Rfc, std::function<bool()> Verifica)
{
    TFo_RegimenFiscal dialogo(Padre);
    dialogo.VerificaAntesDeGrabar = std::move(Verifica);
    dialogo.ui->Ed_RFC->setText(Rfc);
    dialogo.exec();
}
