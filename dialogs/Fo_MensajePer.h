// The shared message dialog: every notice, error and yes/no question of the program.
//
// Callers pass a kind value laid out as the Windows message box's (buttons in bits 0-3, icon in
// bits 4-7, the rest ignored) and get the Windows dialog result back: 1 "Aceptar",
// 2 "Cancelar", 3 "Abortar", 4 "Reintentar", 5 "Ignorar", 6 "Si", 7 "No"; closing the window
// gives 7. A button's result is its picture index in PngIL_Botones. Each caption underlines its
// access key (Alt and the first letter: "&Si", "&Reintentar"...), named in the button's hint;
// Esc does nothing, Enter presses the focused first button. Showing announces the text to
// screen readers.
//
// The dialog is created by the first MensajePer() call and installs AppException as the handler
// of errors that no code handles (Aplicacion.h). Tests answer it through GuionRespuestas
// (Respuestas.h).
#pragma once

#include "dialogs/Aplicacion.h"
#include "dialogs/Controles.h"

#include <QDialog>

#include <memory>

#include <cstdint>
#include <exception>

namespace Ui {
class TFo_MensajePer;
}

class TFo_MensajePer : public QDialog {
    Q_OBJECT

public:
    TFo_MensajePer();
    // Puts back the handler that was in force when the dialog was created.
    ~TFo_MensajePer() override;

    // Caption Titulo, text Texto (a carriage return starts a line), buttons and icon of Tipo;
    // shows the dialog modally and returns the result. Throws std::runtime_error when the
    // dialog is already showing (an error raised while it waits for the user).
    int Ejecuta(const QString &Texto, const QString &Titulo, std::int32_t Tipo);
    // Buttons and icon of Tipo; nothing when Tipo is the kind last applied.
    void AsignaTipo(std::int32_t Tipo);
    // Row width for N buttons (1 to 3); other N leave it.
    void AjustaBotones(int N);
    // Places text, icon and buttons and sizes and centres the window.
    void AcomodaControles();
    // The handler of errors that no code handles: E's text under "Error" with kind 16; when
    // that fails, the handler this one replaced, else the system's message box.
    void AppException(QObject *Sender, const std::exception &E);

    // Outer size of the window as the layout computes it: the client area plus a frame of
    // kMarcoAncho x kMarcoAlto, whatever the window manager draws.
    int AnchoVentana() const { return anchoVentana_; }
    int AltoVentana() const { return altoVentana_; }
    static constexpr int kMarcoAncho = 4;
    static constexpr int kMarcoAlto = 26;

    // 20x20 pictures "Dunny", "Aceptar", "Cancelar", "Abortar", "Reintentar", "Ignorar", "Si",
    // "No" (index = result), their hot copies, and the 42x42 icons (index = icon number:
    // 0 cross, 1 error, 2 question, 3 warning, 4 information). The scheme tints them.
    ListaImagenes PngIL_Botones;
    ListaImagenes PngIL_BotonesHot;
    ListaImagenes PngIL_iconos;

    std::int32_t TipoActual = -1;
    std::int32_t Resultado = 7;
    ManejadorExcepciones ExcepcionAnterior;

protected:
    void showEvent(QShowEvent *Evento) override;
    void keyPressEvent(QKeyEvent *Evento) override;

private:
    // Shared by the three buttons: the result is the pressed button's picture index.
    void BB_Boton1Click(const BotonGlow *Boton);
    void MuestraIcono();
    QSize MideTexto();

    std::unique_ptr<Ui::TFo_MensajePer> ui;
    int icono_ = 0;
    int anchoVentana_ = 0;
    int altoVentana_ = 0;
};

// The shared dialog, created (with no owner) on the first call.
TFo_MensajePer *MensajePer();
// Frees the shared dialog if it exists (AplicacionTzm's destructor does it at the end).
void LiberaMensajePer();

// A notice: caption "Información", one "Aceptar", no icon. 1, or 7 when closed.
int MensajeInfo(const QString &Texto);
int MensajeDlg(const QString &Texto, const QString &Titulo, std::int32_t Tipo);

// The kinds MensajeDlg is called with and the results it gives, by name (the values are the
// Windows message box's, which the dialog keeps)
namespace mensaje {
inline constexpr std::int32_t kInformacion = 0x40;                 // "Aceptar", information icon
inline constexpr std::int32_t kAviso = 0x30;                       // "Aceptar", warning icon
inline constexpr std::int32_t kError = 0x10;                       // "Aceptar", error icon
inline constexpr std::int32_t kSiNo = 0x04 | 0x20;                 // "Si" and "No", question icon
inline constexpr std::int32_t kSiNoCancelar = 0x03 | 0x20;         // and "Cancelar"
inline constexpr std::int32_t kSiNoPorDefectoNo = kSiNo | 0x100;   // "No" takes the first focus
inline constexpr int kAceptar = 1, kCancelar = 2, kSi = 6, kNo = 7;
}   // namespace mensaje
