#include "UI/forms/Pictures.h"

#include "UI/forms/PicturesDrawing.h"

#include <QHash>
#include <QImage>
#include <QPixmapCache>
#include <QResource>

#include <cstring>
#include <utility>
#include <vector>

namespace Pictures {

namespace {

// The pictures drawn when the program was built (PictureBake: the first
// window's pictures at the sizes it shows them), read at the first call.
// Taking them spares the first window the font set-up and drawing of their
// texts; a picture not among them is drawn here.
class Baked {
public:
    static const Baked &instance()
    {
        static const Baked baked;
        return baked;
    }

    // The picture of that name; a null pixmap when it was not drawn at build time.
    QPixmap find(const QString &name) const
    {
        const auto it = images_.constFind(name);
        return it == images_.constEnd() ? QPixmap() : QPixmap::fromImage(*it);
    }

private:
    Baked()
    {
        const QResource resource(QStringLiteral(":/pictures/baked.bin"));
        if (!resource.isValid())
            return;
        const QByteArray all = resource.uncompressedData();
        const auto *data = reinterpret_cast<const uchar *>(all.constData());
        const qsizetype size = all.size();
        qsizetype at = 0;
        auto number = [&](quint32 &n) {
            if (size - at < 4)
                return false;
            n = quint32(data[at]) | quint32(data[at + 1]) << 8 | quint32(data[at + 2]) << 16
                | quint32(data[at + 3]) << 24;
            at += 4;
            return true;
        };
        while (at < size) {
            quint32 length = 0, width = 0, height = 0;
            if (!number(length) || size - at < qsizetype(length))
                return;
            const QString name = QString::fromUtf8(all.constData() + at, qsizetype(length));
            at += length;
            if (!number(width) || !number(height) || width == 0 || height == 0 || width > 4096 || height > 4096)
                return;
            const qsizetype row = qsizetype(width) * 4;
            if (size - at < row * qsizetype(height))
                return;
            QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < int(height); ++y)
                std::memcpy(image.scanLine(y), data + at + row * y, size_t(row));
            at += row * qsizetype(height);
            images_.insert(name, image);
        }
    }

    QHash<QString, QImage> images_;
};

QPixmap bakedOr(const QString &name, QPixmap (*draw)())
{
    QPixmap pm = Baked::instance().find(name);
    return pm.isNull() ? draw() : pm;
}

}  // namespace

QPixmap Drawing::baked(const QString &name) { return Baked::instance().find(name); }

QPixmap emblem(const QSize &size)
{
    // Drawn once for each size: its text costs most, and the windows that
    // show it are opened again and again.
    static std::vector<std::pair<QSize, QPixmap>> drawn;
    for (const auto &[s, pm] : drawn) {
        if (s == size)
            return pm;
    }
    if (drawn.size() >= 16)
        drawn.clear();
    QPixmap pm = Baked::instance().find(Drawing::bakedName("emblem", size));
    drawn.emplace_back(size, pm.isNull() ? Drawing::emblem(size) : pm);
    return drawn.back().second;
}

QPixmap banner(const QSize &size)
{
    QPixmap pm = Baked::instance().find(Drawing::bakedName("banner", size));
    return pm.isNull() ? Drawing::banner(size) : pm;
}

QPixmap database(int side)
{
    QPixmap pm = Baked::instance().find(Drawing::bakedName("database", QSize(side, side)));
    return pm.isNull() ? Drawing::database(side) : pm;
}

QPixmap padlock(int side) { return Drawing::padlock(side); }

QPixmap texture(const QSize &size) { return Drawing::texture(size); }

QCursor pointer()
{
    // Drawn once (every picture and link of the strip carries it) and kept in
    // the application's pixmap cache, which goes with the application.
    static const QString key = QStringLiteral("zembra-strip-pointer");
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return QCursor(pm, 1, 1);
    pm = bakedOr(QStringLiteral("pointer"), &Drawing::pointer);
    QPixmapCache::insert(key, pm);
    return QCursor(pm, 1, 1);
}

QIcon icon(Icon which)
{
    QPixmap pm = Baked::instance().find(Drawing::bakedName(which));
    return QIcon(pm.isNull() ? Drawing::icon(which) : pm);
}

}  // namespace Pictures
