// The export window: as designed, its counts and the export button up to the
// latest correction, the correction box, the save dialog with its ".csv"
// rule, the export with its progress and message, Cancel, a failed write
// (no success message, the progress bar hidden again), and the save dialog
// as the user sees it, in the program's language.

#include "CountFormTestSupport.h"

#include "Platform/TextFile.h"
#include "core/interchange/FakturFile.h"
#include "UI/interchange/frmEksporFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

using CountFormTest::kNpwp;
const QString kOther = QStringLiteral("098765432109876");

class ExportWindowTest : public CountFormTest::Fixture {
protected:
    // Pins the clock to April 2024 before showing, so the year field is 2024 whatever the real
    // date is. Logs in and sets gNPWP to kNpwp, then shows the single window. pump() lets queued
    // events run so the first counts are on screen before the test reads them.
    frmEksporFile &open()
    {
        Platform::Regional::setClock(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
        EXPECT_TRUE(logIn());
        gNPWP = kNpwp;
        frmEksporFile &f = frmEksporFile::instance();
        f.Show();
        EXPECT_TRUE(f.isLoaded());
        pump();
        return f;
    }
    // n invoices of attachment `lamp` and document kind `kind` in a period and correction.
    void invoices(int n, int lamp, int month, int corr, const QString &npwp = kNpwp, int kind = 1)
    {
        // All n rows go in one transaction. Each call numbers its serials from 1, e.g. i = 3 gives
        // "24" + "00000003" = "2400000003". Every row has the same amounts, partner and invoice
        // date, filed for `month`/2024 at correction `corr`.
        con->BeginTrans();
        for (int i = 1; i <= n; ++i)
            TestSupport::InvoiceRow()
                .NPWP(npwp).NPWP_PARTNER(QStringLiteral("012345678012000")).Nama_Partner(QStringLiteral("PT Mitra"))
                .KodeCabang(QStringLiteral("001")).NoSeriFaktur(QStringLiteral("24%1").arg(i, 8, 10, QLatin1Char('0')))
                .TglFaktur(QStringLiteral("2024-03-15")).JnsLamp(lamp).JnsTransaksi(1)
                .KodeJnsFaktur(QStringLiteral("010"))
                .JnsDokumen(kind).period(month, 2024, corr).JmlDPP(1000).JmlPPN(100).JmlPPnBM(0)
                .insert(con);
        con->CommitTrans();
    }
    // Returns the bytes of the written file, or the marker "<missing>" when it cannot be opened,
    // so the content checks fail visibly instead of silently reading nothing.
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

TEST_F(ExportWindowTest, TheWindowAsDesigned)
{
    // With an empty database both counts are zero and the export button stays disabled.
    frmEksporFile &f = open();
    EXPECT_TRUE(f.isMdiChild());
    EXPECT_EQ(f.Caption(), QStringLiteral("EKSPOR DATA FAKTUR KE FILE"));
    EXPECT_EQ(f.lblHeading->text(), QStringLiteral("EKSPOR DATA FAKTUR KE FILE "));
    EXPECT_EQ(f.HelpContextID, 1072);
    // Every input field and the close button share help context 1072; only the export button has
    // its own, 1073.
    for (QWidget *w : {static_cast<QWidget *>(f.cboMsPjk), static_cast<QWidget *>(f.dtThPjk),
                       static_cast<QWidget *>(f.txtCorrSeq), static_cast<QWidget *>(f.cmdClose)})
        EXPECT_EQ(Forms::helpContextOf(w), 1072) << w->objectName().toStdString();
    EXPECT_EQ(Forms::helpContextOf(f.cmdEkspor), 1073);
    ASSERT_EQ(f.cboMsPjk->count(), 12);
    EXPECT_EQ(f.cboMsPjk->currentText(), QStringLiteral("Januari"));
    EXPECT_EQ(f.cboMsPjk->itemText(11), QStringLiteral("Desember"));
    EXPECT_FALSE(f.cboMsPjk->isEditable());
    EXPECT_EQ(f.dtThPjk->date().year(), 2024);
    EXPECT_EQ(f.dtThPjk->displayFormat(), QStringLiteral(" yyyy"));
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("0"));
    EXPECT_EQ(f.txtCorrSeq->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(shown(f), ":   0 / :   0");
    EXPECT_FALSE(f.cmdEkspor->isEnabled());
    EXPECT_EQ(f.cmdEkspor->text(), QStringLiteral("&Ekspor Data"));
    EXPECT_EQ(f.cmdClose->text(), QStringLiteral("&Keluar"));
    EXPECT_EQ(f.lblProgress->text(), QStringLiteral("Progress :"));
    EXPECT_FALSE(f.pbEkspor->isVisible());
    EXPECT_TRUE(scripted().messages().empty());

    // Enter moves on from the month and the year; Escape closes.
    f.SetFocus(f.cboMsPjk);
    QTest::keyClick(f.cboMsPjk, Qt::Key_Return);
    pump();
    EXPECT_TRUE(f.dtThPjk->hasFocus());
    QTest::keyClick(f.dtThPjk, Qt::Key_Return);
    pump();
    EXPECT_TRUE(f.txtCorrSeq->hasFocus());
    QTest::keyClick(f.txtCorrSeq, Qt::Key_Escape);
    pump();
    EXPECT_FALSE(f.isLoaded());
}

// Returns that cannot be looked up: each count tells the query's message
// first, then offers the export as without a return (correction 0 only).
TEST_F(ExportWindowTest, ALatestCorrectionThatCannotBeReadIsToldAndCountsAsNone)
{
    invoices(3, 1, 3, 0);
    invoices(1, 2, 3, 1);
    // Dropping the return table makes every lookup of the latest correction fail, so each count
    // must report the failure and fall back to treating the period as having no return.
    con->Execute(QStringLiteral("DROP TABLE DS_FORM_INDUK"));
    frmEksporFile &f = open();
    struct Case {
        Qt::Key corr;
        const char *counts;
        bool enabled;
    };
    // At correction 0 the three attachment-1 rows count and the single attachment-2 row (filed at
    // correction 1) does not. Correction 1 shows nothing and cannot be exported, as if no return
    // existed.
    const Case cases[] = {{Qt::Key_0, ":   3 / :   0", true}, {Qt::Key_1, ":   0 / :   0", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.counts);
        // Index 2 is March, the month of the seeded rows. The messages are cleared first, so only
        // those raised by this recount are checked.
        f.cboMsPjk->setCurrentIndex(2);
        scripted().clear();
        type(f, c.corr);
        ASSERT_FALSE(scripted().messages().empty());
        for (const auto &m : scripted().messages()) {
            EXPECT_EQ(m.title, QStringLiteral("CONNECTION ERRROR"));
            EXPECT_EQ(m.icon(), mb::Critical);
        }
        EXPECT_EQ(shown(f), c.counts);
        EXPECT_EQ(f.cmdEkspor->isEnabled(), c.enabled);
    }
}

TEST_F(ExportWindowTest, TheCountsAreTheTaxpayersAndTheExportIsOfferedUpToTheLatestCorrection)
{
    // March: a return up to correction 2; rows of another taxpayer and of kind 5 count nowhere.
    invoices(1234, 1, 3, 0);
    invoices(2, 2, 3, 0);
    invoices(1, 2, 3, 2);
    invoices(7, 2, 3, 0, kOther);
    invoices(5, 1, 3, 0, kNpwp, 5);
    for (int corr : {0, 1, 2})
        mainSheet(3, corr);
    // May: invoices and no return.
    invoices(1, 2, 5, 0);
    frmEksporFile &f = open();

    // Read as month, key typed, counts "attachment 1 / attachment 2", button state. The 7 rows of
    // kOther and the 5 rows of kind 5 are never counted (1.234, not 1.239). Attachment 2 grows
    // from 2 to 3 at correction 2, where its correction-2 row joins. Correction 3 is past the
    // latest return and is refused. May has no return, so only correction 0 is offered.
    expectOffers(f, {
        {3, Qt::Key_0, ":   1.234 / :   2", true},
        {3, Qt::Key_1, ":   1.234 / :   2", true},
        {3, Qt::Key_2, ":   1.234 / :   3", true},
        {3, Qt::Key_3, ":   0 / :   0", false},
        {5, Qt::Key_0, ":   0 / :   1", true},
        {5, Qt::Key_1, ":   0 / :   0", false},
        {6, Qt::Key_0, ":   0 / :   0", false},
    });
    expectTheYearRecounts(f, Qt::Key_0);
}

TEST_F(ExportWindowTest, TheCorrectionBoxTakesOneDigitAtATime)
{
    frmEksporFile &f = open();
    // A letter is ignored and the box keeps "0".
    type(f, Qt::Key_A);
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("0"));
    type(f, Qt::Key_1);
    type(f, Qt::Key_2);  // replaces the first
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("2"));
    // Backspace brings back a selected "0", so the next digit replaces it.
    type(f, Qt::Key_Backspace);
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("0"));
    EXPECT_EQ(f.txtCorrSeq->selectedText(), QStringLiteral("0"));
}

TEST_F(ExportWindowTest, TheChosenFileIsWrittenWithItsProgressAndMessage)
{
    invoices(3, 1, 3, 0);
    invoices(2, 2, 3, 0);
    frmEksporFile &f = open();
    f.cboMsPjk->setCurrentIndex(2);
    pump();
    ASSERT_TRUE(f.cmdEkspor->isEnabled());

    struct Opening {
        QString title;
        QStringList filters;
        QFileDialog::AcceptMode mode;
        bool asksBeforeReplacing;
    };
    std::vector<Opening> openings;
    QString answer;
    // Stands in for running the save dialog: it records how the dialog was configured and returns
    // `answer` as the chosen path. An empty answer acts as Cancel.
    f.runSaveDialog = [&](QFileDialog &d) {
        openings.push_back({d.windowTitle(), d.nameFilters(), d.acceptMode(),
                            !d.testOption(QFileDialog::DontConfirmOverwrite)});
        return answer;
    };
    // The progress bar is shown while the export writes.
    QList<std::pair<int, bool>> steps;
    // Records each progress value together with the bar's visibility at that moment. This proves
    // the bar is shown during every step and hidden again afterwards.
    QObject::connect(f.pbEkspor, &QProgressBar::valueChanged, f.pbEkspor,
            [&](int v) { steps.append({v, f.pbEkspor->isVisible()}); });

    struct Case {
        QString chosen;
        QString written;
    };
    // ".csv" is appended unless the chosen name already ends in it, in any letter case. "maret"
    // becomes "maret.csv", "maret.CSV" is kept, and "maret.txt" becomes "maret.txt.csv" even
    // though the filter offers *.txt.
    const Case cases[] = {
        {db->path(QStringLiteral("maret")), db->path(QStringLiteral("maret.csv"))},
        {db->path(QStringLiteral("maret.CSV")), db->path(QStringLiteral("maret.CSV"))},
        {db->path(QStringLiteral("maret.txt")), db->path(QStringLiteral("maret.txt.csv"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        scripted().clear();
        steps.clear();
        answer = c.chosen;
        click(f.cmdEkspor);
        const QByteArray bytes = readAll(c.written);
        EXPECT_TRUE(bytes.startsWith(Platform::Cp1252::encode(Core::fakturFile::headerLine()) + "\r\n"));
        // Six line ends: the header plus five invoice rows, each ending in CRLF. Attachment-1 rows
        // start "1;1;1;1;" and attachment-2 rows "2;;1;1;".
        EXPECT_EQ(bytes.count("\r\n"), 6);
        EXPECT_EQ(bytes.count("\r\n1;1;1;1;"), 3);
        EXPECT_EQ(bytes.count("\r\n2;;1;1;"), 2);
        // One progress step per written row, 1 to 5, with the maximum set to the row count.
        EXPECT_EQ(steps, (QList<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}, {4, true}, {5, true}}));
        EXPECT_EQ(f.pbEkspor->maximum(), 5);
        EXPECT_FALSE(f.pbEkspor->isVisible());
        ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
        EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Data berhasil dieksport."));
        EXPECT_EQ(scripted().messages()[0].style, mb::Information);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Konfirmasi"));
    }
    EXPECT_FALSE(QFile::exists(db->path(QStringLiteral("maret.CSV.csv"))));

    // Cancel: nothing written, nothing said.
    scripted().clear();
    answer.clear();
    click(f.cmdEkspor);
    EXPECT_TRUE(scripted().messages().empty());
    EXPECT_FALSE(f.pbEkspor->isVisible());

    // Four openings: the three exports plus the Cancel. None of them asks before replacing an
    // existing file.
    ASSERT_EQ(openings.size(), 4u);
    for (const Opening &o : openings) {
        EXPECT_EQ(o.title, QStringLiteral("Save"));
        EXPECT_EQ(o.filters, QStringList{QStringLiteral("*.csv;*.txt (*.csv *.txt)")});
        EXPECT_EQ(o.mode, QFileDialog::AcceptSave);
        EXPECT_FALSE(o.asksBeforeReplacing);
    }
}

TEST_F(ExportWindowTest, AFailedWriteSaysWhyAndNoSuccess)
{
    invoices(2, 1, 3, 0);
    frmEksporFile &f = open();
    f.cboMsPjk->setCurrentIndex(2);
    pump();
    // A folder that does not exist, so the write fails after the name is chosen.
    f.runSaveDialog = [this](QFileDialog &) { return db->path(QStringLiteral("gone/faktur")); };
    click(f.cmdEkspor);
    // Exactly one message, in plain OK style and not the success text. No file is left behind, and
    // the window stays open.
    ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_NE(scripted().messages()[0].text, QStringLiteral("Data berhasil dieksport."));
    EXPECT_EQ(scripted().messages()[0].style, mb::OKOnly);
    EXPECT_FALSE(QFile::exists(db->path(QStringLiteral("gone/faktur.csv"))));
    EXPECT_FALSE(f.pbEkspor->isVisible());
    EXPECT_TRUE(f.isLoaded());
}

// The save dialog that "&Ekspor Data" opens, shown as the program shows it
// (its own modal loop, Qt's texts in the program's language), speaks
// Indonesian in every label and button, as the other file dialogs of the
// program do; its title is the export's own "Save".
TEST_F(ExportWindowTest, TheSaveDialogSpeaksTheProgramsLanguage)
{
    invoices(2, 1, 3, 0);
    frmEksporFile &f = open();
    f.cboMsPjk->setCurrentIndex(2);
    pump();
    ASSERT_TRUE(f.cmdEkspor->isEnabled());

    QStringList shown;
    QString title;
    bool seen = false;
    // Owns the polling timers, so they are dropped with the test if no dialog ever appears.
    QObject scope;
    // click() below blocks inside the dialog's own modal loop. This callback re-arms itself with
    // zero-delay timers until that QFileDialog is the active modal widget, then collects every
    // label, button text and combo text.
    std::function<void()> look = [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(0, &scope, look);
            return;
        }
        seen = true;
        title = dialog->windowTitle();
        for (const QLabel *l : dialog->findChildren<QLabel *>())
            shown << l->text();
        for (const QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
            shown << b->text();
        for (const QComboBox *c : dialog->findChildren<QComboBox *>())
            shown << c->currentText();
        // Saves a picture of the dialog only when ZEMBRA_GRAB_DIR names a folder.
        if (const QString folder = qEnvironmentVariable("ZEMBRA_GRAB_DIR"); !folder.isEmpty())
            dialog->grab().save(QDir(folder).filePath(QStringLiteral("export-save-dialog.png")));
        // Rejecting is the user's Cancel, which ends the modal loop and lets click() return.
        dialog->reject();
    };
    QTimer::singleShot(0, &scope, look);
    click(f.cmdEkspor);

    ASSERT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("Save"));
    for (const char *text : {"Lihat di:", "&Nama file:", "Jenis file:", "&Simpan", "Batal", "*.csv;*.txt (*.csv *.txt)"})
        EXPECT_TRUE(shown.contains(QLatin1String(text))) << text << "\n" << shown.join('|').toStdString();
    // None of Qt's English defaults may remain, including the default "Save As" title.
    for (const char *english : {"Save", "Save As", "&Save", "Cancel", "Look in:", "File &name:", "Files of type:"})
        EXPECT_FALSE(shown.contains(QLatin1String(english))) << english;
    // Cancelled: nothing written, nothing said.
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_FALSE(f.pbEkspor->isVisible());
}

}  // namespace
