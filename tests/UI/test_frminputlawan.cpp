// The counterparty quick entry: shown modally through its entry point with a
// number, its typing rules, the checks and the duplicate guard of its save,
// what it hands back, and its row inside the caller's transaction.

#include "UITestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "core/lists/Counterparty.h"
#include "UI/lists/frmInputLawan.h"

#include <QTimer>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;
namespace cp = Core::counterparty;

namespace {

const QString kNumber = QStringLiteral("123456782012000");
const QString kChangeRefused = QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !");

// Each test starts logged in as the taxpayer, so every dialog shown below works under
// UITest::kTaxpayer.
class InputLawanTest : public UITest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A failed login stops the test here, before any dialog is shown.
        ASSERT_TRUE(logIn());
        mdlLIRNQEL::gNPWP = UITest::kTaxpayer;
    }
    // Shows the dialog through its entry point, runs `body` while it is
    // open, then closes it with "&Tutup" unless the body has closed it.
    std::optional<QString> enter(const QString &npwp, const std::function<void(frmInputLawan &)> &body)
    {
        // The dialog is a single instance; Enter shows it modally and does not return until it
        // closes.
        frmInputLawan &d = frmInputLawan::instance();
        // A zero-delay single shot fires only once Enter's modal loop is running, so `body` sees
        // the dialog on screen. The reference captures stay valid because this frame waits inside
        // Enter the whole time.
        QTimer::singleShot(0, [&] {
            UITest::activate(d.frame());
            body(d);
            // A good save unloads the dialog itself, so the close button is clicked only when a
            // refusal or the body left the dialog open.
            if (d.isLoaded())
                click(d.cmdClose);
        });
        // The result holds the saved name after a good save, and is empty after "&Tutup" or any
        // refused save.
        return frmInputLawan::Enter(npwp);
    }
    // setText skips the keystroke filters that the first test checks. Box 0 is the name, box 1 the
    // address and box 2 the invoice letters; box 3, the office code, is left alone.
    void fill(frmInputLawan &d, const QString &name, const QString &address, const QString &letters)
    {
        d.txtLawan[0]->setText(name);
        d.txtLawan[1]->setText(address);
        d.txtLawan[2]->setText(letters);
    }
    QVariant stored(const char *col)
    {
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT %1 FROM PARTNER_INFO WHERE NPWP_PARTNER = ?").arg(QString::fromLatin1(col)), con,
                 {kNumber});
        return rs->RecordCount() > 0 ? rs->Fields(0).value() : QVariant(QStringLiteral("<none>"));
    }
    // Counts every partner row, which shows whether a closed, refused or rolled-back entry left
    // anything behind.
    long rows()
    {
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT * FROM PARTNER_INFO"), con);
        return rs->RecordCount();
    }
};

TEST_F(InputLawanTest, OpensWithTheNumberAndItsTypingRules)
{
    const std::optional<QString> closed = enter(kNumber, [&](frmInputLawan &d) {
        EXPECT_TRUE(d.isModal());
        EXPECT_EQ(d.Caption(), QStringLiteral("INPUT LAWAN TRANSAKSI"));
        // Width and height may differ from the declared size by up to 15 pixels either way.
        EXPECT_NEAR(d.Width(), frmInputLawan::kWidth, 15);
        EXPECT_NEAR(d.Height(), frmInputLawan::kHeight, 15);
        EXPECT_FALSE(d.isMdiChild());
        EXPECT_FALSE(d.frame()->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(d.frame()->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(d.mskNPWP->Text(), QStringLiteral("12.345.678.2-012.000"));
        EXPECT_FALSE(d.mskNPWP->isEnabled());
        // The office code is digits 10 to 12 of the number (012 here), shown but not editable.
        EXPECT_EQ(d.txtLawan[3]->text(), QStringLiteral("012"));
        EXPECT_TRUE(d.txtLawan[3]->isReadOnly());
        EXPECT_TRUE(d.txtLawan[0]->hasFocus());
        EXPECT_EQ(d.cmdSave->text(), QStringLiteral("&Simpan"));
        EXPECT_EQ(d.cmdClose->text(), QStringLiteral("&Tutup"));
        EXPECT_EQ(d.HelpContextID, 1056);
        // The dialog's help context reaches each of its controls.
        for (QWidget *w : {static_cast<QWidget *>(d.mskNPWP), static_cast<QWidget *>(d.txtLawan[0]),
                           static_cast<QWidget *>(d.txtLawan[3]), static_cast<QWidget *>(d.cmdSave),
                           static_cast<QWidget *>(d.cmdClose)})
            EXPECT_EQ(Forms::helpContextOf(w), 1056);
        EXPECT_EQ(d.txtLawan[0]->toolTip(),
                  QStringLiteral("Diisi dengan Nama Lawan Transaksi Wajib Pajak, maksimal 50 character"));
        EXPECT_EQ(d.cmdClose->toolTip(), QStringLiteral("Tombol digunakan untuk keluar"));

        // The name and the address refuse ' " : ; and the like, not , . - /.
        QTest::keyClicks(d.txtLawan[0], QStringLiteral("PT 'A\";: B, C. D-E/F"));
        // Trace: "PT 'A" loses the quote and becomes "PT A", then `";:` are dropped and " B, C.
        // D-E/F" is kept whole.
        EXPECT_EQ(d.txtLawan[0]->text(), QStringLiteral("PT A B, C. D-E/F"));
        QTest::keyClicks(d.txtLawan[1], QStringLiteral("Jl. (Satu) #1!"));
        // Parentheses, # and ! are dropped from the address, leaving "Jl. Satu 1".
        EXPECT_EQ(d.txtLawan[1]->text(), QStringLiteral("Jl. Satu 1"));
        // Capitals for the invoice code, no digit.
        QTest::keyClicks(d.txtLawan[2], QStringLiteral("a1bc"));
        // Lower case is raised to upper case and the digit 1 is discarded, so "a1bc" becomes
        // "ABC".
        EXPECT_EQ(d.txtLawan[2]->text(), QStringLiteral("ABC"));
        // Enter moves on.
        d.SetFocus(d.txtLawan[0]);
        // Return moves focus to the next box instead of saving.
        QTest::keyClick(d.txtLawan[0], Qt::Key_Return);
        EXPECT_TRUE(d.txtLawan[1]->hasFocus());
        // 50 and 255 characters, and no more.
        d.txtLawan[0]->clear();
        // One character past the 50-character limit is typed, and only 50 are kept.
        QTest::keyClicks(d.txtLawan[0], QString(51, QLatin1Char('n')));
        EXPECT_EQ(d.txtLawan[0]->text().size(), 50);
        d.txtLawan[1]->clear();
        // Likewise, 256 characters are typed into the address and 255 are kept.
        QTest::keyClicks(d.txtLawan[1], QString(256, QLatin1Char('a')));
        EXPECT_EQ(d.txtLawan[1]->text().size(), 255);
    });
    // "&Tutup" stores nothing and hands nothing back.
    EXPECT_FALSE(closed);
    EXPECT_EQ(rows(), 0);
    // Closing shows no message box at all.
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(InputLawanTest, TheSaveChecksStoresAndHandsBackTheName)
{
    // The checks keep the dialog open with its fields.
    std::optional<QString> saved = enter(kNumber, [&](frmInputLawan &d) {
        // With an empty name, the save is refused before anything else is checked, and focus goes
        // back to the name.
        click(d.cmdSave);
        ASSERT_EQ(scripted().messages().size(), 1u);
        EXPECT_EQ(scripted().messages()[0].text, cp::kQuickNameMissing);
        EXPECT_EQ(scripted().messages()[0].style, mb::Information);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("INFORMASI"));
        EXPECT_TRUE(d.txtLawan[0]->hasFocus());
        // Four invoice letters are refused. Five letters (the next save) and none at all (the last
        // save) are both accepted.
        fill(d, QStringLiteral("PT Cepat"), QString(), QStringLiteral("ABCD"));
        // The messages are cleared, so the count below covers only this click.
        scripted().clear();
        click(d.cmdSave);
        ASSERT_EQ(scripted().messages().size(), 1u);
        EXPECT_EQ(scripted().messages()[0].text, cp::kQuickLettersLength);
        EXPECT_TRUE(d.txtLawan[2]->hasFocus());
        EXPECT_TRUE(d.isLoaded());
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(rows(), 0);

    // A good save: the message, the name handed back, the library object let go.
    scripted().clear();
    (void)gLib.get();
    saved = enter(kNumber, [&](frmInputLawan &d) {
        // The single instance keeps no text from its previous showing.
        EXPECT_TRUE(d.txtLawan[0]->text().isEmpty());  // each showing starts empty
        fill(d, QStringLiteral("PT Cepat Jaya"), QString(), QStringLiteral("ABCDE"));
        click(d.cmdSave);
        // The dialog has unloaded itself, so enter() skips its close click.
        EXPECT_FALSE(d.isLoaded());
    });
    // The saved name goes back to the caller.
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, QStringLiteral("PT Cepat Jaya"));
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Data Berhasil Disimpan"));
    EXPECT_EQ(scripted().messages()[0].style, mb::Information);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("INFORMASI"));
    // The save let go of the library object that was fetched just before this entry.
    EXPECT_TRUE(gLib.isNothing());
    EXPECT_EQ(stored("NAMA_WP_PARTNER").toString(), QStringLiteral("PT Cepat Jaya"));
    // An empty address is stored as "-".
    EXPECT_EQ(stored("ALAMAT_PARTNER").toString(), QStringLiteral("-"));
    // The stored code is the letters, a dash and the office code: "ABCDE" + "-" + "012".
    EXPECT_EQ(stored("KODE_FAKTUR_PARTNER").toString(), QStringLiteral("ABCDE-012"));
    EXPECT_EQ(stored("FLAG_IMPOR_PARTNER").toInt(), 0);

    // An empty invoice code is stored empty, without a message.
    con->Execute(QStringLiteral("DELETE FROM PARTNER_INFO"));
    scripted().clear();
    // The earlier row was deleted first, because stored() reads the first row with this number.
    saved = enter(kNumber, [&](frmInputLawan &d) {
        fill(d, QStringLiteral("PT Tanpa Kode"), QStringLiteral("Jl. Dua"), QString());
        click(d.cmdSave);
    });
    EXPECT_EQ(saved, QStringLiteral("PT Tanpa Kode"));
    EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data Berhasil Disimpan")});
    // With no letters, the stored code stays empty and gets no "-012" suffix.
    EXPECT_EQ(stored("KODE_FAKTUR_PARTNER").toString(), QString());
    EXPECT_EQ(stored("ALAMAT_PARTNER").toString(), QStringLiteral("Jl. Dua"));
}

TEST_F(InputLawanTest, TheDuplicateGuard)
{
    // This seeded row has the same number, name and address that the dialog will try to save.
    con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                                "VALUES (?, 'PT Ada', 'Jl. Ada')"),
                 {kNumber});
    const std::optional<QString> saved = enter(kNumber, [&](frmInputLawan &d) {
        fill(d, QStringLiteral("PT Ada"), QStringLiteral("Jl. Ada"), QStringLiteral("ABCDE"));
        click(d.cmdSave);
        ASSERT_EQ(scripted().messages().size(), 1u);
        // A duplicate is reported with a critical icon under a different title from the save's
        // information message.
        EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Data Tersebut Sudah Ada, Silahkan Masukkan Data Lain"));
        EXPECT_EQ(scripted().messages()[0].style, mb::Critical);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("KONFIRMASI"));
        // The boxes emptied, the dialog open, the focus in the name; the
        // office code of the number stays, so a code typed next is kept.
        EXPECT_TRUE(d.isLoaded());
        // All three typed boxes are emptied, so the next entry starts fresh. The office code box
        // is left as it was.
        EXPECT_TRUE(d.txtLawan[0]->text().isEmpty());
        EXPECT_TRUE(d.txtLawan[1]->text().isEmpty());
        EXPECT_TRUE(d.txtLawan[2]->text().isEmpty());
        EXPECT_EQ(d.txtLawan[3]->text(), QStringLiteral("012"));
        EXPECT_TRUE(d.txtLawan[0]->hasFocus());
        // Another address is not a duplicate.
        fill(d, QStringLiteral("PT Ada"), QStringLiteral("Jl. Lain"), QStringLiteral("FGHIJ"));
        scripted().clear();
        click(d.cmdSave);
    });
    // The second attempt, with a new address, is accepted even though the number and name are the
    // same.
    EXPECT_EQ(saved, QStringLiteral("PT Ada"));
    auto rs = Platform::Recordset::create();
    // Two rows now share the number, so the new one is picked out by its address instead of
    // through stored().
    rs->Open(QStringLiteral("SELECT KODE_FAKTUR_PARTNER FROM PARTNER_INFO WHERE ALAMAT_PARTNER = 'Jl. Lain'"), con);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("FGHIJ-012"));
}

TEST_F(InputLawanTest, ADuplicateGuardThatCannotBeReadIsToldAndStoresNothing)
{
    // With the table renamed, the duplicate lookup cannot be read.
    con->Execute(QStringLiteral("ALTER TABLE PARTNER_INFO RENAME TO PARTNER_OLD"));
    const std::optional<QString> saved = enter(kNumber, [&](frmInputLawan &d) {
        fill(d, QStringLiteral("PT Baru"), QStringLiteral("Jl. Baru"), QString());
        click(d.cmdSave);
        // The failed read gives two messages: a connection error first, then the text of the
        // failed operation.
        ASSERT_EQ(scripted().messages().size(), 2u) << UITest::messageSummary(scripted()).toStdString();
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("CONNECTION ERRROR"));
        EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("Operation is not allowed when the object is closed."));
        EXPECT_TRUE(d.isLoaded());
        // The typed name survives the failure, so the user can try again.
        EXPECT_EQ(d.txtLawan[0]->text(), QStringLiteral("PT Baru"));
    });
    EXPECT_FALSE(saved);
}

TEST_F(InputLawanTest, ARefusedInsertKeepsTheDialogOpenAndTheRowBelongsToTheCallersTransaction)
{
    // The trigger aborts every insert into the partner table, so the save's insert fails.
    con->Execute(QStringLiteral("CREATE TRIGGER locked BEFORE INSERT ON PARTNER_INFO BEGIN "
                                "SELECT RAISE(ABORT, 'locked'); END"));
    std::optional<QString> saved = enter(kNumber, [&](frmInputLawan &d) {
        fill(d, QStringLiteral("PT Terkunci"), QString(), QString());
        click(d.cmdSave);
        // A failed insert is reported with the one refusal message and nothing else.
        EXPECT_EQ(scripted().texts(), QStringList{kChangeRefused});
        EXPECT_TRUE(d.isLoaded());
        EXPECT_EQ(d.txtLawan[0]->text(), QStringLiteral("PT Terkunci"));
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(rows(), 0);
    // The trigger is dropped so that the transaction case below can insert.
    con->Execute(QStringLiteral("DROP TRIGGER locked"));

    // Saved inside the entry dialog's transaction, undone with it.
    gCon->BeginTrans();
    scripted().clear();
    // The save runs while the caller's transaction, begun just above, is still open.
    saved = enter(kNumber, [&](frmInputLawan &d) {
        fill(d, QStringLiteral("PT Sementara"), QString(), QString());
        click(d.cmdSave);
    });
    EXPECT_EQ(saved, QStringLiteral("PT Sementara"));
    // The dialog neither commits nor ends the caller's transaction.
    EXPECT_TRUE(gCon->inTransaction());
    gCon->RollbackTrans();
    // After the rollback no row remains, so the insert was part of that transaction.
    EXPECT_EQ(rows(), 0);
}

}  // namespace
