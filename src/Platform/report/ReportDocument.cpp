#include "Platform/report/ReportDocument.h"

#include "Platform/ComError.h"
#include "Platform/DurableFile.h"
#include "Platform/report/ReportCompose.h"

#include <QCache>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace Platform::report {

namespace {

constexpr uint32_t kBadPaper = hr::OBJECT_ERROR_BASE + 3;

const QImage &image(const QString &path)
{
    static QCache<QString, QImage> cache(64);
    if (QImage *hit = cache.object(path))
        return *hit;
    auto *img = new QImage(path);
    cache.insert(path, img);
    return *img;
}

// What painting needs of a font on a device, measured once: the font, its
// metrics, and for each printable ASCII character its bearings and whether
// its ink stays within the line's ascent and descent.
struct FontFacts {
    FontDef def;
    int dpiX = 0, dpiY = 0;
    QFont font;
    QFontMetricsF metrics;
    qreal ascent = 0, descent = 0;
    qreal lineHeight = 0;  // ascent, descent and the leading above a line
    std::array<qreal, 95> left{}, right{};  // bearings of ' ' .. '~'
    std::array<bool, 95> inLine{};
    // The advances of the texts measured lately: a list's dates, amounts and
    // partners come again and again.
    mutable QHash<QString, qreal> advances;

    FontFacts(const FontDef &d, QPaintDevice *device)
        : def(d), dpiX(device->logicalDpiX()), dpiY(device->logicalDpiY()), font(detail::fontOf(d)),
          metrics(font, device)
    {
        ascent = metrics.ascent();
        descent = metrics.descent();
        lineHeight = ascent + descent + std::max<qreal>(0, metrics.leading());
        for (char16_t c = 0x20; c <= 0x7e; ++c) {
            left[c - 0x20] = metrics.leftBearing(QChar(c));
            right[c - 0x20] = metrics.rightBearing(QChar(c));
            const QRectF ink = metrics.tightBoundingRect(QString(QChar(c)));
            inLine[c - 0x20] = -ink.top() <= metrics.ascent() && ink.bottom() <= metrics.descent();
        }
    }
    // The advance of a text measured lately, or null.
    const qreal *knownAdvance(const QString &text) const
    {
        const auto it = advances.constFind(text);
        return it != advances.constEnd() ? &*it : nullptr;
    }
    qreal remember(const QString &text, qreal advance) const
    {
        if (advances.size() >= 4096)
            advances.clear();
        advances.insert(text, advance);
        return advance;
    }
    qreal advance(const QString &text) const
    {
        const qreal *known = knownAdvance(text);
        return known ? *known : remember(text, metrics.horizontalAdvance(text));
    }
    bool of(const FontDef &d, const QPaintDevice *device) const
    {
        return d.family == def.family && d.size == def.size && d.bold == def.bold && d.italic == def.italic &&
               d.underline == def.underline && device->logicalDpiX() == dpiX && device->logicalDpiY() == dpiY;
    }
};

// The facts of the fonts painted lately: a report's pages use a few fonts,
// on one or two devices.
std::shared_ptr<const FontFacts> factsOf(const FontDef &def, QPaintDevice *device)
{
    static std::vector<std::shared_ptr<const FontFacts>> known;
    for (const auto &f : known) {
        if (f->of(def, device))
            return f;
    }
    if (known.size() >= 32)
        known.clear();
    known.push_back(std::make_shared<const FontFacts>(def, device));
    return known.back();
}

// What the painter holds while the items of a page are painted: the pen,
// brush and font are set only when they change, and a text is clipped to its
// box only when it would reach out of it. Every change of state, and every
// save and restore, makes a PDF printer write the page's state anew.
class PageState {
public:
    explicit PageState(QPainter &p) : p_(p) {}

    void textPen()
    {
        if (pen_ != kTextPen) {
            p_.setPen(Qt::black);
            pen_ = kTextPen;
        }
    }
    void linePen(int width)
    {
        if (pen_ != width) {
            QPen pen(Qt::black);
            pen.setWidthF(width);
            pen.setCapStyle(Qt::SquareCap);
            p_.setPen(pen);
            pen_ = width;
        }
    }
    void noBrush()
    {
        if (!noBrush_) {
            p_.setBrush(Qt::NoBrush);
            noBrush_ = true;
        }
    }
    void font(const FontDef &def)
    {
        if (!font_ || !font_->of(def, p_.device())) {
            font_ = factsOf(def, p_.device());
            p_.setFont(font_->font);
        }
    }

    // How a text painted in the current font at its item's alignment sits in
    // the item's text rectangle.
    struct Fit {
        // Its ink stays inside by a margin: on one line narrower than the
        // rectangle, the line no taller than it, and the ink inside the
        // line's own advance, ascent and descent. Anything else (several
        // lines, decorations, a tight fit) is clipped.
        bool inside = false;
        // Inside, and printable ASCII with no blank at either end: one line
        // whose place follows from its advance alone (see drawLine).
        bool oneLine = false;
        // oneLine, and its line laid out already (laid_) to measure it.
        bool laidOut = false;
        qreal advance = 0;
    };
    Fit fit(const PrintedItem &item)
    {
        constexpr double kMargin = 2;  // twips: the rounding of the line's place
        const FontFacts &f = *font_;
        Fit out;
        if (f.def.underline || f.lineHeight + kMargin > item.rect.height())
            return out;
        const QString &text = item.text;
        qsizetype first = 0, last = text.size() - 1;
        bool ascii = true, inLine = true;
        for (QChar c : text) {
            ascii = ascii && c.unicode() >= 0x20 && c.unicode() <= 0x7e;
            inLine = ascii && inLine && f.inLine[c.unicode() - 0x20];
        }
        if (ascii) {
            while (first <= last && text.at(first) == QLatin1Char(' '))
                ++first;
            while (last >= first && text.at(last) == QLatin1Char(' '))
                --last;
        } else if (text.contains(QLatin1Char('\n'))) {
            return out;
        }
        const bool oneLine = ascii && first == 0 && last == text.size() - 1 && !text.isEmpty() &&
                             !(item.alignment & Qt::AlignJustify);
        if (const qreal *known = f.knownAdvance(text)) {
            out.advance = *known;
        } else if (oneLine) {
            // A text met for the first time is measured by laying out the
            // line that draws it, so that it is shaped once.
            laid_ = std::make_unique<QTextLayout>(text, f.font, p_.device());
            QTextOption option(Qt::AlignLeft);
            option.setTextDirection(p_.layoutDirection());
            laid_->setTextOption(option);
            laid_->setCacheEnabled(true);
            laid_->beginLayout();
            QTextLine line = laid_->createLine();
            line.setLineWidth(0x01000000);
            line.setPosition(QPointF(0, 0));
            laid_->endLayout();
            out.laidOut = laid_->lineCount() == 1;
            out.advance = f.remember(text, line.horizontalAdvance());
        } else {
            out.advance = f.advance(text);
        }
        if (out.advance + kMargin > item.textRect().width())
            return out;
        if (!ascii) {
            const QRectF ink = f.metrics.boundingRect(text);
            out.inside = ink.left() >= 0 && ink.right() <= out.advance && -ink.top() <= f.metrics.ascent() &&
                         ink.bottom() <= f.metrics.descent();
            return out;
        }
        // Printable ASCII: the first and the last inked letters' bearings.
        out.inside = first > last || (inLine && f.left[text.at(first).unicode() - 0x20] >= 0 &&
                                      f.right[text.at(last).unicode() - 0x20] >= 0);
        out.oneLine = out.inside && oneLine;
        out.laidOut = out.laidOut && out.oneLine;
        return out;
    }

    // Draws a text whose fit is oneLine where drawText in its rectangle puts
    // it, without laying it out in lines: that lays a line that fits out as
    // one line of the text's advance, its top at a whole unit (the first
    // line's), aligned in the rectangle by that advance and the line's
    // ascent and descent, and places the glyphs from that point at 1/64 of
    // a unit, the baseline the line's top so placed plus the ascent.
    void drawLine(const PrintedItem &item, const Fit &fit)
    {
        const qreal advance = fit.advance;
        const QRectF r(item.textRect());
        const FontFacts &f = *font_;
        const qreal height = f.ascent + f.descent;
        qreal x = r.x(), y = r.y();
        if (item.alignment & Qt::AlignRight)
            x += r.width() - advance;
        else if (item.alignment & Qt::AlignHCenter)
            x += (r.width() - advance) / 2;
        if (item.alignment & Qt::AlignBottom)
            y += r.height() - height;
        else if (item.alignment & Qt::AlignVCenter)
            y += (r.height() - height) / 2;
        if (fit.laidOut) {  // the line that measured it, drawn as drawText draws its lines
            laid_->lineAt(0).draw(&p_, QPointF(x, y));
            return;
        }
        auto sixtyFourths = [](qreal v) { return int(v * 64) / 64.0; };  // toward zero, as the line's place
        p_.drawText(QPointF(x, sixtyFourths(y) + f.ascent), item.text);
    }

private:
    static constexpr int kTextPen = -1;
    QPainter &p_;
    int pen_ = -2;  // the width of the line pen set last, kTextPen, or none yet
    bool noBrush_ = false;
    std::shared_ptr<const FontFacts> font_;
    std::unique_ptr<QTextLayout> laid_;  // the line of the text measured last
};

void paintItem(QPainter &p, const PrintedItem &item, PageState &state)
{
    switch (item.kind) {
    case ControlKind::Line:
        state.linePen(item.lineWidth);
        p.drawLine(item.line);
        return;
    case ControlKind::Picture: {
        const QImage &img = image(item.text);
        if (!img.isNull())
            p.drawImage(QRectF(item.rect), img);
        return;
    }
    case ControlKind::SubReport:
        return;
    default:
        break;
    }
    if (!item.text.isEmpty()) {
        state.textPen();
        state.font(item.font);
        const QRect box = item.textRect();
        const PageState::Fit fit = state.fit(item);
        if (fit.oneLine) {
            state.drawLine(item, fit);
        } else if (fit.inside) {
            p.drawText(QRectF(box), detail::textFlags(item), item.text);
        } else {
            p.save();
            p.setClipRect(box);
            p.drawText(QRectF(box), detail::textFlags(item), item.text);
            p.restore();
        }
    }
    if (item.border) {
        state.linePen(item.lineWidth);
        state.noBrush();
        p.drawRect(item.rect);
    }
}

// Whether the file is a PDF written to its end: its trailer's end-of-file
// mark stands in its last bytes.
bool completePdf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    f.seek(f.size() - 16);
    return f.read(16).contains("%%EOF");
}

// Runs `paint` with the printer's output file replaced by the temporary file
// of a durable write of it, and puts that into place when it holds a whole
// PDF. A failure removes it and leaves the file as it was.
bool writeWhole(QPrinter &printer, const std::function<bool()> &paint)
{
    const QString target = printer.outputFileName();
    Platform::DurableFile file(target);
    if (!file.open())  // owner-only from the moment it exists
        return false;
    printer.setOutputFileName(file.temporaryPath());
    const bool painted = paint();
    printer.setOutputFileName(target);
    if (!painted || !completePdf(file.temporaryPath())) {
        file.cancel();
        return false;
    }
    return file.commit();
}

}  // namespace

bool textFits(const PrintedItem &item)
{
    if (item.text.isEmpty() || item.kind == ControlKind::Line || item.kind == ControlKind::Picture ||
        item.kind == ControlKind::SubReport)
        return true;
    const int room = item.textRect().width();
    const int width = detail::textWidth(item.text, item.font);
    if (width <= room && !item.text.contains(QLatin1Char('\n')))
        return detail::inkHeight(item.text, item.font) <= item.rect.height();  // one line: its ink in the box
    return item.wordWrap && detail::textHeight(item.text, item.font, room, true) <= item.rect.height();
}

QPageSize folioPageSize()
{
    // A size of our own naming would be replaced by the print dialog's default
    // paper; Qt's size of the same measures is kept.
    return QPageSize(QPageSize::FanFoldGermanLegal);
}

QPageSize paperSizeOf(int paperSize)
{
    switch (paperSize) {
    case 14:
        return folioPageSize();
    case 1:
        return QPageSize(QPageSize::Letter);
    case 5:
        return QPageSize(QPageSize::Legal);
    case 9:
        return QPageSize(QPageSize::A4);
    default:
        throw ComError(kBadPaper, QStringLiteral("Invalid paper size %1").arg(paperSize));
    }
}

Document::Document(QString title, QPageLayout layout, std::vector<PrintedPage> pages, bool maximized)
    : title_(std::move(title)), layout_(std::move(layout)), pages_(std::move(pages)), maximized_(maximized)
{
}

QMap<QString, QStringList> Document::texts(int page) const
{
    QMap<QString, QStringList> out;
    if (page < 0 || page >= pageCount())
        return out;
    for (const PrintedItem &item : pages_[size_t(page)].items) {
        if (!item.name.isEmpty() && item.kind != ControlKind::Line && item.kind != ControlKind::Picture)
            out[item.name].append(item.text);
    }
    return out;
}

QMap<QString, QStringList> Document::allTexts() const
{
    QMap<QString, QStringList> out;
    for (int p = 0; p < pageCount(); ++p) {
        const auto page = texts(p);
        for (auto it = page.begin(); it != page.end(); ++it)
            out[it.key()] += it.value();
    }
    return out;
}

std::vector<const PrintedItem *> Document::items(int page, const QString &name) const
{
    std::vector<const PrintedItem *> out;
    if (page < 0 || page >= pageCount())
        return out;
    for (const PrintedItem &item : pages_[size_t(page)].items) {
        if (item.name == name)
            out.push_back(&item);
    }
    return out;
}

void Document::paintPage(QPainter &painter, int page) const
{
    if (page < 0 || page >= pageCount())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PageState state(painter);
    for (const PrintedItem &item : pages_[size_t(page)].items)
        paintItem(painter, item, state);
}

void Document::setUpPrinter(QPrinter &printer) const
{
    // The margins are the document's own: the printer's page is the whole sheet.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(layout_.pageSize(), layout_.orientation(), QMarginsF()));
    printer.setDocName(title_);
}

bool Document::paperHolds(const QPrinter &printer) const
{
    const QSizeF paper = printer.pageLayout().pageSize().size(QPageSize::Point);
    const QSizeF sheet = layout_.pageSize().size(QPageSize::Point);
    constexpr double kSlack = 0.5;  // points: sizes of one paper named in other units
    return std::min(paper.width(), paper.height()) + kSlack >= std::min(sheet.width(), sheet.height()) &&
           std::max(paper.width(), paper.height()) + kSlack >= std::max(sheet.width(), sheet.height());
}

bool Document::print(QPrinter &printer, int fromPage, int toPage) const
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return writeWhole(printer, [&] { return paint(printer, fromPage, toPage); });
    return paint(printer, fromPage, toPage);
}

bool Document::paint(QPrinter &printer, int fromPage, int toPage) const
{
    if (fromPage <= 0 && toPage <= 0) {
        fromPage = printer.fromPage();
        toPage = printer.toPage();
    }
    const int first = fromPage > 0 ? fromPage : 1;
    const int last = toPage > 0 ? std::min(toPage, pageCount()) : pageCount();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF paint = layout_.paintRect(QPageLayout::Point);
    const double scale = printer.resolution() / 1440.0;
    for (int p = first; p <= last; ++p) {
        if (p > first)
            printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(paint.left() * 20, paint.top() * 20);
        paintPage(painter, p - 1);
        painter.restore();
    }
    return painter.end();
}

bool Document::exportPdf(const QString &path) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator(QStringLiteral("Zembra PPN KOVA QEL"));
    setUpPrinter(printer);
    return print(printer);
}

}  // namespace Platform::report
