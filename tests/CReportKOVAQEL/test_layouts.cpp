// The stored layouts against the printed forms: every layout whole against
// its reviewed list, every fixed text of the main sheet and the notes list
// inside its box, and the page setup.

#include "ReportFixture.h"

#include "LayoutList.h"
#include "Platform/report/Report.h"

#include <QDir>

using namespace Platform::report;

namespace {

// Every layout against its reviewed list (layoutlists/<layout>.txt): every
// section and every control with its rectangle, type, text and the rest of
// what makes the printed form, read as the program reads it.
TEST(ReportLayouts, EveryControlAsItsReviewedListHasIt)
{
    const QStringList layouts{"RptDASKLamp",   "RptLIRNQELL1", "RptLIRNQELL1A", "RptLIRNQELL1B",
                              "RptLIRNQELL2",  "RptLIRNQELL2A", "RptZAVQEL"};
    // A layout added to the library comes with its list.
    QStringList files;
    for (const QString &layoutName : layouts)
        files << layoutName + QLatin1String(".xml");
    EXPECT_EQ(QDir(QStringLiteral(":/layouts")).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name), files);
    for (const QString &layoutName : layouts) {
        const auto layout = loadLayout(QStringLiteral(":/layouts/%1.xml").arg(layoutName));
        EXPECT_EQ(layout->name, layoutName);
        const std::vector<LayoutList::Line> actual = LayoutList::linesOf(*layout);
        QString error;
        const QStringList listed =
            LayoutList::readList(QString::fromUtf8(ZEMBRA_LAYOUT_LISTS "/%1.txt").arg(layoutName), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        for (const std::string &difference : LayoutList::differences(layoutName, listed, actual))
            ADD_FAILURE() << difference;
    }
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
