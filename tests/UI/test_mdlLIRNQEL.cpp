// The SessionContext helpers: date and taxpayer-number validity, the
// connection, centring, help and the taxpayer-number format.

#include "UITestSupport.h"

#include "Platform/ComError.h"
#include "Platform/HelpWindow.h"
#include "Platform/Installation.h"

#include <QMdiArea>
#include <QTextBrowser>

using namespace mdlLIRNQEL;
using UITest::pump;

namespace {

TEST(IsValidDate, FollowsTheMonthTestAndThenTheDateConversion)
{
    struct Case {
        const char *text;
        bool valid;
    };
    // Text is day/month/year split on '/', so exactly three parts are needed. Month 0 passes the
    // month check but fails the date conversion, as does day 00 or 30 February.
    const Case cases[] = {
        {"31/12/2007", true},   {"12/13/2007", false},  // month 13
        {"2007", false},                                // no second part
        {"01/ab/2007", false},                          // month not numeric
        {"30/02/2007", false},                          // no such date
        {"29/02/2008", true},   {"1/2/2007", true},     {"15/0/2007", false},  // month 0 passes the month test only
        {"00/01/2007", false},  {"", false},            {"31/12", false},      {"31/12/2007/1", false},
        {"31/-1/2007", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsValidDate(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(IsValidNPWP, AcceptsTheCheckDigitTheZeroBaseAndTheRangeOf24)
{
    // Base 12345678 has the check digit 2; 24001521 has 4; 24120000 has 5.
    struct Case {
        const char *number;
        bool valid;
    };
    // Only exactly fifteen digits are valid, with no spaces or punctuation. Under the 24 rule,
    // digits 5 to 8 up to 1520 are accepted with any ninth digit. From 1521 up, only the
    // check-digit rule applies.
    const Case cases[] = {
        {"123456782000000", true},  {"123456782987654", true},  // digits 10 to 15 are free
        {"123456783000000", false},                              // another ninth digit
        {"000000000123456", true},                              // the all-zero base
        {"249915209123456", true},  {"241200009000000", true},  // 24, any two, 0 to 1520, any digit
        {"240015214000000", true},                              // 1521: only the check digit rule
        {"240015210000000", false},
        {"12345678200000", false},  {"1234567820000000", false},  // 14 and 16 digits
        {"12345678 200000", false}, {"12.456782000000", false},   {"12345678-200000", false},
        {" 23456782000000", false}, {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsValidNPWP(QString::fromLatin1(c.number)), c.valid) << c.number;
}

TEST(FormatNPWP, FillsThePlacesFromTheRight)
{
    EXPECT_EQ(FormatNPWP(QStringLiteral("123456789012345")), QStringLiteral("12.345.678.9-012.345"));
    // Digits fill the pattern from the right, so a short number leaves the leading places as
    // spaces and an empty one gives the bare mask.
    EXPECT_EQ(FormatNPWP(QStringLiteral("12345")), QStringLiteral("  .   .   . - 12.345"));
    EXPECT_EQ(FormatNPWP(QString()), QStringLiteral("  .   .   . -   .   "));
    // In FormatAt each @ takes the next character, and other characters are copied as they stand.
    EXPECT_EQ(FormatAt(QStringLiteral("ABCD"), QStringLiteral("@@-@")), QStringLiteral("ABC-D"));
}

class OpenConnectionTest : public UITest::ShellTest {};

TEST_F(OpenConnectionTest, ReplacesTheConnectionAndReleasesTheEarlierOne)
{
    ASSERT_TRUE(OpenConnection(QStringLiteral("DBKOVAQEL")));
    // The weak_ptr holds no ownership. Its expiry after the second open shows the earlier
    // connection was released when it was replaced.
    std::weak_ptr<Platform::Connection> first = gCon;
    ASSERT_TRUE(gCon->isOpen());
    EXPECT_EQ(gCon->cursorLocation(), Platform::CursorLocation::Client);

    ASSERT_TRUE(OpenConnection(QStringLiteral("DBKOVAQEL")));
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(gCon->isOpen());
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(OpenConnectionTest, FailsSilentlyAndKeepsTheUnopenedConnection)
{
    // A failed open still leaves a non-null but unopened gCon, and none of the failures below
    // shows a message.
    EXPECT_FALSE(OpenConnection(QStringLiteral("NoSuchSource")));
    ASSERT_TRUE(gCon);
    EXPECT_FALSE(gCon->isOpen());

    const QString key = Platform::Installation::databasePassword();
    // The original key is restored after the wrong one has been tried.
    Platform::Installation::setValue(QStringLiteral("DatabasePassword"), QStringLiteral("not the key"));
    EXPECT_FALSE(OpenConnection(QStringLiteral("DBKOVAQEL")));
    EXPECT_FALSE(gCon->isOpen());
    Platform::Installation::setValue(QStringLiteral("DatabasePassword"), key);

    // A name that tries to bring keys of its own into the connection text
    // names no data source.
    EXPECT_FALSE(OpenConnection(QStringLiteral("x;DSN=DBKOVAQEL")));
    EXPECT_TRUE(scripted().messages().empty());
}

// A form for placing: its size is set by the test.
class frmSized : public Forms::Form {
public:
    frmSized() : Form(QStringLiteral("frmSized")) {}
    // Sizes are in twips. Form_Load reads them, so they must be changed before Show loads the form
    // again.
    double width = 3000, height = 2000;

protected:
    void build(Forms::FormWindow *) override {}
    void Form_Load() override
    {
        setWidth(width);
        setHeight(height);
        CenterForm(*this);
    }
};

class CenterFormTest : public UITest::ShellTest {};

TEST_F(CenterFormTest, PlacesTheWindowByTheMainWindowsSizeWithoutClamping)
{
    QMainWindow host;
    auto *area = new QMdiArea(&host);
    host.setCentralWidget(area);
    host.resize(800, 600);
    host.show();
    Forms::setMdiHost(&host, area);
    pump();
    // The main window's outer frame, in twips, is the base that CenterForm centres on.
    const double mainWidth = Forms::twipsOf(host.frameGeometry().width());
    const double mainHeight = Forms::twipsOf(host.frameGeometry().height());

    frmSized form;
    form.Show();
    // x is (main width − 3000) / 2 − 100 twips, and y is (main height − 2000) / 2 − 700 twips.
    EXPECT_EQ(form.frame()->x(), Platform::twipsToPixels((mainWidth - 3000) / 2 - 100));
    EXPECT_EQ(form.frame()->y(), Platform::twipsToPixels((mainHeight - 2000) / 2 - 700));
    form.Unload();

    // Being 3000 twips wider gives (−3000) / 2 − 100 = −1600 twips, so Left is negative and is not
    // clamped to zero.
    form.width = mainWidth + 3000;  // wider than the main window
    form.Show();
    EXPECT_EQ(form.frame()->x(), Platform::twipsToPixels(-1500 - 100));
    EXPECT_LT(form.Left(), 0);
    form.Unload();
    // host is a local object, so the MDI host is reset before it is destroyed.
    Forms::setMdiHost(nullptr, nullptr);
}

class HelpTest : public UITest::ShellTest {};

TEST_F(HelpTest, ShowsTheTopicOfTheLastContextNumber)
{
    // The help window opens on HelpFile(), showing context 1084.
    ShowHelpContext(1, 1084);
    EXPECT_TRUE(Platform::HelpWindow::isOpen());
    EXPECT_EQ(Platform::HelpWindow::currentFile(), HelpFile());
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1084);

    ShowHelpContext(1, 1015);
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1015);
    EXPECT_EQ(Platform::HelpWindow::browser()->source().fragment(), QStringLiteral("1015"));
    EXPECT_TRUE(Platform::HelpWindow::browser()->toPlainText().contains(QStringLiteral("USER NAME")));

    // A number without a topic shows the contents.
    ShowHelpContext(1, 4242);
    // 4242 has no topic, so the contents are shown and the current context reads 0.
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 0);
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(HelpTest, HtmlHelpOpensItsOwnFileOwnedByTheWindow)
{
    frmSized form;
    // The form is only loaded, not shown, before its HTML help is opened.
    form.Load();
    ShowHtmlHelp(form, 1100);
    EXPECT_EQ(Platform::HelpWindow::currentFile(), HtmlHelpFile());
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1100);
    EXPECT_TRUE(scripted().messages().empty());
    form.Unload();
}

TEST_F(HelpTest, AHelpFileThatIsMissingIsReported)
{
    // showTopic throws ComError for a missing file; reaching FAIL means nothing was thrown.
    try {
        Platform::HelpWindow::showTopic(db->path(QStringLiteral("missing.html")), 1012);
        FAIL() << "no error";
    } catch (const Platform::ComError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("cannot be found")));
    }
}

}  // namespace
