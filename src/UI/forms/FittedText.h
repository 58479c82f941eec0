#pragma once

// Lines of text made smaller until they end well inside their room: the
// logo window's lines. The point size each of the first window's lines gets
// is found when the program is built (PictureBake, after the program's own
// font set-up, beside the pictures) and kept in the resource
// ":/pictures/fitted.txt"; the window starts its search there, so that it
// measures the line at the size it shows it only, and goes on making it
// smaller where the fonts of this machine are wider than those of the
// machine that built it.

#include <QByteArray>
#include <QFont>
#include <QString>

#include <vector>

namespace FittedText {

// The smallest point size a line is made.
constexpr double kSmallest = 6;

// The font of `text` at the largest point size, from `start` down in steps
// of half a point, at which the text is at most `room` pixels wide; at
// kSmallest (or at `start` if that is smaller) when it is wider even there.
QFont search(const QString &text, const QFont &font, int room, double start);

// The same search starting at the point size found when the program was
// built for that text, font, room and screen resolution, else at the font's
// own size. Like the built pictures, a line keeps the size found with the
// fonts of the machine that built the program where that size fits here.
QFont fitted(const QString &text, const QFont &font, int room);

// The point size found at build time for that text, font and room at this
// screen resolution; 0 when none was.
double baked(const QString &text, const QFont &font, int room);

// One line of the resource as PictureBake writes it: the point size found,
// a tab, the text, font, room and resolution the size is for, and a line end.
QByteArray bakedLine(const QString &text, const QFont &font, int room, double points);

// A line of the first window: its text, font (family, size, weight and
// slant as the window sets them), top and height in twips within the logo
// window, and the room it fits into, in pixels.
struct Line {
    QString text;
    QFont font;
    double top;
    double height;
    int room;
};

// The logo window's width, and how far inside its edges its lines end at
// the most (twips).
constexpr double kLogoWidth = 8820;
constexpr double kLogoTextInset = 300;

// The logo window's lines, in the order it places them.
const std::vector<Line> &logoLines();

}  // namespace FittedText
