// The campus identity page (Pa_Datos2): name, address and country of the campus. Both flows
// show it; the contact page shows grey copies of its address (Copias).
#pragma once

#include "wizard/CamposPlantel.h"
#include "wizard/PaginaAsistente.h"

#include "ui_Pa_Plantel.h"

struct TReg_Insta;

class TPa_Plantel : public PaginaAsistente {
    Q_OBJECT

public:
    explicit TPa_Plantel(QWidget *Padre);

    // The countries of the campus database (PAISES), in its order
    void CargaPaises();
    // The record's fields of this page; a record with no country gets MEXICO (in R too)
    void Llena(TReg_Insta &R);
    void Toma(TReg_Insta &R) const;
    void EnfocaPrimero();
    QString Nombre() const;
    CopiasPlantel Copias() const;

    // The first empty field of the address check, or nullptr
    QWidget *DomicilioVacio() const;
    // false: message shown, focus on the first empty field
    bool ValidaDomicilio();
    // The first box that cannot be stored (its message shown), or nullptr
    QLineEdit *PrimeroQueNoCabe() const;

    bool TeclaEn(QWidget *Receptor, int Tecla) override;

private:
    bool Co_PaisKeyDown(int Tecla);   // true: the key must not reach the closed list

    Ui::PaginaDatos2 ui_;
    std::vector<CampoPagina> campos_;
};
