// The report template designer: a second program on the report engine (report/).
//
// ModeloDiseno holds the template being edited and its undo stack. Every change goes through a
// method of it that first checks the result (a repeated name, a negative size, a label outside
// its band are refused with a Spanish text and nothing is written) and then pushes one command
// that holds the template before and after: undo and redo put back exactly the model they
// replaced. The canvas (Lienzo.h), the property panel (Propiedades.h) and the main window
// (VentanaDiseno.h) only read the model and call these methods; this file has no widgets.
#pragma once

#include "report/Reporte.h"

#include <QByteArray>
#include <QObject>
#include <QUndoStack>

#include <vector>

namespace disenador {

// A label of the template: its band and its place among the band's labels.
struct RefEtiqueta {
    int banda = -1;
    int etiqueta = -1;
    bool operator==(const RefEtiqueta &) const = default;
    auto operator<=>(const RefEtiqueta &) const = default;
};

enum class Alineado { Izquierda, Derecha, Arriba, Abajo, CentroHorizontal, CentroVertical };

class ModeloDiseno : public QObject {
    Q_OBJECT
public:
    explicit ModeloDiseno(QObject *parent = nullptr);

    const reporte::Reporte &reporte() const { return rep_; }
    QUndoStack *pila() { return &pila_; }
    const QString &ruta() const { return ruta_; }
    bool modificado() const { return !pila_.isClean(); }

    const reporte::Etiqueta *Etiqueta(RefEtiqueta r) const;
    // Top of each band on the page (mm from the paper's top edge), bands one under another
    // from the top margin, in the order of the file.
    double TopeBanda(int banda) const;
    // Width of a band: the printing width of the page.
    double AnchoBandas() const;

    // A new template: letter paper, a title band and a loop band; the stack is emptied.
    void Nuevo();
    // Reads the file; raises reporte::ErrorReporte with the reader's text (file and line).
    void Abre(const QString &ruta);
    // Writes through a temporary file renamed over the old one; raises reporte::ErrorReporte.
    // A model unchanged since it was read writes the bytes it was read from.
    void Graba(const QString &ruta);

    // Each edit returns an empty text when done (or when it changes nothing), else the reason
    // it was refused.
    QString CambiaEtiqueta(RefEtiqueta r, const reporte::Etiqueta &nueva);
    QString CambiaBanda(int banda, const QString &nombre, reporte::TipoBanda tipo, double alto, int veces);
    QString CambiaPagina(const reporte::Pagina &pagina);
    QString CambiaTitulo(const QString &titulo);
    // Moves the labels by dx, dy mm, kept inside their bands. combina: consecutive moves of
    // the same labels make one undo step (arrow keys).
    QString MueveEtiquetas(const std::vector<RefEtiqueta> &refs, double dx, double dy, bool combina = false);
    QString CambiaGeometria(RefEtiqueta r, const QRectF &rect);
    QString CambiaAltoBanda(int banda, double alto);
    QString Alinea(const std::vector<RefEtiqueta> &refs, Alineado como);
    QString MismoAncho(const std::vector<RefEtiqueta> &refs);
    QString MismoAlto(const std::vector<RefEtiqueta> &refs);

    // Adds a label to the band; its reference through nueva.
    QString AgregaEtiqueta(int banda, RefEtiqueta *nueva = nullptr);
    // Adds a band of that kind after the band despues (-1: at the end).
    QString AgregaBanda(reporte::TipoBanda tipo, int despues = -1, int *nueva = nullptr);
    QString BorraEtiquetas(std::vector<RefEtiqueta> refs);
    QString BorraBanda(int banda);
    QString DuplicaEtiquetas(const std::vector<RefEtiqueta> &refs, std::vector<RefEtiqueta> *nuevas = nullptr);
    QString DuplicaBanda(int banda, int *nueva = nullptr);
    // Copies of the labels into the band: names made unique, kept inside the band, moved
    // together down and right off the places of labels already there.
    QString PegaEtiquetas(int banda, const std::vector<reporte::Etiqueta> &etiquetas,
                          std::vector<RefEtiqueta> *nuevas = nullptr);

    // Why the template cannot be kept as it is (the engine's check and every label inside its
    // band); empty when it can.
    static QString Problema(const reporte::Reporte &rep);

signals:
    // After every change of the model (an edit, undo, redo, open).
    void cambiado();

private:
    QString MismaMedida(const std::vector<RefEtiqueta> &refs, double reporte::Etiqueta::*medida, const QString &accion);
    friend class CambioModelo;
    void Pon(const reporte::Reporte &rep);
    QString Aplica(const QString &texto, const reporte::Reporte &nuevo, int idCombina = -1, const QString &clave = {});

    reporte::Reporte rep_;
    QUndoStack pila_;
    QString ruta_;
    reporte::Reporte leido_;   // as read from ruta_
    QByteArray bytesLeidos_;   // the file's bytes, written back while the model equals leido_
};

// A name not used by any label of the band: base followed by the first free number.
QString NombreLibreEtiqueta(const reporte::Banda &banda, const QString &base);
QString NombreLibreBanda(const reporte::Reporte &rep, const QString &base);

// Spanish names shown in the designer.
QString TextoTipoBanda(reporte::TipoBanda tipo);

}   // namespace disenador
