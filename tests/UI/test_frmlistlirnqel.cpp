// The invoice list window: opening from the menu, the criteria and the sort
// through the controls, the pages and ticks, the button rule per correction
// and after a change of period, the deletion across corrections with its
// question, refusals and failures, the hand-over to the entry dialog and
// to posting, and a period typed into its period picker.

#include "DatePickerTyping.h"
#include "UITestSupport.h"

#include "InvoiceListFixture.h"

#include "core/lists/InvoiceListDelete.h"
#include "UI/entry/frmInputDASKA.h"
#include "UI/forms/ListView.h"
#include "UI/lists/frmListLIRNQEL.h"
#include "UI/returns/frmPosting.h"
#include "UI/shell/frmMain.h"

#include <QDir>
#include <QHeaderView>
#include <QTimer>

using namespace mdlLIRNQEL;
using namespace InvoiceListFixture;
using UITest::pump;
namespace mb = Platform::mb;
namespace il = Core::invoiceList;

namespace {

class ListLIRNQELTest : public UITest::ShellTest {
protected:
    // Logged in as the fixture's taxpayer on 14 March 2007, the period
    // seeded, the list opened from the menu.
    frmListLIRNQEL &open()
    {
        Platform::Regional::setClock(QDateTime(QDate(2007, 3, 14), QTime(10, 0)));
        EXPECT_TRUE(logIn());
        gNPWP = kOwn;
        gNamaWP = QStringLiteral("PT Pemungut");
        EXPECT_TRUE(choose(openMenu(frmMain::instance().imgData), {"Daftar Faktur KOVA QEL"}));
        frmListLIRNQEL &w = frmListLIRNQEL::instance();
        EXPECT_TRUE(w.isLoaded());
        pump();
        return w;
    }
    void view(frmListLIRNQEL &w, int corr)
    {
        w.txtCorrSeq->setText(QString::number(corr));
        click(w.cmdView);
    }
    QStringList shownSerials(frmListLIRNQEL &w)
    {
        QStringList out;
        for (const il::InvoiceRow &r : w.rows())
            out << r.serial;
        out.sort();
        return out;
    }
    int rowOf(frmListLIRNQEL &w, const QString &serial)
    {
        for (std::size_t i = 0; i < w.rows().size(); ++i) {
            if (w.rows()[i].serial == serial)
                return static_cast<int>(i);
        }
        return -1;
    }
    void tick(frmListLIRNQEL &w, const QString &serial)
    {
        const int i = rowOf(w, serial);
        ASSERT_GE(i, 0) << serial.toStdString();
        w.lvListDASK->topLevelItem(i)->setCheckState(0, Qt::Checked);
        pump();
    }
    void clickHeader(frmListLIRNQEL &w, int column)
    {
        QHeaderView *h = w.lvListDASK->header();
        const int x = h->sectionViewportPosition(column - 1) + h->sectionSize(column - 1) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
        pump();
    }
    il::Buttons buttons(frmListLIRNQEL &w)
    {
        return {w.cmdNew->isEnabled(), w.cmdEdit->isEnabled(), w.cmdDel->isEnabled()};
    }
    QString cell(frmListLIRNQEL &w, const QString &serial, int column)
    {
        const int i = rowOf(w, serial);
        return i < 0 ? QStringLiteral("<none>") : w.lvListDASK->topLevelItem(i)->text(column - 1);
    }
    // Opens the entry dialog through `command` and gives what it was handed;
    // the dialog is closed at once.
    Core::entry::HandOver handedOver(QAbstractButton *command)
    {
        Core::entry::HandOver h;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            frmInputDASKA &d = frmInputDASKA::instance();
            opened = d.isLoaded() && d.isModal();
            h.dtMasa = d.dtMasa;
            h.iCorr = d.iCorr;
            h.sKeyInput = d.sKeyInput;
            d.Unload();
        });
        click(command);
        EXPECT_TRUE(opened);
        return h;
    }
    const il::Buttons none{false, false, false}, all{true, true, true};
};

TEST_F(ListLIRNQELTest, OpensFromTheMenuMaximisedOnTheCurrentPeriodWithNothingListed)
{
    seedCorrections(con);
    frmListLIRNQEL &w = open();
    EXPECT_EQ(w.Caption(), QStringLiteral("DAFTAR FAKTUR LAMPIRAN KOVA QEL"));
    EXPECT_TRUE(w.isMdiChild());
    EXPECT_TRUE(w.frame()->isMaximized());
    EXPECT_FALSE(w.frame()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.layoutManager());
    EXPECT_EQ(w.txtNPWP->text(), QStringLiteral("12.345.678.2-012.000"));
    EXPECT_EQ(w.txtNmWP->text(), QStringLiteral("PT Pemungut"));
    EXPECT_EQ(w.dtThPjk->date(), QDate(2007, 3, 1));
    EXPECT_EQ(w.txtCorrSeq->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.chkFind[0]->isChecked());
    for (int i = 1; i < 7; ++i)
        EXPECT_FALSE(w.chkFind[static_cast<std::size_t>(i)]->isChecked());
    EXPECT_FALSE(w.txtWP->isEnabled());
    EXPECT_EQ(w.cboMsPjk->count(), 9);
    EXPECT_EQ(w.cmbJenisLampiran->count(), 3);
    EXPECT_EQ(w.cmbJenisLampiran->currentIndex(), -1);
    EXPECT_EQ(w.lvListDASK->columnCount(), il::kColumnCount);
    EXPECT_TRUE(w.lvListDASK->isColumnHidden(il::ColOwnCorr - 1));
    EXPECT_EQ(w.lvListDASK->topLevelItemCount(), 0);
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman : "));
    EXPECT_EQ(w.lblJmlRec->text(), QStringLiteral("Total Record :"));
    EXPECT_EQ(w.HelpContextID, 1500);
    EXPECT_EQ(Forms::helpContextOf(w.cmdView), 1500);
    // Correction 0 of a period whose return has reached correction 2.
    EXPECT_EQ(w.maxCorr(), 2);
    EXPECT_EQ(buttons(w), none);
    // Every criterion box off: nothing to show.
    w.chkFind[0]->setChecked(false);
    pump();
    EXPECT_FALSE(w.cmdView->isEnabled());
    w.chkFind[6]->setChecked(true);
    pump();
    EXPECT_TRUE(w.cmdView->isEnabled());
    EXPECT_TRUE(scripted().messages().empty());
    click(w.cmdClose);
    EXPECT_FALSE(w.isLoaded());
}

TEST_F(ListLIRNQELTest, TheCommandsFollowTheLatestCorrectionAndTheRowsShown)
{
    seedCorrections(con);
    frmListLIRNQEL &w = open();
    w.txtCorrSeq->setText(QStringLiteral("2"));
    pump();
    EXPECT_EQ(buttons(w), (il::Buttons{true, false, false}));  // nothing shown yet to change
    click(w.cmdView);
    EXPECT_EQ(w.lvListDASK->topLevelItemCount(), 9);
    EXPECT_EQ(buttons(w), all);
    tick(w, QStringLiteral("DOK-3"));
    tick(w, QStringLiteral("GANTI-52"));
    EXPECT_EQ(buttons(w), all);  // the correction rule has the last word
    // Another correction: nothing; the rows shown are not its rows.
    w.txtCorrSeq->setText(QStringLiteral("1"));
    pump();
    EXPECT_EQ(buttons(w), none);
    w.txtCorrSeq->setText(QStringLiteral("02"));
    pump();
    EXPECT_EQ(buttons(w), all);  // correction 2 again, its rows still shown
    // Another period: Edit and Delete wait for its rows.
    w.dtThPjk->setDate(QDate(2007, 4, 1));
    w.txtCorrSeq->setText(QStringLiteral("0"));
    pump();
    EXPECT_EQ(buttons(w), (il::Buttons{true, false, false}));
    EXPECT_EQ(w.lvListDASK->topLevelItemCount(), 9);
    // Beyond both latest corrections: the rows go, the labels stay.
    w.dtThPjk->setDate(QDate(2007, 3, 1));
    view(w, 3);
    EXPECT_EQ(w.lvListDASK->topLevelItemCount(), 0);
    EXPECT_EQ(w.lblJmlRec->text(), QStringLiteral("Total Record : 9"));
    click(w.cmdNextPrevPg[1]);
    EXPECT_EQ(w.lvListDASK->topLevelItemCount(), 0);
    // The period criterion off and on again: New follows the correction rule
    // (the return of March has correction 2).
    w.chkFind[0]->setChecked(false);
    pump();
    EXPECT_FALSE(w.cmdNew->isEnabled());
    EXPECT_TRUE(w.txtCorrSeq->text().isEmpty());
    w.chkFind[0]->setChecked(true);
    pump();
    EXPECT_EQ(w.txtCorrSeq->text(), QStringLiteral("0"));
    EXPECT_EQ(w.dtThPjk->date(), QDate(2007, 3, 14));
    EXPECT_EQ(buttons(w), none);
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(ListLIRNQELTest, AFailingStatementIsShownOnceAndListsNothing)
{
    seedCorrections(con);
    frmListLIRNQEL &w = open();
    con->Execute(QStringLiteral("DROP TABLE REF_DOC"));
    view(w, 2);
    ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(w.lvListDASK->topLevelItemCount(), 0);
    EXPECT_EQ(w.lblJmlRec->text(), il::kCountLabelBase);
}

TEST_F(ListLIRNQELTest, EachCriterionAndTheSortThroughTheControls)
{
    seedCorrections(con);
    frmListLIRNQEL &w = open();
    struct Case {
        const char *what;
        int box;
        std::function<void()> value;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"Faktur Batal", 1, [&] { w.cboJnsFktr->setCurrentIndex(3); }, {"0700000004", "BATAL-42"}},
        {"FP Pengganti", 1, [&] { w.cboJnsFktr->setCurrentIndex(4); }, {"0700000006", "GANTI-52"}},
        {"Tanggal Faktur", 2, [&] { w.dtTglFaktur->setDate(QDate(2007, 3, 20)); }, {"DOK-3"}},
        {"Nama WP", 3, [&] { w.txtWP->setText(QStringLiteral("retur;")); }, {"NR-002"}},
        {"Nomor Seri", 4, [&] { w.txtNoSeri->setText(QStringLiteral("-4")); }, {"BATAL-42"}},
        {"Jenis Faktur", 5, [&] { w.cboMsPjk->setCurrentIndex(2); }, {"DOK-3"}},
        {"Jenis lampiran", 6, [&] { w.cmbJenisLampiran->setCurrentIndex(2); }, {"NR-002"}},
    };
    w.txtCorrSeq->setText(QStringLiteral("2"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QCheckBox *box = w.chkFind[static_cast<std::size_t>(c.box)];
        box->setChecked(true);
        pump();
        c.value();
        click(w.cmdView);
        EXPECT_EQ(shownSerials(w), c.expected);
        box->setChecked(false);
        pump();
    }
    click(w.cmdView);
    EXPECT_EQ(w.lvListDASK->topLevelItemCount(), 9);
    // "Nilai DPP": by the DPP shown, largest first on the first click.
    clickHeader(w, il::ColDPP);
    EXPECT_EQ(w.rows().front().serial, QStringLiteral("0700000004"));
    EXPECT_EQ(w.lvListDASK->topLevelItem(0)->text(il::ColDPP - 1), QStringLiteral("4.000.000"));
    EXPECT_EQ(w.rows().back().serial, QStringLiteral("NR-002"));
    clickHeader(w, il::ColReplaced);  // no sort: nothing
    EXPECT_EQ(w.rows().front().serial, QStringLiteral("0700000004"));
    clickHeader(w, il::ColDPP);
    EXPECT_EQ(w.rows().front().serial, QStringLiteral("NR-002"));
    EXPECT_EQ(cell(w, QStringLiteral("NR-002"), il::ColDPP), QStringLiteral("(250.000)"));
    EXPECT_EQ(cell(w, QStringLiteral("NR-009"), il::ColNote), QStringLiteral("#Deleted#"));
    EXPECT_EQ(cell(w, QStringLiteral("0700000006"), il::ColCorrection), QStringLiteral("2"));
    EXPECT_EQ(cell(w, QStringLiteral("0700000006"), il::ColOwnCorr), QStringLiteral("0"));
    EXPECT_TRUE(scripted().messages().empty());
}

// The list's columns as the clerk reads them: each caption and where the
// rows' texts stand in it; the last two carry no caption and no width. One
// row a column: a column added to the list without a row here fails the
// count below.
enum class Stands { Left, Centred, Right };
struct ShownColumn {
    const char *caption;
    Stands rows;
    bool hidden;
};
constexpr ShownColumn kShownColumns[] = {
    {"No.", Stands::Left, false},
    {"N.P.W.P", Stands::Left, false},
    {"Nama Lawan Transaksi", Stands::Left, false},
    {"Jenis Lampiran", Stands::Left, false},
    {"Jenis Faktur", Stands::Left, false},
    {"Jenis Dokumen", Stands::Left, false},
    {"Kode dan Nomor Seri", Stands::Left, false},
    {"Kode dan No Seri FP yg Diganti", Stands::Left, false},
    {"Tanggal Faktur", Stands::Centred, false},
    {"Nilai DPP", Stands::Right, false},
    {"Masa Pajak", Stands::Centred, false},
    {"Pembetulan", Stands::Centred, false},
    {"Keterangan", Stands::Centred, false},
    {"", Stands::Left, true},
    {"", Stands::Left, true},
};

Qt::Alignment horizontal(Stands s)
{
    switch (s) {
    case Stands::Centred: return Qt::AlignHCenter;
    case Stands::Right: return Qt::AlignRight;
    case Stands::Left: break;
    }
    return Qt::AlignLeft;
}

// The window's header and rows as the column table has them (caption,
// width, hidden, the alignment of the texts and of the caption), and as the
// clerk reads them (kShownColumns).
TEST_F(ListLIRNQELTest, TheColumnsShowTheirCaptionsWidthsAndAlignments)
{
    ASSERT_EQ(std::size(kShownColumns), il::kColumns.size());
    seedCorrections(con);
    frmListLIRNQEL &w = open();
    view(w, 2);
    ASSERT_GT(w.lvListDASK->topLevelItemCount(), 0);
    ASSERT_EQ(w.lvListDASK->columnCount(), static_cast<int>(std::size(kShownColumns)));
    const QTreeWidgetItem *header = w.lvListDASK->headerItem();
    const QTreeWidgetItem *row = w.lvListDASK->topLevelItem(0);
    for (int c = 0; c < w.lvListDASK->columnCount(); ++c) {
        const ShownColumn &shown = kShownColumns[c];
        const il::ColumnRow &column = il::kColumns[static_cast<std::size_t>(c)];
        SCOPED_TRACE(testing::Message() << "column " << c + 1 << " \"" << shown.caption << '"');
        // As the clerk reads it.
        EXPECT_EQ(header->text(c), QString::fromUtf8(shown.caption));
        EXPECT_EQ(w.lvListDASK->isColumnHidden(c), shown.hidden);
        const QVariant rowAlignment = row->data(c, Qt::TextAlignmentRole);
        EXPECT_EQ(rowAlignment.isValid() ? row->textAlignment(c) & Qt::AlignHorizontal_Mask : Qt::AlignLeft,
                  horizontal(shown.rows));
        // As the column table has it.
        EXPECT_EQ(header->text(c), QString::fromUtf8(column.caption));
        EXPECT_EQ(w.lvListDASK->isColumnHidden(c), column.hidden);
        EXPECT_EQ(column.width == 0, column.hidden);
        if (!column.hidden) {
            EXPECT_EQ(w.lvListDASK->columnWidth(c), Platform::twipsToPixels(column.width));
        }
        EXPECT_EQ(rowAlignment.isValid(), bool(column.alignment));
        EXPECT_EQ(row->textAlignment(c), column.alignment);
        EXPECT_EQ(header->data(c, Qt::TextAlignmentRole).isValid(), bool(column.captionAlignment));
        EXPECT_EQ(header->textAlignment(c), column.captionAlignment);
    }
    if (const QString folder = qEnvironmentVariable("ZEMBRA_GRAB_DIR"); !folder.isEmpty())
        w.frame()->grab().save(QDir(folder).filePath(QStringLiteral("invoice-list-columns.png")));
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(ListLIRNQELTest, PagesTheirLabelsThePageSizeBoxAndTheTicks)
{
    con->BeginTrans();
    for (int i = 1; i <= 60; ++i) {
        Invoice inv(QStringLiteral("07%1").arg(i, 8, 10, QLatin1Char('0')));
        inv.dpp = i;
        insert(con, inv);
    }
    con->CommitTrans();
    frmListLIRNQEL &w = open();
    click(w.cmdView);
    EXPECT_EQ(w.lblJmlRec->text(), QStringLiteral("Total Record : 60"));
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman : 1  dari  3"));
    EXPECT_EQ(w.lvListDASK->topLevelItemCount(), 25);
    EXPECT_EQ(buttons(w), (il::Buttons{true, true, true}));  // correction 0 is the latest
    tick(w, w.rows()[0].serial);
    tick(w, w.rows()[1].serial);
    EXPECT_EQ(w.tickedCount(), 2);
    click(w.cmdNextPrevPg[1]);
    click(w.cmdNextPrevPg[1]);
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman : 3  dari  3"));
    ASSERT_EQ(w.lvListDASK->topLevelItemCount(), 10);
    EXPECT_EQ(w.lvListDASK->topLevelItem(0)->text(0), QStringLiteral("51"));
    EXPECT_EQ(w.lvListDASK->topLevelItem(9)->text(0), QStringLiteral("60"));
    EXPECT_EQ(w.tickedCount(), 0);  // a new page has no ticks, and the count says so
    w.chkSelAll->setChecked(true);
    pump();
    EXPECT_EQ(w.tickedCount(), 10);
    EXPECT_EQ(Forms::tickedCount(w.lvListDASK), 10);
    click(w.cmdNextPrevPg[1]);
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman : 3  dari  3"));
    click(w.cmdFirstLast[0]);
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman : 1  dari  3"));
    EXPECT_FALSE(w.chkSelAll->isChecked());
    EXPECT_EQ(w.tickedCount(), 0);
    click(w.cmdFirstLast[1]);
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman : 3  dari  3"));

    // The page-size box: Enter applies it; above 10000 it is refused.
    w.txtJmlData->setText(QStringLiteral("30"));
    QTest::keyClick(w.txtJmlData, Qt::Key_Return);
    pump();
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman : 1  dari  2"));
    w.txtJmlData->setText(QStringLiteral("20000"));
    QTest::keyClick(w.txtJmlData, Qt::Key_Return);
    pump();
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Maksimum View Data Sebanyak 10000"));
    EXPECT_EQ(scripted().messages()[0].style, mb::Information);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("KONFIRMASI"));
    EXPECT_EQ(w.txtJmlData->text(), QStringLiteral("10000"));
    EXPECT_EQ(w.lvListDASK->topLevelItemCount(), 60);
    // A period without rows: the bare labels, and the box back at 25.
    w.dtThPjk->setDate(QDate(2007, 5, 1));
    click(w.cmdView);
    EXPECT_EQ(w.lvListDASK->topLevelItemCount(), 0);
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman : "));
    EXPECT_EQ(w.lblJmlRec->text(), QStringLiteral("Total Record :"));
    EXPECT_EQ(w.txtJmlData->text(), QStringLiteral("25"));
}

TEST_F(ListLIRNQELTest, DeletionAcrossCorrections)
{
    const Seeded p = seedCorrections(con);
    frmListLIRNQEL &w = open();
    view(w, 2);
    // Nothing ticked.
    click(w.cmdDel);
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Pilih Data Yang Akan Dihapus"));
    scripted().clear();

    // A version of the correction shown goes once the question is answered Yes.
    tick(w, QStringLiteral("0700000004"));
    scripted().answer(mb::Yes);
    click(w.cmdDel);
    ASSERT_EQ(scripted().messages().size(), 2u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Apakah Data Akan Dihapus ?"));
    EXPECT_EQ(scripted().messages()[0].style, mb::YesNo + mb::Question);
    EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("Data berhasil dihapus"));
    EXPECT_EQ(scripted().messages()[1].title, QStringLiteral("Konfirmasi"));
    EXPECT_FALSE(marks(con, p.d2));
    EXPECT_EQ(rowOf(w, QStringLiteral("0700000004")), -1);
    EXPECT_FALSE(w.fraDel->isVisible());
    EXPECT_EQ(w.tickedCount(), 0);
    scripted().clear();

    // A credit note of correction 0 becomes a deletion marker of correction 2.
    tick(w, QStringLiteral("NR-002"));
    scripted().answer(mb::Yes);
    click(w.cmdDel);
    EXPECT_EQ(cell(w, QStringLiteral("NR-002"), il::ColNote), QStringLiteral("#Deleted#"));
    EXPECT_EQ(marks(con, p.b0), (Marks{0, 2, 0}));
    scripted().clear();

    // Answered No: nothing happens, not even a refresh.
    tick(w, QStringLiteral("BATAL-42"));
    scripted().answer(mb::No);
    click(w.cmdDel);
    EXPECT_EQ(scripted().messages().size(), 1u);
    EXPECT_TRUE(marks(con, p.e2));
    EXPECT_EQ(w.tickedCount(), 1);
    scripted().clear();

    // A refused row (a version of correction 1, no credit note) and a row the
    // database refuses both count as not deleted.
    tick(w, QStringLiteral("0700000001"));
    con->Execute(QStringLiteral("CREATE TRIGGER refused BEFORE DELETE ON DAT_FAKTUR BEGIN SELECT RAISE(ABORT, 'no'); END"));
    scripted().answer(mb::Yes);
    click(w.cmdDel);
    const QStringList texts = scripted().texts();
    ASSERT_GE(texts.size(), 2) << UITest::messageSummary(scripted()).toStdString();
    // The library's message of the refused removal, in its turn.
    EXPECT_EQ(texts, (QStringList{il::kAskDelete,
                                  QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !"),
                                  il::deletionSummary(0, 2)}));
    EXPECT_EQ(scripted().messages()[1].style, mb::Critical);
    EXPECT_EQ(texts.back(), il::deletionSummary(0, 2));
    EXPECT_EQ(scripted().messages().back().style, mb::Critical);
    EXPECT_TRUE(marks(con, p.e2));
    EXPECT_TRUE(marks(con, p.a1));
}

TEST_F(ListLIRNQELTest, DeletingTheLastInvoiceOfCorrectionZeroRemovesItsReturn)
{
    mainSheet(con, 0, kOwn, 4);
    Invoice only(QStringLiteral("0700000040"));
    only.month = 4;
    const qlonglong row = insert(con, only);
    frmListLIRNQEL &w = open();
    w.dtThPjk->setDate(QDate(2007, 4, 1));
    click(w.cmdView);
    tick(w, QStringLiteral("0700000040"));
    scripted().answer(mb::Yes);
    click(w.cmdDel);
    EXPECT_FALSE(marks(con, row));
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM DS_FORM_INDUK WHERE MS_PAJAK = 4")), 0);
}

TEST_F(ListLIRNQELTest, EditAndNewHandTheirValuesToTheEntryDialog)
{
    seedCorrections(con);
    frmListLIRNQEL &w = open();
    view(w, 2);
    // A version of correction 0 shown in correction 2 is edited in 2.
    tick(w, QStringLiteral("0700000006"));
    tick(w, QStringLiteral("DOK-3"));
    const int first = std::min(rowOf(w, QStringLiteral("0700000006")), rowOf(w, QStringLiteral("DOK-3")));
    const Core::entry::HandOver edit = handedOver(w.cmdEdit);
    EXPECT_EQ(edit.dtMasa, QDate(2007, 3, 1));
    EXPECT_EQ(edit.iCorr, 2);
    EXPECT_EQ(edit.sKeyInput, first == rowOf(w, QStringLiteral("0700000006"))
                                  ? QStringLiteral("0000700000006;51;240012341034000")
                                  : QStringLiteral("DOK-3;3;240012341034000"));
    EXPECT_EQ(w.tickedCount(), 0);
    EXPECT_EQ(w.lvListDASK->topLevelItemCount(), 9);
    EXPECT_TRUE(w.frame()->isMaximized());

    const Core::entry::HandOver fresh = handedOver(w.cmdNew);
    EXPECT_EQ(fresh.dtMasa, QDate(2007, 3, 1));
    EXPECT_EQ(fresh.iCorr, 2);
    EXPECT_EQ(fresh.sKeyInput, QStringLiteral("-"));

    // A deletion marker is refused; the dialog stays closed.
    tick(w, QStringLiteral("NR-009"));
    click(w.cmdEdit);
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].text, il::kCannotEdit);
    EXPECT_EQ(scripted().messages()[0].style, mb::Critical);
    EXPECT_FALSE(frmInputDASKA::instance().isLoaded());
    EXPECT_EQ(w.tickedCount(), 1);  // not refreshed
}

TEST_F(ListLIRNQELTest, ASupersededVersionIsNeverEditedInPlace)
{
    seedCorrections(con);
    frmListLIRNQEL &w = open();
    w.chkFind[0]->setChecked(false);  // every version of every period,
    w.chkFind[3]->setChecked(true);   // of every name
    pump();
    click(w.cmdView);
    ASSERT_EQ(w.lvListDASK->topLevelItemCount(), 11);
    int superseded = -1;
    for (std::size_t i = 0; i < w.rows().size(); ++i) {
        if (w.rows()[i].serial == QStringLiteral("0700000001") && w.rows()[i].flagSN != 0)
            superseded = static_cast<int>(i);
    }
    ASSERT_GE(superseded, 0);
    w.lvListDASK->topLevelItem(superseded)->setCheckState(0, Qt::Checked);
    pump();
    EXPECT_TRUE(w.cmdEdit->isEnabled());  // the count rule alone, without a correction
    click(w.cmdEdit);
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].text, il::kCannotEdit);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Konfirmasi"));
    EXPECT_FALSE(frmInputDASKA::instance().isLoaded());
}

TEST_F(ListLIRNQELTest, PostingTakesThePeriodAndTheListCloses)
{
    frmListLIRNQEL &w = open();
    w.dtThPjk->setDate(QDate(2006, 12, 1));
    w.txtCorrSeq->setText(QStringLiteral("1"));
    pump();
    click(w.cmdGenSPT);
    EXPECT_FALSE(w.isLoaded());
    frmPosting &posting = frmPosting::instance();
    ASSERT_TRUE(posting.isLoaded());
    EXPECT_EQ(posting.cboMsPjk->currentIndex(), 11);
    EXPECT_EQ(posting.dtThPjk->date().year(), 2006);
    EXPECT_EQ(posting.txtCorrSeq->text(), QStringLiteral("1"));
}

// The period picker (" MM - yyyy") takes a month and year typed after any
// way into it, as every date picker of the windows does.
TEST_F(ListLIRNQELTest, ThePeriodTakesTheMonthAndYearTypedAtTheirStartOrOverASelection)
{
    using PickerTyping::Gesture;
    frmListLIRNQEL &w = open();
    const QDate start = w.dtThPjk->date();
    ASSERT_EQ(start, QDate(2007, 3, 1));
    const PickerTyping::Case cases[] = {
        {"entered", Gesture::Entered, 0, false, "042008", QDate(2008, 4, 1)},
        {"Home", Gesture::Home, 0, false, "042008", QDate(2008, 4, 1)},
        {"End", Gesture::End, 0, false, "2008", QDate(2008, 3, 1)},
        {"End, Backspace, the last digit", Gesture::End, 0, true, "8", QDate(2008, 3, 1)},
        {"Ctrl+A", Gesture::SelectAll, 0, false, "042008", QDate(2008, 4, 1)},
        {"Ctrl+A, Backspace", Gesture::SelectAll, 0, true, "042008", QDate(2008, 4, 1)},
        {"a double-click on the month", Gesture::DoubleClick, 2, false, "04", QDate(2007, 4, 1)},
        {"a click in the year", Gesture::Click, 7, false, "2008", QDate(2008, 3, 1)},
    };
    const auto focus = [&w](QWidget *to) {
        w.SetFocus(to);
        pump(1);
    };
    for (const PickerTyping::Case &c : cases)
        PickerTyping::play(w.dtThPjk, w.txtCorrSeq, start, c, focus);
}

}  // namespace
