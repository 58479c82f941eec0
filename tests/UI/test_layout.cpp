// The anchor layout: controls that follow the edges of a resizable window,
// and the window kept between its minimum and maximum sizes.

#include "UITestSupport.h"

#include "UI/forms/clsLayoutManager.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

using UITest::pump;

namespace {

// A resizable window laid out as the list windows do: a list that stretches,
// a button that follows the bottom-right corner and a label that stays.
class frmAnchorProbe : public Forms::Form {
public:
    frmAnchorProbe() : Form(QStringLiteral("frmAnchorProbe"))
    {
        design_.border = Forms::Border::Sizable;
        design_.maxButton = true;
        design_.width = 7500;
        design_.height = 6000;
        design_.caption = QStringLiteral("ANCHOR");
    }

    // Set before the window loads.
    qint16 minWidth = -1, minHeight = -1, maxWidth = -1, maxHeight = -1;
    bool mdiAdjustment = true;

    std::unique_ptr<clsLayoutManager> layout;
    QPointer<QTreeWidget> lvList;
    QPointer<QPushButton> cmdClose;
    QPointer<QLabel> lblTitle;

protected:
    void build(Forms::FormWindow *me) override
    {
        lblTitle = new QLabel(QStringLiteral("Daftar"), me);
        Forms::place(lblTitle, 150, 60, 1500, 240);
        // 300 twips from the right edge, 600 from the bottom edge.
        lvList = new QTreeWidget(me);
        Forms::place(lvList, 300, 300, 7500 - 300 - 300, 6000 - 300 - 600);
        cmdClose = new QPushButton(QStringLiteral("&Keluar"), me);
        Forms::place(cmdClose, 7500 - 1200 - 600, 6000 - 375 - 900, 1200, 375);
    }
    void Form_Load() override
    {
        layout = std::make_unique<clsLayoutManager>();
        layout->setMinimumWidth(minWidth);
        layout->setMinimumHeight(minHeight);
        layout->setMaximumWidth(maxWidth);
        layout->setMaximumHeight(maxHeight);
        setWidth(7500);
        setHeight(6000);
        layout->setForm(this);
        layout->setMDIAdjustment(mdiAdjustment);
        layout->Add(this, lvList, true, true, true, true);
        layout->Add(this, cmdClose, false, false, false, false);
        layout->Add(this, lblTitle, true, true, false, false);
    }
    void Form_Unload(bool &) override { layout.reset(); }
};

class LayoutTest : public UITest::MdiHostTest {
protected:
    LayoutTest() : MdiHostTest(1000, 800) {}
    void TearDown() override
    {
        probe.reset();
        MdiHostTest::TearDown();
    }
    frmAnchorProbe &open(std::function<void(frmAnchorProbe &)> setUp = {})
    {
        probe = std::make_unique<frmAnchorProbe>();
        if (setUp)
            setUp(*probe);
        probe->Show();
        pump();
        return *probe;
    }
    void resize(frmAnchorProbe &f, double width, double height)
    {
        f.setWidth(width);
        f.setHeight(height);
        pump();
    }
    // Distances of a control to the window's right and bottom edges.
    static double rightMargin(frmAnchorProbe &f, QWidget *w)
    {
        return f.Width() - Forms::leftOf(w) - Forms::widthOf(w);
    }
    static double bottomMargin(frmAnchorProbe &f, QWidget *w)
    {
        return f.Height() - Forms::topOf(w) - Forms::heightOf(w);
    }

    std::unique_ptr<frmAnchorProbe> probe;
};

TEST_F(LayoutTest, ControlsFollowTheEdgesTheirAnchorsName)
{
    frmAnchorProbe &f = open();
    ASSERT_EQ(f.layout->controls().size(), 3u);
    const clsControl &list = *f.layout->controls()[0];
    EXPECT_EQ(list.Right(), 300);
    EXPECT_EQ(list.Bottom(), 600);
    EXPECT_EQ(list.Left(), 300);
    EXPECT_EQ(list.Top(), 300);
    const double listWidth = Forms::widthOf(f.lvList), listHeight = Forms::heightOf(f.lvList);
    const QRect button = f.cmdClose->geometry();
    const QRect label = f.lblTitle->geometry();

    // Made larger by its frame, as the user drags it.
    f.frame()->resize(f.frame()->width() + 100, f.frame()->height() + 100);
    pump();
    EXPECT_EQ(f.Width(), 9000);
    EXPECT_EQ(f.Height(), 7500);
    // The list stretches and keeps its margins.
    EXPECT_EQ(Forms::widthOf(f.lvList), listWidth + 1500);
    EXPECT_EQ(Forms::heightOf(f.lvList), listHeight + 1500);
    EXPECT_EQ(rightMargin(f, f.lvList), 300);
    EXPECT_EQ(bottomMargin(f, f.lvList), 600);
    EXPECT_EQ(Forms::leftOf(f.lvList), 300);
    // The button moves with the bottom-right corner and keeps its size.
    EXPECT_EQ(f.cmdClose->geometry(), button.translated(100, 100));
    // The label never moves.
    EXPECT_EQ(f.lblTitle->geometry(), label);

    // Narrower than the list's left and right margin: the list keeps its
    // last width; the button still follows.
    resize(f, 450, 7500);
    EXPECT_EQ(f.Width(), 450);
    EXPECT_EQ(Forms::widthOf(f.lvList), listWidth + 1500);
    EXPECT_EQ(rightMargin(f, f.cmdClose), 600);
}

TEST_F(LayoutTest, MdiAdjustmentRecordsTheMeasuredMargins)
{
    std::vector<std::pair<int, int>> margins;
    for (bool adjust : {false, true}) {
        frmAnchorProbe &f = open([adjust](frmAnchorProbe &p) { p.mdiAdjustment = adjust; });
        for (const auto &c : f.layout->controls())
            margins.emplace_back(c->Right(), c->Bottom());
        probe.reset();
        pump();
    }
    ASSERT_EQ(margins.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(margins[i], margins[i + 3]);
}

TEST_F(LayoutTest, WithoutLimitsTheWindowKeepsAnySize)
{
    frmAnchorProbe &f = open();
    for (auto [w, h] : {std::pair<double, double>{3000, 2250}, {12000, 9000}}) {
        resize(f, w, h);
        area->setActiveSubWindow(nullptr);
        area->setActiveSubWindow(static_cast<QMdiSubWindow *>(f.frame()));
        pump();
        EXPECT_EQ(f.Width(), w);
        EXPECT_EQ(f.Height(), h);
    }
}

TEST_F(LayoutTest, TheWindowIsKeptBetweenItsMinimumAndMaximumSize)
{
    frmAnchorProbe &f = open([](frmAnchorProbe &p) {
        p.minWidth = 9000;
        p.minHeight = 4500;
        p.maxWidth = 15000;
        p.maxHeight = 7500;
    });
    // Handing the window over sets it to its minimum size at once; the
    // controls, added after, keep the margins they have at that size.
    EXPECT_EQ(f.Width(), 9000);
    EXPECT_EQ(f.Height(), 4500);
    const double listRight = rightMargin(f, f.lvList), listBottom = bottomMargin(f, f.lvList);
    const double buttonRight = rightMargin(f, f.cmdClose), buttonBottom = bottomMargin(f, f.cmdClose);
    EXPECT_EQ(f.layout->controls()[0]->Right(), listRight);
    EXPECT_EQ(f.layout->controls()[0]->Bottom(), listBottom);

    struct Case {
        double width, height, expectedWidth, expectedHeight;
    };
    for (const Case &c : {Case{8000, 6000, 9000, 6000}, Case{9750, 3000, 9750, 4500}, Case{16500, 9000, 15000, 7500},
                          Case{12000, 6750, 12000, 6750}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        resize(f, c.width, c.height);
        EXPECT_EQ(f.Width(), c.expectedWidth);
        EXPECT_EQ(f.Height(), c.expectedHeight);
        // The controls are laid out for the size the window keeps.
        EXPECT_EQ(rightMargin(f, f.lvList), listRight);
        EXPECT_EQ(bottomMargin(f, f.lvList), listBottom);
        EXPECT_EQ(rightMargin(f, f.cmdClose), buttonRight);
        EXPECT_EQ(bottomMargin(f, f.cmdClose), buttonBottom);
    }
}

TEST_F(LayoutTest, ActivationBringsTheWindowBackWithinItsLimits)
{
    frmAnchorProbe &f = open();
    f.layout->setMinimumWidth(10500);
    f.layout->setMaximumHeight(5250);
    EXPECT_EQ(f.Width(), 7500);  // nothing until the window is activated
    area->setActiveSubWindow(nullptr);
    area->setActiveSubWindow(static_cast<QMdiSubWindow *>(f.frame()));
    pump();
    EXPECT_EQ(f.Width(), 10500);
    EXPECT_EQ(f.Height(), 5250);
    EXPECT_EQ(rightMargin(f, f.lvList), 300);
    EXPECT_EQ(bottomMargin(f, f.lvList), 600);

    // A maximised window keeps its size.
    auto *sub = static_cast<QMdiSubWindow *>(f.frame());
    sub->showMaximized();
    pump();
    const QSize maximised = sub->size();
    f.layout->setMinimumWidth(30000);
    area->setActiveSubWindow(nullptr);
    area->setActiveSubWindow(sub);
    pump();
    EXPECT_EQ(sub->size(), maximised);
}

}  // namespace
