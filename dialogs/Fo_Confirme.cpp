#include "dialogs/Fo_Confirme.h"

#include "ui_Fo_Confirme.h"

#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"
#include "dialogs/Esquema.h"
#include "dialogs/Respuestas.h"

#include <QKeyEvent>

namespace {

TFo_Confirme *instancia = nullptr;

constexpr int kImagenSi = 3;
constexpr int kImagenNo = 4;

QIcon IconoDeLista(const ListaImagenes *Lista, int Indice)
{
    return Lista == nullptr ? QIcon() : IconoDe(*Lista, Indice);
}

}   // namespace

TFo_Confirme::TFo_Confirme(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFo_Confirme>())
{
    PreparaFuentes();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(290, 97);
    QPalette blanco = ui->Panel_Base->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    ui->Panel_Base->setPalette(blanco);
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { done(kSi); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { done(kNo); });
    // Accessibility mend: the keyboard answers by the captions' access keys (Alt+S, Alt+N),
    // named in the hints; Enter, Esc and Space still do nothing, so that no stray key answers
    PistaDeTecla(ui->BitBtn1);
    PistaDeTecla(ui->BitBtn2);
    MuestraImagenes();
    instancia = this;
}

TFo_Confirme::~TFo_Confirme()
{
    if (instancia == this)
        instancia = nullptr;
}

void TFo_Confirme::AsignaPregunta(const QString &Pregunta)
{
    ui->Panel1->setText(Pregunta);
}

QString TFo_Confirme::Pregunta() const
{
    return ui->Panel1->text();
}

int TFo_Confirme::exec()
{
    if (const auto respuesta = GuionRespuestas::Atiende(
            {Pregunta::Dialogo::Confirme, ui->Panel1->text(), windowTitle(), -1})) {
        setResult(*respuesta);
        return *respuesta;
    }
    return QDialog::exec();
}

void TFo_Confirme::reject()
{
    done(kCerrado);
}

void TFo_Confirme::showEvent(QShowEvent *Evento)
{
    QDialog::showEvent(Evento);
    AplicaEsquema(this);
    QFont negrita = ui->Panel1->font();
    negrita.setBold(true);
    ui->Panel1->setFont(negrita);
    // The yes and no pictures of the main data module, tinted by the scheme.
    MuestraImagenes();
    AnunciaMensaje(this, ui->Panel1->text());
}

void TFo_Confirme::keyPressEvent(QKeyEvent *Evento)
{
    // Answered with the mouse or the access keys only.
    switch (Evento->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: Evento->accept(); return;
    default: QDialog::keyPressEvent(Evento);
    }
}

void TFo_Confirme::MuestraImagenes()
{
    const ListasSistema listas = ListasDeSistema();
    ui->BitBtn1->setIcon(IconoDeLista(listas.Ejecuta, kImagenSi));
    ui->BitBtn2->setIcon(IconoDeLista(listas.Ejecuta, kImagenNo));
}

TFo_Confirme *Fo_Confirme()
{
    return instancia;
}
