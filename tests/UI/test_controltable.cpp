// The control table: each row made as its kind in its parent, in row order,
// named, placed in twips and styled; the help numbers given by name.

#include "UITestSupport.h"

#include "Platform/Regional.h"
#include "UI/forms/ControlTable.h"

#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

using namespace Forms;

TEST(ControlTable, EachRowIsMadeNamedPlacedAndStyled)
{
    // Each row gives a name, an array index (-1 for none), a kind, the left, top, width and height
    // in twips, a maximum length, a text, flags and, optionally, a help number and a tooltip.
    const ControlRow rows[] = {
        {"txtBox", 0, Kind::Box, 150, 300, 1500, 315, 5, "ab", Right, 77},
        {"txtBox", 1, Kind::Locked, 150, 600, 1500, 315, 0, "", Suffixed | NoTab},
        {"", -1, Kind::Label, 150, 930, 1200, 255, 0, "Nama", Required},
        {"cmdGo", -1, Kind::Button, 1500, 1500, 1140, 375, 0, "&Go", Inactive | ParentFont, 78, "Goes"},
        {"dtDay", -1, Kind::Date, 0, 0, 1200, 315, 0, "", Calendar | Hidden},
        {"dtMonth", -1, Kind::Date, 0, 0, 1200, 315, 0, " MM - yyyy", Bold | Disabled},
        {"fraBox", -1, Kind::Frame, 120, 600, 4350, 1200, 0, "", Plain},
        {"optOne", -1, Kind::Option, 120, 1900, 1500, 315, 0, "&One", Plain},
        {"fraFlat", -1, Kind::Frame, 120, 600, 4350, 1200, 0, "", Flat},
        {"lvSorted", -1, Kind::List, 120, 2300, 4350, 1200, 0, "", Plain},
        {"lvPlain", -1, Kind::List, 120, 2300, 4350, 1200, 0, "", PlainHeader},
    };
    QWidget parent;
    parent.setFont(Forms::font(QStringLiteral("Verdana"), 12));
    const QFont plain = Forms::font(QStringLiteral("Tahoma"), 8.25);
    // Controls take the plain font passed here unless they are flagged ParentFont; cmdGo keeps the
    // parent's Verdana 12.
    const std::vector<QWidget *> made = makeControls(rows, &parent, &plain);
    ASSERT_EQ(made.size(), 11u);
    QStringList names;
    for (QWidget *w : made)
        names << w->objectName();
    // An index-0 row without Suffixed is named "txtBox(0)", while index 1 with Suffixed becomes
    // "txtBox1"; the label with no name stays unnamed.
    EXPECT_EQ(names, QStringList({"txtBox(0)", "txtBox1", "", "cmdGo", "dtDay", "dtMonth", "fraBox", "optOne", "fraFlat",
                                  "lvSorted", "lvPlain"}));

    auto *box = qobject_cast<QLineEdit *>(made[0]);
    ASSERT_TRUE(box);
    // Twips map to pixels at 15 per pixel: the row's 150, 300, 1500 and 315 give 10, 20, 100 and
    // 21.
    EXPECT_EQ(box->geometry(), QRect(10, 20, 100, 21));
    EXPECT_EQ(std::make_tuple(box->text(), box->maxLength(), box->isReadOnly()),
              std::make_tuple(QStringLiteral("ab"), 5, false));
    EXPECT_EQ(box->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(box->font(), plain);
    auto *locked = qobject_cast<QLineEdit *>(made[1]);
    ASSERT_TRUE(locked);
    EXPECT_TRUE(locked->isReadOnly());
    // The NoTab flag leaves the box reachable by click only, outside the tab order.
    EXPECT_EQ(locked->focusPolicy(), Qt::ClickFocus);

    // The star of a required field stands 30 twips after its caption's text.
    auto *caption = qobject_cast<QLabel *>(made[2]);
    ASSERT_TRUE(caption);
    QLabel *star = nullptr;
    // The star is a direct child of the parent rather than of the caption, so it is found by its
    // text; the last match wins.
    for (QLabel *l : parent.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        star = l->text() == QLatin1String("*") ? l : star;
    ASSERT_TRUE(star);
    // right() + 1 is the first pixel after the caption, and the 30-twip gap adds 30 / 15 = 2
    // pixels to it.
    EXPECT_EQ(star->geometry().topLeft(), QPoint(caption->geometry().right() + 1 + 2, caption->y()));
    EXPECT_TRUE(star->font().bold());
    EXPECT_EQ(star->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    EXPECT_FALSE(made[3]->isEnabled());
    EXPECT_EQ(made[3]->font(), parent.font());  // no font of its own
    EXPECT_EQ(made[3]->toolTip(), QStringLiteral("Goes"));
    EXPECT_TRUE(made[0]->toolTip().isEmpty());
    auto *day = qobject_cast<QDateEdit *>(made[4]);
    auto *month = qobject_cast<QDateEdit *>(made[5]);
    ASSERT_TRUE(day && month);
    // Calendar gives the short-date format with a popup; a row with its own text uses that text as
    // the format and has no popup.
    EXPECT_EQ(std::make_tuple(day->displayFormat(), day->calendarPopup(), day->isHidden()),
              std::make_tuple(Platform::Regional::kShortDate, true, true));
    EXPECT_EQ(std::make_tuple(month->displayFormat(), month->calendarPopup(), month->isEnabled()),
              std::make_tuple(QStringLiteral(" MM - yyyy"), false, false));
    EXPECT_TRUE(month->font().bold());
    auto *frame = qobject_cast<QFrame *>(made[6]);
    ASSERT_TRUE(frame);
    // A Plain frame is drawn as a sunken box, and a Flat one as a box with a plain shadow.
    EXPECT_EQ(std::make_tuple(frame->frameShape(), frame->frameShadow()), std::make_tuple(QFrame::Box, QFrame::Sunken));
    auto *option = qobject_cast<QRadioButton *>(made[7]);
    ASSERT_TRUE(option);
    EXPECT_EQ(option->text(), QStringLiteral("&One"));
    auto *flat = qobject_cast<QFrame *>(made[8]);
    ASSERT_TRUE(flat);
    EXPECT_EQ(std::make_tuple(flat->frameShape(), flat->frameShadow()), std::make_tuple(QFrame::Box, QFrame::Plain));
    // A list's header takes clicks and holds its columns in place; with
    // PlainHeader it keeps the tree view's own: no clicks, columns movable.
    auto *sorted = qobject_cast<QTreeWidget *>(made[9]);
    auto *plainHeader = qobject_cast<QTreeWidget *>(made[10]);
    ASSERT_TRUE(sorted && plainHeader);
    EXPECT_EQ(std::make_tuple(sorted->header()->sectionsClickable(), sorted->header()->sectionsMovable()),
              std::make_tuple(true, false));
    EXPECT_EQ(std::make_tuple(plainHeader->header()->sectionsClickable(), plainHeader->header()->sectionsMovable()),
              std::make_tuple(false, true));
    for (QTreeWidget *list : {sorted, plainHeader})
        EXPECT_EQ(std::make_tuple(list->rootIsDecorated(), list->selectionMode()),
                  std::make_tuple(false, QAbstractItemView::SingleSelection));

    // Help numbers are found by the controls' names. The locked box has no number in its row and
    // so reads as 0.
    setHelpContexts(rows, &parent);
    EXPECT_EQ(std::make_tuple(helpContextOf(made[0]), helpContextOf(made[1]), helpContextOf(made[3])),
              std::make_tuple(77L, 0L, 78L));
}

// A control array's members are bound by its name and each index, the index
// written as the rows write it.
TEST(ControlTable, AControlArrayIsBoundByItsRowsNames)
{
    // The Suffixed rows are named txtRef0 and txtRef1; the Plain ones are named txtFld(0) and
    // txtFld(1).
    const ControlRow rows[] = {
        {"txtRef", 0, Kind::Box, 0, 0, 900, 315, 0, "", Suffixed},
        {"txtRef", 1, Kind::Box, 0, 400, 900, 315, 0, "", Suffixed},
        {"txtFld", 0, Kind::Box, 0, 800, 900, 315, 0, "", Plain},
        {"txtFld", 1, Kind::Box, 0, 1200, 900, 315, 0, "", Plain},
    };
    QWidget parent;
    const std::vector<QWidget *> made = makeControls(rows, &parent);
    std::array<QPointer<QLineEdit>, 2> txtRef, txtFld;
    // The macro binds by the array variable's own name. The explicit call gives the name and the
    // flag that says how the index is written.
    FORMS_BIND_ARRAY(&parent, txtRef);
    Forms::bind(&parent, txtFld, "txtFld", Plain);
    // Each array slot must hold the very widget made for its row, in row order.
    EXPECT_EQ(std::make_tuple(txtRef[0].data(), txtRef[1].data(), txtFld[0].data(), txtFld[1].data()),
              std::make_tuple(made[0], made[1], made[2], made[3]));
}

}  // namespace
