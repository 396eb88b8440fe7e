// The installation page (Pa_Datos3): contact and tax data of the campus, under grey copies of
// the identity page's address, and the door to the tax regimes.
#pragma once

#include "wizard/CamposPlantel.h"
#include "wizard/PaginaAsistente.h"

#include "ui_Pa_Instalacion.h"

#include <functional>

struct TReg_Insta;

class TPa_Instalacion : public PaginaAsistente {
    Q_OBJECT

public:
    explicit TPa_Instalacion(QWidget *Padre);

    void Llena(const TReg_Insta &R);
    void Toma(TReg_Insta &R) const;
    // The page as MuestraDatosInstalacion shows it: the identity page's address copied, grey
    void MuestraCopias(const CopiasPlantel &Copias);
    // The country's name as its copy holds it
    QString Pais() const;

    // false: message shown, focus on the RFC
    bool ValidaRFC();
    QLineEdit *PrimeroQueNoCabe() const;

    // Called before the tax regimes are written; false stops the write
    std::function<bool()> CompruebaArchivo;

    void Observa(QObject *Objeto, QEvent *Evento) override;

public slots:
    void BB_RegimenFiscalClick();
    void Ed_PuestoExit();

private:
    Ui::PaginaDatos3 ui_;
    std::vector<CampoPagina> campos_;
};
