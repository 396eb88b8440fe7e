// The rows of the status report: every counting period with its enrolment count, status and
// cycles, as five cells per row with the markup tokens the report's template reads ("[FN]",
// "[FB]", and "NEWPAGE" in the fifth cell for a page break). Laying them out on the template
// is the wizard's (wizard/ReporteEstado.h).
#pragma once

#include "config/RegInsta.h"

#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <vector>

// The row table Sg_RepEstado: five text cells per row
class RejillaReporte {
public:
    static constexpr int kColumnas = 5;

    explicit RejillaReporte(int Renglones = 200) : filas_(static_cast<std::size_t>(Renglones)) {}

    int Renglones() const { return static_cast<int>(filas_.size()); }
    int Columnas() const { return kColumnas; }
    void AsignaRenglones(int Cuantos) { filas_.resize(static_cast<std::size_t>(Cuantos)); }
    const QString &Celda(int Fila, int Columna) const { return filas_.at(Fila).at(Columna); }
    void PonCelda(int Fila, int Columna, const QString &Texto) { filas_.at(Fila).at(Columna) = Texto; }
    // Every cell empty, the rows kept
    void Limpia();

private:
    std::vector<std::array<QString, kColumnas>> filas_;
};

// Text of the fifth cell of a row before which a new page starts
inline const QString kNuevaPaginaReporte = QStringLiteral("NEWPAGE");

// Fills the table from the campus database (growing it when the periods need more rows) and
// returns the number of rows to print (1 with no period). Database errors are raised.
int LlenaTablaReporte(RejillaReporte &Sg_RepEstado);

// "MODIFICADO - dd/mm/yyyy - time" for the period Clave; "MODIFICADO" alone when the period,
// or its date and time, are not found.
QString TextoStatusPeriodo(const std::string &Clave);

// The campus record's text fields that the title band shows, by name (RegInsta.def), and the
// text of each
QStringList EtiquetasPlantelReporte();
bool CampoEnReporte(const CampoRegInsta &C);
std::string TextoDeCampoReporte(const TReg_Insta &R, const CampoRegInsta &C);

// The statements that build the row table, for the benchmark that runs them through isql-fb.
const char *ConsultaPeriodosReporte();
const char *ConsultaConteosReporte();
const char *ConsultaCiclosReporte();
