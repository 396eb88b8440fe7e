// The property panel: the page and the report when nothing is selected, the band, or the label
// (several labels: how many). A field is applied when its editing ends; a value the model
// refuses, or that is not a number, is reported through aviso() and the field goes back to
// the model's value, so nothing invalid is ever written.
#pragma once

#include "designer/Modelo.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace disenador {

class Lienzo;

class Propiedades : public QWidget {
    Q_OBJECT
public:
    Propiedades(ModeloDiseno *modelo, Lienzo *lienzo, QWidget *parent = nullptr);

    // Back to the values of the model and the selection.
    void Refresca();

    // The fields, by name, for tests ("Ed_Ancho"...).
    QLineEdit *Campo(const QString &nombre) const;

signals:
    void aviso(const QString &texto);

private:
    QWidget *CreaPagina();
    QWidget *CreaBanda();
    QWidget *CreaEtiqueta();
    QLineEdit *Linea(const QString &nombre, QWidget *padre);
    QComboBox *Combo(const QStringList &opciones, QWidget *padre);
    QCheckBox *Casilla(const QString &texto, QWidget *padre);
    void AplicaPagina();
    void AplicaBanda();
    void AplicaEtiqueta();
    void Resultado(const QString &error);

    ModeloDiseno *modelo_;
    Lienzo *lienzo_;
    QStackedWidget *paginas_ = nullptr;
    QLabel *titulo_ = nullptr;
    bool cargando_ = false;
    bool aplicando_ = false;

    // Page and report.
    QLineEdit *edTitulo_, *edAnchoPapel_, *edAltoPapel_, *edMargen_[4], *edTamanoPagina_;
    QComboBox *cbPapel_, *cbOrientacion_, *cbUnidades_;
    QFontComboBox *cbFuentePagina_;
    QCheckBox *chNegritaPagina_, *chCursivaPagina_;
    // Band.
    QLineEdit *edNombreBanda_, *edAltoBanda_, *edVeces_;
    QComboBox *cbTipo_;
    // Label.
    QLineEdit *edNombre_, *edTexto_, *edX_, *edY_, *edAncho_, *edAlto_, *edTamano_;
    QFontComboBox *cbFuente_;
    QCheckBox *chNegrita_, *chCursiva_, *chAjuste_;
    QComboBox *cbAlineacion_, *cbFuncion_;
    // Several labels.
    QLabel *varias_ = nullptr;
};

}   // namespace disenador
