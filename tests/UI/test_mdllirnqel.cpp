// The SessionContext helpers: the connection, centring and help.

#include "UITestSupport.h"

#include "Platform/ComError.h"
#include "Platform/HelpWindow.h"
#include "Platform/Installation.h"
#include "UI/shell/frmMain.h"

#include <QMdiArea>
#include <QTextBrowser>

using namespace mdlLIRNQEL;
using UITest::pump;

namespace {

class OpenConnectionTest : public UITest::ShellTest {};

TEST_F(OpenConnectionTest, ReplacesTheConnectionAndReleasesTheEarlierOne)
{
    ASSERT_TRUE(OpenConnection(QStringLiteral("DBKOVAQEL")));
    // The weak_ptr leaves ownership with gCon. It expiring after the second open proves the first
    // connection was freed.
    std::weak_ptr<Platform::Connection> first = gCon;
    ASSERT_TRUE(gCon->isOpen());
    // The connection is expected to use the Client cursor location.
    EXPECT_EQ(gCon->cursorLocation(), Platform::CursorLocation::Client);

    ASSERT_TRUE(OpenConnection(QStringLiteral("DBKOVAQEL")));
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(gCon->isOpen());
    EXPECT_TRUE(scripted().messages().empty());
}

// A file made by an earlier build, with an older period index and without
// the document index, gets this build's indexes when the program opens it,
// its rows untouched; a file that has them is not changed by an open.
TEST_F(OpenConnectionTest, GivesAFileOfAnEarlierBuildTheIndexesOfThisBuild)
{
    // Lists each explicit index as "name: sql", sorted by name. Automatic indexes have NULL sql
    // and are left out, so two lists compare exactly.
    const auto catalogue = [&] {
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                                "ORDER BY name"),
                 con);
        QStringList out;
        for (; !rs->EOF_(); rs->MoveNext())
            out << rs->Fields(0).toString() + QStringLiteral(": ") + rs->Fields(1).toString();
        return out;
    };
    // Returns the first column of the first row as an integer.
    const auto single = [&](const char *sql) {
        auto rs = Platform::Recordset::create();
        rs->Open(QString::fromLatin1(sql), con);
        return rs->Fields(0).toLongLong();
    };
    const QStringList current = catalogue();
    ASSERT_EQ(current.filter(QStringLiteral("IX_DAT_FAKTUR_")).size(), 4);
    // The document index is dropped and the period index is recreated with another column list,
    // imitating a file from an earlier build.
    con->Execute(QStringLiteral("DROP INDEX IX_DAT_FAKTUR_Masa"));
    con->Execute(QStringLiteral("DROP INDEX IX_DAT_FAKTUR_Dokumen"));
    con->Execute(QStringLiteral("CREATE INDEX IX_DAT_FAKTUR_Masa ON DAT_FAKTUR (NPWP, MsPjk, ThPjk, KdPmbtln)"));
    // A row inserted beforehand must still be there, once, after the indexes are rebuilt.
    TestSupport::InvoiceRow()
        .NPWP(QStringLiteral("123456782012000")).NoSeriFaktur(QStringLiteral("07000001")).period(3, 2007, 0)
        .insert(con);
    ASSERT_NE(catalogue(), current);

    ASSERT_TRUE(OpenConnection(QStringLiteral("DBKOVAQEL")));
    EXPECT_EQ(catalogue(), current);
    EXPECT_EQ(single("SELECT COUNT(*) FROM DAT_FAKTUR WHERE NoSeriFaktur = '07000001'"), 1);

    // SQLite bumps schema_version on every schema change, so an unchanged value shows the second
    // open altered nothing.
    const long long version = single("PRAGMA schema_version");
    ASSERT_TRUE(OpenConnection(QStringLiteral("DBKOVAQEL")));
    EXPECT_EQ(single("PRAGMA schema_version"), version);
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(OpenConnectionTest, FailsSilentlyAndKeepsTheUnopenedConnection)
{
    // Even when the open fails, gCon exists and is left closed. No failure below may show a
    // message.
    EXPECT_FALSE(OpenConnection(QStringLiteral("NoSuchSource")));
    ASSERT_TRUE(gCon);
    EXPECT_FALSE(gCon->isOpen());

    const QString key = Platform::Installation::databasePassword();
    // The original key is restored after the failing open.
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
    // Widths and heights are in twips and are applied in Form_Load, so a change takes effect at
    // the next Show.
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
    const double mainWidth = Forms::twipsOf(host.frameGeometry().width());
    const double mainHeight = Forms::twipsOf(host.frameGeometry().height());

    frmSized form;
    form.Show();
    // The expected position is half the spare width less 100 twips and half the spare height less
    // 700 twips, both taken from the main window's frame.
    EXPECT_EQ(form.frame()->x(), Platform::twipsToPixels((mainWidth - 3000) / 2 - 100));
    EXPECT_EQ(form.frame()->y(), Platform::twipsToPixels((mainHeight - 2000) / 2 - 700));
    form.Unload();

    // 3000 twips wider than the main window gives x = −1500 − 100 = −1600 twips, with no clamping.
    form.width = mainWidth + 3000;  // wider than the main window
    form.Show();
    EXPECT_EQ(form.frame()->x(), Platform::twipsToPixels(-1500 - 100));
    EXPECT_LT(form.Left(), 0);
    form.Unload();
    // The host is a local object, so it is detached before it goes out of scope.
    Forms::setMdiHost(nullptr, nullptr);
}

class HelpTest : public UITest::ShellTest {};

TEST_F(HelpTest, ShowsTheTopicOfTheLastContextNumber)
{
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
    // Context 4242 has no topic, so the contents page is shown with context 0.
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 0);
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(HelpTest, TheHelpWindowOpensInTheFreeAreaAndCoversNoPartOfTheStrip)
{
    // The program is started so that the main strip is visible before help opens.
    startProgram();
    QWidget *strip = frmMain::instance().frame();
    ASSERT_TRUE(strip && strip->isVisible());
    ShowHelpContext(1, 1084);
    pump();
    ASSERT_TRUE(Platform::HelpWindow::isOpen());
    QWidget *help = Platform::HelpWindow::browser()->window();
    // The strip's rectangle is mapped to screen coordinates, to compare with the help window's
    // frame.
    const QRect stripOnScreen(strip->mapToGlobal(QPoint(0, 0)), strip->size());
    const QRect free = frmMenuDASK::instance().FreeArea();
    ASSERT_FALSE(free.isEmpty());
    EXPECT_FALSE(help->frameGeometry().intersects(stripOnScreen));
    // The help frame must fit wholly inside the menu's free area and be centred horizontally
    // within 8 pixels.
    EXPECT_TRUE(free.contains(help->frameGeometry())) << free.width() << "x" << free.height();
    EXPECT_LE(std::abs(help->frameGeometry().center().x() - free.center().x()), 8);  // the frame is known once shown
}

TEST_F(HelpTest, HtmlHelpOpensItsOwnFileOwnedByTheWindow)
{
    frmSized form;
    form.Load();
    // The form is loaded but not shown, and its help opens on HtmlHelpFile() at context 1100.
    ShowHtmlHelp(form, 1100);
    EXPECT_EQ(Platform::HelpWindow::currentFile(), HtmlHelpFile());
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1100);
    EXPECT_TRUE(scripted().messages().empty());
    form.Unload();
}

TEST_F(HelpTest, AHelpFileThatIsMissingIsReported)
{
    // A missing help file must raise ComError whose description says it cannot be found.
    try {
        Platform::HelpWindow::showTopic(db->path(QStringLiteral("missing.html")), 1012);
        FAIL() << "no error";
    } catch (const Platform::ComError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("cannot be found")));
    }
}

}  // namespace
