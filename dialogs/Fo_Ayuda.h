// The lookup dialog: searches one table of the campus database through the pair of server
// procedures named after it (BASE_AYUDA2 counts the matches, BASE_AYUDA returns a page of at
// most 18 of them from REGINI on), pages through the result and hands the accepted row to the
// caller. It knows no table: the page procedure's columns are the grid's columns and the
// search fields.
//
// One instance for the whole run (Fo_Ayuda): the wizard creates it when its window is first
// shown and frees it when the window closes. The lookup state (table, filter, page, search,
// selected row) is kept from one lookup to the next, so a lookup over the same table resumes
// where the last one ended. Database errors are not caught here: they reach the
// application-wide handler and the step that failed is abandoned.
//
// Keys: the picture buttons take no focus; Alt+A accepts, Alt+C cancels, Alt+O searches and
// Alt with Inicio, Re Pág, Av Pág and Fin pages, each named in its button's hint. The grid has the
// focus when the dialog shows and its rows are chosen with the arrow keys. Enter searches in
// the search box and does nothing elsewhere; Esc does nothing.
#pragma once

#include "database/BaseDatos.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class TFo_Ayuda;
}
class QStandardItemModel;

class TFo_Ayuda : public QDialog {
    Q_OBJECT

public:
    using Aceptacion = std::function<void(const bd::Consulta &)>;

    explicit TFo_Ayuda(QWidget *parent = nullptr);
    ~TFo_Ayuda() override;

    // "TZMXXI_DAT" (the main connection) or "TZMXXIFotos_DAT"; both queries run on it.
    void AsignaBaseDatos(const QString &BaseDatos);

    // TipoFiltro := 0, then AbreAyuda.
    void MuestraAyuda(const QString &Titulo, const std::string &Tabla, Aceptacion AlAceptar);
    // The lookup with the current filter mode and values. AlAceptar runs only when a row was
    // accepted, with Qu_Ayuda positioned on it.
    void AbreAyuda(const QString &Titulo, const std::string &Tabla, Aceptacion AlAceptar);

    // Lookup state, kept from one lookup to the next
    std::string TablaActual;   // upper case; empty until the first lookup
    int TipoFiltro = 0;        // 0 none, 1 text, 2 integer, 3 two texts
    std::string Filtro;
    std::string Filtro2;
    std::int32_t FiltroNum = 0;
    std::int32_t RegIni = 1;
    std::int32_t NumRegistros = 0;
    bool Aceptado = false;
    std::int32_t RenglonGuardado = 0;

    static constexpr int kRenglones = 18;   // rows per page
    // What the procedures' BUSCAR parameter holds (VARCHAR(60)): a longer text would make the
    // engine refuse the search
    static constexpr int kLargoBuscar = 60;

    // The three-line query texts of the current filter mode for TablaActual.
    std::string TextoConteo() const;
    std::string TextoPagina() const;

    // The controls (made now if no lookup has made them yet)
    Ui::TFo_Ayuda *ui();
    const bd::Consulta &Qu_Ayuda() const { return *qu_Ayuda_; }
    const bd::Consulta &Qu_Campos() const { return *qu_Campos_; }
    // Width the window takes for the grid's columns (sum + 72, 445 to 700).
    static int AnchoPara(int SumaColumnas);

public slots:
    void ToolButton2Click();   // first page
    void ToolButton3Click();   // previous page
    void ToolButton4Click();   // next page
    void ToolButton5Click();   // last page
    void SB_BusquedaClick();
    void CB_Campos2Change(int Indice);
    void BitBtn1Click();   // accept
    void BitBtn2Click();   // cancel

protected:
    void showEvent(QShowEvent *Evento) override;
    void keyPressEvent(QKeyEvent *Evento) override;
    bool eventFilter(QObject *Objeto, QEvent *Evento) override;

private:
    // The dialog is created with the wizard's first showing and its controls at the first lookup
    void Construye();
    bd::Conexion &Conexion() const;
    void AbrePagina();
    void AsignaFiltros(bd::Consulta &Q) const;
    void LlenaRejilla();
    void FormatoRejilla();
    // Columns as wide as their titles and the page shown need, and the window's width to match
    void AjustaAnchos();
    // The controls that follow the window's width
    void ColocaSegunAncho();
    void SeleccionaRenglon(int Renglon);
    int RenglonSeleccionado() const;

    std::unique_ptr<Ui::TFo_Ayuda> ui_;
    bool construido_ = false;
    // The widths were taken from a page with rows of TablaActual: they stay for the run
    bool anchosConFilas_ = false;
    QStandardItemModel *modelo_ = nullptr;
    QString baseDatos_ = QStringLiteral("TZMXXI_DAT");
    std::unique_ptr<bd::Consulta> qu_Ayuda_;
    std::unique_ptr<bd::Consulta> qu_Campos_;
    bd::Conexion *conexionQueries_ = nullptr;
};

// The run's one lookup dialog (null before the wizard is first shown and after it closes).
extern TFo_Ayuda *Fo_Ayuda;

// Creates Fo_Ayuda on the main connection when it does not exist; frees it.
void CreaAyuda();
void LiberaAyuda();

// What callers use: clears the filter and opens the lookup over Tabla with the caption
// Titulo; AlAceptar gets the page query positioned on the accepted row (read its columns by
// name). Nothing happens when no dialog exists.
void MuestraAyuda(const QString &Titulo, const std::string &Tabla, std::function<void(const bd::Consulta &)> AlAceptar);
