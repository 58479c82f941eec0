// The account window: changing the user name or the password of the login
// account, with the old value checked first.

#include "UITestSupport.h"

#include "Platform/PasswordHash.h"
#include "UI/shell/frmLogin.h"
#include "UI/shell/frmMain.h"
#include "UI/shell/frmUbahPWD.h"

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

class AccountTest : public UITest::ShellTest {
protected:
    // Logs in as admin with the given password (admin123 unless a test has stored another) and
    // picks the account item from the utility menu. Failures are only EXPECTs, so a test goes on
    // with the window as it is, even if it did not open.
    frmUbahPWD &open(const QString &password = QStringLiteral("admin123"))
    {
        EXPECT_TRUE(logIn(QStringLiteral("admin"), password));
        EXPECT_TRUE(choose(openMenu(frmMain::instance().imgUtility), {"Set User Name - Password"}));
        frmUbahPWD &d = frmUbahPWD::instance();
        EXPECT_TRUE(d.isLoaded());
        return d;
    }
    // Reads the column from the first row of tUSER the query returns. Gives an empty string when
    // the table has no rows.
    QString stored(const QString &column)
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM tUSER"), con);
        return rs->RecordCount() > 0 ? rs->Fields(0).toString() : QString();
    }
    // Sets both boxes with setText, not keystrokes, so the key filtering seen below (the
    // apostrophe dropped from "ab'c") does not touch these values.
    void type(frmUbahPWD &d, const QString &oldValue, const QString &newValue)
    {
        d.txtFld[0]->setText(oldValue);
        d.txtFld[1]->setText(newValue);
    }
    // The choice state shows only the two mode buttons, with the frame hidden. The height may
    // differ from kChoiceHeight by up to 15 px, to allow for border and rounding differences.
    void expectChoiceState(frmUbahPWD &d)
    {
        EXPECT_FALSE(d.fraUser->isVisible());
        EXPECT_TRUE(d.cmdUser->isVisible());
        EXPECT_TRUE(d.cmdPWD->isVisible());
        EXPECT_NEAR(d.Height(), frmUbahPWD::kChoiceHeight, 15);
    }
    // Logged out and in again with the given account.
    bool relogin(const QString &user, const QString &password)
    {
        // Answers are queued before the click that asks. The Yes here goes to the logout question
        // that lblLogout_Click raises.
        frmMain &strip = frmMain::instance();
        scripted().answer(mb::Yes);
        strip.lblLogout_Click();
        strip.lblLogin_Click();
        pump();
        frmLogin &l = frmLogin::instance();
        // If the login window did not open, there is nothing to log in to.
        if (!l.isLoaded())
            return false;
        l.txtUser->setText(user);
        l.txtPwd->setText(password);
        l.cmdOK->click();
        pump();
        // Success means the login window closed after OK. On a refusal it is cancelled, so the
        // next relogin starts from a closed window.
        const bool in = !l.isLoaded();
        if (!in)
            l.cmdCancel->click();
        pump();
        return in;
    }
};

TEST_F(AccountTest, TheChoiceAndTheEditStates)
{
    frmUbahPWD &d = open();
    EXPECT_EQ(d.Caption(), QStringLiteral(" SET USER NAME - PASSWORD"));
    EXPECT_EQ(d.HelpContextID, 1080);
    // The window and each of these six controls must carry the same help context, 1080.
    for (QWidget *w : {static_cast<QWidget *>(d.txtFld[0]), static_cast<QWidget *>(d.txtFld[1]),
                       static_cast<QWidget *>(d.cmdUser), static_cast<QWidget *>(d.cmdPWD),
                       static_cast<QWidget *>(d.cmdSave), static_cast<QWidget *>(d.cmdCancel)})
        EXPECT_EQ(Forms::helpContextOf(w), 1080);
    expectChoiceState(d);

    // A mode button and what the edit state must show for it. The password mode hides what is
    // typed in both boxes.
    struct Mode {
        QPushButton *button;
        QString frame, oldLabel, newLabel;
        QLineEdit::EchoMode echo;
    };
    for (const Mode &m : {Mode{d.cmdUser, "SET USER NAME", "USER NAME LAMA", "USER NAME BARU", QLineEdit::Normal},
                          Mode{d.cmdPWD, "SET PASSWORD", "PASSWORD LAMA", "PASSWORD BARU", QLineEdit::Password}}) {
        SCOPED_TRACE(m.frame.toStdString());
        click(m.button);
        EXPECT_TRUE(d.fraUser->isVisible());
        EXPECT_FALSE(d.cmdUser->isVisible());
        EXPECT_FALSE(d.cmdPWD->isVisible());
        // Clicking a mode hides the choice buttons and grows the window to the edit height, with
        // the same 15 px tolerance.
        EXPECT_NEAR(d.Height(), frmUbahPWD::kEditHeight, 15);
        EXPECT_EQ(d.fraUser->title(), m.frame);
        EXPECT_EQ(d.Label1[0]->text(), m.oldLabel);
        EXPECT_EQ(d.Label1[1]->text(), m.newLabel);
        EXPECT_EQ(d.txtFld[0]->echoMode(), m.echo);
        EXPECT_EQ(d.txtFld[1]->echoMode(), m.echo);
        EXPECT_EQ(d.txtFld[0]->maxLength(), 30);
        EXPECT_TRUE(d.txtFld[0]->hasFocus());

        // "&Batal" empties both boxes and shows the choice again.
        QTest::keyClicks(d.txtFld[0], QStringLiteral("ab'c"));
        // The apostrophe typed in the old-value box is dropped: "ab'c" becomes "abc".
        EXPECT_EQ(d.txtFld[0]->text(), QStringLiteral("abc"));
        d.txtFld[1]->setText(QStringLiteral("baru"));
        click(d.cmdCancel);
        expectChoiceState(d);
        EXPECT_EQ(d.mode(), frmUbahPWD::None);
        EXPECT_TRUE(d.txtFld[0]->text().isEmpty());
        EXPECT_TRUE(d.txtFld[1]->text().isEmpty());
    }
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(AccountTest, EmptyBoxesAndAWrongUserNameAreRefused)
{
    frmUbahPWD &d = open();
    click(d.cmdUser);
    struct Case {
        QString oldValue, newValue, message;
        int focus;
    };
    // The empty-box check comes before the comparison with the stored name. An empty old box puts
    // the focus on box 0, an empty new box on box 1. "Admin" against the stored "admin" is
    // refused.
    const std::vector<Case> cases = {
        {"", "baru", "Pengisian Anda Belum Lengkap, Silahkan Cek kembali", 0},
        {"admin", "", "Pengisian Anda Belum Lengkap, Silahkan Cek kembali", 1},
        {"Admin", "baru", "User Name Lama Anda Salah, Silahkan Masukkan Lagi", 0},  // letter case counts
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        scripted().clear();
        type(d, c.oldValue, c.newValue);
        click(d.cmdSave);
        expectOnly(c.message, mb::Information, QStringLiteral("INFORMASI"));
        EXPECT_TRUE(d.txtFld[static_cast<std::size_t>(c.focus)]->hasFocus());
        EXPECT_TRUE(d.fraUser->isVisible());
        // A refused save leaves the edit state open and the stored name untouched.
        EXPECT_EQ(stored(QStringLiteral("UNAME")), QStringLiteral("admin"));
    }
}

TEST_F(AccountTest, TheUserNameChangesAfterTheQuestion)
{
    frmUbahPWD &d = open();
    click(d.cmdUser);
    type(d, QStringLiteral("admin"), QStringLiteral("kasir"));
    // With No queued, the question is the only message. Nothing is stored and both boxes keep what
    // was typed.
    scripted().answer(mb::No);
    click(d.cmdSave);
    expectOnly(QStringLiteral("Apakah Anda Yakin Akan Mengubah User Name ?"), mb::YesNo + mb::Question,
               QStringLiteral("KONFIRMASI"));
    EXPECT_EQ(stored(QStringLiteral("UNAME")), QStringLiteral("admin"));
    EXPECT_EQ(d.txtFld[0]->text(), QStringLiteral("admin"));  // No keeps both values
    EXPECT_EQ(d.txtFld[1]->text(), QStringLiteral("kasir"));

    scripted().clear();
    scripted().answer(mb::Yes);
    // Enter in the new value saves.
    d.txtFld[1]->setFocus();
    pump(1);
    QTest::keyClick(d.txtFld[1], Qt::Key_Return);
    pump();
    // The first message is the question again, the second the success report. After success the
    // window goes back to the choice state with both boxes emptied.
    ASSERT_EQ(scripted().messages().size(), 2u);
    EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("Data Berhasil Diubah"));
    EXPECT_EQ(scripted().messages()[1].style, mb::Information);
    EXPECT_EQ(scripted().messages()[1].title, QStringLiteral("INFORMASI"));
    EXPECT_EQ(stored(QStringLiteral("UNAME")), QStringLiteral("kasir"));
    expectChoiceState(d);
    EXPECT_TRUE(d.txtFld[0]->text().isEmpty());
    EXPECT_TRUE(d.txtFld[1]->text().isEmpty());

    // The old name no longer logs in. The new name logs in with the unchanged password.
    EXPECT_FALSE(relogin(QStringLiteral("admin"), QStringLiteral("admin123")));
    EXPECT_TRUE(relogin(QStringLiteral("kasir"), QStringLiteral("admin123")));
}

TEST_F(AccountTest, TheNewPasswordIsStoredHashedAndLogsIn)
{
    frmUbahPWD &d = open();
    click(d.cmdPWD);
    type(d, QStringLiteral("salah"), QStringLiteral("rahasia-baru"));
    // A wrong old password is refused with the focus back in the old-value box.
    click(d.cmdSave);
    expectOnly(QStringLiteral("Password Lama Anda Salah, Silahkan Masukkan Lagi"), mb::Information,
               QStringLiteral("INFORMASI"));
    EXPECT_TRUE(d.txtFld[0]->hasFocus());

    scripted().clear();
    // The stored hash before the change, so the new value can be shown to be different.
    const QString before = stored(QStringLiteral("UPWD"));
    type(d, QStringLiteral("admin123"), QStringLiteral("rahasia-baru"));
    click(d.cmdSave);
    ASSERT_EQ(scripted().messages().size(), 2u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Apakah Anda Yakin Akan Mengubah Password ?"));
    EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("Data Berhasil Diubah"));

    const QString after = stored(QStringLiteral("UPWD"));
    EXPECT_NE(after, before);  // a new salt
    EXPECT_TRUE(Platform::PasswordHash::isHashed(after));
    // The stored value must not hold the new password in plain form, and it must verify against
    // it.
    EXPECT_FALSE(after.contains(QStringLiteral("rahasia-baru")));
    EXPECT_TRUE(Platform::PasswordHash::verify(QStringLiteral("rahasia-baru"), after));

    EXPECT_FALSE(relogin(QStringLiteral("admin"), QStringLiteral("admin123")));
    EXPECT_TRUE(relogin(QStringLiteral("admin"), QStringLiteral("rahasia-baru")));
}

TEST_F(AccountTest, APasswordStillInPlainFormIsTheOldValue)
{
    // Stores the password in plain form, so the old-value check must accept a plain stored value
    // as well as a hash.
    con->Execute(QStringLiteral("UPDATE tUSER SET UPWD = ?"), {QStringLiteral("Lama-1")});
    frmUbahPWD &d = open(QStringLiteral("Lama-1"));
    click(d.cmdPWD);
    type(d, QStringLiteral("lama-1"), QStringLiteral("Baru-2"));  // compared exactly
    click(d.cmdSave);
    expectOnly(QStringLiteral("Password Lama Anda Salah, Silahkan Masukkan Lagi"), mb::Information,
               QStringLiteral("INFORMASI"));
    scripted().clear();
    type(d, QStringLiteral("Lama-1"), QStringLiteral("Baru-2"));
    click(d.cmdSave);
    ASSERT_EQ(scripted().messages().size(), 2u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("Data Berhasil Diubah"));
    // After a successful change the stored value is hashed, even though the old one was plain.
    EXPECT_TRUE(Platform::PasswordHash::isHashed(stored(QStringLiteral("UPWD"))));
    EXPECT_TRUE(relogin(QStringLiteral("admin"), QStringLiteral("Baru-2")));
}

TEST_F(AccountTest, AChangeTheDatabaseRefusesIsNotReportedAsDone)
{
    frmUbahPWD &d = open();
    const QString before = stored(QStringLiteral("UPWD"));
    // The trigger aborts every UPDATE on tUSER, so the save reaches the database and fails there.
    con->Execute(QStringLiteral(
        "CREATE TRIGGER refuse_account BEFORE UPDATE ON tUSER BEGIN SELECT RAISE(ABORT, 'ditolak'); END"));
    click(d.cmdPWD);
    type(d, QStringLiteral("admin123"), QStringLiteral("rahasia-baru"));
    click(d.cmdSave);
    const QStringList texts = scripted().texts();
    // The success text must appear nowhere in the messages, not only in the last one.
    EXPECT_FALSE(texts.contains(QStringLiteral("Data Berhasil Diubah"))) << texts.join(" | ").toStdString();
    ASSERT_FALSE(scripted().messages().empty());
    EXPECT_EQ(scripted().messages().back().text, QStringLiteral("Data Gagal Diubah"));
    // The failure is reported last, with the Critical icon.
    EXPECT_EQ(scripted().messages().back().icon(), mb::Critical);
    EXPECT_EQ(stored(QStringLiteral("UPWD")), before);
    // The edit state stays with both values, to try again.
    EXPECT_TRUE(d.fraUser->isVisible());
    EXPECT_EQ(d.txtFld[1]->text(), QStringLiteral("rahasia-baru"));
    // The old password still logs in, so nothing was changed.
    EXPECT_TRUE(relogin(QStringLiteral("admin"), QStringLiteral("admin123")));
}

TEST_F(AccountTest, ClosingForgetsTheMode)
{
    frmUbahPWD &d = open();
    click(d.cmdPWD);
    EXPECT_EQ(d.mode(), frmUbahPWD::Password);
    // Closes the frame directly, as the title bar would, rather than through Unload. The mode must
    // still be forgotten.
    d.frame()->close();
    pump();
    EXPECT_FALSE(d.isLoaded());
    EXPECT_EQ(d.mode(), frmUbahPWD::None);
    d.Show();
    pump();
    // Opening the window again starts from the choice state, not the last mode.
    expectChoiceState(d);
}

}  // namespace
