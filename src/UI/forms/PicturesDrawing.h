#pragma once

// The program's pictures as its code draws them, each call drawing anew.
// Pictures (Pictures.h) hands these out, taking the ones drawn when the
// program was built where it has them; the tool that draws those
// (PictureBake) calls these too.

#include "UI/forms/Pictures.h"

#include <QByteArray>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace Pictures::Drawing {

QPixmap emblem(const QSize &size);
QPixmap banner(const QSize &size);
QPixmap database(int side);
QPixmap padlock(int side);
QPixmap texture(const QSize &size);
QPixmap pointer();  // the pointer's picture, its hot spot at (1, 1)
QPixmap icon(Icon which);

// The name under which a picture is kept among those drawn at build time:
// "<kind>/<width>x<height>", "icon/<number of the icon>", "pointer".
QString bakedName(const char *kind, const QSize &size);
QString bakedName(Icon which);

// The pictures drawn at build time, as PictureBake writes them and
// Pictures reads them: one after the other, each as its name's length
// (4 bytes), the name (UTF-8), width and height (4 bytes each; these three
// numbers little endian) and the pixels, rows of ARGB32 premultiplied values
// in the machine's own byte order, top to bottom.
QByteArray bakedRecord(const QString &name, const QPixmap &picture);

// The picture of that name drawn at build time; a null pixmap when there is
// none (in Pictures.cpp).
QPixmap baked(const QString &name);

}  // namespace Pictures::Drawing
