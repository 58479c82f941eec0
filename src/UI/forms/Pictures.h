#pragma once

// The program's pictures, drawn in code: the emblem of the logo window, the
// banner of the menu strip, the icons of the dialogs' top bands and of the
// menu strip's picture buttons. Those that the first window shows, at the
// sizes below, are drawn when the program is built (PictureBake) and taken
// from there; the others are drawn when asked for.

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

#include "Platform/Twips.h"

namespace Pictures {

// The sizes of the first window's pictures: the window icon, the logo
// window's emblem, the menu strip's banner, the data-source dialog's icon.
inline QSize windowIconSize() { return QSize(64, 64); }
inline QSize logoEmblemSize() { return QSize(Platform::twipsToPixels(4530), Platform::twipsToPixels(2790)); }
inline QSize bannerSize() { return QSize(Platform::twipsToPixels(8010), Platform::twipsToPixels(900)); }
constexpr int kDatabaseSide = 31;

QPixmap emblem(const QSize &size);   // logo window
QPixmap banner(const QSize &size);   // menu strip, on its dark band
QPixmap database(int side);          // data-source dialog
QPixmap padlock(int side);           // login dialog
QPixmap texture(const QSize &size);  // the strip's hidden texture
QCursor pointer();                   // the strip's mouse pointer over its pictures and links

enum class Icon { Program, Spt, Input, Tools, Utility, Help, Exit };
QIcon icon(Icon which);

}  // namespace Pictures
