// The page a report is laid out on, and the fonts and text measures that
// composition and painting share (declared in ReportCompose.h).

#include "Platform/report/ReportCompose.h"

#include "Platform/report/Report.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace Platform::report::detail {

// Builds the page in points from settings held in twips, dividing by 20; the top and bottom
// margins are raised to at least kEdgeClearance, while the left and right margins are taken as
// set.
QPageLayout pageLayoutOf(const PageSettings &page)
{
    const QMarginsF margins(page.leftMargin / 20.0, std::max(page.topMargin, kEdgeClearance) / 20.0,
                            page.rightMargin / 20.0, std::max(page.bottomMargin, kEdgeClearance) / 20.0);
    return QPageLayout(paperSizeOf(page.paperSize),
                       page.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       margins, QPageLayout::Point);
}

// Moves the margins so that the ink of every page stays kEdgeClearance inside the paper, counting
// half the pen for lines and bordered boxes; with no items the margins are kept, except the right
// one, which is still held at kEdgeClearance or more.
QPageLayout clearOfEdges(const QPageLayout &layout, const std::vector<PrintedPage> &pages)
{
    // The extent of the ink, in twips from the top left corner of the printable area.
    QRectF ink;
    for (const PrintedPage &page : pages) {
        for (const PrintedItem &item : page.items) {
            const double pen = item.kind == ControlKind::Line || item.border ? item.lineWidth / 2.0 : 0.0;
            const QRectF box = item.kind == ControlKind::Line ? QRectF(item.line.p1(), item.line.p2()).normalized()
                                                              : QRectF(item.rect);
            ink = ink.united(box.adjusted(-pen, -pen, pen, pen));
        }
    }
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const double width = paper.width() * 20, height = paper.height() * 20;
    const QMarginsF m = layout.margins(QPageLayout::Point) * 20;
    double left = m.left(), top = m.top(), bottom = m.bottom();
    if (!ink.isNull()) {
        // The left margin is first pulled in so the ink's right end stays clear of the right edge,
        // then pushed out so its left end stays clear of the left edge; when both cannot hold, the
        // left edge wins.
        left = std::min(left, width - kEdgeClearance - ink.right());  // off the right edge first
        left = std::max(left, kEdgeClearance - ink.left());
        // Only the top moves down, and the same amount comes off the bottom margin (floored at
        // zero), so the printable height stays the same where the bottom allows it.
        const double down = std::max(0.0, kEdgeClearance - (top + ink.top()));
        top += down;
        bottom = std::max(0.0, bottom - down);
    }
    const double right = std::max(m.right(), double(kEdgeClearance));
    QPageLayout out = layout;
    out.setUnits(QPageLayout::Point);
    out.setMargins(QMarginsF(left / 20, top / 20, std::max(0.0, std::min(right, width - left)) / 20,
                             std::min(bottom, height - top) / 20));
    return out;
}

QFont fontOf(const FontDef &def)
{
    QFont f(def.family);
    // The font's pixel size is its size in twips (points × 20), rounded and never below 1; for
    // example 10.5 points gives 210.
    f.setPixelSize(std::max(1, int(std::lround(def.size * 20))));
    f.setBold(def.bold);
    f.setItalic(def.italic);
    f.setUnderline(def.underline);
    // Without hinting, glyph measures are not snapped to a device's pixel grid, so composition and
    // painting measure alike.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

int textFlags(const PrintedItem &item)
{
    // The alignment bits, with word wrap added when the item wraps; Qt's alignment and text-flag
    // bits do not overlap.
    return int(item.alignment) | (item.wordWrap ? int(Qt::TextWordWrap) : 0);
}

int textHeight(const QString &text, const FontDef &font, int width, bool wordWrap)
{
    // Empty text takes no height rather than the height of one line.
    if (text.isEmpty())
        return 0;
    const QFontMetricsF fm(fontOf(font));
    // The box is 1e7 tall, so the height is unbounded and the result is the full height of every
    // wrapped line within `width`, rounded up.
    const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e7), wordWrap ? Qt::TextWordWrap : 0, text);
    return int(std::ceil(r.height()));
}

int inkHeight(const QString &text, const FontDef &font)
{
    // Only the height of the glyphs' own ink counts, without the font's line spacing, and it is
    // rounded up.
    return int(std::ceil(QFontMetricsF(fontOf(font)).tightBoundingRect(text).height()));
}

int textWidth(const QString &text, const FontDef &font)
{
    const QFontMetricsF fm(fontOf(font));
    // The text is measured as one unwrapped line in an unbounded box, so this is its natural
    // width, rounded up.
    return int(std::ceil(fm.boundingRect(QRectF(0, 0, 1e7, 1e7), 0, text).width()));
}

}  // namespace Platform::report::detail
