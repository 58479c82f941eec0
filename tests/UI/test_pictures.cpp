// The program's pictures: those of the first window come drawn from the
// build, pixel for pixel what the drawing code gives on this machine; others
// are drawn when asked for.

#include "UI/forms/Pictures.h"
#include "UI/forms/PicturesDrawing.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>

#include <functional>

namespace {

using namespace Pictures;

// Compares the program's pictures pixel by pixel with what the drawing code produces now. Each
// FirstWindowPicture pairs a name with the picture the windows get and the same picture drawn
// afresh. The first test checks that each is stored in the build under that name and equals both;
// the second checks that sizes not stored are drawn on request. pixels converts every pixmap to
// one premultiplied format, so equal pictures compare equal whatever format they were made in.
QImage pixels(const QPixmap &pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

struct FirstWindowPicture {
    QString name;
    std::function<QPixmap()> taken;  // what the windows are given
    std::function<QPixmap()> drawn;  // what the code draws now
};

std::vector<FirstWindowPicture> firstWindowPictures()
{
    std::vector<FirstWindowPicture> all = {
        {Drawing::bakedName("emblem", windowIconSize()), [] { return emblem(windowIconSize()); },
         [] { return Drawing::emblem(windowIconSize()); }},
        {Drawing::bakedName("emblem", logoEmblemSize()), [] { return emblem(logoEmblemSize()); },
         [] { return Drawing::emblem(logoEmblemSize()); }},
        {Drawing::bakedName("banner", bannerSize()), [] { return banner(bannerSize()); },
         [] { return Drawing::banner(bannerSize()); }},
        {Drawing::bakedName("database", QSize(kDatabaseSide, kDatabaseSide)), [] { return database(kDatabaseSide); },
         [] { return Drawing::database(kDatabaseSide); }},
        {QStringLiteral("pointer"), [] { return pointer().pixmap(); }, [] { return Drawing::pointer(); }},
    };
    // The seven toolbar icons are taken at 32 by 32 so they can be compared with Drawing::icon,
    // which is given no size.
    for (Icon i : {Icon::Program, Icon::Spt, Icon::Input, Icon::Tools, Icon::Utility, Icon::Help, Icon::Exit})
        all.push_back({Drawing::bakedName(i), [i] { return icon(i).pixmap(32, 32); }, [i] { return Drawing::icon(i); }});
    return all;
}

TEST(PicturesTest, TheFirstWindowsPicturesComeFromTheBuildAsTheCodeDrawsThem)
{
    for (const FirstWindowPicture &p : firstWindowPictures()) {
        SCOPED_TRACE(p.name.toStdString());
        const QPixmap baked = Drawing::baked(p.name);
        ASSERT_FALSE(baked.isNull());
        const QImage drawn = pixels(p.drawn());
        EXPECT_EQ(pixels(baked), drawn);
        EXPECT_EQ(pixels(p.taken()), drawn);
    }
}

TEST(PicturesTest, OtherSizesAreDrawnWhenAskedFor)
{
    const QSize sizes[] = {{41, 41}, {56, 56}, {186, 186}};
    for (const QSize &size : sizes) {
        SCOPED_TRACE(size.width());
        // No picture is stored in the build for these sizes, so the lookup returns a null pixmap
        // and emblem must draw them, at the requested size and identical to Drawing::emblem.
        EXPECT_TRUE(Drawing::baked(Drawing::bakedName("emblem", size)).isNull());
        const QPixmap pm = emblem(size);
        EXPECT_EQ(pm.size(), size);
        EXPECT_EQ(pixels(pm), pixels(Drawing::emblem(size)));
    }
    EXPECT_EQ(pixels(padlock(30)), pixels(Drawing::padlock(30)));
}

}  // namespace
