#include "wizard/Fo_RegimenFiscal.h"

#include "common/Cp1252.h"
#include "common/Texto.h"
#include "database/BaseDatos.h"
#include "database/DatosSistema.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"
#include "dialogs/Esquema.h"
#include "dialogs/Fo_MensajePer.h"
#include "dialogs/RelojDeArena.h"
#include "startup/Errores.h"
#include "wizard/ui_Fo_RegimenFiscal.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <string>
#include <utility>
#include <vector>

namespace {

QString Nombre(std::size_t Indice)
{
    const std::string_view n = kRegimenesFiscales[Indice];
    return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
}

bd::Conexion &Datos()
{
    bd::DatosSistema *datos = bd::datosSistema();
    if (datos == nullptr)
        throw bd::Error("La base de datos no está conectada");
    return datos->DB_Datos;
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

// "Aceptar" button and error icon, as the handler of unhandled errors shows them
constexpr std::int32_t kMensajeError = 16;

}   // namespace

const char *const kOtraEstacionRegimenes =
    "Otra estación grabó los regímenes de este RFC al mismo tiempo; quedan los que ella grabó. "
    "Revíselos y vuelva a grabar.";

TFo_RegimenFiscal::TFo_RegimenFiscal(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFo_RegimenFiscal>())
{
    ui->setupUi(this);
    setFixedSize(size());
    // The RFC box is grey like a read-only copy, though it can be edited
    QPalette p = ui->Ed_RFC->palette();
    p.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    ui->Ed_RFC->setPalette(p);
    UnaSolaLinea(ui->Ed_RFC);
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
    for (int nr : LeeNumeros(Datos(), ACp1252(ui->Ed_RFC->text())))
        if (nr >= 1 && nr <= lista->count())
            lista->item(nr - 1)->setCheckState(Qt::Checked);
}

void TFo_RegimenFiscal::GrabaRegimenes()
{
    RelojDeArena reloj;
    bd::Conexion &con = Datos();
    const std::string rfc = ACp1252(ui->Ed_RFC->text());
    bd::Transaccion t(con);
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
    if (VerificaAntesDeGrabar && !VerificaAntesDeGrabar())
        return;
    try {
        GrabaRegimenes();
    } catch (const std::exception &e) {
        // Another workstation's save of the same RFC won: its rows stay, whole
        const auto *motor = dynamic_cast<const bd::Error *>(&e);
        const QString causa = motor != nullptr && bd::EsConcurrencia(*motor) ? QString::fromUtf8(kOtraEstacionRegimenes)
                                                                             : TextoDeError(e);
        MensajeDlg(QStringLiteral("Error al grabar los regímenes fiscales ... \r") + causa
                       + QStringLiteral("\rLos regímenes guardados no se modificaron."),
                   QStringLiteral("Error"), kMensajeError);
        return;
    }
    accept();
}

void TFo_RegimenFiscal::BB_CancelarClick()
{
    reject();
}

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
                   QStringLiteral("Error"), kMensajeError);
    }
}

void AbreRegimenFiscal(QWidget *Padre, const QString &Rfc, std::function<bool()> Verifica)
{
    TFo_RegimenFiscal dialogo(Padre);
    dialogo.VerificaAntesDeGrabar = std::move(Verifica);
    dialogo.ui->Ed_RFC->setText(Rfc);
    dialogo.exec();
}
