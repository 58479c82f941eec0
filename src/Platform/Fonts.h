#pragma once

// The font families the windows and the printed forms ask for.
//
// Their positions and sizes were laid out for "Tahoma", "MS Sans Serif" and
// "Verdana" as Windows draws them. installFonts() makes each of those names
// resolve to a family of the same widths (installed by
// scripts/install-deps.sh), so that captions fit their controls as designed.
// The programs call it once, right after making their QApplication; the tests
// do the same.

#include <QString>
#include <QStringList>

namespace Platform {

// Registers the metric-compatible families and the substitutions. Calling
// it again does nothing.
void installFonts();

// The folders searched for the font files of the families that the system's
// font configuration does not list (the Windows-compatible families packaged
// with the Windows API layer).
QStringList fontFolders();

// The families requested by name and what each is drawn with.
struct FontMapping {
    QString requested;
    QString drawnWith;
};
const QList<FontMapping> &fontMappings();

}  // namespace Platform
