// The invoice import window: as designed, the file choice, the range boxes
// and their refusals, view and import with valid and refused lines, a file
// without a final CR LF and one with LF line ends, a correction whose return
// does not exist, the help number and the busy pointer restored, and a year
// typed into the year picker.

#include "DatePickerTyping.h"
#include "SheetRow.h"
#include "ImportWindowTestSupport.h"

#include "Platform/TextFile.h"
#include "UI/forms/clsLayoutManager.h"
#include "UI/interchange/frmImporFile.h"
#include "core/interchange/ImportChecks.h"

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

const QString kNpwp = QStringLiteral("012345678901234");

QString invoice(const QString &serial, const QString &lamp = QStringLiteral("1"))
{
    return lamp + QStringLiteral(";1;1;1;123456782000000;PT Mitra;000;05;%1;15/03/2005;3;2005;0;20/03/2005;20/03/2005;;"
                                 "1000;100;0")
                      .arg(serial);
}

class ImporFileTest : public ImportWindowTest::ImportTest<frmImporFile> {
protected:
    ImporFileTest() : ImportTest(QStringLiteral("faktur%1.csv")) {}
    frmImporFile &open()
    {
        frmImporFile &f = ImportTest::open();
        gNPWP = kNpwp;
        f.cboMsPjk->setCurrentIndex(2);  // March (2005 at opening)
        return f;
    }
    long invoices()
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT count(*) FROM DAT_FAKTUR"), con);
        return rs->Fields(0).value().toLongLong();
    }
};

TEST_F(ImporFileTest, TheWindowAsDesigned)
{
    frmImporFile &f = open();
    EXPECT_TRUE(f.isMdiChild());
    EXPECT_EQ(f.Caption(), QStringLiteral("IMPOR FILE"));
    EXPECT_EQ(f.Label2->text(), QStringLiteral("IMPOR FILE FAKTUR KE DATABASE SPT"));
    EXPECT_EQ(f.HelpContextID, 1066);
    for (QWidget *w : std::initializer_list<QWidget *>{f.lvValid, f.lvInvalid, f.cboMsPjk, f.dtThPjk, f.txtPemb,
                                                       f.cmdSearch, f.txtAkhir, f.txtAwal, f.cmdView, f.cmdImpor,
                                                       f.cmdClose, f.cmdHelp})
        EXPECT_EQ(Forms::helpContextOf(w), 1066) << w->objectName().toStdString();
    ASSERT_EQ(f.cboMsPjk->count(), 12);
    EXPECT_EQ(f.cboMsPjk->itemText(0), QStringLiteral("Januari"));
    EXPECT_EQ(f.dtThPjk->date(), QDate(2005, 3, 1));
    EXPECT_EQ(f.dtThPjk->displayFormat(), QStringLiteral(" yyyy"));
    EXPECT_EQ(f.txtPemb->text(), QStringLiteral("0"));
    EXPECT_EQ(f.txtPemb->maxLength(), 2);
    EXPECT_EQ(f.txtAwal->text(), QStringLiteral("1"));
    EXPECT_EQ(f.txtAkhir->text(), QStringLiteral("10000"));
    EXPECT_FALSE(f.cmdView->isEnabled());
    EXPECT_FALSE(f.cmdImpor->isEnabled());
    EXPECT_EQ(f.cmdSearch->text(), QStringLiteral("C&ari"));
    EXPECT_EQ(f.lvValid->columnCount(), 20);
    EXPECT_EQ(f.lvValid->headerItem()->text(9), QStringLiteral("No Seri"));
    EXPECT_EQ(f.lvInvalid->headerItem()->text(2), QStringLiteral("Deskripsi Error"));
    EXPECT_EQ(f.lblPg->text(), QStringLiteral("Halaman :      "));
    EXPECT_EQ(f.fraValid->title(), QStringLiteral("DAFTAR DATA HASIL LOAD YANG VALID"));
    EXPECT_EQ(f.Frame1->title(), QStringLiteral("DAFTAR DATA HASIL LOAD YANG SALAH (ERROR)"));
    ASSERT_TRUE(f.layoutManager());
    EXPECT_EQ(f.layoutManager()->controls().size(), 16u);

    // Cancel changes nothing; a chosen file sets the last line.
    click(f.cmdSearch);
    EXPECT_EQ(dialogTitle, QStringLiteral("Pilih File Yang Akan Di Impor"));
    EXPECT_EQ(dialogFilters, (QStringList{"Ms. Excel CSV File (*.csv)", "Text File (*.txt)"}));
    EXPECT_FALSE(f.cmdView->isEnabled());
    choose(f, "h\r\n" + invoice("00000001").toLatin1() + "\r\n");
    EXPECT_EQ(f.txtAkhir->text(), QStringLiteral("1"));
    EXPECT_TRUE(f.cmdView->isEnabled() && f.cmdImpor->isEnabled());
    EXPECT_TRUE(f.txtFileName->toPlainText().endsWith(QStringLiteral("faktur1.csv")));
    EXPECT_TRUE(scripted().messages().empty());

    click(f.cmdClose);
    EXPECT_FALSE(f.isLoaded());
}

TEST_F(ImporFileTest, TheNumberBoxesTakeDigitsOnly)
{
    frmImporFile &f = open();
    for (QLineEdit *b : {f.txtAwal.data(), f.txtAkhir.data(), f.txtPemb.data()}) {
        f.SetFocus(b);
        pump();
        QTest::keyClicks(b, QStringLiteral("a-.,7"));
        pump();
        EXPECT_EQ(b->text(), QStringLiteral("7")) << b->objectName().toStdString();
    }
    f.SetFocus(f.txtPemb);
    QTest::keyClicks(f.txtPemb, QStringLiteral("123"));
    EXPECT_EQ(f.txtPemb->text().size(), 2);
    // Enter moves on.
    f.SetFocus(f.txtAwal);
    pump();
    QTest::keyClick(f.txtAwal, Qt::Key_Return);
    pump();
    EXPECT_EQ(f.ActiveControl(), f.txtAkhir.data());
}

TEST_F(ImporFileTest, TheRangeBoxesAreChecked)
{
    frmImporFile &f = open();
    choose(f, "h\r\n" + invoice("00000001").toLatin1() + "\r\n" + invoice("00000002", "3").toLatin1() + "\r\n");
    click(f.cmdView);
    ASSERT_EQ(f.lvInvalid->topLevelItemCount(), 1);

    struct Case {
        const char *first, *last;
    };
    for (const Case &c : {Case{"2", "1"}, Case{"", "2"}, Case{"1", ""}, Case{"1", "4294967296"}}) {
        SCOPED_TRACE(c.first + std::string("..") + c.last);
        f.txtAwal->setText(QString::fromLatin1(c.first));
        f.txtAkhir->setText(QString::fromLatin1(c.last));
        scripted().clear();
        click(f.cmdView);
        ASSERT_EQ(scripted().messages().size(), 1u);
        EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Akhir data tidak boleh kurang dari awal data"));
        EXPECT_EQ(scripted().messages()[0].style, mb::Critical);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Konfirmasi"));
        EXPECT_EQ(f.ActiveControl(), f.txtAkhir.data());
        EXPECT_EQ(f.lvInvalid->topLevelItemCount(), 1);  // the lists as they were
        click(f.cmdImpor);
        EXPECT_EQ(scripted().messages().size(), 2u);
    }
    EXPECT_EQ(invoices(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ImporFileTest, ViewAndImportListTheLinesAndStoreTheNewOnes)
{
    frmImporFile &f = open();
    choose(f, "h\r\n" + invoice("00000001").toLatin1() + "\r\n" + invoice("00000002", "3").toLatin1() + "\r\n" +
                  invoice("00000003").toLatin1() + "\r\n");
    click(f.cmdView);
    EXPECT_EQ(column(f.lvValid, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(column(f.lvValid, 9), (QStringList{"00000001", "00000003"}));
    EXPECT_EQ(column(f.lvInvalid, 1), QStringList{"2"});
    EXPECT_EQ(column(f.lvInvalid, 2), QStringList{Core::importChecks::msg::kLampiran});
    EXPECT_TRUE(scripted().messages().empty());
    EXPECT_EQ(invoices(), 0);

    click(f.cmdImpor);
    EXPECT_EQ(f.lvValid->topLevelItemCount(), 0);
    EXPECT_EQ(column(f.lvInvalid, 1), QStringList{"2"});
    EXPECT_EQ(UITest::messageSummary(scripted()),
              "Proses Impor data telah selesai\r\nData berhasil diimpor = 2, data gagal diimpor = 1");
    EXPECT_EQ(scripted().messages().back().style, mb::Information);
    EXPECT_EQ(invoices(), 2);
    EXPECT_EQ(f.sHasilValidasi(), QString());  // the last line passed

    // Again: the stored lines are duplicates now.
    scripted().clear();
    click(f.cmdImpor);
    EXPECT_EQ(column(f.lvInvalid, 1), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(f.lvInvalid->topLevelItem(0)->text(2),
              QStringLiteral("Data sudah pernah direkam pada masa : Maret 2005 Pembetulan Ke-0"));
    EXPECT_EQ(UITest::messageSummary(scripted()),
              "Proses Impor data telah selesai\r\nData berhasil diimpor = 0, data gagal diimpor = 3");
    EXPECT_EQ(invoices(), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ImporFileTest, FilesWithoutTheirLineEnds)
{
    frmImporFile &f = open();
    // The last line without its CR LF is not read.
    choose(f, "h\r\n" + invoice("00000001").toLatin1() + "\r\n" + invoice("00000002").toLatin1());
    EXPECT_EQ(f.txtAkhir->text(), QStringLiteral("1"));
    f.txtAkhir->setText(QStringLiteral("2"));
    click(f.cmdView);
    EXPECT_EQ(UITest::messageSummary(scripted()), "Jumlah data yang akan di import adalah 1");
    EXPECT_EQ(f.txtAkhir->text(), QStringLiteral("1"));
    EXPECT_EQ(f.lvValid->topLevelItemCount() + f.lvInvalid->topLevelItemCount(), 0);
    click(f.cmdView);
    EXPECT_EQ(f.lvValid->topLevelItemCount(), 1);

    // LF line ends: one line 0, no data line.
    scripted().clear();
    choose(f, "h\n" + invoice("00000001").toLatin1() + "\n");
    EXPECT_EQ(f.txtAkhir->text(), QStringLiteral("-1"));
    f.txtAkhir->setText(QStringLiteral("1"));
    click(f.cmdImpor);
    EXPECT_EQ(UITest::messageSummary(scripted()), "Jumlah data yang akan di import adalah -1 | Proses Impor data telah "
                                                  "selesai\r\nData berhasil diimpor = 0, data gagal diimpor = 0");
    EXPECT_EQ(invoices(), 0);

    // A file that does not exist.
    scripted().clear();
    answer = db->path(QStringLiteral("missing.csv"));
    click(f.cmdSearch);
    f.txtAwal->setText(QStringLiteral("0"));
    f.txtAkhir->setText(QStringLiteral("0"));
    click(f.cmdView);
    click(f.cmdImpor);
    ASSERT_EQ(scripted().messages().size(), 2u);
    EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("File Does Not Exist"));
    EXPECT_EQ(scripted().messages()[1].title, QStringLiteral("TextFile Error"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Keluar clicked while the chosen file is still being read closes the window
// when the read lets the click through; the window then opens and reads a
// file as before.
TEST_F(ImporFileTest, KeluarClickedWhileTheFileIsReadClosesTheWindow)
{
    frmImporFile &f = open();
    chooseAndClickWhileRead(f, "h\r\n" + invoice("00000001").toLatin1() + "\r\n", f.cmdClose);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();

    f.Show();
    pump();
    ASSERT_TRUE(f.isLoaded());
    f.cboMsPjk->setCurrentIndex(2);
    choose(f, "h\r\n" + invoice("00000001").toLatin1() + "\r\n" + invoice("00000002").toLatin1() + "\r\n");
    EXPECT_EQ(f.txtAkhir->text(), QStringLiteral("2"));
    click(f.cmdView);
    EXPECT_EQ(column(f.lvValid, 9), (QStringList{"00000001", "00000002"}));
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
}

TEST_F(ImporFileTest, ACorrectionNeedsItsReturn)
{
    frmImporFile &f = open();
    QString line = invoice("00000001");
    line.replace(QStringLiteral(";2005;0;"), QStringLiteral(";2005;1;"));
    choose(f, "h\r\n" + line.toLatin1() + "\r\n");
    f.txtPemb->setText(QStringLiteral("1"));
    click(f.cmdImpor);
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Data SPT PPN KOVA QEL untuk masa : Maret 2005 Pembetulan "
                                                            "Ke-1 belum ada\r\nUntuk membuat  !"));
    EXPECT_EQ(scripted().messages()[0].style, mb::Critical);
    EXPECT_EQ(invoices(), 0);

    TestSupport::SheetRow().NPWP(kNpwp).period(3, 2005, 1).insert(con);
    scripted().clear();
    click(f.cmdImpor);
    EXPECT_EQ(UITest::messageSummary(scripted()),
              "Proses Impor data telah selesai\r\nData berhasil diimpor = 1, data gagal diimpor = 0");
    EXPECT_EQ(invoices(), 1);
}

TEST_F(ImporFileTest, NoImportWhileAnotherWindowHoldsATransaction)
{
    frmImporFile &f = open();
    choose(f, "h\r\n" + invoice("00000001").toLatin1() + "\r\n");
    gCon->BeginTrans();
    click(f.cmdImpor);
    gCon->RollbackTrans();
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].text, Core::importRuns::kTransactionOpen);
    EXPECT_EQ(invoices(), 0);
}

// What the data library tells while a line is checked and stored is shown
// in its turn, before the closing counts: a duplicate check that cannot be
// made (the line is refused), a counterparty it cannot add (the line is
// stored all the same).
TEST_F(ImporFileTest, WhatTheCheckAndTheStoreTellIsShownInTurn)
{
    const QString closed = QStringLiteral("Operation is not allowed when the object is closed.");
    struct Case {
        const char *what;
        const char *breakIt, *mend;
        QStringList told;  // after the first message, which is the failure's own text when empty
        int imported;
        QString reason;
    };
    const Case cases[] = {
        {"a check that cannot be made", "CREATE TEMP TABLE DAT_FAKTUR (x)", "DROP TABLE temp.DAT_FAKTUR",
         {closed}, 0, QStringLiteral("Data tidak dapat diperiksa : ") + closed},
        {"a counterparty that is refused",
         "CREATE TEMP TRIGGER refuse_partner BEFORE INSERT ON PARTNER_INFO BEGIN SELECT RAISE(ABORT, 'no'); END",
         "DROP TRIGGER refuse_partner", {}, 1, QString()},
    };
    frmImporFile &f = open();
    int serial = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        choose(f, "h\r\n" + invoice(QStringLiteral("0000000%1").arg(++serial)).toLatin1() + "\r\n");
        gCon->Execute(QString::fromLatin1(c.breakIt));
        scripted().clear();
        click(f.cmdImpor);
        gCon->Execute(QString::fromLatin1(c.mend));
        const auto &m = scripted().messages();
        ASSERT_EQ(m.size(), 2u + c.told.size()) << UITest::messageSummary(scripted()).toStdString();
        if (c.imported == 1) {
            EXPECT_EQ(m[0].text, QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !"));
            EXPECT_EQ(m[0].style, mb::Critical);
            EXPECT_EQ(m[0].title, QStringLiteral("Konfirmasi"));
        } else {
            EXPECT_EQ(m[0].style, mb::OKOnly);
            EXPECT_EQ(m[0].title, QString());
        }
        for (int i = 0; i < c.told.size(); ++i) {
            EXPECT_EQ(m[1 + i].text, c.told[i]);
            EXPECT_EQ(m[1 + i].style, mb::OKOnly);
        }
        EXPECT_EQ(m.back().text, QStringLiteral("Proses Impor data telah selesai\r\nData berhasil diimpor = %1, "
                                                "data gagal diimpor = %2")
                                     .arg(c.imported)
                                     .arg(1 - c.imported));
        EXPECT_EQ(column(f.lvInvalid, 2), c.reason.isEmpty() ? QStringList() : QStringList{c.reason});
    }
    EXPECT_EQ(invoices(), 1);
}

// Each box of a run stands beside the rows the run had listed when it told
// it: the closing counts beside every refused line, a line's failed check
// beside the lines before it, a range beyond the file with both lists
// emptied and "Data Akhir" lowered only once that box is closed, a file that
// could not be read with the valid list of the last view.
TEST_F(ImporFileTest, EachBoxStandsBesideTheRowsListedBeforeIt)
{
    const QString summary = QStringLiteral("Proses Impor data telah selesai\r\nData berhasil diimpor = %1, data gagal "
                                           "diimpor = %2");
    const QString closed = QStringLiteral("Operation is not allowed when the object is closed.");
    frmImporFile &f = open();
    const auto lastLine = [&f] { return f.txtAkhir->text(); };
    choose(f, "h\r\n" + invoice("00000001").toLatin1() + "\r\n" + invoice("00000002", "3").toLatin1() + "\r\n" +
                  invoice("00000003").toLatin1() + "\r\n");
    EXPECT_TRUE(clickWithRealBoxes(f, f.cmdView, 9).isEmpty());
    EXPECT_EQ(column(f.lvValid, 9), (QStringList{"00000001", "00000003"}));

    // Each line's duplicate check cannot be made: its two boxes come before
    // its row, the counts after the last one.
    gCon->Execute(QStringLiteral("CREATE TEMP TABLE DAT_FAKTUR (x)"));
    const QStringList failed = clickWithRealBoxes(f, f.cmdImpor, 9);
    gCon->Execute(QStringLiteral("DROP TABLE temp.DAT_FAKTUR"));
    ASSERT_EQ(failed.size(), 5) << failed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failed[0].endsWith(QStringLiteral(" |  | "))) << failed[0].toStdString();
    EXPECT_EQ(failed[1], closed + QStringLiteral(" |  | "));
    EXPECT_TRUE(failed[2].endsWith(QStringLiteral(" |  | 1,2"))) << failed[2].toStdString();
    EXPECT_EQ(failed[3], closed + QStringLiteral(" |  | 1,2"));
    EXPECT_EQ(failed[4], summary.arg(0).arg(3) + QStringLiteral(" |  | 1,2,3"));

    EXPECT_EQ(clickWithRealBoxes(f, f.cmdImpor, 9), QStringList{summary.arg(2).arg(1) + QStringLiteral(" |  | 2")});
    EXPECT_EQ(invoices(), 2);

    // A range beyond the file: the lists emptied, "Data Akhir" lowered once
    // its box is closed, before the counts.
    EXPECT_TRUE(clickWithRealBoxes(f, f.cmdView, 9).isEmpty());
    f.txtAkhir->setText(QStringLiteral("4"));
    EXPECT_EQ(clickWithRealBoxes(f, f.cmdView, 9, lastLine),
              QStringList{QStringLiteral("Jumlah data yang akan di import adalah 3 |  |  | 4")});
    EXPECT_EQ(f.txtAkhir->text(), QStringLiteral("3"));
    f.txtAkhir->setText(QStringLiteral("4"));
    EXPECT_EQ(clickWithRealBoxes(f, f.cmdImpor, 9, lastLine),
              (QStringList{QStringLiteral("Jumlah data yang akan di import adalah 3 |  |  | 4"),
                           summary.arg(0).arg(0) + QStringLiteral(" |  |  | 3")}));

    // A file that cannot be read: told before the lists change, the valid
    // rows of the last view kept, the refused list emptied by the click.
    EXPECT_TRUE(clickWithRealBoxes(f, f.cmdView, 9).isEmpty());
    answer = db->path(QStringLiteral("missing.csv"));
    click(f.cmdSearch);
    f.txtAwal->setText(QStringLiteral("0"));
    f.txtAkhir->setText(QStringLiteral("0"));
    EXPECT_EQ(clickWithRealBoxes(f, f.cmdView, 9),
              QStringList{QStringLiteral("File Does Not Exist | 00000001,00000003 | ")});
    EXPECT_EQ(column(f.lvValid, 9), (QStringList{"00000001", "00000003"}));
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// "Tahun Pajak" takes a year typed after any way into it.
TEST_F(ImporFileTest, TheYearTakesTheYearTypedAtItsStartOrOverASelection)
{
    using PickerTyping::Gesture;
    const QDate start(2005, 3, 1);
    const PickerTyping::Case cases[] = {
        {"entered", Gesture::Entered, 0, false, "2026", QDate(2026, 3, 1)},
        {"Home", Gesture::Home, 0, false, "2026", QDate(2026, 3, 1)},
        {"End", Gesture::End, 0, false, "2026", QDate(2026, 3, 1)},
        {"End, Backspace, the last digit", Gesture::End, 0, true, "6", QDate(2006, 3, 1)},
        {"Ctrl+A", Gesture::SelectAll, 0, false, "2026", QDate(2026, 3, 1)},
        {"Ctrl+A, Backspace", Gesture::SelectAll, 0, true, "2026", QDate(2026, 3, 1)},
        {"a double-click on the year", Gesture::DoubleClick, 2, false, "2026", QDate(2026, 3, 1)},
        {"a double-click left of the year", Gesture::DoubleClick, 0, false, "2026", QDate(2026, 3, 1)},
        {"a click in the year", Gesture::Click, 2, false, "2026", QDate(2026, 3, 1)},
        {"a click left of the year", Gesture::Click, 0, false, "2026", QDate(2026, 3, 1)},
        {"a click, Backspace", Gesture::Click, 2, true, "2026", QDate(2026, 3, 1)},
    };
    frmImporFile &f = open();
    const auto focus = [&f](QWidget *w) {
        f.SetFocus(w);
        pump(1);
    };
    for (const PickerTyping::Case &c : cases)
        PickerTyping::play(f.dtThPjk, f.txtPemb, start, c, focus);
}

}  // namespace
