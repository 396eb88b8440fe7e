/*
 * Builds the property panel as a stack of four pages (page and report, band, label, several
 * labels) and keeps it in step with the model and the canvas selection. Refresca copies model
 * values into the fields of the page the selection calls for. Ending a field's edit, activating a
 * combo or toggling a checkbox calls that page's Aplica method, which rereads every field of the
 * page, checks numbers and bounds, and hands one whole value to a ModeloDiseno edit. Two flags
 * break the loop between the two directions: cargando_ silences Aplica while Refresca fills
 * fields, and aplicando_ silences Refresca while Aplica reads them. Every Aplica ends in
 * Resultado, which reports a refusal and reloads the fields.
 */
#include "designer/Propiedades.h"

#include "designer/Lienzo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <optional>

namespace disenador {

using namespace reporte;

namespace {

// Item i of the band-type combo stands for kTipos[i]: CreaBanda builds the texts from this array,
// Refresca maps back with Indice and AplicaBanda indexes it, so all three share this order.
constexpr TipoBanda kTipos[] = {TipoBanda::Titulo,  TipoBanda::Encabezado, TipoBanda::PiePagina,
                                TipoBanda::Detalle, TipoBanda::Ciclo,      TipoBanda::Resumen};
// Item i of the paper combo is kPapeles[i]; CreaPagina renames items 0 to 2 by position, so the
// array must keep Carta, Oficio and Ejecutivo first.
constexpr TamanoPapel kPapeles[] = {TamanoPapel::Carta, TamanoPapel::Oficio, TamanoPapel::Ejecutivo,    TamanoPapel::A3,
                                    TamanoPapel::A4,    TamanoPapel::A5,     TamanoPapel::Personalizado};
// Same order as the texts of cbFuncion_ in CreaEtiqueta: index i of that combo is kFunciones[i].
constexpr FuncionEtiqueta kFunciones[] = {FuncionEtiqueta::Ninguna, FuncionEtiqueta::NumeroPagina,
                                          FuncionEtiqueta::NumeroColumna, FuncionEtiqueta::TituloReporte};

// Shortest text that reads back as the same number, so that leaving a field unchanged never
// changes the model.
QString Numero(double v)
{
    // For example, 0.1 shows as "0.1" rather than with padded digits, and reading it back gives
    // the same double, so applying an untouched field sends the model the value it already holds.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// A number typed with a point or a comma.
std::optional<double> LeeNumero(const QLineEdit *ed)
{
    bool ok = false;
    // Example: " 12,5 " is trimmed and becomes "12.5", read as 12.5; an empty field, letters, or
    // an infinite or NaN result give nullopt, which every Aplica method reports as not a number.
    const double v = ed->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Position of valor in lista, or 0 when it is absent, so a value missing from the table shows the
// combo's first item instead of an invalid index.
template <typename E, size_t N>
int Indice(const E (&lista)[N], E valor)
{
    for (size_t i = 0; i < N; ++i)
        if (lista[i] == valor)
            return int(i);
    return 0;
}

}   // namespace

// The order of addWidget fixes the indices Refresca selects: 0 page and report, 1 band, 2 label, 3
// several labels. Any model change (edits, undo, redo, open) and any selection change reload the
// fields, and the final Refresca fills them at construction.
Propiedades::Propiedades(ModeloDiseno *modelo, Lienzo *lienzo, QWidget *parent)
    : QWidget(parent)
    , modelo_(modelo)
    , lienzo_(lienzo)
{
    auto *capa = new QVBoxLayout(this);
    titulo_ = new QLabel(this);
    QFont negrita = titulo_->font();
    negrita.setBold(true);
    titulo_->setFont(negrita);
    capa->addWidget(titulo_);
    paginas_ = new QStackedWidget(this);
    paginas_->addWidget(CreaPagina());
    paginas_->addWidget(CreaBanda());
    paginas_->addWidget(CreaEtiqueta());
    varias_ = new QLabel(this);
    varias_->setWordWrap(true);
    varias_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    paginas_->addWidget(varias_);
    capa->addWidget(paginas_);
    capa->addStretch();
    connect(modelo_, &ModeloDiseno::cambiado, this, &Propiedades::Refresca);
    connect(lienzo_, &Lienzo::seleccionCambiada, this, &Propiedades::Refresca);
    Refresca();
}

// The object name is what Campo looks up with findChild, which returns the first match, so the
// names given to the fields are all distinct.
QLineEdit *Propiedades::Linea(const QString &nombre, QWidget *padre)
{
    auto *ed = new QLineEdit(padre);
    ed->setObjectName(nombre);
    return ed;
}

QComboBox *Propiedades::Combo(const QStringList &opciones, QWidget *padre)
{
    auto *cb = new QComboBox(padre);
    cb->addItems(opciones);
    return cb;
}

QCheckBox *Propiedades::Casilla(const QString &texto, QWidget *padre)
{
    return new QCheckBox(texto, padre);
}

QLineEdit *Propiedades::Campo(const QString &nombre) const
{
    // The search goes through all descendants, so fields on pages not currently shown are found
    // too.
    return findChild<QLineEdit *>(nombre);
}

QWidget *Propiedades::CreaPagina()
{
    auto *w = new QWidget(this);
    auto *f = new QFormLayout(w);
    edTitulo_ = Linea(QStringLiteral("Ed_Titulo"), w);
    f->addRow(QStringLiteral("Título del reporte:"), edTitulo_);
    QStringList papeles;
    for (TamanoPapel p : kPapeles)
        papeles << (p == TamanoPapel::Personalizado ? QStringLiteral("Personalizado") : NombrePapel(p));
    // Overwrites the first three names by position with the Spanish ones, relying on kPapeles
    // starting with Carta, Oficio and Ejecutivo.
    papeles[0] = QStringLiteral("Carta");
    papeles[1] = QStringLiteral("Oficio");
    papeles[2] = QStringLiteral("Ejecutivo");
    cbPapel_ = Combo(papeles, w);
    f->addRow(QStringLiteral("Papel:"), cbPapel_);
    edAnchoPapel_ = Linea(QStringLiteral("Ed_AnchoPapel"), w);
    edAltoPapel_ = Linea(QStringLiteral("Ed_AltoPapel"), w);
    f->addRow(QStringLiteral("Ancho del papel (mm):"), edAnchoPapel_);
    f->addRow(QStringLiteral("Alto del papel (mm):"), edAltoPapel_);
    cbOrientacion_ = Combo({QStringLiteral("Vertical"), QStringLiteral("Horizontal")}, w);
    f->addRow(QStringLiteral("Orientación:"), cbOrientacion_);
    cbUnidades_ = Combo({QStringLiteral("Milímetros"), QStringLiteral("Pulgadas"), QStringLiteral("Puntos")}, w);
    cbUnidades_->setToolTip(QStringLiteral("Unidad en que se guardan las medidas en el archivo"));
    f->addRow(QStringLiteral("Unidades del archivo:"), cbUnidades_);
    const QString margenes[] = {QStringLiteral("izquierdo"), QStringLiteral("derecho"), QStringLiteral("superior"),
                                QStringLiteral("inferior")};
    const QString nombres[] = {QStringLiteral("Ed_MargenIzquierdo"), QStringLiteral("Ed_MargenDerecho"),
                               QStringLiteral("Ed_MargenSuperior"), QStringLiteral("Ed_MargenInferior")};
    for (int i = 0; i < 4; ++i) {
        edMargen_[i] = Linea(nombres[i], w);
        f->addRow(QStringLiteral("Margen %1 (mm):").arg(margenes[i]), edMargen_[i]);
    }
    cbFuentePagina_ = new QFontComboBox(w);
    f->addRow(QStringLiteral("Fuente:"), cbFuentePagina_);
    edTamanoPagina_ = Linea(QStringLiteral("Ed_TamanoPagina"), w);
    f->addRow(QStringLiteral("Tamaño (puntos):"), edTamanoPagina_);
    chNegritaPagina_ = Casilla(QStringLiteral("Negrita"), w);
    chCursivaPagina_ = Casilla(QStringLiteral("Cursiva"), w);
    f->addRow(QString(), chNegritaPagina_);
    f->addRow(QString(), chCursivaPagina_);

    // Every line edit of this page, the title included, applies the whole page when its editing
    // ends. Combos use activated, which only a user's choice emits; toggled also fires on the
    // setChecked calls in Refresca, and cargando_ makes AplicaPagina ignore those.
    for (QLineEdit *ed : w->findChildren<QLineEdit *>())
        connect(ed, &QLineEdit::editingFinished, this, &Propiedades::AplicaPagina);
    for (QComboBox *cb : {cbPapel_, cbOrientacion_, cbUnidades_})
        connect(cb, &QComboBox::activated, this, &Propiedades::AplicaPagina);
    connect(cbFuentePagina_, &QFontComboBox::activated, this, &Propiedades::AplicaPagina);
    for (QCheckBox *ch : {chNegritaPagina_, chCursivaPagina_})
        connect(ch, &QCheckBox::toggled, this, &Propiedades::AplicaPagina);
    return w;
}

QWidget *Propiedades::CreaBanda()
{
    auto *w = new QWidget(this);
    auto *f = new QFormLayout(w);
    edNombreBanda_ = Linea(QStringLiteral("Ed_NombreBanda"), w);
    f->addRow(QStringLiteral("Nombre:"), edNombreBanda_);
    QStringList tipos;
    for (TipoBanda t : kTipos)
        tipos << TextoTipoBanda(t);
    cbTipo_ = Combo(tipos, w);
    f->addRow(QStringLiteral("Tipo:"), cbTipo_);
    edAltoBanda_ = Linea(QStringLiteral("Ed_AltoBanda"), w);
    f->addRow(QStringLiteral("Altura (mm):"), edAltoBanda_);
    edVeces_ = Linea(QStringLiteral("Ed_Veces"), w);
    f->addRow(QStringLiteral("Veces que imprime:"), edVeces_);
    for (QLineEdit *ed : {edNombreBanda_, edAltoBanda_, edVeces_})
        connect(ed, &QLineEdit::editingFinished, this, &Propiedades::AplicaBanda);
    connect(cbTipo_, &QComboBox::activated, this, &Propiedades::AplicaBanda);
    return w;
}

QWidget *Propiedades::CreaEtiqueta()
{
    auto *w = new QWidget(this);
    auto *f = new QFormLayout(w);
    edNombre_ = Linea(QStringLiteral("Ed_Nombre"), w);
    f->addRow(QStringLiteral("Nombre:"), edNombre_);
    edTexto_ = Linea(QStringLiteral("Ed_Texto"), w);
    f->addRow(QStringLiteral("Texto:"), edTexto_);
    edX_ = Linea(QStringLiteral("Ed_Izquierda"), w);
    edY_ = Linea(QStringLiteral("Ed_Arriba"), w);
    edAncho_ = Linea(QStringLiteral("Ed_Ancho"), w);
    edAlto_ = Linea(QStringLiteral("Ed_Alto"), w);
    f->addRow(QStringLiteral("Izquierda (mm):"), edX_);
    f->addRow(QStringLiteral("Arriba (mm):"), edY_);
    f->addRow(QStringLiteral("Ancho (mm):"), edAncho_);
    f->addRow(QStringLiteral("Alto (mm):"), edAlto_);
    cbFuente_ = new QFontComboBox(w);
    f->addRow(QStringLiteral("Fuente:"), cbFuente_);
    edTamano_ = Linea(QStringLiteral("Ed_Tamano"), w);
    f->addRow(QStringLiteral("Tamaño (puntos):"), edTamano_);
    chNegrita_ = Casilla(QStringLiteral("Negrita"), w);
    chCursiva_ = Casilla(QStringLiteral("Cursiva"), w);
    f->addRow(QString(), chNegrita_);
    f->addRow(QString(), chCursiva_);
    // The combo index is cast straight to Alineacion and back, so these texts follow the enum's
    // order.
    cbAlineacion_ = Combo({QStringLiteral("Izquierda"), QStringLiteral("Centro"), QStringLiteral("Derecha")}, w);
    f->addRow(QStringLiteral("Alineación:"), cbAlineacion_);
    chAjuste_ = Casilla(QStringLiteral("Ajuste automático del ancho"), w);
    f->addRow(QString(), chAjuste_);
    cbFuncion_ = Combo({QStringLiteral("Ninguna"), QStringLiteral("Número de página"),
                        QStringLiteral("Número de columna"), QStringLiteral("Título del reporte")},
                       w);
    f->addRow(QStringLiteral("Función:"), cbFuncion_);

    // Same wiring as the page: any field of the label ends in AplicaEtiqueta, which rereads every
    // field of the label.
    for (QLineEdit *ed : w->findChildren<QLineEdit *>())
        connect(ed, &QLineEdit::editingFinished, this, &Propiedades::AplicaEtiqueta);
    for (QComboBox *cb : {cbAlineacion_, cbFuncion_})
        connect(cb, &QComboBox::activated, this, &Propiedades::AplicaEtiqueta);
    connect(cbFuente_, &QFontComboBox::activated, this, &Propiedades::AplicaEtiqueta);
    for (QCheckBox *ch : {chNegrita_, chCursiva_, chAjuste_})
        connect(ch, &QCheckBox::toggled, this, &Propiedades::AplicaEtiqueta);
    return w;
}

void Propiedades::Refresca()
{
    // Reached through cambiado while an Aplica is still reading fields: AplicaPagina, for example,
    // reads edTitulo_ after CambiaPagina has already changed the model, and a reload here would
    // first put the old title back.
    if (aplicando_)
        return;
    // The setters below emit toggled and similar signals; cargando_ makes the Aplica methods
    // ignore them.
    cargando_ = true;
    const Reporte &rep = modelo_->reporte();
    const auto &sel = lienzo_->Seleccion();
    if (sel.size() > 1) {
        titulo_->setText(QStringLiteral("%1 etiquetas").arg(sel.size()));
        varias_->setText(QStringLiteral("Use el menú Formato para alinearlas o igualar su tamaño; "
                                        "la primera seleccionada sirve de referencia."));
        paginas_->setCurrentIndex(3);
    } else if (sel.size() == 1 && modelo_->Etiqueta(sel.front())) {
        const Etiqueta &e = *modelo_->Etiqueta(sel.front());
        titulo_->setText(QStringLiteral("Etiqueta de la banda %1").arg(rep.bandas[sel.front().banda].nombre));
        edNombre_->setText(e.nombre);
        edTexto_->setText(e.texto);
        edX_->setText(Numero(e.x));
        edY_->setText(Numero(e.y));
        edAncho_->setText(Numero(e.ancho));
        edAlto_->setText(Numero(e.alto));
        cbFuente_->setCurrentFont(QFont(e.fuente.familia));
        // setEditText keeps the stored family name in the box even when setCurrentFont picked
        // another installed font, so applying unchanged fields writes the same family back.
        cbFuente_->setEditText(e.fuente.familia);
        edTamano_->setText(Numero(e.fuente.tamano));
        chNegrita_->setChecked(e.fuente.negrita);
        chCursiva_->setChecked(e.fuente.cursiva);
        cbAlineacion_->setCurrentIndex(int(e.alineacion));
        chAjuste_->setChecked(e.ajusteAutomatico);
        cbFuncion_->setCurrentIndex(Indice(kFunciones, e.funcion));
        paginas_->setCurrentIndex(2);
    } else if (lienzo_->BandaSeleccionada() >= 0) {
        const Banda &b = rep.bandas[lienzo_->BandaSeleccionada()];
        titulo_->setText(QStringLiteral("Banda"));
        edNombreBanda_->setText(b.nombre);
        cbTipo_->setCurrentIndex(Indice(kTipos, b.tipo));
        edAltoBanda_->setText(Numero(b.alto));
        edVeces_->setText(QString::number(b.vecesImprime));
        // The repeat count matters only for loop bands; the field stays filled, so AplicaBanda can
        // still parse it.
        edVeces_->setEnabled(b.tipo == TipoBanda::Ciclo);
        paginas_->setCurrentIndex(1);
    } else {
        const Pagina &p = rep.pagina;
        titulo_->setText(QStringLiteral("Página y reporte"));
        edTitulo_->setText(rep.titulo);
        cbPapel_->setCurrentIndex(Indice(kPapeles, p.papel));
        // A standard paper shows the size QPageSize gives for it and its fields are disabled; only
        // a custom paper shows and edits the model's own width and height.
        const QSizeF tam = p.TamanoQt().size(QPageSize::Millimeter);
        const bool libre = p.papel == TamanoPapel::Personalizado;
        edAnchoPapel_->setText(Numero(libre ? p.anchoPapel : tam.width()));
        edAltoPapel_->setText(Numero(libre ? p.altoPapel : tam.height()));
        edAnchoPapel_->setEnabled(libre);
        edAltoPapel_->setEnabled(libre);
        cbOrientacion_->setCurrentIndex(int(p.orientacion));
        cbUnidades_->setCurrentIndex(int(p.unidades));
        const double margenes[] = {p.margenIzquierdo, p.margenDerecho, p.margenSuperior, p.margenInferior};
        for (int i = 0; i < 4; ++i)
            edMargen_[i]->setText(Numero(margenes[i]));
        cbFuentePagina_->setCurrentFont(QFont(p.fuente.familia));
        cbFuentePagina_->setEditText(p.fuente.familia);
        edTamanoPagina_->setText(Numero(p.fuente.tamano));
        chNegritaPagina_->setChecked(p.fuente.negrita);
        chCursivaPagina_->setChecked(p.fuente.cursiva);
        paginas_->setCurrentIndex(0);
    }
    cargando_ = false;
}

// aplicando_ is cleared first so the Refresca calls below are not skipped. On a refusal, the
// fields go back to the model's values before aviso is emitted. The last Refresca also runs after
// a success, because the model's cambiado arrived while aplicando_ blocked it.
void Propiedades::Resultado(const QString &error)
{
    aplicando_ = false;
    if (!error.isEmpty()) {
        Refresca();
        emit aviso(error);
    }
    Refresca();
}

void Propiedades::AplicaPagina()
{
    // Ignores signals raised while Refresca fills fields and any re-entry; every path after
    // aplicando_ is set, including the early returns, goes through Resultado, which clears it.
    if (cargando_ || aplicando_)
        return;
    aplicando_ = true;
    // Starts from the model's page, so anything not on this form keeps its value. The paper comes
    // through kPapeles; orientation and units are direct casts of the combo indices.
    Pagina p = modelo_->reporte().pagina;
    p.papel = kPapeles[cbPapel_->currentIndex()];
    p.orientacion = Orientacion(cbOrientacion_->currentIndex());
    p.unidades = Unidades(cbUnidades_->currentIndex());
    const struct {
        QLineEdit *ed;
        double *destino;
        const char *nombre;
    } campos[] = {
        {edMargen_[0], &p.margenIzquierdo, "el margen izquierdo"},
        {edMargen_[1], &p.margenDerecho, "el margen derecho"},
        {edMargen_[2], &p.margenSuperior, "el margen superior"},
        {edMargen_[3], &p.margenInferior, "el margen inferior"},
        {edTamanoPagina_, &p.fuente.tamano, "el tamaño de la fuente"},
        {edAnchoPapel_, &p.anchoPapel, "el ancho del papel"},
        {edAltoPapel_, &p.altoPapel, "el alto del papel"},
    };
    for (const auto &c : campos) {
        // The size of a standard paper is not the model's to keep.
        if (!c.ed->isEnabled() && (c.ed == edAnchoPapel_ || c.ed == edAltoPapel_))
            continue;
        const auto v = LeeNumero(c.ed);
        if (!v)
            return Resultado(
                QStringLiteral("\"%1\" no es un número válido para %2.").arg(c.ed->text(), QString::fromUtf8(c.nombre)));
        *c.destino = *v;
    }
    // Only the margins are checked for sign here; every other value goes to CambiaPagina as read.
    for (double m : {p.margenIzquierdo, p.margenDerecho, p.margenSuperior, p.margenInferior})
        if (m < 0)
            return Resultado(QStringLiteral("Los márgenes no pueden ser negativos."));
    p.fuente.familia = cbFuentePagina_->currentText();
    p.fuente.negrita = chNegritaPagina_->isChecked();
    p.fuente.cursiva = chCursivaPagina_->isChecked();
    // The page and the title are two separate edits, so two undo steps. The title is sent only
    // when the page change was accepted and the text differs from the model's.
    QString error = modelo_->CambiaPagina(p);
    if (error.isEmpty() && edTitulo_->text() != modelo_->reporte().titulo)
        error = modelo_->CambiaTitulo(edTitulo_->text());
    Resultado(error);
}

void Propiedades::AplicaBanda()
{
    // The band comes from the canvas selection; with none selected there is nothing to apply.
    const int b = lienzo_->BandaSeleccionada();
    if (cargando_ || aplicando_ || b < 0)
        return;
    aplicando_ = true;
    const QString nombre = edNombreBanda_->text().trimmed();
    const auto alto = LeeNumero(edAltoBanda_);
    if (!alto)
        return Resultado(QStringLiteral("\"%1\" no es un número válido para la altura.").arg(edAltoBanda_->text()));
    bool ok = false;
    // The count is parsed even for bands that are not loops, where the disabled field still holds
    // the model's value.
    const int veces = edVeces_->text().trimmed().toInt(&ok);
    if (!ok)
        return Resultado(QStringLiteral("\"%1\" no es un número entero de impresiones.").arg(edVeces_->text()));
    // Another band of that name in any letter case; the band itself may change its case
    if (const Banda *otra = modelo_->reporte().BuscaBanda(nombre); otra && otra != &modelo_->reporte().bandas[b])
        return Resultado(QStringLiteral("Ya hay una banda llamada \"%1\".").arg(nombre));
    // A label must stay inside its band.
    for (const auto &e : modelo_->reporte().bandas[b].etiquetas)
        if (e.y + e.alto > *alto + 1e-9)
            return Resultado(QStringLiteral("La etiqueta \"%1\" quedaría fuera de la banda: la "
                                            "altura mínima es %2 mm.")
                                 .arg(e.nombre, Numero(e.y + e.alto)));
    // Reached only when every label fits. Example: with alto 10, a label at y 6 with alto 5 ends
    // at 11 and is refused above with a minimum of 11 mm; the 1e-9 margin lets an end at
    // 10.0000000001 through as rounding.
    Resultado(modelo_->CambiaBanda(b, nombre, kTipos[cbTipo_->currentIndex()], *alto, veces));
}

void Propiedades::AplicaEtiqueta()
{
    const auto &sel = lienzo_->Seleccion();
    // Applies only with exactly one selected label that still exists.
    if (cargando_ || aplicando_ || sel.size() != 1 || !modelo_->Etiqueta(sel.front()))
        return;
    aplicando_ = true;
    const RefEtiqueta r = sel.front();
    // A copy of the current label: each field overwrites its part, and the whole label goes to
    // CambiaEtiqueta as one edit.
    Etiqueta e = *modelo_->Etiqueta(r);
    const Banda &banda = modelo_->reporte().bandas[r.banda];
    const QString nombre = edNombre_->text().trimmed();
    // A lookup that finds the label itself is not a clash, so keeping or adjusting its own name
    // passes.
    if (const Etiqueta *otra = banda.BuscaEtiqueta(nombre); otra && otra != modelo_->Etiqueta(r))
        return Resultado(
            QStringLiteral("Ya hay una etiqueta llamada \"%1\" en la banda \"%2\".").arg(nombre, banda.nombre));
    e.nombre = nombre;
    // Only when typed: a caption of several lines does not fit a one-line field unchanged.
    if (edTexto_->isModified())
        e.texto = edTexto_->text();
    const struct {
        QLineEdit *ed;
        double *destino;
        const char *nombre;
    } campos[] = {
        {edX_, &e.x, "la izquierda"},
        {edY_, &e.y, "arriba"},
        {edAncho_, &e.ancho, "el ancho"},
        {edAlto_, &e.alto, "el alto"},
        {edTamano_, &e.fuente.tamano, "el tamaño de la fuente"},
    };
    for (const auto &c : campos) {
        const auto v = LeeNumero(c.ed);
        if (!v)
            return Resultado(
                QStringLiteral("\"%1\" no es un número válido para %2.").arg(c.ed->text(), QString::fromUtf8(c.nombre)));
        *c.destino = *v;
    }
    if (e.ancho < 0 || e.alto < 0)
        return Resultado(QStringLiteral("El ancho y el alto de una etiqueta no pueden ser negativos."));
    // Bounds in band coordinates: x runs from 0 to the printing width and y from 0 to the band's
    // height. Example: with a width of 200 mm, x 150 and ancho 60 end at 210 and are refused; 1e-9
    // absorbs rounding of typed decimals.
    const double anchoBanda = modelo_->AnchoBandas();
    if (e.x < 0 || e.y < 0 || e.x + e.ancho > anchoBanda + 1e-9 || e.y + e.alto > banda.alto + 1e-9)
        return Resultado(QStringLiteral("La etiqueta quedaría fuera de su banda (%1 x %2 mm).")
                             .arg(Numero(anchoBanda), Numero(banda.alto)));
    e.fuente.familia = cbFuente_->currentText();
    e.fuente.negrita = chNegrita_->isChecked();
    e.fuente.cursiva = chCursiva_->isChecked();
    // The alignment is a direct cast of the combo index; the function goes through kFunciones.
    e.alineacion = Alineacion(cbAlineacion_->currentIndex());
    e.ajusteAutomatico = chAjuste_->isChecked();
    e.funcion = kFunciones[cbFuncion_->currentIndex()];
    Resultado(modelo_->CambiaEtiqueta(r, e));
}

}   // namespace disenador
