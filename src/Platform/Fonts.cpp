#include "Platform/Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

namespace Platform {

namespace {

// Font files that carry a requested family under its own name, with the
// widths of the original.
const char *const kFontFiles[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};

bool &installed()
{
    static bool done = false;
    return done;
}

}  // namespace

QStringList fontFolders()
{
    return {QStringLiteral("/usr/share/wine/fonts"), QStringLiteral("/usr/lib/wine/fonts"),
            QStringLiteral("/opt/wine/share/wine/fonts")};
}

const QList<FontMapping> &fontMappings()
{
    // Tahoma and MS Sans Serif come as themselves. Verdana has no free
    // metric-compatible family; DejaVu Sans, of nearly its widths (its
    // capitals and most small letters within a few per cent), is the closest.
    static const QList<FontMapping> mappings{
        {QStringLiteral("Tahoma"), QStringLiteral("Tahoma")},
        {QStringLiteral("MS Sans Serif"), QStringLiteral("MS Sans Serif")},
        {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")},
    };
    return mappings;
}

void installFonts()
{
    if (installed())
        return;
    installed() = true;
    for (const char *name : kFontFiles) {
        for (const QString &folder : fontFolders()) {
            const QString file = QDir(folder).filePath(QString::fromLatin1(name));
            if (QFileInfo::exists(file)) {
                QFontDatabase::addApplicationFont(file);
                break;
            }
        }
    }
    for (const FontMapping &m : fontMappings()) {
        if (m.requested != m.drawnWith)
            QFont::insertSubstitution(m.requested, m.drawnWith);
    }
}

}  // namespace Platform
