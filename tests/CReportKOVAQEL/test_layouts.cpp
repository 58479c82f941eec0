// The stored layouts of the main sheet and the notes list against the
// geometry of the printed forms: section heights, a sample of control
// rectangles and type, and every fixed text inside its box.

#include "ReportFixture.h"

#include "Platform/report/Report.h"

using namespace Platform::report;

namespace {

const ControlDef *find(const LayoutDef &layout, const QString &section, const QString &name)
{
    for (const SectionDef &s : layout.sections) {
        if (s.name != section)
            continue;
        for (const ControlDef &c : s.controls) {
            if (c.name == name)
                return &c;
        }
    }
    return nullptr;
}

TEST(ReportLayouts, SectionHeightsAsTheFormsGiveThem)
{
    const struct {
        const char *layout;
        std::vector<std::pair<QString, int>> sections;
    } cases[] = {
        {"RptZAVQEL", {{"PageHeader", 0}, {"Detail", 15960}, {"PageFooter", 0}}},
        {"RptDASKLamp", {{"PageHeader", 1410}, {"Detail", 480}, {"PageFooter", 0}}},
    };
    for (const auto &c : cases) {
        const auto layout = loadLayout(QStringLiteral(":/layouts/%1.xml").arg(QLatin1String(c.layout)));
        std::vector<std::pair<QString, int>> got;
        for (const SectionDef &s : layout->sections)
            got.emplace_back(s.name, s.height);
        EXPECT_EQ(got, c.sections) << c.layout;
    }
}

TEST(ReportLayouts, ControlRectanglesAndTypeAsTheFormsGiveThem)
{
    // -1: a measure the form leaves open.
    const struct {
        const char *layout, *section, *control;
        int x, y, w, h;
        double size;
        bool bold;
        Qt::Alignment align;
    } cases[] = {
        {"RptZAVQEL", "Detail", "lblNmPKP", 1605, 1905, 3765, 367, 8.5, false, Qt::AlignLeft},
        {"RptZAVQEL", "Detail", "lblTelp", 1605, 2940, 3765, 285, 8.5, false, Qt::AlignLeft},
        {"RptZAVQEL", "Detail", "Z1", 6435, 1920, 225, 225, 8.5, false, Qt::AlignHCenter},
        {"RptZAVQEL", "Detail", "Z15", 10620, 1920, 225, 225, 8.5, false, Qt::AlignHCenter},
        {"RptZAVQEL", "Detail", "Y2", 6680, 2295, 225, 240, 8.5, false, Qt::AlignHCenter},
        {"RptZAVQEL", "Detail", "Y3", 7410, 2295, 225, 240, 8.5, false, Qt::AlignHCenter},
        {"RptZAVQEL", "Detail", "Y8", 8805, 2295, 225, 225, 8.5, false, Qt::AlignHCenter},
        {"RptZAVQEL", "Detail", "lblPembetulan", 6990, 2655, 2775, 270, 8.5, false, Qt::AlignLeft},
        {"RptZAVQEL", "Detail", "lblJmlIA1Tot", 7860, 4710, 2175, 450, 8.5, false, Qt::AlignRight},
        {"RptZAVQEL", "Detail", "lblJmlIA2PPnBM", 7860, 5940, 2175, 285, 8.5, false, Qt::AlignRight},
        {"RptZAVQEL", "Detail", "lblJmlBTot", 7860, 8190, 2175, 285, 8.5, false, Qt::AlignRight},
        {"RptZAVQEL", "Detail", "lblChkLamp2", 2610, 9240, 270, 270, 12, true, Qt::AlignHCenter},
        {"RptZAVQEL", "Detail", "lblLmbSSPPPnBM", 4800, 9870, 750, 285, 9, false, Qt::AlignHCenter},
        {"RptZAVQEL", "Detail", "lblRpSSPPPN", 6630, 9585, 2175, 285, 9, false, Qt::AlignRight},
        {"RptZAVQEL", "Detail", "lblKetLamp3", 2940, 10260, 7942, 285, 9, false, Qt::AlignLeft},
        {"RptZAVQEL", "Detail", "lblKotaTanggal", 5385, 13335, 5532, 285, 9, false, Qt::AlignHCenter},
        {"RptZAVQEL", "Detail", "ChkPemungut", 165, 14400, 270, 270, 12, true, Qt::AlignHCenter},
        {"RptZAVQEL", "Detail", "lblNamaKuasa", 6735, 14475, 2100, 431, 9, false, Qt::AlignHCenter},
        {"RptZAVQEL", "Detail", "lblJabatanPengurus", 8850, 14895, 2025, 435, 9, false, Qt::AlignHCenter},
        {"RptDASKLamp", "PageHeader", "lblNama", 921, -1, 4110, -1, 8.5, false, Qt::AlignLeft},
        {"RptDASKLamp", "PageHeader", "lblNPWP", 6638, -1, -1, -1, 8.5, false, Qt::AlignLeft},
        {"RptDASKLamp", "Detail", "chkNote", -1, -1, 283, 284, 12, true, Qt::AlignHCenter},
        {"RptDASKLamp", "Detail", "KETERANGAN", 496, -1, 10016, 401, 9, false, Qt::AlignLeft},
    };
    for (const auto &c : cases) {
        const auto layout = loadLayout(QStringLiteral(":/layouts/%1.xml").arg(QLatin1String(c.layout)));
        const ControlDef *d = find(*layout, QLatin1String(c.section), QLatin1String(c.control));
        ASSERT_NE(d, nullptr) << c.control;
        const QRect r = d->rect;
        EXPECT_EQ((std::vector<int>{c.x < 0 ? -1 : r.x(), c.y < 0 ? -1 : r.y(), c.w < 0 ? -1 : r.width(),
                                    c.h < 0 ? -1 : r.height()}),
                  (std::vector<int>{c.x, c.y, c.w, c.h}))
            << c.control;
        EXPECT_EQ(d->font.size, c.size) << c.control;
        EXPECT_EQ(d->font.bold, c.bold) << c.control;
        EXPECT_EQ(d->alignment & Qt::AlignHorizontal_Mask, c.align) << c.control;
    }
    const auto main = loadLayout(QStringLiteral(":/layouts/RptZAVQEL.xml"));
    EXPECT_EQ(main->title, QStringLiteral("Formulir KOVA QEL"));
    EXPECT_EQ(loadLayout(QStringLiteral(":/layouts/RptDASKLamp.xml"))->title, QStringLiteral("LAMPIRAN PPN KOVA QEL"));
}

// Every text of the layouts stands inside its box, and no two texts overlap
// (beyond a hairline).
TEST(ReportLayouts, FixedTextsInsideTheirBoxesAndApart)
{
    for (const char *name : {"RptZAVQEL", "RptDASKLamp"}) {
        auto report = Report::create(QStringLiteral(":/layouts/%1.xml").arg(QLatin1String(name)));
        report->run();
        const auto &items = report->document()->pages().at(0).items;
        std::vector<const PrintedItem *> texts;
        for (const PrintedItem &item : items) {
            EXPECT_TRUE(textFits(item)) << name << ": " << item.text.toStdString();
            if (item.kind == ControlKind::Label || item.kind == ControlKind::TextField ||
                item.kind == ControlKind::CheckBox)
                texts.push_back(&item);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const QRect both = texts[i]->rect.intersected(texts[j]->rect);
                EXPECT_FALSE(both.width() > 20 && both.height() > 20)
                    << name << ": " << texts[i]->name.toStdString() << "/" << texts[i]->text.toStdString() << " and "
                    << texts[j]->name.toStdString() << "/" << texts[j]->text.toStdString();
            }
        }
    }
}

class ReportPageSetup : public ::ReportTest::ReportTest {};

// The page setup of the layouts: folio 8.5 x 13 in, portrait, left margin
// 1200 (sheet) and 800 (list), bottom 850, top and right 0, maximized; as
// printed 0.25 in from every edge: the top 0 as 360 twips and more where a
// rule's ink reaches above its place, the sheet moved left off the right edge.
TEST_F(ReportPageSetup, FolioPortraitWithTheLayoutsMargins)
{
    profile();
    mainSheet({});
    note(1, QStringLiteral("Satu"));
    note(2, QStringLiteral("Dua"));
    const auto docs = printMain();
    ASSERT_EQ(docs.size(), 2u);
    for (const auto &[doc, margins] :
         {std::pair{docs[1], QMarginsF(917.5, 372.5, 360, 837.5)}, {docs[0], QMarginsF(800, 360, 360, 850)}}) {
        const QPageLayout &page = doc->pageLayout();
        EXPECT_EQ(page.pageSize().sizePoints(), QSize(612, 936));
        EXPECT_EQ(page.orientation(), QPageLayout::Portrait);
        EXPECT_EQ(page.margins(QPageLayout::Point) * 20, margins);
        EXPECT_TRUE(doc->maximized());
    }
}

}  // namespace
