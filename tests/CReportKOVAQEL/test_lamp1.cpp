// The attachment 1 print: the head and totals by control name, the lists of
// parts A and B (their rows, order, numbering, invoice numbers and empty
// cells), page breaks with the rules that close the columns, the page and the
// PDF. The layouts' geometry is checked whole in test_layouts.cpp.

#include "AttachmentFixture.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CReportKOVAQEL/RptLIRNQELL.h"
#include "Platform/report/Report.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace ReportTest;
using namespace Platform::report;

namespace {

const QStringList kTotals{"1500000", "150000", "0", "2000000", "-200000", "0", "3500000", "-50000", "0"};

class Lamp1Print : public ::ReportTest::ReportTest {
protected:
    std::shared_ptr<const Document> print(int month = 3, int corr = 0)
    {
        const size_t before = capture->documents().size();
        clsReportSPT server;
        server.printRIXEQELLamp1(con, kNpwp, qint16(month), 2008, qint16(corr));
        EXPECT_EQ(capture->documents().size(), before + 1);
        return capture->documents().back();
    }
};

TEST_F(Lamp1Print, FillsTheHeadAndTheStoredTotals)
{
    profile();
    attachmentSheet(con, "02", kTotals);
    const auto doc = print();
    EXPECT_EQ(doc->title(), QStringLiteral("PPN KOVA QEL Lampiran 1"));
    const std::map<QString, QString> expected{
        {"NAMA_WP_PROFILE", "PT Pemungut Contoh"}, {"NPWP", "01.234.567.8-901.234"},
        {"lblPembetulan", "Pembetulan Ke-  0 ( Nol )"},
        {"Y1", "0"}, {"Y2", "3"}, {"Y3", "0"}, {"Y4", "3"}, {"Y5", "2"}, {"Y6", "0"}, {"Y7", "0"}, {"Y8", "8"},
        {"lblJmlADPP", "1.500.000"}, {"lblJmlAPPN", "150.000"}, {"lblJmlAPPnBM", "0"},
        {"lblJmlBDPP", "2.000.000"}, {"lblJmlBPPN", "(200.000)"}, {"lblJmlBPPnBM", "0"},
        {"lblJmlABDPP", "3.500.000"}, {"lblJmlABPPN", "(50.000)"}, {"lblJmlABPPnBM", "0"},
        {"lblMasa", "s.d."}, {"Label390", "D.9.0.71.06"}};
    for (const auto &[control, text] : expected)
        EXPECT_EQ(textOf(*doc, control), text) << control.toStdString();
    // Both lists empty: the head, the totals and row C on one landscape folio page.
    ASSERT_EQ(doc->pageCount(), 1);
    EXPECT_TRUE(doc->allTexts().value("SRIA.No").isEmpty());
    EXPECT_EQ(doc->pageLayout().pageSize().sizePoints(), QSize(612, 936));
    EXPECT_EQ(doc->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(doc->pageLayout().margins(QPageLayout::Point) * 20, QMarginsF(400, 360, 360, 850));  // the top 0 printed 0.25 in from the edge
    EXPECT_TRUE(doc->maximized());
    EXPECT_TRUE((*msgs)->messages().empty()) << (*msgs)->texts().join('|').toStdString();
}

TEST_F(Lamp1Print, ListsPartsAAndBEachNumberedFromOneInNumberOrder)
{
    profile();
    attachmentSheet(con, "02", kTotals, 3, 1);
    struct Row {
        const char *serial;
        int trans, kdp, flagSN, sptFlag, month, lamp;
        bool listed;
    } rows[] = {
        {"0800000030", 1, 0, 0, 0, 3, 1, true},   // an earlier correction's version, never superseded
        {"0800000010", 1, 1, 0, 0, 3, 1, true},   // the correction's own version
        {"0800000020", 1, 0, 1, 0, 3, 1, false},  // superseded in the printed correction
        {"0800000040", 1, 2, 0, 0, 3, 1, false},  // a later correction
        {"0800000050", 1, 1, 0, 1, 3, 1, false},  // deletion marker
        {"0800000060", 1, 1, 0, 0, 4, 1, false},  // another month
        {"0800000070", 1, 1, 0, 0, 3, 2, false},  // attachment 2
        {"001/RET", 1, 1, 0, 0, 3, 1, true},      // a free number comes first in text order
        {"0800000015", 2, 1, 0, 0, 3, 1, true},   // part B
        {"0800000005", 2, 0, 2, 0, 3, 1, true},   // superseded only after the printed correction
    };
    for (const Row &r : rows) {
        Invoice i;
        i.serial = QString::fromLatin1(r.serial);
        i.trans = r.trans;
        i.kdp = r.kdp;
        i.flagSN = r.flagSN;
        i.sptFlag = r.sptFlag;
        i.month = r.month;
        i.lamp = r.lamp;
        i.kind = r.serial[0] == '0' && r.serial[1] == '0' ? 2 : 1;
        insertInvoice(con, i);
    }
    const auto texts = print(3, 1)->allTexts();
    EXPECT_EQ(texts.value("SRIA.No"), (QStringList{"1.", "2.", "3."}));
    EXPECT_EQ(texts.value("SRIA.noseri"),
              (QStringList{"001/RET", "010.000-08.00000010", "010.000-08.00000030"}));
    EXPECT_EQ(texts.value("SRIB.No"), (QStringList{"1.", "2."}));
    EXPECT_EQ(texts.value("SRIB.noseri"), (QStringList{"010.000-08.00000005", "010.000-08.00000015"}));
    EXPECT_EQ(texts.value("SRIA.NAMA_PARTNER").value(0), "CV Mitra Usaha");
    EXPECT_EQ(texts.value("SRIA.npwp").value(0), "02.123.456.7-890.123");
    EXPECT_EQ(texts.value("SRIA.tanggal").value(0), "10/03/2008");
    EXPECT_EQ(texts.value("SRIA.dpp").value(0), "1.000.000");
    EXPECT_EQ(texts.value("SRIA.ppn").value(0), "100.000");
    EXPECT_EQ(texts.value("SRIA.tgltagih").value(0), "15/03/2008");
    EXPECT_EQ(texts.value("SRIA.tglsetorppn").value(0), "20/03/2008");
    EXPECT_EQ(texts.value("SRIA.tglsetorppnbm").value(0), "");
    EXPECT_TRUE((*msgs)->messages().empty());
}

// A Null in any cell prints that cell empty; the row and the rows after it
// still print, each once.
TEST_F(Lamp1Print, NullCellsPrintEmptyAndTheListGoesOn)
{
    profile();
    attachmentSheet(con, "02", kTotals);
    Invoice blank;
    blank.serial = QStringLiteral("0800000001");
    for (QVariant *v : {&blank.name, &blank.partner, &blank.code, &blank.date, &blank.dpp, &blank.ppn, &blank.ppnbm,
                        &blank.tagih, &blank.setorPPN, &blank.setorPPnBM})
        *v = QVariant();
    insertInvoice(con, blank);
    Invoice freeNumber;  // a free-number kind without its number
    freeNumber.kind = 3;
    freeNumber.serial = QVariant();
    insertInvoice(con, freeNumber);
    Invoice last;
    last.serial = QStringLiteral("0800000002");
    insertInvoice(con, last);

    const auto texts = print()->allTexts();
    EXPECT_EQ(texts.value("SRIA.No"), (QStringList{"1.", "2.", "3."}));  // Null sorts first
    EXPECT_EQ(texts.value("SRIA.noseri"), (QStringList{"", ".000-08.00000001", "010.000-08.00000002"}));
    for (const char *cell : {"NAMA_PARTNER", "npwp", "tanggal", "dpp", "ppn", "ppnbm", "tgltagih", "tglsetorppn"})
        EXPECT_EQ(texts.value(QStringLiteral("SRIA.") + cell).value(1), "") << cell;
    EXPECT_EQ(texts.value("SRIA.NAMA_PARTNER").value(2), "CV Mitra Usaha");
    EXPECT_EQ(texts.value("SRIA.dpp").value(2), "1.000.000");
    EXPECT_TRUE((*msgs)->messages().empty()) << (*msgs)->texts().join('|').toStdString();
}

// A long list runs over several pages: every row once and in order, the
// rule at the foot of every page that goes on and at the top of every page
// after the first, the form code on every page.
TEST_F(Lamp1Print, LongListsBreakOverPagesWithTheirColumnsClosed)
{
    profile();
    attachmentSheet(con, "02", kTotals);
    insertInvoices(con, 40, 1, 1);
    insertInvoices(con, 25, 1, 2, 100);
    const auto doc = print();
    ASSERT_GE(doc->pageCount(), 4);
    QStringList numbers;
    for (int p = 0; p < doc->pageCount(); ++p) {
        numbers += doc->texts(p).value("SRIA.No");
        EXPECT_EQ(doc->items(p, "Line68").size(), p > 0 ? 1u : 0u) << p;
        EXPECT_EQ(doc->items(p, "Line69").size(), p + 1 < doc->pageCount() ? 1u : 0u) << p;
        EXPECT_EQ(doc->texts(p).value("Label390"), QStringList{"D.9.0.71.06"}) << p;
        for (const PrintedItem &item : doc->pages()[p].items)
            EXPECT_TRUE(textFits(item)) << item.name.toStdString() << " " << item.text.toStdString();
    }
    QStringList expected;
    for (int k = 1; k <= 40; ++k)
        expected << QStringLiteral("%1.").arg(k);
    EXPECT_EQ(numbers, expected);
    const QStringList b = doc->allTexts().value("SRIB.NAMA_PARTNER");
    ASSERT_EQ(b.size(), 25);
    EXPECT_EQ(b.front(), "PT Rekanan Nomor 100");
    EXPECT_EQ(b.back(), "PT Rekanan Nomor 124");
    // The head once, on the first page; the totals after the lists, on the last.
    EXPECT_EQ(doc->texts(0).value("NAMA_WP_PROFILE"), QStringList{"PT Pemungut Contoh"});
    EXPECT_EQ(doc->allTexts().value("NAMA_WP_PROFILE").size(), 1);
    EXPECT_EQ(doc->texts(doc->pageCount() - 1).value("lblJmlABDPP"), QStringList{"3.500.000"});
}

TEST_F(Lamp1Print, MissingProfileAndSheetCostOneMessageEach)
{
    Invoice i;
    insertInvoice(con, i);
    const auto doc = print();
    EXPECT_EQ(textOf(*doc, "NAMA_WP_PROFILE"), "");
    EXPECT_EQ(textOf(*doc, "NPWP"), "");
    for (const char *total : {"lblJmlADPP", "lblJmlBPPN", "lblJmlABPPnBM"})
        EXPECT_EQ(textOf(*doc, total), "0") << total;
    EXPECT_EQ(textOf(*doc, "Y8"), "8");
    EXPECT_EQ(doc->allTexts().value("SRIA.No"), QStringList{"1."});  // the lists read the arguments' return
    EXPECT_EQ((*msgs)->messages().size(), 2u + 9u) << (*msgs)->texts().join('|').toStdString();
}

// Each form runs its lists with its own print's context: the form of one
// period lists that period's rows whatever was made or run after it.
TEST_F(Lamp1Print, EachFormListsTheRowsOfItsOwnContext)
{
    Invoice march;
    march.name = QStringLiteral("Maret");
    insertInvoice(con, march);
    Invoice april = march;
    april.month = 4;
    april.name = QStringLiteral("April");
    insertInvoice(con, april);
    auto lib = std::make_shared<ClsKOVAQEL>();
    auto context = [&](qint16 month) {
        auto ctx = std::make_shared<CetakContext>();
        *ctx = CetakContext{lib, month, 2008, 0, kNpwp, QString(), con};
        return CetakContextPtr(ctx);
    };
    const auto first = ReportServer::createAttachment1(context(3));
    const auto second = ReportServer::createAttachment1(context(4));
    second->run();
    first->run();
    EXPECT_EQ(first->document()->allTexts().value("SRIA.NAMA_PARTNER"), QStringList{"Maret"});
    EXPECT_EQ(second->document()->allTexts().value("SRIA.NAMA_PARTNER"), QStringList{"April"});
}

TEST_F(Lamp1Print, PdfHoldsTheValuesOnALandscapeFolioPage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    profile();
    attachmentSheet(con, "02", kTotals);
    Invoice i;
    i.kind = 51;
    i.replaced = QStringLiteral("0100000800000009");
    insertInvoice(con, i);
    const auto doc = print();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lampiran1.pdf"));
    ASSERT_TRUE(doc->exportPdf(pdf));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QLatin1String("936 x 612 pts")));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString body = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *value : {"LAMPIRAN 1", "FORMULIR", "PT Pemungut Contoh", "01.234.567.8-901.234",
                              "0 ( Nol )", "CV Mitra Usaha", "010.000-08.00000001",
                              "010.000-08.00000009", "(200.000)", "3.500.000", "D.9.0.71.06"})
        EXPECT_TRUE(body.contains(QLatin1String(value))) << value;
}

}  // namespace
