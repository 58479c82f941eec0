#pragma once

// The program's pictures, drawn in code: the emblem of the logo window, the
// banner of the menu strip, the icons of the dialogs' top bands and of the
// menu strip's picture buttons.

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace Pictures {

QPixmap emblem(const QSize &size);   // logo window
QPixmap banner(const QSize &size);   // menu strip, on its dark band
QPixmap database(int side);          // data-source dialog
QPixmap padlock(int side);           // login dialog
QPixmap texture(const QSize &size);  // the strip's hidden texture
QCursor pointer();                   // the strip's mouse pointer over its pictures and links

enum class Icon { Program, Spt, Input, Tools, Utility, Help, Exit };
QIcon icon(Icon which);

}  // namespace Pictures
