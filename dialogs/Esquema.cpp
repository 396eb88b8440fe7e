/*
 * Holds the one shared colour scheme and applies it to forms. CargaEsquema reads the file named by
 * NombreArchivoEsquema with LeeArchivoEsquema. For schemes 0 to 9 it then fills the colours from a
 * fixed palette (AsignaPaleta), and AplicaColoresGenerales copies the background and text into the
 * window colours and tints the system and message picture lists. AplicaEsquema and AplicaEsquemaA
 * walk a window's controls twice with Recorre: a background pass (PasoFondo) over the whole tree,
 * then a text pass (PasoTexto), each limited by the control's tag. Colours are held as int32 with
 * red in the low byte; negative values are resolved by ColorQt.
 */
#include "dialogs/Esquema.h"

#include "common/Cp1252.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Fo_MensajePer.h"
#include "platform/Estacion.h"
#include "platform/Ubicacion.h"
#include "startup/Dm_Sistema.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>

#include <array>
#include <cctype>
#include <optional>

namespace {

// The single scheme that every function here reads and writes; Esquema() hands it out and
// ReiniciaEsquema resets it to DatosEsquema's defaults.
DatosEsquema esquema;

// ---- scheme file ----

// One line of at most 256 bytes (the rest of a longer line is skipped), without its end.
QByteArray LeeLinea(QFile &Archivo)
{
    QByteArray linea;
    char c = 0;
    // Reads byte by byte up to '\n' or the end of the file. Bytes past 256 are consumed but
    // dropped, so the next call still starts at the next line, and past the end each call gives an
    // empty line.
    while (Archivo.getChar(&c) && c != '\n') {
        if (linea.size() < 256)
            linea.append(c);
    }
    if (linea.endsWith('\r'))
        linea.chop(1);
    return linea.trimmed();
}

std::optional<std::int32_t> NumeroDe(const QByteArray &Linea)
{
    // toInt stops at a NUL byte and would read "1<NUL>2" as 1
    if (Linea.contains('\0'))
        return std::nullopt;
    bool ok = false;
    // Base 10 only, and the whole line must be a number: "8" gives 8, while "8a" or an empty line
    // gives nullopt.
    const int valor = Linea.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return valor;
}

// Hexadecimal with or without a leading "$"; anything else (empty included) gives Omision.
std::int32_t ColorDe(const QByteArray &Linea, std::int32_t Omision)
{
    // "$FF8000" and "FF8000" both give 0xFF8000.
    QByteArray hex = Linea.startsWith('$') ? Linea.mid(1) : Linea;
    // More than eight hex digits would not fit in 32 bits.
    if (hex.isEmpty() || hex.size() > 8)
        return Omision;
    for (char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return Omision;
    }
    bool ok = false;
    const unsigned valor = hex.toUInt(&ok, 16);
    // Eight digits with the top bit set, such as "$80000005", come out negative, and ColorQt then
    // reads them as a system colour with 5 in the low byte.
    return ok ? static_cast<std::int32_t>(valor) : Omision;
}

// ---- named schemes ----

struct Paleta {
    // One named scheme's nine colours, in the same int32 form as DatosEsquema; AsignaPaleta copies
    // them field by field.
    std::int32_t Fondo, Texto, Borde, Activo, TextoActivo, Iconos, IconosActivos, Barra, BarraVista;
};

constexpr std::int32_t kSinCambio = -1;   // only scheme 9's ColorBarraVista

// Indexed by scheme number, 0 to 9.
constexpr std::array<Paleta, 10> kPaletas = {{
    {0xAFCCE1, 0x000000, 0x8DB7D4, 0x366C95, 0xAFCCE1, 0x366C95, 0xAFCCE1, 0x366C95, 0xAFCCE1},   // fondoNuez
    {0x9493EF, 0x400080, 0xFFFFFF, 0xFFFFFF, 0x9493EF, 0xFFFFFF, 0x9493EF, 0xFFFFFF, 0x9493EF},   // fondoFresa
    {0xFFFFFF, 0x004000, 0x000000, 0x11BF97, 0xFFFFFF, 0x11BF97, 0xFFFFFF, 0x11BF97, 0xFFFFFF},   // fondoPistache
    {0xD9F8F9, 0x404080, 0xB4B3B5, 0x197DED, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xD9F8F9},   // fondoMango
    {0xFFFFFF, 0x3F6478, 0x808080, 0x3F6478, 0xFFFFFF, 0x3F6478, 0xFFFFFF, 0x3F6478, 0xFFFFFF},   // fondoCoco
    {0xB4B3B5, 0x000000, 0x454545, 0x454545, 0xB4B3B5, 0x454545, 0xB4B3B5, 0x454545, 0xB4B3B5},   // fondoOreo
    {0xB3CBD7, 0x3F6478, 0x808080, 0x3F6478, 0xFFFFFF, 0x3F6478, 0xFFFFFF, 0x0A52A0, 0xB3CBD7},   // fondoCapuccino
    {0xFFFFFF, 0x804000, 0x808080, 0x421D15, 0xFFFFFF, 0x421D15, 0xFFFFFF, 0x421D15, 0xFFFFFF},   // fondoMenta
    {0xF5F5F5, 0x000000, 0x808080, 0x9B5029, 0xFFFFFF, 0x9B5029, 0xFFFFFF, 0x804000, 0xF5F5F5},   // fondoOffice2013
    {0xFFFFFF, 0x000000, 0x808080, 0xF2D5C2, clHighlight, 0x804000, 0xC67C1C, 0x804000, kSinCambio},   // defaults
}};

// ---- colouring ----

QString Css(const QColor &C)
{
    // Gives #rrggbb for style sheets; any alpha is dropped.
    return C.name(QColor::HexRgb);
}

template <class T>
bool Es(const QWidget *W)
{
    // Exact class only: Es<QFrame> is false for a QLabel even though QLabel derives from QFrame,
    // which is how plain frames are told apart from their subclasses.
    return W->metaObject() == &T::staticMetaObject;
}

void AsignaColor(QWidget *W, std::initializer_list<QPalette::ColorRole> Roles, const QColor &C)
{
    QPalette p = W->palette();
    for (QPalette::ColorRole rol : Roles) {
        // Active and Inactive both get the colour, so the control looks the same whether or not
        // its window has focus.
        p.setColor(QPalette::Active, rol, C);
        p.setColor(QPalette::Inactive, rol, C);
        // The three text roles keep the palette's existing disabled colour, so disabled text still
        // looks greyed.
        if (rol != QPalette::Text && rol != QPalette::WindowText && rol != QPalette::ButtonText)
            p.setColor(QPalette::Disabled, rol, C);
    }
    W->setPalette(p);
}

void AsignaFuente(QWidget *W)
{
    // Only the family and point size change; weight, italics and the rest stay as the control had
    // them.
    QFont f = W->font();
    f.setFamily(QStringLiteral("Segoe UI"));
    f.setPointSize(8);
    W->setFont(f);
}

// Widgets whose children are controls of the form; composite controls (combos, calendars,
// grids...) are not walked into, their parts are not controls of the form.
bool EsContenedor(const QWidget *W)
{
    // qobject_cast also accepts subclasses of Panel, PanelPagina, QGroupBox and QSplitter.
    // QStackedWidget, QFrame and QWidget count only as the exact class, so a QLabel or QTabWidget
    // is not walked into here.
    return qobject_cast<const Panel *>(W) != nullptr || qobject_cast<const PanelPagina *>(W) != nullptr
        || qobject_cast<const QGroupBox *>(W) != nullptr || qobject_cast<const QSplitter *>(W) != nullptr
        || Es<QStackedWidget>(W) || Es<QFrame>(W) || Es<QWidget>(W);
}

template <class F>
void Recorre(QWidget *Padre, const F &Hacer)
{
    // Pre-order: Hacer sees a widget before its children. The widget passed to the first call is
    // never given to Hacer, only its descendants.
    const auto visita = [&Hacer](QWidget *w) {
        Hacer(w);
        Recorre(w, Hacer);
    };
    // For a tab widget only its pages are visited, not its tab bar or inner stack; pages are
    // usually plain QWidgets, so they are walked into.
    if (auto *pestanas = qobject_cast<QTabWidget *>(Padre)) {
        for (int i = 0; i < pestanas->count(); ++i)
            visita(pestanas->widget(i));
        return;
    }
    // Only the scrolled widget is visited, not the viewport or the scroll bars.
    if (auto *area = qobject_cast<QScrollArea *>(Padre)) {
        if (area->widget() != nullptr)
            visita(area->widget());
        return;
    }
    // A top widget is walked whatever its class. Below it only containers are walked, so a
    // non-container child still gets Hacer but its own children are left alone.
    if (Padre->parentWidget() != nullptr && !Padre->isWindow() && !EsContenedor(Padre))
        return;
    for (QObject *o : Padre->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // Child windows, such as dialogs parented to the form, are skipped.
        if (w != nullptr && !w->isWindow())
            visita(w);
    }
}

QString EstiloGlow(const DatosEsquema &E)
{
    // The six colours fill %1 to %6 in the order of the arg call: background, border, text,
    // active, active text, disabled face.
    const QColor fondo = ColorQt(E.ColorFondo);
    const QColor activo = ColorQt(E.ColorActivo);
    // A ColorFondo of exactly 0x000000 or 0xFFFFFF gives a grey #c0c0c0 disabled face; any other
    // background, such as scheme 0's 0xAFCCE1, is reused as is.
    const QColor apagado = E.ColorFondo == 0x000000 || E.ColorFondo == 0xFFFFFF ? QColor(0xC0, 0xC0, 0xC0) : fondo;
    // Pressed shows the colours under the mouse: the scheme's active text is often the
    // background colour, and would vanish on the plain face while the button is held.
    return QStringLiteral("QPushButton { background-color: %1; border: 1px solid %2; color: %3;"
                          " border-radius: 0px; padding: 2px 6px; }"
                          "QPushButton:checked { background-color: %1; border-color: %4; }"
                          // Reached with the keyboard: the border turns dotted, in the text colour
                          "QPushButton:focus { outline: none; border: 1px dotted %3; }"
                          "QPushButton:hover, QPushButton:pressed { background-color: %4; border-color: %4;"
                          " color: %5; }"
                          "QPushButton:disabled { background-color: %6; border-color: #c0c0c0;"
                          " color: #808080; }")
        .arg(Css(fondo), Css(ColorQt(E.ColorBorde)), Css(ColorQt(E.ColorTexto)), Css(activo),
             Css(ColorQt(E.ColorTextoActivo)), Css(apagado));
}

void PasoFondo(QWidget *W, const QColor &Fondo, const QColor &Texto, const QString &Glow)
{
    // A glow button is styled unless its tag is 2, and a Panel only at tag 0. A tab widget's bar
    // is always styled, but its page colour only at tag 0. Every other control needs tag 0.
    const int tag = TagDe(W);
    if (auto *boton = qobject_cast<BotonGlow *>(W)) {
        if (tag != 2) {
            // Tag 1 buttons also get the face style here; only their pictures are kept, because
            // PasoTexto skips them.
            boton->setStyleSheet(Glow);
            AsignaFuente(boton);
            // Rebuilds the icons from the lists the button already has, so lists tinted since then
            // show their new colour.
            boton->ActualizaImagen();
        }
        return;
    }
    if (auto *panel = qobject_cast<Panel *>(W)) {
        if (tag == 0) {
            panel->setAutoFillBackground(true);
            AsignaColor(panel, {QPalette::Window}, Fondo);
            AsignaColor(panel, {QPalette::WindowText}, Texto);
            panel->setFrameShape(QFrame::NoFrame);
            AsignaFuente(panel);
        }
        return;
    }
    if (auto *pestanas = qobject_cast<QTabWidget *>(W)) {
        if (tag == 0)
            AsignaColor(pestanas, {QPalette::Window}, Fondo);
        QTabBar *barra = pestanas->tabBar();
        AsignaFuente(barra);
        // Tab borders use Texto.lighter(250). Unselected tabs drop by 2 px so that the selected
        // one stands out.
        barra->setStyleSheet(QStringLiteral("QTabBar::tab { background-color: %1; color: %2;"
                                            " border: 1px solid %3; padding: 3px 10px; }"
                                            "QTabBar::tab:!selected { margin-top: 2px; }")
                                 .arg(Css(Fondo), Css(Texto), Css(Texto.lighter(250))));
        return;
    }
    // From here on only tag 0 controls change.
    if (tag != 0)
        return;
    if (auto *area = qobject_cast<QScrollArea *>(W)) {
        AsignaColor(area, {QPalette::Window}, Fondo);
        // The viewport paints its own background, so it needs auto-fill as well as the colour.
        area->viewport()->setAutoFillBackground(true);
        AsignaColor(area->viewport(), {QPalette::Window}, Fondo);
        if (area->widget() != nullptr)
            AsignaColor(area->widget(), {QPalette::Window}, Fondo);
        return;
    }
    if (auto *tabla = qobject_cast<QTableView *>(W)) {
        // A QTableWidget keeps the scheme's text colour and any other table view gets black text.
        // Both get white cells, with the scheme background in the Button and Window roles.
        const bool texto = qobject_cast<QTableWidget *>(W) != nullptr;   // string grid
        const QColor letra = texto ? Texto : QColor(Qt::black);
        AsignaColor(tabla, {QPalette::Button, QPalette::Window}, Fondo);
        AsignaColor(tabla, {QPalette::Base}, QColor(Qt::white));
        AsignaColor(tabla, {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}, letra);
        return;
    }
    // Only an exact QFrame drawn as a line is changed: with a plain shadow it is drawn in
    // WindowText alone, which is set to the scheme text.
    if (auto *marco = qobject_cast<QFrame *>(W); marco != nullptr && Es<QFrame>(W)
        && (marco->frameShape() == QFrame::HLine || marco->frameShape() == QFrame::VLine)) {
        marco->setFrameShadow(QFrame::Plain);
        AsignaColor(marco, {QPalette::WindowText}, Texto);
    }
}

void PasoTexto(QWidget *W, const QColor &Texto)
{
    // Any tag other than 0 is left alone in this pass, glow buttons included.
    if (TagDe(W) != 0)
        return;
    if (auto *boton = qobject_cast<BotonGlow *>(W)) {
        // Square corners and the text colour came with the first pass.
        const ListasSistema listas = ListasDeSistema();
        // The buttons take the system picture lists, tinted by AplicaColoresGenerales. When
        // Dm_Sistema is null these are null, and the buttons end up with no pictures.
        boton->AsignaImagenes(listas.Ejecuta, listas.EjecutaHot, listas.EjecutaDisabled);
        AsignaFuente(boton);
        boton->update();
        return;
    }
    // Panels derive from QLabel but already got their colours in PasoFondo, so they are excluded
    // here.
    const bool letrero = qobject_cast<QLabel *>(W) != nullptr && qobject_cast<Panel *>(W) == nullptr;
    if (letrero || qobject_cast<QCheckBox *>(W) != nullptr || qobject_cast<QRadioButton *>(W) != nullptr
        || qobject_cast<QGroupBox *>(W) != nullptr) {
        AsignaColor(W, {QPalette::WindowText}, Texto);
        AsignaFuente(W);
        return;
    }
    // Table views were coloured in PasoFondo; the other item views, such as lists and trees, take
    // the text colour here.
    const bool lista = qobject_cast<QAbstractItemView *>(W) != nullptr && qobject_cast<QTableView *>(W) == nullptr;
    if (lista || qobject_cast<QLineEdit *>(W) != nullptr || qobject_cast<QComboBox *>(W) != nullptr
        || qobject_cast<QAbstractSpinBox *>(W) != nullptr || qobject_cast<QTextEdit *>(W) != nullptr
        || qobject_cast<QPlainTextEdit *>(W) != nullptr) {
        AsignaFuente(W);
        AsignaColor(W, {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}, Texto);
    }
}

}   // namespace

DatosEsquema &Esquema()
{
    return esquema;
}

void ReiniciaEsquema()
{
    esquema = DatosEsquema{};
}

QColor ColorQt(std::int32_t Color)
{
    // Red is in the low byte: 0x366C95 gives red 0x95, green 0x6C and blue 0x36.
    if (Color >= 0)
        return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
    // A system colour: its number in the low byte.
    const QPalette p = qGuiApp != nullptr ? QGuiApplication::palette() : QPalette();
    // Numbers not listed fall back to the Window colour, and 7 and 8 share Text.
    switch (Color & 0xFF) {
    case 5: return p.color(QPalette::Base);
    case 7:
    case 8: return p.color(QPalette::Text);
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 16: return p.color(QPalette::Dark);
    case 17: return p.color(QPalette::Disabled, QPalette::Text);
    case 18: return p.color(QPalette::ButtonText);
    case 20: return p.color(QPalette::Light);
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    case 15: return p.color(QPalette::Button);
    default: return p.color(QPalette::Window);
    }
}

ListasSistema ListasDeSistema()
{
    // With no Dm_Sistema all three pointers are null; AplicaColoresGenerales checks them, and
    // PasoTexto passes them on as "no pictures".
    if (Dm_Sistema == nullptr)
        return {};
    return {&Dm_Sistema->Png_Ejecuta, &Dm_Sistema->Png_EjecutaHot, &Dm_Sistema->Png_EjecutaDisabled};
}

QString NombreArchivoEsquema()
{
    return DeCp1252(NombrePorEstacion("TZMIMAGE.DAT"));
}

void CargaEsquema()
{
    CargaEsquema(UbicacionArchivos().Estacion);
}

void CargaEsquema(const QString &Carpeta)
{
    LeeArchivoEsquema(QDir(Carpeta).filePath(NombreArchivoEsquema()));
    // Above 9 there is no palette, so the colours LeeArchivoEsquema read for scheme 10, or those
    // already held, stay. Both branches end by spreading the colours to windows and pictures.
    if (esquema.EsquemaActual > 9) {
        AplicaColoresGenerales();
    } else {
        AsignaPaleta();
        AplicaColoresGenerales();
    }
}

void LeeArchivoEsquema(const QString &Ruta)
{
    DatosEsquema &e = esquema;
    // 8 is the result whenever the file is absent or unreadable, or its third line is not a
    // number.
    e.EsquemaActual = 8;
    if (!QFileInfo(Ruta).isFile())
        return;
    QFile archivo(Ruta);
    // A file that cannot be read counts as no file.
    if (!archivo.open(QIODevice::ReadOnly))
        return;
    // Indexed by file line, so linea[3] is the file's third line; index 0 stays empty.
    std::array<QByteArray, 22> linea;   // 1 to 21; missing lines stay empty
    for (std::size_t i = 1; i < linea.size(); ++i)
        linea[i] = LeeLinea(archivo);

    // Any number is accepted: only 10 reads colours below, and 0 to 9 pick a palette in
    // CargaEsquema.
    e.EsquemaActual = NumeroDe(linea[3]).value_or(8);
    if (e.EsquemaActual == 10) {
        // In line order: 19 and 20 default to what 10 and 8 just gave.
        e.ColorFondo = ColorDe(linea[8], 0xFFFFFF);
        e.ColorIconos = ColorDe(linea[9], 0x000000);
        e.ColorTexto = ColorDe(linea[10], 0x000000);
        e.ColorActivo = ColorDe(linea[11], 0x197DED);
        e.ColorTextoActivo = ColorDe(linea[12], 0xFFFFFF);
        e.ColorBarra = ColorDe(linea[13], 0x421D15);
        e.ColorLinea14 = ColorDe(linea[14], 0xE8A059);
        e.ColorBorde = ColorDe(linea[15], 0x000000);
        // If this line is unreadable, ColorLinea16 keeps the value it had before the load.
        e.ColorLinea16 = ColorDe(linea[16], e.ColorLinea16);
        e.ColorIconosActivos = ColorDe(linea[17], 0xFFFFFF);
        e.ColorLinea19 = ColorDe(linea[19], e.ColorTexto);
        e.ColorBarraVista = ColorDe(linea[20], e.ColorFondo);
        e.ColorLinea21 = ColorDe(linea[21], 0xFFFFFF);
    }
    // The file's eighteenth line is read for every scheme; a negative or non-numeric value becomes
    // 0.
    const std::optional<std::int32_t> n18 = NumeroDe(linea[18]);
    e.NumeroLinea18 = n18.has_value() && *n18 >= 0 ? *n18 : 0;
}

void AsignaPaleta()
{
    DatosEsquema &e = esquema;
    // Outside 0 to 9 the colours stay as they are.
    if (e.EsquemaActual < 0 || e.EsquemaActual > 9)
        return;
    // A palette sets eight colours, plus ColorBarraVista except for scheme 9; ColorLinea14, 16, 19
    // and 21 keep what the file or the defaults gave.
    const Paleta &p = kPaletas[static_cast<std::size_t>(e.EsquemaActual)];
    e.ColorFondo = p.Fondo;
    e.ColorTexto = p.Texto;
    e.ColorBorde = p.Borde;
    e.ColorActivo = p.Activo;
    e.ColorTextoActivo = p.TextoActivo;
    e.ColorIconos = p.Iconos;
    e.ColorIconosActivos = p.IconosActivos;
    e.ColorBarra = p.Barra;
    if (p.BarraVista != kSinCambio)
        e.ColorBarraVista = p.BarraVista;
}

void AplicaColoresGenerales()
{
    DatosEsquema &e = esquema;
    // AplicaEsquema reads these two rather than ColorFondo and ColorTexto, so a scheme change
    // reaches forms only after this call.
    e.FondoVentanas = e.ColorFondo;
    e.TextoVentanas = e.ColorTexto;
    const ListasSistema listas = ListasDeSistema();
    // The tint is written into the shared lists themselves. Glow buttons built earlier keep the
    // old colours until ActualizaImagen runs, which PasoFondo does.
    if (listas.Ejecuta != nullptr)
        ColoreaImagenes(*listas.Ejecuta, e.ColorIconos);
    if (listas.EjecutaHot != nullptr)
        ColoreaImagenes(*listas.EjecutaHot, e.ColorIconosActivos);
    TFo_MensajePer *mensaje = MensajePer();
    ColoreaImagenes(mensaje->PngIL_Botones, e.ColorIconos);
    ColoreaImagenes(mensaje->PngIL_iconos, e.ColorIconos);
    ColoreaImagenes(mensaje->PngIL_BotonesHot, e.ColorIconosActivos);
}

void ColoreaImagenes(ListaImagenes &Lista, std::int32_t Color)
{
    // Non-premultiplied: the colour goes in whole beside each pixel's own alpha
    const QRgb color = ColorQt(Color).rgb() & RGB_MASK;
    const auto tine = [color](QList<QImage> &Imagenes) {
        for (QImage &imagen : Imagenes) {
            // Converting first makes every scanline 32-bit ARGB, which the QRgb loop below relies
            // on.
            if (imagen.format() != QImage::Format_ARGB32)
                imagen = imagen.convertToFormat(QImage::Format_ARGB32);
            const int ancho = imagen.width();
            const int alto = imagen.height();
            for (int y = 0; y < alto; ++y) {
                auto *fila = reinterpret_cast<QRgb *>(imagen.scanLine(y));
                // Each pixel keeps its alpha and takes the colour: 0x80FF0000 tinted with 0x366C95
                // becomes 0x80956C36.
                for (int x = 0; x < ancho; ++x)
                    fila[x] = (fila[x] & ~RGB_MASK) | color;
            }
        }
    };
    tine(Lista);
    // Dobles is tinted with the same colour as the main images.
    tine(Lista.Dobles);
}

void AplicaEsquemaA(QWidget *Parte)
{
    if (Parte == nullptr)
        return;
    PreparaFuentes();
    const QColor fondo = ColorQt(esquema.FondoVentanas);
    const QColor texto = ColorQt(esquema.TextoVentanas);
    const QString glow = EstiloGlow(esquema);

    // Two full walks: PasoTexto's glow-button step relies on PasoFondo having already set that
    // button's style sheet.
    Recorre(Parte, [&](QWidget *w) { PasoFondo(w, fondo, texto, glow); });
    Recorre(Parte, [&](QWidget *w) { PasoTexto(w, texto); });
}

void AplicaEsquema(QWidget *Ventana)
{
    if (Ventana == nullptr)
        return;
    // AplicaEsquemaA never colours the widget it is given, so the window's own background is
    // filled here.
    AplicaEsquemaA(Ventana);
    Ventana->setAutoFillBackground(true);
    AsignaColor(Ventana, {QPalette::Window}, ColorQt(esquema.FondoVentanas));
    Ventana->update();
}
