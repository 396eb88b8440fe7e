// Shared by the fuzz targets: the one way a target reports a broken contract, and the private
// folder where the file readers get their input. Each target defines LLVMFuzzerTestOneInput;
// built with clang's libFuzzer it explores, built with the ordinary compiler Reproduce.cpp
// replays the corpus kept beside it (tests/fuzz/corpus/<target>/).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// Prints what broke and aborts: libFuzzer keeps the input, the replay fails its test.
[[noreturn]] inline void Falla(const char *que, const std::string &detalle = {})
{
    std::fprintf(stderr, "CONTRATO ROTO: %s\n", que);
    if (!detalle.empty()) {
        std::fprintf(stderr, "  detalle (%zu bytes):", detalle.size());
        for (std::size_t i = 0; i < detalle.size() && i < 200; ++i)
            std::fprintf(stderr, " %02X", static_cast<unsigned char>(detalle[i]));
        std::fprintf(stderr, "\n");
    }
    std::abort();
}

inline void Exige(bool condicion, const char *que, const std::string &detalle = {})
{
    if (!condicion)
        Falla(que, detalle);
}

// A folder of this process, removed at its end; everything a target writes goes in here.
inline const QString &Carpeta()
{
    static QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("tzm-fuzz-XXXXXX")));
    if (!dir.isValid())
        Falla("no se puede crear la carpeta temporal");
    static const QString ruta = dir.path();
    return ruta;
}

// Writes the input as Nombre in Carpeta() and gives its full path.
inline QString EscribeEntrada(const QString &nombre, const std::uint8_t *datos, std::size_t largo)
{
    const QString ruta = QDir(Carpeta()).filePath(nombre);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Falla("no se puede escribir la entrada en la carpeta temporal");
    if (f.write(reinterpret_cast<const char *>(datos), static_cast<qint64>(largo)) != static_cast<qint64>(largo))
        Falla("escritura incompleta de la entrada");
    return ruta;
}

inline std::string Texto(const std::uint8_t *datos, std::size_t largo)
{
    return std::string(reinterpret_cast<const char *>(datos), largo);
}

}   // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo);
