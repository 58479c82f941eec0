// The attachment 2 print (head, totals, its list and page breaks), the
// printed invoice numbers of both attachments, and the attachment layouts'
// geometry against the forms: section heights, a sample of control
// rectangles and type, every fixed text inside its box and apart.

#include "AttachmentFixture.h"

#include "CReportKOVAQEL/AttachmentLists.h"
#include "Platform/report/Report.h"

using namespace ReportTest;
using namespace Platform::report;

namespace {

class Lamp2Print : public ::ReportTest::ReportTest {
protected:
    std::shared_ptr<const Document> print(int month = 5, int corr = 0)
    {
        const size_t before = capture->documents().size();
        clsReportSPT server;
        server.printRIXEQELLamp2(con, kNpwp, qint16(month), 2008, qint16(corr));
        EXPECT_EQ(capture->documents().size(), before + 1);
        return capture->documents().back();
    }
};

TEST_F(Lamp2Print, FillsTheHeadTotalsAndItsList)
{
    profile();
    attachmentSheet(con, "03", {"4200000", "-420000", "12000"}, 5, 2);
    Invoice credit;
    credit.lamp = 2;
    credit.month = 5;
    credit.kdp = 2;
    credit.kind = 2;
    credit.serial = QStringLiteral("001/RET");
    credit.dpp = -1500000;
    insertInvoice(con, credit);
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
    EXPECT_EQ(texts.value("SRII.No"), (QStringList{"1.", "2."}));
    EXPECT_EQ(texts.value("SRII.noseri"), (QStringList{"001/RET", "010.000-07.00000001"}));
    EXPECT_EQ(texts.value("SRII.dpp"), (QStringList{"(1.500.000)", "2.000.000"}));
    EXPECT_EQ(texts.value("SRII.tglsetorppn"), (QStringList{"20/03/2008", ""}));
    EXPECT_FALSE(texts.contains("SRII.tgltagih"));
    EXPECT_EQ(doc->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(doc->pageLayout().margins(QPageLayout::Point) * 20, QMarginsF(400, 367.5, 360, 842.5));  // the top rule's ink 0.25 in from the edge
    EXPECT_TRUE((*msgs)->messages().empty()) << (*msgs)->texts().join('|').toStdString();
}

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
        EXPECT_EQ(doc->items(p, "Line68").size(), p > 0 ? 1u : 0u) << p;
        EXPECT_EQ(doc->items(p, "Line69").size(), p + 1 < doc->pageCount() ? 1u : 0u) << p;
    }
    EXPECT_EQ(doc->texts(doc->pageCount() - 1).value("lblDPP"), QStringList{"0"});
}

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

const ControlDef *find(const LayoutDef &layout, const QString &section, const QString &name)
{
    for (const SectionDef &s : layout.sections) {
        for (const ControlDef &c : s.controls) {
            if (s.name == section && c.name == name)
                return &c;
        }
    }
    return nullptr;
}

std::shared_ptr<const LayoutDef> layoutOf(const char *name)
{
    return loadLayout(QStringLiteral(":/layouts/%1.xml").arg(QLatin1String(name)));
}

TEST(AttachmentLayouts, SectionHeightsAsTheFormsGiveThem)
{
    const struct {
        const char *layout;
        std::vector<std::pair<QString, int>> sections;
    } cases[] = {
        {"RptLIRNQELL1",
         {{"PageHeader", 15}, {"GroupHeader1", 4545}, {"GroupHeader2", 1290}, {"GroupHeader4", 1305}, {"Detail", 0},
          {"GroupFooter4", 0}, {"GroupFooter2", 0}, {"GroupFooter1", 0}, {"PageFooter", 285}}},
        {"RptLIRNQELL1A", {{"PageHeader", 0}, {"Detail", 510}, {"PageFooter", 0}}},
        {"RptLIRNQELL1B", {{"PageHeader", 0}, {"Detail", 510}, {"PageFooter", 0}}},
        {"RptLIRNQELL2",
         {{"PageHeader", 0}, {"GroupHeader1", 4125}, {"GroupHeader2", 840}, {"Detail", 0}, {"GroupFooter2", 0},
          {"GroupFooter1", 0}, {"PageFooter", 300}}},
        {"RptLIRNQELL2A", {{"PageHeader", 0}, {"Detail", 574}, {"PageFooter", 0}}},
    };
    for (const auto &c : cases) {
        std::vector<std::pair<QString, int>> got;
        const auto layout = layoutOf(c.layout);
        for (const SectionDef &s : layout->sections)
            got.emplace_back(s.name, s.height);
        EXPECT_EQ(got, c.sections) << c.layout;
    }
    EXPECT_EQ(layoutOf("RptLIRNQELL1")->title, QStringLiteral("PPN KOVA QEL Lampiran 1"));
    EXPECT_EQ(layoutOf("RptLIRNQELL2")->title, QStringLiteral("PPN KOVA QEL Lampiran 2"));
}

TEST(AttachmentLayouts, ControlRectanglesAndTypeAsTheFormsGiveThem)
{
    const Qt::Alignment L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;
    const struct {
        const char *layout, *section, *control;
        int x, y, w, h;
        double size;
        bool bold;
        Qt::Alignment align;
    } cases[] = {
        {"RptLIRNQELL1", "GroupHeader1", "Label1", 2268, 142, 11480, 283, 14.5, true, C},
        {"RptLIRNQELL1", "GroupHeader1", "Label2", 2268, 567, 11480, 425, 13, true, C},
        {"RptLIRNQELL1", "GroupHeader1", "Label6", 14173, 992, 1843, 1134, 24, true, C},
        {"RptLIRNQELL1", "GroupHeader1", "Label243", 0, 1701, 2268, 425, 7, false, C},
        {"RptLIRNQELL1", "GroupHeader1", "Image1", 425, 142, 1418, 1275, 8.5, false, L},
        {"RptLIRNQELL1", "GroupHeader1", "NAMA_WP_PROFILE", 1843, 2551, 10204, 284, 8.5, false, L},
        {"RptLIRNQELL1", "GroupHeader1", "NPWP", 1843, 2976, 2692, 284, 8.5, false, L},
        {"RptLIRNQELL1", "GroupHeader1", "Y1", 6898, 1417, 259, 237, 8.5, false, C},
        {"RptLIRNQELL1", "GroupHeader1", "Y8", 9213, 1417, 212, 237, 8.5, false, C},
        {"RptLIRNQELL1", "GroupHeader1", "lblPembetulan", 5953, 1677, 3496, 284, 8.5, false, C},
        {"RptLIRNQELL1", "GroupHeader1", "Label360", 142, 4205, 6874, 283, 8.5, false, L},
        {"RptLIRNQELL1", "GroupHeader2", "SRIA", 0, 0, 16605, 420, 8.5, false, L},
        {"RptLIRNQELL1", "GroupHeader2", "Image2", 3661, 520, 378, 236, 8.5, false, L},
        {"RptLIRNQELL1", "GroupHeader2", "lblJmlAPPN", 10488, 520, 1418, 283, 8.5, false, R},
        {"RptLIRNQELL1", "GroupHeader2", "Label392", 142, 969, 6590, 283, 8.5, true, L},
        {"RptLIRNQELL1", "GroupHeader4", "SRIB", 0, 0, 16606, 423, 8.5, false, L},
        {"RptLIRNQELL1", "GroupHeader4", "lblJmlBDPP", 9075, 567, -1, 283, 8.5, false, R},
        {"RptLIRNQELL1", "GroupHeader4", "Label364", 142, 898, 5669, 283, 8.5, true, L},
        {"RptLIRNQELL1", "PageFooter", "Label390", 0, 0, 1134, 283, 9, false, L},
        {"RptLIRNQELL1A", "Detail", "No", 30, 0, 660, 510, 7, false, R},
        {"RptLIRNQELL1A", "Detail", "tanggal", 6675, 0, 792, 510, 7, false, C},
        {"RptLIRNQELL1A", "Detail", "tglsetorppnbm", 15570, 0, 990, 510, 7, false, R},
        {"RptLIRNQELL1B", "Detail", "NAMA_PARTNER", 750, 0, 2208, 505, 7, false, L},
        {"RptLIRNQELL1B", "Detail", "tgltagih", 13335, 0, 1110, 510, 7, false, R},
        {"RptLIRNQELL2", "GroupHeader1", "Y2", 7190, 1417, 225, 240, 8.5, false, C},
        {"RptLIRNQELL2", "GroupHeader1", "lblMasa", 7410, 1400, 425, 284, 8.5, false, C},
        {"RptLIRNQELL2", "GroupHeader1", "Y7", 8970, 1417, 225, 240, 8.5, false, C},
        {"RptLIRNQELL2", "GroupHeader1", "lblPembetulan", 5953, 1724, 3496, 284, 8.5, false, C},
        {"RptLIRNQELL2", "GroupHeader2", "SRII", 0, 0, 16654, 402, 8.5, false, L},
        {"RptLIRNQELL2", "GroupHeader2", "lblPPnBM", 13039, 496, 1418, 284, 8.5, false, R},
        {"RptLIRNQELL2A", "Detail", "NAMA_PARTNER", 720, 0, 2657, 574, 7, false, L},
        {"RptLIRNQELL2A", "Detail", "nofpdiganti", 8655, 0, 1519, 570, 7, false, C},
        {"RptLIRNQELL2A", "Detail", "ppn", 11685, 0, 1335, 570, 7, false, R},
    };
    for (const auto &c : cases) {
        const auto layout = layoutOf(c.layout);
        const ControlDef *d = find(*layout, QLatin1String(c.section), QLatin1String(c.control));
        ASSERT_NE(d, nullptr) << c.control;
        const QRect r = d->rect;
        EXPECT_EQ((std::vector<int>{r.x(), r.y(), c.w < 0 ? -1 : r.width(), r.height()}),
                  (std::vector<int>{c.x, c.y, c.w, c.h}))
            << c.layout << " " << c.control;
        EXPECT_EQ(d->font.size, c.size) << c.control;
        EXPECT_EQ(d->font.bold, c.bold) << c.control;
        EXPECT_EQ(d->alignment & Qt::AlignHorizontal_Mask, c.align) << c.control;
    }
    // The column rules of the lists.
    auto rules = [](const char *layout) {
        std::vector<int> xs;
        const auto def = layoutOf(layout);
        for (const ControlDef &c : def->sections.at(1).controls) {
            if (c.kind == ControlKind::Line)
                xs.push_back(c.line.x1());
        }
        return xs;
    };
    EXPECT_EQ(rules("RptLIRNQELL1A"),
              (std::vector<int>{0, 705, 2970, 4650, 6645, 7500, 9071, 10488, 11906, 13323, 14445, 15510, 16583}));
    EXPECT_EQ(rules("RptLIRNQELL2A"),
              (std::vector<int>{0, 690, 3405, 5385, 7650, 8607, 10200, 11622, 13035, 14457, 15520, 16583}));
}

// Every printed text of the forms stands inside its box, and no two texts
// overlap (beyond a hairline), with the lists holding a row each.
TEST_F(Lamp2Print, FixedTextsInsideTheirBoxesAndApart)
{
    profile();
    attachmentSheet(con, "02", {"1", "1", "1", "1", "1", "1", "1", "1", "1"}, 3);
    attachmentSheet(con, "03", {"1", "1", "1"}, 3);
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
                EXPECT_FALSE(both.width() > 20 && both.height() > 20)
                    << doc->title().toStdString() << ": " << texts[i]->name.toStdString() << "/"
                    << texts[i]->text.toStdString() << " and " << texts[j]->name.toStdString() << "/"
                    << texts[j]->text.toStdString();
            }
        }
    }
}

}  // namespace
