// The data-source dialog: the list, connecting, the refused and failing
// data sources, and the taxpayer part of the SessionContext from PROFILE.

#include "UITestSupport.h"

#include "DatabaseSetup.h"
#include "Platform/Installation.h"
#include "UI/shell/frmLogin.h"
#include "UI/shell/frmODBCLogon.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include <cerrno>
#include <cstring>

using namespace mdlLIRNQEL;
using Platform::Hive;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

class LogonTest : public UITest::ShellTest {
protected:
    frmODBCLogon &dialog()
    {
        startProgram();
        frmODBCLogon &d = frmODBCLogon::instance();
        EXPECT_TRUE(d.isLoaded());
        return d;
    }
    // The helper matches the name in column 1, since column 0 holds the row number. It clears the
    // selection first so that exactly one row is selected. A failed ASSERT here returns only from
    // this helper, so the calling test goes on.
    static void select(frmODBCLogon &d, const QString &name)
    {
        d.lvDSNList->clearSelection();
        const auto found = d.lvDSNList->findItems(name, Qt::MatchExactly, 1);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        found.first()->setSelected(true);
    }
    // `why`: the second line telling a damaged file or a wrong password.
    void expectConnectFailed(size_t count = 1, const QString &why = QString())
    {
        // The count defaults to one message. Every message must carry the fixed first line; when
        // why is given, a blank line and why follow it. An empty why means the first line stands
        // alone.
        ASSERT_EQ(scripted().messages().size(), count) << UITest::messageSummary(scripted()).toStdString();
        for (const auto &m : scripted().messages()) {
            EXPECT_EQ(m.text, QStringLiteral("Koneksi ke Database Gagal, Silahkan Cek DSN Yang Dipilih!")
                                  + (why.isEmpty() ? QString() : QStringLiteral("\n\n") + why));
            EXPECT_EQ(m.icon(), mb::Critical);
            EXPECT_EQ(m.title, QStringLiteral("ODBC ERRROR"));
        }
    }
};

// Besides the installation's own DBKOVAQEL, three sources are added, the last of them for the
// current user. The list expects the own one first, then the two in the order they were added,
// then the current-user one.
TEST_F(LogonTest, ListsTheDataSourcesInTheStoresOrderWithItsOwnInBlueBold)
{
    addDataSource(QStringLiteral("Zeta Gudang"), db->databasePath());
    addDataSource(QStringLiteral("Arsip 2006"), db->databasePath());
    addDataSource(QStringLiteral("Pribadi"), db->databasePath(), Hive::CurrentUser);
    frmODBCLogon &d = dialog();
    QTreeWidget *list = d.lvDSNList;
    ASSERT_EQ(list->topLevelItemCount(), 4);
    const QStringList names = {"DBKOVAQEL", "Zeta Gudang", "Arsip 2006", "Pribadi"};
    for (int i = 0; i < 4; ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        EXPECT_EQ(row->text(0), QString::number(i + 1));
        EXPECT_EQ(row->text(1), names[i]);
        // Only row 0, the installation's own data source, is bold and pure blue in the name
        // column.
        const bool own = i == 0;
        EXPECT_EQ(row->font(1).bold(), own) << i;
        EXPECT_EQ(row->foreground(1).color() == QColor(0, 0, 255), own) << i;
    }
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("No."));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Nama DSN"));
    EXPECT_EQ(d.cboDSNList->currentText(), QStringLiteral("(None)"));
    EXPECT_TRUE(d.txtServer->isEnabled());
    // Four sources share one driver, yet the driver box lists it a single time.
    EXPECT_EQ(d.cboDrivers->count(), 1);  // each driver once
    EXPECT_EQ(d.HelpContextID, 1012);
    EXPECT_EQ(Forms::helpContextOf(d.lvDSNList), 1012);
    EXPECT_EQ(d.frame()->windowTitle(), QString());
}

// With no row selected, OK neither closes the dialog, shows a message nor creates a connection, so
// gCon stays null.
TEST_F(LogonTest, OkWithoutASelectedRowDoesNothing)
{
    frmODBCLogon &d = dialog();
    d.lvDSNList->clearSelection();
    click(d.cmdOK);
    EXPECT_TRUE(d.isLoaded());
    EXPECT_FALSE(frmLogin::instance().isLoaded());
    EXPECT_TRUE(scripted().messages().empty());
    EXPECT_FALSE(gCon);
}

TEST_F(LogonTest, EnterConnectsOnTheSelectedRowAndOpensTheLogin)
{
    frmODBCLogon &d = dialog();
    select(d, QStringLiteral("DBKOVAQEL"));
    // pump(1) lets the focus change take effect before the key goes to the list. The later pump()
    // processes the dialog's close and the login's opening.
    d.lvDSNList->setFocus();
    pump(1);
    QTest::keyClick(d.lvDSNList, Qt::Key_Return);
    pump();
    EXPECT_FALSE(d.isLoaded());
    ASSERT_TRUE(gCon);
    EXPECT_TRUE(gCon->isOpen());
    EXPECT_EQ(gCon->databasePath(), db->databasePath());
    EXPECT_TRUE(frmLogin::instance().isLoaded());
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(LogonTest, ADoubleClickConnectsOnThatRow)
{
    // The second database is made with the same key as the fixture's, so connecting to it
    // succeeds.
    const QString second = db->path(QStringLiteral("second/ZembraKOVAQEL.db"));
    DatabaseSetup::createDatabase(second, db->key(), QStringLiteral("admin"), QStringLiteral("x"));
    addDataSource(QStringLiteral("Cabang"), second);
    frmODBCLogon &d = dialog();
    // The added source lands at index 1, directly after the installation's own row.
    QTreeWidgetItem *row = d.lvDSNList->topLevelItem(1);
    ASSERT_EQ(row->text(1), QStringLiteral("Cabang"));
    // Mouse events for a tree go to its viewport, so the row's rectangle centre is used in
    // viewport coordinates.
    const QPoint at = d.lvDSNList->visualItemRect(row).center();
    QTest::mouseDClick(d.lvDSNList->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    pump();
    EXPECT_FALSE(d.isLoaded());
    ASSERT_TRUE(gCon && gCon->isOpen());
    EXPECT_EQ(gCon->databasePath(), second);
}

// The lower-case names dbvorl and dbvorlppn point at a good database. The connection is opened,
// yet the dialog reports a failure and stays. The upper-case DBVORL, on the same file, is
// accepted.
TEST_F(LogonTest, TheRefusedNamesStayInTheDialogWithOneMessage)
{
    for (const char *name : {"dbvorl", "dbvorlppn"}) {
        SCOPED_TRACE(name);
        addDataSource(QString::fromLatin1(name), db->databasePath());
    }
    addDataSource(QStringLiteral("DBVORL"), db->databasePath());
    frmODBCLogon &d = dialog();
    for (const char *name : {"dbvorl", "dbvorlppn"}) {
        SCOPED_TRACE(name);
        // Clearing before each attempt lets expectConnectFailed demand exactly one message per
        // name.
        scripted().clear();
        select(d, QString::fromLatin1(name));
        click(d.cmdOK);
        expectConnectFailed();
        EXPECT_TRUE(d.isLoaded());
        EXPECT_FALSE(frmLogin::instance().isLoaded());
        ASSERT_TRUE(gCon);
        EXPECT_TRUE(gCon->isOpen());  // the connection stays
    }
    // Letter case counts.
    scripted().clear();
    select(d, QStringLiteral("DBVORL"));
    click(d.cmdOK);
    EXPECT_TRUE(scripted().messages().empty());
    EXPECT_TRUE(frmLogin::instance().isLoaded());
}

TEST_F(LogonTest, ADataSourceThatCannotBeOpenedKeepsTheDialogOpen)
{
    // The path names a file that does not exist. gCon is still created, but it is left unopened.
    addDataSource(QStringLiteral("Hilang"), db->path(QStringLiteral("nowhere.db")));
    frmODBCLogon &d = dialog();
    select(d, QStringLiteral("Hilang"));
    click(d.cmdOK);
    expectConnectFailed();
    EXPECT_TRUE(d.isLoaded());
    ASSERT_TRUE(gCon);
    EXPECT_FALSE(gCon->isOpen());
    EXPECT_FALSE(frmLogin::instance().isLoaded());
}

TEST_F(LogonTest, AWrongDatabasePasswordIsAFailedConnection)
{
    const QString key = Platform::Installation::databasePassword();
    // The stored database password is replaced, so the open fails. It is restored at the end.
    // ASSERTs inside expectConnectFailed return only from that helper, so the restore still runs.
    Platform::Installation::setValue(QStringLiteral("DatabasePassword"), QStringLiteral("kunci-yang-salah"));
    frmODBCLogon &d = dialog();
    select(d, QStringLiteral("DBKOVAQEL"));
    click(d.cmdOK);
    // The second line must be kWrongKey, and the loop below requires that no message echoes the
    // password.
    expectConnectFailed(1, frmODBCLogon::kWrongKey);
    for (const auto &m : scripted().messages())
        EXPECT_FALSE(m.text.contains(QStringLiteral("kunci-yang-salah")));
    EXPECT_TRUE(d.isLoaded());
    EXPECT_FALSE(gCon->isOpen());
    Platform::Installation::setValue(QStringLiteral("DatabasePassword"), key);
}

// A database file that is cut (inside a page, or after its first page),
// too short, empty, without encryption or damaged beyond its first page is
// told as damaged; one whose first page does not decrypt as a wrong password
// or a damaged first page (the two cannot be told apart). None is written to.
TEST_F(LogonTest, ADamagedDatabaseFileIsToldApartFromAWrongPassword)
{
    QFile source(db->databasePath());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The test needs at least twelve 1024-byte pages, so the 64 bytes written at 8 KiB (ending at
    // 8256) stay inside the file.
    const QByteArray whole = source.readAll();
    ASSERT_GE(whole.size(), 12 * 1024);
    constexpr int kPage = 1024;  // the page size of the project's files
    // plain is a 4096-byte file that begins with SQLite's unencrypted header string and is zero
    // after it.
    QByteArray plain("SQLite format 3\0", 16);
    plain += QByteArray(4096 - plain.size(), '\0');
    // Copies the file and replaces 64 bytes from offset at with 0x5A XOR the offset, keeping the
    // low byte. For example, at offset 300, 0x5A ^ 0x12C = 0x176 gives the byte 0x76. Offset 300
    // lies in page 1, while 8 KiB lies in page 9.
    const auto overwritten = [&whole](int at) {
        QByteArray bytes = whole;
        for (int i = at; i < at + 64; ++i)
            bytes[i] = static_cast<char>(0x5A ^ i);
        return bytes;
    };
    // "cut" drops 100 bytes, ending mid-page. "page1only" keeps exactly the first page. Only the
    // damaged first page ("page1") is expected to read as a wrong key.
    const struct {
        const char *name;
        QByteArray bytes;
        QString why;
    } cases[] = {
        {"cut", whole.left(whole.size() - 100), frmODBCLogon::kDamagedFile},
        {"short", whole.left(500), frmODBCLogon::kDamagedFile},
        {"plain", plain, frmODBCLogon::kDamagedFile},
        {"page1", overwritten(300), frmODBCLogon::kWrongKey},
        {"at8kb", overwritten(8 * 1024), frmODBCLogon::kDamagedFile},
        {"page1only", whole.left(kPage), frmODBCLogon::kDamagedFile},
        {"empty", QByteArray(), frmODBCLogon::kDamagedFile},
    };
    // Every file is written and registered before dialog() runs, because the list is filled when
    // the dialog opens.
    for (const auto &c : cases) {
        const QString file = db->path(QString::fromLatin1(c.name) + QStringLiteral(".db"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        addDataSource(QString::fromLatin1(c.name), file);
    }
    frmODBCLogon &d = dialog();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        scripted().clear();
        select(d, QString::fromLatin1(c.name));
        click(d.cmdOK);
        expectConnectFailed(1, c.why);
        EXPECT_TRUE(d.isLoaded());
        EXPECT_FALSE(gCon->isOpen());
        // Rereading each file and comparing it with the bytes written shows the failed open left
        // the file unchanged.
        QFile f(db->path(QString::fromLatin1(c.name) + QStringLiteral(".db")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
    }
}

// A database the program cannot write (here on a read-only mount) is told
// so, with the file and the system's reason, under the fixed first line;
// nothing is made beside it.
TEST_F(LogonTest, ADatabaseThatCannotBeWrittenIsToldWithItsPathAndTheReason)
{
    const QString folder = db->path(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/ZembraKOVAQEL.db");
    ASSERT_TRUE(QFile::copy(db->databasePath(), file));
    addDataSource(QStringLiteral("Arsip"), file);
    frmODBCLogon &d = dialog();
    // The first lambda mounts the folder read-only, and the second runs in a child process and
    // returns a string. That string is the messages joined by 0x1F, then 0x1E, then the folder's
    // entries, so the parent can split it in two.
    const TestSupport::ChildResult r = TestSupport::runInChild(
        [&] { return TestSupport::mountReadOnly(folder); },
        [&] {
            scripted().clear();
            select(d, QStringLiteral("Arsip"));
            click(d.cmdOK);
            QStringList texts;
            for (const auto &m : scripted().messages())
                texts << m.text;
            return texts.join(QChar(0x1F)) + QChar(0x1E)
                   + QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(QLatin1Char('/'));
        });
    // When the read-only mount cannot be made, the test is skipped rather than failed.
    if (!r.skipped.isEmpty())
        GTEST_SKIP() << r.skipped.toStdString();
    ASSERT_FALSE(r.died) << r.output.toStdString();
    const QStringList parts = r.output.split(QChar(0x1E));
    ASSERT_EQ(parts.size(), 2) << r.output.toStdString();
    // The expected text is the fixed first line, a blank line, kNotAccessible, a newline, the
    // path, ": " and the system text for EROFS.
    EXPECT_EQ(parts[0], QStringLiteral("Koneksi ke Database Gagal, Silahkan Cek DSN Yang Dipilih!\n\n")
                            + frmODBCLogon::kNotAccessible + QLatin1Char('\n') + file + QStringLiteral(": ")
                            + QString::fromLocal8Bit(std::strerror(EROFS)));
    // The folder must hold only the database, so no journal or other file was created beside it.
    EXPECT_EQ(parts[1], QStringLiteral("ZembraKOVAQEL.db"));
}

TEST_F(LogonTest, OptNomorGivesTheNumberingAndTheTaxpayerKind)
{
    struct Case {
        QVariant optNomor;
        qint16 nomor;
        qint16 kps;
    };
    // Per the table, "10", "1" and "111" give 1 and 0, "11" gives 1 and 1, and "01" gives 0 and 1.
    // An empty value leaves gOptNomor at its seeded 7 but still sets gOptKPS to 0.
    const Case cases[] = {
        {QStringLiteral("10"), 1, 0}, {QStringLiteral("11"), 1, 1}, {QStringLiteral("1"), 1, 0},
        {QStringLiteral("111"), 1, 0}, {QStringLiteral(""), 7, 0},  // empty: numbering as it was
        {QStringLiteral("01"), 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.optNomor.toString().toStdString());
        // The menu is shut down and PROFILE emptied, so each case starts the program afresh with a
        // single profile row.
        frmMenuDASK::shutdown();
        con->Execute(QStringLiteral("DELETE FROM PROFILE"));
        insertProfile(QStringLiteral("123456789012345"), QStringLiteral("PT Maju Jaya"), c.optNomor);
        // Seeding both with 7, a value no case expects, shows which ones the connect overwrote.
        gOptNomor = 7;
        gOptKPS = 7;
        frmODBCLogon &d = dialog();
        select(d, QStringLiteral("DBKOVAQEL"));
        click(d.cmdOK);
        EXPECT_EQ(gNPWP, QStringLiteral("123456789012345"));
        EXPECT_EQ(gNamaWP, QStringLiteral("PT Maju Jaya"));
        EXPECT_EQ(gOptNomor, c.nomor);
        EXPECT_EQ(gOptKPS, c.kps);
        EXPECT_TRUE(frmLogin::instance().isLoaded());
        EXPECT_TRUE(scripted().messages().empty());
    }
}

TEST_F(LogonTest, AFieldThatCannotBeReadLeavesItsMemberAndTheNextIsRead)
{
    // With a NULL NPWP, gNPWP keeps its earlier value while the name and OPTNOMOR are still read.
    // "11" then gives 1 and 1.
    con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, OPTNOMOR) VALUES (NULL, 'CV Baru', '11')"));
    gNPWP = QStringLiteral("999999999999999");
    frmODBCLogon &d = dialog();
    select(d, QStringLiteral("DBKOVAQEL"));
    click(d.cmdOK);
    EXPECT_EQ(gNPWP, QStringLiteral("999999999999999"));
    EXPECT_EQ(gNamaWP, QStringLiteral("CV Baru"));
    EXPECT_EQ(gOptNomor, 1);
    EXPECT_EQ(gOptKPS, 1);
    EXPECT_TRUE(frmLogin::instance().isLoaded());
}

TEST_F(LogonTest, WithoutAProfileTheTaxpayerPartKeepsItsValues)
{
    // No profile row is inserted here, so the values set before connecting must survive and the
    // login still opens.
    gNPWP = QStringLiteral("111111111111111");
    gNamaWP = QStringLiteral("Sebelumnya");
    gOptNomor = 1;
    gOptKPS = 1;
    frmODBCLogon &d = dialog();
    select(d, QStringLiteral("DBKOVAQEL"));
    click(d.cmdOK);
    EXPECT_EQ(gNPWP, QStringLiteral("111111111111111"));
    EXPECT_EQ(gNamaWP, QStringLiteral("Sebelumnya"));
    EXPECT_EQ(gOptNomor, 1);
    EXPECT_EQ(gOptKPS, 1);
    EXPECT_FALSE(d.isLoaded());
    EXPECT_TRUE(frmLogin::instance().isLoaded());
}

TEST_F(LogonTest, CancelClosesTheDialogAndChangesNothing)
{
    frmODBCLogon &d = dialog();
    // Escape acts as cancel: the dialog closes, gCon stays null and no login opens.
    QTest::keyClick(d.lvDSNList, Qt::Key_Escape);
    pump();
    EXPECT_FALSE(d.isLoaded());
    EXPECT_FALSE(gCon);
    EXPECT_FALSE(frmLogin::instance().isLoaded());
}

// A database without its PROFILE table: the query's message first; a refused
// name then says it failed and stays in the dialog, any other goes on to the
// login with the session's taxpayer as it was.
TEST_F(LogonTest, AProfileThatCannotBeReadIsToldBeforeWhatFollows)
{
    // Without PROFILE, the profile query fails. For a refused name, that query's CONNECTION
    // message comes first, then the ODBC failure, and the dialog stays open.
    con->Execute(QStringLiteral("DROP TABLE PROFILE"));
    addDataSource(QStringLiteral("dbvorl"), db->databasePath());
    gNPWP = QStringLiteral("999999999999999");
    frmODBCLogon &d = dialog();
    select(d, QStringLiteral("dbvorl"));
    click(d.cmdOK);
    ASSERT_EQ(scripted().messages().size(), 2u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(scripted().messages()[0].icon(), mb::Critical);
    EXPECT_EQ(scripted().messages()[1].title, QStringLiteral("ODBC ERRROR"));
    EXPECT_TRUE(d.isLoaded());

    scripted().clear();
    // The same dialog is reused. With the own name, only the query's message appears, gNPWP keeps
    // its value and the login opens.
    select(d, QStringLiteral("DBKOVAQEL"));
    click(d.cmdOK);
    ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(gNPWP, QStringLiteral("999999999999999"));
    EXPECT_TRUE(frmLogin::instance().isLoaded());
}

}  // namespace
