// The return chooser and the return confirmation: both windows as designed,
// a return that is not there, reopening the latest and an older correction,
// a new correction N + 1 with its progress and closing message, the refusal
// of a new correction from an older one, Cancel, and a failed new
// correction that leaves the database and the open return as they were and
// can be tried again.

#include "UITestSupport.h"

#include "ReturnChoiceTestSupport.h"

#include "Platform/HelpWindow.h"
#include "UI/returns/frmKonfirmasi.h"
#include "UI/returns/frmSettingSPT.h"
#include "UI/shell/frmMain.h"

#include <QTimer>

using namespace mdlLIRNQEL;
using namespace ReturnChoiceTest;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

// The open return of the SessionContext.
struct Open {
    // Mirrors the four session globals that openReturn reads; the tests expect {0, 0, 0, false}
    // whenever no return has been handed over.
    int month, year, corr;
    bool editable;
    // All four fields are compared, so the same correction opened read-only does not equal it
    // opened editable.
    bool operator==(const Open &o) const
    {
        return month == o.month && year == o.year && corr == o.corr && editable == o.editable;
    }
};
// Lets gtest print a failed comparison readably, e.g. "3/2024/1 read-only".
std::ostream &operator<<(std::ostream &os, const Open &o)
{
    return os << o.month << "/" << o.year << "/" << o.corr << (o.editable ? " editable" : " read-only");
}

class SettingSPTTest : public UITest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The clock is fixed at 10 April 2024, so the chooser's default year is 2024, as
        // BothWindowsAsDesigned expects.
        Platform::Regional::setClock(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
        ASSERT_TRUE(logIn());
        gNPWP = kNpwp;
    }
    // Corrections 0 to `latest` of March 2024.
    void corrections(int latest)
    {
        // Makes correction 0; each loop pass copies correction c into the next one, so latest = 2
        // leaves corrections 0, 1 and 2, and the tests then expect 2 as the latest.
        makeReturn(con, false);
        ClsKOVAQEL lib;
        // An ASSERT inside this void helper only returns from the helper, so the calling test goes
        // on unless it checks for a fatal failure itself.
        for (int c = 0; c < latest; ++c)
            ASSERT_TRUE(lib.CopySPTForCorr(con, kNpwp, kMonth, kYear, c, QStringLiteral("132")));
    }
    // Month is 1-based here and the combo is 0-based: month 3 selects index 2, "Maret". The
    // correction text is set raw, so inputs like "", "-1" or "ab" reach the form unchanged.
    frmSettingSPT &chooser(int month, const QString &corr)
    {
        frmSettingSPT &f = frmSettingSPT::instance();
        f.Show();
        pump();
        f.cboMsPjk->setCurrentIndex(month - 1);
        f.txtCorrSeq->setText(corr);
        return f;
    }
    // Clicks "&Buka"; while the confirmation is open runs `body` on it, then
    // cancels it unless the body has closed it. False when no confirmation
    // was shown.
    bool confirm(frmSettingSPT &f, const std::function<void(frmKonfirmasi &)> &body)
    {
        bool shown = false;
        frmKonfirmasi &k = frmKonfirmasi::instance();
        // Queued before the click, the timer fires inside the confirmation's modal loop if one
        // opens, or otherwise during the pump below. In that case the window is not modal and
        // shown stays false.
        QTimer::singleShot(0, [&] {
            if (!k.isModal())
                return;
            shown = true;
            UITest::activate(k.frame());
            body(k);
            // A successful OK closes the confirmation itself; otherwise Cancel is needed to end
            // its modal loop so the click on cmdOpen returns.
            if (k.isLoaded())
                click(k.cmdCancel);
        });
        click(f.cmdOpen);
        pump();
        return shown;
    }
    // Snapshot of the return the session currently holds open.
    static Open openReturn() { return {gMsPjk, gThPjk, gCorrSeq, gSPTEditable}; }
    // The return of March 2024 made, correction 0 of February open for editing.
    void returnWithAnotherOpen()
    {
        // The March return is made, then the globals claim February's correction 0 is open and
        // editable. Tests can then check that a refused or failed action leaves this other return
        // open as {2, 2024, 0, true}.
        makeReturn(con, true);
        gMsPjk = 2;
        gThPjk = 2024;
        gCorrSeq = 0;
        gSPTEditable = true;
    }
    // Information is the only style accepted; tests that expect other styles check messages one by
    // one instead.
    void expectOnlyMessage(const QString &text, const QString &title) { expectOnly(text, mb::Information, title); }
    // The main window's return button; the tests expect it disabled until a return is handed over
    // or the confirmation is cancelled.
    static bool returnButtonEnabled() { return frmMain::instance().imgSPT->isEnabled(); }
};

TEST_F(SettingSPTTest, BothWindowsAsDesigned)
{
    corrections(0);
    frmSettingSPT &f = chooser(1, QStringLiteral("0"));
    EXPECT_TRUE(f.isMdiChild());
    EXPECT_EQ(f.Caption(), QStringLiteral("SETTING SPT"));
    // The chooser is an MDI child without minimize or maximize buttons.
    EXPECT_FALSE(f.frame()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.frame()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(f.lblHeading->text(), QStringLiteral("SETTING SPT PAJAK PERTAMBAHAN NILAI LIRN QEL"));
    EXPECT_EQ(f.Label14->text(), QStringLiteral("Silahkan Pilih Masa Pajak, Tahun Pajak dan Kode Pembetulan Untuk "
                                                "Membuka SPT PPN KOVA QEL"));
    // The same help context must be on the form and on every control, so F1 anywhere opens topic
    // 1017.
    EXPECT_EQ(f.HelpContextID, 1017);
    for (QWidget *w : {static_cast<QWidget *>(f.cboMsPjk), static_cast<QWidget *>(f.dtThPjk),
                       static_cast<QWidget *>(f.txtCorrSeq), static_cast<QWidget *>(f.cmdOpen),
                       static_cast<QWidget *>(f.cmdCancel), static_cast<QWidget *>(f.cmdHelp)})
        EXPECT_EQ(Forms::helpContextOf(w), 1017) << w->objectName().toStdString();
    ASSERT_EQ(f.cboMsPjk->count(), 12);
    EXPECT_EQ(f.cboMsPjk->itemText(0), QStringLiteral("Januari"));
    EXPECT_EQ(f.cboMsPjk->itemText(11), QStringLiteral("Desember"));
    EXPECT_FALSE(f.cboMsPjk->isEditable());
    // The leading space in the format is part of the design being checked.
    EXPECT_EQ(f.dtThPjk->displayFormat(), QStringLiteral(" yyyy"));
    EXPECT_EQ(f.dtThPjk->date().year(), 2024);
    EXPECT_EQ(f.txtCorrSeq->maxLength(), 2);
    EXPECT_EQ(f.txtCorrSeq->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(f.cmdOpen->text(), QStringLiteral("&Buka"));
    EXPECT_EQ(f.cmdCancel->text(), QStringLiteral("Ba&tal"));
    EXPECT_EQ(f.cmdHelp->text(), QStringLiteral("&Help"));
    click(f.cmdHelp);
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1017);
    Platform::HelpWindow::close();
    // After Unload, instance() yields a fresh form: January and "0" are expected even though the
    // first chooser was set to month 1 by hand.
    f.Unload();

    // Opened anew: January, this year, correction 0. Enter moves on from
    // box to box and opens from the button.
    frmSettingSPT &g = frmSettingSPT::instance();
    g.Show();
    UITest::activate(frmMenuDASK::instance().window());
    EXPECT_EQ(g.cboMsPjk->currentIndex(), 0);
    EXPECT_EQ(g.txtCorrSeq->text(), QStringLiteral("0"));
    g.cboMsPjk->setCurrentIndex(kMonth - 1);
    g.SetFocus(g.txtCorrSeq);
    pump();
    // Enter in the correction box only moves focus on to cmdOpen; it does not open anything.
    QTest::keyClick(g.txtCorrSeq, Qt::Key_Return);
    pump();
    ASSERT_TRUE(g.cmdOpen->hasFocus());

    bool shown = false;
    frmKonfirmasi &k = frmKonfirmasi::instance();
    // The confirm helper is not used here because the open is triggered by Enter on the button,
    // not by a click.
    QTimer::singleShot(0, [&] {
        shown = k.isModal();
        UITest::activate(k.frame());
        EXPECT_FALSE(k.isMdiChild());
        EXPECT_EQ(k.Caption(), QStringLiteral(" KONFIRMASI"));
        EXPECT_FALSE(k.frame()->windowFlags() & Qt::WindowCloseButtonHint);
        // Tag holds month;year;correction, with the correction as typed: "01" stays "01" in
        // AnOlderCorrectionOpensReadOnlyAfterItsMessage.
        EXPECT_EQ(k.Tag, QStringLiteral("3;2024;0"));
        // Size is allowed 15 pixels of slack around the designed constants, for frame differences.
        EXPECT_NEAR(k.Width(), frmKonfirmasi::kWidth, 15);
        EXPECT_NEAR(k.Height(), frmKonfirmasi::kHeight, 15);
        EXPECT_EQ(k.lblHeading->text(), QStringLiteral("SPT TELAH DIBUAT :"));
        EXPECT_EQ(k.optSPT[0]->text(), QStringLiteral("BU&KA SPT UNTUK DIEDIT KEMBALI / REVISI"));
        EXPECT_EQ(k.optSPT[1]->text(), QStringLiteral("BU&AT SPT PEMBETULAN (N+1)"));
        EXPECT_TRUE(k.optSPT[0]->isChecked());
        EXPECT_FALSE(k.pbStatus->isVisible());
        EXPECT_EQ(k.cmdOK->text(), QStringLiteral("&OK"));
        EXPECT_EQ(k.cmdCancel->text(), QStringLiteral("&Cancel"));
        EXPECT_EQ(k.HelpContextID, 1017);
        for (QWidget *w : {static_cast<QWidget *>(k.cmdOK), static_cast<QWidget *>(k.cmdCancel),
                           static_cast<QWidget *>(k.optSPT[0]), static_cast<QWidget *>(k.optSPT[1])})
            EXPECT_EQ(Forms::helpContextOf(w), 1017) << w->objectName().toStdString();
        // Enter on an option runs OK: the latest correction opens.
        k.SetFocus(k.optSPT[0]);
        // Enter on an option acts as OK; correction 0 is the latest, so it opens and the
        // confirmation closes. Cancel runs only as a fallback if it did not close.
        QTest::keyClick(k.optSPT[0], Qt::Key_Return);
        pump();
        if (k.isLoaded())
            click(k.cmdCancel);
    });
    QTest::keyClick(g.cmdOpen, Qt::Key_Return);
    pump();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(k.isLoaded());
    EXPECT_FALSE(g.isLoaded());
    // Correction 0 is also the latest, hence editable, and both windows are gone.
    EXPECT_EQ(openReturn(), (Open{kMonth, kYear, 0, true}));
    EXPECT_TRUE(returnButtonEnabled());
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
}

TEST_F(SettingSPTTest, AReturnThatIsNotThereIsNotHandedOver)
{
    corrections(0);
    // The message repeats the correction text verbatim: an empty text gives a double space, and
    // "ab" is shown as is. "01" is missing because only correction 0 exists, and April has no
    // return.
    struct Case {
        int month;
        const char *corr;
        const char *message;
    };
    const Case cases[] = {
        {kMonth, "01", "Data SPT Masa Maret Tahun 2024 Pembetulan 01 Tidak Ada"},
        {kMonth, "-1", "Data SPT Masa Maret Tahun 2024 Pembetulan -1 Tidak Ada"},
        {kMonth, "", "Data SPT Masa Maret Tahun 2024 Pembetulan  Tidak Ada"},
        {kMonth, "ab", "Data SPT Masa Maret Tahun 2024 Pembetulan ab Tidak Ada"},
        {kMonth + 1, "0", "Data SPT Masa April Tahun 2024 Pembetulan 0 Tidak Ada"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.corr);
        // Cleared per case so expectOnlyMessage sees only this case's message.
        scripted().clear();
        frmSettingSPT &f = chooser(c.month, QString::fromLatin1(c.corr));
        // No confirmation appears, so confirm returns false; the chooser stays open, the button
        // stays disabled and the globals stay at zero.
        EXPECT_FALSE(confirm(f, [](frmKonfirmasi &) {}));
        expectOnlyMessage(QString::fromLatin1(c.message), QStringLiteral("SETTING SPT"));
        EXPECT_TRUE(f.isLoaded());
        EXPECT_FALSE(returnButtonEnabled());
        EXPECT_EQ(openReturn(), (Open{0, 0, 0, false}));
    }
}

TEST_F(SettingSPTTest, AnOlderCorrectionOpensReadOnlyAfterItsMessage)
{
    // Corrections 0, 1 and 2 exist, so "01" names an older one and 2 is the latest.
    corrections(2);
    frmSettingSPT &f = chooser(kMonth, QStringLiteral("01"));
    ASSERT_TRUE(confirm(f, [&](frmKonfirmasi &k) {
        EXPECT_EQ(k.Tag, QStringLiteral("3;2024;01"));
        click(k.cmdOK);
    }));
    // The message is titled " KONFIRMASI", with its leading space. The older correction then opens
    // read-only and the chooser closes.
    expectOnlyMessage(QStringLiteral("SPT Yang Anda Buka Bukan Pembetulan Terakhir\r\n"
                                     "Pembetulan Terakhir Masa Maret 2024 Adalah 2"),
                      QStringLiteral(" KONFIRMASI"));
    EXPECT_EQ(openReturn(), (Open{kMonth, kYear, 1, false}));
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(returnButtonEnabled());

    // The latest one opens editable, without a message.
    scripted().clear();
    ASSERT_TRUE(confirm(chooser(kMonth, QStringLiteral("2")), [&](frmKonfirmasi &k) { click(k.cmdOK); }));
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(openReturn(), (Open{kMonth, kYear, 2, true}));
}

TEST_F(SettingSPTTest, ANewCorrectionFromAnOlderOneIsRefusedAndCancelKeepsTheOpenReturn)
{
    corrections(2);
    // As if February's correction 0 were open for editing before the chooser is used.
    gMsPjk = 2;
    gThPjk = 2024;
    gCorrSeq = 0;
    gSPTEditable = true;
    frmSettingSPT &f = chooser(kMonth, QStringLiteral("1"));
    const QStringList before = returnRows(con);
    // Asking for N + 1 from correction 1 of 3 is refused while the confirmation stays open.
    // Meanwhile the open return shows as read-only and the button as disabled; confirm then
    // cancels.
    ASSERT_TRUE(confirm(f, [&](frmKonfirmasi &k) {
        k.optSPT[1]->setChecked(true);
        click(k.cmdOK);
        EXPECT_TRUE(k.isLoaded());
        EXPECT_EQ(openReturn(), (Open{2, 2024, 0, false}));
        EXPECT_FALSE(returnButtonEnabled());
    }));
    expectOnlyMessage(QStringLiteral("SPT Yang Anda Buka Bukan Pembetulan Terakhir,\r\n"
                                     "Anda Tidak Dapat Membuat Pembetulan N + 1 Dari Data Tersebut\r\n"
                                     "Pembetulan Terakhir Masa Maret 2024 Adalah 2"),
                      QStringLiteral(" KONFIRMASI"));
    // Then Cancel: the chooser closes and the strip's button is enabled.
    EXPECT_FALSE(frmKonfirmasi::instance().isLoaded());
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(returnButtonEnabled());
    EXPECT_EQ(openReturn(), (Open{2, 2024, 0, false}));
    // The refusal writes nothing: the return's rows are identical.
    EXPECT_EQ(returnRows(con), before);
}

TEST_F(SettingSPTTest, AFailedLookUpOfTheLatestCorrectionDecidesNothing)
{
    corrections(2);
    frmSettingSPT &f = chooser(kMonth, QStringLiteral("1"));
    const QStringList before = returnRows(con);
    ASSERT_TRUE(confirm(f, [&](frmKonfirmasi &k) {
        // Renaming the main sheet's table makes the look-up of the latest correction fail.
        gCon->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK RENAME TO DS_FORM_INDUK_OFF"));
        // Taken for 0, the failed look-up would let correction 1 pass for the latest.
        for (int option : {0, 1}) {
            scripted().clear();
            k.optSPT[option]->setChecked(true);
            click(k.cmdOK);
            EXPECT_TRUE(k.isLoaded()) << option;
            ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
            EXPECT_TRUE(scripted().messages()[0].text.startsWith(QStringLiteral("Koneksi ke Database Gagal")));
            // Each failure reports once, keeps the confirmation open and hands no return over.
            EXPECT_EQ(openReturn(), (Open{0, 0, 0, false}));
        }
        // Restored before the body ends, so confirm's Cancel and the row check below run against
        // the intact table.
        gCon->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK_OFF RENAME TO DS_FORM_INDUK"));
    }));
    EXPECT_EQ(returnRows(con), before);
}

TEST_F(SettingSPTTest, CancelChangesNothing)
{
    corrections(0);
    frmSettingSPT &f = chooser(kMonth, QStringLiteral("0"));
    // Option 1 is chosen but OK is never pressed; confirm then cancels. The latest correction
    // still being 0 shows no new correction was made.
    ASSERT_TRUE(confirm(f, [](frmKonfirmasi &k) { k.optSPT[1]->setChecked(true); }));
    EXPECT_TRUE(scripted().messages().empty());
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(returnButtonEnabled());
    EXPECT_EQ(openReturn(), (Open{0, 0, 0, false}));
    ClsKOVAQEL lib;
    EXPECT_EQ(lib.pGetMaxCorr(con, kNpwp, kMonth, kYear, QStringLiteral("132")), 0);

    // The chooser's own Cancel closes it alone.
    frmSettingSPT &g = chooser(kMonth, QStringLiteral("0"));
    // Cancel on the chooser closes it without any confirmation or message.
    click(g.cmdCancel);
    EXPECT_FALSE(g.isLoaded());
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(SettingSPTTest, ANewCorrectionIsMadePostedAndOpened)
{
    makeReturn(con, true);
    // The later clock gives the new correction the date 20/04/2024, while correction 0 keeps
    // kEarlierDate.
    Platform::Regional::setClock(QDateTime(QDate(2024, 4, 20), QTime(14, 0)));
    frmSettingSPT &f = chooser(kMonth, QStringLiteral("0"));
    QList<int> seen;
    // Both start true and are ANDed on each progress update, so a single step without a visible
    // bar or wait cursor turns them false.
    bool barShown = true, busy = true;
    ASSERT_TRUE(confirm(f, [&](frmKonfirmasi &k) {
        QObject::connect(k.pbStatus, &QProgressBar::valueChanged, [&, bar = k.pbStatus.data()](int v) {
            seen << v;
            barShown = barShown && bar->isVisible();
            busy = busy && k.frame()->cursor().shape() == Qt::WaitCursor;
        });
        k.optSPT[1]->setChecked(true);
        click(k.cmdOK);
    }));
    // The exact progress steps, from 1 to 100, in order.
    EXPECT_EQ(seen, (QList<int>{1, 10, 20, 30, 35, 40, 45, 55, 60, 70, 75, 85, 90, 95, 100}));
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(busy);
    // This closing message is titled "KONFIRMASI" without the leading space of the refusal
    // messages.
    expectOnlyMessage(QStringLiteral("Pembetulan 1 SPT Masa Maret 2024 Selesai Dibuat"), QStringLiteral("KONFIRMASI"));
    EXPECT_EQ(openReturn(), (Open{kMonth, kYear, 1, true}));
    EXPECT_FALSE(frmKonfirmasi::instance().isLoaded());
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(returnButtonEnabled());

    const QStringList main1 = sheetValues(con, 1, QStringLiteral("01"));
    ASSERT_FALSE(main1.isEmpty());
    // The first four values are taxpayer number, month, year and the new correction number 1.
    EXPECT_EQ(main1.mid(0, 4), (QStringList{"012345678901234", "3", "2024", "1"}));
    EXPECT_EQ(main1[TglSPT], QStringLiteral("20/04/2024"));
    EXPECT_EQ(main1.mid(JmlA11, 3), (QStringList{"350", "35", "385"}));  // the edited invoice's new version
    EXPECT_EQ(sheetValues(con, 0, QStringLiteral("01"))[TglSPT], kEarlierDate);
    const QStringList rows = returnRows(con);
    // Attachments 13 and 14 are carried over into correction 1.
    EXPECT_TRUE(rows.contains(QStringLiteral("012345678901234|3|2024|1|13|Daftar rincian penyerahan")));
    EXPECT_TRUE(rows.contains(QStringLiteral("012345678901234|3|2024|1|14|Rekening koran")));
}

TEST_F(SettingSPTTest, AFailedNewCorrectionLeavesAllAsItWasAndCanBeTriedAgain)
{
    returnWithAnotherOpen();
    const QStringList before = returnRows(con);
    // The posting's write of attachment 1 fails.
    refuse(gCon, QStringLiteral("step"), QStringLiteral("UPDATE ON DS_FORM_INDUK WHEN NEW.JENIS_DOKUMEN = '02'"));
    frmSettingSPT &f = chooser(kMonth, QStringLiteral("0"));
    ASSERT_TRUE(confirm(f, [&](frmKonfirmasi &k) {
        k.optSPT[1]->setChecked(true);
        click(k.cmdOK);
        // An ASSERT failing here only leaves the lambda; confirm then cancels the still-loaded
        // confirmation.
        ASSERT_TRUE(k.isLoaded());
        ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
        EXPECT_TRUE(scripted().messages()[0].text.contains(QStringLiteral("step refused")));
        // After the failure the bar is hidden again and the cursor is back to an arrow.
        EXPECT_FALSE(k.pbStatus->isVisible());
        EXPECT_EQ(k.frame()->cursor().shape(), Qt::ArrowCursor);
        // The previously open February return is untouched and no rows were written.
        EXPECT_EQ(openReturn(), (Open{2, 2024, 0, true}));
        EXPECT_EQ(returnRows(con), before);
        EXPECT_FALSE(returnButtonEnabled());

        // Once the cause is gone, OK again makes the correction.
        scripted().clear();
        gCon->Execute(QStringLiteral("DROP TRIGGER step"));
        // The same confirmation is reused; with the trigger gone, OK succeeds and closes it.
        click(k.cmdOK);
        EXPECT_FALSE(k.isLoaded());
    }));
    expectOnlyMessage(QStringLiteral("Pembetulan 1 SPT Masa Maret 2024 Selesai Dibuat"), QStringLiteral("KONFIRMASI"));
    EXPECT_EQ(openReturn(), (Open{kMonth, kYear, 1, true}));
    // The new correction adds five rows to the return's rows.
    EXPECT_EQ(returnRows(con).size(), before.size() + 5);
}

// A copy of the return that fails is told as the data library tells it: a
// refused sheet with its message, notes that cannot be read with the
// connection message and then the error of reading them.
TEST_F(SettingSPTTest, AFailedCopyOfTheReturnIsToldInTurn)
{
    returnWithAnotherOpen();
    struct Told {
        QString text;
        int style;
        QString title;
    };
    struct Case {
        const char *what;
        std::function<void()> breakIt, mend;
        std::vector<Told> told;
    };
    // Each case breaks the database before OK and mends it afterwards. The messages are checked in
    // order, with text, style and title.
    const Case cases[] = {
        {"a refused sheet",
         [] { refuse(gCon, QStringLiteral("step"), QStringLiteral("INSERT ON DS_FORM_INDUK")); },
         [] { gCon->Execute(QStringLiteral("DROP TRIGGER step")); },
         {{QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !"), mb::Critical,
           QStringLiteral("Konfirmasi")}}},
        {"notes that cannot be read",
         [] { gCon->Execute(QStringLiteral("ALTER TABLE Detail_Lampiran RENAME TO Detail_Lampiran_Away")); },
         [] { gCon->Execute(QStringLiteral("ALTER TABLE Detail_Lampiran_Away RENAME TO Detail_Lampiran")); },
         {{QStringLiteral("Koneksi ke Database Gagal, Silahkan Cek Kembali Koneksi / Database Yang Anda Gunakan !"),
           mb::Critical, QStringLiteral("CONNECTION ERRROR")},
          {QStringLiteral("Operation is not allowed when the object is closed."), mb::OKOnly, QString()}}},
    };
    const QStringList before = returnRows(con);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        scripted().clear();
        frmSettingSPT &f = chooser(kMonth, QStringLiteral("0"));
        // Broken after the chooser is shown; the confirmation still appears, so the break hits the
        // copy behind option 1.
        c.breakIt();
        ASSERT_TRUE(confirm(f, [&](frmKonfirmasi &k) {
            k.optSPT[1]->setChecked(true);
            click(k.cmdOK);
            EXPECT_TRUE(k.isLoaded());
            ASSERT_EQ(scripted().messages().size(), c.told.size()) << UITest::messageSummary(scripted()).toStdString();
            for (std::size_t i = 0; i < c.told.size(); ++i) {
                EXPECT_EQ(scripted().messages()[i].text, c.told[i].text);
                EXPECT_EQ(scripted().messages()[i].style, c.told[i].style);
                EXPECT_EQ(scripted().messages()[i].title, c.told[i].title);
            }
        }));
        // Mended before the checks, so the next case starts from an intact schema.
        c.mend();
        // Each failed copy leaves February open and editable and the rows as they were.
        EXPECT_EQ(openReturn(), (Open{2, 2024, 0, true}));
        EXPECT_EQ(returnRows(con), before);
    }
}

}  // namespace
