// The attachment 2 print (head, totals, its list and page breaks), the
// printed invoice numbers of both attachments, and every printed text of
// both attachments inside its box and apart. The layouts' geometry is
// checked whole in test_layouts.cpp.

#include "AttachmentFixture.h"

#include "CReportKOVAQEL/AttachmentLists.h"
#include "Platform/report/Report.h"

using namespace ReportTest;
using namespace Platform::report;

namespace {

// Fixture for the attachment 2 print; its default period is month 5, not the month 3 the shared
// fixture uses.
class Lamp2Print : public ::ReportTest::ReportTest {
protected:
    // Counts the captured documents first, so that exactly one new document must appear for the
    // printed period of 2008; the check does not stop the test, which then reads the last captured
    // document.
    std::shared_ptr<const Document> print(int month = 5, int corr = 0)
    {
        const size_t before = capture->documents().size();
        clsReportSPT server;
        server.printRIXEQELLamp2(con, kNpwp, qint16(month), 2008, qint16(corr));
        EXPECT_EQ(capture->documents().size(), before + 1);
        return capture->documents().back();
    }
};

// One correction-2 sheet for 5/2008 and three invoices, of which only the two marked for
// attachment 2 are listed.
TEST_F(Lamp2Print, FillsTheHeadTotalsAndItsList)
{
    profile();
    // The three stored totals fill lblDPP, lblPPN and lblPPnBM; a negative amount prints in
    // parentheses, so -420000 becomes "(420.000)".
    attachmentSheet(con, "03", {"4200000", "-420000", "12000"}, 5, 2);
    Invoice credit;
    credit.lamp = 2;
    credit.month = 5;
    credit.kdp = 2;
    credit.kind = 2;
    credit.serial = QStringLiteral("001/RET");
    credit.dpp = -1500000;
    insertInvoice(con, credit);
    // Copied from the credit note so that period, correction and attachment match; only kind,
    // number, amount and the Null payment date differ, and that Null prints as an empty cell.
    Invoice standard = credit;
    standard.kind = 1;
    standard.serial = QStringLiteral("0700000001");
    standard.dpp = 2000000;
    standard.setorPPN = QVariant();
    insertInvoice(con, standard);
    Invoice partA = standard;  // attachment 1: not listed here
    partA.lamp = 1;
    insertInvoice(con, partA);

    const auto doc = print(5, 2);
    EXPECT_EQ(doc->title(), QStringLiteral("PPN KOVA QEL Lampiran 2"));
    const std::map<QString, QString> expected{
        {"NAMA_WP_PROFILE", "PT Pemungut Contoh"}, {"NPWP", "01.234.567.8-901.234"},
        {"lblPembetulan", "Pembetulan Ke-  2 ( Dua )"}, {"Y1", "0"}, {"Y2", "5"}, {"Y3", "0"}, {"Y4", "5"},
        {"Y5", "2"}, {"Y8", "8"}, {"lblMasa", "s.d."}, {"lblDPP", "4.200.000"}, {"lblPPN", "(420.000)"},
        {"lblPPnBM", "12.000"}};
    for (const auto &[control, text] : expected)
        EXPECT_EQ(textOf(*doc, control), text) << control.toStdString();
    const auto texts = doc->allTexts();
    // The free number "001/RET" sorts before the standard number in text order, so it is row 1.
    EXPECT_EQ(texts.value("SRII.No"), (QStringList{"1.", "2."}));
    EXPECT_EQ(texts.value("SRII.noseri"), (QStringList{"001/RET", "010.000-07.00000001"}));
    EXPECT_EQ(texts.value("SRII.dpp"), (QStringList{"(1.500.000)", "2.000.000"}));
    EXPECT_EQ(texts.value("SRII.tglsetorppn"), (QStringList{"20/03/2008", ""}));
    // The attachment 2 list has no billing-date column at all, not merely an empty one.
    EXPECT_FALSE(texts.contains("SRII.tgltagih"));
    EXPECT_EQ(doc->pageLayout().orientation(), QPageLayout::Landscape);
    // Margins are compared in twips, that is points times 20; the top of 367.5 is more than the
    // 360 of attachment 1.
    EXPECT_EQ(doc->pageLayout().margins(QPageLayout::Point) * 20, QMarginsF(400, 367.5, 360, 842.5));  // the top rule's ink 0.25 in from the edge
    EXPECT_TRUE((*msgs)->messages().empty()) << (*msgs)->texts().join('|').toStdString();
}

// Prints the same period twice: first with no rows, then after 50 rows are added, all of which
// must be listed in order.
TEST_F(Lamp2Print, LongListBreaksOverPagesAndEmptyListPrintsNoRow)
{
    profile();
    attachmentSheet(con, "03", {"0", "0", "0"}, 3);
    auto doc = print(3);
    EXPECT_EQ(doc->pageCount(), 1);
    EXPECT_TRUE(doc->allTexts().value("SRII.No").isEmpty());
    EXPECT_EQ(textOf(*doc, "lblDPP"), "0");

    insertInvoices(con, 50, 2, 0);
    doc = print(3);
    ASSERT_GE(doc->pageCount(), 3);
    QStringList expected;
    for (int k = 1; k <= 50; ++k)
        expected << QStringLiteral("%1.").arg(k);
    EXPECT_EQ(doc->allTexts().value("SRII.No"), expected);
    for (int p = 0; p < doc->pageCount(); ++p) {
        // Line68 closes the columns at the top of every page after the first, and Line69 closes
        // them at the foot of every page but the last; with three pages, Line68 is on pages 1 and
        // 2 and Line69 on pages 0 and 1.
        EXPECT_EQ(doc->items(p, "Line68").size(), p > 0 ? 1u : 0u) << p;
        EXPECT_EQ(doc->items(p, "Line69").size(), p + 1 < doc->pageCount() ? 1u : 0u) << p;
    }
    EXPECT_EQ(doc->texts(doc->pageCount() - 1).value("lblDPP"), QStringList{"0"});
}

// Kinds 1, 4, 41, 5 and 51 print as code, dot, branch, dash, the first two characters of a
// ten-character number, a dot and the other eight, so "010","000","0700000001" prints
// "010.000-07.00000001"; the other kinds print the number as stored, and a Null number prints
// empty.
TEST(AttachmentNumbers, InvoiceAndReplacedNumbersAsPrinted)
{
    const struct {
        QVariant kind, code, branch, serial;
        const char *expected;
    } numbers[] = {
        {1, "010", "000", "0700000001", "010.000-07.00000001"},
        {1, "010", "000", " 0700000001 ", "010.000-07.00000001"},  // ten characters without its blanks
        {1, "010", "000", "070000001", "010.000-070000001"},       // nine: as stored
        {41, "010", "001", "0700000002", "010.001-07.00000002"},
        {4, "010", "000", "0700000003", "010.000-07.00000003"},
        {5, "011", "000", "0700000004", "011.000-07.00000004"},
        {51, "011", "000", "0700000005", "011.000-07.00000005"},
        {2, "010", "000", "001/RET", "001/RET"},
        {3, "010", "000", "DOK-7", "DOK-7"},
        {42, "010", "000", "0700000006", "0700000006"},
        {52, "010", "000", "X 1", "X 1"},
        {QVariant(), QVariant(), "000", "0700000007", ".000-07.00000007"},  // values not set stand empty
        {1, "010", "000", QVariant(), ""},
    };
    for (const auto &n : numbers)
        EXPECT_EQ(ReportServer::invoiceNumberText(n.kind, n.code, n.branch, n.serial), n.expected) << n.expected;
    // A sixteen-character number splits 3+3+2+8, so "0100000700000001" prints
    // "010.000-07.00000001".
    const std::pair<QVariant, const char *> replaced[] = {
        {"0100000700000001", "010.000-07.00000001"},
        {"010.000-07.00000001", "010.000-07.00000001"},  // seventeen and more: as stored
        {"01000007000000012", "01000007000000012"},
        {"", ""},
        {QVariant(), ""},
    };
    for (const auto &[number, expected] : replaced)
        EXPECT_EQ(ReportServer::replacedNumberText(number), expected) << expected;
}

// Every printed text of the forms stands inside its box, and no two texts
// overlap (beyond a hairline), with the lists holding a row each.
TEST_F(Lamp2Print, FixedTextsInsideTheirBoxesAndApart)
{
    profile();
    attachmentSheet(con, "02", {"1", "1", "1", "1", "1", "1", "1", "1", "1"}, 3);
    attachmentSheet(con, "03", {"1", "1", "1"}, 3);
    // Each attachment gets a part A row and a part B row (trans 1 and 2), with a long partner name
    // that tests fitting.
    for (int lamp : {1, 2}) {
        Invoice i;
        i.lamp = lamp;
        i.kind = 51;
        i.replaced = QStringLiteral("0100000800000009");
        i.name = QStringLiteral("PT Rekanan Dengan Nama Yang Cukup Panjang Sekali Tbk");
        i.setorPPnBM = QStringLiteral("25/03/2008");
        insertInvoice(con, i);
        i.trans = 2;
        insertInvoice(con, i);
    }
    clsReportSPT server;
    server.printRIXEQELLamp1(con, kNpwp, 3, 2008, 0);
    server.printRIXEQELLamp2(con, kNpwp, 3, 2008, 0);
    // Two documents means one each, because each test starts with a fresh capture.
    ASSERT_EQ(capture->documents().size(), 2u);
    for (const auto &doc : capture->documents()) {
        std::vector<const PrintedItem *> texts;
        for (const PrintedItem &item : doc->pages().at(0).items) {
            EXPECT_TRUE(textFits(item)) << doc->title().toStdString() << ": " << item.text.toStdString();
            if (item.kind == ControlKind::Label || item.kind == ControlKind::TextField)
                texts.push_back(&item);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const QRect both = texts[i]->rect.intersected(texts[j]->rect);
                // Counts as an overlap only when the shared area exceeds 20 in both width and
                // height; a thinner sliver passes as a hairline.
                EXPECT_FALSE(both.width() > 20 && both.height() > 20)
                    << doc->title().toStdString() << ": " << texts[i]->name.toStdString() << "/"
                    << texts[i]->text.toStdString() << " and " << texts[j]->name.toStdString() << "/"
                    << texts[j]->text.toStdString();
            }
        }
    }
}

}  // namespace
