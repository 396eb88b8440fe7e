// The boxes of a campus page (identity or contact) and the record fields they feed, from
// config/RegInsta.def: filling them from the record, taking them back, their widths, and the
// check that every box can be stored. Controls hold QStrings; the record holds CP1252 bytes,
// and every text crosses through DeCp1252/ACp1252 here.
#pragma once

#include "config/RegInsta.h"

#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QWidget;

// What the contact page repeats of the identity page, in its own grey boxes
struct CopiasPlantel {
    QString Nombre1, Nombre2, Domicilio, RefDom, CP, Colonia, Municipio, Ciudad, Estado, Pais;
};

struct CampoPagina {
    const CampoRegInsta *Campo;
    QLineEdit *Control;
    QLabel *Etiqueta;
};

// The boxes of Pagina that feed the record, in the order they are checked
std::vector<CampoPagina> CamposDePagina(const QWidget *Pagina, PaginaCampo Cual);
// Each box holds no more than the field it feeds (numbers have no width)
void AsignaLargos(const std::vector<CampoPagina> &Campos);
// The width of the record field a control of a page feeds; 0 when it has none
int LargoDeCampo(const char *Control);
void LlenaCampos(const std::vector<CampoPagina> &Campos, const TReg_Insta &R);
void TomaCampos(const std::vector<CampoPagina> &Campos, TReg_Insta &R);
// The first box of the list that cannot be stored: its message is shown and it is returned
QLineEdit *PrimeroQueNoCabe(const std::vector<CampoPagina> &Campos);

// Blank means byte 32, as everywhere in the suite
bool Vacio(const QString &Texto);
// A value loaded into a box shows its start, as typed text does
void PonTexto(QLineEdit *Caja, const QString &Texto);
