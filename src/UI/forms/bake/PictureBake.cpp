// Draws the pictures of the program's first window at the sizes it shows
// them and writes them into one file, and finds the point sizes of the
// logo window's lines and writes them into another, which the build puts
// among the program's resources (":/pictures/baked.bin", which Pictures
// takes the pictures from, and ":/pictures/fitted.txt", where FittedText
// starts its search). Run on the offscreen platform, after the program's own
// font set-up.
//
//   PictureBake <pictures file> <sizes file>
//
// Exit code 0 when both files are written, 1 otherwise.

#include "Platform/Fonts.h"
#include "UI/forms/FittedText.h"
#include "UI/forms/PicturesDrawing.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <utility>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: PictureBake <pictures file> <sizes file>\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    Platform::installFonts();

    using namespace Pictures;
    QByteArray out;
    for (const QSize &size : {windowIconSize(), logoEmblemSize()})
        out += Drawing::bakedRecord(Drawing::bakedName("emblem", size), Drawing::emblem(size));
    out += Drawing::bakedRecord(Drawing::bakedName("banner", bannerSize()), Drawing::banner(bannerSize()));
    out += Drawing::bakedRecord(Drawing::bakedName("database", QSize(kDatabaseSide, kDatabaseSide)),
                                Drawing::database(kDatabaseSide));
    out += Drawing::bakedRecord(QStringLiteral("pointer"), Drawing::pointer());
    for (Icon i : {Icon::Program, Icon::Spt, Icon::Input, Icon::Tools, Icon::Utility, Icon::Help, Icon::Exit})
        out += Drawing::bakedRecord(Drawing::bakedName(i), Drawing::icon(i));

    QByteArray sizes;
    for (const FittedText::Line &line : FittedText::logoLines()) {
        const QFont f = FittedText::search(line.text, line.font, line.room, line.font.pointSizeF());
        sizes += FittedText::bakedLine(line.text, line.font, line.room, f.pointSizeF());
    }

    for (const auto &[name, bytes] : {std::pair{argv[1], &out}, std::pair{argv[2], &sizes}}) {
        QSaveFile file(QFile::decodeName(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
            std::fprintf(stderr, "PictureBake: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
