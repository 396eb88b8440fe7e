/*
 * Holds the template being edited, its undo stack, the path it came from and the bytes that were
 * read. Every edit copies the whole template, changes the copy and passes it to Aplica. Aplica
 * refuses a copy that brings a new validity problem and otherwise pushes a CambioModelo holding
 * the template before and after. QUndoStack runs redo on push, which calls Pon; Pon replaces the
 * model and emits cambiado. Edits return an empty string when they succeed or make no change, and
 * a message when refused. Nuevo and Abre clear the undo history, and Graba marks it clean.
 */
#include "designer/Modelo.h"

#include "platform/Ubicacion.h"
#include "report/Plantilla.h"

#include <QSaveFile>
#include <QDir>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace disenador {

using reporte::Banda;
using reporte::Reporte;
using reporte::TipoBanda;

namespace {

// Lengths typed or computed in mm may land a hair outside the band through rounding.
constexpr double kHolgura = 1e-9;

// How far down and right a duplicate or a paste over its original lands, so that it shows.
constexpr double kDesplazamientoCopia = 2;

// NaN fails every comparison, so a bare "< 0" test would let it through; callers test this first.
bool Finito(double v)
{
    return std::isfinite(v);
}

}   // namespace

// One edit: the whole template before and after it (a template is a few kilobytes), so that
// undo and redo give back exactly the model they replaced.
class CambioModelo : public QUndoCommand {
public:
    // An id of -1 tells QUndoStack never to try merging this command; any other id lets
    // consecutive commands with the same id reach mergeWith.
    CambioModelo(ModeloDiseno *m, const QString &texto, Reporte antes, Reporte despues, int id, QString clave)
        : QUndoCommand(texto)
        , m_(m)
        , antes_(std::move(antes))
        , despues_(std::move(despues))
        , id_(id)
        , clave_(std::move(clave))
    {
    }
    // Both directions put back a whole snapshot through Pon, so views are refreshed through
    // cambiado like any other edit.
    void undo() override { m_->Pon(antes_); }
    void redo() override { m_->Pon(despues_); }
    int id() const override { return id_; }
    // Two steps fold into one only when they come from the same kind of edit on the same labels
    // and the newer one starts exactly where this one ended. For example, arrow nudges from A to B
    // and then from B to C become a single step from A to C.
    bool mergeWith(const QUndoCommand *otro) override
    {
        const auto *c = static_cast<const CambioModelo *>(otro);
        if (c->id_ != id_ || c->clave_ != clave_ || c->antes_ != despues_)
            return false;
        despues_ = c->despues_;
        return true;
    }

private:
    ModeloDiseno *m_;
    Reporte antes_, despues_;
    int id_;
    QString clave_;   // what a merged edit must have in common (the labels moved)
};

// Starts from the default template, so the model is never empty.
ModeloDiseno::ModeloDiseno(QObject *parent) : QObject(parent), pila_(this)
{
    Nuevo();
}

// Out-of-range band or label indices give null. The pointer points into the current template,
// which the next Pon replaces.
const reporte::Etiqueta *ModeloDiseno::Etiqueta(RefEtiqueta r) const
{
    if (r.banda < 0 || r.banda >= int(rep_.bandas.size()))
        return nullptr;
    const auto &et = rep_.bandas[r.banda].etiquetas;
    if (r.etiqueta < 0 || r.etiqueta >= int(et.size()))
        return nullptr;
    return &et[r.etiqueta];
}

// Sums the top margin and the heights of the bands above. For example, with a margin of 10 and
// bands of 30 and 5 mm, band 2 starts at 45. An index past the last band gives the bottom of all
// the bands.
double ModeloDiseno::TopeBanda(int banda) const
{
    double y = rep_.pagina.margenSuperior;
    for (int i = 0; i < banda && i < int(rep_.bandas.size()); ++i)
        y += rep_.bandas[i].alto;
    return y;
}

// Every band shares this width, which is the limit on a label's x plus its width.
double ModeloDiseno::AnchoBandas() const
{
    return rep_.pagina.AreaUtil().width();
}

// Forgetting the path and the read snapshot makes a later Graba serialize the template instead of
// reusing old bytes.
void ModeloDiseno::Nuevo()
{
    Reporte rep;
    rep.titulo = QStringLiteral("Reporte");
    Banda titulo;
    titulo.nombre = QStringLiteral("BANDA_TITULO");
    titulo.tipo = TipoBanda::Titulo;
    titulo.alto = 30;
    Banda ciclo;
    ciclo.nombre = QStringLiteral("BANDA_REPETIR");
    ciclo.tipo = TipoBanda::Ciclo;
    ciclo.alto = 5;
    rep.bandas = {titulo, ciclo};
    pila_.clear();
    ruta_.clear();
    leido_ = Reporte{};
    bytesLeidos_.clear();
    Pon(rep);
}

// The file is read before any state changes, so if the reader throws, the open template, its path
// and its history stay as they were. If the second open fails, the kept bytes stay empty and
// saving will serialize instead.
void ModeloDiseno::Abre(const QString &ruta)
{
    QFile f(ruta);
    // The reader names the file and the line of a damaged one; the bytes are kept so that an
    // unchanged template is written back exactly as it was.
    Reporte rep = reporte::LeePlantilla(ruta);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    pila_.clear();
    ruta_ = ruta;
    leido_ = rep;
    bytesLeidos_ = bytes;
    Pon(rep);
}

// Validation runs first, so an invalid template is never written. QSaveFile writes to a temporary
// file and replaces the target only on commit. A failed write throws before the path, snapshot or
// clean state change. Keeping the written bytes means saving the unchanged template again
// reproduces them exactly.
void ModeloDiseno::Graba(const QString &ruta)
{
    rep_.Valida();
    const QByteArray datos = (!bytesLeidos_.isEmpty() && rep_ == leido_) ? bytesLeidos_
                                                                         : reporte::PlantillaComoDatos(rep_);
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit())
        throw reporte::ErrorReporte(QStringLiteral("No se pudo grabar la plantilla de reporte \"%1\": %2.")
                                        .arg(QDir::toNativeSeparators(ruta), f.errorString()));
    CompartePermisos(ruta);
    ruta_ = ruta;
    leido_ = rep_;
    bytesLeidos_ = datos;
    pila_.setClean();
}

// Pon does not touch the undo stack. Undo, redo, Nuevo and Abre all go through here.
void ModeloDiseno::Pon(const Reporte &rep)
{
    rep_ = rep;
    emit cambiado();
}

// Gives the validator's message, or else the first label found outside its band, allowing kHolgura
// for rounding. For example, in a band 190 mm wide, a label at x 185 that is 10 wide ends at 195
// and is reported. An empty result means no problem.
QString ModeloDiseno::Problema(const Reporte &rep)
{
    try {
        rep.Valida();
    } catch (const reporte::ErrorReporte &e) {
        return e.Mensaje();
    }
    const double ancho = rep.pagina.AreaUtil().width();
    for (const Banda &b : rep.bandas)
        for (const auto &e : b.etiquetas)
            if (e.x < -kHolgura || e.y < -kHolgura || e.x + e.ancho > ancho + kHolgura
                || e.y + e.alto > b.alto + kHolgura)
                return QStringLiteral("La etiqueta \"%1\" queda fuera de la banda \"%2\" "
                                      "(%3 x %4 mm).")
                    .arg(e.nombre.isEmpty() ? QStringLiteral("sin nombre") : e.nombre, b.nombre)
                    .arg(ancho, 0, 'f', 1)
                    .arg(b.alto, 0, 'f', 1);
    return {};
}

// An unchanged template pushes nothing, so no empty undo step appears. Comparing the messages lets
// an edit through when the current template already shows that same problem.
QString ModeloDiseno::Aplica(const QString &texto, const Reporte &nuevo, int idCombina, const QString &clave)
{
    if (nuevo == rep_)
        return {};
    // A template read with a problem of its own can still be edited: only a new problem is
    // refused.
    const QString problema = Problema(nuevo);
    if (!problema.isEmpty() && problema != Problema(rep_))
        return problema;
    pila_.push(new CambioModelo(this, texto, rep_, nuevo, idCombina, clave));
    return {};
}

// Only finiteness of the position and the sign of the size are checked here; whether the label
// stays inside its band is left to Aplica.
QString ModeloDiseno::CambiaEtiqueta(RefEtiqueta r, const reporte::Etiqueta &nueva)
{
    if (!Etiqueta(r))
        return QStringLiteral("La etiqueta ya no existe.");
    if (!Finito(nueva.x) || !Finito(nueva.y) || nueva.ancho < 0 || nueva.alto < 0)
        return QStringLiteral("El tamaño de una etiqueta no puede ser negativo.");
    Reporte n = rep_;
    n.bandas[r.banda].etiquetas[r.etiqueta] = nueva;
    return Aplica(QStringLiteral("Cambiar la etiqueta %1").arg(nueva.nombre), n);
}

// The height may be zero; labels left below a lowered edge are caught by Aplica's check.
QString ModeloDiseno::CambiaBanda(int banda, const QString &nombre, TipoBanda tipo, double alto, int veces)
{
    if (banda < 0 || banda >= int(rep_.bandas.size()))
        return QStringLiteral("La banda ya no existe.");
    if (nombre.trimmed().isEmpty())
        return QStringLiteral("La banda necesita un nombre.");
    if (!Finito(alto) || alto < 0)
        return QStringLiteral("La altura de una banda no puede ser negativa.");
    if (veces < 0)
        return QStringLiteral("El número de impresiones no puede ser negativo.");
    Reporte n = rep_;
    Banda &b = n.bandas[banda];
    b.nombre = nombre;
    b.tipo = tipo;
    b.alto = alto;
    b.vecesImprime = veces;
    return Aplica(QStringLiteral("Cambiar la banda %1").arg(nombre), n);
}

// Each font attribute is compared on its own. For example, if the page goes from Arial 10 to Times
// 12, a label in Arial 8 becomes Times 8, while a label in Courier 10 becomes Courier 12.
QString ModeloDiseno::CambiaPagina(const reporte::Pagina &pagina)
{
    Reporte n = rep_;
    // The page's font is the default of the labels: those that took a part of it follow it.
    const reporte::Fuente &antes = rep_.pagina.fuente;
    for (Banda &b : n.bandas)
        for (auto &e : b.etiquetas) {
            if (e.fuente.familia == antes.familia)
                e.fuente.familia = pagina.fuente.familia;
            if (e.fuente.tamano == antes.tamano)
                e.fuente.tamano = pagina.fuente.tamano;
            if (e.fuente.negrita == antes.negrita)
                e.fuente.negrita = pagina.fuente.negrita;
            if (e.fuente.cursiva == antes.cursiva)
                e.fuente.cursiva = pagina.fuente.cursiva;
        }
    n.pagina = pagina;
    return Aplica(QStringLiteral("Cambiar la página"), n);
}

QString ModeloDiseno::CambiaTitulo(const QString &titulo)
{
    Reporte n = rep_;
    n.titulo = titulo;
    return Aplica(QStringLiteral("Cambiar el título"), n);
}

// For the group, dxMin is the largest of the labels' "-x" and dxMax is the smallest room to the
// right. For example, in a band 190 wide, labels at x 5 (width 10) and x 150 (width 30) give the
// range -5 to 10, so a request of 20 moves by 10. The y limits use each label's own band height.
QString ModeloDiseno::MueveEtiquetas(const std::vector<RefEtiqueta> &refs, double dx, double dy, bool combina)
{
    if (refs.empty() || !Finito(dx) || !Finito(dy))
        return {};
    // The whole group stops where its first label meets a band's edge.
    double dxMin = -std::numeric_limits<double>::infinity(), dxMax = -dxMin;
    double dyMin = dxMin, dyMax = dxMax;
    const double ancho = AnchoBandas();
    for (RefEtiqueta r : refs) {
        const auto *e = Etiqueta(r);
        if (!e)
            return QStringLiteral("La etiqueta ya no existe.");
        const double alto = rep_.bandas[r.banda].alto;
        dxMin = std::max(dxMin, -e->x);
        dxMax = std::min(dxMax, ancho - e->x - e->ancho);
        dyMin = std::max(dyMin, -e->y);
        dyMax = std::min(dyMax, alto - e->y - e->alto);
    }
    // Widening the range to include 0 keeps a label already outside its band free to move back
    // without being pushed further out. When the limits cross, the group cannot move at all on
    // that axis.
    dx = dxMin > dxMax ? 0 : std::clamp(dx, std::min(dxMin, 0.0), std::max(dxMax, 0.0));
    dy = dyMin > dyMax ? 0 : std::clamp(dy, std::min(dyMin, 0.0), std::max(dyMax, 0.0));
    // A limit a rounding error away from where the labels are is no move.
    if (std::abs(dx) < kHolgura)
        dx = 0;
    if (std::abs(dy) < kHolgura)
        dy = 0;
    Reporte n = rep_;
    // The key lists "band.label" for each ref in the order given, so merging happens only for the
    // same labels in the same order.
    QString clave;
    for (RefEtiqueta r : refs) {
        auto &e = n.bandas[r.banda].etiquetas[r.etiqueta];
        e.x += dx;
        e.y += dy;
        clave += QStringLiteral("%1.%2 ").arg(r.banda).arg(r.etiqueta);
    }
    return Aplica(refs.size() == 1 ? QStringLiteral("Mover la etiqueta")
                                   : QStringLiteral("Mover %1 etiquetas").arg(refs.size()),
                  n, combina ? 1 : -1, clave);
}

// The rectangle is in the band's own millimetres, with its origin at the band's top left.
QString ModeloDiseno::CambiaGeometria(RefEtiqueta r, const QRectF &rect)
{
    const auto *e = Etiqueta(r);
    if (!e)
        return QStringLiteral("La etiqueta ya no existe.");
    reporte::Etiqueta nueva = *e;
    nueva.x = rect.x();
    nueva.y = rect.y();
    nueva.ancho = rect.width();
    nueva.alto = rect.height();
    return CambiaEtiqueta(r, nueva);
}

// Keeps the band's name, kind and print count, so that only the height changes.
QString ModeloDiseno::CambiaAltoBanda(int banda, double alto)
{
    if (banda < 0 || banda >= int(rep_.bandas.size()))
        return QStringLiteral("La banda ya no existe.");
    const Banda &b = rep_.bandas[banda];
    return CambiaBanda(banda, b.nombre, b.tipo, alto, b.vecesImprime);
}

// For example, with Derecha and a reference at x 10 that is 40 wide, a label 20 wide moves to x
// 30, so both right edges are at 50. Labels in other bands are aligned within their own bands'
// coordinates.
QString ModeloDiseno::Alinea(const std::vector<RefEtiqueta> &refs, Alineado como)
{
    if (refs.size() < 2)
        return QStringLiteral("Seleccione al menos dos etiquetas.");
    // The first label selected is the reference, as in other designers.
    const auto *base = Etiqueta(refs.front());
    if (!base)
        return QStringLiteral("La etiqueta ya no existe.");
    const reporte::Etiqueta ref = *base;
    Reporte n = rep_;
    for (RefEtiqueta r : refs) {
        if (!Etiqueta(r))
            return QStringLiteral("La etiqueta ya no existe.");
        auto &e = n.bandas[r.banda].etiquetas[r.etiqueta];
        switch (como) {
        case Alineado::Izquierda: e.x = ref.x; break;
        case Alineado::Derecha: e.x = ref.x + ref.ancho - e.ancho; break;
        case Alineado::Arriba: e.y = ref.y; break;
        case Alineado::Abajo: e.y = ref.y + ref.alto - e.alto; break;
        case Alineado::CentroHorizontal: e.x = ref.x + (ref.ancho - e.ancho) / 2; break;
        case Alineado::CentroVertical: e.y = ref.y + (ref.alto - e.alto) / 2; break;
        }
    }
    return Aplica(QStringLiteral("Alinear etiquetas"), n);
}

QString ModeloDiseno::MismoAncho(const std::vector<RefEtiqueta> &refs)
{
    return MismaMedida(refs, &reporte::Etiqueta::ancho, QStringLiteral("Igualar el ancho"));
}

QString ModeloDiseno::MismoAlto(const std::vector<RefEtiqueta> &refs)
{
    return MismaMedida(refs, &reporte::Etiqueta::alto, QStringLiteral("Igualar el alto"));
}

// Every selected label takes the measure of the first one.
QString ModeloDiseno::MismaMedida(const std::vector<RefEtiqueta> &refs, double reporte::Etiqueta::*medida,
                                  const QString &accion)
{
    if (refs.size() < 2 || !Etiqueta(refs.front()))
        return QStringLiteral("Seleccione al menos dos etiquetas.");
    // The value is read from the current template before any label in the copy is changed.
    const double valor = Etiqueta(refs.front())->*medida;
    Reporte n = rep_;
    for (RefEtiqueta r : refs) {
        if (!Etiqueta(r))
            return QStringLiteral("La etiqueta ya no existe.");
        n.bandas[r.banda].etiquetas[r.etiqueta].*medida = valor;
    }
    return Aplica(accion, n);
}

// The new label sits at the band's origin, uses the page font, and measures 30 by 5 mm, cut down
// to the band's width and height. After a successful push the current template is the copy, so its
// last label is the new one.
QString ModeloDiseno::AgregaEtiqueta(int banda, RefEtiqueta *nueva)
{
    if (banda < 0 || banda >= int(rep_.bandas.size()))
        return QStringLiteral("Seleccione la banda donde va la etiqueta.");
    Reporte n = rep_;
    Banda &b = n.bandas[banda];
    reporte::Etiqueta e;
    e.nombre = NombreLibreEtiqueta(b, QStringLiteral("Etiqueta"));
    e.texto = e.nombre;
    e.fuente = n.pagina.fuente;
    e.ancho = std::min(30.0, AnchoBandas());
    e.alto = std::min(5.0, b.alto);
    b.etiquetas.push_back(e);
    const QString error = Aplica(QStringLiteral("Agregar la etiqueta %1").arg(e.nombre), n);
    if (error.isEmpty() && nueva)
        *nueva = {banda, int(rep_.bandas[banda].etiquetas.size()) - 1};
    return error;
}

// For example, with three bands, despues 0 inserts at 1, while -1 or 3 appends at 3.
QString ModeloDiseno::AgregaBanda(TipoBanda tipo, int despues, int *nueva)
{
    Reporte n = rep_;
    Banda b;
    b.tipo = tipo;
    b.nombre = NombreLibreBanda(n, QStringLiteral("BANDA"));
    b.alto = 10;
    const int pos = (despues < 0 || despues >= int(n.bandas.size())) ? int(n.bandas.size()) : despues + 1;
    n.bandas.insert(n.bandas.begin() + pos, b);
    const QString error = Aplica(QStringLiteral("Agregar la banda %1").arg(b.nombre), n);
    if (error.isEmpty() && nueva)
        *nueva = pos;
    return error;
}

// Duplicates are dropped because a second erase at the same index would remove a different label;
// the count in the undo text is taken after that.
QString ModeloDiseno::BorraEtiquetas(std::vector<RefEtiqueta> refs)
{
    if (refs.empty())
        return {};
    // From the last one, so that the places of the others stay good.
    std::sort(refs.begin(), refs.end());
    refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
    Reporte n = rep_;
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        if (!Etiqueta(*it))
            return QStringLiteral("La etiqueta ya no existe.");
        auto &et = n.bandas[it->banda].etiquetas;
        et.erase(et.begin() + it->etiqueta);
    }
    return Aplica(refs.size() == 1 ? QStringLiteral("Eliminar la etiqueta")
                                   : QStringLiteral("Eliminar %1 etiquetas").arg(refs.size()),
                  n);
}

// The band's labels go with it, and every later band moves up one index, so refs held by views may
// need remapping.
QString ModeloDiseno::BorraBanda(int banda)
{
    if (banda < 0 || banda >= int(rep_.bandas.size()))
        return QStringLiteral("La banda ya no existe.");
    Reporte n = rep_;
    const QString nombre = n.bandas[banda].nombre;
    n.bandas.erase(n.bandas.begin() + banda);
    return Aplica(QStringLiteral("Eliminar la banda %1").arg(nombre), n);
}

// Existence is checked against the current template while copies are appended to the working copy;
// appending shifts no index, so later refs still match.
QString ModeloDiseno::DuplicaEtiquetas(const std::vector<RefEtiqueta> &refs, std::vector<RefEtiqueta> *nuevas)
{
    if (refs.empty())
        return {};
    Reporte n = rep_;
    std::vector<RefEtiqueta> agregadas;
    for (RefEtiqueta r : refs) {
        const auto *e = Etiqueta(r);
        if (!e)
            return QStringLiteral("La etiqueta ya no existe.");
        Banda &b = n.bandas[r.banda];
        reporte::Etiqueta copia = *e;
        copia.nombre = NombreLibreEtiqueta(b, e->nombre.isEmpty() ? QStringLiteral("Etiqueta") : e->nombre);
        // A little lower and to the right when there is room, so that the copy shows.
        const double ancho = AnchoBandas();
        // The offset applies on each axis only where it fits. For example, in a band 190 wide, a
        // label at x 170 that is 20 wide would end at 192, so its x stays.
        if (copia.x + copia.ancho + kDesplazamientoCopia <= ancho)
            copia.x += kDesplazamientoCopia;
        if (copia.y + copia.alto + kDesplazamientoCopia <= b.alto)
            copia.y += kDesplazamientoCopia;
        b.etiquetas.push_back(copia);
        agregadas.push_back({r.banda, int(b.etiquetas.size()) - 1});
    }
    const QString error = Aplica(QStringLiteral("Duplicar etiquetas"), n);
    if (error.isEmpty() && nuevas)
        *nuevas = agregadas;
    return error;
}

// The copy goes right after the original, and its labels keep their names, since label names are
// made free only within one band.
QString ModeloDiseno::DuplicaBanda(int banda, int *nueva)
{
    if (banda < 0 || banda >= int(rep_.bandas.size()))
        return QStringLiteral("La banda ya no existe.");
    Reporte n = rep_;
    Banda copia = n.bandas[banda];
    copia.nombre = NombreLibreBanda(n, copia.nombre.isEmpty() ? QStringLiteral("BANDA") : copia.nombre);
    n.bandas.insert(n.bandas.begin() + banda + 1, copia);
    const QString error = Aplica(QStringLiteral("Duplicar la banda %1").arg(copia.nombre), n);
    if (error.isEmpty() && nueva)
        *nueva = banda + 1;
    return error;
}

QString ModeloDiseno::PegaEtiquetas(int banda, const std::vector<reporte::Etiqueta> &etiquetas,
                                    std::vector<RefEtiqueta> *nuevas)
{
    if (banda < 0 || banda >= int(rep_.bandas.size()))
        return QStringLiteral("Seleccione la banda donde se pegan las etiquetas.");
    if (etiquetas.empty())
        return {};
    Reporte n = rep_;
    Banda &b = n.bandas[banda];
    const double ancho = AnchoBandas();
    std::vector<reporte::Etiqueta> pegadas;
    for (reporte::Etiqueta e : etiquetas) {
        // Inside the band that receives them, as far as their size allows.
        e.ancho = std::min(e.ancho, ancho);
        e.alto = std::min(e.alto, b.alto);
        e.x = std::clamp(e.x, 0.0, ancho - e.ancho);
        e.y = std::clamp(e.y, 0.0, b.alto - e.alto);
        pegadas.push_back(e);
    }
    // Pasted where labels of the band already stand (back over their originals, or a second
    // paste), all of them move down and right together while the band has room, as far as
    // it takes to stand clear of those places.
    const auto cubre = [&](double dx, double dy) {
        for (const auto &p : pegadas)
            for (const auto &e : b.etiquetas)
                if (std::abs(e.x - (p.x + dx)) < 1e-6 && std::abs(e.y - (p.y + dy)) < 1e-6)
                    return true;
        return false;
    };
    const auto cabe = [&](double dx, double dy) {
        return std::all_of(pegadas.begin(), pegadas.end(), [&](const reporte::Etiqueta &p) {
            return p.x + dx + p.ancho <= ancho + kHolgura && p.y + dy + p.alto <= b.alto + kHolgura;
        });
    };
    double dx = 0, dy = 0;
    // Each pass shifts the whole group 2 mm right and/or down, on the axes where it still fits.
    // For example, a 30 by 5 label pasted at (10,5) over its original in a band 190 by 20 moves to
    // (12,7) and stops there if nothing stands there. The loop ends once nothing is covered or
    // neither axis fits.
    while (cubre(dx, dy)) {
        const bool derecha = cabe(dx + kDesplazamientoCopia, 0);
        const bool abajo = cabe(0, dy + kDesplazamientoCopia);
        if (!derecha && !abajo)
            break;
        dx += derecha ? kDesplazamientoCopia : 0;
        dy += abajo ? kDesplazamientoCopia : 0;
    }
    std::vector<RefEtiqueta> agregadas;
    for (reporte::Etiqueta e : pegadas) {
        e.x += dx;
        e.y += dy;
        // Each label is added before the next is named, so two pasted labels can't take the same
        // free name; empty names stay empty.
        if (!e.nombre.isEmpty() && b.BuscaEtiqueta(e.nombre))
            e.nombre = NombreLibreEtiqueta(b, e.nombre);
        b.etiquetas.push_back(e);
        agregadas.push_back({banda, int(b.etiquetas.size()) - 1});
    }
    const QString error = Aplica(QStringLiteral("Pegar etiquetas"), n);
    if (error.isEmpty() && nuevas)
        *nuevas = agregadas;
    return error;
}

// Trailing digits are dropped and numbering restarts at 1, taking the first free name. For
// example, "ColDato3" yields "ColDato1" if that is free, and "123" yields "Etiqueta1".
QString NombreLibreEtiqueta(const Banda &banda, const QString &base)
{
    // "ColDato3" copied becomes "ColDato4"... only when free; the trailing digits are the count.
    QString raiz = base;
    while (!raiz.isEmpty() && raiz.back().isDigit())
        raiz.chop(1);
    if (raiz.isEmpty())
        raiz = QStringLiteral("Etiqueta");
    for (int i = 1;; ++i) {
        const QString nombre = raiz + QString::number(i);
        if (!banda.BuscaEtiqueta(nombre))
            return nombre;
    }
}

// No suffix is stripped, so copying "BANDA_1" gives "BANDA_1_1".
QString NombreLibreBanda(const Reporte &rep, const QString &base)
{
    for (int i = 1;; ++i) {
        const QString nombre = base + QStringLiteral("_") + QString::number(i);
        if (!rep.BuscaBanda(nombre))
            return nombre;
    }
}

// Text shown for each kind of band; a value outside the listed kinds gives an empty string.
QString TextoTipoBanda(TipoBanda tipo)
{
    switch (tipo) {
    case TipoBanda::Titulo: return QStringLiteral("Título");
    case TipoBanda::Encabezado: return QStringLiteral("Encabezado de página");
    case TipoBanda::PiePagina: return QStringLiteral("Pie de página");
    case TipoBanda::Detalle: return QStringLiteral("Detalle");
    case TipoBanda::Ciclo: return QStringLiteral("Ciclo");
    case TipoBanda::Resumen: return QStringLiteral("Resumen");
    }
    return {};
}

}   // namespace disenador
