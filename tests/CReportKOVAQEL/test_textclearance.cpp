// The texts of the printed forms keep clear of the rules beside them, as
// the PDF that the print dialog writes has them: the words' boxes that
// pdftotext reads from the file against the rules the pages draw. Every
// text keeps one inner gap from the rules and box edges on its left and
// right, above and below it, and from the ":" beside it; the amounts,
// totals and list rows alike, end it before the rule on their right; and no
// printed text is clipped.

#include "AttachmentFixture.h"

#include "Platform/report/Report.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>

using namespace ReportTest;
using namespace Platform::report;

namespace {

// The one inner gap, in twips, that every printed text keeps: from the middle
// of a rule or a box edge on its left or right, above or below it, and from
// a ":" beside it on its line. It is the gap the list rows' amounts keep
// where they stand clear of their rules (41 and 42 twips in attachment 1
// part B and attachment 2).
constexpr double kGap = 40;

struct Word {
    QString text;
    QRectF box;  // twips from the top left corner of the paper
};

// The words of each page of a PDF file, by pdftotext's boxes.
std::vector<std::vector<Word>> wordsOf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    QXmlStreamReader xml(p.readAllStandardOutput());
    std::vector<std::vector<Word>> pages;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.emplace_back();
        } else if (xml.name() == QLatin1String("word") && !pages.empty()) {
            const auto a = xml.attributes();
            auto at = [&](const char *n) { return a.value(QLatin1String(n)).toDouble() * 20; };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            pages.back().push_back({xml.readElementText(), box});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return pages;
}

struct Rule {
    QLineF line;  // twips from the top left corner of the paper
    QRectF own;   // the box of a text whose border it is (a check or a digit box), else empty
    bool vertical() const { return line.x1() == line.x2(); }
};

// The rules a page draws: its lines and the borders of its boxes.
std::vector<Rule> rulesOf(const Document &doc, int page)
{
    const QPointF origin = doc.pageLayout().paintRect(QPageLayout::Point).topLeft() * 20;
    std::vector<Rule> rules;
    for (const PrintedItem &item : doc.pages().at(size_t(page)).items) {
        if (item.kind == ControlKind::Line) {
            rules.push_back({QLineF(item.line).translated(origin), {}});
        } else if (item.border) {
            const QRectF r = QRectF(item.rect).translated(origin);
            for (const QLineF &edge : {QLineF(r.topLeft(), r.topRight()), QLineF(r.bottomLeft(), r.bottomRight()),
                                       QLineF(r.topLeft(), r.bottomLeft()), QLineF(r.topRight(), r.bottomRight())})
                rules.push_back({edge, item.text.isEmpty() ? QRectF() : r});
        }
    }
    return rules;
}

// The middle half of a word's box: where its letters are inked whatever
// the line's ascent and descent.
QRectF core(const QRectF &box) { return box.adjusted(0, box.height() / 4, 0, -box.height() / 4); }

bool spans(double from, double to, double a, double b) { return std::max(from, a) < std::min(to, b); }

class TextClearance : public ::ReportTest::ReportTest {
protected:
    // A return whose amounts are as wide as a month's totals get: nine and
    // ten digits, negatives in parentheses; two notes, so that the notes
    // list prints too; a few invoices in each list.
    void wideReturn()
    {
        profile();
        mainSheet({{"JmlA11", "38500000"}, {"JmlA12", "1234567890"}, {"JmlA13", "1273067890"},
                   {"JmlA21", "-12345678"}, {"JmlA22", "987654321"}, {"JmlA23", "975308643"},
                   {"JmlB1", "38500000"}, {"JmlB2", "-38500000"}, {"JmlB3", "0"}, {"chkLamp1", "1"},
                   {"chkLamp2", "1"}, {"chkLamp2LmbrPPn", "12"}, {"chkLamp2RpPPn", "38500000"},
                   {"chkLamp2LmbrPPnBM", "3"}, {"chkLamp2RpPPnBM", "-1234567"}, {"OptKuasa", "1"},
                   {"OptPengurus", "1"}, {"TglSPT", "20/03/2008"}});
        note(1, QStringLiteral("Surat keterangan bebas pemungutan"));
        note(2, QStringLiteral("Daftar rincian penyerahan"));
        attachmentSheet(con, "02", {"38500000", "3850000", "-1234567", "123456789", "-12345678", "987654",
                                    "161956789", "-8495678", "-246913"});
        attachmentSheet(con, "03", {"385000000", "-38500000", "12345678"});
        int serial = 1;
        for (int lamp : {1, 2}) {
            for (int trans : (lamp == 1 ? std::vector<int>{1, 2} : std::vector<int>{0})) {
                for (const auto &[dpp, ppn, ppnbm] : {std::tuple{38500000LL, 3850000LL, 1234567LL},
                                                      {-123456789LL, -12345678LL, -987654LL}}) {
                    Invoice i;
                    i.lamp = lamp;
                    i.trans = trans;
                    i.serial = QStringLiteral("08%1").arg(serial++, 8, 10, QLatin1Char('0'));
                    i.dpp = dpp;
                    i.ppn = ppn;
                    i.ppnbm = ppnbm;
                    i.kind = 51;
                    i.replaced = QStringLiteral("0100000800000009");
                    i.setorPPnBM = QStringLiteral("25/03/2008");
                    insertInvoice(con, i);
                }
            }
        }
    }

    // The documents of the four forms, in the order they were shown: the
    // notes list, the main sheet, attachment 1, attachment 2.
    std::vector<std::shared_ptr<const Document>> printAll()
    {
        clsReportSPT server;
        server.printRIXEQEL(con, kNpwp, 3, 2008, 0);
        server.printRIXEQELLamp1(con, kNpwp, 3, 2008, 0);
        server.printRIXEQELLamp2(con, kNpwp, 3, 2008, 0);
        return capture->documents();
    }
};

// Each amount of the three sheets, the totals as the list rows, against the
// nearest rule on its right: the totals' boxes run from rule to rule.
TEST_F(TextClearance, AmountsEndTheInnerGapBeforeTheRuleOnTheirRight)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    wideReturn();
    const auto docs = printAll();
    ASSERT_EQ(docs.size(), 4u);
    EXPECT_TRUE((*msgs)->messages().empty()) << (*msgs)->texts().join('|').toStdString();
    const struct {
        const char *form;
        size_t doc;
        QStringList amounts;
    } forms[] = {
        {"main sheet", 1,
         {"lblJmlIA1PPN", "lblJmlIA1PPnBM", "lblJmlIA1Tot", "lblJmlIA2PPN", "lblJmlIA2PPnBM", "lblJmlIA2Tot",
          "lblJmlBPPN", "lblJmlBPPnBM", "lblJmlBTot", "lblRpSSPPPN", "lblRpSSPPPnBM"}},
        {"attachment 1", 2,
         {"lblJmlADPP", "lblJmlAPPN", "lblJmlAPPnBM", "lblJmlBDPP", "lblJmlBPPN", "lblJmlBPPnBM", "lblJmlABDPP",
          "lblJmlABPPN", "lblJmlABPPnBM", "SRIA.dpp", "SRIA.ppn", "SRIA.ppnbm", "SRIB.dpp", "SRIB.ppn",
          "SRIB.ppnbm"}},
        {"attachment 2", 3, {"lblDPP", "lblPPN", "lblPPnBM", "SRII.dpp", "SRII.ppn", "SRII.ppnbm"}},
    };
    QTemporaryDir dir;
    for (const auto &f : forms) {
        const Document &doc = *docs[f.doc];
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(f.doc));
        ASSERT_TRUE(doc.exportPdf(pdf));
        const auto words = wordsOf(pdf);
        ASSERT_EQ(int(words.size()), doc.pageCount()) << f.form;
        const QPointF origin = doc.pageLayout().paintRect(QPageLayout::Point).topLeft() * 20;
        for (const QString &name : f.amounts) {
            int seen = 0;
            for (int page = 0; page < doc.pageCount(); ++page) {
                const auto rules = rulesOf(doc, page);
                for (const PrintedItem *item : doc.items(page, name)) {
                    const QRectF box = QRectF(item->rect).translated(origin);
                    // The amount as printed: the word inside the control's box.
                    const Word *word = nullptr;
                    for (const Word &w : words[size_t(page)]) {
                        if (w.text == item->text && box.contains(w.box.center()))
                            word = &w;
                    }
                    ASSERT_NE(word, nullptr) << f.form << " " << name.toStdString() << " "
                                             << item->text.toStdString();
                    ++seen;
                    // The nearest rule on its right beside its letters.
                    double gap = 1e9;
                    for (const Rule &r : rules) {
                        if (r.vertical() && r.line.x1() > word->box.center().x() &&
                            spans(core(word->box).top(), core(word->box).bottom(), std::min(r.line.y1(), r.line.y2()),
                                  std::max(r.line.y1(), r.line.y2())))
                            gap = std::min(gap, r.line.x1() - word->box.right());
                    }
                    EXPECT_GE(gap, kGap - 0.5)
                        << f.form << ": " << name.toStdString() << " \"" << item->text.toStdString() << "\" on page "
                        << page + 1;
                }
            }
            EXPECT_GT(seen, 0) << f.form << ": " << name.toStdString();
        }
    }
}

// Every word of the four forms, the lists running over page breaks, against
// every rule and box edge of its page: the inner gap to a rule on its left or
// right, above or below it, and to a ":" beside it on its line. A mark in its
// own check box and a digit in its own box keep the gap to the box's left and
// right edges; their line is as high as the box. No printed text is clipped.
TEST_F(TextClearance, NoTextTouchesOrCrossesARuleAndNoneIsClipped)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    wideReturn();
    insertInvoices(con, 40, 1, 1, 100);  // part A over a page break
    insertInvoices(con, 40, 2, 0, 200);  // attachment 2 over a page break
    const auto docs = printAll();
    ASSERT_EQ(docs.size(), 4u);
    const char *forms[] = {"notes list", "main sheet", "attachment 1", "attachment 2"};
    QTemporaryDir dir;
    QStringList faults;
    for (size_t d = 0; d < docs.size(); ++d) {
        const Document &doc = *docs[d];
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(d));
        ASSERT_TRUE(doc.exportPdf(pdf));
        const auto words = wordsOf(pdf);
        ASSERT_EQ(int(words.size()), doc.pageCount()) << forms[d];
        for (int page = 0; page < doc.pageCount(); ++page) {
            for (const PrintedItem &item : doc.pages().at(size_t(page)).items) {
                if (!textFits(item))
                    faults << QStringLiteral("%1 page %2: %3 \"%4\" clipped")
                                  .arg(QLatin1String(forms[d])).arg(page + 1).arg(item.name, item.text);
            }
            const auto rules = rulesOf(doc, page);
            const auto &onPage = words[size_t(page)];
            for (const Word &w : onPage) {
                const QRectF letters = core(w.box);
                const QString at = QStringLiteral("%1 page %2: \"%3\" (%4 to %5, %6 to %7)")
                                       .arg(QLatin1String(forms[d])).arg(page + 1).arg(w.text)
                                       .arg(w.box.left()).arg(w.box.right()).arg(w.box.top()).arg(w.box.bottom());
                for (const Rule &r : rules) {
                    const double top = std::min(r.line.y1(), r.line.y2()), bottom = std::max(r.line.y1(), r.line.y2());
                    const double left = std::min(r.line.x1(), r.line.x2()), right = std::max(r.line.x1(), r.line.x2());
                    if (r.vertical()) {
                        const double x = r.line.x1();
                        if (!spans(letters.top(), letters.bottom(), top, bottom))
                            continue;
                        const double gap = x < w.box.center().x() ? w.box.left() - x : x - w.box.right();
                        if (gap < kGap - 0.5)
                            faults << at + QStringLiteral(" %1 twips from the rule at x %2").arg(gap).arg(x);
                    } else {
                        if (r.own.contains(w.box.center()))
                            continue;  // a mark or a digit in its own box
                        const double y = r.line.y1();
                        if (!spans(w.box.left(), w.box.right(), left, right))
                            continue;
                        const double gap = y < w.box.center().y() ? w.box.top() - y : y - w.box.bottom();
                        if (gap < kGap - 0.5)
                            faults << at + QStringLiteral(" %1 twips from the rule at y %2").arg(gap).arg(y);
                    }
                }
                for (const Word &colon : onPage) {
                    if (&colon == &w || colon.text != QLatin1String(":") ||
                        !spans(letters.top(), letters.bottom(), core(colon.box).top(), core(colon.box).bottom()))
                        continue;
                    const double gap = colon.box.center().x() > w.box.center().x() ? colon.box.left() - w.box.right()
                                                                                    : w.box.left() - colon.box.right();
                    if (gap < kGap - 0.5)
                        faults << at + QStringLiteral(" %1 twips from the \":\" at x %2").arg(gap).arg(colon.box.left());
                }
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
