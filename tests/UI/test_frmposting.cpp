// The posting dialog: opening from the Input Data menu, the counts and the
// posting button for the latest correction only, the correction box's typing
// and pasting, the invoice list's hand-over, and the posting with its
// progress and its message (none after a failed run).

#include "CountFormTestSupport.h"

#include "UI/returns/frmPosting.h"
#include "UI/shell/frmMain.h"

#include <QClipboard>
#include <QSignalSpy>


using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

using CountFormTest::kNpwp;

// Fixture for the posting dialog. open() brings the dialog up for a fixed day, invoices() seeds
// invoice rows, and sheetValues() reads back what a posting wrote.
class PostingDialogTest : public CountFormTest::Fixture {
protected:
    // Every test opens the dialog through this, so the period it starts on is always April 2024.
    // Pumping afterwards lets the counts and the button state settle before the test reads them.
    frmPosting &open()
    {
        // The clock sets the default period. 10 April 2024 makes the month box show "April" and
        // the year box show 2024, as the first test checks.
        Platform::Regional::setClock(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
        EXPECT_TRUE(logIn());
        // Sets gNPWP to the fixture's taxpayer before the dialog loads.
        gNPWP = kNpwp;
        EXPECT_TRUE(choose(openMenu(frmMain::instance().imgData), {"Posting Data"}));
        frmPosting &f = frmPosting::instance();
        EXPECT_TRUE(f.isLoaded());
        pump();
        return f;
    }
    // n invoices of attachment `lamp` in a period and correction.
    void invoices(int n, int lamp, int month, int corr, const QString &npwp = kNpwp, int flagSN = 0)
    {
        // One transaction around all n inserts, so a seeding of 1234 rows is committed once. Each
        // row carries DPP 1000, PPN 100 and PPnBM 10, which the sheet totals below build on.
        con->BeginTrans();
        for (int i = 1; i <= n; ++i)
            TestSupport::InvoiceRow()
                .NPWP(npwp).JnsLamp(lamp).JnsTransaksi(1).JnsDokumen(1).period(month, 2024, corr)
                .JmlDPP(1000).JmlPPN(100).JmlPPnBM(10).FlagSN(flagSN)
                .insert(con);
        con->CommitTrans();
    }
    std::string sheetValues(int month, int corr, const QString &sheet)
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT DAT_FORM FROM DS_FORM_INDUK WHERE MS_PAJAK = ? AND KD_PEMBETULAN_KE = ? "
                                "AND JENIS_DOKUMEN = ?"),
                 con, {month, corr, sheet});
        return rs->EOF_() ? std::string("<none>") : rs->Fields(0).toString().toStdString();
    }
};

TEST_F(PostingDialogTest, TheWindowAsDesigned)
{
    frmPosting &f = open();
    EXPECT_TRUE(f.isMdiChild());
    EXPECT_EQ(f.Caption(), QStringLiteral("POSTING DATA FAKTUR"));
    EXPECT_EQ(f.lblHeading->text(), QStringLiteral("POSTING DATA FAKTUR KE SPT KOVA QEL"));
    EXPECT_EQ(f.Width(), 4680);
    EXPECT_EQ(f.Height(), 4110);
    EXPECT_EQ(f.HelpContextID, 1050);
    for (QWidget *w : {static_cast<QWidget *>(f.cboMsPjk), static_cast<QWidget *>(f.dtThPjk),
                       static_cast<QWidget *>(f.txtCorrSeq), static_cast<QWidget *>(f.cmdEkspor),
                       static_cast<QWidget *>(f.cmdClose)})
        EXPECT_EQ(Forms::helpContextOf(w), 1050) << w->objectName().toStdString();
    ASSERT_EQ(f.cboMsPjk->count(), 12);
    EXPECT_EQ(f.cboMsPjk->itemText(0), QStringLiteral("Januari"));
    EXPECT_EQ(f.cboMsPjk->itemText(11), QStringLiteral("Desember"));
    EXPECT_EQ(f.cboMsPjk->currentText(), QStringLiteral("April"));
    EXPECT_FALSE(f.cboMsPjk->isEditable());
    EXPECT_EQ(f.dtThPjk->date().year(), 2024);
    EXPECT_EQ(f.dtThPjk->displayFormat(), QStringLiteral(" yyyy"));
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("0"));
    EXPECT_EQ(f.txtCorrSeq->maxLength(), 2);
    // April has no invoices, so both counts are zero and the posting button is disabled.
    EXPECT_EQ(shown(f), ":   0 / :   0");
    EXPECT_FALSE(f.cmdEkspor->isEnabled());
    EXPECT_EQ(f.cmdEkspor->text(), QStringLiteral("&Posting SPT"));
    EXPECT_EQ(f.cmdClose->text(), QStringLiteral("&Keluar"));
    EXPECT_EQ(f.pbStatus->value(), 0);
    EXPECT_TRUE(scripted().messages().empty());

    // Esc closes it.
    f.SetFocus(f.cboMsPjk);
    // The key goes to the month box, so the check shows that Escape closes the dialog from a child
    // control.
    QTest::keyClick(f.cboMsPjk, Qt::Key_Escape);
    pump();
    EXPECT_FALSE(f.isLoaded());
}

TEST_F(PostingDialogTest, PostingIsOfferedForTheLatestCorrectionWhileThereAreInvoices)
{
    // March: a return up to correction 2, invoices of every taxpayer.
    invoices(1234, 1, 3, 0);
    invoices(2, 2, 3, 0);
    invoices(1, 2, 3, 2, QStringLiteral("098765432109876"));
    for (int corr : {0, 1, 2})
        mainSheet(3, corr);
    // May: invoices and no return.
    invoices(1, 2, 5, 0);
    frmPosting &f = open();

    // Each entry gives the month, the correction digit typed, the counts shown and whether posting
    // is enabled. In March only correction 2, the latest return, may be posted; 1 is older and 3
    // has no return. May has no return at all, so correction 0 is offered. Counts use "." as the
    // thousands separator, as in 1.234.
    expectOffers(f, {
        {3, Qt::Key_2, ":   1.234 / :   3", true},
        {3, Qt::Key_1, ":   1.234 / :   2", false},
        {3, Qt::Key_3, ":   0 / :   0", false},
        {5, Qt::Key_0, ":   0 / :   1", true},
        {5, Qt::Key_1, ":   0 / :   0", false},
        {6, Qt::Key_0, ":   0 / :   0", false},
    });
    expectTheYearRecounts(f, Qt::Key_2);
}

TEST_F(PostingDialogTest, TheCorrectionBoxTakesOneDigitAtATimeAndNothingElse)
{
    invoices(3, 1, 4, 0);
    frmPosting &f = open();
    ASSERT_EQ(shown(f), ":   3 / :   0");

    // A letter is dropped and the box keeps "0".
    type(f, Qt::Key_A);
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("0"));
    type(f, Qt::Key_1);
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("1"));
    EXPECT_EQ(shown(f), ":   0 / :   0");
    // The box allows 2 characters, yet a second digit replaces the first. The text stays selected
    // after each digit, as the next check shows.
    type(f, Qt::Key_2);  // replaces the first
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("2"));
    EXPECT_EQ(f.txtCorrSeq->selectedText(), QStringLiteral("2"));

    // Backspace empties it: "0" comes back and correction 0 is counted.
    type(f, Qt::Key_Backspace);
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("0"));
    EXPECT_EQ(shown(f), ":   3 / :   0");
    EXPECT_TRUE(f.cmdEkspor->isEnabled());

    // Pasted text: digits only.
    for (const char *text : {"1a", "-1", " 1"}) {
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        f.txtCorrSeq->selectAll();
        f.txtCorrSeq->paste();
        EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("0")) << text;
    }
    // Two digits fit the 2-character limit. Correction 12 has no return, so the button turns off.
    QApplication::clipboard()->setText(QStringLiteral("12"));
    f.txtCorrSeq->selectAll();
    f.txtCorrSeq->paste();
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("12"));
    EXPECT_FALSE(f.cmdEkspor->isEnabled());

    // Enter moves on.
    f.SetFocus(f.txtCorrSeq);
    QTest::keyClick(f.txtCorrSeq, Qt::Key_Return);
    pump();
    // Either button is accepted because cmdEkspor is disabled at this point.
    EXPECT_TRUE(f.cmdEkspor->hasFocus() || f.cmdClose->hasFocus());
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("12"));
}

TEST_F(PostingDialogTest, PostingFillsTheSheetsShowsItsProgressAndSaysSo)
{
    invoices(2, 1, 3, 0);
    invoices(1, 2, 3, 0);
    frmPosting &f = open();
    // As the invoice list hands its period over.
    f.cboMsPjk->setCurrentIndex(2);
    f.txtCorrSeq->setText(QStringLiteral("0"));
    // Calling RefreshForm directly recounts without relying on pumped events.
    f.RefreshForm();
    ASSERT_TRUE(f.cmdEkspor->isEnabled());

    // The spy records each value the progress bar takes during the run.
    QSignalSpy values(f.pbStatus, &QProgressBar::valueChanged);
    click(f.cmdEkspor);
    QList<int> seen;
    for (const QList<QVariant> &v : values)
        seen << v.at(0).toInt();
    // The run ends by resetting the bar to 0. The message comes while the run lasts, but the bar
    // is already 0 once the click returns.
    EXPECT_EQ(seen, (QList<int>{1, 10, 20, 30, 35, 40, 45, 55, 60, 70, 75, 85, 90, 95, 100, 0}));
    ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].text,
              QStringLiteral("Posting data masa : Maret 2024, pembetulan 0 telah selesai"));
    EXPECT_EQ(scripted().messages()[0].style, mb::Information);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("INFORMASI"));
    EXPECT_EQ(f.pbStatus->value(), 0);
    // Sheet 02 totals the two attachment-1 invoices: 2 × 1000 = 2000, 2 × 100 = 200, 2 × 10 = 20.
    // They follow the taxpayer, month 3, year 2024 and correction 0.
    EXPECT_EQ(sheetValues(3, 0, QStringLiteral("02")), "012345678901234;3;2024;0;2000;200;20;0;0;0;2000;200;20");
    // Sheet 03 holds the single attachment-2 invoice: 1000, 100 and 10.
    EXPECT_EQ(sheetValues(3, 0, QStringLiteral("03")), "012345678901234;3;2024;0;1000;100;10");
}

TEST_F(PostingDialogTest, AFailedPostingSaysNothingDoneAndChangesNoSheet)
{
    invoices(2, 1, 3, 0);
    invoices(1, 2, 3, 0);
    frmPosting &f = open();
    f.cboMsPjk->setCurrentIndex(2);
    pump();
    ASSERT_TRUE(f.cmdEkspor->isEnabled());
    // A temporary trigger aborts any update of a sheet-03 row. The test then expects that sheets
    // 01 and 02 are also absent, so no part of the failed run is left behind.
    gCon->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse03 BEFORE UPDATE ON DS_FORM_INDUK "
                                 "WHEN NEW.JENIS_DOKUMEN = '03' BEGIN SELECT RAISE(ABORT, 'sheet 03 refused'); END"));
    click(f.cmdEkspor);
    ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_TRUE(scripted().messages()[0].text.contains(QStringLiteral("sheet 03 refused")))
        << scripted().messages()[0].text.toStdString();
    // The failure message carries no title, unlike the "INFORMASI" title of a success.
    EXPECT_EQ(scripted().messages()[0].title, QString());
    EXPECT_EQ(f.pbStatus->value(), 0);
    for (const char *sheet : {"01", "02", "03"})
        EXPECT_EQ(sheetValues(3, 0, QString::fromLatin1(sheet)), "<none>") << sheet;
}


TEST_F(PostingDialogTest, AFailedQueryShowsTheLibrarysMessageAndThenTheRunsFailure)
{
    invoices(2, 1, 3, 0);
    frmPosting &f = open();
    f.cboMsPjk->setCurrentIndex(2);
    pump();
    ASSERT_TRUE(f.cmdEkspor->isEnabled());
    scripted().clear();
    // Renaming the table makes every query on DS_FORM_INDUK fail. It is renamed back right after
    // the click, so sheetValues can still read it.
    gCon->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK RENAME TO DS_FORM_INDUK_GONE"));
    QSignalSpy values(f.pbStatus, &QProgressBar::valueChanged);
    click(f.cmdEkspor);
    gCon->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK_GONE RENAME TO DS_FORM_INDUK"));
    // Both while the bar shows how far the run came, and no "done" after them.
    const auto &m = scripted().messages();
    ASSERT_EQ(m.size(), 2u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(m[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(m[0].icon(), mb::Critical);
    // The second message is the run's own failure, shown after the library's connection error.
    EXPECT_EQ(m[1].text, QStringLiteral("Operation is not allowed when the object is closed."));
    EXPECT_EQ(m[1].style, mb::OKOnly);
    EXPECT_EQ(m[1].title, QString());
    QList<int> seen;
    for (const QList<QVariant> &v : values)
        seen << v.at(0).toInt();
    // The bar reached only 1 before the failure and was then reset to 0.
    EXPECT_EQ(seen, (QList<int>{1, 0}));
    for (const char *sheet : {"01", "02", "03"})
        EXPECT_EQ(sheetValues(3, 0, QString::fromLatin1(sheet)), "<none>") << sheet;
}

}  // namespace
