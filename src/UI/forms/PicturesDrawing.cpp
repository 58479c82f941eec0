/*
 * Draws each of the program's pictures afresh with antialiased QPainter calls, scaled from the
 * size asked for, and packs a finished picture into a byte record. The helper drawSheet paints a
 * lined sheet with a folded corner, which the emblem, banner, pointer and two icons reuse. blank
 * gives every picture except texture a transparent start. bakedName builds the keys the records
 * are stored under. bakedRecord writes a length-prefixed name, the two dimensions and the raw
 * pixel rows. Nothing is cached between calls; only the three palette colours are shared.
 */
#include "UI/forms/PicturesDrawing.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <utility>
#include <vector>

namespace Pictures::Drawing {

namespace {

const QColor kBlue(0, 66, 254);
const QColor kNavy(53, 73, 142);
const QColor kGold(226, 178, 46);

QPixmap blank(const QSize &size)
{
    // A new QPixmap's contents are undefined, so it is filled transparent and any area left
    // unpainted stays see-through.
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}

// A sheet of paper with lines, the corner folded.
void drawSheet(QPainter &p, const QRectF &r, const QColor &ink)
{
    // The cut corner is 28% of the width on each side; a 40-wide sheet cuts from (right - 11.2,
    // top) to (right, top + 11.2).
    const qreal fold = r.width() * 0.28;
    QPainterPath sheet;
    sheet.moveTo(r.left(), r.top());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.right(), r.bottom());
    sheet.lineTo(r.left(), r.bottom());
    sheet.closeSubpath();
    // The pen scales with the sheet and never goes below 1. A width of 11 (the pointer's sheet)
    // gives 0.46, raised to 1; a width of 48 gives 2.
    p.setPen(QPen(ink, std::max<qreal>(1, r.width() / 24)));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    // These two lines draw the inner edges of the folded flap: down from where the cut starts,
    // then across to where it ends.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    // The height is split into sevenths, and four lines sit at 2/7 to 5/7, inset 18% from each
    // side. A height of 14 puts them at top + 4, 6, 8 and 10.
    const qreal step = r.height() / 7;
    for (int i = 2; i <= 5; ++i) {
        const qreal y = r.top() + step * i;
        p.drawLine(QPointF(r.left() + r.width() * 0.18, y), QPointF(r.right() - r.width() * 0.18, y));
    }
}

}  // namespace

QPixmap emblem(const QSize &size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc is a square of the smaller side, centred horizontally but anchored to the top. For
    // 100x60 the side is 60 and the disc is at (22.4, 2.4), 55.2 across.
    const qreal side = std::min(size.width(), size.height());
    const QRectF disc((size.width() - side) / 2 + side * 0.04, side * 0.04, side * 0.92, side * 0.92);

    // The focal point sits 30% in from the disc's top-left, so the lighter centre colour shows as
    // a highlight toward that corner.
    QRadialGradient glow(disc.center(), disc.width() / 2, disc.topLeft() + QPointF(disc.width() * 0.3, disc.height() * 0.3));
    glow.setColorAt(0, QColor(90, 140, 255));
    glow.setColorAt(1, kBlue);
    p.setPen(QPen(kGold, side / 40));
    p.setBrush(glow);
    p.drawEllipse(disc);

    // The sheet is 40% of the disc's width, centred, and spans 14% to 64% of its height, leaving
    // room below for the text.
    const QRectF sheet(disc.center().x() - disc.width() * 0.2, disc.top() + disc.height() * 0.14, disc.width() * 0.4,
                       disc.height() * 0.5);
    drawSheet(p, sheet, kNavy);

    QFont f(QStringLiteral("Tahoma"));
    f.setBold(true);
    // The glyph height is 16% of the disc, inside a text box that spans 66% to 86% of the disc's
    // height.
    f.setPixelSize(static_cast<int>(disc.height() * 0.16));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(disc.left(), disc.top() + disc.height() * 0.66, disc.width(), disc.height() * 0.2),
               Qt::AlignCenter, QStringLiteral("PPN"));
    return pm;
}

QPixmap banner(const QSize &size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything scales from the height h. For h = 60 the sheet spans x 7.2 to 44.4 and both lines
    // of text start at x 57.
    const int h = size.height();
    drawSheet(p, QRectF(h * 0.12, h * 0.1, h * 0.62, h * 0.8), kGold);
    QFont title(QStringLiteral("Verdana"));
    title.setBold(true);
    title.setPixelSize(static_cast<int>(h * 0.42));
    p.setFont(title);
    p.setPen(Qt::white);
    // The title box ends at 0.62h and is bottom-aligned; the subtitle box starts at 0.64h and is
    // top-aligned, so a small gap stays between them.
    p.drawText(QRectF(h * 0.95, 0, size.width() - h, h * 0.62), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Zembra PPN KOVA QEL"));
    QFont sub(QStringLiteral("Verdana"));
    sub.setPixelSize(static_cast<int>(h * 0.2));
    p.setFont(sub);
    p.setPen(QColor(220, 226, 255));
    p.drawText(QRectF(h * 0.95, h * 0.64, size.width() - h, h * 0.3), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("SPT Masa Pajak Pertambahan Nilai"));
    return pm;
}

QPixmap database(int side)
{
    QPixmap pm = blank(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Three stacked cylinders, each 0.22 of the side tall. The bottom cap of one cylinder
    // coincides with the top cap of the one below. Drawing from i = 2 upward lets each higher
    // cylinder cover that shared cap. For side 48 the tops are at 5.76, 16.32 and 26.88.
    const qreal w = side * 0.7, left = side * 0.15, disc = side * 0.18;
    p.setPen(QPen(kNavy, std::max(1.0, side / 20.0)));
    for (int i = 2; i >= 0; --i) {
        const qreal top = side * 0.12 + i * side * 0.22;
        p.setBrush(i == 0 ? QColor(120, 160, 255) : QColor(80, 120, 230));
        p.drawRect(QRectF(left, top + disc / 2, w, side * 0.22));
        p.drawEllipse(QRectF(left, top + side * 0.22, w, disc));
        p.drawEllipse(QRectF(left, top, w, disc));
    }
    return pm;
}

QPixmap padlock(int side)
{
    QPixmap pm = blank(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kNavy, side / 10.0));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so 0 to 180*16 is the upper half of the ellipse. Its
    // ends lie at 0.33 of the side, where the two legs start and run down into the body at 0.42.
    p.drawArc(QRectF(side * 0.28, side * 0.08, side * 0.44, side * 0.5), 0, 180 * 16);
    p.drawLine(QPointF(side * 0.28, side * 0.33), QPointF(side * 0.28, side * 0.45));
    p.drawLine(QPointF(side * 0.72, side * 0.33), QPointF(side * 0.72, side * 0.45));
    p.setPen(QPen(kNavy, side / 20.0));
    p.setBrush(kGold);
    p.drawRoundedRect(QRectF(side * 0.16, side * 0.42, side * 0.68, side * 0.5), side * 0.06, side * 0.06);
    p.setBrush(kNavy);
    p.drawEllipse(QRectF(side * 0.44, side * 0.56, side * 0.12, side * 0.12));
    return pm;
}

QPixmap texture(const QSize &size)
{
    // It is not made blank because the gradient fill covers every pixel. Dark-grey at the bottom
    // and pale olive at the top.
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(204, 204, 153));
    g.setColorAt(1, QColor(51, 51, 51));
    p.fillRect(pm.rect(), g);
    return pm;
}

QPixmap pointer()
{
    // An arrow with a small gold sheet beside its tip; the hot spot is the tip.
    const int s = 32;
    QPixmap pm = blank(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The polygon starts at (1, 1), which is the hot spot the header gives for this picture.
    const QPolygonF arrow({QPointF(1, 1), QPointF(1, 22), QPointF(6.5, 17), QPointF(10.5, 26), QPointF(14, 24.5),
                           QPointF(10, 15.5), QPointF(17, 15.5)});
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(kNavy);
    p.drawPolygon(arrow);
    drawSheet(p, QRectF(18, 16, 11, 14), kGold);
    p.end();
    return pm;
}

QPixmap icon(Icon which)
{
    // Every icon is 32x32 with a 2-pixel navy pen. An Icon value with no case below comes back as
    // a transparent pixmap.
    const int s = 32;
    QPixmap pm = blank(QSize(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen pen(kNavy, 2);
    p.setPen(pen);
    switch (which) {
    case Icon::Program:
        p.setBrush(kGold);
        p.drawRect(QRectF(4, 10, 24, 17));
        p.drawRect(QRectF(4, 6, 10, 4));
        break;
    case Icon::Spt:
        drawSheet(p, QRectF(7, 3, 18, 26), kNavy);
        break;
    case Icon::Input:
        drawSheet(p, QRectF(4, 3, 16, 24), kNavy);
        p.setBrush(kGold);
        p.drawPolygon(QPolygonF({QPointF(27, 8), QPointF(30, 11), QPointF(17, 26), QPointF(13, 28), QPointF(14, 23)}));
        break;
    case Icon::Tools:
        p.setBrush(kGold);
        p.drawEllipse(QRectF(6, 6, 20, 20));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(12, 12, 8, 8));
        break;
    case Icon::Utility:
        p.setBrush(QColor(120, 160, 255));
        p.drawRoundedRect(QRectF(4, 6, 24, 16), 2, 2);
        p.drawLine(QPointF(16, 22), QPointF(16, 27));
        p.drawLine(QPointF(10, 27), QPointF(22, 27));
        break;
    // The braces scope the QFont local; a declaration directly under a case label would otherwise
    // be jumped over by the next case.
    case Icon::Help: {
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        QFont f(QStringLiteral("Verdana"));
        f.setBold(true);
        f.setPixelSize(18);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Icon::Exit:
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        // The cross is drawn in a wider white pen over the red disc.
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
        break;
    }
    p.end();
    return pm;
}

QString bakedName(const char *kind, const QSize &size)
{
    // For example, ("emblem", 48x48) gives "emblem/48x48".
    return QStringLiteral("%1/%2x%3").arg(QLatin1String(kind)).arg(size.width()).arg(size.height());
}

// The number is the enum's underlying value, so renumbering Icon changes these names and records
// stored earlier no longer match.
QString bakedName(Icon which) { return QStringLiteral("icon/%1").arg(static_cast<int>(which)); }

namespace {

void appendNumber(QByteArray &out, quint32 n)
{
    // Low byte first, whatever the host's byte order: 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((n >> (8 * i)) & 0xff));
}

}  // namespace

QByteArray bakedRecord(const QString &name, const QPixmap &picture)
{
    // Converting to premultiplied ARGB32 fixes each pixel at 4 bytes, which the row length below
    // relies on.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QByteArray utf8 = name.toUtf8();
    QByteArray out;
    appendNumber(out, static_cast<quint32>(utf8.size()));
    out.append(utf8);
    appendNumber(out, static_cast<quint32>(image.width()));
    appendNumber(out, static_cast<quint32>(image.height()));
    // Only width * 4 bytes are copied from each scan line, so any padding at a scan line's end is
    // left out. A 32x32 icon whose name is 6 bytes makes 4 + 6 + 8 + 4096 = 4114 bytes.
    const qsizetype row = qsizetype(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        out.append(reinterpret_cast<const char *>(image.constScanLine(y)), row);
    return out;
}

}  // namespace Pictures::Drawing
