/*
 * Implements the lookup dialog. The controls are built the first time anything needs them. Two
 * queries run on the chosen connection: qu_Campos_ calls the count procedure and qu_Ayuda_ the
 * page procedure, both named after the upper-cased table. Each page is written into the grid's
 * model in place, and the paging buttons are switched to match RegIni and NumRegistros. When the
 * dialog closes, the page query is put on the chosen row and the caller's callback is run.
 * TablaActual, RegIni, NumRegistros, RenglonGuardado and the bound search parameters carry over
 * from one lookup to the next. A search can only run after AbreAyuda has set the statements.
 */
#include "dialogs/Fo_Ayuda.h"

#include "ui_Fo_Ayuda.h"

#include "common/Cp1252.h"
#include "database/DatosSistema.h"
#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"
#include "dialogs/Esquema.h"
#include "startup/RelojDeArena.h"
#include "startup/Dm_Sistema.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QStandardItemModel>

#include <algorithm>
#include <cctype>

// Null until CreaAyuda and again after LiberaAyuda; the free MuestraAyuda does nothing while it is
// null.
TFo_Ayuda *Fo_Ayuda = nullptr;

namespace {

// Upper-cases byte by byte; each byte goes through unsigned char so that bytes above 127 never
// reach std::toupper as negative values.
std::string Mayusculas(std::string s)
{
    for (auto &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The base name becomes part of the statement text: only a plain identifier may reach it.
void ValidaBase(const std::string &Base)
{
    // Needs 1 to 50 characters, each an upper-case letter, a digit, '_' or '$'. Callers pass the
    // name already upper-cased, so "alumnos" arrives as "ALUMNOS" and passes, while "A B" fails on
    // the space.
    const bool valida = !Base.empty() && Base.size() <= 50
        && std::all_of(Base.begin(), Base.end(),
                       [](unsigned char c) { return std::isupper(c) || std::isdigit(c) || c == '_' || c == '$'; });
    if (!valida)
        throw bd::Error("Nombre de tabla no válido para la ayuda: " + Base);
}

// The last parameters of both procedures by filter mode
const char *ParametrosFiltro(int Tipo)
{
    // Modes 1 and 2 declare the same single parameter and AsignaFiltros binds it as text or as an
    // integer; mode 0, or any other number, adds no parameter.
    switch (Tipo) {
    case 1:
    case 2: return ", :FILTRO";
    case 3: return ", :FILTRO, :FILTRO2";
    default: return "";
    }
}

}   // namespace

// Sets only the frame: fixed at 494x419 and centred on the primary screen. The controls come later
// in Construye, and AjustaAnchos may change the width.
TFo_Ayuda::TFo_Ayuda(QWidget *parent) : QDialog(parent), ui_(std::make_unique<Ui::TFo_Ayuda>())
{
    PreparaFuentes();
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(494, 419);
    if (const QScreen *pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        move((r.width() - width()) / 2, (r.height() - height()) / 2);
    }
}

void TFo_Ayuda::Construye()
{
    // ui(), AbreAyuda and showEvent all call Construye, so whichever of them runs first does the
    // building, and only once.
    if (construido_)
        return;
    construido_ = true;
    ui_->setupUi(this);
    modelo_ = new QStandardItemModel(this);
    ui_->DBG_Ayuda->setModel(modelo_);
    ui_->DBG_Ayuda->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ui_->DBG_Ayuda->horizontalHeader()->setHighlightSections(false);
    ui_->DBG_Ayuda->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui_->DBG_Ayuda->verticalHeader()->setFixedWidth(12);
    ui_->DBG_Ayuda->verticalHeader()->setDefaultSectionSize(15);
    ui_->Ed_Busqueda->installEventFilter(this);
    ui_->Ed_Busqueda->setMaxLength(kLargoBuscar);

    // Without Dm_Sistema the buttons get no pictures.
    if (Dm_Sistema) {
        for (BotonGlow *b : {ui_->BB_First, ui_->BB_Prior, ui_->BB_Next, ui_->BB_Last, ui_->AdvGlowButton1,
                             ui_->BB_Grabar, ui_->BB_Cancelar})
            b->AsignaImagenes(&Dm_Sistema->Png_Ejecuta, &Dm_Sistema->Png_EjecutaHot, &Dm_Sistema->Png_EjecutaDisabled);
    }
    // The paging buttons start disabled; ToolButton2Click enables Next and Last once the count
    // exceeds one page.
    for (BotonGlow *b : {ui_->BB_First, ui_->BB_Prior, ui_->BB_Next, ui_->BB_Last})
        b->setEnabled(false);

    // Upper-case search text, typed or pasted
    connect(ui_->Ed_Busqueda, &QLineEdit::textEdited, this, [this](const QString &t) {
        // setText moves the cursor to the end, so it is put back for typing in mid-text.
        // textEdited is not emitted by setText, so this handler does not call itself again.
        const int cursor = ui_->Ed_Busqueda->cursorPosition();
        ui_->Ed_Busqueda->setText(t.toUpper());
        ui_->Ed_Busqueda->setCursorPosition(cursor);
    });
    connect(ui_->BB_First, &QPushButton::clicked, this, Protegido(this, &TFo_Ayuda::ToolButton2Click));
    connect(ui_->BB_Prior, &QPushButton::clicked, this, Protegido(this, &TFo_Ayuda::ToolButton3Click));
    connect(ui_->BB_Next, &QPushButton::clicked, this, Protegido(this, &TFo_Ayuda::ToolButton4Click));
    connect(ui_->BB_Last, &QPushButton::clicked, this, Protegido(this, &TFo_Ayuda::ToolButton5Click));
    connect(ui_->AdvGlowButton1, &QPushButton::clicked, this, Protegido(this, &TFo_Ayuda::SB_BusquedaClick));
    connect(ui_->CB_Campos, QOverload<int>::of(&QComboBox::activated), this,
            Protegido(this, &TFo_Ayuda::CB_Campos2Change));
    connect(ui_->BB_Grabar, &QPushButton::clicked, this, Protegido(this, &TFo_Ayuda::BitBtn1Click));
    connect(ui_->BB_Cancelar, &QPushButton::clicked, this, Protegido(this, &TFo_Ayuda::BitBtn2Click));
    // A double-click on a row accepts it, the same as BB_Grabar.
    connect(ui_->DBG_Ayuda, &QAbstractItemView::doubleClicked, this, Protegido(this, &TFo_Ayuda::BitBtn1Click));
    // Accessibility mend: every picture button from the keyboard by an access key named in its
    // hint (the paging ones by Alt and the paging keys); Enter and Esc keep doing nothing
    // outside the search box. "&Buscar por" takes Alt+B to the column list.
    TeclaDeAcceso(ui_->BB_Grabar, QKeySequence(Qt::ALT | Qt::Key_A));
    TeclaDeAcceso(ui_->BB_Cancelar, QKeySequence(Qt::ALT | Qt::Key_C));
    TeclaDeAcceso(ui_->AdvGlowButton1, QKeySequence(Qt::ALT | Qt::Key_O));
    TeclaDeAcceso(ui_->BB_First, QKeySequence(Qt::ALT | Qt::Key_Home));
    TeclaDeAcceso(ui_->BB_Prior, QKeySequence(Qt::ALT | Qt::Key_PageUp));
    TeclaDeAcceso(ui_->BB_Next, QKeySequence(Qt::ALT | Qt::Key_PageDown));
    TeclaDeAcceso(ui_->BB_Last, QKeySequence(Qt::ALT | Qt::Key_End));
    FormatoRejilla();
}

TFo_Ayuda::~TFo_Ayuda() = default;

Ui::TFo_Ayuda *TFo_Ayuda::ui()
{
    // Building on demand lets callers reach the controls before any lookup.
    Construye();
    return ui_.get();
}

void TFo_Ayuda::AsignaBaseDatos(const QString &BaseDatos)
{
    // Dropping both queries and the connection pointer makes the next AbreAyuda build new queries
    // and clear TablaActual, so that lookup counts as a new table.
    baseDatos_ = BaseDatos;
    qu_Ayuda_.reset();
    qu_Campos_.reset();
    conexionQueries_ = nullptr;
}

bd::Conexion &TFo_Ayuda::Conexion() const
{
    bd::DatosSistema &datos = bd::sistema();
    // The comparison ignores case; any other name uses DB_Datos.
    return baseDatos_.compare(QStringLiteral("TZMXXIFotos_DAT"), Qt::CaseInsensitive) == 0 ? datos.DB_DatosFotos
                                                                                           : datos.DB_Datos;
}

std::string TFo_Ayuda::TextoConteo() const
{
    // For example, TablaActual "ALUMNOS" with TipoFiltro 3 gives "Select *\nfrom\n
    // ALUMNOS_AYUDA2(:CBUSQUEDA, :BUSCAR, :FILTRO, :FILTRO2)".
    return "Select *\nfrom\n  " + TablaActual + "_AYUDA2(:CBUSQUEDA, :BUSCAR" + ParametrosFiltro(TipoFiltro) + ")";
}

std::string TFo_Ayuda::TextoPagina() const
{
    return "Select *\nFrom\n  " + TablaActual + "_AYUDA(:REGINI, :CBUSQUEDA, :BUSCAR" + ParametrosFiltro(TipoFiltro)
        + ")";
}

int TFo_Ayuda::AnchoPara(int SumaColumnas)
{
    // A column sum of 300 gives 372, raised to 445; 500 gives 572; 800 gives 872, cut to 700.
    return std::clamp(SumaColumnas + 72, 445, 700);
}

void TFo_Ayuda::AsignaFiltros(bd::Consulta &Q) const
{
    // Must bind exactly the parameters that ParametrosFiltro put into the statement text for the
    // same TipoFiltro.
    switch (TipoFiltro) {
    case 1: Q.asigna("FILTRO", Filtro); break;
    case 2: Q.asigna("FILTRO", static_cast<int>(FiltroNum)); break;
    case 3:
        Q.asigna("FILTRO", Filtro);
        Q.asigna("FILTRO2", Filtro2);
        break;
    default: break;
    }
}

void TFo_Ayuda::MuestraAyuda(const QString &Titulo, const std::string &Tabla, Aceptacion AlAceptar)
{
    // Only the mode is cleared; Filtro, Filtro2 and FiltroNum keep their values but are not bound
    // in mode 0.
    TipoFiltro = 0;
    AbreAyuda(Titulo, Tabla, std::move(AlAceptar));
}

void TFo_Ayuda::AbreAyuda(const QString &Titulo, const std::string &Tabla, Aceptacion AlAceptar)
{
    Construye();
    {
        // Its scope closes before exec(), so it covers only the preparation and not the time the
        // dialog waits.
        RelojDeArena reloj;
        bd::Conexion &con = Conexion();
        // Queries live on the connection they were made for
        if (!qu_Ayuda_ || conexionQueries_ != &con) {
            qu_Ayuda_ = std::make_unique<bd::Consulta>(con);
            qu_Campos_ = std::make_unique<bd::Consulta>(con);
            conexionQueries_ = &con;
            TablaActual.clear();
        }
        // Closed first so that it can be opened again with the current filter values.
        qu_Campos_->cierra();
        const std::string base = Mayusculas(Tabla);
        const bool nueva = base != TablaActual;
        // A lookup that fails half-way is built again from the start next time
        struct Deshaz {
            std::string &tabla;
            bool listo = false;
            ~Deshaz()
            {
                if (!listo)
                    tabla.clear();
            }
        } deshaz{TablaActual};
        if (nueva) {
            ValidaBase(base);
            TablaActual = base;
            anchosConFilas_ = false;
            qu_Campos_->sql(TextoConteo());
            // A new table starts the search at column 0 with empty text; for the same table the
            // last search's CBUSQUEDA and BUSCAR stay bound.
            qu_Campos_->asigna("CBUSQUEDA", 0);
            qu_Campos_->asigna("BUSCAR", std::string());
        }
        AsignaFiltros(*qu_Campos_);
        qu_Campos_->abre();
        // The match count is read from the NREG column of the count procedure's first row.
        NumRegistros = static_cast<std::int32_t>(qu_Campos_->valor(0, "NREG").comoEntero());

        if (nueva) {
            setWindowTitle(Titulo);
            qu_Ayuda_->sql(TextoPagina());
            qu_Ayuda_->asigna("CBUSQUEDA", 0);
            qu_Ayuda_->asigna("BUSCAR", std::string());
            // Opens the first page, which also fills the grid and sets the paging buttons.
            ToolButton2Click();
            ui_->CB_Campos->clear();
            // The search fields are the page query's columns; their list index is what
            // SB_BusquedaClick binds as CBUSQUEDA.
            for (const auto &columna : qu_Ayuda_->columnas())
                ui_->CB_Campos->addItem(DeCp1252(columna));
            ui_->CB_Campos->setCurrentIndex(0);
            ui_->La_Busqueda->setText(ui_->CB_Campos->currentText());
            ui_->Ed_Busqueda->clear();
        } else {
            // Same table: the page at the kept RegIni is reopened under the current filters, and
            // the row the dialog last closed on is selected again.
            AbrePagina();
            SeleccionaRenglon(RenglonGuardado);
            const bool masDeUnaPagina = NumRegistros > kRenglones;
            // If the paging buttons last showed a first page (Next and Last enabled) or nothing at
            // all, Next and Last follow the count. If they showed a last page (First enabled, Last
            // disabled), First and Prior follow it. For example, with 40 matches and the last page
            // shown, First and Prior stay enabled because 40 > 18.
            if ((!ui_->BB_First->isEnabled() && !ui_->BB_Last->isEnabled()) || ui_->BB_Last->isEnabled()) {
                ui_->BB_Next->setEnabled(masDeUnaPagina);
                ui_->BB_Last->setEnabled(masDeUnaPagina);
            } else if (ui_->BB_First->isEnabled()) {
                ui_->BB_First->setEnabled(masDeUnaPagina);
                ui_->BB_Prior->setEnabled(masDeUnaPagina);
            }
        }
        Aceptado = false;
        deshaz.listo = true;
    }
    // Modal; returns after BitBtn1Click, BitBtn2Click or the window's close button.
    exec();

    // The row the dialog closed on, to resume there next time
    const int renglon = RenglonSeleccionado();
    // An empty page gives -1, which is saved as 0; other rows are capped at 17.
    RenglonGuardado = renglon < 0 ? 0 : std::min(renglon, kRenglones - 1);
    // The query is placed on the chosen row so that the callback reads that row.
    if (qu_Ayuda_->numFilas() > 0)
        qu_Ayuda_->mueveA(static_cast<std::size_t>(std::max(renglon, 0)));
    // Accepting an empty page picks nothing
    if (Aceptado && AlAceptar && !qu_Ayuda_->fin())
        AlAceptar(*qu_Ayuda_);
}

void TFo_Ayuda::AbrePagina()
{
    // Closed so REGINI can be bound again; the search parameters keep whatever AbreAyuda or
    // SB_BusquedaClick bound.
    qu_Ayuda_->cierra();
    qu_Ayuda_->asigna("REGINI", static_cast<int>(RegIni));
    AsignaFiltros(*qu_Ayuda_);
    qu_Ayuda_->abre();
    LlenaRejilla();
}

void TFo_Ayuda::LlenaRejilla()
{
    // The page's cells are rewritten in place: a model reset would make the grid lay itself
    // out anew at every page
    const auto &columnas = qu_Ayuda_->columnas();
    QStringList titulos;
    for (const auto &c : columnas)
        titulos << DeCp1252(c);
    bool mismas = modelo_->columnCount() == titulos.size();
    for (int c = 0; mismas && c < titulos.size(); ++c)
        mismas = modelo_->headerData(c, Qt::Horizontal).toString() == titulos[c];
    // Headers that differ from the page's columns rebuild the model, cells included. A page with
    // no columns leaves the old layout as it was.
    if (!mismas && !titulos.isEmpty()) {
        modelo_->clear();
        modelo_->setColumnCount(static_cast<int>(titulos.size()));
        modelo_->setHorizontalHeaderLabels(titulos);
    }
    const int filas = static_cast<int>(qu_Ayuda_->numFilas());
    // Grows or trims the rows, so a shorter page drops the rows left over from a longer one.
    modelo_->setRowCount(filas);
    for (int f = 0; f < filas; ++f) {
        for (int c = 0; c < static_cast<int>(columnas.size()); ++c) {
            const QString texto = DeCp1252(
                qu_Ayuda_->valor(static_cast<std::size_t>(f), static_cast<std::size_t>(c)).comoTexto());
            if (QStandardItem *celda = modelo_->item(f, c))
                celda->setText(texto);
            else
                modelo_->setItem(f, c, new QStandardItem(texto));
        }
        // The indicator column shows no row numbers
        if (!modelo_->verticalHeaderItem(f))
            modelo_->setVerticalHeaderItem(f, new QStandardItem(QString()));
    }
    // Widths from titles alone would stay narrow once rows come: the first page with rows sets them
    if (!anchosConFilas_) {
        AjustaAnchos();
        anchosConFilas_ = filas > 0;
    }
    // Every new page starts on its first row.
    SeleccionaRenglon(0);
}

void TFo_Ayuda::AjustaAnchos()
{
    auto *rejilla = ui_->DBG_Ayuda;
    rejilla->resizeColumnsToContents();
    int suma = 0;
    for (int c = 0; c < modelo_->columnCount(); ++c)
        suma += rejilla->columnWidth(c);
    const int ancho = AnchoPara(suma);
    // A window on screen moves only when its width changes
    if (!isVisible() || ancho != width()) {
        setFixedWidth(ancho);
        const QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
        if (pantalla)
            move(pantalla->geometry().width() / 2 - ancho / 2, y());
    }
    ColocaSegunAncho();
}

void TFo_Ayuda::ColocaSegunAncho()
{
    const int ancho = width();
    // The grid leaves 36 pixels on the right, where Pa_Paginas is placed.
    ui_->DBG_Ayuda->setGeometry(8, 60, ancho - 8 - 36, 281);
    ui_->Pa_Paginas->move(ancho - 36, 0);
    ui_->Pa_Inferior->setGeometry(0, 347, ancho, 54);
    ui_->Pa_Botones->move(ancho - 161, 0);
    ui_->Pa_Ayuda->setGeometry(0, 401, ancho, 18);
}

void TFo_Ayuda::SeleccionaRenglon(int Renglon)
{
    const int filas = modelo_->rowCount();
    // Even with no rows to select, the query is still put on its first position.
    if (filas == 0) {
        if (qu_Ayuda_)
            qu_Ayuda_->primero();
        return;
    }
    // A saved row of 17 on a page of 5 rows selects row 4.
    const int r = std::clamp(Renglon, 0, filas - 1);
    ui_->DBG_Ayuda->selectRow(r);
    ui_->DBG_Ayuda->setCurrentIndex(modelo_->index(r, 0));
    qu_Ayuda_->mueveA(static_cast<std::size_t>(r));
}

int TFo_Ayuda::RenglonSeleccionado() const
{
    if (modelo_->rowCount() == 0)
        return -1;
    const QModelIndex actual = ui_->DBG_Ayuda->currentIndex();
    // A grid with rows but no current index counts as row 0.
    return actual.isValid() ? actual.row() : 0;
}

// ---- Paging ----

void TFo_Ayuda::ToolButton2Click()
{
    RelojDeArena reloj;
    RegIni = 1;
    AbrePagina();
    ui_->BB_First->setEnabled(false);
    ui_->BB_Prior->setEnabled(false);
    ui_->BB_Next->setEnabled(NumRegistros > kRenglones);
    ui_->BB_Last->setEnabled(NumRegistros > kRenglones);
}

void TFo_Ayuda::ToolButton3Click()
{
    RelojDeArena reloj;
    // For example, RegIni 10 becomes -8, which is set to 1 with First and Prior disabled.
    RegIni -= kRenglones;
    if (RegIni <= 0) {
        RegIni = 1;
        ui_->BB_First->setEnabled(false);
        ui_->BB_Prior->setEnabled(false);
    }
    AbrePagina();
    ui_->BB_Next->setEnabled(true);
    ui_->BB_Last->setEnabled(true);
}

void TFo_Ayuda::ToolButton4Click()
{
    RelojDeArena reloj;
    RegIni += kRenglones;
    // With 40 matches and RegIni 19, the new value 37 would end at 54 > 40. RegIni becomes 23, the
    // page shows matches 23 to 40, and Next and Last are disabled.
    if (RegIni + kRenglones - 1 > NumRegistros) {
        RegIni = NumRegistros - (kRenglones - 1);
        ui_->BB_Next->setEnabled(false);
        ui_->BB_Last->setEnabled(false);
    }
    // With fewer than 18 matches, NumRegistros - 17 is zero or negative.
    if (RegIni < 1)
        RegIni = 1;
    ui_->BB_First->setEnabled(true);
    ui_->BB_Prior->setEnabled(true);
    AbrePagina();
}

void TFo_Ayuda::ToolButton5Click()
{
    RelojDeArena reloj;
    // 40 matches give 23; 10 matches give -7, which becomes 1.
    RegIni = NumRegistros - (kRenglones - 1);
    if (RegIni <= 0)
        RegIni = 1;
    AbrePagina();
    ui_->BB_First->setEnabled(true);
    ui_->BB_Prior->setEnabled(true);
    ui_->BB_Next->setEnabled(false);
    ui_->BB_Last->setEnabled(false);
}

// ---- Search, choice, accept ----

void TFo_Ayuda::SB_BusquedaClick()
{
    // Nothing can be searched before the first lookup has set the statements.
    if (!qu_Ayuda_ || TablaActual.empty())
        return;
    {
        RelojDeArena reloj;
        qu_Campos_->cierra();
        // With no columns in the list the index is -1, which is sent as 0.
        const int columna = std::max(ui_->CB_Campos->currentIndex(), 0);
        // The text is upper-cased and turned into CP1252 bytes; Ed_Busqueda already limits it to
        // kLargoBuscar characters.
        const std::string buscar = ACp1252(ui_->Ed_Busqueda->text().toUpper());
        qu_Campos_->asigna("CBUSQUEDA", columna);
        qu_Campos_->asigna("BUSCAR", buscar);
        AsignaFiltros(*qu_Campos_);
        qu_Campos_->abre();
        NumRegistros = static_cast<std::int32_t>(qu_Campos_->valor(0, "NREG").comoEntero());
        // Only bound here; ToolButton2Click opens the page query with these values.
        qu_Ayuda_->asigna("CBUSQUEDA", columna);
        qu_Ayuda_->asigna("BUSCAR", buscar);
    }
    ToolButton2Click();
}

void TFo_Ayuda::CB_Campos2Change(int Indice)
{
    // The label shows which column the next search will use.
    ui_->La_Busqueda->setText(ui_->CB_Campos->itemText(Indice));
}

void TFo_Ayuda::BitBtn1Click()
{
    Aceptado = true;
    accept();
}

void TFo_Ayuda::BitBtn2Click()
{
    Aceptado = false;
    reject();
}

// ---- Look and keys ----

void TFo_Ayuda::FormatoRejilla()
{
    // Headers and the corner take Dm_Sistema's fixed-grid colour, or light grey when there is no
    // Dm_Sistema.
    QColor fijo = Dm_Sistema ? ColorQt(static_cast<std::int32_t>(Dm_Sistema->ColorFijoRejilla)) : QColor(Qt::lightGray);
    const QString fondoFijo = fijo.name();
    ui_->DBG_Ayuda->setShowGrid(true);
    ui_->DBG_Ayuda->setGridStyle(Qt::SolidLine);
    ui_->DBG_Ayuda->setStyleSheet(
        QStringLiteral("QTableView#DBG_Ayuda { background: white; color: black; gridline-color: #a0a0a0;"
                       " selection-background-color: palette(highlight); selection-color: palette(highlighted-text); }"
                       "QTableView#DBG_Ayuda QHeaderView::section { background: %1; color: black; border: none;"
                       " padding: 1px 3px; }"
                       "QTableView#DBG_Ayuda QTableCornerButton::section { background: %1; border: none; }")
            .arg(fondoFijo));
}

void TFo_Ayuda::showEvent(QShowEvent *Evento)
{
    Construye();
    QDialog::showEvent(Evento);
    // FormatoRejilla runs after AplicaEsquema, so the grid's style sheet is the last one set;
    // ColocaSegunAncho lays the controls out again for the current width.
    AplicaEsquema(this);
    FormatoRejilla();
    ColocaSegunAncho();
    ui_->DBG_Ayuda->setFocus();
}

void TFo_Ayuda::keyPressEvent(QKeyEvent *Evento)
{
    // No default or cancel button: Esc and Enter do nothing here
    switch (Evento->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    // Accepting the event keeps it from QDialog::keyPressEvent, which would reject on Esc and
    // press a default button on Enter.
    case Qt::Key_Enter: Evento->accept(); return;
    default: QDialog::keyPressEvent(Evento);
    }
}

bool TFo_Ayuda::eventFilter(QObject *Objeto, QEvent *Evento)
{
    if (Objeto == ui_->Ed_Busqueda && Evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(Evento)->key();
        // Enter in the search box runs the search and is consumed here, so it never reaches
        // keyPressEvent.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {   // Ed_BusquedaKeyDown
            Protege(this, [this] { SB_BusquedaClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(Objeto, Evento);
}

// ---- The run's one instance ----

void CreaAyuda()
{
    // A second call keeps the existing instance and its lookup state.
    if (Fo_Ayuda)
        return;
    // The dialog has no parent, so LiberaAyuda must delete it.
    Fo_Ayuda = new TFo_Ayuda(nullptr);
    Fo_Ayuda->AsignaBaseDatos(QStringLiteral("TZMXXI_DAT"));
}

void LiberaAyuda()
{
    // Deleting null does nothing, so a second call changes nothing.
    delete Fo_Ayuda;
    Fo_Ayuda = nullptr;
}

void MuestraAyuda(const QString &Titulo, const std::string &Tabla, std::function<void(const bd::Consulta &)> AlAceptar)
{
    if (Fo_Ayuda)
        Fo_Ayuda->MuestraAyuda(Titulo, Tabla, std::move(AlAceptar));
}
