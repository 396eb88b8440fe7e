// Workstation files (Name.VAR). The first line is exactly the bytes before the first LF, CR or
// 26 (or the end); nothing when that line is empty, holds a NUL or is longer than 64 KiB.
#include "Comun.h"

#include "config/ArchivosVar.h"

using fuzz::Exige;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    fuzz::EscribeEntrada(QStringLiteral("PRUEBA.VAR"), datos, largo);
    const std::string directorio = fuzz::Carpeta().toStdString();   // ASCII: the same in CP1252
    const std::optional<std::string> linea = LeePrimeraLineaVar(directorio, "PRUEBA");

    const std::string archivo = fuzz::Texto(datos, largo);
    const std::string primera = archivo.substr(0, archivo.find_first_of("\n\r\x1A"));
    const bool hayLinea = !primera.empty() && primera.find('\0') == std::string::npos && primera.size() <= 64 * 1024;
    Exige(linea.has_value() == hayLinea, hayLinea ? "la primera linea no se leyo" : "se leyo una linea que no vale",
          primera);
    if (linea)
        Exige(*linea == primera, "la primera linea leida no es la del archivo", *linea);

    char campo = '#';
    LeeArchivoVar(directorio, "PRUEBA", campo);
    Exige(campo == (hayLinea ? primera[0] : '#'), "LeeArchivoVar");
    return 0;
}
