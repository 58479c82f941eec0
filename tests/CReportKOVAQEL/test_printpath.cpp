// The four forms printed from the preview as a user prints them (the print
// command, Qt's print dialog, a PDF file): each on its own sheet and
// orientation, everything printed at least 0.25 in from every paper edge,
// the attachment lists closed at every page break, and a paper smaller than
// the form said so before anything is printed.

#include "AttachmentFixture.h"

#include "Platform/report/Report.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

using namespace ReportTest;
using namespace Platform::report;

namespace {

constexpr double kClear = 360;  // twips

struct Form {
    const char *name;
    std::shared_ptr<const Document> doc;
    bool landscape;
};

class PrintPath : public ::ReportTest::ReportTest {
protected:
    // The notes list, the main sheet and both attachments of the sample
    // return, its lists `rows` invoices long.
    std::vector<Form> forms(int rows)
    {
        sampleReturn(con, rows);
        clsReportSPT server;
        server.printRIXEQEL(con, kNpwp, 3, 2008, 0);
        server.printRIXEQELLamp1(con, kNpwp, 3, 2008, 0);
        server.printRIXEQELLamp2(con, kNpwp, 3, 2008, 0);
        const auto &docs = capture->documents();
        EXPECT_EQ(docs.size(), 4u);
        return {{"notes list", docs.at(0), false},
                {"main sheet", docs.at(1), false},
                {"attachment 1", docs.at(2), true},
                {"attachment 2", docs.at(3), true}};
    }

    static QString run(const QString &tool, const QStringList &args)
    {
        QProcess p;
        p.start(tool, args);
        EXPECT_TRUE(p.waitForFinished());
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir dir;
};

// The ink of an item in twips from the paper's top left corner.
QRectF inkOnPaper(const Document &doc, const PrintedItem &item)
{
    const QMarginsF m = doc.pageLayout().margins(QPageLayout::Point) * 20;
    const double pen = item.kind == ControlKind::Line || item.border ? item.lineWidth / 2.0 : 0;
    const QRectF box =
        item.kind == ControlKind::Line ? QRectF(item.line.p1(), item.line.p2()).normalized() : QRectF(item.rect);
    return box.adjusted(-pen, -pen, pen, pen).translated(m.left(), m.top());
}

TEST_F(PrintPath, EveryFormPrintsOnItsOwnSheetClearOfThePaperEdges)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    for (const Form &form : forms(30)) {
        const QString pdf = dir.filePath(QString::fromLatin1(form.name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(printFromPreview(form.doc, pdf)) << form.name;
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(form.landscape ? QLatin1String("936 x 612 pts") : QLatin1String("612 x 936 pts")))
            << form.name << "\n" << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(form.doc->pageCount()))))
            << form.name << "\n" << info.toStdString();

        // What the pages are composed of, on the paper.
        const QRectF paper(0, 0, form.landscape ? 18720 : 12240, form.landscape ? 12240 : 18720);
        const QRectF clear = paper.adjusted(kClear, kClear, -kClear, -kClear);
        for (int p = 0; p < form.doc->pageCount(); ++p) {
            for (const PrintedItem &item : form.doc->pages()[size_t(p)].items) {
                const QRectF ink = inkOnPaper(*form.doc, item);
                EXPECT_TRUE(clear.contains(ink)) << form.name << " page " << p + 1 << ": " << item.name.toStdString()
                                                 << " at " << ink.left() << "," << ink.top() << " to " << ink.right()
                                                 << "," << ink.bottom();
            }
        }
        // What the PDF holds: every word inside the clear part of its page.
        const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpression word(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        int words = 0;
        for (auto it = word.globalMatch(boxes); it.hasNext(); ++words) {
            const auto m = it.next();
            const QRectF box(QPointF(m.captured(1).toDouble() * 20, m.captured(2).toDouble() * 20),
                             QPointF(m.captured(3).toDouble() * 20, m.captured(4).toDouble() * 20));
            EXPECT_TRUE(clear.contains(box)) << form.name << ": " << m.captured(5).toStdString() << " at "
                                             << box.left() << "," << box.top() << " to " << box.right() << ","
                                             << box.bottom();
        }
        EXPECT_GT(words, 30) << form.name;
    }
    // The right part of attachment 1 is on its page: the form box and the payment dates.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"),
                                                           dir.filePath(QStringLiteral("attachment 1.pdf")),
                                                           QStringLiteral("-")});
    for (const char *value : {"FORMULIR", "KOVA", "QEL 1", "Tanggal Setor", "PPn BM", "20/03/2008", "25/03/2008"})
        EXPECT_TRUE(text.contains(QLatin1String(value))) << value;
}

// Every column rule of an attachment page is closed at both of its ends: by
// a horizontal rule across its place or by the rule that goes on from there.
TEST_F(PrintPath, AttachmentListsAreClosedAtEveryPageBreak)
{
    const auto all = forms(30);
    for (const Form &form : {all[2], all[3]}) {
        ASSERT_GE(form.doc->pageCount(), 3) << form.name;
        for (int p = 0; p < form.doc->pageCount(); ++p) {
            std::vector<QLine> across, down;
            for (const PrintedItem &item : form.doc->pages()[size_t(p)].items) {
                if (item.border || item.kind == ControlKind::Rectangle) {  // a box: its top and bottom edge
                    const QRect &r = item.rect;
                    across.push_back(QLine(r.left(), r.top(), r.left() + r.width(), r.top()));
                    across.push_back(QLine(r.left(), r.top() + r.height(), r.left() + r.width(), r.top() + r.height()));
                }
                if (item.kind != ControlKind::Line)
                    continue;
                const QLine l = item.line.y1() <= item.line.y2() ? item.line : QLine(item.line.p2(), item.line.p1());
                (l.y1() == l.y2() ? across : down).push_back(l);
            }
            auto closed = [&](const QLine &rule, int end) {
                for (const QLine &a : across) {
                    // A rule across meets it within a line's width, or the column rule crosses it just short of its end.
                    if (rule.x1() >= std::min(a.x1(), a.x2()) && rule.x1() <= std::max(a.x1(), a.x2()) &&
                        std::abs(a.y1() - end) <= 30)
                        return true;
                }
                for (const QLine &d : down) {
                    if (d != rule && d.x1() == rule.x1() && d.y1() <= end && d.y2() >= end)
                        return true;
                }
                return false;
            };
            for (const QLine &rule : down) {
                EXPECT_TRUE(closed(rule, rule.y1())) << form.name << " page " << p + 1 << ": the rule at x "
                                                     << rule.x1() << " from " << rule.y1() << " is open at the top";
                EXPECT_TRUE(closed(rule, rule.y2())) << form.name << " page " << p + 1 << ": the rule at x "
                                                     << rule.x1() << " to " << rule.y2() << " is open at the foot";
            }
        }
    }
}

// A paper smaller than the form, chosen in the dialog, is said so and nothing
// is printed; a paper that holds it prints the form on its own sheet.
TEST_F(PrintPath, APaperSmallerThanTheFormIsSaidAndNothingPrinted)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    const auto all = forms(2);
    const struct {
        int form;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        const char *printed;  // pdfinfo's page size, or null: nothing printed
    } cases[] = {
        {1, QPageSize::A4, QPageLayout::Portrait, nullptr},
        {1, QPageSize::Letter, QPageLayout::Portrait, nullptr},
        {2, QPageSize::A4, QPageLayout::Landscape, nullptr},
        {1, QPageSize::Legal, QPageLayout::Portrait, "612 x 936 pts"},
        {2, QPageSize::Legal, QPageLayout::Portrait, "936 x 612 pts"},  // turned back to the form's orientation
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString pdf = dir.filePath(QStringLiteral("case%1.pdf").arg(++n));
        (*msgs)->clear();
        const bool printed = printFromPreview(all[size_t(c.form)].doc, pdf, [&c](QPrinter &printer) {
            printer.setPageLayout(QPageLayout(QPageSize(c.paper), c.orientation, QMarginsF()));
        });
        EXPECT_EQ(printed, c.printed != nullptr) << n;
        EXPECT_EQ(QFile::exists(pdf), c.printed != nullptr) << n;
        if (c.printed) {
            EXPECT_TRUE((*msgs)->messages().empty()) << n;
            EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf}).contains(QLatin1String(c.printed))) << n;
            continue;
        }
        ASSERT_EQ((*msgs)->messages().size(), 1u) << n;
        const QString text = (*msgs)->texts().front();
        EXPECT_TRUE(text.contains(QLatin1String("lebih kecil dari kertas formulir ini (Folio 8,5 x 13 inci)")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QPageSize(c.paper).name())) << text.toStdString();
    }
}

}  // namespace
