// Build step: draws the SVG pictures of resources/imagenes into two sheets of raw ARGB32
// pixels, one row of squares each (the 104 buttons of 20x20, the 2 icons of 42x42), so that the
// program starts by copying pixels instead of drawing 106 SVG documents or decoding a PNG.
// Usage: HojaImagenes <svg folder> <output folder>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool dibuja(const QDir &origen, const char *patron, int cuantas, int lado, int cifras, const QString &salida)
{
    QImage hoja(lado * cuantas, lado, QImage::Format_ARGB32);
    hoja.fill(Qt::transparent);
    QPainter pintor(&hoja);
    pintor.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < cuantas; ++i) {
        // Each picture in its own square image first, as the pictures were drawn before
        QImage imagen(lado, lado, QImage::Format_ARGB32);
        imagen.fill(Qt::transparent);
        QSvgRenderer svg(origen.filePath(QString::fromLatin1(patron).arg(i, cifras, 10, QLatin1Char('0'))));
        if (svg.isValid()) {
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
    if (argc != 3) {
        std::fprintf(stderr, "uso: HojaImagenes <carpeta svg> <carpeta de salida>\n");
        return 2;
    }
    const QDir origen(QString::fromLocal8Bit(argv[1]));
    const QDir salida(QString::fromLocal8Bit(argv[2]));
    const bool bien = dibuja(origen, "boton%1.svg", 104, 20, 3, salida.filePath(QStringLiteral("botones.argb")))
        && dibuja(origen, "icono%1.svg", 2, 42, 1, salida.filePath(QStringLiteral("iconos.argb")));
    return bien ? 0 : 1;
}
