#include "startup/ListaImagenes.h"

#include <QGuiApplication>
#include <QResource>
#include <QScreen>

#include <algorithm>

namespace {

// The squares of one sheet: a sheet stored uncompressed stays in the program's
// read-only data for its whole run, each picture looking at its square, and only a picture that
// is written to (tinted by the scheme) gets pixels of its own. A compressed sheet, or one whose
// rows are not on the 4-byte boundaries QImage wants (the resource compiler does not promise
// them), is copied instead.
QList<QImage> Cuadros(const QResource &Recurso, int Cuantas, int Lado)
{
    const qsizetype ancho = qsizetype(Cuantas) * Lado;
    const bool enSitio = Recurso.compressionAlgorithm() == QResource::NoCompression && Recurso.data() != nullptr
        && reinterpret_cast<quintptr>(Recurso.data()) % 4 == 0;
    const QByteArray copia = enSitio ? QByteArray() : Recurso.uncompressedData();
    const auto *pixeles = enSitio ? Recurso.data() : reinterpret_cast<const uchar *>(copia.constData());
    const bool completa = (enSitio ? Recurso.size() : copia.size()) == ancho * Lado * 4;
    QList<QImage> lista;
    lista.reserve(Cuantas);
    for (int i = 0; i < Cuantas; ++i) {
        QImage cuadro;
        if (completa) {
            const QImage vista(pixeles + qsizetype(i) * Lado * 4, Lado, Lado, ancho * 4, QImage::Format_ARGB32);
            cuadro = enSitio ? vista : vista.copy();
        } else {
            cuadro = QImage(Lado, Lado, QImage::Format_ARGB32);
            cuadro.fill(Qt::transparent);
        }
        lista.append(cuadro);
    }
    return lista;
}

QPixmap Pixmap(const QImage &Imagen, qreal Proporcion)
{
    if (Imagen.isNull())
        return QPixmap();
    QPixmap pixmap = QPixmap::fromImage(Imagen);
    pixmap.setDevicePixelRatio(Proporcion);
    return pixmap;
}

}   // namespace

QImage ListaImagenes::Doble(qsizetype Indice) const
{
    return Indice >= 0 && Indice < Dobles.size() ? Dobles.at(Indice) : QImage();
}

QString HojaDoble(const QString &Hoja)
{
    const qsizetype punto = Hoja.lastIndexOf(QLatin1Char('.'));
    const qsizetype barra = Hoja.lastIndexOf(QLatin1Char('/'));
    if (punto <= barra)
        return Hoja + QStringLiteral("@2x");
    return Hoja.left(punto) + QStringLiteral("@2x") + Hoja.mid(punto);
}

bool PantallaDoble()
{
    if (qEnvironmentVariableIntValue("TZM_IMAGENES_2X") == 1)
        return true;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QList<QScreen *> pantallas = QGuiApplication::screens();
    return std::any_of(pantallas.begin(), pantallas.end(), [](const QScreen *P) { return P->devicePixelRatio() > 1; });
}

ListaImagenes ImagenesDeHoja(const QString &Hoja, int Cuantas, int Lado)
{
    ListaImagenes lista = Cuadros(QResource(Hoja), Cuantas, Lado);
    // At 1x the 2x pictures would be tinted and put in every icon for nothing: a measurable part
    // of the start-up
    if (!PantallaDoble())
        return lista;
    // Looking at the 2x sheet costs no copy: its pixels are touched only when tinted or shown
    const QResource doble(HojaDoble(Hoja));
    if (doble.isValid())
        lista.Dobles = Cuadros(doble, Cuantas, 2 * Lado);
    return lista;
}

QIcon IconoDe(const ListaImagenes &Lista, qsizetype Indice)
{
    if (Indice < 0 || Indice >= Lista.size())
        return QIcon();
    QIcon icono;
    AgregaAIcono(icono, Lista, Indice, {QIcon::Normal});
    return icono;
}

void AgregaAIcono(QIcon &Icono, const ListaImagenes &Lista, qsizetype Indice, std::initializer_list<QIcon::Mode> Modos)
{
    if (Indice < 0 || Indice >= Lista.size())
        return;
    // The 2x picture first: Qt takes the first of two pictures equally far from the screen's
    // ratio, and at 1.5 it must take the finer one
    const QPixmap doble = Pixmap(Lista.Doble(Indice), 2.0);
    const QPixmap sencilla = Pixmap(Lista.at(Indice), 1.0);
    for (const QIcon::Mode modo : Modos) {
        if (!doble.isNull())
            Icono.addPixmap(doble, modo);
        Icono.addPixmap(sencilla, modo);
    }
}

QPixmap PixmapDe(const ListaImagenes &Lista, qsizetype Indice, qreal Proporcion)
{
    if (Indice < 0 || Indice >= Lista.size())
        return QPixmap();
    const QImage doble = Lista.Doble(Indice);
    return Proporcion > 1.0 && !doble.isNull() ? Pixmap(doble, 2.0) : Pixmap(Lista.at(Indice), 1.0);
}
