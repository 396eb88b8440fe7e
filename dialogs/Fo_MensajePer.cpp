/*
 * Shows every message through one lazily created dialog. Ejecuta sets the caption and text, then
 * AsignaTipo picks the button set and icon from the kind's bits. AcomodaControles then measures
 * the text, breaking over-wide lines, places icon, text and buttons, and centres the window. After
 * that, a GuionRespuestas script may answer instead of the modal loop. A pressed button stores its
 * picture index as the result. The constructor installs AppException as the error handler and
 * remembers the previous one; the destructor puts that one back.
 */
#include "dialogs/Fo_MensajePer.h"

#include "ui_Fo_MensajePer.h"

#include "dialogs/Esquema.h"
#include "dialogs/Imagenes.h"
#include "dialogs/Respuestas.h"
#include "startup/Errores.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextLayout>

#include <array>
#include <stdexcept>

namespace {

// One button of a set: its caption and its result, which is also its picture index in
// PngIL_Botones.
struct BotonDeConjunto {
    const char *Texto;
    int Resultado;
};

// Cuantos counts the leading entries in use; the empty ones after them are never read.
struct Conjunto {
    int Cuantos;
    std::array<BotonDeConjunto, 3> Botones;
};

// Button sets by bits 0-3 of the kind; 6 to 15 fall back to set 0. Accessibility mend: each
// caption underlines its access key (Alt and the letter after "&"), one letter per button of a set.
constexpr std::array<Conjunto, 6> kConjuntos = {{
    {1, {{{"&Aceptar", 1}, {"", 0}, {"", 0}}}},
    {2, {{{"&Aceptar", 1}, {"&Cancelar", 2}, {"", 0}}}},
    {3, {{{"&Abortar", 3}, {"&Reintentar", 4}, {"&Ignorar", 5}}}},
    {3, {{{"&Si", 6}, {"&No", 7}, {"&Cancelar", 2}}}},
    {2, {{{"&Si", 6}, {"&No", 7}, {"", 0}}}},
    {2, {{{"&Reintentar", 4}, {"&Cancelar", 2}, {"", 0}}}},
}};

// Pixel gap between neighbouring buttons: three buttons of width w make a row of 3w + 16.
constexpr int kSeparacion = 8;

// Made by MensajePer() and freed by LiberaMensajePer().
TFo_MensajePer *compartido = nullptr;

// Line breaks in the same form: "\r\n" is replaced before lone "\r", so "a\r\nb\rc" gives
// "a\nb\nc"; the other order would turn "\r\n" into two breaks.
QString LineasDe(const QString &Texto)
{
    QString t = Texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Each line wider than Ancho broken where a line may break (a blank, after a slash) and a word
// still wider, such as a long path, anywhere: the label's own wrapping would leave it whole,
// running off the window.
QString PartidoEnLineas(const QString &Texto, const QFont &Fuente, int Ancho)
{
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lineas;
    for (const QString &linea : Texto.split(QLatin1Char('\n'))) {
        QTextLayout capa(linea, Fuente);
        capa.setTextOption(opcion);
        QStringList piezas;
        capa.beginLayout();
        // Each layout line gets width Ancho and its character range is cut from the source line,
        // so the pieces joined again give the line back.
        for (QTextLine l = capa.createLine(); l.isValid(); l = capa.createLine()) {
            l.setLineWidth(Ancho);
            piezas << linea.mid(l.textStart(), l.textLength());
        }
        capa.endLayout();
        // The blank a line was broken at is not drawn at its end
        for (qsizetype i = 0; i + 1 < piezas.size(); ++i)
            while (piezas[i].endsWith(QLatin1Char(' ')))
                piezas[i].chop(1);
        // Drops pieces left empty by the trimming; an empty input line still yields one empty line
        // below, so blank lines survive.
        piezas.removeIf([](const QString &p) { return p.isEmpty(); });
        lineas << (piezas.isEmpty() ? QStringList{QString()} : piezas);
    }
    return lineas.join(QLatin1Char('\n'));
}

// The window's screen, else the primary screen, else a 1024x768 area, so the layout always has a
// width to fit.
QRect PantallaDe(const QWidget *Ventana)
{
    const QScreen *pantalla = Ventana->screen();
    if (pantalla == nullptr)
        pantalla = QGuiApplication::primaryScreen();
    return pantalla == nullptr ? QRect(0, 0, 1024, 768) : pantalla->geometry();
}

}   // namespace

// No parent. With buttons of width w, Boton2 is placed at w + 8 and Boton3 at 2w + 16.
TFo_MensajePer::TFo_MensajePer() : QDialog(nullptr), ui(std::make_unique<Ui::TFo_MensajePer>())
{
    PreparaFuentes();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    PngIL_Botones = ImagenesBotonesMensaje();
    PngIL_iconos = IconosMensaje();

    // So the first AsignaTipo with any kind other than -1 applies it.
    TipoActual = -1;
    const int ancho = ui->BB_Boton1->width();
    ui->P_Botones->resize(3 * ancho + 2 * kSeparacion, ui->BB_Boton1->height());
    ui->BB_Boton1->move(0, 0);
    ui->BB_Boton2->move(ui->BB_Boton1->geometry().right() + 1 + kSeparacion, 0);
    ui->BB_Boton3->move(ui->BB_Boton2->geometry().right() + 1 + kSeparacion, 0);

    // Saved before replacing, for the destructor and for AppException's fallback.
    ExcepcionAnterior = ManejadorActual();
    AsignaManejador([this](QObject *Sender, const std::exception &E) { AppException(Sender, E); });

    PngIL_BotonesHot = PngIL_Botones;
    for (BotonGlow *boton : {ui->BB_Boton1, ui->BB_Boton2, ui->BB_Boton3}) {
        boton->AsignaImagenes(&PngIL_Botones, &PngIL_BotonesHot, nullptr);
        // All three buttons share one slot, which receives the pressed button itself.
        connect(boton, &QPushButton::clicked, this, [this, boton] { BB_Boton1Click(boton); });
    }
    AplicaEsquema(this);
}

TFo_MensajePer::~TFo_MensajePer()
{
    AsignaManejador(ExcepcionAnterior);
}

int TFo_MensajePer::Ejecuta(const QString &Texto, const QString &Titulo, std::int32_t Tipo)
{
    // The dialog is modal and single, so a showing while one waits for the user is refused with an
    // exception.
    if (isVisible())
        throw std::runtime_error("El diálogo de mensajes ya está abierto; no se puede mostrar: " + Texto.toStdString());
    setWindowTitle(Titulo);
    ui->La_Texto->setText(LineasDe(Texto));
    // Reset before each showing: a close through the window's box presses no button and leaves
    // this 7.
    Resultado = 7;
    // Kind and layout are applied before the script check, so a scripted answer still leaves the
    // dialog's state in place for inspection.
    AsignaTipo(Tipo);
    AcomodaControles();
    if (const auto respuesta = GuionRespuestas::Atiende({Pregunta::Dialogo::Mensaje, Texto, Titulo, Tipo}))
        return *respuesta;
    exec();
    return Resultado;
}

void TFo_MensajePer::AsignaTipo(std::int32_t Tipo)
{
    if (Tipo == TipoActual)
        return;
    TipoActual = Tipo;

    // Low nibble picks the set. For kSiNoPorDefectoNo (0x124), 0x124 & 0x0F = 4 gives "Si" and
    // "No". Bit 0x100 is not read here.
    const int botones = Tipo & 0x0F;
    const Conjunto &conjunto = kConjuntos[static_cast<std::size_t>(botones < 6 ? botones : 0)];
    AjustaBotones(conjunto.Cuantos);
    const std::array<BotonGlow *, 3> bb = {ui->BB_Boton1, ui->BB_Boton2, ui->BB_Boton3};
    for (int i = 0; i < conjunto.Cuantos; ++i) {
        const BotonDeConjunto &b = conjunto.Botones[static_cast<std::size_t>(i)];
        bb[static_cast<std::size_t>(i)]->setText(QString::fromUtf8(b.Texto));
        PistaDeTecla(bb[static_cast<std::size_t>(i)]);
        // The picture index doubles as the result that BB_Boton1Click hands back.
        bb[static_cast<std::size_t>(i)]->AsignaImageIndex(b.Resultado);
    }

    // Second nibble: 0x124 gives 2, the question icon, and kError (0x10) gives 1, the error icon.
    icono_ = (Tipo >> 4) & 0x0F;
    MuestraIcono();
}

void TFo_MensajePer::MuestraIcono()
{
    if (icono_ == 0) {
        ui->HTML_Iconos->hide();
        return;
    }
    // Numbers without a picture (5 to 15) keep the area, empty.
    if (icono_ < PngIL_iconos.size())
        ui->HTML_Iconos->setPixmap(PixmapDe(PngIL_iconos, icono_, ui->HTML_Iconos->devicePixelRatioF()));
    else
        ui->HTML_Iconos->clear();
    // Shown before AcomodaControles runs, which reads isHidden to decide whether to leave room for
    // the icon.
    ui->HTML_Iconos->show();
    ui->HTML_Iconos->repaint();
}

// With buttons 75 wide, N = 1 gives 75, N = 2 gives 158 + 8 = 166 and N = 3 gives 241 + 16 = 257.
// At 166, Boton3 (right edge 240) is hidden while Boton2 (right edge 157) shows.
void TFo_MensajePer::AjustaBotones(int N)
{
    int ancho = ui->P_Botones->width();
    switch (N) {
    case 1: ancho = ui->BB_Boton1->geometry().right() + 1; break;
    case 2: ancho = ui->BB_Boton2->geometry().right() + 1 + kSeparacion; break;
    case 3: ancho = ui->BB_Boton3->geometry().right() + 1 + 2 * kSeparacion; break;
    default: break;
    }
    ui->P_Botones->resize(ancho, ui->P_Botones->height());
    // A button past the row's edge is not shown, nor reachable from the keyboard.
    for (BotonGlow *boton : {ui->BB_Boton1, ui->BB_Boton2, ui->BB_Boton3})
        boton->setVisible(boton->geometry().right() < ancho);
}

// Natural size of the text with no wrapping: each line's full width by the number of lines.
QSize TFo_MensajePer::MideTexto()
{
    const QFontMetrics fm(ui->La_Texto->font());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
    const QString texto = ui->La_Texto->text();
    QSize tam = fm.boundingRect(QRect(0, 0, 0, 0), flags, texto).size();

    // A line wider than the screen would push the buttons out of reach: such a text is broken
    // into lines that fit.
    const int x = ui->HTML_Iconos->isHidden() ? 0 : ui->HTML_Iconos->width() + 8;
    // Screen width less icon room, 32 and two 24 margins: on a 1024 screen with a 42-wide icon,
    // 1024 - 50 - 32 - 48 = 894.
    const int maximo = PantallaDe(this).width() - x - 32 - 2 * 24;
    if (maximo > 0 && tam.width() > maximo) {
        const QString partido = PartidoEnLineas(texto, ui->La_Texto->font(), maximo);
        ui->La_Texto->setText(partido);
        tam = fm.boundingRect(QRect(0, 0, 0, 0), flags, partido).size();
        tam.setWidth(std::min(tam.width(), maximo));
    }
    // At least one line high, so an empty text still keeps a line's space.
    tam.setHeight(std::max(tam.height(), fm.height()));
    return tam;
}

// The taller of icon and text sets the row height, and the shorter is centred against it; the text
// then centres in the width and the button row sits 16 below.
void TFo_MensajePer::AcomodaControles()
{
    QLabel *texto = ui->La_Texto;
    QLabel *icono = ui->HTML_Iconos;
    Panel *fila = ui->P_Botones;

    const QSize tamTexto = MideTexto();
    texto->resize(tamTexto);

    int x = 0;
    int alto = tamTexto.height();
    if (icono->isHidden()) {
        // Back to the design top: after a showing with an icon the text would keep that
        // showing's top and the window would grow by it.
        texto->move(texto->x(), 8);
    } else {
        if (icono->height() >= tamTexto.height()) {
            icono->move(icono->x(), 8);
            texto->move(texto->x(), 8 + (icono->height() - tamTexto.height()) / 2);
            alto = icono->height();
        } else {
            texto->move(texto->x(), 8);
            icono->move(icono->x(), 8 + (tamTexto.height() - icono->height()) / 2);
        }
        x = icono->width() + 8;
        icono->move(8, icono->y());
    }

    // Example: row 166 wide, icon room 50, text 300: since 166 < 350, ancho = 382. The text goes
    // at 50 + (382 - 50 - 4 - 300) / 2 = 64 and the row at (382 - 166 - 4) / 2 = 106.
    const int ancho = fila->width() < x + tamTexto.width() ? x + tamTexto.width() + 32 : fila->width() + 16;
    texto->move(x + (ancho - x - 4 - tamTexto.width()) / 2, texto->y());
    fila->move((ancho - fila->width() - 4) / 2, texto->y() + alto + 16);
    const int altoV = fila->y() + fila->height() + 36;

    anchoVentana_ = ancho;
    altoVentana_ = altoV;
    // ancho and altoV are outer sizes, so the frame is taken off for the client size; the window
    // is centred by the outer size.
    setFixedSize(ancho - kMarcoAncho, altoV - kMarcoAlto);
    const QRect pantalla = PantallaDe(this);
    move(pantalla.x() + (pantalla.width() - ancho) / 2, pantalla.y() + (pantalla.height() - altoV) / 2);
}

void TFo_MensajePer::AppException(QObject *Sender, const std::exception &E)
{
    // Ejecuta throws when the dialog is already showing or a script step fails; the error then
    // goes to the previous handler, or the system box when there is none.
    try {
        Ejecuta(TextoDeError(E), QStringLiteral("Error"), mensaje::kError);
    } catch (...) {
        if (ExcepcionAnterior)
            ExcepcionAnterior(Sender, E);
        else
            MuestraErrorSistema(E);
    }
}

// accept() ends exec() in Ejecuta, which then returns this value.
void TFo_MensajePer::BB_Boton1Click(const BotonGlow *Boton)
{
    Resultado = Boton->ImageIndex();
    accept();
}

void TFo_MensajePer::showEvent(QShowEvent *Evento)
{
    QDialog::showEvent(Evento);
    AplicaEsquema(this);
    // The icon list may have been tinted since the kind was applied.
    if (icono_ != 0)
        MuestraIcono();
    // Focus on the first button, so Enter presses it.
    ui->BB_Boton1->setFocus();
    AnunciaMensaje(this, ui->La_Texto->text());
}

void TFo_MensajePer::keyPressEvent(QKeyEvent *Evento)
{
    // No cancel button: Esc does nothing.
    if (Evento->key() == Qt::Key_Escape) {
        Evento->accept();
        return;
    }
    QDialog::keyPressEvent(Evento);
}

// Created on first use and kept until LiberaMensajePer().
TFo_MensajePer *MensajePer()
{
    if (compartido == nullptr)
        compartido = new TFo_MensajePer();
    return compartido;
}

// Deleting runs the destructor, which restores the previous error handler; a later MensajePer()
// call builds a new dialog.
void LiberaMensajePer()
{
    delete compartido;
    compartido = nullptr;
}

// Kind 0 selects set 0 and icon 0: one "Aceptar" button and the icon area hidden.
int MensajeInfo(const QString &Texto)
{
    return MensajePer()->Ejecuta(Texto, QStringLiteral("Información"), 0);
}

int MensajeDlg(const QString &Texto, const QString &Titulo, std::int32_t Tipo)
{
    return MensajePer()->Ejecuta(Texto, Titulo, Tipo);
}
