// The main sheet window: loading the labels, boxes and notes of the return
// open for work, the SSP toggle, typing in the slip boxes, the signer boxes,
// a refused and a stored save, Save on an older correction, and the window
// keeping its return while another one is chosen.

#include "UITestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/report/ReportPreview.h"
#include "core/returns/Posting.h"
#include "UI/returns/frmLIRNQEL.h"

#include <QDir>

#include <map>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;
namespace ms = Core::mainSheet;

namespace {

// The taxpayer number whose returns every test posts and opens.
const QString kNpwp = QStringLiteral("012345678901234");

using Values = std::map<QString, QVariant>;

// Each test posts its own returns for kNpwp in 2007 through `lib` and opens them in the single
// sheet window.
class MainSheetWindowTest : public UITest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The clock is fixed at 5 June 2007, 09:00, so the dates that posting writes are the same
        // on every run. The June return checked near the end expects 05/06/2007.
        Platform::Regional::setClock(QDateTime(QDate(2007, 6, 5), QTime(9, 0)));
        // This profile row supplies the four header labels checked in the first test, each shown
        // after ": ".
        con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, MEREK_USAHA, TELEPON) "
                                    "VALUES (?, 'PT Pemungut', 'Dagang', '021-555')"),
                     {kNpwp});
        // These three reference rows, with codes 1 to 3, become the three rows of the attachment
        // list in code order.
        for (const auto &[text, kode] : {std::pair{"Surat Setoran", 1}, {"Faktur Pajak", 2}, {"Daftar Nominatif", 3}})
            con->Execute(QStringLiteral("INSERT INTO REF_LAMPKOVAQEL (kode, keterangan) VALUES (?, ?)"),
                         {kode, QString::fromLatin1(text)});
    }

    // The return of month/2007, correction corr, made as posting makes it,
    // with its main sheet's fields changed as given.
    void makeReturn(int month, int corr, const Values &fields = {})
    {
        // Posting reports nothing when it succeeds. A fatal assertion here leaves only this
        // helper, and the calling test carries on.
        ASSERT_TRUE(Core::posting::post(con, lib, kNpwp, {month, 2007, corr}, true, {}).empty());
        const Platform::RecordsetPtr header = sheetRow(month, corr);
        const Platform::RecordsetPtr form = lib.getDataForm(con, QStringLiteral("KOVAQEL"), header);
        ASSERT_TRUE(form);
        for (const auto &[name, value] : fields)
            form->Fields(name).setValue(value);
        // The changed form is written back, so the window loads these values as stored ones.
        lib.pUpdate(header, form);
    }
    Platform::RecordsetPtr sheetRow(int month, int corr)
    {
        // Document type '01' picks out the main sheet's header row for the period and correction.
        return lib.getRecordset(con,
                                QStringLiteral("SELECT * FROM DS_FORM_INDUK WHERE NPWP = ? AND JENIS_DOKUMEN = '01' "
                                               "AND MS_PAJAK = ? AND TH_PAJAK = 2007 AND KD_PEMBETULAN_KE = ?"),
                                {kNpwp, month, corr});
    }
    // A stored field of a main sheet, as text.
    QString stored(int month, int corr, const QString &field)
    {
        const Platform::RecordsetPtr form = lib.getDataForm(con, QStringLiteral("KOVAQEL"), sheetRow(month, corr));
        return form ? form->Fields(field).toString() : QStringLiteral("<none>");
    }
    QStringList noteRows(int month, int corr)
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        // Attachment note rows, each as "kode:Keterangan" in code order. The save in the store
        // test yields "2:Faktur Pajak".
        rs->Open(QStringLiteral("SELECT kode, Keterangan FROM Detail_Lampiran WHERE NPWP = ? AND ms_pajak = ? "
                                "AND pembetulan = ? ORDER BY kode"),
                 con, {kNpwp, month, corr});
        QStringList out;
        for (; !rs->EOF_(); rs->MoveNext())
            out << rs->Fields(0).toString() + QLatin1Char(':') + rs->Fields(1).toString();
        return out;
    }

    // Logged in with the return chosen, and the window shown as the menu
    // strip shows it.
    frmLIRNQEL &open(int month, int corr, bool editable = true)
    {
        // Logs in only once per test; later opens reuse the session.
        if (!loggedIn_) {
            loggedIn_ = logIn();
            EXPECT_TRUE(loggedIn_);
        }
        gNPWP = kNpwp;
        gMsPjk = static_cast<qint16>(month);
        gThPjk = 2007;
        gCorrSeq = static_cast<qint16>(corr);
        // false marks the return as not editable, as for an older correction; Save is then
        // disabled.
        gSPTEditable = editable;
        // Show loads the chosen return into the single instance, and pump lets that load finish
        // before checks run.
        frmLIRNQEL &f = frmLIRNQEL::instance();
        f.Show();
        pump();
        return f;
    }
    void typeInto(frmLIRNQEL &f, QLineEdit *box, const QString &keys)
    {
        // Select-all after focusing makes the typed keys replace the box's text instead of adding
        // to it.
        f.SetFocus(box);
        pump();
        box->selectAll();
        QTest::keyClicks(box, keys);
        pump();
    }
    static bool isClosed(const QLineEdit *b)
    {
        // A closed slip box is disabled, empty and frameless, and its disabled background uses the
        // read-only colour.
        return !b->isEnabled() && b->text().isEmpty() && !b->hasFrame()
               && b->palette().color(QPalette::Disabled, QPalette::Base) == Forms::kReadOnlyColour;
    }
    static bool isOpen(const QLineEdit *b) { return b->isEnabled() && b->hasFrame(); }

    ClsKOVAQEL lib;
    bool loggedIn_ = false;
};

TEST_F(MainSheetWindowTest, TheWindowShowsTheReturnItLoaded)
{
    // JmlB2 -2500 shows as "(2.500)", in brackets with dot grouping. chkLamp2 0 keeps the slips
    // closed even though a sheet count of 2 is stored. The empty OptKuasa and TglSPT test how
    // empty values load.
    makeReturn(5, 1,
               {{"JmlA11", 1500000}, {"JmlB2", -2500}, {"chkLamp1", 1}, {"chkLamp2", 0}, {"OptKuasa", QVariant()},
                {"OptPengurus", 1}, {"chkLamp2LmbrPPn", 2}, {"chkLamp4Ket", "Daftar Nominatif"},
                {"TglSPT", QVariant()}});
    frmLIRNQEL &f = open(5, 1);
    ASSERT_TRUE(f.isLoaded());
    EXPECT_TRUE(f.isMdiChild());
    EXPECT_EQ(f.Caption(), QStringLiteral("SPT KOVA QEL - F.9.0.71.05"));
    EXPECT_EQ(f.SSTab1->count(), 2);
    EXPECT_EQ(f.SSTab1->tabText(0), QStringLiteral("BAGIAN A - B"));
    EXPECT_EQ(f.SSTab1->tabText(1), QStringLiteral("LAMPIRAN"));
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);

    const QStringList labels = {": PT Pemungut", ": 012345678901234", ": Dagang", ": 021-555"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.lblKOVA[i]->text(), labels[i]) << i;
    // Month 5 and correction 1 appear in the period labels.
    EXPECT_EQ(f.lblKOVA1[0]->text(), QStringLiteral(": Mei 2007"));
    EXPECT_EQ(f.lblKOVA1[1]->text(), QStringLiteral(": 1"));

    EXPECT_EQ(f.txtKOVA[0]->text(), QStringLiteral("1.500.000"));
    EXPECT_EQ(f.txtKOVA[6]->text(), QStringLiteral("(2.500)"));
    // The nine amount boxes, 0 to 8, are read-only and drawn in blue.
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(f.txtKOVA[i]->isReadOnly()) << i;
        EXPECT_EQ(f.txtKOVA[i]->palette().color(QPalette::Text), QColor(0, 0, 255)) << i;
    }
    // SSP not attached: all four slip boxes closed, whatever is stored.
    for (int i = 9; i <= 12; ++i)
        EXPECT_TRUE(isClosed(f.txtKOVA[i])) << i;
    EXPECT_TRUE(f.ChkL1->isChecked());
    EXPECT_FALSE(f.ChkL2->isChecked());
    // The stored OptKuasa (empty), not ChkL1, decides the proxy at load.
    EXPECT_FALSE(f.ChkKuasa->isChecked());
    EXPECT_FALSE(f.ChkKuasa->isEnabled());
    EXPECT_TRUE(f.ChkPKP->isChecked());
    // An empty TglSPT loads as 20/06/2007 for this May return.
    EXPECT_EQ(f.dtSPT->date(), QDate(2007, 6, 20));
    EXPECT_EQ(f.dtSPT->displayFormat(), QStringLiteral("dd/MM/yyyy"));

    ASSERT_EQ(f.lvlampiran->topLevelItemCount(), 3);
    EXPECT_EQ(f.lvlampiran->headerItem()->text(0), QStringLiteral("Lampiran"));
    // Only the third note is ticked, matching the stored chkLamp4Ket text "Daftar Nominatif".
    const Qt::CheckState ticks[] = {Qt::Unchecked, Qt::Unchecked, Qt::Checked};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.lvlampiran->topLevelItem(i)->checkState(0), ticks[i]) << i;

    EXPECT_TRUE(f.cmdSave->isEnabled());
    EXPECT_TRUE(f.cmdCetak->isEnabled());
    EXPECT_EQ(f.cmdCetak->text(), QStringLiteral("&Cetak"));
    EXPECT_EQ(f.HelpContextID, 1025);
    for (QWidget *w : std::initializer_list<QWidget *>{f.txtKOVA[0], f.txtKOVA[12], f.ChkL1, f.ChkKuasa,
                                                       f.lvlampiran, f.dtSPT, f.cmdSave, f.cmdHelp})
        EXPECT_EQ(Forms::helpContextOf(w), 1025) << w->objectName().toStdString();
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
}

TEST_F(MainSheetWindowTest, TickingSspOpensTheSlipsThePpnbmRuleAllows)
{
    struct Case {
        const char *name;
        Values amounts;
        bool ppnbm;
    };
    // A PPnBM amount in B opens slips 11 and 12. A PPnBM amount only in A.2 leaves them closed.
    const Case cases[] = {
        {"only A.2 PPnBM", {{"JmlA22", 500}}, false},
        {"B PPnBM", {{"JmlB2", 1000}}, true},
    };
    // ++month posts each case as its own return, May and April, so the cases never share a row.
    int month = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Values fields = c.amounts;
        // The stored rupiah stays hidden while SSP is unticked and appears, grouped as "750.000",
        // once the box is ticked.
        fields["chkLamp2RpPPn"] = 750000;
        makeReturn(++month, 0, fields);
        frmLIRNQEL &f = open(month, 0);
        f.ChkL2->setChecked(true);
        pump();
        EXPECT_TRUE(isOpen(f.txtKOVA[9]));
        EXPECT_EQ(f.txtKOVA[9]->text(), QStringLiteral("0"));
        EXPECT_EQ(f.txtKOVA[10]->text(), QStringLiteral("750.000"));
        for (int i : {11, 12}) {
            EXPECT_EQ(isOpen(f.txtKOVA[i]), c.ppnbm) << i;
            EXPECT_EQ(f.txtKOVA[i]->text(), c.ppnbm ? QStringLiteral("0") : QString()) << i;
        }
        f.ChkL2->setChecked(false);
        pump();
        for (int i = 9; i <= 12; ++i)
            EXPECT_TRUE(isClosed(f.txtKOVA[i])) << i;
        // The window is unloaded so the next case's open reloads a fresh return.
        f.Unload();
    }
}

TEST_F(MainSheetWindowTest, TheSlipBoxesTakeDigitsAndGroupThemOnEnter)
{
    makeReturn(5, 0, {{"chkLamp2", 1}});
    frmLIRNQEL &f = open(5, 0);
    f.SSTab1->setCurrentIndex(1);
    pump();
    QLineEdit *rupiah = f.txtKOVA[10];
    ASSERT_TRUE(isOpen(rupiah));
    // Only digits are kept, so "15x00.000,-" is left as "1500000" until Enter groups it.
    typeInto(f, rupiah, QStringLiteral("15x00.000,-"));
    EXPECT_EQ(rupiah->text(), QStringLiteral("1500000"));
    QTest::keyClick(rupiah, Qt::Key_Return);
    pump();
    EXPECT_EQ(rupiah->text(), QStringLiteral("1.500.000"));
    EXPECT_NE(QApplication::focusWidget(), rupiah);

    // Enter on ChkL1 moves on to ChkL2 without ticking it; on ChkL2, ticked,
    // to the PPN sheets.
    const bool lamp1 = f.ChkL1->isChecked();
    f.SetFocus(f.ChkL1);
    pump();
    QTest::keyClick(f.ChkL1, Qt::Key_Return);
    pump();
    EXPECT_EQ(f.ChkL1->isChecked(), lamp1);
    EXPECT_EQ(QApplication::focusWidget(), f.ChkL2.data());
    QTest::keyClick(f.ChkL2, Qt::Key_Return);
    pump();
    EXPECT_TRUE(f.ChkL2->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), f.txtKOVA[9].data());

    // The proxy follows the special power of attorney once loaded.
    for (bool ticked : {true, false, true}) {
        // Once loaded, ticking ChkL1 sets the proxy box to match. At load, the stored OptKuasa
        // decides instead.
        f.ChkL1->setChecked(ticked);
        pump();
        EXPECT_EQ(f.ChkKuasa->isChecked(), ticked);
    }
}

// A slip amount typed and left by Tab, Shift+Tab or a click shows grouped as
// every other amount of the sheet; the check and the save read the grouped
// text as the same number, and the save stores its digits.
TEST_F(MainSheetWindowTest, ATypedSlipAmountShowsGroupedOnceLeftAndIsStoredAsItsDigits)
{
    makeReturn(5, 0, {{"chkLamp2", 1}});
    frmLIRNQEL &f = open(5, 0);
    f.SSTab1->setCurrentIndex(1);
    pump();
    QLineEdit *sheets = f.txtKOVA[ms::PpnSheets];
    QLineEdit *rupiah = f.txtKOVA[ms::PpnRupiah];
    ASSERT_TRUE(isOpen(sheets) && isOpen(rupiah));
    enum class Leave { Tab, Backtab, Click, Enter };
    struct Case {
        const char *what;
        QLineEdit *box;
        const char *typed;
        Leave leave;
        const char *shown;
    };
    // Every way of leaving a box groups the amount. An emptied box stays empty, and the last case
    // puts back the rupiah that the save is checked with.
    const Case cases[] = {
        {"the rupiah left by Tab", rupiah, "4627777", Leave::Tab, "4.627.777"},
        {"the rupiah left by Shift+Tab", rupiah, "1500000", Leave::Backtab, "1.500.000"},
        {"the rupiah left by a click", rupiah, "250000", Leave::Click, "250.000"},
        {"the rupiah left by Enter", rupiah, "98765", Leave::Enter, "98.765"},
        {"the sheets left by Tab", sheets, "1200", Leave::Tab, "1.200"},
        {"the rupiah emptied", rupiah, "", Leave::Tab, ""},
        {"the rupiah, the last one", rupiah, "4627777", Leave::Click, "4.627.777"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        typeInto(f, c.box, QString::fromLatin1(c.typed));
        // For an empty case typeInto only selects the text, so Backspace deletes it.
        if (!*c.typed)
            QTest::keyClick(c.box, Qt::Key_Backspace);
        ASSERT_EQ(c.box->text(), QString::fromLatin1(c.typed));
        QLineEdit *other = c.box == rupiah ? sheets : rupiah;
        switch (c.leave) {
        case Leave::Tab: QTest::keyClick(c.box, Qt::Key_Tab); break;
        case Leave::Backtab: QTest::keyClick(c.box, Qt::Key_Backtab, Qt::ShiftModifier); break;
        // The click lands 4 pixels into the other box, moving focus away by mouse.
        case Leave::Click: QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(4, other->height() / 2)); break;
        case Leave::Enter: QTest::keyClick(c.box, Qt::Key_Return); break;
        }
        pump(1);
        EXPECT_NE(QApplication::focusWidget(), c.box);
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
    }
    // When that environment variable names a folder, a picture of the window is saved there.
    if (const QString folder = qEnvironmentVariable("ZEMBRA_GRAB_DIR"); !folder.isEmpty())
        f.frame()->grab().save(QDir(folder).filePath(QStringLiteral("main-sheet-lampiran.png")));

    // The check reads 1.200 sheets and 4.627.777 rupiah; the save stores the digits.
    f.dtSPT->setDate(QDate(2007, 6, 14));
    // The save accepts the grouped texts 1.200 and 4.627.777, stores their digits, and leaves them
    // shown grouped.
    click(f.cmdSave);
    EXPECT_EQ(scripted().texts(), QStringList{"Data berhasil disimpan."});
    EXPECT_EQ(stored(5, 0, "chkLamp2LmbrPPn"), QStringLiteral("1200"));
    EXPECT_EQ(stored(5, 0, "chkLamp2RpPPn"), QStringLiteral("4627777"));
    EXPECT_EQ(sheets->text(), QStringLiteral("1.200"));
    EXPECT_EQ(rupiah->text(), QStringLiteral("4.627.777"));

    // A grouped zero is still refused as a zero.
    scripted().clear();
    // "0" shows as "0" once grouped and is still refused. The stored rupiah keeps its earlier
    // value.
    typeInto(f, rupiah, QStringLiteral("0"));
    QTest::keyClick(rupiah, Qt::Key_Tab);
    pump(1);
    click(f.cmdSave);
    EXPECT_EQ(scripted().texts(), QStringList{"Jumlah rupiah SSP PPN tidak boleh nol !"});
    EXPECT_EQ(stored(5, 0, "chkLamp2RpPPn"), QStringLiteral("4627777"));
}

TEST_F(MainSheetWindowTest, AClickedBoxIsTypedOverFromItsFirstCharacter)
{
    makeReturn(5, 0, {{"chkLamp2", 1}});
    frmLIRNQEL &f = open(5, 0);
    f.SSTab1->setCurrentIndex(1);
    pump();
    QLineEdit *rupiah = f.txtKOVA[10];
    ASSERT_TRUE(isOpen(rupiah));
    typeInto(f, rupiah, QStringLiteral("1500000"));
    // Focus leaves the box first, so the click below enters it afresh.
    f.SetFocus(f.ChkL2);
    pump();
    // The click lands near the right end, yet the typing that follows replaces all the text
    // instead of appending.
    QTest::mouseClick(rupiah, Qt::LeftButton, Qt::NoModifier, QPoint(rupiah->width() - 4, rupiah->height() / 2));
    pump(1);
    ASSERT_EQ(QApplication::focusWidget(), rupiah);
    QTest::keyClicks(rupiah, QStringLiteral("250000"));
    EXPECT_EQ(rupiah->text(), QStringLiteral("250000"));
}

TEST_F(MainSheetWindowTest, ARefusedSaveShowsItsMessageAndFocusesTheBox)
{
    // A stored sheet count of 2 lets the sheets check pass, so the zero rupiah is the first
    // refusal.
    makeReturn(5, 0, {{"chkLamp2", 1}, {"chkLamp2LmbrPPn", 2}});
    frmLIRNQEL &f = open(5, 0);
    f.SSTab1->setCurrentIndex(1);
    // TglSPT is read before the save to prove the refused save stored nothing.
    const QString before = stored(5, 0, "TglSPT");
    f.txtKOVA[10]->setText(QStringLiteral("0"));
    click(f.cmdSave);
    ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Jumlah rupiah SSP PPN tidak boleh nol !"));
    EXPECT_EQ(scripted().messages()[0].icon(), mb::Critical);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Konfirmasi"));
    EXPECT_EQ(QApplication::focusWidget(), f.txtKOVA[10].data());
    EXPECT_EQ(stored(5, 0, "TglSPT"), before);

    scripted().clear();
    f.txtKOVA[10]->setText(QStringLiteral("100"));
    // With the rupiah fixed, 31 May is refused as the reporting date and focus goes to the date
    // picker.
    f.dtSPT->setDate(QDate(2007, 5, 31));
    click(f.cmdSave);
    EXPECT_EQ(scripted().texts(), QStringList{"Tanggal pelaporan SPT tidak valid !"});
    EXPECT_EQ(QApplication::focusWidget(), f.dtSPT.data());
}

TEST_F(MainSheetWindowTest, ARefusalBringsTheTabOfItsControlForward)
{
    makeReturn(5, 0, {{"chkLamp2", 1}});
    frmLIRNQEL &f = open(5, 0);
    ASSERT_EQ(f.SSTab1->currentIndex(), 0);
    click(f.cmdSave);
    // With empty slips the first refusal is the SSP one. It brings the LAMPIRAN tab forward and
    // focuses box 9.
    EXPECT_EQ(scripted().texts(), QStringList{"Anda harus mengisi data SSP PPN  !"});
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f.txtKOVA[9].data());
}

TEST_F(MainSheetWindowTest, ASaveStoresTheSheetConfirmsAndReadsItAgain)
{
    // JmlB2 opens PPnBM slips 11 and 12, so all four slips are saved.
    makeReturn(5, 0, {{"JmlB2", 1000}});
    frmLIRNQEL &f = open(5, 0);
    f.ChkL2->setChecked(true);
    f.txtKOVA[9]->setText(QStringLiteral("2"));
    // The grouped "1.500.000" is stored as 1500000.
    f.txtKOVA[10]->setText(QStringLiteral("1.500.000"));
    f.txtKOVA[11]->setText(QStringLiteral("1"));
    f.txtKOVA[12]->setText(QStringLiteral("25000"));
    // Ticking ChkL1 also ticks the proxy box, which is stored as OptKuasa 1.
    f.ChkL1->setChecked(true);
    // Ticking the second note stores chkLamp4 1 with its text, and writes the note row "2:Faktur
    // Pajak".
    f.lvlampiran->topLevelItem(1)->setCheckState(0, Qt::Checked);
    f.dtSPT->setDate(QDate(2007, 6, 14));
    click(f.cmdSave);

    ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Data berhasil disimpan."));
    EXPECT_EQ(scripted().messages()[0].icon(), mb::Information);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Konfirmasi"));
    const std::pair<const char *, const char *> fields[] = {
        {"chkLamp2LmbrPPn", "2"}, {"chkLamp2RpPPn", "1500000"}, {"chkLamp2LmbrPPnBM", "1"},
        {"chkLamp2RpPPnBM", "25000"}, {"chkLamp1", "1"}, {"chkLamp2", "1"}, {"OptKuasa", "1"},
        {"OptPengurus", "1"}, {"TglSPT", "14/06/2007"}, {"chkLamp4", "1"}, {"chkLamp4Ket", "Faktur Pajak"},
        {"chkLamp3", "0"}, {"JmlB2", "1000"}};
    for (const auto &[field, text] : fields)
        EXPECT_EQ(stored(5, 0, field), QString::fromLatin1(text)) << field;
    EXPECT_EQ(noteRows(5, 0), QStringList{"2:Faktur Pajak"});
    // Read again: the open slips grouped, the list and its ticks kept.
    EXPECT_EQ(f.txtKOVA[12]->text(), QStringLiteral("25.000"));
    EXPECT_EQ(f.lvlampiran->topLevelItemCount(), 3);
    EXPECT_EQ(f.lvlampiran->topLevelItem(1)->checkState(0), Qt::Checked);
}

TEST_F(MainSheetWindowTest, AnOlderCorrectionCannotBeSaved)
{
    makeReturn(5, 0);
    makeReturn(5, 1);
    // Correction 0 is older than the posted correction 1 and is opened as not editable.
    frmLIRNQEL &f = open(5, 0, false);
    EXPECT_FALSE(f.cmdSave->isEnabled());
    // Only Save is disabled; the other controls stay usable.
    EXPECT_TRUE(f.ChkL1->isEnabled());
    EXPECT_TRUE(f.dtSPT->isEnabled());
}

TEST_F(MainSheetWindowTest, TheWindowKeepsItsReturnWhileAnotherIsChosen)
{
    makeReturn(5, 0);
    makeReturn(6, 1);
    frmLIRNQEL &f = open(5, 0);
    // Another window opens June, correction 1, meanwhile.
    gMsPjk = 6;
    // The globals now name June, correction 1, not editable, and the window is shown again.
    gCorrSeq = 1;
    gSPTEditable = false;
    f.Show();
    pump();
    // The window keeps the May return it loaded, and keeps Save enabled.
    EXPECT_EQ(f.lblKOVA1[0]->text(), QStringLiteral(": Mei 2007"));
    EXPECT_TRUE(f.cmdSave->isEnabled());
    f.lvlampiran->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.dtSPT->setDate(QDate(2007, 7, 1));
    click(f.cmdSave);
    EXPECT_EQ(scripted().texts(), QStringList{"Data berhasil disimpan."});
    // The save writes to May. June keeps the date posting gave it and has no note rows.
    EXPECT_EQ(stored(5, 0, "TglSPT"), QStringLiteral("01/07/2007"));
    EXPECT_EQ(noteRows(5, 0), QStringList{"1:Surat Setoran"});
    EXPECT_EQ(stored(6, 1, "TglSPT"), QStringLiteral("05/06/2007"));
    EXPECT_TRUE(noteRows(6, 1).isEmpty());
    EXPECT_EQ(f.loadedReturn().period.month, 5);

    // The print is of May as stored, not of the return chosen meanwhile.
    const Platform::report::ScopedPreviewCapture capture;
    // The capture collects the previewed documents in place of showing them.
    click(f.cmdCetak);
    ASSERT_EQ(capture.documents().size(), 1u);
    EXPECT_EQ(capture.documents()[0]->title(), QStringLiteral("Formulir KOVA QEL"));
    QStringList printed;
    for (const QStringList &t : capture.documents()[0]->allTexts())
        printed += t;
    // The printed form carries the reporting date just saved for May, 1 July 2007.
    EXPECT_TRUE(printed.join(QLatin1Char('|')).contains(QStringLiteral("01 Juli 2007")))
        << printed.join(QLatin1Char('|')).toStdString();
}

}  // namespace
