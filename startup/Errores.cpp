/*
 * Keeps the installed error and notice routines in function-local statics and passes each text
 * through them. When no routine is installed, the text goes to qWarning.
 */
#include "startup/Errores.h"

#include "common/Cp1252.h"

#include <QStringDecoder>
#include <QtGlobal>

#include <cstring>
#include <utility>

namespace {

// A function-local static exists from its first use, so a routine can be installed from any point
// in start-up.
ManejadorError &manejador()
{
    static ManejadorError m;
    return m;
}

ManejadorAviso &manejadorAviso()
{
    static ManejadorAviso m;
    return m;
}

}   // namespace

void InstalaManejadorAviso(ManejadorAviso Manejador)
{
    manejadorAviso() = std::move(Manejador);
}

void AvisaInformacion(const QString &Texto)
{
    if (manejadorAviso())
        manejadorAviso()(Texto);
    else
        qWarning("%s", qUtf8Printable(Texto));
}

void InstalaManejadorError(ManejadorError Manejador)
{
    manejador() = std::move(Manejador);
}

QString TextoDeError(const std::exception &E)
{
    const char *texto = E.what();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString leido = utf8.decode(QByteArrayView(texto, static_cast<qsizetype>(std::strlen(texto))));
    // One invalid UTF-8 sequence anywhere makes the whole text be read again as CP1252.
    return utf8.hasError() ? DeCp1252(texto) : leido;
}

void ReportaError(const std::exception &E)
{
    const QString texto = TextoDeError(E);
    if (manejador())
        manejador()(texto);
    else
        qWarning("%s", qUtf8Printable(texto));
}
