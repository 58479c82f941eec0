// The running invoice number window: showing the stored serial, the box's
// typing and focus rules, saving it as eight digits, refusing a number that
// is none, a write that stores nothing, and activation showing the stored
// number again.

#include "UITestSupport.h"

#include "core/lists/InvoiceNumber.h"
#include "UI/lists/frmRefFktr.h"
#include "UI/lists/frmRefLampDASK.h"
#include "UI/shell/frmMain.h"

#include <QMdiSubWindow>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;
namespace number = Core::invoiceNumber;

namespace {

class RefFktrTest : public UITest::ShellTest {
protected:
    frmRefFktr &open()
    {
        if (!frmMain::instance().isLoaded() || !frmMain::instance().imgUtility->isEnabled()) {
            EXPECT_TRUE(logIn());
        }
        EXPECT_TRUE(choose(openMenu(frmMain::instance().imgUtility), {"Referensi", "Nomor Faktur"}));
        frmRefFktr &f = frmRefFktr::instance();
        EXPECT_TRUE(f.isLoaded());
        pump();
        return f;
    }
    QString stored()
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT NoFktr FROM SETTING_FAKTUR WHERE Kd_Form = 'F907105'"), con);
        return rs->RecordCount() > 0 ? rs->Fields(0).toString() : QStringLiteral("<none>");
    }
    void setStored(const QString &value)
    {
        con->Execute(QStringLiteral("UPDATE SETTING_FAKTUR SET NoFktr = ?"), {value});
    }
    // Into editing, the box emptied and `digits` typed.
    void edit(frmRefFktr &f, const QString &digits)
    {
        if (f.cmdSave->text() == QStringLiteral("&Ubah"))
            click(f.cmdSave);
        else
            f.SetFocus(f.txtNoUrut);
        pump();
        ASSERT_TRUE(f.txtNoUrut->hasFocus());
        f.txtNoUrut->selectAll();
        QTest::keyClick(f.txtNoUrut, Qt::Key_Backspace);
        QTest::keyClicks(f.txtNoUrut, digits);
    }
    void activateOther(QMdiSubWindow *other, frmRefFktr &f)
    {
        QMdiArea *area = frmMenuDASK::instance().mdiArea();
        area->setActiveSubWindow(other);
        pump();
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(f.frame()));
        pump();
    }
};

TEST_F(RefFktrTest, TheWindowAsDesignedShowsTheStoredNumber)
{
    setStored(QStringLiteral("00000041"));
    frmRefFktr &f = open();
    EXPECT_TRUE(f.isMdiChild());
    EXPECT_EQ(f.Caption(), QStringLiteral(" REFERENSI NOMOR FAKTUR"));
    EXPECT_EQ(f.lblHeading->text(), QStringLiteral("REFERENSI NOMOR FAKTUR"));
    EXPECT_TRUE(f.lblHeading->font().bold());
    EXPECT_EQ(f.lblNomor->text(), QStringLiteral("NOMOR FAKTUR :"));
    EXPECT_EQ(f.cmdSave->text(), QStringLiteral("&Ubah"));
    EXPECT_EQ(f.cmdClose->text(), QStringLiteral("&Keluar"));
    EXPECT_EQ(f.Width(), 4290);
    EXPECT_EQ(f.Height(), 2190);
    EXPECT_EQ(f.HelpContextID, 2200);
    for (QWidget *w : {static_cast<QWidget *>(f.txtNoUrut), static_cast<QWidget *>(f.cmdSave),
                       static_cast<QWidget *>(f.cmdClose)})
        EXPECT_EQ(Forms::helpContextOf(w), 2200) << w->objectName().toStdString();
    EXPECT_EQ(f.txtNoUrut->nextInFocusChain(), f.cmdSave);
    EXPECT_EQ(f.cmdSave->nextInFocusChain(), f.cmdClose);

    // The stored number, in a disabled box of the information colour.
    EXPECT_EQ(f.txtNoUrut->text(), QStringLiteral("00000041"));
    EXPECT_FALSE(f.txtNoUrut->isEnabled());
    EXPECT_EQ(f.txtNoUrut->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(background(f.txtNoUrut), f.txtNoUrut->palette().color(QPalette::Active, QPalette::ToolTipBase));
    // Readable while disabled: the normal text colour, not the disabled grey.
    EXPECT_EQ(f.txtNoUrut->palette().color(QPalette::Disabled, QPalette::Text),
              QApplication::palette().color(QPalette::Active, QPalette::Text));
    EXPECT_TRUE(gLib.isNothing());  // let go after the read
    EXPECT_TRUE(scripted().messages().empty());
    click(f.cmdClose);
    EXPECT_FALSE(f.isLoaded());
}

TEST_F(RefFktrTest, EditingTypesDigitsOnlyAndSavesEightOfThem)
{
    frmRefFktr &f = open();
    ASSERT_EQ(f.txtNoUrut->text(), QStringLiteral("00000000"));

    // "&Ubah": the box opens without its leading zeros, all selected.
    click(f.cmdSave);
    EXPECT_EQ(f.cmdSave->text(), QStringLiteral("&Simpan"));
    EXPECT_TRUE(f.txtNoUrut->isEnabled());
    EXPECT_TRUE(f.txtNoUrut->hasFocus());
    EXPECT_NE(background(f.txtNoUrut), Forms::kReadOnlyColour);
    EXPECT_EQ(f.txtNoUrut->text(), QStringLiteral("0"));
    EXPECT_EQ(f.txtNoUrut->selectedText(), QStringLiteral("0"));

    // Letters and punctuation are refused; at most eight digits.
    QTest::keyClicks(f.txtNoUrut, QStringLiteral("12a-.3 4"));
    EXPECT_EQ(f.txtNoUrut->text(), QStringLiteral("1234"));
    f.txtNoUrut->selectAll();
    QTest::keyClicks(f.txtNoUrut, QStringLiteral("123456789"));
    EXPECT_EQ(f.txtNoUrut->text(), QStringLiteral("12345678"));

    // Leaving the box pads it to eight digits; entering takes the zeros off.
    edit(f, QStringLiteral("1234"));
    QTest::keyClick(f.txtNoUrut, Qt::Key_Return);  // Enter moves on
    pump();
    EXPECT_TRUE(f.cmdSave->hasFocus());
    EXPECT_EQ(f.txtNoUrut->text(), QStringLiteral("00001234"));
    f.SetFocus(f.txtNoUrut);
    pump();
    EXPECT_EQ(f.txtNoUrut->text(), QStringLiteral("1234"));
    EXPECT_EQ(f.txtNoUrut->selectedText(), QStringLiteral("1234"));

    // "&Simpan" stores the eight digits.
    click(f.cmdSave);
    expectOnly(number::kSaved, mb::Information, QStringLiteral("INFORMASI"));
    EXPECT_EQ(stored(), QStringLiteral("00001234"));
    EXPECT_EQ(f.txtNoUrut->text(), QStringLiteral("00001234"));
    EXPECT_FALSE(f.txtNoUrut->isEnabled());
    EXPECT_EQ(background(f.txtNoUrut), Forms::kReadOnlyColour);
    EXPECT_EQ(f.cmdSave->text(), QStringLiteral("&Ubah"));
    EXPECT_TRUE(gLib.isNothing());

    // An emptied box stores "00000000"; 100 makes 101 the next serial.
    struct Case {
        QString typed, stored, next;
    };
    for (const Case &c : {Case{"", "00000000", "00000001"}, Case{"100", "00000100", "00000101"}}) {
        SCOPED_TRACE(c.stored.toStdString());
        scripted().clear();
        edit(f, c.typed);
        click(f.cmdSave);
        expectOnly(number::kSaved, mb::Information, QStringLiteral("INFORMASI"));
        EXPECT_EQ(stored(), c.stored);
        EXPECT_EQ(GetNoFaktur(), c.next);
    }
}

TEST_F(RefFktrTest, ANumberThatIsNoneIsRefused)
{
    // A stored number the box cannot hold is shown as it stands and cannot
    // be saved again.
    for (const QString &value : {QStringLiteral("100000000"), QStringLiteral("12AB")}) {
        SCOPED_TRACE(value.toStdString());
        setStored(value);
        frmRefFktr &f = open();
        EXPECT_EQ(f.txtNoUrut->text(), value);
        scripted().clear();
        click(f.cmdSave);
        EXPECT_EQ(f.txtNoUrut->text(), value);
        click(f.cmdSave);
        expectOnly(number::kNotANumber, mb::Information, QStringLiteral("INFORMASI"));
        EXPECT_TRUE(f.txtNoUrut->hasFocus());
        EXPECT_TRUE(f.txtNoUrut->isEnabled());
        EXPECT_EQ(f.cmdSave->text(), QStringLiteral("&Simpan"));
        EXPECT_EQ(stored(), value);

        // A number typed in its place is stored.
        scripted().clear();
        edit(f, QStringLiteral("7"));
        click(f.cmdSave);
        expectOnly(number::kSaved, mb::Information, QStringLiteral("INFORMASI"));
        EXPECT_EQ(stored(), QStringLiteral("00000007"));
        click(f.cmdClose);
    }
}

TEST_F(RefFktrTest, AWriteThatStoresNothingKeepsTheBoxOpen)
{
    frmRefFktr &f = open();
    struct Case {
        const char *what;
        QString setUp, setBack;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"refused by the database",
         "CREATE TRIGGER refuse BEFORE UPDATE ON SETTING_FAKTUR BEGIN SELECT RAISE(ABORT, 'ditolak'); END",
         "DROP TRIGGER refuse",
         {"Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !"}},
        {"no row of its key", "UPDATE SETTING_FAKTUR SET Kd_Form = 'LAIN'",
         "UPDATE SETTING_FAKTUR SET Kd_Form = 'F907105'", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        con->Execute(c.setUp);
        scripted().clear();
        edit(f, QStringLiteral("55"));
        click(f.cmdSave);
        EXPECT_EQ(scripted().texts(), c.messages);
        EXPECT_TRUE(f.txtNoUrut->isEnabled());
        EXPECT_EQ(f.cmdSave->text(), QStringLiteral("&Simpan"));
        EXPECT_EQ(f.txtNoUrut->text(), QStringLiteral("00000055"));
        con->Execute(c.setBack);
        EXPECT_EQ(stored(), QStringLiteral("00000000"));
    }
}

TEST_F(RefFktrTest, AWriteTheDatabaseRefusesLeavesTheFocusWhereTheClickPutIt)
{
    frmRefFktr &f = open();
    con->Execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON SETTING_FAKTUR BEGIN SELECT RAISE(ABORT, 'ditolak'); END"));
    edit(f, QStringLiteral("55"));
    UITest::RealMessageBoxes boxes;
    bool openWhileShown = false;
    boxes.whileShown([&] { openWhileShown = f.txtNoUrut->isEnabled(); });
    click(f.cmdSave);
    pump();
    // The refusal names no control: the box stays open with the number, the
    // focus on the button clicked.
    EXPECT_EQ(boxes.texts(), QStringList{"Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !"});
    EXPECT_TRUE(openWhileShown);
    EXPECT_EQ(f.ActiveControl(), f.cmdSave.data());
    EXPECT_TRUE(f.txtNoUrut->isEnabled());
    EXPECT_EQ(f.txtNoUrut->text(), QStringLiteral("00000055"));
    EXPECT_EQ(f.cmdSave->text(), QStringLiteral("&Simpan"));
    EXPECT_EQ(stored(), QStringLiteral("00000000"));
}

TEST_F(RefFktrTest, ActivationShowsTheStoredNumberAgain)
{
    setStored(QStringLiteral("00000300"));
    frmRefFktr &f = open();
    frmRefLampDASK &other = frmRefLampDASK::instance();
    other.Show();
    pump();
    auto *otherWindow = qobject_cast<QMdiSubWindow *>(other.frame());
    ASSERT_TRUE(otherWindow);

    // Left while editing: the unsaved number gives way to the stored one,
    // the caption reads "&Ubah" and the box stays open.
    frmMenuDASK::instance().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(f.frame()));
    pump();
    edit(f, QStringLiteral("999"));
    activateOther(otherWindow, f);
    EXPECT_EQ(number::forShowing(f.txtNoUrut->text()), QStringLiteral("00000300"));
    EXPECT_EQ(f.cmdSave->text(), QStringLiteral("&Ubah"));
    EXPECT_TRUE(f.txtNoUrut->isEnabled());
    EXPECT_EQ(stored(), QStringLiteral("00000300"));

    // An activation that cannot read the table leaves the caption.
    click(f.cmdSave);
    ASSERT_EQ(f.cmdSave->text(), QStringLiteral("&Simpan"));
    con->Execute(QStringLiteral("ALTER TABLE SETTING_FAKTUR RENAME TO SETTING_LAIN"));
    scripted().clear();
    activateOther(otherWindow, f);
    ASSERT_FALSE(scripted().messages().empty());
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(f.cmdSave->text(), QStringLiteral("&Simpan"));
    con->Execute(QStringLiteral("ALTER TABLE SETTING_LAIN RENAME TO SETTING_FAKTUR"));

    // An empty table leaves the box as it was and captions "&Ubah".
    con->Execute(QStringLiteral("DELETE FROM SETTING_FAKTUR"));
    scripted().clear();
    const QString before = f.txtNoUrut->text();
    activateOther(otherWindow, f);
    EXPECT_EQ(f.txtNoUrut->text(), before);
    EXPECT_EQ(f.cmdSave->text(), QStringLiteral("&Ubah"));
    EXPECT_TRUE(scripted().messages().empty());
}

}  // namespace
