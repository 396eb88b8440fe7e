// Picture lists drawn at build time (HojaImagenes): each picture at its side and, beside it, the
// same source drawn at twice the side for screens of a device pixel ratio above 1, so Qt shows
// pixels of their own there instead of an enlarged picture.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

#include <initializer_list>

// A list of pictures of one size; pixels can be read and written, lists copied. The list itself
// holds the pictures at 1x; Dobles, when not empty, holds at the same index each one drawn at
// twice the side. A list made by hand has no Dobles. The images keep devicePixelRatio 1 (setting
// it would copy a picture out of its sheet): IconoDe and PixmapDe give the 2x pixmaps ratio 2.
class ListaImagenes : public QList<QImage> {
public:
    using QList<QImage>::QList;
    ListaImagenes() = default;
    ListaImagenes(const QList<QImage> &Sencillas) : QList<QImage>(Sencillas) {}

    QList<QImage> Dobles;

    // The picture at Indice at 2x, or a null image when the list has none there.
    QImage Doble(qsizetype Indice) const;
};

// The pictures of one sheet drawn at build time: raw ARGB32 pixels of a row of Cuantas squares
// of Lado pixels in a resource, and the sheet of the same name with "@2x" before its extension
// for Dobles (squares of 2 * Lado). An uncompressed sheet is shared, not copied, until a picture
// is written to. A sheet of another size (or of another build) gives transparent squares; a
// missing 1x sheet too, a missing 2x sheet no Dobles.
// The 2x sheet is read only when PantallaDoble().
ListaImagenes ImagenesDeHoja(const QString &Hoja, int Cuantas, int Lado);

// Whether some screen has a device pixel ratio above 1 when the pictures are loaded, or the
// setting TZM_IMAGENES_2X is 1 (the tests use it to check the 2x pictures on any screen).
bool PantallaDoble();

// The resource name of the 2x sheet of Hoja: "botones.argb" -> "botones@2x.argb".
QString HojaDoble(const QString &Hoja);

// The picture at Indice with its 2x twin, for Qt to pick by the screen's ratio; null when
// Indice is out of the list.
QIcon IconoDe(const ListaImagenes &Lista, qsizetype Indice);
// Adds the picture at Indice and its 2x twin to Icono for each of Modos; nothing when out of
// the list.
void AgregaAIcono(QIcon &Icono, const ListaImagenes &Lista, qsizetype Indice, std::initializer_list<QIcon::Mode> Modos);
// The picture at Indice for a screen of ratio Proporcion: its 2x twin above 1 when it has one.
QPixmap PixmapDe(const ListaImagenes &Lista, qsizetype Indice, qreal Proporcion);
