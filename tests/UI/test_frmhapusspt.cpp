// The return deletion window: as designed, the lists of all returns and of
// one month, ticks by check box and by row, Delete only while a row is
// ticked, the question, the deletion of the latest correction, the refusal
// of an earlier one and of another taxpayer's return, a failing statement,
// and the list of all returns after every deletion.

#include "SheetRow.h"
#include "UITestSupport.h"

#include "Platform/HelpWindow.h"
#include "UI/forms/ListView.h"
#include "UI/returns/frmHapusSPT.h"

#include <map>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

// The active taxpayer: open() sets gNPWP to it before the window loads. Rows of kOther still
// appear in the list of all returns, but deleting them is refused with "Bukan SPT Wajib Pajak Yang
// Aktif".
const QString kNpwp = QStringLiteral("012345678901234");
const QString kOther = QStringLiteral("098765432109876");
// kDeleted is the only message after the question when every ticked row goes. kNotLatest is the
// only one when a ticked earlier correction is refused.
const QString kDeleted = QStringLiteral("Data Berhasil Dihapus");
const QString kNotLatest = QStringLiteral("Data Gagal Dihapus, Karena Bukan Pembetulan Terakhir");

// Passes every message on, noting which rows of the list were ticked when it
// was shown.
class TickWatch : public Platform::MessageService {
public:
    // Holds a reference to the form, so the form must outlive it. The refusal test puts it in
    // place just before deleteTicked and puts the previous service back right after.
    TickWatch(std::shared_ptr<Platform::MessageService> next, frmHapusSPT &f) : next_(std::move(next)), f_(f) {}
    // The ticks are read before the message is passed on, so each entry records the list as it
    // stood when that message appeared, not after its answer. Columns 3 and 4 are "Masa Pajak" and
    // "Pembetulan", giving for example "4 - 2007/0".
    int show(const QString &text, int style, const QString &title) override
    {
        QStringList ticked;
        for (QTreeWidgetItem *item : Forms::tickedRows(f_.lvBEXOS))
            ticked << item->text(3) + QLatin1Char('/') + item->text(4);
        seen.push_back(ticked);
        return next_->show(text, style, title);
    }
    // One entry per message shown, in order; in deleteTicked, entry 0 is the question.
    std::vector<QStringList> seen;

private:
    std::shared_ptr<Platform::MessageService> next_;
    frmHapusSPT &f_;
};

class HapusSPTTest : public UITest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The taxpayer: March 2007 corrections 0 and 1, April 2007
        // correction 0; another taxpayer: March 2007 correction 1.
        addReturn(kNpwp, 3, 0);
        addReturn(kNpwp, 3, 1);
        addReturn(kNpwp, 4, 0);
        addReturn(kOther, 3, 1);
    }

    // Fixing the clock at 20 April 2007 is what makes the month filter start at April 2007. gNPWP
    // is set after logIn and before Show, so the list loads with kNpwp as the active taxpayer.
    frmHapusSPT &open()
    {
        Platform::Regional::setClock(QDateTime(QDate(2007, 4, 20), QTime(9, 0)));
        EXPECT_TRUE(logIn());
        gNPWP = kNpwp;
        frmHapusSPT &f = frmHapusSPT::instance();
        f.Show();
        pump();
        EXPECT_TRUE(f.isLoaded());
        return f;
    }
    // A return of 2007: three sheets and a DATSSP row, with an invoice and
    // an attachment note that its deletion leaves alone.
    void addReturn(const QString &npwp, int month, int corr)
    {
        // Sheet "01" gets form code KOVAQEL and the others KOVALamp; the window lists one row per
        // return, not per sheet, with KOVAQEL as its "Kode Form".
        for (const char *sheet : {"01", "02", "03"})
            TestSupport::SheetRow()
                .NPWP(npwp).KD_FORM(QString::fromLatin1(std::string(sheet) == "01" ? "KOVAQEL" : "KOVALamp"))
                .JENIS_DOKUMEN(QString::fromLatin1(sheet)).period(month, 2007, corr)
                .insert(con);
        // The DATSSP row that a deletion removes along with the three sheets, as without()
        // expects.
        con->Execute(QStringLiteral("INSERT INTO DATSSP (NPWP, MSPJK, THPJK, KDPMBTLN) VALUES (?, ?, 2007, ?)"),
                     {npwp, month, corr});
        // stored() reads DAT_FAKTUR and Detail_Lampiran too, so any deletion that reached these
        // rows would make the map comparisons fail.
        TestSupport::InvoiceRow().NPWP(npwp).JnsLamp(1).JnsDokumen(1).period(month, 2007, corr).insert(con);
        con->Execute(QStringLiteral("INSERT INTO Detail_Lampiran (NPWP, ms_pajak, th_pajak, pembetulan, kode) "
                                    "VALUES (?, ?, 2007, ?, 1)"),
                     {npwp, month, corr});
    }
    // What the database holds: per table, "npwp month corr" of every row.
    std::map<QString, QStringList> stored()
    {
        // Each expression joins npwp, month and correction with single spaces, for example
        // "012345678901234 3 1". This matches the string without() builds, so its removeAll finds
        // the rows.
        const std::pair<const char *, const char *> tables[] = {
            {"DS_FORM_INDUK", "NPWP || ' ' || MS_PAJAK || ' ' || KD_PEMBETULAN_KE"},
            {"DATSSP", "NPWP || ' ' || MSPJK || ' ' || KDPMBTLN"},
            {"DAT_FAKTUR", "NPWP || ' ' || MsPjk || ' ' || KdPmbtln"},
            {"Detail_Lampiran", "NPWP || ' ' || ms_pajak || ' ' || pembetulan"}};
        std::map<QString, QStringList> out;
        for (const auto &[table, row] : tables) {
            Platform::RecordsetPtr rs = Platform::Recordset::create();
            rs->Open(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(row), QLatin1String(table)), con);
            // operator[] creates the entry even for a table with no rows, so two maps compare on
            // content alone.
            QStringList &rows = out[QString::fromLatin1(table)];
            for (; !rs->EOF_(); rs->MoveNext())
                rows << rs->Fields(0).toString();
            // Sorting makes the comparison independent of the order in which the database returns
            // the rows.
            rows.sort();
        }
        return out;
    }
    // `before` less the sheets and DATSSP row of a return.
    static std::map<QString, QStringList> without(std::map<QString, QStringList> before, const QString &npwp,
                                                  int month, int corr)
    {
        // removeAll drops every match, that is all three sheet rows of the return in
        // DS_FORM_INDUK. DAT_FAKTUR and Detail_Lampiran are left as they were, so comparing
        // against this map also asserts that invoices and notes stay.
        const QString row = QStringLiteral("%1 %2 %3").arg(npwp).arg(month).arg(corr);
        before[QStringLiteral("DS_FORM_INDUK")].removeAll(row);
        before[QStringLiteral("DATSSP")].removeAll(row);
        return before;
    }
    // The list as "Masa Pajak/Pembetulan key", top to bottom.
    static QStringList listed(const frmHapusSPT &f)
    {
        QStringList out;
        for (int i = 0; i < f.lvBEXOS->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = f.lvBEXOS->topLevelItem(i);
            // The row key is the taxpayer number, as mine() and others() show. It is needed
            // because the taxpayer's and kOther's March correction 1 have the same period text "3
            // - 2007/1".
            out << item->text(3) + QLatin1Char('/') + item->text(4) + QLatin1Char(' ') + Forms::rowKey(item);
        }
        return out;
    }
    // The taxpayer's own row of a return, as listed() gives it.
    static QString mine(const QString &periodAndCorr) { return periodAndCorr + QLatin1Char(' ') + kNpwp; }
    static QString others(const QString &periodAndCorr) { return periodAndCorr + QLatin1Char(' ') + kOther; }
    // The item of a row as listed() gives it.
    static QTreeWidgetItem *itemOf(const frmHapusSPT &f, const QString &row)
    {
        // indexOf gives -1 for a row not listed; EXPECT_GE names the row, topLevelItem(-1) returns
        // null, and the ASSERT_TRUE in clickBox or clickRow then stops that helper.
        const int i = static_cast<int>(listed(f).indexOf(row));
        EXPECT_GE(i, 0) << row.toStdString();
        return f.lvBEXOS->topLevelItem(i);
    }
    void clickBox(frmHapusSPT &f, QTreeWidgetItem *item)
    {
        ASSERT_TRUE(item);
        // Clicks the check box itself; clickRow below clicks the middle of the row, which the
        // second test shows toggles the tick as well.
        const QRect box = f.lvBEXOS->checkBoxRect(item);
        ASSERT_TRUE(box.isValid());
        QTest::mouseClick(f.lvBEXOS->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
        // Lets the window's handlers run before the caller checks ticks or the Delete button.
        pump();
    }
    void clickRow(frmHapusSPT &f, QTreeWidgetItem *item)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(f.lvBEXOS->viewport(), Qt::LeftButton, Qt::NoModifier,
                          f.lvBEXOS->visualItemRect(item).center());
        pump();
    }
    // Ticks the rows and deletes them, answering the question with Yes; the
    // messages that followed it.
    QStringList deleteTicked(frmHapusSPT &f, const QStringList &rows)
    {
        // Ticks the rows in the order given, each by its own box.
        for (const QString &r : rows)
            clickBox(f, itemOf(f, r));
        EXPECT_TRUE(f.cmdDelete->isEnabled());
        // Clearing first makes texts.value(0) the question; the scripted Yes is the answer that
        // question receives.
        scripted().clear();
        scripted().answer(mb::Yes);
        click(f.cmdDelete);
        QStringList texts = scripted().texts();
        EXPECT_EQ(texts.value(0), QStringLiteral("Apakah Data Akan Dihapus ?"));
        // Dropping the question leaves only what followed it, for example {kDeleted}.
        texts.removeFirst();
        return texts;
    }
    static void expectNothingTicked(const frmHapusSPT &f)
    {
        EXPECT_EQ(Forms::tickedCount(f.lvBEXOS), 0);
        EXPECT_FALSE(f.cmdDelete->isEnabled());
    }
};

TEST_F(HapusSPTTest, TheWindowAsDesignedListsEveryReturn)
{
    frmHapusSPT &f = open();
    EXPECT_TRUE(f.isMdiChild());
    EXPECT_EQ(f.Caption(), QStringLiteral(" HAPUS SPT"));
    EXPECT_EQ(f.lblHeading->text(), QStringLiteral("HAPUS DATA SPT PAJAK PERTAMBAHAN NILAI KOVA QEL"));
    EXPECT_EQ(f.lblFilter->text(), QStringLiteral("FILTER DATA :"));
    EXPECT_EQ(f.chkFilter[0]->text(), QStringLiteral("Masa Pajak :"));
    EXPECT_FALSE(f.chkFilter[0]->isChecked());
    EXPECT_EQ(f.dtMsPjk->displayFormat(), QStringLiteral("MMMM- yyyy"));
    EXPECT_FALSE(f.dtMsPjk->isEnabled());
    EXPECT_EQ(f.cmdDelete->text(), QStringLiteral("&Hapus SPT"));
    EXPECT_FALSE(f.cmdDelete->isEnabled());
    EXPECT_EQ(f.cmdClose->text(), QStringLiteral("&Keluar"));
    EXPECT_EQ(f.cmdClose->toolTip(), QStringLiteral("Tombol digunakan untuk keluar"));
    EXPECT_EQ(f.cmdHelp->text(), QStringLiteral("&Help"));
    EXPECT_EQ(f.HelpContextID, 1076);
    for (QWidget *w : {static_cast<QWidget *>(f.lvBEXOS), static_cast<QWidget *>(f.chkFilter[0]),
                       static_cast<QWidget *>(f.dtMsPjk), static_cast<QWidget *>(f.cmdDelete),
                       static_cast<QWidget *>(f.cmdClose), static_cast<QWidget *>(f.cmdHelp)})
        EXPECT_EQ(Forms::helpContextOf(w), 1076) << w->objectName().toStdString();

    QStringList headers;
    for (int c = 0; c < f.lvBEXOS->columnCount(); ++c)
        headers << f.lvBEXOS->headerItem()->text(c);
    EXPECT_EQ(headers, QStringList({"No. Urut", "SPT", "Kode Form", "Masa Pajak", "Pembetulan"}));
    // Newest first, another taxpayer's return as well.
    ASSERT_EQ(f.lvBEXOS->topLevelItemCount(), 4);
    QStringList first;
    for (int c = 0; c < 5; ++c)
        first << f.lvBEXOS->topLevelItem(0)->text(c);
    EXPECT_EQ(first, QStringList({"1", "SPT PPN KOVA QEL", "KOVAQEL", "4 - 2007", "0"}));
    EXPECT_EQ(f.lvBEXOS->topLevelItem(3)->text(0), QStringLiteral("4"));
    // Rows 1 and 2 are the two March correction 1 returns, the taxpayer's and kOther's. Their
    // order between themselves is not fixed, so they are counted rather than compared by place.
    EXPECT_EQ(listed(f).mid(1, 2).join(' ').count(QStringLiteral("3 - 2007/1")), 2);
    EXPECT_TRUE(listed(f).contains("3 - 2007/1 " + kOther));
    EXPECT_EQ(listed(f).value(3), "3 - 2007/0 " + kNpwp);

    click(f.cmdHelp);
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1076);
    Platform::HelpWindow::close();
    click(f.cmdClose);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(HapusSPTTest, ATickTurnsOverByItsBoxOrByARowAndDeleteFollowsTheTicks)
{
    frmHapusSPT &f = open();
    QTreeWidgetItem *april = itemOf(f, mine("4 - 2007/0"));
    QTreeWidgetItem *march = itemOf(f, mine("3 - 2007/0"));
    clickBox(f, april);
    EXPECT_EQ(april->checkState(0), Qt::Checked);
    EXPECT_TRUE(f.cmdDelete->isEnabled());
    clickRow(f, march);
    EXPECT_EQ(march->checkState(0), Qt::Checked);
    clickRow(f, april);
    // A click on an already ticked row unticks it; Delete stays enabled while March is still
    // ticked.
    EXPECT_EQ(april->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(f.cmdDelete->isEnabled());
    clickBox(f, march);
    EXPECT_EQ(Forms::tickedCount(f.lvBEXOS), 0);
    EXPECT_FALSE(f.cmdDelete->isEnabled());
}

TEST_F(HapusSPTTest, TheMonthFilterShowsTheTaxpayersReturnsAndEveryLoadClearsTheTicks)
{
    addReturn(kOther, 4, 0);
    frmHapusSPT &f = open();
    clickBox(f, itemOf(f, mine("4 - 2007/0")));
    ASSERT_TRUE(f.cmdDelete->isEnabled());

    // Ticking the box: this month, from its first day.
    f.chkFilter[0]->click();
    pump();
    EXPECT_TRUE(f.dtMsPjk->isEnabled());
    // The clock set in open() is 20 April 2007; the picker holds the first day of that month.
    EXPECT_EQ(f.dtMsPjk->date(), QDate(2007, 4, 1));
    EXPECT_EQ(f.dtMsPjk->text(), QStringLiteral("April- 2007"));
    EXPECT_EQ(listed(f), QStringList({"4 - 2007/0 " + kNpwp}));
    EXPECT_EQ(Forms::tickedCount(f.lvBEXOS), 0);
    EXPECT_FALSE(f.cmdDelete->isEnabled());

    clickBox(f, itemOf(f, mine("4 - 2007/0")));
    // Any day is moved to the first of its month: 17 March becomes 1 March, and the reload drops
    // the tick made just before.
    f.dtMsPjk->setDate(QDate(2007, 3, 17));
    pump();
    EXPECT_EQ(f.dtMsPjk->date(), QDate(2007, 3, 1));
    EXPECT_EQ(f.dtMsPjk->text(), QStringLiteral("Maret- 2007"));
    QStringList march = listed(f);
    march.sort();
    EXPECT_EQ(march, QStringList({"3 - 2007/0 " + kNpwp, "3 - 2007/1 " + kNpwp}));
    EXPECT_FALSE(f.cmdDelete->isEnabled());

    // Unticking: every return again.
    clickRow(f, f.lvBEXOS->topLevelItem(0));
    f.chkFilter[0]->click();
    pump();
    EXPECT_FALSE(f.dtMsPjk->isEnabled());
    EXPECT_EQ(listed(f).size(), 5);
    EXPECT_FALSE(f.cmdDelete->isEnabled());
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(HapusSPTTest, NoToTheQuestionLeavesEverything)
{
    frmHapusSPT &f = open();
    const auto before = stored();
    clickBox(f, itemOf(f, mine("3 - 2007/1")));
    const QStringList rows = listed(f);
    // Only the question is shown; a No must leave the store, the list, the tick and the Delete
    // button unchanged.
    scripted().answer(mb::No);
    click(f.cmdDelete);
    ASSERT_EQ(scripted().messages().size(), 1u);
    const auto &q = scripted().messages()[0];
    EXPECT_EQ(q.text, QStringLiteral("Apakah Data Akan Dihapus ?"));
    EXPECT_EQ(q.style, mb::YesNo + mb::Question);
    EXPECT_EQ(q.title, QStringLiteral("KONFIRMASI"));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(listed(f), rows);
    EXPECT_EQ(itemOf(f, mine("3 - 2007/1"))->checkState(0), Qt::Checked);
    EXPECT_TRUE(f.cmdDelete->isEnabled());
}

TEST_F(HapusSPTTest, TheLatestCorrectionGoesAndAllReturnsAreListedAfter)
{
    frmHapusSPT &f = open();
    // The filter is set to March, yet after the deletion the list holds every return, April and
    // kOther's included, while the box stays ticked.
    f.chkFilter[0]->click();
    f.dtMsPjk->setDate(QDate(2007, 3, 1));
    pump();
    const auto before = stored();
    EXPECT_EQ(deleteTicked(f, {mine("3 - 2007/1")}), QStringList{kDeleted});
    EXPECT_EQ(scripted().messages().back().style, mb::Information);
    EXPECT_EQ(scripted().messages().back().title, QStringLiteral("INFORMASI"));
    // Its sheets and DATSSP row only: the other taxpayer's return of the same
    // period and correction, the invoices and the notes stay.
    EXPECT_EQ(stored(), without(before, kNpwp, 3, 1));
    EXPECT_TRUE(f.chkFilter[0]->isChecked());
    EXPECT_EQ(listed(f), QStringList({"4 - 2007/0 " + kNpwp, "3 - 2007/1 " + kOther, "3 - 2007/0 " + kNpwp}));
    expectNothingTicked(f);
}

TEST_F(HapusSPTTest, BothCorrectionsOfAPeriodGoNewestFirst)
{
    frmHapusSPT &f = open();
    const auto before = stored();
    // Correction 1 is ticked before correction 0; both go and a single kDeleted follows.
    EXPECT_EQ(deleteTicked(f, {mine("3 - 2007/1"), mine("3 - 2007/0")}), QStringList{kDeleted});
    EXPECT_EQ(stored(), without(without(before, kNpwp, 3, 1), kNpwp, 3, 0));
    EXPECT_EQ(listed(f), QStringList({"4 - 2007/0 " + kNpwp, "3 - 2007/1 " + kOther}));
    expectNothingTicked(f);
}

TEST_F(HapusSPTTest, AnEarlierCorrectionIsRefusedAndUnticked)
{
    frmHapusSPT &f = open();
    // Wrapping the current service keeps the scripted Yes in effect while the ticks are recorded.
    auto watch = std::make_shared<TickWatch>(Platform::messageService(), f);
    const auto previous = Platform::setMessageService(watch);
    const auto before = stored();
    const QStringList texts = deleteTicked(f, {mine("3 - 2007/0"), mine("4 - 2007/0")});
    Platform::setMessageService(previous);
    EXPECT_EQ(texts, QStringList{kNotLatest});
    EXPECT_EQ(scripted().messages().back().style, mb::Information);
    EXPECT_EQ(scripted().messages().back().title, QStringLiteral("INFORMASI"));
    // At the final message the refused row was unticked; April went.
    ASSERT_EQ(watch->seen.size(), 2u);
    EXPECT_EQ(watch->seen[1], QStringList{"4 - 2007/0"});
    EXPECT_EQ(stored(), without(before, kNpwp, 4, 0));
    expectNothingTicked(f);
}

TEST_F(HapusSPTTest, AnotherTaxpayersReturnAndAFailingStatementDeleteNothing)
{
    frmHapusSPT &f = open();
    gCon->Execute(QStringLiteral("CREATE TEMP TRIGGER keep_april BEFORE DELETE ON DATSSP WHEN old.MSPJK = 4 "
                                 "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    const auto before = stored();
    // Three outcomes in one run: April fails at the database, the taxpayer's March correction 1
    // goes, and kOther's March correction 1 is refused as not the active taxpayer's. This gives 1
    // deleted and 2 failed.
    const QStringList texts = deleteTicked(f, {mine("4 - 2007/0"), mine("3 - 2007/1"), others("3 - 2007/1")});
    // The library says the change was refused; the final message names the
    // rows that stayed.
    EXPECT_EQ(texts, QStringList({QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT "
                                                 "anda !"),
                                  QStringLiteral("Data Berhasil Dihapus : 1 Data.\r\nData Gagal Dihapus : 2 Data.\r\n"
                                                 "Masa Pajak 4 - 2007 Pembetulan 0 : Terjadi Kesalahan Pada "
                                                 "Database\r\nMasa Pajak 3 - 2007 Pembetulan 1 : Bukan SPT Wajib "
                                                 "Pajak Yang Aktif")}));
    // With failures the final message is Critical, unlike the Information box when all go.
    EXPECT_EQ(scripted().messages().back().style, mb::Critical);
    EXPECT_EQ(scripted().messages().back().title, QStringLiteral("INFORMASI"));
    // Only the taxpayer's own March correction 1 went; April is whole.
    EXPECT_EQ(stored(), without(before, kNpwp, 3, 1));
    EXPECT_EQ(listed(f), QStringList({"4 - 2007/0 " + kNpwp, "3 - 2007/1 " + kOther, "3 - 2007/0 " + kNpwp}));
    expectNothingTicked(f);
}


TEST_F(HapusSPTTest, AFailingLookUpIsShownForItsRowBeforeTheFinalMessage)
{
    frmHapusSPT &f = open();
    for (const QString &r : {mine("4 - 2007/0"), mine("3 - 2007/1")})
        clickBox(f, itemOf(f, r));
    // With the table renamed, each row's look-up fails and the list cannot be loaded again.
    gCon->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK RENAME TO DS_FORM_INDUK_GONE"));
    scripted().clear();
    scripted().answer(mb::Yes);
    click(f.cmdDelete);
    // The question, the library's message for each row's look-up, the final
    // message, and the message of the list that cannot be read again.
    const auto &m = scripted().messages();
    // Question, one connection error per ticked row, final counts, then the reload's error: 1 + 2
    // + 1 + 1 = 5.
    ASSERT_EQ(m.size(), 5u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(m[0].text, QStringLiteral("Apakah Data Akan Dihapus ?"));
    for (int i : {1, 2, 4}) {
        EXPECT_EQ(m[i].title, QStringLiteral("CONNECTION ERRROR")) << i;
        EXPECT_EQ(m[i].icon(), mb::Critical) << i;
    }
    EXPECT_EQ(m[3].text, QStringLiteral("Data Berhasil Dihapus : 0 Data.\r\nData Gagal Dihapus : 2 Data.\r\n"
                                        "Masa Pajak 4 - 2007 Pembetulan 0 : Terjadi Kesalahan Pada Database\r\n"
                                        "Masa Pajak 3 - 2007 Pembetulan 1 : Terjadi Kesalahan Pada Database"));
    EXPECT_EQ(m[3].title, QStringLiteral("INFORMASI"));
    // The failed reload leaves the list empty.
    EXPECT_EQ(f.lvBEXOS->topLevelItemCount(), 0);
    gCon->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK_GONE RENAME TO DS_FORM_INDUK"));
}

}  // namespace
