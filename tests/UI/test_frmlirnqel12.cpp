// The two attachment views: opening from the SPT PPN menu for the chosen
// return, the header and totals, the lists with their page buttons and
// page-size boxes (the page label and the rows agree), and a name with ";".

#include "SheetRow.h"
#include "UITestSupport.h"

#include "Platform/HelpWindow.h"
#include "Platform/report/ReportPreview.h"

#include "UI/returns/frmLIRNQEL1.h"
#include "UI/returns/frmLIRNQEL2.h"
#include "UI/shell/frmMain.h"

#include <QDate>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

const QString kNpwp = QStringLiteral("010000000000000");
// The text expected when the page-size box holds 0 or a non-number; it comes with the OKOnly style
// and an empty title, unlike the limit notice.
const QString kArgument = QStringLiteral(
    "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");

// Each test builds its state through these helpers: chooseReturn sets the chosen return, invoices
// and sheet insert rows for that return, and column and labelTexts read back what a view shows.
class AttachmentViewTest : public UITest::ShellTest {
protected:
    // Logged in, the return of March 2007, correction 1, chosen.
    void chooseReturn()
    {
        ASSERT_TRUE(logIn());
        gNPWP = kNpwp;
        gNamaWP = QStringLiteral("PT Pemungut");
        gMsPjk = 3;
        gThPjk = 2007;
        gCorrSeq = 1;
        // The globals are all set before the main window is told, so it sees March 2007,
        // correction 1; pump lets the resulting events run before the menu is used.
        frmMain::instance().ShowReturnChosen();
        pump();
    }
    bool openView(const char *entry)
    {
        // The menu opened from imgSPT is searched for the entry by its text; callers ASSERT on the
        // result, since a failed choice leaves no view to check.
        return choose(openMenu(frmMain::instance().imgSPT), {QString::fromLatin1(entry)});
    }
    // Invoices "<prefix>001" .. of correction 1 of the chosen period.
    void invoices(int n, int lamp, int trans, const QString &prefix = QStringLiteral("S"),
                  const QString &name = QStringLiteral("PT Mitra"))
    {
        // One transaction around all n inserts, committed at the end, so a view never sees part of
        // a batch.
        con->BeginTrans();
        // Serials are the prefix plus k padded to three digits: k = 1 gives "S001", k = 28 gives
        // "C028". Below, lamp 1 with trans 1 lands on tab A and trans 2 on tab B; lamp 2 rows of
        // either trans go to attachment two.
        for (int k = 1; k <= n; ++k)
            TestSupport::InvoiceRow()
                .NPWP(kNpwp).NPWP_PARTNER(QStringLiteral("020000000000000")).Nama_Partner(name)
                .KodeCabang(QStringLiteral("000"))
                .NoSeriFaktur(prefix + QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0')))
                .TglFaktur(QDate(2007, 3, 10)).NoRetur(QStringLiteral("")).NoFPDiganti(QStringLiteral("")).JnsLamp(lamp)
                .JnsTransaksi(trans).KodeJnsFaktur(QStringLiteral("010")).JnsDokumen(1).period(3, 2007, 1)
                .TglTagih(QStringLiteral("")).TglSetorPPN(QStringLiteral("")).TglSetorPPNBM(QStringLiteral(""))
                .JmlDPP(1000000).JmlPPN(100000).JmlPPnBM(0)
                .insert(con);
        con->CommitTrans();
    }
    void sheet(const QString &kind, const QString &values)
    {
        // Kind "02" files the row under KOVALamp1, and any other kind under KOVALamp2. DAT_FORM is
        // a ';'-joined record that repeats the taxpayer and period before the totals' values.
        TestSupport::SheetRow()
            .NPWP(kNpwp).KD_FORM(kind == "02" ? QStringLiteral("KOVALamp1") : QStringLiteral("KOVALamp2"))
            .JENIS_DOKUMEN(kind).period(3, 2007, 1).DAT_FORM(kNpwp + QStringLiteral(";3;2007;1;") + values)
            .TGL_REKAM(QString()).TGL_UBAH(QString()).NIP(QString())
            .insert(con);
    }
    // Texts of column c, top to bottom; an empty list gives an empty QStringList, so value(0)
    // yields an empty string rather than failing.
    static QStringList column(QTreeWidget *list, int c)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }
    // Focus is given first and Return is pressed after the text is set, so the box's own Enter
    // handling acts on the new text; pump lets any message and reload finish.
    void enter(Forms::Form &w, QLineEdit *box, const QString &text)
    {
        w.SetFocus(box);
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
        pump();
    }
    // Every QLabel below the form, hidden or not; callers only use contains, so the order does not
    // matter.
    static QStringList labelTexts(Forms::Form &w)
    {
        QStringList out;
        for (QLabel *l : w.me()->findChildren<QLabel *>())
            out << l->text();
        return out;
    }
};

TEST_F(AttachmentViewTest, AttachmentOneOpensFromTheSptMenuForTheChosenReturn)
{
    chooseReturn();
    invoices(2, 1, 1);
    sheet("02", "1500000;150000;0;-200000;-20000;0;1300000;130000;0");
    ASSERT_TRUE(openView("Lampiran KOVA QEL 1"));
    frmLIRNQEL1 &w = frmLIRNQEL1::instance();
    ASSERT_TRUE(w.isLoaded());
    EXPECT_EQ(w.Caption(), QStringLiteral("SPT KOVA QEL 1 - D.9.0.71.06"));
    EXPECT_FALSE(w.frame()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w.lblMasa->text(), QStringLiteral("Maret 2007"));
    EXPECT_EQ(w.lblPembetulan->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lblNama->text(), QStringLiteral("PT Pemungut"));
    EXPECT_EQ(w.lblNPWP->text(), QStringLiteral("01.000.000.0-000.000"));
    const QStringList labels = labelTexts(w);
    for (const char *t : {"LAMPIRAN 1", "DAFTAR PPN Dan PPn BM YANG DIPUNGUT OLEH BENDAHARAWAN PEMERINTAH", "KOVA",
                          "QEL 1", "Masa Pajak       :", "Pembetulan Ke :", "N.P.W.P", "Nama PKP", "JUMLAH A",
                          "JUMLAH B", "C. JUMLAH (A+B)", "DPP (Rupiah)", "Data Per Halaman :"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(t))) << t;
    // Tab B is the current tab on opening, even though only tab A has rows here.
    EXPECT_EQ(w.SSTabLIRN1->currentIndex(), 1);
    EXPECT_EQ(w.SSTabLIRN1->tabText(0),
              QStringLiteral("A. PPN dan PPn BM YANG DIPUNGUT OLEH PENERBIT SPM MELALUI KPPN"));
    EXPECT_EQ(w.SSTabLIRN1->tabText(1), QStringLiteral("B. PPN dan PPn BM YANG DIPUNGUT OLEH BENDAHARA PENGELUARAN"));

    // The lists: eleven columns; "Tanggal Faktur" centred on tab A, left on tab B.
    ASSERT_EQ(w.lvLIRN1a->columnCount(), 11);
    EXPECT_EQ(w.lvLIRN1a->headerItem()->text(3), QStringLiteral("Kode dan No Seri Faktur"));
    // Widths are laid down in twips and converted, so the test compares against the same
    // conversion.
    EXPECT_EQ(w.lvLIRN1a->columnWidth(0), Platform::twipsToPixels(500));
    EXPECT_EQ(w.lvLIRN1a->columnWidth(7), Platform::twipsToPixels(1440));
    ASSERT_EQ(w.lvLIRN1a->topLevelItemCount(), 2);
    EXPECT_EQ(w.lvLIRN1a->topLevelItem(0)->textAlignment(4) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(w.lvLIRN1a->topLevelItem(0)->textAlignment(6) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(w.lvLIRN1b->topLevelItemCount(), 0);
    // The captions aligned as their columns, on tab B's empty list as well.
    for (const QTreeWidget *list : {w.lvLIRN1a.data(), w.lvLIRN1b.data()}) {
        EXPECT_EQ(list->headerItem()->textAlignment(3) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(list->headerItem()->textAlignment(6) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }
    // Only this caption differs between the tabs: column 4 is centred on A and left on B.
    EXPECT_EQ(w.lvLIRN1a->headerItem()->textAlignment(4) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(w.lvLIRN1b->headerItem()->textAlignment(4) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(w.lblJmlReca->text(), QStringLiteral("Total Record : 2"));
    EXPECT_EQ(w.lblPga->text(), QStringLiteral("Halaman :      1  dari  1"));
    // An empty list keeps the bare prefixes, with no "0" count and no "dari" part.
    EXPECT_EQ(w.lblJmlRecb->text(), QStringLiteral("Total Record :"));
    EXPECT_EQ(w.lblPgb->text(), QStringLiteral("Halaman :      "));

    // The totals, by the field each box shows.
    const char *const totals[] = {"0", "150.000", "0", "(20.000)", "1.500.000", "(200.000)", "1.300.000",
                                  "130.000", "0"};
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(w.txtKOVALamp1[i]->text(), QString::fromLatin1(totals[i])) << i;
        EXPECT_TRUE(w.txtKOVALamp1[i]->isReadOnly());
    }
    EXPECT_TRUE(w.cmdCetak->isVisible());
    EXPECT_TRUE(w.cmdCetak->isEnabled());
    EXPECT_EQ(w.cmdClose->text(), QStringLiteral("&Keluar"));
    EXPECT_EQ(w.HelpContextID, 1100);
    // Controls inside tabs, in the box array and in both button arrays all report the form's
    // context 1100.
    for (QWidget *c : {static_cast<QWidget *>(w.lvLIRN1b), static_cast<QWidget *>(w.txtJmlDataa),
                       static_cast<QWidget *>(w.txtKOVALamp1[8]), static_cast<QWidget *>(w.cmdFirstLast[3]),
                       static_cast<QWidget *>(w.cmdNextPrevPg[2]), static_cast<QWidget *>(w.cmdCetak)})
        EXPECT_EQ(Forms::helpContextOf(c), 1100) << c->objectName().toStdString();
    // Attachment one opens the HTML help file at its context; closing the window keeps it from
    // affecting later steps.
    w.cmdHelp->click();
    pump();
    EXPECT_EQ(Platform::HelpWindow::currentFile(), HtmlHelpFile());
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1100);
    Platform::HelpWindow::close();
    // Nothing above may have raised a message box.
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();

    // Chosen again while open: brought to the front as it is, the period kept.
    gMsPjk = 4;
    ASSERT_TRUE(openView("Lampiran KOVA QEL 1"));
    EXPECT_EQ(w.lblMasa->text(), QStringLiteral("Maret 2007"));
    EXPECT_EQ(w.lvLIRN1a->topLevelItemCount(), 2);
    // Closing unloads the form, so a later instance() call starts from scratch.
    w.cmdClose->click();
    pump();
    EXPECT_FALSE(w.isLoaded());
}

TEST_F(AttachmentViewTest, EachTabPagesOnlyItsOwnList)
{
    chooseReturn();
    // With the default of 25 rows a page, tab A's 60 rows make 3 pages starting at rows 1, 26 and
    // 51, and tab B's 30 make 2 pages starting at rows 1 and 26.
    invoices(60, 1, 1, QStringLiteral("A"));
    invoices(30, 1, 2, QStringLiteral("B"));
    ASSERT_TRUE(openView("Lampiran KOVA QEL 1"));
    frmLIRNQEL1 &w = frmLIRNQEL1::instance();
    EXPECT_EQ(w.lblJmlReca->text(), QStringLiteral("Total Record : 60"));
    EXPECT_EQ(w.lblJmlRecb->text(), QStringLiteral("Total Record : 30"));

    struct Step {
        QToolButton *button;
        const char *pageA, *pageB;
        const char *firstA, *firstB;  // "No." of each list's first row
    };
    // The buttons by index: cmdNextPrevPg 0 and 1 are tab A's previous and next, and 2 and 3 are
    // tab B's next and previous. cmdFirstLast 0 and 1 are A's first and last, and 2 and 3 are B's
    // last and first. "No." keeps counting across pages.
    const Step steps[] = {
        {w.cmdNextPrevPg[1], "2  dari  3", "1  dari  2", "26", "1"},  // tab A next
        {w.cmdNextPrevPg[1], "3  dari  3", "1  dari  2", "51", "1"},
        {w.cmdNextPrevPg[1], "3  dari  3", "1  dari  2", "51", "1"},  // past the last: nothing
        {w.cmdFirstLast[0], "1  dari  3", "1  dari  2", "1", "1"},    // tab A first
        {w.cmdNextPrevPg[0], "1  dari  3", "1  dari  2", "1", "1"},   // before the first: nothing
        {w.cmdFirstLast[1], "3  dari  3", "1  dari  2", "51", "1"},   // tab A last
        {w.cmdNextPrevPg[0], "2  dari  3", "1  dari  2", "26", "1"},  // tab A previous
        {w.cmdNextPrevPg[2], "2  dari  3", "2  dari  2", "26", "26"}, // tab B next
        {w.cmdNextPrevPg[3], "2  dari  3", "1  dari  2", "26", "1"},  // tab B previous
        {w.cmdFirstLast[2], "2  dari  3", "2  dari  2", "26", "26"},  // tab B last
        {w.cmdFirstLast[3], "2  dari  3", "1  dari  2", "26", "1"},   // tab B first
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.button->objectName().toStdString());
        s.button->click();
        pump();
        // Each label is kPageLabelBase followed by "page  dari  count"; both labels are checked
        // after every click, so that a button which moved the other tab would show.
        EXPECT_EQ(w.lblPga->text(), Core::kPageLabelBase + QString::fromLatin1(s.pageA));
        EXPECT_EQ(w.lblPgb->text(), Core::kPageLabelBase + QString::fromLatin1(s.pageB));
        EXPECT_EQ(column(w.lvLIRN1a, 0).value(0), QString::fromLatin1(s.firstA));
        EXPECT_EQ(column(w.lvLIRN1b, 0).value(0), QString::fromLatin1(s.firstB));
    }
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
}

TEST_F(AttachmentViewTest, ThePageSizeBoxActsOnEnterAndTheLabelFollowsTheRows)
{
    chooseReturn();
    invoices(60, 1, 1);
    ASSERT_TRUE(openView("Lampiran KOVA QEL 1"));
    frmLIRNQEL1 &w = frmLIRNQEL1::instance();
    // Tab A holds all 60 rows here, and the view opens on tab B.
    w.SSTabLIRN1->setCurrentIndex(0);
    pump();

    struct Case {
        const char *typed;
        const char *box;      // after Enter
        const char *message;  // nullptr: none
        int rows;
        const char *label;
    };
    // "7" gives 9 pages, because 8 pages of 7 hold only 56 of the 60 rows. An empty box is filled
    // with 25, giving 3 pages. "10001" is cut to 10000, which puts all 60 rows on one page.
    const Case cases[] = {
        {"10001", "10000", "Maksimum View Data Sebanyak 10000", 60, "1  dari  1"},
        {"0", "0", "<argument>", 10, "1  dari  6"},
        {"abc", "abc", "<argument>", 10, "1  dari  6"},
        {"", "25", nullptr, 25, "1  dari  3"},
        {"7", "7", nullptr, 7, "1  dari  9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Messages are cleared per case, so the count checked is only that case's.
        scripted().clear();
        enter(w, w.txtJmlDataa, QString::fromLatin1(c.typed));
        EXPECT_EQ(w.txtJmlDataa->text(), QString::fromLatin1(c.box));
        if (c.message) {
            ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
            const auto &m = scripted().messages()[0];
            // "<argument>" marks the table rows that expect kArgument with OKOnly and no title.
            // Any other text is the limit notice, shown as Information under "KONFIRMASI".
            const bool limit = QString::fromLatin1(c.message) != "<argument>";
            EXPECT_EQ(m.text, limit ? QString::fromLatin1(c.message) : kArgument);
            EXPECT_EQ(m.style, limit ? mb::Information : mb::OKOnly);
            EXPECT_EQ(m.title, limit ? QStringLiteral("KONFIRMASI") : QString());
        } else {
            EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
        }
        EXPECT_EQ(w.lvLIRN1a->topLevelItemCount(), c.rows);
        EXPECT_EQ(w.lblPga->text(), Core::kPageLabelBase + QString::fromLatin1(c.label));
        // Focus stays in the box after every Enter, even after a message box.
        EXPECT_EQ(w.ActiveControl(), w.txtJmlDataa.data());
    }

    // A size typed without Enter changes nothing: the pages keep the size
    // they were opened with, rows and label alike.
    w.txtJmlDataa->setText(QStringLiteral("20"));
    w.cmdNextPrevPg[1]->click();
    pump();
    // The size is still 7 from the last case, so page 2 holds rows 8 to 14 of 9 pages, and the
    // typed "20" is ignored.
    EXPECT_EQ(column(w.lvLIRN1a, 0), (QStringList{"8", "9", "10", "11", "12", "13", "14"}));
    EXPECT_EQ(w.lblPga->text(), QStringLiteral("Halaman :      2  dari  9"));
    // All 60 rows were trans 1, so tab B stays empty.
    EXPECT_EQ(w.lvLIRN1b->topLevelItemCount(), 0);  // tab B untouched
}

TEST_F(AttachmentViewTest, AttachmentTwoListsEveryTransactionKindAndPagesWithItsButtons)
{
    chooseReturn();
    // Only the 30 lamp 2 rows belong to attachment two; the 5 lamp 1 rows must not be counted.
    invoices(28, 2, 0, QStringLiteral("C"));
    invoices(2, 2, 1, QStringLiteral("D"), QStringLiteral("CV Satu; Dua"));
    invoices(5, 1, 1, QStringLiteral("A"));
    // Attachment two's boxes take the three values in reverse: box 0 shows 50000, and box 2 shows
    // 2000000.
    sheet("03", "2000000;200000;50000");
    ASSERT_TRUE(openView("Lampiran KOVA QEL 2"));
    frmLIRNQEL2 &w = frmLIRNQEL2::instance();
    ASSERT_TRUE(w.isLoaded());
    EXPECT_EQ(w.Caption(), QStringLiteral("SPT KOVA QEL 2 - D.9.0.71.07"));
    const QStringList labels = labelTexts(w);
    for (const char *t : {"LAMPIRAN 2", "DAFTAR PPN Dan PPn BM YANG DIPUNGUT OLEH SELAIN BENDAHARAWAN PEMERINTAH",
                          "QEL 2", " Jumlah ", "PPn BM (Rupiah)"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(t))) << t;
    EXPECT_EQ(w.lblNPWP->text(), QStringLiteral("01.000.000.0-000.000"));
    EXPECT_EQ(w.txtKOVALamp2[0]->text(), QStringLiteral("50.000"));
    EXPECT_EQ(w.txtKOVALamp2[1]->text(), QStringLiteral("200.000"));
    EXPECT_EQ(w.txtKOVALamp2[2]->text(), QStringLiteral("2.000.000"));
    EXPECT_EQ(w.HelpContextID, 1300);
    EXPECT_EQ(Forms::helpContextOf(w.cmdFirstLast[1]), 1300);
    EXPECT_EQ(Forms::helpContextOf(w.txtKOVALamp2[2]), 1300);
    EXPECT_TRUE(w.cmdCetak->isEnabled());
    w.cmdHelp->click();
    pump();
    // Attachment two uses HelpFile(), not the HTML help file of attachment one.
    EXPECT_EQ(Platform::HelpWindow::currentFile(), HelpFile());
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1300);
    Platform::HelpWindow::close();

    EXPECT_EQ(w.lblJmlRec->text(), QStringLiteral("Total Record : 30"));
    // 30 rows at 25 a page make 2 pages, the second holding rows 26 to 30.
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      1  dari  2"));
    w.cmdNextPrevPg[1]->click();
    pump();
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      2  dari  2"));
    EXPECT_EQ(column(w.lvLIRN2, 0), (QStringList{"26", "27", "28", "29", "30"}));
    // The name with ";" stays whole, and the columns after it in their places.
    EXPECT_EQ(column(w.lvLIRN2, 1).last(), QStringLiteral("CV Satu; Dua"));
    EXPECT_EQ(column(w.lvLIRN2, 2).last(), QStringLiteral("02.000.000.0-000.000"));
    // The serial column joins the invoice kind code "010", the branch code "000" and the serial
    // "D002".
    EXPECT_EQ(column(w.lvLIRN2, 3).last(), QStringLiteral("010.000-D002"));
    EXPECT_EQ(column(w.lvLIRN2, 6).last(), QStringLiteral("1.000.000"));
    w.cmdFirstLast[0]->click();
    pump();
    EXPECT_EQ(column(w.lvLIRN2, 0).first(), QStringLiteral("1"));
    w.cmdFirstLast[1]->click();
    pump();
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      2  dari  2"));
    w.cmdNextPrevPg[0]->click();
    pump();
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      1  dari  2"));

    // 20000 is cut to 10000 with the single limit notice, and all 30 rows then fit on one page.
    enter(w, w.txtJmlData, QStringLiteral("20000"));
    EXPECT_EQ(scripted().texts(), QStringList{"Maksimum View Data Sebanyak 10000"});
    EXPECT_EQ(w.txtJmlData->text(), QStringLiteral("10000"));
    EXPECT_EQ(w.lvLIRN2->topLevelItemCount(), 30);
}

TEST_F(AttachmentViewTest, AnAttachmentWithoutInvoicesShowsTheBareLabels)
{
    chooseReturn();
    ASSERT_TRUE(openView("Lampiran KOVA QEL 2"));
    frmLIRNQEL2 &w = frmLIRNQEL2::instance();
    EXPECT_EQ(w.lvLIRN2->topLevelItemCount(), 0);
    EXPECT_EQ(w.lblJmlRec->text(), QStringLiteral("Total Record :"));
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      "));
    // Without a sheet, each box shows "0".
    for (QLineEdit *b : w.txtKOVALamp2)
        EXPECT_EQ(b->text(), QStringLiteral("0"));  // no sheet: the boxes as designed

    // Rows arriving meanwhile do not show through the page buttons; Enter opens the list again.
    invoices(3, 2, 0);
    // Enter reloads from the database, so the three rows added after opening appear.
    enter(w, w.txtJmlData, QStringLiteral("30"));
    EXPECT_EQ(w.lvLIRN2->topLevelItemCount(), 3);
    con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
    enter(w, w.txtJmlData, QStringLiteral("30"));
    // When a reload finds no rows, the box goes back to 25 and the labels go back to their bare
    // prefixes, with no message.
    EXPECT_EQ(w.txtJmlData->text(), QStringLiteral("25"));
    EXPECT_EQ(w.lvLIRN2->topLevelItemCount(), 0);
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      "));
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
}

TEST_F(AttachmentViewTest, AListThatCannotBeReadShowsEachRefusalInTurn)
{
    chooseReturn();
    // The invoice table is renamed only while the view opens and is restored right after, so only
    // the opening's query meets the missing table.
    con->Execute(QStringLiteral("ALTER TABLE DAT_FAKTUR RENAME TO DAT_FAKTUR_GONE"));
    ASSERT_TRUE(openView("Lampiran KOVA QEL 2"));
    pump();
    con->Execute(QStringLiteral("ALTER TABLE DAT_FAKTUR_GONE RENAME TO DAT_FAKTUR"));
    // The library's message, then the unopened record set refusing the
    // opening's and the page's first step.
    const auto &m = scripted().messages();
    ASSERT_EQ(m.size(), 3u) << UITest::messageSummary(scripted()).toStdString();
    // The title is compared exactly as the library spells it.
    EXPECT_EQ(m[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(m[0].icon(), mb::Critical);
    for (int i : {1, 2}) {
        EXPECT_EQ(m[i].text, QStringLiteral("Operation is not allowed when the object is closed.")) << i;
        EXPECT_EQ(m[i].style, mb::OKOnly) << i;
        EXPECT_EQ(m[i].title, QString()) << i;
    }
    frmLIRNQEL2 &w = frmLIRNQEL2::instance();
    EXPECT_EQ(w.lvLIRN2->topLevelItemCount(), 0);
    EXPECT_EQ(w.lblPg->text(), QStringLiteral("Halaman :      "));
}

// Every text a printed document shows, over all its pages.
QStringList printedTexts(const Platform::report::Document &doc)
{
    // All pages' texts are flattened in the map's key order and the keys are dropped; callers only
    // count or test membership.
    QStringList all;
    const QMap<QString, QStringList> texts = doc.allTexts();
    for (const QStringList &t : texts)
        all += t;
    return all;
}

TEST_F(AttachmentViewTest, CetakPrintsTheAttachmentOfTheReturnTheViewShows)
{
    chooseReturn();
    // Attachment one gets the two "PT Mitra Satu" invoices (lamp 1, trans 1), and attachment two
    // gets the one "PT Mitra Dua" invoice.
    invoices(2, 1, 1, QStringLiteral("S"), QStringLiteral("PT Mitra Satu"));
    invoices(1, 2, 0, QStringLiteral("T"), QStringLiteral("PT Mitra Dua"));
    ASSERT_TRUE(openView("Lampiran KOVA QEL 1"));
    ASSERT_TRUE(openView("Lampiran KOVA QEL 2"));
    // Printing must use the period each view was opened with, not the one chosen afterwards.
    gMsPjk = 4;  // another return chosen while the views are open

    // The capture collects the documents previewed while it lives, in the order the buttons were
    // clicked.
    const Platform::report::ScopedPreviewCapture capture;
    frmLIRNQEL1::instance().cmdCetak->click();
    frmLIRNQEL2::instance().cmdCetak->click();
    pump();
    ASSERT_EQ(capture.documents().size(), 2u);
    EXPECT_EQ(capture.documents()[0]->title(), QStringLiteral("PPN KOVA QEL Lampiran 1"));
    EXPECT_EQ(capture.documents()[1]->title(), QStringLiteral("PPN KOVA QEL Lampiran 2"));
    // Each lists the invoices of its own attachment of March, correction 1.
    const QStringList one = printedTexts(*capture.documents()[0]);
    const QStringList two = printedTexts(*capture.documents()[1]);
    // A count of 2 means each invoice prints its name once; the joined texts are shown only when
    // the check fails.
    EXPECT_EQ(one.count(QStringLiteral("PT Mitra Satu")), 2) << one.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("PT Mitra Dua")));
    EXPECT_EQ(two.count(QStringLiteral("PT Mitra Dua")), 1) << two.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(two.contains(QStringLiteral("PT Mitra Satu")));
}

}  // namespace
