// The tax-regime dialog: which of the twenty fixed regimes apply to one RFC. Its only effect is
// the content of REGIMENFISCAL (RFC, NR, REGIMEN): one row per ticked regime, NR its position in
// kRegimenesFiscales counted from 1, REGIMEN its name in CP1252. The RFC is the text of Ed_RFC
// as typed (no trimming, no case change), both when loading and when saving.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Ui {
class TFo_RegimenFiscal;
}

// The fixed list, in the order shown; UTF-8 here, CP1252 when stored.
inline constexpr std::array<std::string_view, 20> kRegimenesFiscales = {
    "SUELDOS Y SALARIOS",
    "ACTIVIDAD EMPRESARIAL Y PROFESIONAL",
    "RÉGIMEN INTERMEDIO",
    "PEQUEÑO CONTRIBUYENTE",
    "ARRENDAMIENTO",
    "ENAJENACIÓN DE BIENES",
    "ADQUISICIÓN DE BIENES",
    "INTERESES",
    "OBTENCIÓN DE PREMIOS",
    "DIVIDENDOS",
    "DEMÁS INGRESOS PERSONA FÍSICA",
    "GENERAL DE LEY PERSONA MORAL",
    "CONSOLIDACIÓN FÍSCAL",
    "RÉGIMEN SIMPLIFICADO",
    "PERSONA MORAL FIN NO LUCRATIVO",
    "PERSONA MORAL",
    "PERSONAS MORALES CON FINES NO LUCRATIVOS",
    "PERSONA MORAL CON FINES NO LUCRATIVOS",
    "NO APLICA",
    "RÉGIMEN GENERAL DE LEY PERSONAS MORALES",
};

class TFo_RegimenFiscal : public QDialog {
    Q_OBJECT

public:
    explicit TFo_RegimenFiscal(QWidget *parent = nullptr);
    ~TFo_RegimenFiscal() override;

    // Refills the list with the twenty regimes and ticks those stored for Ed_RFC. Raises
    // bd::Error (engine text) when the database fails; the list is then left unticked.
    void CargaRegimenes();
    // Replaces the rows of Ed_RFC by one row per ticked entry, in one transaction: on any error
    // nothing changes and bd::Error (engine text) is raised. Shows the hourglass meanwhile.
    // When the rows of the RFC loaded are no longer those loaded (another station saved them
    // since), nothing is written and RegimenesCambiados is raised.
    void GrabaRegimenes();

    // Asked before each save (the opener's check that the database is still the connected
    // one); false stores nothing, and the opener has said why and closed the dialog.
    std::function<bool()> VerificaAntesDeGrabar;

public slots:
    // "Aceptar": refuses a blank RFC, else stores and closes; a failed save is shown and the
    // dialog stays open with its ticks (a save that lost to another workstation's is told
    // so, with kOtraEstacionRegimenes).
    void OKBtnClick();
    // "Cerrar": closes, stores nothing.
    void BB_CancelarClick();

protected:
    // Colours the dialog with the program's scheme, then loads the list. After a failed load
    // "Aceptar" stays disabled: saving an unknown state would wipe the stored rows.
    void showEvent(QShowEvent *Evento) override;

private:
    friend void AbreRegimenFiscal(QWidget *Padre, const QString &Rfc, std::function<bool()> Verifica);

    std::unique_ptr<Ui::TFo_RegimenFiscal> ui;
    bool centrado_ = false;
    // What the last load found: the RFC and the NR of its rows
    bool cargado_ = false;
    std::string rfcLeido_;
    std::vector<int> leidos_;
};

// A save refused because another station changed the regimes since they were loaded; what()
// names the regimes that changed (UTF-8).
struct RegimenesCambiados : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Why a save was refused when another workstation saved the same RFC at the same time or
// after this one loaded it (UTF-8).
extern const char *const kOtraEstacionRegimenes;

// What the campus page's "Régimen Fiscal" button runs: creates the dialog with Rfc in Ed_RFC,
// shows it modally and destroys it when it closes. Verifica: see VerificaAntesDeGrabar.
void AbreRegimenFiscal(QWidget *Padre, const QString &Rfc, std::function<bool()> Verifica = {});
