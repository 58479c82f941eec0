// The counterparty reference window: opening from the menu, the list with its
// pages, search, order and check marks, and the entry with its modes, checks,
// statements and messages, refused statements included.

#include "UITestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "core/lists/Counterparty.h"
#include "UI/forms/ListView.h"
#include "UI/lists/frmRefLawan.h"
#include "UI/shell/frmMain.h"

#include <QHeaderView>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;
namespace cp = Core::counterparty;

namespace {

// A valid number: "24", then 0 to 1520 in digits 5 to 8; the tax office 012.
QString number(int i)
{
    return QStringLiteral("2400") + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')) + QStringLiteral("1012000");
}
const QString kValid = QStringLiteral("123456782012000");  // 1-8 with its check digit 2
const QString kLockedUpdate = QStringLiteral(
    "CREATE TRIGGER locked BEFORE UPDATE ON PARTNER_INFO BEGIN SELECT RAISE(ABORT, 'locked'); END");
const QString kChangeRefused = QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !");

class RefLawanTest : public UITest::ShellTest {
protected:
    frmRefLawan &open()
    {
        EXPECT_TRUE(logIn());
        mdlLIRNQEL::gNPWP = UITest::kTaxpayer;
        EXPECT_TRUE(choose(openMenu(frmMain::instance().imgUtility), {"Referensi", "Lawan Transaksi"}));
        frmRefLawan &w = frmRefLawan::instance();
        EXPECT_TRUE(w.isLoaded());
        pump();
        return w;
    }
    // Counterparties 1 to n, named "PT <prefix> <i>", in number order.
    void seed(int n, const QString &prefix = QStringLiteral("Mitra"), int first = 1)
    {
        con->BeginTrans();
        for (int i = first; i < first + n; ++i)
            con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                                        "VALUES (?, ?, '-')"),
                         {number(i), QStringLiteral("PT %1 %2").arg(prefix).arg(i, 2, 10, QLatin1Char('0'))});
        con->CommitTrans();
    }
    QStringList column(frmRefLawan &w, int c)
    {
        QStringList out;
        for (int i = 0; i < w.lvRef->topLevelItemCount(); ++i)
            out << w.lvRef->topLevelItem(i)->text(c);
        return out;
    }
    QVariant stored(const char *col, const QString &npwp)
    {
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT %1 FROM PARTNER_INFO WHERE NPWP_PARTNER = ?").arg(QString::fromLatin1(col)), con,
                 {npwp});
        return rs->RecordCount() > 0 ? rs->Fields(0).value() : QVariant(QStringLiteral("<none>"));
    }
    long rows()
    {
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT * FROM PARTNER_INFO"), con);
        return rs->RecordCount();
    }
    void tick(frmRefLawan &w, int row, bool on = true)
    {
        w.lvRef->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        pump();
    }
    void typeNumber(frmRefLawan &w, const QString &digits)
    {
        w.SetFocus(w.mskNPWP);
        w.mskNPWP->selectAll();  // as entering the box does, also when the focus was there already
        QTest::keyClicks(w.mskNPWP, digits);
        pump();
    }
    // The entry filled with good values for a save, the number typed.
    void fill(frmRefLawan &w, const QString &npwp, const QString &name)
    {
        typeNumber(w, npwp);
        QTest::mouseClick(w.txtRef[0], Qt::LeftButton);  // leaving the number fills the KPP code
        w.txtRef[0]->setText(name);
        pump();
    }
    void expectIdle(frmRefLawan &w)
    {
        EXPECT_EQ(w.mode(), frmRefLawan::Mode::Idle);
        EXPECT_EQ(w.cmdAdd->text(), QStringLiteral("&Tambah"));
        EXPECT_EQ(w.cmdEdit->text(), QStringLiteral("&Ubah"));
        EXPECT_EQ(w.cmdSave->text(), QStringLiteral("&Simpan"));
        EXPECT_FALSE(w.cmdSave->isEnabled());
        EXPECT_FALSE(w.mskNPWP->isEnabled());
        EXPECT_TRUE(w.lvRef->isEnabled());
        EXPECT_TRUE(w.txtNama->isEnabled());
        EXPECT_TRUE(w.mskNPWP->ClipText().isEmpty());
    }
};

TEST_F(RefLawanTest, OpensFromTheUtilityMenuAsDesigned)
{
    frmRefLawan &w = open();
    EXPECT_EQ(w.Caption(), QStringLiteral("REFERENSI LAWAN TRANSAKSI"));
    EXPECT_NEAR(w.Width(), 9870, 15);
    EXPECT_NEAR(w.Height(), 8520, 15);
    EXPECT_TRUE(w.isMdiChild());
    EXPECT_FALSE(w.frame()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.frame()->windowFlags() & Qt::WindowMaximizeButtonHint);
    bool heading = false;
    for (QLabel *l : w.me()->findChildren<QLabel *>())
        heading = heading || l->text() == QStringLiteral("REFERENSI LAWAN TRANSAKSI WAJIB PAJAK");
    EXPECT_TRUE(heading);
    EXPECT_EQ(w.fraListWP->title(), QStringLiteral("DAFTAR LAWAN TRANSAKSI"));
    EXPECT_EQ(w.chkSellAll->text(), QStringLiteral("Pilih Semua"));
    EXPECT_EQ(w.txtNama->maxLength(), 50);
    EXPECT_EQ(w.mskNPWP->Text(), QStringLiteral("__.___.___._-___.___"));
    EXPECT_FALSE(w.txtJmlData->isVisible());
    EXPECT_EQ(w.txtJmlData->text(), QStringLiteral("14"));
    const QStringList headers = {"No. Urut", "NPWP", "Nama Wajib Pajak", "Kode Faktur"};
    const int widths[] = {800, 2000, 5200, 1440};
    ASSERT_EQ(w.lvRef->columnCount(), 4);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(w.lvRef->headerItem()->text(c), headers[c]);
        EXPECT_EQ(w.lvRef->columnWidth(c), Platform::twipsToPixels(widths[c]));
    }
    // Help context numbers.
    EXPECT_EQ(w.HelpContextID, 1055);
    for (QWidget *c : {static_cast<QWidget *>(w.mskNPWP), static_cast<QWidget *>(w.txtNama),
                       static_cast<QWidget *>(w.lvRef), static_cast<QWidget *>(w.chkSellAll),
                       static_cast<QWidget *>(w.cmdFirstLast[0]), static_cast<QWidget *>(w.cmdNextPrevPg[1]),
                       static_cast<QWidget *>(w.cmdClose), static_cast<QWidget *>(w.cmdDelete),
                       static_cast<QWidget *>(w.cmdSave), static_cast<QWidget *>(w.txtRef[5])})
        EXPECT_EQ(Forms::helpContextOf(c), 1055) << c->objectName().toStdString();
    EXPECT_EQ(Forms::helpContextOf(w.cmdAdd), 1056);
    EXPECT_EQ(Forms::helpContextOf(w.cmdEdit), 1057);
    // Idle: only Tambah and Keluar; the entry locked in the read-only colour.
    EXPECT_TRUE(w.cmdAdd->isEnabled());
    EXPECT_TRUE(w.cmdClose->isEnabled());
    EXPECT_FALSE(w.cmdEdit->isEnabled());
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_FALSE(w.cmdSave->isEnabled());
    for (QWidget *b : {static_cast<QWidget *>(w.mskNPWP), static_cast<QWidget *>(w.txtRef[0]),
                       static_cast<QWidget *>(w.txtRef[5])}) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(b->palette().color(QPalette::Disabled, QPalette::Base), Forms::kReadOnlyColour);
    }
    EXPECT_TRUE(w.txtNama->isEnabled());
    // An empty table: no rows, the label's base text, page buttons do nothing.
    EXPECT_EQ(w.lvRef->topLevelItemCount(), 0);
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      "));
    click(w.cmdFirstLast[1]);
    click(w.cmdNextPrevPg[1]);
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      "));
    // Ticking "Pilih Semua" on an empty page unticks it at once.
    w.chkSellAll->setChecked(true);
    pump();
    EXPECT_FALSE(w.chkSellAll->isChecked());
    EXPECT_TRUE(scripted().messages().empty());

    // Keluar closes at once, in any mode, without the number's check.
    click(w.cmdAdd);
    typeNumber(w, QStringLiteral("12"));
    click(w.cmdClose);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_TRUE(scripted().messages().empty());
    EXPECT_EQ(rows(), 0);
}

TEST_F(RefLawanTest, PagesOrderAndSearch)
{
    seed(15);
    seed(16, QStringLiteral("Cari"), 100);  // 16 hits of a search, after the fifteen
    frmRefLawan &w = open();
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      1  dari  3"));
    ASSERT_EQ(w.lvRef->topLevelItemCount(), 14);
    EXPECT_EQ(column(w, 0).front(), QStringLiteral("1"));
    EXPECT_EQ(column(w, 0).back(), QStringLiteral("14"));
    EXPECT_EQ(column(w, 1).front(), Core::FormatNPWP(number(1)));
    EXPECT_EQ(Forms::rowKey(w.lvRef->topLevelItem(0)), number(1));
    click(w.cmdNextPrevPg[1]);
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      2  dari  3"));
    EXPECT_EQ(column(w, 0).front(), QStringLiteral("15"));
    EXPECT_EQ(column(w, 2).front(), QStringLiteral("PT Mitra 15"));
    click(w.cmdFirstLast[1]);
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      3  dari  3"));
    EXPECT_EQ(w.lvRef->topLevelItemCount(), 3);
    click(w.cmdNextPrevPg[1]);  // beyond the last page: nothing
    EXPECT_EQ(w.currentPage(), 3);
    click(w.cmdNextPrevPg[0]);
    EXPECT_EQ(w.currentPage(), 2);
    click(w.cmdFirstLast[0]);
    EXPECT_EQ(w.currentPage(), 1);
    click(w.cmdNextPrevPg[0]);  // before the first: nothing
    EXPECT_EQ(w.currentPage(), 1);

    // Header clicks: the flag flips on every click; "Kode Faktur" does nothing.
    QHeaderView *h = w.lvRef->header();
    emit h->sectionClicked(1);
    pump();
    EXPECT_EQ(w.sortColumn(), cp::ByNumber);
    EXPECT_TRUE(w.descending());
    EXPECT_EQ(column(w, 2).front(), QStringLiteral("PT Cari 115"));
    emit h->sectionClicked(2);
    pump();
    EXPECT_EQ(w.sortColumn(), cp::ByName);
    EXPECT_FALSE(w.descending());
    EXPECT_EQ(column(w, 2).front(), QStringLiteral("PT Cari 100"));
    click(w.cmdNextPrevPg[1]);
    emit h->sectionClicked(3);
    pump();
    EXPECT_EQ(w.currentPage(), 2);
    emit h->sectionClicked(0);  // the list again, the order unchanged, page 1
    pump();
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_EQ(column(w, 2).front(), QStringLiteral("PT Cari 100"));

    // The search pages through its own result.
    w.txtNama->setText(QStringLiteral("cari"));
    QTest::keyClick(w.txtNama, Qt::Key_Return);
    pump();
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      1  dari  2"));
    EXPECT_EQ(w.lvRef->topLevelItemCount(), 14);
    click(w.cmdNextPrevPg[1]);
    ASSERT_EQ(w.lvRef->topLevelItemCount(), 2);
    EXPECT_EQ(column(w, 0), (QStringList{"15", "16"}));
    EXPECT_EQ(column(w, 2), (QStringList{"PT Cari 114", "PT Cari 115"}));
    // Found nowhere: an empty list and the base text.
    w.txtNama->setText(QStringLiteral("100%"));
    QTest::keyClick(w.txtNama, Qt::Key_Return);
    pump();
    EXPECT_EQ(w.lvRef->topLevelItemCount(), 0);
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      "));
    click(w.cmdNextPrevPg[1]);
    EXPECT_EQ(w.lvRef->topLevelItemCount(), 0);
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(RefLawanTest, TheCommandsFollowTheTickedRows)
{
    seed(20);
    frmRefLawan &w = open();
    struct State {
        bool add, edit, del;
    };
    auto expect = [&](int ticked, State s) {
        EXPECT_EQ(w.tickedCount(), ticked);
        EXPECT_EQ(Forms::tickedCount(w.lvRef), ticked);
        EXPECT_EQ(w.cmdAdd->isEnabled(), s.add);
        EXPECT_EQ(w.cmdEdit->isEnabled(), s.edit);
        EXPECT_EQ(w.cmdDelete->isEnabled(), s.del);
    };
    tick(w, 0);
    expect(1, {false, true, true});
    tick(w, 3);
    expect(2, {false, false, true});
    tick(w, 0, false);
    expect(1, {false, true, true});

    // A click on a row that is selected toggles its check mark; the first
    // click only selects it.
    QTreeWidgetItem *row = w.lvRef->topLevelItem(5);
    const QPoint at = w.lvRef->visualItemRect(row).center();
    QTest::mouseClick(w.lvRef->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    pump();
    EXPECT_TRUE(row->isSelected());
    expect(1, {false, true, true});
    QTest::mouseClick(w.lvRef->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    pump();
    EXPECT_EQ(row->checkState(0), Qt::Checked);
    expect(2, {false, false, true});
    QTest::mouseClick(w.lvRef->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    pump();
    EXPECT_EQ(row->checkState(0), Qt::Unchecked);
    expect(1, {false, true, true});

    // "Pilih Semua" ticks the shown page; unticked, it unticks all.
    w.chkSellAll->setChecked(true);
    pump();
    expect(14, {false, false, true});
    w.chkSellAll->setChecked(false);
    pump();
    expect(0, {true, false, false});

    // A page button in idle mode: the new page has no ticked row.
    tick(w, 2);
    click(w.cmdNextPrevPg[1]);
    expect(0, {true, false, false});
    click(w.cmdFirstLast[0]);
    EXPECT_EQ(Forms::tickedCount(w.lvRef), 0);
}

TEST_F(RefLawanTest, AddingWithItsChecksAndItsQuestion)
{
    frmRefLawan &w = open();
    // Tambah, then Batal at once: no message.
    click(w.cmdAdd);
    EXPECT_EQ(w.mode(), frmRefLawan::Mode::Adding);
    EXPECT_EQ(w.cmdAdd->text(), QStringLiteral("&Batal"));
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_TRUE(w.mskNPWP->hasFocus());
    EXPECT_TRUE(w.skipsNumberCheck());
    EXPECT_FALSE(w.lvRef->isEnabled());
    EXPECT_FALSE(w.txtNama->isEnabled());
    EXPECT_EQ(w.txtNama->palette().color(QPalette::Disabled, QPalette::Base), Forms::kReadOnlyColour);
    EXPECT_NE(w.txtRef[0]->palette().color(QPalette::Active, QPalette::Base), Forms::kReadOnlyColour);
    click(w.cmdAdd);
    expectIdle(w);
    EXPECT_TRUE(scripted().messages().empty());

    // A few digits, then a click on "Nama": the focus stays in the number box.
    click(w.cmdAdd);
    typeNumber(w, QStringLiteral("1234"));
    EXPECT_FALSE(w.skipsNumberCheck());
    QTest::mouseClick(w.txtRef[0], Qt::LeftButton);
    pump();
    expectOnly(cp::kNpwpLength, mb::Information, QStringLiteral("KONFIRMASI"));
    EXPECT_TRUE(w.mskNPWP->hasFocus());
    // Leaving with nine zeros first, or an invalid number.
    struct Leave {
        QString digits, message;
    };
    const Leave leaves[] = {{QStringLiteral("000000000123456"), cp::kNpwpZeroBase},
                            {QStringLiteral("123456783012000"), cp::kNpwpInvalid}};
    for (const Leave &l : leaves) {
        scripted().clear();
        w.KosongkanIsian();
        typeNumber(w, l.digits);
        QTest::mouseClick(w.txtRef[0], Qt::LeftButton);
        pump();
        expectOnly(l.message, mb::Information, QStringLiteral("KONFIRMASI"));
        EXPECT_TRUE(w.mskNPWP->hasFocus());
    }
    // A valid number passes and fills the KPP code with its digits 10 to 12.
    scripted().clear();
    w.KosongkanIsian();
    w.txtRef[5]->clear();
    typeNumber(w, kValid);
    QTest::mouseClick(w.txtRef[0], Qt::LeftButton);
    pump();
    EXPECT_TRUE(scripted().messages().empty());
    EXPECT_TRUE(w.txtRef[0]->hasFocus());
    EXPECT_EQ(w.txtRef[5]->text(), QStringLiteral("012"));
    // Enter moves on as Tab does; Simpan follows the last box.
    QTest::keyClick(w.txtRef[0], Qt::Key_Return);
    EXPECT_TRUE(w.txtRef[1]->hasFocus());
    w.SetFocus(w.txtRef[5]);
    QTest::keyClick(w.txtRef[5], Qt::Key_Return);
    EXPECT_TRUE(w.cmdSave->hasFocus());
    EXPECT_TRUE(scripted().messages().empty());
    click(w.cmdAdd);  // Batal

    // The name typed first, the number box never touched: the save checks it.
    click(w.cmdAdd);
    w.txtRef[0]->setText(QStringLiteral("PT Tanpa Nomor"));
    QTest::mouseClick(w.txtRef[0], Qt::LeftButton);
    click(w.cmdSave);
    expectOnly(cp::kNpwpLength, mb::Information, QStringLiteral("KONFIRMASI"));
    EXPECT_TRUE(w.mskNPWP->hasFocus());
    EXPECT_EQ(rows(), 0);

    // The typing rules: capitals for the letters, digits elsewhere, no apostrophe in the name.
    QTest::keyClicks(w.txtRef[4], QStringLiteral("ab1cd"));
    QTest::keyClicks(w.txtRef[2], QStringLiteral("1a0-110"));
    QTest::keyClicks(w.txtRef[3], QStringLiteral("021 555x"));
    w.txtRef[0]->clear();
    QTest::keyClicks(w.txtRef[0], QStringLiteral("O'Neil; & Co"));
    EXPECT_EQ(w.txtRef[4]->text(), QStringLiteral("ABCD"));
    EXPECT_EQ(w.txtRef[2]->text(), QStringLiteral("10110"));
    EXPECT_EQ(w.txtRef[3]->text(), QStringLiteral("021555"));
    EXPECT_EQ(w.txtRef[0]->text(), QStringLiteral("ONeil; & Co"));
    EXPECT_EQ(w.txtRef[5]->maxLength(), 3);

    // The save checks in their order.
    struct Case {
        std::function<void()> change;
        QString message;
        QWidget *focus;
    };
    const std::vector<Case> cases = {
        {[&] { w.txtRef[0]->clear(); }, cp::kNameMissing, w.txtRef[0]},
        {[&] { w.txtRef[4]->setText(QStringLiteral("ABCD")); }, cp::kLettersShort, w.txtRef[4]},
        {[&] { w.txtRef[5]->clear(); }, cp::kOfficeMissing, w.txtRef[5]},
        {[&] { w.txtRef[5]->setText(QStringLiteral("01")); }, cp::kOfficeShort, w.txtRef[5]},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        w.KosongkanIsian();
        fill(w, kValid, QStringLiteral("PT Satu"));
        c.change();
        scripted().clear();
        click(w.cmdSave);
        expectOnly(c.message, mb::Information, QStringLiteral("INFORMASI"));
        EXPECT_TRUE(c.focus->hasFocus());
        EXPECT_EQ(w.mode(), frmRefLawan::Mode::Adding);
    }
    EXPECT_EQ(rows(), 0);

    // A good entry: stored, then the question; Yes stays in adding mode.
    w.KosongkanIsian();
    fill(w, kValid, QStringLiteral("PT Satu; Cabang"));
    QTest::keyClicks(w.txtRef[4], QStringLiteral("abcde"));
    scripted().clear();
    scripted().answer(mb::Yes);
    click(w.cmdSave);
    expectOnly(cp::kSavedAskNext, mb::YesNo + mb::Question, QStringLiteral("KONFIRMASI"));
    EXPECT_EQ(stored("NAMA_WP_PARTNER", kValid).toString(), QStringLiteral("PT Satu; Cabang"));
    EXPECT_EQ(stored("KODE_FAKTUR_PARTNER", kValid).toString(), QStringLiteral("ABCDE-012"));
    EXPECT_EQ(stored("ALAMAT_PARTNER", kValid).toString(), QStringLiteral("-"));
    EXPECT_EQ(stored("KODE_POS_PARTNER", kValid).toString(), QString());
    EXPECT_EQ(w.mode(), frmRefLawan::Mode::Adding);
    EXPECT_EQ(w.cmdAdd->text(), QStringLiteral("&Batal"));
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_TRUE(w.mskNPWP->hasFocus());
    EXPECT_TRUE(w.skipsNumberCheck());
    EXPECT_TRUE(w.txtRef[0]->text().isEmpty());
    // The list shows the new row whole, in its own columns.
    ASSERT_EQ(w.lvRef->topLevelItemCount(), 1);
    EXPECT_EQ(column(w, 2), QStringList{"PT Satu; Cabang"});
    EXPECT_EQ(column(w, 3), QStringList{"ABCDE-012"});

    // The same number again is a duplicate; another one, letters left empty,
    // is stored with an empty invoice code; No goes back to idle.
    fill(w, kValid, QStringLiteral("PT Lagi"));
    scripted().clear();
    click(w.cmdSave);
    expectOnly(cp::kDuplicate, mb::Information, QStringLiteral("INFORMASI"));
    EXPECT_TRUE(w.mskNPWP->hasFocus());
    w.KosongkanIsian();
    fill(w, number(7), QStringLiteral("PT Dua"));
    scripted().clear();
    scripted().answer(mb::No);
    click(w.cmdSave);
    expectOnly(cp::kSavedAskNext, mb::YesNo + mb::Question, QStringLiteral("KONFIRMASI"));
    EXPECT_EQ(stored("KODE_FAKTUR_PARTNER", number(7)).toString(), QString());
    expectIdle(w);
    EXPECT_EQ(w.tickedCount(), 0);
    EXPECT_EQ(w.lvRef->topLevelItemCount(), 2);
}

TEST_F(RefLawanTest, EditingLoadsTheRowAndUpdatesItByItsNumberAsLoaded)
{
    seed(3);
    // A name with ";" and an apostrophe, stored by the program's own statement.
    ASSERT_TRUE(cp::insert(con, *gLib,
                           {kValid, QStringLiteral("O'Neil; Tbk"), QStringLiteral("Jl. A"), QStringLiteral("10110"),
                            QStringLiteral("021555"), QStringLiteral("ABCDE-012")})
                    .stored());
    frmRefLawan &w = open();
    ASSERT_EQ(w.lvRef->topLevelItemCount(), 4);
    const int row = column(w, 2).indexOf(QStringLiteral("O'Neil; Tbk"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(w.lvRef->topLevelItem(row)->text(3), QStringLiteral("ABCDE-012"));

    tick(w, row);
    click(w.cmdEdit);
    EXPECT_EQ(w.mode(), frmRefLawan::Mode::Editing);
    EXPECT_EQ(w.cmdEdit->text(), QStringLiteral("&Batal"));
    EXPECT_EQ(w.cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_FALSE(w.lvRef->isEnabled());
    EXPECT_EQ(w.editedNumber(), kValid);
    EXPECT_EQ(w.mskNPWP->ClipText(), kValid);
    EXPECT_EQ(w.mskNPWP->Text(), QStringLiteral("12.345.678.2-012.000"));
    EXPECT_EQ(w.txtRef[0]->text(), QStringLiteral("O'Neil; Tbk"));
    EXPECT_EQ(w.txtRef[1]->text(), QStringLiteral("Jl. A"));
    EXPECT_EQ(w.txtRef[2]->text(), QStringLiteral("10110"));
    EXPECT_EQ(w.txtRef[3]->text(), QStringLiteral("021555"));
    EXPECT_EQ(w.txtRef[4]->text(), QStringLiteral("ABCDE"));
    EXPECT_EQ(w.txtRef[5]->text(), QStringLiteral("012"));
    EXPECT_TRUE(w.mskNPWP->hasFocus());

    // Batal: idle again, the list queried again, nothing ticked.
    click(w.cmdEdit);
    expectIdle(w);
    EXPECT_EQ(w.tickedCount(), 0);
    EXPECT_EQ(Forms::tickedCount(w.lvRef), 0);

    // The number changed to another stored one: a duplicate.
    tick(w, row);
    click(w.cmdEdit);
    w.KosongkanIsian();
    typeNumber(w, number(2));
    w.txtRef[0]->setText(QStringLiteral("O'Neil; Tbk"));
    w.txtRef[5]->setText(QStringLiteral("012"));
    click(w.cmdSave);
    expectOnly(cp::kDuplicate, mb::Information, QStringLiteral("INFORMASI"));
    EXPECT_EQ(w.mode(), frmRefLawan::Mode::Editing);

    // The number unchanged: no duplicate; the row is updated by its old number.
    w.KosongkanIsian();
    typeNumber(w, kValid);
    QTest::mouseClick(w.txtRef[0], Qt::LeftButton);  // leaving the number puts its KPP code in
    EXPECT_EQ(w.txtRef[5]->text(), QStringLiteral("012"));
    w.txtRef[0]->setText(QStringLiteral("O'Neil; Tbk Baru"));
    w.txtRef[5]->setText(QStringLiteral("034"));  // which the user may change
    w.txtRef[4]->setText(QStringLiteral("ABCDE"));
    scripted().clear();
    click(w.cmdSave);
    expectOnly(cp::kUpdated, mb::Information, QStringLiteral("KONFIRMASI"));
    expectIdle(w);
    EXPECT_EQ(w.tickedCount(), 0);
    EXPECT_EQ(stored("NAMA_WP_PARTNER", kValid).toString(), QStringLiteral("O'Neil; Tbk Baru"));
    EXPECT_EQ(stored("KODE_FAKTUR_PARTNER", kValid).toString(), QStringLiteral("ABCDE-034"));
    EXPECT_EQ(stored("ALAMAT_PARTNER", kValid).toString(), QStringLiteral("-"));
    EXPECT_EQ(rows(), 4);

    // A new number moves the row.
    tick(w, column(w, 2).indexOf(QStringLiteral("O'Neil; Tbk Baru")));
    click(w.cmdEdit);
    w.KosongkanIsian();
    typeNumber(w, number(9));
    w.txtRef[0]->setText(QStringLiteral("PT Sembilan"));
    w.txtRef[5]->setText(QStringLiteral("012"));
    scripted().clear();
    click(w.cmdSave);
    expectOnly(cp::kUpdated, mb::Information, QStringLiteral("KONFIRMASI"));
    EXPECT_EQ(stored("NAMA_WP_PARTNER", number(9)).toString(), QStringLiteral("PT Sembilan"));
    EXPECT_EQ(stored("NAMA_WP_PARTNER", kValid).toString(), QStringLiteral("<none>"));
}

TEST_F(RefLawanTest, ARefusedStatementShowsNoSuccessAndKeepsTheMode)
{
    seed(3);
    frmRefLawan &w = open();

    // A locked table refuses the update: the library's message, still editing.
    con->Execute(kLockedUpdate);
    tick(w, 0);
    click(w.cmdEdit);
    w.txtRef[0]->setText(QStringLiteral("PT Tidak Tersimpan"));
    w.txtRef[5]->setText(QStringLiteral("012"));
    click(w.cmdSave);
    expectOnly(kChangeRefused, mb::Critical, QStringLiteral("Konfirmasi"));
    EXPECT_EQ(w.mode(), frmRefLawan::Mode::Editing);
    EXPECT_EQ(w.txtRef[0]->text(), QStringLiteral("PT Tidak Tersimpan"));
    EXPECT_EQ(stored("NAMA_WP_PARTNER", number(1)).toString(), QStringLiteral("PT Mitra 01"));
    con->Execute(QStringLiteral("DROP TRIGGER locked"));

    // The row deleted meanwhile: nothing to update, and it is said.
    con->Execute(QStringLiteral("DELETE FROM PARTNER_INFO WHERE NPWP_PARTNER = ?"), {number(1)});
    scripted().clear();
    click(w.cmdSave);
    expectOnly(cp::kUpdateLost, mb::Exclamation, QStringLiteral("KONFIRMASI"));
    EXPECT_EQ(w.mode(), frmRefLawan::Mode::Editing);
    EXPECT_EQ(rows(), 2);
    click(w.cmdEdit);  // Batal
    expectIdle(w);

    // A refused insert: still adding, with what was typed.
    con->Execute(QStringLiteral("CREATE TRIGGER locked BEFORE INSERT ON PARTNER_INFO BEGIN "
                                "SELECT RAISE(ABORT, 'locked'); END"));
    click(w.cmdAdd);
    fill(w, kValid, QStringLiteral("PT Baru"));
    scripted().clear();
    click(w.cmdSave);
    expectOnly(kChangeRefused, mb::Critical, QStringLiteral("Konfirmasi"));
    EXPECT_EQ(w.mode(), frmRefLawan::Mode::Adding);
    EXPECT_EQ(w.txtRef[0]->text(), QStringLiteral("PT Baru"));
    EXPECT_EQ(rows(), 2);
    con->Execute(QStringLiteral("DROP TRIGGER locked"));

    // A failure the library does not report: its description in a plain box.
    con->Execute(QStringLiteral("CREATE TRIGGER broken BEFORE INSERT ON PARTNER_INFO BEGIN "
                                "INSERT INTO NO_SUCH_TABLE VALUES (1); END"));
    scripted().clear();
    click(w.cmdSave);
    ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_TRUE(scripted().messages()[0].text.contains(QStringLiteral("NO_SUCH_TABLE")))
        << scripted().messages()[0].text.toStdString();
    EXPECT_EQ(scripted().messages()[0].style, mb::OKOnly);
    EXPECT_EQ(scripted().messages()[0].title, QString());
    EXPECT_EQ(w.mode(), frmRefLawan::Mode::Adding);
    EXPECT_EQ(rows(), 2);
}

// Rows that cannot be read: loading one for editing tells the query's
// message; the duplicate check of a save tells it, then the error of
// reading the rows it left unopened, and the entry stays as it is.
TEST_F(RefLawanTest, RowsThatCannotBeReadAreToldInTheirOrder)
{
    seed(3);
    frmRefLawan &w = open();
    con->Execute(QStringLiteral("ALTER TABLE PARTNER_INFO RENAME TO PARTNER_OLD"));
    tick(w, 0);
    scripted().clear();
    click(w.cmdEdit);
    ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_TRUE(w.txtRef[0]->text().isEmpty());
    click(w.cmdEdit);  // Batal
    scripted().clear();
    click(w.cmdAdd);
    fill(w, kValid, QStringLiteral("PT Baru"));
    scripted().clear();
    click(w.cmdSave);
    ASSERT_EQ(scripted().messages().size(), 2u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(scripted().messages()[0].icon(), mb::Critical);
    EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("Operation is not allowed when the object is closed."));
    EXPECT_EQ(scripted().messages()[1].style, mb::OKOnly);
    EXPECT_EQ(w.mode(), frmRefLawan::Mode::Adding);
    EXPECT_EQ(w.txtRef[0]->text(), QStringLiteral("PT Baru"));
}

TEST_F(RefLawanTest, DeletingTheTickedRows)
{
    seed(16);
    frmRefLawan &w = open();
    // No deletes nothing; the list shows page 1, nothing ticked.
    click(w.cmdNextPrevPg[1]);
    tick(w, 0);
    scripted().answer(mb::No);
    click(w.cmdDelete);
    expectOnly(cp::kAskDelete, mb::YesNo + mb::Information, QStringLiteral("KONFIRMASI"));
    EXPECT_EQ(rows(), 16);
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_EQ(Forms::tickedCount(w.lvRef), 0);
    EXPECT_FALSE(w.cmdDelete->isEnabled());

    // Three ticked rows: three deletions, one success message.
    for (int r : {0, 2, 4})
        tick(w, r);
    scripted().clear();
    click(w.cmdDelete);
    ASSERT_EQ(scripted().messages().size(), 2u);
    EXPECT_EQ(scripted().messages()[1].text, cp::kDeleted);
    EXPECT_EQ(scripted().messages()[1].style, mb::Information);
    EXPECT_EQ(scripted().messages()[1].title, QStringLiteral("KONFIRMASI"));
    EXPECT_EQ(rows(), 13);
    for (int i : {1, 3, 5})
        EXPECT_EQ(stored("NPWP_PARTNER", number(i)).toString(), QStringLiteral("<none>"));
    EXPECT_EQ(w.tickedCount(), 0);
    EXPECT_TRUE(w.cmdAdd->isEnabled());

    // One of two refused: the library's message for it, then the counts.
    con->Execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON PARTNER_INFO WHEN old.NPWP_PARTNER = '%1' "
                                "BEGIN SELECT RAISE(ABORT, 'kept'); END")
                     .arg(number(2)));
    tick(w, 0);  // number 2
    tick(w, 1);  // number 4
    scripted().clear();
    click(w.cmdDelete);
    ASSERT_EQ(scripted().messages().size(), 3u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[1].text, kChangeRefused);
    EXPECT_EQ(scripted().messages()[2].text, cp::deletedCount(1, 1));
    EXPECT_EQ(scripted().messages()[2].style, mb::Exclamation);
    EXPECT_EQ(rows(), 12);
    EXPECT_EQ(stored("NPWP_PARTNER", number(2)).toString(), number(2));
}

}  // namespace

namespace {

TEST_F(RefLawanTest, TheInvoiceCodesLettersAreTypedAfterAClick)
{
    frmRefLawan &w = open();
    click(w.cmdAdd);
    typeNumber(w, QStringLiteral("240012341034000"));
    w.txtRef[0]->setText(QStringLiteral("PT Huruf"));
    // Typed where the focus is, as the keyboard types: a click into each box
    // first. A full box (the code of an edited row, the office code the number
    // gave) is typed over, not refused for its length.
    struct Case {
        int box;
        QString before;
        QString typed;
        QString shown;
    };
    for (const Case &c : {Case{4, "", "abcde", "ABCDE"}, Case{4, "ABCDE", "fghij", "FGHIJ"}, Case{5, "034", "123", "123"}}) {
        SCOPED_TRACE(c.box);
        QLineEdit *b = w.txtRef[static_cast<std::size_t>(c.box)];
        b->setText(c.before);
        w.SetFocus(w.txtRef[0]);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(4, b->height() / 2));
        pump(1);
        ASSERT_EQ(QApplication::focusWidget(), b);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        EXPECT_EQ(b->text(), c.shown);
    }
}

}  // namespace
