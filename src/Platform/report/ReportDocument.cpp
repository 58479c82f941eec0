#include "Platform/report/ReportDocument.h"

#include "Platform/ComError.h"
#include "Platform/DurableFile.h"
#include "Platform/report/ReportCompose.h"

#include <QCache>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <functional>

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

// The font of the texts painted last: the texts of a page mostly share a few
// fonts, and a QFont made anew for each text costs more than its painting.
class FontMemo {
public:
    const QFont &of(const FontDef &def)
    {
        if (!valid_ || def.family != def_.family || def.size != def_.size || def.bold != def_.bold ||
            def.italic != def_.italic || def.underline != def_.underline) {
            def_ = def;
            font_ = detail::fontOf(def);
            valid_ = true;
        }
        return font_;
    }

private:
    bool valid_ = false;
    FontDef def_;
    QFont font_;
};

void paintItem(QPainter &p, const PrintedItem &item, FontMemo &fonts)
{
    QPen pen(Qt::black);
    pen.setWidthF(item.lineWidth);
    pen.setCapStyle(Qt::SquareCap);
    switch (item.kind) {
    case ControlKind::Line:
        p.setPen(pen);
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
        p.save();
        p.setClipRect(item.rect);
        p.setPen(Qt::black);
        p.setFont(fonts.of(item.font));
        p.drawText(QRectF(item.rect), detail::textFlags(item), item.text);
        p.restore();
    }
    if (item.border) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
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
    const int width = detail::textWidth(item.text, item.font);
    if (width <= item.rect.width() && !item.text.contains(QLatin1Char('\n')))
        return detail::inkHeight(item.text, item.font) <= item.rect.height();  // one line: its ink in the box
    return item.wordWrap && detail::textHeight(item.text, item.font, item.rect.width(), true) <= item.rect.height();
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
    FontMemo fonts;
    for (const PrintedItem &item : pages_[size_t(page)].items)
        paintItem(painter, item, fonts);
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
