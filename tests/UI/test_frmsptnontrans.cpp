// The empty-return dialog: opening from the Input Data menu, the read-only
// correction box, creating the sheets of an empty period once, refusing a
// period that holds invoice rows of correction 0 (of any taxpayer or mark),
// its progress and messages, and its help.

#include "UITestSupport.h"

#include "Platform/HelpWindow.h"
#include "UI/returns/frmSPTNonTrans.h"
#include "UI/shell/frmMain.h"

#include <QSignalSpy>


using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

// The number that open() assigns to gNPWP, and the default NPWP of every row that invoice()
// inserts. Each expected sheet row begins with it.
const QString kNpwp = QStringLiteral("012345678901234");
// The only message a successful run shows for March 2024, correction 0. It is also the message
// when the sheets already exist.
const QString kDone = QStringLiteral("SPT Non Transaksi untuk masa : Maret 2024, pembetulan 0 telah selesai diposting");

class NonTransTest : public UITest::ShellTest {
protected:
    // The clock is fixed to 10 April 2024 before the login. This makes the year box show 2024 and
    // makes every TGL_REKAM read 10/04/2024. gNPWP is set after logIn() and before the menu opens
    // the form. Events are pumped before the month is chosen.
    frmSPTNonTrans &open()
    {
        Platform::Regional::setClock(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
        EXPECT_TRUE(logIn());
        gNPWP = kNpwp;
        EXPECT_TRUE(choose(openMenu(frmMain::instance().imgData), {"SPT Non Transaksi"}));
        frmSPTNonTrans &f = frmSPTNonTrans::instance();
        EXPECT_TRUE(f.isLoaded());
        pump();
        // Index 2 of the twelve months is March, which matches MS_PAJAK = 3 in sheets().
        f.cboMsPjk->setCurrentIndex(2);  // March
        return f;
    }
    // Inserts one invoice row for March 2024 with the given correction. The refusal test varies
    // npwp, sptFlag and flagSN to show that each kind of row blocks the period.
    void invoice(int corr, const QString &npwp = kNpwp, int sptFlag = 0, int flagSN = 0)
    {
        TestSupport::InvoiceRow()
            .NPWP(npwp).JnsLamp(1).JnsTransaksi(1).JnsDokumen(1).period(3, 2024, corr)
            .JmlDPP(1000).JmlPPN(100).JmlPPnBM(10).SPTFlag(sptFlag).FlagSN(flagSN)
            .insert(con);
    }
    // The sheets of March 2024, correction 0, as "JENIS_DOKUMEN=DAT_FORM@TGL_REKAM", joined by " | ".
    std::string sheets()
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT JENIS_DOKUMEN, DAT_FORM, TGL_REKAM FROM DS_FORM_INDUK WHERE MS_PAJAK = 3 "
                                "AND TH_PAJAK = 2024 AND KD_PEMBETULAN_KE = 0 ORDER BY JENIS_DOKUMEN"),
                 con);
        // With no rows, the list stays empty and the join returns "". The failure and refusal
        // tests compare against that.
        QStringList out;
        for (; !rs->EOF_(); rs->MoveNext())
            out << rs->Fields(0).toString() + QLatin1Char('=') + rs->Fields(1).toString() + QLatin1Char('@')
                       + rs->Fields(2).toString();
        return out.join(QStringLiteral(" | ")).toStdString();
    }
};

TEST_F(NonTransTest, TheWindowAsDesigned)
{
    frmSPTNonTrans &f = open();
    EXPECT_TRUE(f.isMdiChild());
    EXPECT_EQ(f.Caption(), QStringLiteral("SPT NON TRANSAKSI"));
    EXPECT_EQ(f.lblHeading->text(), QStringLiteral("SPT NON TRANSAKSI KOVA QEL"));
    EXPECT_EQ(f.HelpContextID, 1047);
    // Every control carries context 1047, so help from any of them opens the same topic. The
    // object name is streamed to show which control failed.
    for (QWidget *w : {static_cast<QWidget *>(f.cboMsPjk), static_cast<QWidget *>(f.dtThPjk),
                       static_cast<QWidget *>(f.txtCorrSeq), static_cast<QWidget *>(f.cmdCreate),
                       static_cast<QWidget *>(f.cmdClose), static_cast<QWidget *>(f.cmdHelp)})
        EXPECT_EQ(Forms::helpContextOf(w), 1047) << w->objectName().toStdString();
    EXPECT_EQ(f.cboMsPjk->count(), 12);
    EXPECT_EQ(f.dtThPjk->date().year(), 2024);
    EXPECT_EQ(f.dtThPjk->displayFormat(), QStringLiteral(" yyyy"));
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("0"));
    EXPECT_TRUE(f.txtCorrSeq->isReadOnly());
    EXPECT_EQ(f.txtCorrSeq->palette().color(QPalette::Base), Forms::kReadOnlyColour);
    EXPECT_EQ(f.cmdCreate->text(), QStringLiteral("&Buat SPT"));
    EXPECT_EQ(f.cmdClose->text(), QStringLiteral("&Keluar"));
    EXPECT_EQ(f.cmdHelp->text(), QStringLiteral("&Help"));

    // Typing into the correction box changes nothing; Enter moves on.
    f.SetFocus(f.txtCorrSeq);
    // The box is read-only, so neither the typed 5 nor the backspace changes its "0".
    QTest::keyClicks(f.txtCorrSeq, QStringLiteral("5"));
    QTest::keyClick(f.txtCorrSeq, Qt::Key_Backspace);
    EXPECT_EQ(f.txtCorrSeq->text(), QStringLiteral("0"));
    // Return in the correction box moves the focus to cmdCreate.
    QTest::keyClick(f.txtCorrSeq, Qt::Key_Return);
    pump();
    EXPECT_TRUE(f.cmdCreate->hasFocus());

    click(f.cmdHelp);
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1047);
    EXPECT_TRUE(Platform::HelpWindow::currentFile().endsWith(QStringLiteral("Online Help Zembra PPN KOVA QEL.html")));
    Platform::HelpWindow::close();
    click(f.cmdClose);
    EXPECT_FALSE(f.isLoaded());
    // Opening, help and closing raise no message box.
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(NonTransTest, AnEmptyPeriodGetsItsSheetsOnce)
{
    // A row of correction 1 does not make correction 0 non-empty.
    invoice(1);  // rows of correction 1 only: correction 0 is empty
    frmSPTNonTrans &f = open();
    // The spy records each value the progress bar takes during the click.
    QSignalSpy values(f.pbStatus, &QProgressBar::valueChanged);
    click(f.cmdCreate);
    QList<int> seen;
    for (const QList<QVariant> &v : values)
        seen << v.at(0).toInt();
    // The bar steps 1, 33, 66, 99, 100 and is then reset to 0 once the run ends.
    EXPECT_EQ(seen, (QList<int>{1, 33, 66, 99, 100, 0}));
    EXPECT_EQ(scripted().texts(), QStringList{kDone});
    EXPECT_EQ(scripted().messages()[0].style, mb::Information);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("INFORMASI"));
    // One row each for sheets 01, 02 and 03. Each DAT_FORM begins with the NPWP, 3, 2024 and
    // correction 0, and each TGL_REKAM is the fixed day.
    const std::string created =
        "01=012345678901234;3;2024;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;;0;;0;;0;;0;;0;;0;;0;;0;;0;;0;1;10/04/2024"
        "@10/04/2024"
        " | 02=012345678901234;3;2024;0;0;0;0;0;0;0;0;0;0@10/04/2024"
        " | 03=012345678901234;3;2024;0;0;0;0@10/04/2024";
    EXPECT_EQ(sheets(), created);

    // Again on a later day: the same message, nothing changed.
    Platform::Regional::setClock(QDateTime(QDate(2024, 5, 2), QTime(8, 0)));
    // Clears the first run's messages, so only the second run's message is counted.
    scripted().clear();
    click(f.cmdCreate);
    EXPECT_EQ(scripted().texts(), QStringList{kDone});
    // TGL_REKAM still reads 10/04/2024 although the clock now says 2 May, so the existing sheets
    // were not written again.
    EXPECT_EQ(sheets(), created);
    EXPECT_EQ(f.pbStatus->value(), 0);
}

TEST_F(NonTransTest, APeriodWithRowsOfTheCorrectionIsRefused)
{
    // Any row of correction 0 counts: another taxpayer's, a version
    // superseded later, a deletion marker.
    struct Row {
        QString npwp;
        int sptFlag, flagSN;
    };
    // The rows are another NPWP, FlagSN 1 and SPTFlag 1. Each of them alone must block the period.
    const Row rows[] = {{QStringLiteral("098765432109876"), 0, 0}, {kNpwp, 0, 1}, {kNpwp, 1, 0}};
    frmSPTNonTrans &f = open();
    for (const Row &row : rows) {
        // The table is emptied on each pass, so exactly one row is present per click.
        con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
        invoice(0, row.npwp, row.sptFlag, row.flagSN);
        scripted().clear();
        click(f.cmdCreate);
        // Only the refusal box appears, without the completion message.
        ASSERT_EQ(scripted().messages().size(), 1u);
        EXPECT_EQ(scripted().messages()[0].text,
                  QStringLiteral("Data pada masa : Maret 2024, Pembetulan :0 telah berisi faktur\r\nUntuk membuat SPT "
                                 "Non Transaksi semua data faktur harus dihapus terlebih dahulu."));
        EXPECT_EQ(scripted().messages()[0].style, mb::Exclamation);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("INFORMASI"));
        EXPECT_EQ(sheets(), "");
    }
}

TEST_F(NonTransTest, AFailedRunSaysNothingDoneAndCreatesNothing)
{
    frmSPTNonTrans &f = open();
    // The temporary trigger aborts only the insert of sheet 03. The empty result below shows that
    // sheets 01 and 02 are not left behind either.
    gCon->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse03 BEFORE INSERT ON DS_FORM_INDUK "
                                 "WHEN NEW.JENIS_DOKUMEN = '03' BEGIN SELECT RAISE(ABORT, 'sheet 03 refused'); END"));
    click(f.cmdCreate);
    ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_TRUE(scripted().messages()[0].text.contains(QStringLiteral("sheet 03 refused")));
    // The error box has an empty title, unlike the INFORMASI boxes.
    EXPECT_EQ(scripted().messages()[0].title, QString());
    EXPECT_EQ(sheets(), "");
    // The bar is reset to 0 even after a failed run.
    EXPECT_EQ(f.pbStatus->value(), 0);
}

TEST_F(NonTransTest, AnEmptinessTestThatCannotBeMadeIsShownAndRefusesThePeriod)
{
    frmSPTNonTrans &f = open();
    // With the table renamed, the query that tests the period for invoice rows fails.
    gCon->Execute(QStringLiteral("ALTER TABLE DAT_FAKTUR RENAME TO DAT_FAKTUR_GONE"));
    scripted().clear();
    click(f.cmdCreate);
    // The name is restored right after the click, before any check runs.
    gCon->Execute(QStringLiteral("ALTER TABLE DAT_FAKTUR_GONE RENAME TO DAT_FAKTUR"));
    // The library's message, then the refusal: a period that cannot be
    // tested is not taken as empty.
    const auto &m = scripted().messages();
    ASSERT_EQ(m.size(), 2u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(m[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(m[1].style, mb::Exclamation);
    // Only the start of the refusal text is compared.
    EXPECT_TRUE(m[1].text.startsWith(QStringLiteral("Data pada masa : Maret 2024, Pembetulan :0")));
    EXPECT_EQ(sheets(), "");
}

}  // namespace
