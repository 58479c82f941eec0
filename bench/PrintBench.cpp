// Printing attachment 1 of a return with many invoices through the report
// server and its engine, against painting the same texts with plain QPainter
// calls, in the same run, on a fresh encrypted database made by the project's
// own command.
//
//   PrintBench [--rows=N] [Google Benchmark flags]
//
//   Compose   clsReportSPT::printRIXEQELLamp1 into a preview capture: the
//             profile, the sheet and its FormRecord, the form's head and
//             totals, the two lists' queries, one Format and one band per
//             invoice, and the pages.
//   EnginePdf the same, then the composed pages written into a PDF file
//             (Document::exportPdf, as the preview's print to PDF does).
//   PlainPdf  the baseline: a PDF file of the same landscape folio pages
//             written with QPainter directly, one drawText per printed text
//             of the engine's pages (the same texts, fonts and boxes, taken
//             from a composition before the timing), no rules or pictures.
//
// The return has N invoices (default 10,000), half in part A, half in part
// B. Only the work above is timed (manual timing); making the database is
// not. Pages per second are reported as a counter; at the end the ratios
// EnginePdf/PlainPdf and Compose/PlainPdf of the mean wall times are printed.

#include "AttachmentFixture.h"
#include "BenchSupport.h"

#include "CReportKOVAQEL/clsReportSPT.h"
#include "Platform/report/ReportPreview.h"

#include <QApplication>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

void BM_Compose(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state) {
        const Start start;
        pages = compose()->pageCount();
        finish(state, "Compose", start);
    }
    pagesPerSecond(state, pages);
}

void BM_EnginePdf(benchmark::State &state)
{
    const QString path = fixture().dir.filePath(QStringLiteral("engine.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const Start start;
        const auto doc = compose();
        if (!doc->exportPdf(path))
            throw std::runtime_error("cannot write the PDF");
        pages = doc->pageCount();
        finish(state, "EnginePdf", start);
    }
    pagesPerSecond(state, pages);
}

// The baseline's input: per page, the printed texts with their boxes and
// fonts (one twip a pixel, as the engine paints).
struct PlainText {
    QRect rect;
    QFont font;
    int flags;
    QString text;
};

std::vector<std::vector<PlainText>> plainPages(const Document &doc)
{
    std::vector<std::vector<PlainText>> pages;
    for (const auto &page : doc.pages()) {
        auto &out = pages.emplace_back();
        for (const auto &item : page.items) {
            if (item.text.isEmpty() || item.kind == Platform::report::ControlKind::Line ||
                item.kind == Platform::report::ControlKind::Picture)
                continue;
            QFont font(item.font.family);
            font.setPixelSize(int(std::lround(item.font.size * 20)));
            font.setBold(item.font.bold);
            font.setHintingPreference(QFont::PreferNoHinting);
            out.push_back({item.rect, font, int(item.alignment) | (item.wordWrap ? int(Qt::TextWordWrap) : 0),
                           item.text});
        }
    }
    return pages;
}

void BM_PlainPdf(benchmark::State &state)
{
    const auto doc = compose();
    const auto pages = plainPages(*doc);
    const QPageLayout layout = doc->pageLayout();
    const QString path = fixture().dir.filePath(QStringLiteral("plain.pdf"));
    for (auto _ : state) {
        const Start start;
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF()));
        QPainter painter(&writer);
        const QRectF paint = layout.paintRect(QPageLayout::Point);
        for (size_t p = 0; p < pages.size(); ++p) {
            if (p > 0)
                writer.newPage();
            painter.save();
            painter.scale(1200 / 1440.0, 1200 / 1440.0);
            painter.translate(paint.left() * 20, paint.top() * 20);
            for (const PlainText &t : pages[p]) {
                painter.setFont(t.font);
                painter.drawText(t.rect, t.flags, t.text);
            }
            painter.restore();
        }
        painter.end();
        finish(state, "PlainPdf", start);
    }
    pagesPerSecond(state, int(pages.size()));
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char *> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const Option o = wholeNumber(argv[i], "--rows", 1, gRows);
        if (o == Option::Refused)
            return 1;
        if (o == Option::NotOurs)
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RegisterBenchmark("Compose", BM_Compose)->Apply(timed);
    benchmark::RegisterBenchmark("EnginePdf", BM_EnginePdf)->Apply(timed);
    benchmark::RegisterBenchmark("PlainPdf", BM_PlainPdf)->Apply(timed);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatio("engine/plain (compose and PDF against plain painting)", "EnginePdf", "PlainPdf", "");
    printRatio("compose alone/plain painting", "Compose", "PlainPdf", "");
    return 0;
}
