// The forms framework, through a small window of its own inside a main
// window with an MDI area.

#include "UITestSupport.h"

#include "Platform/HelpWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>

using UITest::pump;

namespace {

// A form whose counters record each event the tests provoke; the counters and flags are fields of
// the frmProbe object, not of its window, so they keep their values across Unload and a later
// Show.
class frmProbe : public Forms::Form {
public:
    // The design size is in the same units that build() passes to Forms::place.
    frmProbe() : Form(QStringLiteral("frmProbe"))
    {
        design_.width = 6000;
        design_.height = 4000;
        design_.caption = QStringLiteral("PROBE");
    }

    // Members outlive the window.
    int loads = 0;
    // `changes` and `lastChange` are set by txtName's textChanged handler, which fires for text
    // set in code as well as typed.
    int changes = 0;
    int validations = 0;
    int goClicks = 0;
    int closeClicks = 0;
    int unloadAsks = 0;
    // Read by Form_QueryUnload each time the window is asked to close, so a test can flip it
    // between two closes.
    bool refuseUnload = false;
    // These two flags are read only by build(), so they take effect at the next load: a test sets
    // them before open() or between an Unload and the next Show.
    bool withDefaultButton = false;
    bool withPicker = false;
    QString lastChange;

    // The controls belong to the window and are deleted with it on Unload; QPointer turns null
    // then, which the first test checks.
    QPointer<QLineEdit> txtName;
    QPointer<QLineEdit> txtCode;  // refuses "bad" when left
    QPointer<QLineEdit> txtUpper;
    QPointer<Forms::MaskedBox> mskDate;
    QPointer<QPushButton> cmdGo;
    QPointer<QPushButton> cmdClose;
    QPointer<QCheckBox> chkSend;
    QPointer<QRadioButton> optPrint;
    QPointer<QDateEdit> dtDay;

protected:
    // Runs at each load and makes every control anew, so the QPointer members point at new widgets
    // after a reload. The handlers below are attached to controls already made above.
    void build(Forms::FormWindow *me) override
    {
        txtName = new QLineEdit(me);
        Forms::place(txtName, 120, 120, 3000, 315);
        txtCode = new QLineEdit(me);
        Forms::place(txtCode, 120, 540, 3000, 315);
        txtUpper = new QLineEdit(me);
        Forms::place(txtUpper, 120, 960, 3000, 315);
        mskDate = new Forms::MaskedBox(me);
        mskDate->setMask(QStringLiteral("##/##/####"));
        Forms::place(mskDate, 120, 1380, 3000, 315);
        cmdGo = new QPushButton(QStringLiteral("&Go"), me);
        Forms::place(cmdGo, 120, 1800, 1200, 375);
        cmdClose = new QPushButton(QStringLiteral("&Keluar"), me);
        Forms::place(cmdClose, 1500, 1800, 1200, 375);
        chkSend = new QCheckBox(QStringLiteral("Kirim"), me);
        Forms::place(chkSend, 120, 2280, 1200, 285);
        optPrint = new QRadioButton(QStringLiteral("Cetak"), me);
        Forms::place(optPrint, 120, 2640, 1200, 285);

        // Without `withPicker`, dtDay stays null; only the date picker test sets it.
        if (withPicker) {
            dtDay = new QDateEdit(QDate(2026, 1, 15), me);
            dtDay->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            Forms::place(dtDay, 3300, 120, 1800, 315);
        }
        // Both kinds of box select their text on entry, as the click test shows; only the plain
        // box refuses an apostrophe, since txtUpper takes one.
        box(txtName);
        box(txtCode);
        box(txtUpper, Forms::RuledBox);
        box(mskDate, Forms::RuledBox);
        connect(txtName, &QLineEdit::textChanged, this, [this](const QString &t) {
            ++changes;
            lastChange = t;
        });
        // Runs when the focus is about to leave txtCode or a validating button is clicked; a
        // cancel keeps the focus in the box and drops the click.
        onValidate(txtCode, [this](bool &cancel) {
            ++validations;
            cancel = txtCode->text() == QLatin1String("bad");
        });
        // The handler gets the key by reference: subtracting 32 turns an ASCII lower-case letter
        // into its capital ('a', 97, becomes 'A', 65), and 0 drops the key, so typing "ab1c'"
        // gives "ABC'".
        onKeyPress(txtUpper, [](int &key) {
            if (key >= 'a' && key <= 'z')
                key -= 32;  // turned to capitals
            else if (key >= '0' && key <= '9')
                key = 0;  // refused
        });
        onClick(cmdGo, [this] { ++goClicks; });
        onClick(cmdClose, [this] { ++closeClicks; });
        // cmdClose skips the leaving check, so its click runs even while txtCode holds "bad".
        setCausesValidation(cmdClose, false);
        if (withDefaultButton)
            setDefaultButton(cmdGo);
    }
    // Runs at each load; 1012 is the topic for F1 on any control without its own, and 1053 is
    // txtCode's own.
    void Form_Load() override
    {
        ++loads;
        HelpContextID = 1012;
        Forms::setHelpContext(txtCode, 1053);
    }
    // Sets `cancel` from refuseUnload; the second argument is not used.
    void Form_QueryUnload(bool &cancel, int) override
    {
        ++unloadAsks;
        cancel = refuseUnload;
    }
};

// A window whose button hands a failure to refuse(): its controls by the
// index a failure names, 0 the box on the first tab page, 1 the box on the
// second.
class frmRefusing : public Forms::Form {
public:
    frmRefusing() : Form(QStringLiteral("frmRefusing"))
    {
        design_.width = 6000;
        design_.height = 4000;
    }
    // `toTell` is what the save button hands to refuse(); `refused` keeps refuse()'s answer.
    Platform::Outcome toTell;
    bool refused = false;

    QPointer<QTabWidget> tabs;
    QPointer<QLineEdit> txtFirst;
    QPointer<QLineEdit> txtSecond;
    QPointer<QPushButton> cmdSave;

protected:
    void build(Forms::FormWindow *me) override
    {
        tabs = new QTabWidget(me);
        Forms::place(tabs, 120, 120, 5000, 2000);
        // The pages are made without a parent; addTab puts them into the tab widget, and the two
        // boxes are children of the pages rather than placed with Forms::place.
        auto *first = new QWidget;
        auto *second = new QWidget;
        tabs->addTab(first, QStringLiteral("Satu"));
        tabs->addTab(second, QStringLiteral("Dua"));
        txtFirst = new QLineEdit(QStringLiteral("satu"), first);
        txtSecond = new QLineEdit(QStringLiteral("dua"), second);
        cmdSave = new QPushButton(QStringLiteral("&Simpan"), me);
        Forms::place(cmdSave, 120, 2400, 1200, 375);
        box(txtFirst);
        box(txtSecond);
        onClick(cmdSave, [this] { refused = refuse(toTell); });
    }
    // Index 0 is txtFirst and 1 txtSecond; any other index gives nullptr.
    QWidget *control(int index) const override
    {
        switch (index) {
        case 0: return txtFirst;
        case 1: return txtSecond;
        default: return nullptr;
        }
    }
};

// A main window of 900 by 700 with an MDI area; the fixture owns the probe so a test can set its
// flags before the first load.
class FormsTest : public UITest::MdiHostTest {
protected:
    FormsTest() : MdiHostTest(900, 700) {}
    // The probe, and with it any window it still has, goes before the host is torn down.
    void TearDown() override
    {
        probe.reset();
        MdiHostTest::TearDown();
    }
    // A probe is made only if the test has not made one, so flags set beforehand survive; Show
    // loads the window or brings it forward, and the host is activated and events pumped so focus
    // and painting have happened before the test acts.
    frmProbe &open()
    {
        if (!probe)
            probe = std::make_unique<frmProbe>();
        probe->Show();
        UITest::activate(host.get());
        pump();
        return *probe;
    }
    // A fatal failure here ends this helper only; the calling test goes on after it.
    void focus(QWidget *w)
    {
        w->setFocus(Qt::OtherFocusReason);
        pump(1);
        ASSERT_TRUE(w->hasFocus());
    }

    std::unique_ptr<frmProbe> probe;
};

TEST_F(FormsTest, EachLoadMakesTheControlsAsDesignedAndTheMembersStay)
{
    frmProbe &f = open();
    ASSERT_TRUE(f.isLoaded());
    EXPECT_EQ(f.Caption(), QStringLiteral("PROBE"));
    EXPECT_EQ(f.frame()->parentWidget(), area->viewport());
    f.txtName->setText(QStringLiteral("PT Sentosa"));
    f.Tag = QStringLiteral("period");
    EXPECT_TRUE(f.Unload());
    pump();
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(f.txtName);  // the window and its controls are gone
    // Unload also clears Tag, while the counters, being plain fields, stay.
    EXPECT_TRUE(f.Tag.isEmpty());

    f.Show();
    pump();
    EXPECT_EQ(f.loads, 2);
    EXPECT_TRUE(f.txtName->text().isEmpty());
    EXPECT_EQ(f.changes, 1);  // counted by the first window
}

TEST_F(FormsTest, ShowingAnOpenWindowBringsItToTheFrontWithoutLoadingIt)
{
    frmProbe &f = open();
    f.Show();
    // A second and a third Show on a loaded window neither reload it nor leave it behind another
    // sub-window.
    f.Show();
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(area->activeSubWindow(), f.frame());
}

TEST_F(FormsTest, SettingABoxInCodeRunsItsChangeHandlingAtOnce)
{
    frmProbe &f = open();
    f.txtName->setText(QStringLiteral("abc"));
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(f.lastChange, QStringLiteral("abc"));
}

TEST_F(FormsTest, EnterMovesOnAndEnteringABoxSelectsItsText)
{
    frmProbe &f = open();
    f.txtCode->setText(QStringLiteral("X-17"));
    focus(f.txtName);
    // Return in a box moves to the next control in tab order, and entering txtCode selects all its
    // text.
    QTest::keyClick(f.txtName, Qt::Key_Return);
    pump(1);
    EXPECT_TRUE(f.txtCode->hasFocus());
    EXPECT_EQ(f.txtCode->selectedText(), QStringLiteral("X-17"));
    EXPECT_EQ(f.goClicks, 0);  // the box moves on; the default button waits
}

TEST_F(FormsTest, EnterOnAButtonClicksItAndElsewhereTheDefaultButton)
{
    // Made here so withDefaultButton is set before open() builds the window.
    probe = std::make_unique<frmProbe>();
    probe->withDefaultButton = true;
    frmProbe &f = open();
    focus(f.cmdClose);
    QTest::keyClick(f.cmdClose, Qt::Key_Return);
    EXPECT_EQ(f.closeClicks, 1);
    EXPECT_EQ(f.goClicks, 0);

    // With a default button, Enter in a box runs it instead of moving on.
    focus(f.txtName);
    QTest::keyClick(f.txtName, Qt::Key_Return);
    EXPECT_EQ(f.goClicks, 1);
    EXPECT_TRUE(f.txtName->hasFocus());
}

// A check box or an option holds a choice: Enter on it moves on, or runs the
// default button, and leaves it as it was.
TEST_F(FormsTest, EnterOnACheckBoxOrAnOptionMovesOnOrRunsTheDefaultButtonWithoutTickingIt)
{
    frmProbe &f = open();
    // Return on chkSend moves on to optPrint, and keypad Enter on optPrint moves the focus off it;
    // neither ticks, and with no default button nothing is clicked.
    focus(f.chkSend);
    QTest::keyClick(f.chkSend, Qt::Key_Return);
    pump(1);
    EXPECT_FALSE(f.chkSend->isChecked());
    EXPECT_TRUE(f.optPrint->hasFocus());
    QTest::keyClick(f.optPrint, Qt::Key_Enter, Qt::KeypadModifier);
    pump(1);
    EXPECT_FALSE(f.optPrint->isChecked());
    EXPECT_FALSE(f.optPrint->hasFocus());
    EXPECT_EQ(f.goClicks + f.closeClicks, 0);
    // Space still ticks.
    focus(f.chkSend);
    QTest::keyClick(f.chkSend, Qt::Key_Space);
    EXPECT_TRUE(f.chkSend->isChecked());
    f.Unload();
    pump();

    // Set after the Unload, so the next open() builds a window with a default button; f.chkSend
    // and f.optPrint then name the new controls.
    probe->withDefaultButton = true;
    open();
    for (QAbstractButton *choice : std::initializer_list<QAbstractButton *>{f.chkSend, f.optPrint}) {
        const int before = f.goClicks;
        focus(choice);
        QTest::keyClick(choice, Qt::Key_Return);
        pump(1);
        EXPECT_EQ(f.goClicks, before + 1) << choice->text().toStdString();
        EXPECT_FALSE(choice->isChecked()) << choice->text().toStdString();
        EXPECT_TRUE(choice->hasFocus()) << choice->text().toStdString();
    }
}

TEST_F(FormsTest, TheApostropheIsRefusedTypedAndPasted)
{
    frmProbe &f = open();
    focus(f.txtName);
    // Typed keys lose the apostrophe, and so does pasted text, while setText keeps it.
    QTest::keyClicks(f.txtName, QStringLiteral("O'Neil"));
    EXPECT_EQ(f.txtName->text(), QStringLiteral("ONeil"));

    QApplication::clipboard()->setText(QStringLiteral(" d'Arc's"));
    QTest::keyClick(f.txtName, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.txtName->text(), QStringLiteral("ONeil dArcs"));

    // Code may still store such a text (a value read from the database).
    f.txtName->setText(QStringLiteral("Jum'at"));
    EXPECT_EQ(f.txtName->text(), QStringLiteral("Jum'at"));
}

TEST_F(FormsTest, AKeyHandlerCanDropOrReplaceAKey)
{
    frmProbe &f = open();
    focus(f.txtUpper);
    QTest::keyClicks(f.txtUpper, QStringLiteral("ab1c'"));
    EXPECT_EQ(f.txtUpper->text(), QStringLiteral("ABC'"));  // no apostrophe rule on this box
}

TEST_F(FormsTest, TheLeavingCheckKeepsTheFocusAndStopsTheClickOfAButton)
{
    frmProbe &f = open();
    f.txtCode->setText(QStringLiteral("bad"));
    focus(f.txtCode);

    // Tab out of "bad" runs the check once and the focus stays in the box.
    QTest::keyClick(f.txtCode, Qt::Key_Tab);
    pump(1);
    EXPECT_TRUE(f.txtCode->hasFocus());
    EXPECT_EQ(f.validations, 1);

    // A mouse click on a validating button runs the check again and, refused, drops the click;
    // click() in code is checked the same way.
    QTest::mouseClick(f.cmdGo, Qt::LeftButton);
    pump(1);
    EXPECT_EQ(f.goClicks, 0);
    EXPECT_EQ(f.validations, 2);
    EXPECT_TRUE(f.txtCode->hasFocus());

    f.cmdGo->click();  // as a key or code would click it
    EXPECT_EQ(f.goClicks, 0);
    EXPECT_EQ(f.validations, 3);

    // A button that causes no validation runs at once.
    QTest::mouseClick(f.cmdClose, Qt::LeftButton);
    pump(1);
    EXPECT_EQ(f.closeClicks, 1);
    EXPECT_EQ(f.validations, 3);

    // With "good" the check passes, the click runs and the focus moves to the button.
    f.txtCode->setText(QStringLiteral("good"));
    focus(f.txtCode);
    QTest::mouseClick(f.cmdGo, Qt::LeftButton);
    pump(1);
    EXPECT_EQ(f.goClicks, 1);
    EXPECT_EQ(f.validations, 4);
    EXPECT_TRUE(f.cmdGo->hasFocus());
}

TEST_F(FormsTest, AClickIntoABoxThatSelectsOnEntryThenTypingReplacesItsText)
{
    frmProbe &f = open();
    struct Case {
        const char *what;
        QLineEdit *box;
        QString before;
        bool atEnd;  // clicked right of the text, else at its start
        QString typed;
        QString after;  // as shown
    };
    const Case cases[] = {
        {"an amount clicked right of its 0", f.txtName, "0", true, "10000000", "10000000"},
        {"a name clicked at its start", f.txtName, "PT Lama", false, "PT Baru", "PT Baru"},
        {"an empty date mask", f.mskDate, "", true, "05012027", "05/01/2027"},
        {"a filled date mask", f.mskDate, "01022005", false, "05012027", "05/01/2027"},
        {"a box of its own typing rule", f.txtUpper, "ABC", true, "xyz", "XYZ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.box->setText(c.before);
        // Each click comes from cmdGo, so the box is entered afresh and selects all its text;
        // typing then replaces it wherever the click landed, and the mask adds its separators:
        // "05012027" shows "05/01/2027".
        focus(f.cmdGo);
        const QPoint at(c.atEnd ? c.box->width() - 4 : 4, c.box->height() / 2);
        QTest::mouseClick(c.box, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(c.box->hasFocus());
        QTest::keyClicks(c.box, c.typed);
        EXPECT_EQ(c.box->displayText(), c.after);
    }
    // A click into the box that has the focus puts the caret, as ever.
    QTest::mouseClick(f.txtUpper, Qt::LeftButton, Qt::NoModifier, QPoint(f.txtUpper->width() - 4, 5));
    QTest::keyClicks(f.txtUpper, QStringLiteral("q"));
    EXPECT_EQ(f.txtUpper->text(), QStringLiteral("XYZQ"));
}

TEST_F(FormsTest, AClickIntoAPartOfADatePickerThenTypingGivesTheTypedDate)
{
    probe = std::make_unique<frmProbe>();
    probe->withPicker = true;
    frmProbe &f = open();
    auto *text = f.dtDay->findChild<QLineEdit *>();
    ASSERT_TRUE(text);
    // A click that puts the caret before the character at `index`.
    auto clickAt = [&](int index) {
        const int y = text->height() / 2;
        int x = 0;
        while (x < text->width() && text->cursorPositionAt(QPoint(x, y)) < index)
            ++x;
        QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(x + 1, y));
    };
    struct Case {
        const char *what;
        int index;  // the character clicked
        QString typed;
        QDate date;
    };
    // The cases build on one another: each starts from the date the case before left, so in
    // "28/02/2028" index 4 is the month's second digit and typing "11" keeps day 28 and year 2028.
    const Case cases[] = {
        {"the day's second digit, the whole date typed", 1, "05/01/2027", QDate(2027, 1, 5)},
        {"the day's first digit", 0, "28/02/2028", QDate(2028, 2, 28)},
        {"the month", 4, "11", QDate(2028, 11, 28)},
        {"the year", 8, "2031", QDate(2031, 11, 28)},
        {"a day of one digit and its separator", 0, "7/3/2032", QDate(2032, 3, 7)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        focus(f.cmdGo);
        clickAt(c.index);
        ASSERT_TRUE(f.dtDay->hasFocus());
        QTest::keyClicks(f.dtDay, c.typed);  // the keys go to the focused picker
        EXPECT_EQ(f.dtDay->date(), c.date) << text->text().toStdString();
    }
}

TEST_F(FormsTest, TheMaskedBoxShowsPromptsAndGivesTheTypedCharacters)
{
    frmProbe &f = open();
    // An empty mask shows its prompt characters while ClipText gives only what was typed, here
    // nothing.
    EXPECT_EQ(f.mskDate->Text(), QStringLiteral("__/__/____"));
    EXPECT_TRUE(f.mskDate->ClipText().isEmpty());
    focus(f.mskDate);
    f.mskDate->home(false);
    QTest::keyClicks(f.mskDate, QStringLiteral("0102200"));
    EXPECT_EQ(f.mskDate->Text(), QStringLiteral("01/02/200_"));
    EXPECT_EQ(f.mskDate->ClipText(), QStringLiteral("0102200"));
    f.mskDate->setText(QStringLiteral("01022005"));  // entered as if typed
    EXPECT_EQ(f.mskDate->Text(), QStringLiteral("01/02/2005"));
    EXPECT_EQ(f.mskDate->ClipText(), QStringLiteral("01022005"));

    Forms::MaskedBox serial;
    // The five ? places take the letters ABCDE and the # places the digits, with the hyphens added
    // by the mask; an empty mask then takes any text.
    serial.setMask(QStringLiteral("?????" "-###-#######"));
    serial.setText(QStringLiteral("ABCDE1234567890"));
    EXPECT_EQ(serial.Text(), QStringLiteral("ABCDE-123-4567890"));
    serial.setMask(QString());
    serial.setText(QStringLiteral("free"));
    EXPECT_EQ(serial.ClipText(), QStringLiteral("free"));
}

TEST_F(FormsTest, LockingGivesTheReadOnlyLook)
{
    frmProbe &f = open();
    // The system colour is kept first so the unlock can be checked to restore it; the lock sets
    // the read-only colour in the active and the disabled colour groups.
    const QColor system = f.txtName->palette().color(QPalette::Base);
    Forms::lock(f.txtName, true);
    EXPECT_TRUE(f.txtName->isReadOnly());
    EXPECT_EQ(f.txtName->palette().color(QPalette::Base), Forms::kReadOnlyColour);
    EXPECT_EQ(f.txtName->palette().color(QPalette::Disabled, QPalette::Base), Forms::kReadOnlyColour);
    Forms::lock(f.txtName, false);
    EXPECT_FALSE(f.txtName->isReadOnly());
    EXPECT_EQ(f.txtName->palette().color(QPalette::Base), system);
}

TEST_F(FormsTest, F1OpensTheTopicOfTheControlOrOfTheForm)
{
    frmProbe &f = open();
    focus(f.txtCode);
    // txtCode has its own topic, 1053; txtName has none, so its F1 opens the form's 1012.
    QTest::keyClick(f.txtCode, Qt::Key_F1);
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1053);
    // The host is activated again so the second F1 goes to the form's window.
    UITest::activate(host.get());
    focus(f.txtName);
    QTest::keyClick(f.txtName, Qt::Key_F1);
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1012);
}

TEST_F(FormsTest, ClosingAsksTheFormWhichMayRefuse)
{
    frmProbe &f = open();
    f.refuseUnload = true;
    // Closing the frame asks Form_QueryUnload; a refusal leaves the window loaded, and the next
    // close, allowed, unloads it.
    f.frame()->close();
    pump();
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(f.unloadAsks, 1);
    f.refuseUnload = false;
    f.frame()->close();
    pump();
    EXPECT_FALSE(f.isLoaded());
}

TEST_F(FormsTest, AModalShowReturnsWhenTheFormIsUnloaded)
{
    probe = std::make_unique<frmProbe>();
    frmProbe &f = *probe;
    bool wasModal = false;
    bool helpAboveIt = false;
    // ShowModal returns only when the form is unloaded, so the checks run from a zero-delay timer
    // that fires inside its event loop.
    QTimer::singleShot(0, [&] {
        wasModal = f.isModal() && f.frame()->isWindow() && f.frame()->windowModality() == Qt::ApplicationModal;
        QTest::keyClick(f.txtName, Qt::Key_F1);  // help stays usable above a modal window
        // The help window's top-level window is a child of the modal frame, which keeps it usable
        // above it.
        helpAboveIt = Platform::HelpWindow::isOpen()
                      && Platform::HelpWindow::browser()->window()->parentWidget() == f.frame();
        f.txtName->setText(QStringLiteral("typed"));
        f.Unload();
    });
    f.ShowModal();
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(helpAboveIt);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(f.lastChange, QStringLiteral("typed"));
}

TEST_F(FormsTest, ARefusalIsShownAndFocusesTheControlItNamesOnItsTabPage)
{
    struct Case {
        const char *what;
        Platform::Outcome told;
        QStringList boxes;  // the boxes shown, in order
        int page;           // the tab page shown afterwards
        const char *focused;
    };
    // An outcome made with no arguments is accepted: no box, no refusal, focus left on cmdSave.
    // The failure naming index 1 brings page 1 forward and focuses txtSecond; the error names no
    // control and leaves page 0.
    const Case cases[] = {
        {"accepted", {}, {}, 0, "cmdSave"},
        {"a box on the page not shown", Platform::Failure(QStringLiteral("Isi dua"), Platform::mb::Information,
                                                          QStringLiteral("INFORMASI"), 1),
         {"Isi dua"}, 1, "txtSecond"},
        {"no control named", Platform::Failure::error(QStringLiteral("Gagal"), 0x80004005, QStringLiteral("db")),
         {"Gagal"}, 0, "cmdSave"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmRefusing f;
        f.toTell = c.told;
        f.Show();
        UITest::activate(host.get());
        pump();
        UITest::RealMessageBoxes boxes;
        int pageWhileShown = -1;
        // Records which tab page is current while the box is up, so the page change can be checked
        // to come only after it closes.
        boxes.whileShown([&] { pageWhileShown = f.tabs->currentIndex(); });
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        pump();
        EXPECT_EQ(boxes.texts(), c.boxes);
        if (!c.boxes.isEmpty()) {
            EXPECT_EQ(pageWhileShown, 0);  // the page comes forward once the box is closed
        }
        EXPECT_EQ(f.refused, !c.told.ok());
        EXPECT_EQ(f.tabs->currentIndex(), c.page);
        const QWidget *focused = f.ActiveControl();
        EXPECT_EQ(focused == f.txtSecond ? "txtSecond" : focused == f.cmdSave ? "cmdSave" : "other",
                  std::string(c.focused));
        if (focused == f.txtSecond) {
            // The named box is entered as by the user, so its text is selected.
            EXPECT_EQ(f.txtSecond->selectedText(), QStringLiteral("dua"));  // entered as by the user
        }
        f.Unload();
        pump();
    }
}

TEST_F(FormsTest, ARefusalShowsNoFocusInAWindowClosedWhileItsBoxWasUp)
{
    frmRefusing f;
    f.toTell = Platform::Failure(QStringLiteral("Isi dua"), Platform::mb::Information, QString(), 1);
    f.Show();
    UITest::activate(host.get());
    pump();
    UITest::RealMessageBoxes boxes;
    // The window is unloaded while the refusal's box is up; refuse() still answers true and leaves
    // the window unloaded.
    boxes.whileShown([&] { f.Unload(); });
    QTest::mouseClick(f.cmdSave, Qt::LeftButton);
    pump();
    EXPECT_EQ(boxes.texts(), QStringList{"Isi dua"});
    EXPECT_TRUE(f.refused);
    EXPECT_FALSE(f.isLoaded());
}

TEST_F(FormsTest, ANegativeSizeIsRefused)
{
    frmProbe &f = open();
    const double width = f.Width();
    // Both the form's and a control's negative width throw Platform::ComError, and the form keeps
    // the width it had.
    EXPECT_THROW(f.setWidth(-15), Platform::ComError);
    EXPECT_THROW(Forms::setWidth(f.txtName, -1), Platform::ComError);
    EXPECT_EQ(f.Width(), width);
}

}  // namespace
