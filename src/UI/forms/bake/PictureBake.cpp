// Draws the pictures of the program's first window at the sizes it shows
// them and writes them into one file, which the build puts among the
// program's resources (":/pictures/baked.bin"; Pictures takes them from
// there). Run on the offscreen platform, after the program's own font set-up.
//
//   PictureBake <output file>
//
// Exit code 0 when the file is written, 1 otherwise.

#include "Platform/Fonts.h"
#include "UI/forms/PicturesDrawing.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: PictureBake <output file>\n", stderr);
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

    QSaveFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "PictureBake: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
