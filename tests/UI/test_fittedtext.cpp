// Lines made smaller until they fit their room: the sizes of the logo
// window's lines come from the build as the search finds them on this
// machine, and a start that does not fit goes on down.

#include "UI/forms/FittedText.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace {

using namespace FittedText;

// Width in pixels of `text` drawn in `font`, by Qt's font metrics; every test measures a result
// this way against a line's room.
int advance(const QString &text, const QFont &font) { return QFontMetrics(font).horizontalAdvance(text); }

TEST(FittedTextTest, TheLogoLinesSizesComeFromTheBuildAsTheSearchFindsThem)
{
    // Each logo line is searched from its font's own size; baked() must return exactly that size,
    // so a size found at build time that this machine's search would not find fails here.
    for (const Line &line : logoLines()) {
        SCOPED_TRACE(line.text.toStdString());
        const QFont searched = search(line.text, line.font, line.room, line.font.pointSizeF());
        EXPECT_EQ(baked(line.text, line.font, line.room), searched.pointSizeF());
        const QFont shown = fitted(line.text, line.font, line.room);
        // fitted() must hand back the searched font whole, and the family, bold and italic checks
        // show that only the size differs from the line's font.
        EXPECT_EQ(shown, searched);
        EXPECT_EQ(shown.family(), line.font.family());
        EXPECT_EQ(shown.bold(), line.font.bold());
        EXPECT_EQ(shown.italic(), line.font.italic());
        EXPECT_LE(advance(line.text, shown), line.room);
    }
}

TEST(FittedTextTest, TheSearchEndsAtTheLargestSizeThatFitsFromItsStart)
{
    const Line &title = logoLines().front();
    // `full` is the title's width at its font's own size; the rooms below shrink from it by
    // integer division, e.g. a width of 300 gives 200 and 150.
    const int full = advance(title.text, title.font);
    struct Case {
        const char *what;
        int room;
        double start;
    };
    const Case cases[] = {
        {"room for the whole line", full, 24},
        {"a third less room", full * 2 / 3, 24},
        {"half the room", full / 2, 24},
        {"a start below the size that fits", full, 12},
        {"a start above the font's own size", full / 2, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QFont f = search(title.text, title.font, c.room, c.start);
        EXPECT_LE(f.pointSizeF(), c.start);
        EXPECT_LE(advance(title.text, f), c.room);
        // Only a search that went below its start has a larger size to try; half a point more must
        // then overflow the room, so the search stopped at the first size that fits on its way
        // down.
        if (f.pointSizeF() < c.start) {
            QFont larger = f;
            larger.setPointSizeF(f.pointSizeF() + 0.5);
            EXPECT_GT(advance(title.text, larger), c.room);
        }
    }
}

TEST(FittedTextTest, ALineWiderThanItsRoomAtTheSmallestSizeStaysThere)
{
    const Line &title = logoLines().front();
    // Ten pixels hold the title at no size, so the search stops at kSmallest instead of going
    // lower.
    const QFont f = search(title.text, title.font, 10, title.font.pointSizeF());
    EXPECT_EQ(f.pointSizeF(), kSmallest);
}

TEST(FittedTextTest, ALineNotFoundAtBuildTimeIsSearchedFromItsOwnSize)
{
    for (const Line &line : logoLines()) {
        SCOPED_TRACE(line.text.toStdString());
        // With a room of 400, this gives 300; baked() answers 0 for any room the build found no
        // size for, and fitted() must then search from the font's own size.
        const int room = line.room * 3 / 4;  // not the room the build found a size for
        EXPECT_EQ(baked(line.text, line.font, room), 0);
        EXPECT_EQ(fitted(line.text, line.font, room), search(line.text, line.font, room, line.font.pointSizeF()));
    }
}

}  // namespace
