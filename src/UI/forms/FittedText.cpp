/*
 * Finds point sizes at which a line of text fits a width in pixels. Sizes worked out at build time
 * are read once from a resource into a hash keyed by font family, size, weight, slant, screen
 * resolution, room and text. fitted() starts its search at the baked size, and search() then steps
 * down half a point at a time until the text fits. bakedLine() writes lines in the same format
 * bakedSizes() parses, so key() has to stay the same for both. logoLines() builds the logo
 * window's lines once.
 */
#include "UI/forms/FittedText.h"

#include "Platform/Twips.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QResource>
#include <QScreen>

namespace FittedText {

namespace {

// The dots per inch at which point sizes become pixels here.
int dotsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Falls back to 96 dots per inch when there is no screen.
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

QString key(const QString &text, const QFont &font, int room)
{
    // The resolution is part of the key, so sizes baked at another resolution never match.
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
        .arg(font.family())
        .arg(font.pointSizeF())
        .arg(font.bold() ? 1 : 0)
        .arg(font.italic() ? 1 : 0)
        .arg(dotsPerInch())
        .arg(room)
        .arg(text);
}

// The sizes found at build time, read at the first call.
const QHash<QString, double> &bakedSizes()
{
    // Built once, at the first call. A missing resource gives an empty hash, so baked() returns 0.
    static const QHash<QString, double> sizes = [] {
        QHash<QString, double> all;
        const QResource resource(QStringLiteral(":/pictures/fitted.txt"));
        if (!resource.isValid())
            return all;
        const QString text = QString::fromUtf8(resource.uncompressedData());
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            // Lines with no tab, or with a tab at the very start, are skipped; so are sizes that
            // do not parse or are not positive.
            if (tab <= 0)
                continue;
            bool ok = false;
            const double points = line.left(tab).toDouble(&ok);
            if (ok && points > 0)
                all.insert(line.mid(tab + 1), points);
        }
        return all;
    }();
    return sizes;
}

QFont font(const QString &family, double points, bool bold, bool italic)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

}  // namespace

QFont search(const QString &text, const QFont &font, int room, double start)
{
    QFont f = font;
    f.setPointSizeF(start);
    // For example, starting at 24 with text too wide at 24 and 23.5 but within room at 23, the
    // result is 23. The loop stops at kSmallest even if the text still does not fit.
    while (f.pointSizeF() > kSmallest && QFontMetrics(f).horizontalAdvance(text) > room)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    return f;
}

double baked(const QString &text, const QFont &font, int room)
{
    return bakedSizes().value(key(text, font, room), 0);
}

QFont fitted(const QString &text, const QFont &font, int room)
{
    const double found = baked(text, font, room);
    // A baked size larger than the font's own size is ignored, and the search starts at the font's
    // size instead.
    return search(text, font, room, found > 0 && found <= font.pointSizeF() ? found : font.pointSizeF());
}

QByteArray bakedLine(const QString &text, const QFont &font, int room, double points)
{
    return (QString::number(points) + QLatin1Char('\t') + key(text, font, room) + QLatin1Char('\n')).toUtf8();
}

const std::vector<Line> &logoLines()
{
    static const std::vector<Line> lines = [] {
        // The room is the logo width less the inset on both sides, each converted to pixels on its
        // own.
        const int room = Platform::twipsToPixels(kLogoWidth) - 2 * Platform::twipsToPixels(kLogoTextInset);
        const QString tahoma = QStringLiteral("Tahoma");
        return std::vector<Line>{
            {QStringLiteral("Pajak Pertambahan Nilai KOVA QEL"), font(tahoma, 24, true, false), 3420, 600, room},
            {QStringLiteral("Version 3.0"), font(tahoma, 9.75, true, true), 4080, 300, room},
            {QStringLiteral("Hak Cipta Dilindungi Undang-Undang"), font(tahoma, 9.75, true, false), 4440, 300, room},
        };
    }();
    return lines;
}

}  // namespace FittedText
