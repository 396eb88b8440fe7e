// Colour schemes. The wizard's first showing runs CargaEsquema: the workstation's scheme file
// "TZMIMAGE.DAT" in the program folder gives the scheme number (and, for scheme 10, its own
// colours), the colours are fixed and the shared picture lists are tinted. From then on every
// window calls AplicaEsquema(window) when it is shown, which colours its controls by kind and
// tag number (Controles.h).
//
// Colours are Windows colour values: 0x00BBGGRR, or a negative system colour (0x8000000D the
// system's highlight colour); ColorQt turns one into a QColor.
#pragma once

#include "dialogs/Controles.h"

#include <QColor>
#include <QString>

#include <cstdint>

class QWidget;

inline constexpr std::int32_t clHighlight = static_cast<std::int32_t>(0x8000000D);

struct DatosEsquema {
    std::int32_t EsquemaActual = 8;
    std::int32_t ColorFondo = 0xFFFFFF;
    std::int32_t ColorTexto = 0x000000;
    std::int32_t ColorBorde = 0x808080;
    std::int32_t ColorActivo = 0xF2D5C2;
    std::int32_t ColorTextoActivo = clHighlight;
    std::int32_t ColorIconos = 0x804000;
    std::int32_t ColorIconosActivos = 0xC67C1C;
    std::int32_t ColorBarra = 0x804000;
    std::int32_t ColorBarraVista = 0xFFFFFF;
    // Read from the custom scheme but used by nothing here.
    std::int32_t ColorLinea14 = 0xE8A059;
    std::int32_t ColorLinea16 = 0x000000;
    std::int32_t NumeroLinea18 = 0;
    std::int32_t ColorLinea19 = 0x000000;
    std::int32_t ColorLinea21 = 0xFFFFFF;
    // What AplicaEsquema paints windows with: white and black until a scheme is applied.
    std::int32_t FondoVentanas = 0xFFFFFF;
    std::int32_t TextoVentanas = 0x000000;
};

// The process-wide scheme. It starts with the default colours (those of scheme 9), so a window
// coloured before CargaEsquema, or under an unknown scheme number, stays readable.
DatosEsquema &Esquema();
// Back to the start values (tests).
void ReiniciaEsquema();

QColor ColorQt(std::int32_t Color);

// The main data module's button pictures (Dm_Sistema), tinted by AplicaColoresGenerales and
// given to every glow button of tag 0; all null while no Dm_Sistema exists.
struct ListasSistema {
    ListaImagenes *Ejecuta = nullptr;
    ListaImagenes *EjecutaHot = nullptr;
    ListaImagenes *EjecutaDisabled = nullptr;
};
ListasSistema ListasDeSistema();

// Name of the scheme file for this workstation ("TZMIMAGE.DAT", or TZMIMAGE.<code>).
QString NombreArchivoEsquema();

// Reads Carpeta/NombreArchivoEsquema() and applies it. Without an argument the program folder.
void CargaEsquema();
void CargaEsquema(const QString &Carpeta);

// Scheme number from line 3 (8 without a file, or when the line is empty or not a number);
// with scheme 10 the colours of lines 8 to 21, a line that is empty or not a colour taking its
// default; line 18 whatever the scheme. The file is never written.
void LeeArchivoEsquema(const QString &Ruta);

// The colours of EsquemaActual 0 to 9; any other number sets nothing.
void AsignaPaleta();

// Window colours from the scheme; tints the main data module's pictures and the message
// dialog's (creating the dialog if it does not exist yet).
void AplicaColoresGenerales();

// Every pixel, at 1x and 2x, takes Color's red, green and blue and keeps its own alpha.
void ColoreaImagenes(ListaImagenes &Lista, std::int32_t Color);

// Colours every control of Ventana by kind and tag, then the window itself. Plain frames and
// widgets are walked into; a class of its own that holds controls (a wizard page) is walked
// into when it declares Q_CLASSINFO("esquema", "contenedor").
void AplicaEsquema(QWidget *Ventana);

// For controls made after their window was coloured (a page built when first needed): colours
// the controls under Parte as AplicaEsquema colours a window's, and leaves Parte itself alone.
void AplicaEsquemaA(QWidget *Parte);
