// The login dialog, the logged-in strip and the whole walk from start-up.

#include "UITestSupport.h"

#include "DatabaseSetup.h"
#include "Platform/HelpWindow.h"
#include "Platform/PasswordHash.h"
#include "UI/shell/frmLogin.h"
#include "UI/shell/frmMain.h"
#include "UI/shell/frmODBCLogon.h"

#include <QFile>
#include <QTreeWidget>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

// Each test starts from a fresh shell. The helpers assert the message boxes recorded by scripted()
// and the state of the frmMain strip.
class LoginTest : public UITest::ShellTest {
protected:
    // Started, connected on DBKOVAQEL, the login dialog open.
    frmLogin &connected()
    {
        // The data-source dialog opens first. Its OK connects to the preselected first row, and
        // only then does the login dialog load. The frmMenuDASK window is activated because Qt
        // reports hasFocus only inside the active window.
        startProgram();
        frmODBCLogon &d = frmODBCLogon::instance();
        EXPECT_TRUE(d.isLoaded());
        d.cmdOK->click();  // its first row, DBKOVAQEL, is selected
        pump();
        frmLogin &login = frmLogin::instance();
        EXPECT_TRUE(login.isLoaded());
        UITest::activate(frmMenuDASK::instance().window());
        return login;
    }
    void type(frmLogin &login, const QString &user, const QString &password)
    {
        // The text is set directly, without key events, so the Return handling of the boxes is not
        // triggered.
        login.txtUser->setText(user);
        login.txtPwd->setText(password);
    }
    void expectMessage(const QString &text)
    {
        // In a void helper, a failed ASSERT ends only the helper. The enclosing test keeps running
        // with the failure recorded.
        ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
        const auto &m = scripted().messages()[0];
        EXPECT_EQ(m.text, text);
        EXPECT_EQ(m.icon(), mb::Information);
        EXPECT_EQ(m.buttons(), mb::OKOnly);
        EXPECT_EQ(m.title, QStringLiteral("Konfirmasi"));
    }
    // Logged in means the dialog is closed, Logout replaces Login on the strip, and every picture
    // is enabled except imgSPT.
    void expectLoggedIn()
    {
        frmMain &strip = frmMain::instance();
        EXPECT_FALSE(frmLogin::instance().isLoaded());
        EXPECT_FALSE(strip.lblLogin->isVisible());
        EXPECT_FALSE(strip.lblLogin->isEnabled());
        EXPECT_FALSE(strip.Line2->isVisible());
        EXPECT_TRUE(strip.lblLogout->isVisible());
        EXPECT_TRUE(strip.Line3->isVisible());
        EXPECT_TRUE(strip.imgPrg->isEnabled());
        EXPECT_FALSE(strip.imgSPT->isEnabled());
        EXPECT_TRUE(strip.imgData->isEnabled());
        EXPECT_TRUE(strip.imgSPT_Tools->isEnabled());
        EXPECT_TRUE(strip.imgUtility->isEnabled());
        EXPECT_TRUE(strip.imgHelp->isEnabled());
        EXPECT_TRUE(strip.imgOut->isEnabled());
    }
};

TEST_F(LoginTest, TheDialogAsItOpens)
{
    frmLogin &login = connected();
    EXPECT_EQ(login.Caption(), QStringLiteral(" LOGIN"));
    EXPECT_EQ(login.txtPwd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(login.HelpContextID, 1015);
    for (QWidget *w : {static_cast<QWidget *>(login.txtUser), static_cast<QWidget *>(login.txtPwd),
                       static_cast<QWidget *>(login.cmdOK), static_cast<QWidget *>(login.cmdCancel)})
        EXPECT_EQ(Forms::helpContextOf(w), 1015);
    // The user box's Tag property holds "admin".
    EXPECT_EQ(login.txtUser->property("Tag").toString(), QStringLiteral("admin"));
    // No close box: it closes only through its buttons.
    login.frame()->close();
    pump();
    // The frame's close request is ignored, and the dialog stays loaded.
    EXPECT_TRUE(login.isLoaded());
    // Cancel unloads the dialog without logging in, so imgPrg stays disabled.
    click(login.cmdCancel);
    EXPECT_FALSE(login.isLoaded());
    EXPECT_FALSE(frmMain::instance().imgPrg->isEnabled());
}

TEST_F(LoginTest, AWrongUserNameIsRefusedWithTheFocusBackInIt)
{
    frmLogin &login = connected();
    // "Admin" fails against the stored "admin", because user names are compared with letter case.
    type(login, QStringLiteral("Admin"), QStringLiteral("admin123"));  // letter case counts
    click(login.cmdOK);
    expectMessage(QStringLiteral("User Name Salah, Silahkan Cek Kembali !"));
    EXPECT_TRUE(login.isLoaded());
    // After a wrong user name, the focus returns to the user box.
    EXPECT_TRUE(login.txtUser->hasFocus());
    EXPECT_FALSE(frmMain::instance().imgPrg->isEnabled());

    scripted().clear();
    // A leading space is kept, so " admin" does not match either.
    type(login, QStringLiteral(" admin"), QStringLiteral("admin123"));  // no trimming
    click(login.cmdOK);
    expectMessage(QStringLiteral("User Name Salah, Silahkan Cek Kembali !"));
}

TEST_F(LoginTest, AWrongPasswordIsRefusedWithTheFocusBackInIt)
{
    frmLogin &login = connected();
    type(login, QStringLiteral("admin"), QStringLiteral("Admin123"));
    click(login.cmdOK);
    expectMessage(QStringLiteral("Password Salah, Silahkan Cek Kembali !"));
    EXPECT_TRUE(login.isLoaded());
    // After a wrong password, the focus returns to the password box.
    EXPECT_TRUE(login.txtPwd->hasFocus());
    // There is no limit on the attempts.
    scripted().clear();
    // A correct attempt right after a failure succeeds, with no lock-out.
    type(login, QStringLiteral("admin"), QStringLiteral("admin123"));
    click(login.cmdOK);
    EXPECT_TRUE(scripted().messages().empty());
    expectLoggedIn();
}

TEST_F(LoginTest, APasswordInPlainFormIsComparedExactly)
{
    // Stores the password as plain text in UPWD of every account. The comparison then uses that
    // text exactly, case included.
    con->Execute(QStringLiteral("UPDATE tUSER SET UPWD = ?"), {QStringLiteral("rahasia")});
    frmLogin &login = connected();
    type(login, QStringLiteral("admin"), QStringLiteral("Rahasia"));
    click(login.cmdOK);
    expectMessage(QStringLiteral("Password Salah, Silahkan Cek Kembali !"));
    scripted().clear();
    type(login, QStringLiteral("admin"), QStringLiteral("rahasia"));
    click(login.cmdOK);
    EXPECT_TRUE(scripted().messages().empty());
    expectLoggedIn();
}

TEST_F(LoginTest, WithoutAnAccountNobodyLogsIn)
{
    // With tUSER empty, even an empty user name and password get the wrong-user-name message.
    con->Execute(QStringLiteral("DELETE FROM tUSER"));
    frmLogin &login = connected();
    type(login, QString(), QString());
    click(login.cmdOK);
    expectMessage(QStringLiteral("User Name Salah, Silahkan Cek Kembali !"));
    EXPECT_TRUE(login.isLoaded());
    EXPECT_FALSE(frmMain::instance().imgPrg->isEnabled());
}

TEST_F(LoginTest, ABrokenDatabaseIsSaidToBeUnreadableOnceAndNoUserNameIsCalledWrong)
{
    // The database opens, but its account table is gone.
    con->Execute(QStringLiteral("DROP TABLE tUSER"));
    // tUSER is dropped before start-up, so the connection succeeds but the account lookup cannot
    // run.
    startProgram();
    frmODBCLogon &d = frmODBCLogon::instance();
    ASSERT_TRUE(d.isLoaded());
    click(d.cmdOK);
    frmLogin &login = frmLogin::instance();
    ASSERT_TRUE(login.isLoaded());
    // Discards whatever the data-source dialog showed, so only the login check's messages remain.
    scripted().clear();  // what the data-source dialog said of the profile

    type(login, QStringLiteral("admin"), QStringLiteral("admin123"));
    click(login.cmdOK);
    // The single message is the connection error with a Critical icon, and no wrong-user-name box
    // follows it.
    ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
    const auto &m = scripted().messages()[0];
    EXPECT_EQ(m.text, QStringLiteral(
                          "Koneksi ke Database Gagal, Silahkan Cek Kembali Koneksi / Database Yang Anda Gunakan !"));
    EXPECT_EQ(m.icon(), mb::Critical);
    EXPECT_EQ(m.title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_TRUE(login.isLoaded());
    EXPECT_FALSE(frmMain::instance().imgPrg->isEnabled());
}

TEST_F(LoginTest, ADialogLeftOpenComparesWithTheDatabaseConnectedNow)
{
    // A second database at its own path, whose only account is kasir with password cabang-7.
    const QString second = db->path(QStringLiteral("cabang/ZembraKOVAQEL.db"));
    DatabaseSetup::createDatabase(second, db->key(), QStringLiteral("kasir"), QStringLiteral("cabang-7"));
    // Registered as a second data source, which the dialog lists as row 1.
    addDataSource(QStringLiteral("Cabang"), second);
    frmLogin &login = connected();  // on DBKOVAQEL, account admin

    // Another data source chosen while the login dialog stays open.
    frmMain::instance().lblConDB_Click();
    pump();
    frmODBCLogon &d = frmODBCLogon::instance();
    ASSERT_TRUE(d.isLoaded());
    // Row 0 is preselected, so it is cleared before row 1, Cabang, is chosen.
    d.lvDSNList->clearSelection();
    d.lvDSNList->topLevelItem(1)->setSelected(true);
    click(d.cmdOK);
    ASSERT_TRUE(gCon && gCon->isOpen());
    // gCon now points at the second database.
    EXPECT_EQ(gCon->databasePath(), second);
    ASSERT_TRUE(login.isLoaded());

    type(login, QStringLiteral("admin"), QStringLiteral("admin123"));
    click(login.cmdOK);
    // admin exists only in the first database, so the open dialog checks against the new
    // connection.
    expectMessage(QStringLiteral("User Name Salah, Silahkan Cek Kembali !"));
    scripted().clear();
    type(login, QStringLiteral("kasir"), QStringLiteral("cabang-7"));
    click(login.cmdOK);
    EXPECT_TRUE(scripted().messages().empty());
    expectLoggedIn();
}

TEST_F(LoginTest, EnterMovesOnFromTheUserNameAndRunsTheCheckFromThePassword)
{
    frmLogin &login = connected();
    // A preset password shows that entering the box selects its whole text.
    login.txtPwd->setText(QStringLiteral("lama"));
    login.txtUser->setFocus();
    pump(1);
    ASSERT_TRUE(login.txtUser->hasFocus());
    QTest::keyClicks(login.txtUser, QStringLiteral("admin"));
    // Return in the user box only moves the focus, and no check runs.
    QTest::keyClick(login.txtUser, Qt::Key_Return);
    pump(1);
    EXPECT_TRUE(login.txtPwd->hasFocus());
    EXPECT_EQ(login.txtPwd->selectedText(), QStringLiteral("lama"));  // the whole text, selected on entry
    EXPECT_TRUE(scripted().messages().empty());

    // Typing replaces the selected "lama", so the box holds "salah".
    QTest::keyClicks(login.txtPwd, QStringLiteral("salah"));  // types over the selection
    QTest::keyClick(login.txtPwd, Qt::Key_Return);
    // Return in the password box runs the same check as cmdOK.
    expectMessage(QStringLiteral("Password Salah, Silahkan Cek Kembali !"));
    EXPECT_TRUE(login.txtPwd->hasFocus());
    // After the refusal, the text is selected again, so the next typing replaces it.
    EXPECT_EQ(login.txtPwd->selectedText(), QStringLiteral("salah"));  // back in the box, its text selected
    EXPECT_TRUE(login.isLoaded());

    scripted().clear();
    QTest::keyClicks(login.txtPwd, QStringLiteral("admin123"));
    QTest::keyClick(login.txtPwd, Qt::Key_Return);
    pump();
    EXPECT_TRUE(scripted().messages().empty());
    expectLoggedIn();
}

TEST_F(LoginTest, F1OpensTheLoginTopic)
{
    frmLogin &login = connected();
    login.txtUser->setFocus();
    pump(1);
    // F1 in the user box opens the help topic 1015.
    QTest::keyClick(login.txtUser, Qt::Key_F1);
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1015);
}

// From start-up to the logged-in strip, as a user goes.
TEST_F(LoginTest, TheWalkFromStartUpToTheLoggedInStrip)
{
    // Inserts a profile with the number and name that the panels must show later.
    insertProfile(QStringLiteral("123456789012345"), QStringLiteral("PT Sumber Makmur"), QStringLiteral("10"));
    startProgram();
    frmODBCLogon &d = frmODBCLogon::instance();
    ASSERT_TRUE(d.isLoaded());
    QTreeWidgetItem *own = d.lvDSNList->topLevelItem(0);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->text(1), QStringLiteral("DBKOVAQEL"));
    // Clicks the row inside the list's viewport, as a user would, instead of selecting it in code.
    QTest::mouseClick(d.lvDSNList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      d.lvDSNList->visualItemRect(own).center());
    click(d.cmdOK);
    EXPECT_FALSE(d.isLoaded());
    // These are the values of gOptNomor and gOptKPS once DBKOVAQEL is chosen.
    EXPECT_EQ(gOptNomor, 1);
    EXPECT_EQ(gOptKPS, 0);

    frmLogin &login = frmLogin::instance();
    ASSERT_TRUE(login.isLoaded());
    UITest::activate(frmMenuDASK::instance().window());
    login.txtUser->setFocus();
    pump(1);
    QTest::keyClicks(login.txtUser, QStringLiteral("admin"));
    QTest::keyClick(login.txtUser, Qt::Key_Return);
    // After Return in the user box, the focus widget is the password box, so the keys go wherever
    // the focus moved.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("admin123"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    pump();

    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
    expectLoggedIn();
    EXPECT_EQ(frmMenuDASK::instance().panelText(2), QStringLiteral("PT Sumber Makmur"));
    EXPECT_EQ(frmMenuDASK::instance().panelText(3), QStringLiteral("12.345.678.9-012.345"));
}

TEST_F(LoginTest, WithoutAProfileThePanelsShowAnEmptyNameAndABlankNumber)
{
    frmLogin &login = connected();
    type(login, QStringLiteral("admin"), QStringLiteral("admin123"));
    click(login.cmdOK);
    expectLoggedIn();
    EXPECT_EQ(frmMenuDASK::instance().panelText(2), QString());
    // Without a profile, the name panel is empty and the number panel shows only the mask's dots
    // and dash.
    EXPECT_EQ(frmMenuDASK::instance().panelText(3), QStringLiteral("  .   .   . -   .   "));
}

TEST_F(LoginTest, ConnectToDbAndLogoutFromTheStrip)
{
    frmLogin &login = connected();
    type(login, QStringLiteral("admin"), QStringLiteral("admin123"));
    click(login.cmdOK);
    frmMain &strip = frmMain::instance();
    // Puts text in panel 2 so the check below can show that Connect To DB clears it.
    frmMenuDASK::instance().setPanelText(2, QStringLiteral("PT X"));

    // Connect To DB: panels cleared, Login shown but disabled, pictures kept.
    QTest::mouseClick(strip.lblConDB, Qt::LeftButton);
    pump();
    // Both panels are cleared as soon as the data-source dialog opens.
    EXPECT_TRUE(frmMenuDASK::instance().panelText(2).isEmpty());
    EXPECT_TRUE(frmMenuDASK::instance().panelText(3).isEmpty());
    EXPECT_TRUE(strip.lblLogin->isVisible());
    EXPECT_FALSE(strip.lblLogin->isEnabled());
    EXPECT_FALSE(strip.lblLogout->isVisible());
    EXPECT_TRUE(strip.imgPrg->isEnabled());
    EXPECT_TRUE(frmODBCLogon::instance().isLoaded());
    // lblLogin is disabled here, so the click does not open the login dialog.
    QTest::mouseClick(strip.lblLogin, Qt::LeftButton);  // disabled: nothing
    pump();
    EXPECT_FALSE(frmLogin::instance().isLoaded());
    // OK reconnects and brings the login dialog back.
    frmODBCLogon::instance().cmdOK->click();
    pump();
    type(frmLogin::instance(), QStringLiteral("admin"), QStringLiteral("admin123"));
    click(frmLogin::instance().cmdOK);
    expectLoggedIn();

    // Logout: No changes nothing; Yes disables the pictures and shows Login.
    scripted().answer(mb::No);
    // The scripted answer is No, and the strip stays logged in.
    QTest::mouseClick(strip.lblLogout, Qt::LeftButton);
    pump();
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Apakah Anda Akan Logout Dari Aplikasi ?"));
    // The style combines the YesNo buttons with the Question icon.
    EXPECT_EQ(scripted().messages()[0].style, mb::YesNo + mb::Question);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("KONFIRMASI"));
    EXPECT_TRUE(strip.imgPrg->isEnabled());
    // Answering Yes logs out.
    scripted().answer(mb::Yes);
    QTest::mouseClick(strip.lblLogout, Qt::LeftButton);
    pump();
    // These five pictures are disabled. imgHelp and imgOut are not checked.
    for (QToolButton *b : {strip.imgPrg.data(), strip.imgSPT.data(), strip.imgData.data(), strip.imgSPT_Tools.data(),
                           strip.imgUtility.data()})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(strip.lblLogin->isVisible());
    EXPECT_TRUE(strip.lblLogin->isEnabled());
    EXPECT_FALSE(strip.lblLogout->isVisible());
    // Logging out leaves the database connection open.
    EXPECT_TRUE(gCon->isOpen());
    // Login is enabled again and reopens the dialog.
    QTest::mouseClick(strip.lblLogin, Qt::LeftButton);
    pump();
    EXPECT_TRUE(frmLogin::instance().isLoaded());
}

TEST_F(LoginTest, TheExitPictureEndsTheProgram)
{
    startProgram();
    // The exit picture ends the program with exit code 0.
    QTest::mouseClick(frmMain::instance().imgOut, Qt::LeftButton);
    EXPECT_TRUE(Forms::hasEnded());
    EXPECT_EQ(Forms::exitCode(), 0);
    // The data-source dialog is still loaded, so ending does not close the windows first.
    EXPECT_TRUE(frmODBCLogon::instance().isLoaded());  // no window was closed first
}

}  // namespace
