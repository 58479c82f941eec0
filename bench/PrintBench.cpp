// Printing attachment 1 of a return with many invoices through the report
// server and its engine, against painting the same texts with plain QPainter
// calls, in the same run in alternating pairs (each project side paired with
// the baseline), on a fresh encrypted database made by the project's own
// command.
//
//   PrintBench [--rows=N] [Google Benchmark flags]
//
//   Compose   clsReportSPT::printRIXEQELLamp1 into a preview capture: the
//             profile, the sheet and its FormRecord, the form's head and
//             totals, the two lists' queries, one Format and one band per
//             invoice, and the pages.
//   EnginePdf the same, then the composed pages written into a PDF file
//             (Document::exportPdf, as the preview's print to PDF does).
//   PlainPdf  the baseline: a PDF file of the same landscape folio pages on
//             the same device (QPrinter writing PDF at high resolution),
//             painted with QPainter directly from a composition made before
//             the timing: one drawText per printed text (the same texts,
//             fonts and boxes), one drawLine per rule, one drawRect per
//             bordered box and the same pictures, with the same pen widths;
//             the pen and the font set only when they change.
//
// The return has N invoices (default 10,000), half in part A, half in part
// B. Only the work above is timed (manual timing); making the database is
// not. Pages per second are reported as a counter; at the end the pair
// ratios EnginePdf/PlainPdf and Compose/PlainPdf (least and median) are
// printed, of the wall-clock times and, beside them, of the processor times
// of the thread (which a busy machine disturbs less: time spent waiting for a
// processor is not counted).

#include "AttachmentFixture.h"
#include "BenchSupport.h"

#include "CReportKOVAQEL/clsReportSPT.h"
#include "Platform/Fonts.h"
#include "Platform/report/ReportPreview.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <map>
#include <string>
#include <tuple>

namespace {

using namespace BenchSupport;
using Platform::report::Document;

int gRows = 10000;

struct Fixture {
    TestSupport::FreshDatabase db;
    Platform::ConnectionPtr con;
    QTemporaryDir dir;
    Fixture() : con(db.open())
    {
        ReportTest::attachmentSheet(con, "02", {"1", "1", "0", "1", "1", "0", "2", "2", "0"});
        ReportTest::insertInvoices(con, gRows / 2, 1, 1);
        ReportTest::insertInvoices(con, gRows - gRows / 2, 1, 2, 1 + gRows / 2);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

std::shared_ptr<const Document> compose()
{
    Platform::report::ScopedPreviewCapture capture;
    clsReportSPT server;
    server.printRIXEQELLamp1(fixture().con, ReportTest::kNpwp, 3, 2008, 0);
    if (capture.documents().size() != 1)
        throw std::runtime_error("the print showed no document");
    return capture.documents().front();
}

void pagesPerSecond(benchmark::State &state, int pages)
{
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(pages * double(state.iterations()), benchmark::Counter::kIsRate);
}

// One composition; gives its seconds and its pages.
double composeOnce(int &pages)
{
    const Start start;
    pages = compose()->pageCount();
    return finishPart("Compose", start);
}

// One composition written as a PDF.
double enginePdfOnce(int &pages)
{
    const QString path = fixture().dir.filePath(QStringLiteral("engine.pdf"));
    const Start start;
    const auto doc = compose();
    if (!doc->exportPdf(path))
        throw std::runtime_error("cannot write the PDF");
    pages = doc->pageCount();
    return finishPart("EnginePdf", start);
}

// The baseline's input: per page, what the engine's pages print, as plain
// painting commands: the texts with their boxes and fonts (one twip a
// pixel, as the engine paints), the rules, the borders of boxes and the
// pictures, with the engine's pen widths.
struct PlainText {
    QRect rect;
    int font;  // index into PlainPages::fonts
    int flags;
    QString text;
};
struct PlainLine {
    QLine line;
    int width;
};
struct PlainPicture {
    QRect rect;
    QImage image;
};
struct PlainPage {
    std::vector<PlainText> texts;
    std::vector<PlainLine> lines;
    std::vector<PlainLine> boxes;  // the rectangle of a border, as a line from corner to corner
    std::vector<PlainPicture> pictures;
};
struct PlainPages {
    std::vector<QFont> fonts;
    std::vector<PlainPage> pages;
};

PlainPages plainPages(const Document &doc)
{
    using Platform::report::ControlKind;
    PlainPages out;
    std::map<std::tuple<QString, double, bool>, int> fontIndex;
    for (const auto &page : doc.pages()) {
        PlainPage &plain = out.pages.emplace_back();
        for (const auto &item : page.items) {
            if (item.kind == ControlKind::Line) {
                plain.lines.push_back({item.line, item.lineWidth});
                continue;
            }
            if (item.kind == ControlKind::Picture) {
                plain.pictures.push_back({item.rect, QImage(item.text)});
                continue;
            }
            if (item.border)
                plain.boxes.push_back({QLine(item.rect.topLeft(), item.rect.bottomRight()), item.lineWidth});
            if (item.text.isEmpty())
                continue;
            const auto key = std::make_tuple(item.font.family, item.font.size, item.font.bold);
            auto found = fontIndex.find(key);
            if (found == fontIndex.end()) {
                QFont font(item.font.family);
                font.setPixelSize(int(std::lround(item.font.size * 20)));
                font.setBold(item.font.bold);
                font.setHintingPreference(QFont::PreferNoHinting);
                found = fontIndex.emplace(key, int(out.fonts.size())).first;
                out.fonts.push_back(font);
            }
            plain.texts.push_back({item.textRect(), found->second,
                                   int(item.alignment) | (item.wordWrap ? int(Qt::TextWordWrap) : 0), item.text});
        }
    }
    return out;
}

// The baseline: the same items painted into a PDF with plain QPainter calls;
// its processor time kept under `name`.
double plainPdfOnce(const PlainPages &plain, const QPageLayout &layout, const std::string &name)
{
    const QString path = fixture().dir.filePath(QStringLiteral("plain.pdf"));
    const Start start;
    // The same device as the engine's print to PDF.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF()));
    QPainter painter(&printer);
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    const double scale = printer.resolution() / 1440.0;
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::SquareCap);
    for (size_t p = 0; p < plain.pages.size(); ++p) {
        if (p > 0)
            printer.newPage();
        const PlainPage &page = plain.pages[p];
        painter.save();
        painter.scale(scale, scale);
        painter.translate(paint.left() * 20, paint.top() * 20);
        for (const PlainPicture &picture : page.pictures)
            painter.drawImage(QRectF(picture.rect), picture.image);
        // The pen and the font are set when they change only: setting a font
        // makes the painter resolve it for the device anew.
        int width = -1;
        for (const PlainLine &l : page.lines) {
            if (l.width != width) {
                pen.setWidth(width = l.width);
                painter.setPen(pen);
            }
            painter.drawLine(l.line);
        }
        for (const PlainLine &b : page.boxes) {
            if (b.width != width) {
                pen.setWidth(width = b.width);
                painter.setPen(pen);
            }
            painter.drawRect(QRect(b.line.p1(), b.line.p2()));
        }
        painter.setPen(Qt::black);
        int font = -1;
        for (const PlainText &t : page.texts) {
            if (t.font != font)
                painter.setFont(plain.fonts[size_t(font = t.font)]);
            painter.drawText(t.rect, t.flags, t.text);
        }
        painter.restore();
    }
    painter.end();
    return finishPart(name, start);
}

// The name under which the plain painting paired with `what` keeps its
// processor times.
std::string plainName(const std::string &what) { return "PlainPdf/" + what; }

// Pairs of `project` (compose alone, or compose and PDF) and the plain
// painting of the same items; the processor times of each side kept under
// `what` and plainName(what).
void PairWithPlain(benchmark::State &state, const std::string &what, double (*project)(int &))
{
    try {
        const auto doc = compose();
        const PlainPages plain = plainPages(*doc);
        const QPageLayout layout = doc->pageLayout();
        int pages = 0;
        alternate(state, what, [&] { return project(pages); },
                  [&] { return plainPdfOnce(plain, layout, plainName(what)); });
        pagesPerSecond(state, pages);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // The allocator keeps what it is given back and its own thresholds: the
    // two sides run in one process, and otherwise each side's page faults
    // depend on how much memory the other side's last run gave back to the
    // system (the project's document is some 5 KB a row).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Platform::installFonts();  // the fonts the program prints with
    return runMain(
        argc, argv, [](const char *arg) { return wholeNumber(arg, "--rows", 1, gRows); },
        [] {
            benchmark::RegisterBenchmark("EnginePdf", PairWithPlain, std::string("EnginePdf"), &enginePdfOnce)
                ->Apply(paired);
            benchmark::RegisterBenchmark("Compose", PairWithPlain, std::string("Compose"), &composeOnce)->Apply(paired);
        },
        [] {
            printPairs("EnginePdf", "(goal: within 1.3)", "engine/plain (compose and PDF against plain painting)");
            printCpuPairs("EnginePdf", plainName("EnginePdf"));
            printPairs("Compose", "", "compose alone/plain painting");
            printCpuPairs("Compose", plainName("Compose"));
        });
}
