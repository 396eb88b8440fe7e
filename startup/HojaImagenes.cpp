// Build step: draws SVG pictures into one sheet of raw ARGB32 pixels, a row of squares in the
// order given, so that a program starts by copying pixels instead of drawing SVG documents or
// decoding a PNG.
// Usage: HojaImagenes <output sheet> <side in pixels> <svg>...
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

namespace {

bool dibuja(const QStringList &fuentes, int lado, const QString &salida)
{
    const auto cuantas = static_cast<int>(fuentes.size());
    QImage hoja(lado * cuantas, lado, QImage::Format_ARGB32);
    hoja.fill(Qt::transparent);
    QPainter pintor(&hoja);
    pintor.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < cuantas; ++i) {
        // Each picture in its own square image first, as the pictures were drawn before
        QImage imagen(lado, lado, QImage::Format_ARGB32);
        imagen.fill(Qt::transparent);
        QSvgRenderer svg(fuentes[i]);
        if (!svg.isValid()) {
            std::fprintf(stderr, "HojaImagenes: no se pudo leer %s\n", qPrintable(fuentes[i]));
            return false;
        }
        {
            QPainter p(&imagen);
            p.setRenderHint(QPainter::Antialiasing);
            svg.render(&p);
        }
        pintor.setCompositionMode(QPainter::CompositionMode_Source);
        pintor.drawImage(i * lado, 0, imagen);
    }
    pintor.end();
    QFile archivo(salida);
    const auto bytes = static_cast<qint64>(hoja.sizeInBytes());
    return archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && archivo.write(reinterpret_cast<const char *>(hoja.constBits()), bytes) == bytes;
}

}   // namespace

int main(int argc, char *argv[])
{
    const int lado = argc >= 4 ? std::atoi(argv[2]) : 0;
    if (lado <= 0) {
        std::fprintf(stderr, "uso: HojaImagenes <hoja de salida> <lado en pixeles> <svg>...\n");
        return 2;
    }
    QStringList fuentes;
    for (int i = 3; i < argc; ++i)
        fuentes.append(QString::fromLocal8Bit(argv[i]));
    return dibuja(fuentes, lado, QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
