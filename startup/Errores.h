// How start-up reports an error that no code handles. The data modules have no windows: the
// program entry installs a routine that shows the text (a plain message box until the dialogs
// install the application-wide handler); without one the text goes to the error output.
#pragma once

#include <QString>

#include <exception>
#include <functional>

using ManejadorError = std::function<void(const QString &Texto)>;

// Installs the routine that shows unhandled errors; an empty routine restores the default.
void InstalaManejadorError(ManejadorError Manejador);

// Shows the text of E through the installed routine.
void ReportaError(const std::exception &E);

// The text of E: UTF-8 when it reads as such, else CP1252 (texts of the engine and of paths).
QString TextoDeError(const std::exception &E);

// Notices of the layers without windows (the connection's failure message). The program entry
// installs the message service's MensajeInfo; without one the text goes to the error output.
using ManejadorAviso = std::function<void(const QString &Texto)>;
void InstalaManejadorAviso(ManejadorAviso Manejador);
void AvisaInformacion(const QString &Texto);
