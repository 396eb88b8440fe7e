// The report template. Any bytes either read as a template or raise ErrorReporte with a text;
// a template that reads is written, read again and gives exactly the same model and bytes.
#include "Comun.h"

#include "report/Plantilla.h"

using fuzz::Exige;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    const QByteArray entrada(reinterpret_cast<const char *>(datos), static_cast<qsizetype>(largo));
    reporte::Reporte leido;
    try {
        leido = reporte::LeePlantillaDeDatos(entrada, QStringLiteral("fuzz.QR2"));
    } catch (const reporte::ErrorReporte &e) {
        Exige(e.what()[0] != '\0', "error sin texto");
        return 0;
    }
    const QByteArray escrito = reporte::PlantillaComoDatos(leido);
    reporte::Reporte releido;
    try {
        releido = reporte::LeePlantillaDeDatos(escrito, QStringLiteral("escrito.QR2"));
    } catch (const reporte::ErrorReporte &e) {
        fuzz::Falla("lo escrito no se vuelve a leer", e.what());
    }
    Exige(releido == leido, "la plantilla no vuelve igual", escrito.toStdString());
    Exige(reporte::PlantillaComoDatos(releido) == escrito, "la segunda escritura difiere", escrito.toStdString());
    return 0;
}
