// The taxpayer profile window: opening, the checks and the save, the stored
// forms of its columns, and a save that keeps no transaction open.

#include "UITestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "DatabaseSetup.h"
#include "Platform/HelpWindow.h"
#include "UI/shell/frmLogin.h"
#include "UI/shell/frmMain.h"
#include "UI/shell/frmODBCLogon.h"
#include "UI/shell/frmProfile.h"

#include <QComboBox>
#include <QImage>

#include <algorithm>
#include <cmath>

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

// Exercises the taxpayer profile window through the shell fixture. open logs in and opens the
// window from the utility menu, and fill puts valid values in the required boxes. column and rows
// read the PROFILE table straight from the test's connection, so what was stored is checked apart
// from what the window shows. A test either starts from an empty table, where the window opens in
// edit mode, or calls insertFullProfile first, and the window then opens in view mode. Messages
// are read from scripted(), which most tests clear just before the step they check.
const QString kNpwp = QStringLiteral("123456782012000");  // 1-8 with its check digit 2

class ProfileTest : public UITest::ShellTest {
protected:
    // Logged in and the profile window opened from the strip.
    frmProfile &open()
    {
        // EXPECT rather than ASSERT, because googletest's ASSERT macros only work in functions
        // returning void, and this helper returns a reference.
        EXPECT_TRUE(logIn());
        EXPECT_TRUE(choose(openMenu(frmMain::instance().imgUtility), {"Informasi Profile"}));
        frmProfile &p = frmProfile::instance();
        EXPECT_TRUE(p.isLoaded());
        return p;
    }
    void insertFullProfile(const QString &optNomor = QStringLiteral("10"), int sentral = 0)
    {
        // Writes one complete row directly, bypassing the window. KODE_FAKTUR is stored as
        // ABCDE-012, which the window shows split into box 14 (ABCDE) and box 15 (012). optNomor
        // and sentral set the two stored options that choose the lists.
        con->Execute(QStringLiteral(
                         "INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, NPPKP, ALAMAT, TELEPON, NoFax, KODE_POS, KOTA_WP, "
                         "NAMAPEJABAT, JABATANPEJABAT, NAMAKUASA, JABATANKUASA, MEREK_USAHA, KLU, KODE_FAKTUR, "
                         "TGL_PENGUKUHAN, OPTNOMOR, SENTRAL) VALUES (?, 'PT Sumber Makmur', ?, 'Jl. Merdeka 1', "
                         "'021-555123', '', '10110', 'Jakarta', 'Budi Santoso', 'Direktur', '', '', 'Perdagangan', "
                         "'51100', 'ABCDE-012', '01022005', ?, ?)"),
                     {kNpwp, kNpwp, optNomor, sentral});
    }
    // The required boxes filled with good values.
    void fill(frmProfile &p)
    {
        // Box 0 is only filled while the window still takes a taxpayer number; once a profile
        // exists, it is read-only.
        if (p.takesTaxpayerNumber())
            p.txtProfile[0]->setText(kNpwp);
        // The required boxes by index; boxes 2, 5, 6, 10, 12, 14 and 15 keep whatever they hold.
        const std::vector<std::pair<int, QString>> values = {
            {1, "PT Sumber Makmur"}, {3, "Jl. Merdeka 1"}, {4, "021-555123"}, {7, "Jakarta"},
            {8, "Budi Santoso"},     {9, "Perdagangan"},   {11, "Direktur"},  {13, "51100"},
        };
        for (const auto &[box, text] : values)
            p.txtProfile[static_cast<std::size_t>(box)]->setText(text);
    }
    QVariant column(const QString &name)
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM PROFILE"), con);
        // Returns an empty QVariant when the table has no row, so toString on it gives an empty
        // string.
        return rs->RecordCount() > 0 ? rs->Fields(0).value() : QVariant();
    }
    long rows()
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT * FROM PROFILE"), con);
        return rs->RecordCount();
    }
    void expectSaved()
    {
        ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
        EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Data Berhasil Disimpan"));
        EXPECT_EQ(scripted().messages()[0].style, mb::Information);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Konfirmasi"));
    }
    std::vector<QWidget *> inputs(frmProfile &p)
    {
        std::vector<QWidget *> w;
        // The controls that edit mode unlocks and view mode locks: every txtProfile box except 0
        // and 2, plus the date and the KPS list. cmbNomor is checked separately, because
        // centralisation also keeps it locked.
        for (int i : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
            w.push_back(p.txtProfile[static_cast<std::size_t>(i)]);
        w.push_back(p.mskKukuh);
        w.push_back(p.cmbKps);
        return w;
    }
};

TEST_F(ProfileTest, AnEmptyTableOpensInEditModeAndWritesNothingUntilSaved)
{
    frmProfile &p = open();
    EXPECT_EQ(p.Caption(), QStringLiteral("INFORMASI PROFILE"));
    EXPECT_TRUE(p.isEditMode());
    EXPECT_EQ(p.cmdSave->text(), QStringLiteral("&Simpan"));
    EXPECT_EQ(p.cmbNomor->currentText(), QStringLiteral("Manual"));
    EXPECT_EQ(p.cmbKps->currentText(), QStringLiteral("Non KPS"));
    EXPECT_EQ(p.cmbSentralisasi->currentText(), QStringLiteral("Desentralisasi"));
    EXPECT_FALSE(p.cmbSentralisasi->isVisible());
    EXPECT_EQ(p.HelpContextID, 1053);
    for (QLineEdit *b : p.txtProfile)
        EXPECT_EQ(Forms::helpContextOf(b), 1053);
    EXPECT_EQ(Forms::helpContextOf(p.mskKukuh), 1053);
    for (QWidget *w : inputs(p))
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // A first profile takes its taxpayer number here; the NPPKP follows it.
    EXPECT_TRUE(p.takesTaxpayerNumber());
    EXPECT_FALSE(p.txtProfile[0]->isReadOnly());
    EXPECT_TRUE(p.txtProfile[2]->isReadOnly());
    p.txtProfile[0]->setText(kNpwp);
    EXPECT_EQ(p.txtProfile[2]->text(), QStringLiteral("12.345.678.2-012.000"));
    EXPECT_EQ(p.txtProfile[15]->text(), QStringLiteral("012"));

    // Nothing is written while the window is open, and no transaction is held.
    EXPECT_EQ(rows(), 0);
    // Opening the window has neither written a row nor begun a transaction on the session
    // connection.
    EXPECT_FALSE(gCon->inTransaction());
    p.txtProfile[1]->setText(QStringLiteral("PT Tidak Disimpan"));
    click(p.cmdExit);
    EXPECT_FALSE(p.isLoaded());
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(ProfileTest, TheChecksRunInOrderAndKeepTheFocusInTheBoxToCorrect)
{
    frmProfile &p = open();
    struct Case {
        int box;
        QString text;
        QString message;
    };
    // Each case breaks one box of an otherwise valid form, so exactly one message results. The
    // short KLU " 5110" has five characters, but its leading blank still fails the digit check.
    const std::vector<Case> cases = {
        {0, "12345678201200", "Pengisian NPWP Harus 15 Digit"},
        {0, "123456783012000", "NPWP Yang Anda Masukkan Tidak Valid !"},
        {1, "", "Kolom Nama Wajib Pajak Belum Terisi"},
        {3, "", "Kolom Alamat Belum Terisi"},
        {4, "", "Kolom Telepon Belum Terisi"},
        {7, "", "Kolom Kota Belum Terisi"},
        {8, "", "Kolom Nama Penandatangan Belum Terisi"},
        {9, "", "Kolom Usaha Belum Terisi"},
        {11, "", "Kolom Jabatan Penandatangan Belum Terisi"},
        {13, "", "Kolom KLU Belum Terisi"},
        {13, "5110", "KLU Harus 5 Digit"},
        {13, " 5110", "KLU Harus 5 Digit"},
        {14, "ABCD", "Kode Faktur Harus 5 Digit"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " / " + c.text.toStdString());
        fill(p);
        p.txtProfile[static_cast<std::size_t>(c.box)]->setText(c.text);
        scripted().clear();
        click(p.cmdSave);
        ASSERT_EQ(scripted().messages().size(), 1u) << UITest::messageSummary(scripted()).toStdString();
        EXPECT_EQ(scripted().messages()[0].text, c.message);
        EXPECT_EQ(scripted().messages()[0].style, mb::Critical);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("INFORMASI PROFILE"));
        // A failed check leaves the focus in the box it names, keeps edit mode, and writes no row.
        EXPECT_TRUE(p.txtProfile[static_cast<std::size_t>(c.box)]->hasFocus());
        EXPECT_TRUE(p.isEditMode());
        EXPECT_EQ(rows(), 0);
    }
    // Blanks are content: a business of blanks only passes.
    fill(p);
    // An empty invoice code is accepted, and a business of three blanks is stored unchanged.
    p.txtProfile[14]->clear();
    p.txtProfile[9]->setText(QStringLiteral("   "));
    scripted().clear();
    click(p.cmdSave);
    expectSaved();
    EXPECT_EQ(column(QStringLiteral("MEREK_USAHA")).toString(), QStringLiteral("   "));
}

TEST_F(ProfileTest, TheFirstSaveCreatesTheRowAndSetsTheSession)
{
    frmProfile &p = open();
    fill(p);
    p.txtProfile[5]->setText(QStringLiteral("021-555124"));
    p.txtProfile[6]->setText(QStringLiteral("10110"));
    p.txtProfile[10]->setText(QStringLiteral("Wakil"));
    p.txtProfile[12]->setText(QStringLiteral("Andi"));
    p.txtProfile[14]->setText(QStringLiteral("KOVAQ"));
    p.mskKukuh->setText(QStringLiteral("01022005"));
    p.cmbNomor->setCurrentIndex(0);  // Auto
    p.cmbKps->setCurrentIndex(1);    // KPS
    click(p.cmdSave);
    expectSaved();

    ASSERT_EQ(rows(), 1);
    // KODE_FAKTUR joins box 14 and NPWP digits 10 to 12 with a dash (KOVAQ and 012 give
    // KOVAQ-012). OPTNOMOR holds the numbering digit and then the KPS digit; Auto is 0 and KPS is
    // 1 here, giving 01.
    const std::vector<std::pair<QString, QVariant>> stored = {
        {"NPWP", kNpwp},          {"NPPKP", kNpwp},
        {"NAMA_WP_PROFILE", "PT Sumber Makmur"},
        {"ALAMAT", "Jl. Merdeka 1"}, {"TELEPON", "021-555123"}, {"NoFax", "021-555124"},
        {"KODE_POS", "10110"},    {"KOTA_WP", "Jakarta"},   {"NAMAPEJABAT", "Budi Santoso"},
        {"JABATANPEJABAT", "Direktur"}, {"NAMAKUASA", "Andi"}, {"JABATANKUASA", "Wakil"},
        {"MEREK_USAHA", "Perdagangan"}, {"KLU", "51100"},     {"KODE_FAKTUR", "KOVAQ-012"},
        {"TGL_PENGUKUHAN", "01022005"}, {"OPTNOMOR", "01"},   {"SENTRAL", 0},
    };
    for (const auto &[name, value] : stored)
        EXPECT_EQ(column(name).toString(), value.toString()) << name.toStdString();

    // A successful save also sets the session globals and the main window's panels 2 and 3 to the
    // name and the formatted number.
    EXPECT_EQ(gNPWP, kNpwp);
    EXPECT_EQ(gNamaWP, QStringLiteral("PT Sumber Makmur"));
    EXPECT_EQ(gOptNomor, 0);
    EXPECT_EQ(gOptKPS, 1);
    EXPECT_EQ(frmMenuDASK::instance().panelText(2), QStringLiteral("PT Sumber Makmur"));
    EXPECT_EQ(frmMenuDASK::instance().panelText(3), QStringLiteral("12.345.678.2-012.000"));

    // View mode, the number read-only and formatted.
    EXPECT_FALSE(p.isEditMode());
    EXPECT_EQ(p.cmdSave->text(), QStringLiteral("&Ubah"));
    EXPECT_FALSE(p.takesTaxpayerNumber());
    EXPECT_EQ(p.txtProfile[0]->text(), QStringLiteral("12.345.678.2-012.000"));
    EXPECT_EQ(p.txtProfile[2]->text(), QStringLiteral("12.345.678.2-012.000"));
    for (QWidget *w : inputs(p))
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Locked boxes paint kReadOnlyColour as their disabled background rather than the platform's
    // grey.
    EXPECT_EQ(p.txtProfile[1]->palette().color(QPalette::Disabled, QPalette::Base), Forms::kReadOnlyColour);
    EXPECT_FALSE(gCon->inTransaction());
}

TEST_F(ProfileTest, AnExistingProfileOpensInViewModeAndSavesItsChanges)
{
    insertFullProfile(QStringLiteral("10"));
    frmProfile &p = open();
    EXPECT_FALSE(p.isEditMode());
    EXPECT_EQ(p.cmdSave->text(), QStringLiteral("&Ubah"));
    EXPECT_FALSE(p.takesTaxpayerNumber());
    EXPECT_EQ(p.txtProfile[0]->text(), QStringLiteral("12.345.678.2-012.000"));
    EXPECT_EQ(p.txtProfile[1]->text(), QStringLiteral("PT Sumber Makmur"));
    EXPECT_EQ(p.txtProfile[14]->text(), QStringLiteral("ABCDE"));
    EXPECT_EQ(p.txtProfile[15]->text(), QStringLiteral("012"));
    EXPECT_EQ(p.mskKukuh->Text(), QStringLiteral("01/02/2005"));  // stored as its eight digits
    EXPECT_EQ(p.cmbNomor->currentText(), QStringLiteral("Manual"));
    EXPECT_EQ(p.cmbKps->currentText(), QStringLiteral("Non KPS"));
    for (QWidget *w : inputs(p))
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The numbering list is locked in view mode as well, although it is not among the inputs.
    EXPECT_FALSE(p.cmbNomor->isEnabled());

    // The first "&Ubah" only unlocks.
    click(p.cmdSave);
    EXPECT_TRUE(scripted().messages().empty());
    EXPECT_TRUE(p.isEditMode());
    EXPECT_TRUE(p.txtProfile[1]->hasFocus());
    for (QWidget *w : inputs(p))
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(p.cmbNomor->isEnabled());
    EXPECT_TRUE(p.txtProfile[0]->isReadOnly());
    EXPECT_EQ(column(QStringLiteral("NAMA_WP_PROFILE")).toString(), QStringLiteral("PT Sumber Makmur"));

    p.txtProfile[1]->setText(QStringLiteral("PT Sumber Makmur Jaya"));
    p.txtProfile[14]->clear();  // an empty invoice code leaves the stored one
    p.mskKukuh->clear();        // an empty date is stored empty
    p.cmbKps->setCurrentIndex(1);
    click(p.cmdSave);
    expectSaved();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(column(QStringLiteral("NAMA_WP_PROFILE")).toString(), QStringLiteral("PT Sumber Makmur Jaya"));
    EXPECT_EQ(column(QStringLiteral("KODE_FAKTUR")).toString(), QStringLiteral("ABCDE-012"));
    EXPECT_EQ(column(QStringLiteral("TGL_PENGUKUHAN")).toString(), QString());
    // Manual keeps the first digit at 1, and choosing KPS sets the second, so the stored 10
    // becomes 11 and gOptNomor reads 1.
    EXPECT_EQ(column(QStringLiteral("OPTNOMOR")).toString(), QStringLiteral("11"));
    EXPECT_EQ(column(QStringLiteral("NPWP")).toString(), kNpwp);
    EXPECT_EQ(frmMenuDASK::instance().panelText(2), QStringLiteral("PT Sumber Makmur Jaya"));
    EXPECT_EQ(frmMenuDASK::instance().panelText(3), QStringLiteral("12.345.678.2-012.000"));
    EXPECT_EQ(gOptNomor, 1);
    EXPECT_EQ(gOptKPS, 1);
}

// Contrast of two colours as the accessibility guidelines measure it (1 to 21).
double contrast(const QColor &a, const QColor &b)
{
    // Linearises each sRGB channel and weighs the channels into relative luminance: white gives 1
    // and black 0, so their contrast is (1 + 0.05) / (0 + 0.05) = 21.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast between the box's background and any pixel drawn
// inside it: the text, when it has one.
double textContrast(QWidget *box)
{
    const QImage image = box->grab().toImage();
    // The background a box paints depends on whether it is enabled, so the matching palette group
    // is read.
    const QColor background = box->palette().color(box->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                   QPalette::Base);
    double best = 1;
    // A 4-pixel margin keeps the frame out of the search; starting at 1 means a box with no drawn
    // content reports no contrast.
    for (int y = 4; y < image.height() - 4; ++y)
        for (int x = 4; x < image.width() - 4; ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), background));
    return best;
}

TEST_F(ProfileTest, LockedBoxesStayReadableAndTrulyDisabledOnesLookDisabled)
{
    insertFullProfile();
    frmProfile &p = open();
    ASSERT_FALSE(p.isEditMode());
    QLineEdit *name = p.txtProfile[1];
    ASSERT_FALSE(name->isEnabled());
    EXPECT_EQ(name->palette().color(QPalette::Disabled, QPalette::Base), Forms::kReadOnlyColour);
    EXPECT_EQ(name->palette().color(QPalette::Disabled, QPalette::Text),
              name->palette().color(QPalette::Active, QPalette::Text));
    // 4.5 is the guidelines' minimum contrast for normal-size text.
    EXPECT_GE(textContrast(name), 4.5);

    // Unlocked, and then disabled without the look: the platform's disabled text.
    click(p.cmdSave);
    ASSERT_TRUE(p.isEditMode());
    name->setEnabled(false);
    // Once unlocked, the box's disabled text colour is again the application palette's, so a box
    // disabled for other reasons looks disabled.
    EXPECT_EQ(name->palette().color(QPalette::Disabled, QPalette::Text),
              QApplication::palette(name).color(QPalette::Disabled, QPalette::Text));
}

TEST_F(ProfileTest, StoredOptionsChooseTheListsAndAreWrittenAsTwoDigits)
{
    struct Case {
        QString optNomor;
        int sentral;
        QString numbering;
        QString kind;
        bool numberingUsable;  // in edit mode
        QString saved;
    };
    const std::vector<Case> cases = {
        {"01", 0, "Auto", "KPS", true, "01"},
        {"0", 0, "Auto", "Non KPS", true, "00"},  // one character: Non KPS
        {"01", 1, "Manual", "KPS", false, "11"},  // centralised: manual numbering
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.optNomor.toStdString() + " " + std::to_string(c.sentral));
        // The shell is shut down and the table emptied before each case, so open logs in again and
        // reads only this case's row.
        frmMenuDASK::shutdown();
        con->Execute(QStringLiteral("DELETE FROM PROFILE"));
        insertFullProfile(c.optNomor, c.sentral);
        scripted().clear();
        frmProfile &p = open();
        EXPECT_EQ(p.cmbNomor->currentText(), c.numbering);
        EXPECT_EQ(p.cmbKps->currentText(), c.kind);
        EXPECT_EQ(p.cmbSentralisasi->currentIndex(), c.sentral);
        click(p.cmdSave);  // "&Ubah"
        EXPECT_EQ(p.cmbNomor->isEnabled(), c.numberingUsable);
        // When centralisation locks the numbering list, it still gets the read-only background.
        if (!c.numberingUsable) {
            EXPECT_EQ(p.cmbNomor->palette().color(QPalette::Disabled, QPalette::Base), Forms::kReadOnlyColour);
        }
        click(p.cmdSave);
        expectSaved();
        EXPECT_EQ(column(QStringLiteral("OPTNOMOR")).toString(), c.saved);
        EXPECT_EQ(column(QStringLiteral("SENTRAL")).toInt(), c.sentral);
    }
}

TEST_F(ProfileTest, TheDateIsCheckedWhenLeftExceptForClosingAndHelp)
{
    frmProfile &p = open();
    p.mskKukuh->setFocus();
    pump(1);
    ASSERT_TRUE(p.mskKukuh->hasFocus());
    p.mskKukuh->setText(QStringLiteral("01132005"));  // month 13
    QTest::mouseClick(p.txtProfile[9], Qt::LeftButton);
    pump(1);
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Pengisian Tanggal Pengukuhan Salah !"));
    EXPECT_EQ(scripted().messages()[0].style, mb::Critical);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Profil Perusahaan"));
    // The focus stays in the date box after the failed check on leaving it.
    EXPECT_TRUE(p.mskKukuh->hasFocus());

    // Saving is refused by the same check; help is not.
    scripted().clear();
    fill(p);
    QTest::mouseClick(p.cmdSave, Qt::LeftButton);
    pump(1);
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Pengisian Tanggal Pengukuhan Salah !"));
    EXPECT_EQ(rows(), 0);
    scripted().clear();
    QTest::mouseClick(p.cmdHelp, Qt::LeftButton);
    pump(1);
    EXPECT_TRUE(scripted().messages().empty());
    // Help opens at the window's own context id without the date check, although the date is still
    // wrong.
    EXPECT_EQ(Platform::HelpWindow::currentContext(), 1053);
    // The main window is brought back to the front after the help window, so the focus checks
    // below see the profile's boxes.
    UITest::activate(frmMenuDASK::instance().window());

    // A date that exists passes; so does a box without digits.
    for (const char *text : {"29022004", ""}) {
        SCOPED_TRACE(text);
        p.mskKukuh->setFocus();
        pump(1);
        p.mskKukuh->setText(QString::fromLatin1(text));
        QTest::mouseClick(p.txtProfile[9], Qt::LeftButton);
        pump(1);
        EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
        EXPECT_TRUE(p.txtProfile[9]->hasFocus());
    }

    // "&Keluar" closes without the check.
    p.mskKukuh->setFocus();
    pump(1);
    // 31 April does not exist, yet closing with Keluar skips the check and shows no message.
    p.mskKukuh->setText(QStringLiteral("31042005"));
    QTest::mouseClick(p.cmdExit, Qt::LeftButton);
    pump();
    EXPECT_TRUE(scripted().messages().empty());
    EXPECT_FALSE(p.isLoaded());
}

TEST_F(ProfileTest, TypingRulesDropRefusedKeys)
{
    frmProfile &p = open();
    struct Case {
        int box;
        QString typed;
        QString result;
    };
    // Keys are typed one at a time, and each box drops the ones it refuses. In box 14, ab1c'de
    // becomes ABCDE: letters are upper-cased, and the digit and the apostrophe are dropped. Box 1
    // drops only the apostrophe, and the NPWP box keeps digits alone.
    const std::vector<Case> cases = {
        {1, "O'Neil & Co", "ONeil & Co"}, {4, "021-55a5'1", "021-5551"}, {5, "(021) 7", "0217"},
        {6, "1a0b1-10", "10110"},         {13, "5x1.100", "51100"},     {14, "ab1c'de", "ABCDE"},
        {15, "0a1-2", "012"},             {0, "12.345-678", "12345678"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QLineEdit *b = p.txtProfile[static_cast<std::size_t>(c.box)];
        b->clear();
        b->setFocus();
        pump(1);
        QTest::keyClicks(b, c.typed);
        EXPECT_EQ(b->text(), c.result);
    }
    EXPECT_EQ(p.txtProfile[4]->maxLength(), 12);
    EXPECT_EQ(p.txtProfile[3]->maxLength(), 255);
    EXPECT_EQ(p.txtProfile[9]->maxLength(), 30);
}

TEST_F(ProfileTest, EnterMovesOnAndTheListsLeadToTheSigner)
{
    frmProfile &p = open();
    p.txtProfile[3]->setFocus();
    pump(1);
    QTest::keyClick(p.txtProfile[3], Qt::Key_Return);
    EXPECT_TRUE(p.txtProfile[4]->hasFocus());
    p.cmbNomor->setFocus();
    pump(1);
    // Return in the numbering list moves to the KPS list, and Return there moves on to the
    // signer's name in box 8.
    QTest::keyClick(p.cmbNomor, Qt::Key_Return);
    EXPECT_TRUE(p.cmbKps->hasFocus());
    QTest::keyClick(p.cmbKps, Qt::Key_Return);
    EXPECT_TRUE(p.txtProfile[8]->hasFocus());
    EXPECT_TRUE(scripted().messages().empty());
}

TEST_F(ProfileTest, OtherWorkOnTheConnectionIsNotTiedToTheOpenWindow)
{
    insertFullProfile();
    frmProfile &p = open();
    click(p.cmdSave);  // "&Ubah"
    p.txtProfile[1]->setText(QStringLiteral("Tidak Disimpan"));

    // Another window writes while the profile is open.
    ASSERT_TRUE(gLib->exeQuery(gCon, QStringLiteral("INSERT INTO REF_LAMPKOVAQEL VALUES (?, ?)"),
                               {99, QStringLiteral("Lampiran Lain")}));
    click(p.cmdExit);
    EXPECT_FALSE(p.isLoaded());

    Platform::RecordsetPtr rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM REF_LAMPKOVAQEL WHERE kode = ?"), con, {99});
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(column(QStringLiteral("NAMA_WP_PROFILE")).toString(), QStringLiteral("PT Sumber Makmur"));
}

TEST_F(ProfileTest, AFailedSaveIsUndoneAndSaysSo)
{
    frmProfile &p = open();
    con->Execute(QStringLiteral(
        "CREATE TRIGGER refuse_profile BEFORE UPDATE ON PROFILE BEGIN SELECT RAISE(ABORT, 'ditolak'); END"));
    fill(p);
    click(p.cmdSave);
    ASSERT_FALSE(scripted().messages().empty());
    const auto &last = scripted().messages().back();
    EXPECT_TRUE(last.text.startsWith(QStringLiteral("Data Gagal Disimpan"))) << last.text.toStdString();
    EXPECT_EQ(last.icon(), mb::Critical);
    for (const auto &m : scripted().messages())
        EXPECT_NE(m.text, QStringLiteral("Data Berhasil Disimpan"));
    // The row inserted for the first save went with the failed update.
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(gCon->inTransaction());
    EXPECT_TRUE(p.isEditMode());
    // After the failure, the window stays in edit mode with the input as filled, and the session
    // globals are not set.
    EXPECT_EQ(p.txtProfile[1]->text(), QStringLiteral("PT Sumber Makmur"));
    EXPECT_TRUE(gNPWP.isEmpty());
    EXPECT_TRUE(gNamaWP.isEmpty());

    // Once the database takes the change again, the same input saves.
    con->Execute(QStringLiteral("DROP TRIGGER refuse_profile"));
    scripted().clear();
    click(p.cmdSave);
    expectSaved();
    EXPECT_EQ(rows(), 1);
}

TEST_F(ProfileTest, AWindowLeftOpenAcrossAnotherConnectionSavesIntoItsOwnDatabase)
{
    const QString second = db->path(QStringLiteral("cabang/ZembraKOVAQEL.db"));
    DatabaseSetup::createDatabase(second, db->key(), QStringLiteral("kasir"), QStringLiteral("cabang-7"));
    addDataSource(QStringLiteral("Cabang"), second);
    insertFullProfile();
    frmProfile &p = open();
    click(p.cmdSave);  // "&Ubah"
    p.txtProfile[1]->setText(QStringLiteral("PT Sumber Makmur Baru"));

    // Another data source chosen while the window stays open.
    frmMain::instance().lblConDB_Click();
    pump();
    frmODBCLogon &d = frmODBCLogon::instance();
    d.lvDSNList->clearSelection();
    d.lvDSNList->topLevelItem(1)->setSelected(true);
    click(d.cmdOK);
    ASSERT_EQ(gCon->databasePath(), second);
    // Cancelling the login leaves gCon on the second database, with no session on it.
    click(frmLogin::instance().cmdCancel);
    scripted().clear();

    click(p.cmdSave);
    expectSaved();
    // Written where it was read; the second database and the session are untouched.
    EXPECT_EQ(column(QStringLiteral("NAMA_WP_PROFILE")).toString(), QStringLiteral("PT Sumber Makmur Baru"));
    Platform::RecordsetPtr rs = Platform::Recordset::create();
    // gCon now points at the second database, whose PROFILE table stays empty after the save.
    rs->Open(QStringLiteral("SELECT * FROM PROFILE"), gCon);
    EXPECT_EQ(rs->RecordCount(), 0);
    // Neither the session name nor the name panel takes the saved value.
    EXPECT_NE(gNamaWP, QStringLiteral("PT Sumber Makmur Baru"));
    EXPECT_TRUE(frmMenuDASK::instance().panelText(2).isEmpty());
}

}  // namespace

namespace {

TEST_F(ProfileTest, AClickIntoTheDateThenTypingGivesTheTypedDate)
{
    frmProfile &p = open();
    struct Case {
        QString before;
        bool atEnd;  // clicked right of the text, else at its start
        QString typed;
        QString shown;
    };
    // The three cases: typing into an empty date after a click at its end, the same after a click
    // at its start, and typing over a date already shown. Each time the eight typed digits give
    // the full date with its slashes.
    for (const Case &c : {Case{"", true, "05012027", "05/01/2027"}, Case{"", false, "05012027", "05/01/2027"},
                          Case{"01022005", true, "31122006", "31/12/2006"}}) {
        SCOPED_TRACE(c.typed.toStdString() + (c.atEnd ? " at the end" : " at the start"));
        // Focus starts in another box, so it is the click that puts it into the date box.
        p.SetFocus(p.txtProfile[9]);
        pump(1);
        p.mskKukuh->setText(c.before);
        QTest::mouseClick(p.mskKukuh, Qt::LeftButton, Qt::NoModifier,
                          QPoint(c.atEnd ? p.mskKukuh->width() - 4 : 4, p.mskKukuh->height() / 2));
        pump(1);
        ASSERT_EQ(QApplication::focusWidget(), p.mskKukuh);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        EXPECT_EQ(p.mskKukuh->Text(), c.shown);
        EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
    }
}

}  // namespace

namespace {

// kClosed is the text reported after the failed read, when the window goes on to use the recordset
// that did not open; kRefused is the text shown when the first row's insert is refused.
const QString kClosed = QStringLiteral("Operation is not allowed when the object is closed.");
const QString kRefused = QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !");

// What the window tells when the row cannot be read or written, in order:
// the library's message for the failing statement, then what followed it.
TEST_F(ProfileTest, AProfileThatCannotBeReadOrWrittenIsToldInItsOrder)
{
    EXPECT_TRUE(logIn());
    // With the table renamed, the window's read fails: first the library's connection error, then
    // the closed-recordset message.
    con->Execute(QStringLiteral("ALTER TABLE PROFILE RENAME TO PROFILE_OLD"));
    scripted().clear();
    EXPECT_TRUE(choose(openMenu(frmMain::instance().imgUtility), {"Informasi Profile"}));
    frmProfile &p = frmProfile::instance();
    ASSERT_EQ(scripted().messages().size(), 2u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(scripted().messages()[0].icon(), mb::Critical);
    EXPECT_EQ(scripted().messages()[1].text, kClosed);
    EXPECT_EQ(scripted().messages()[1].style, mb::OKOnly);

    // The save tells the query's message, then that nothing was saved.
    ASSERT_TRUE(p.isLoaded());
    p.Unload();
    con->Execute(QStringLiteral("ALTER TABLE PROFILE_OLD RENAME TO PROFILE"));
    frmProfile &q = open();
    // The table disappears after the window has opened, so only the save fails: the query's error
    // first, then Data Gagal Disimpan.
    con->Execute(QStringLiteral("ALTER TABLE PROFILE RENAME TO PROFILE_OLD"));
    fill(q);
    scripted().clear();
    click(q.cmdSave);
    ASSERT_EQ(scripted().messages().size(), 2u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("Data Gagal Disimpan"));
    EXPECT_EQ(scripted().messages()[1].icon(), mb::Critical);
    EXPECT_EQ(scripted().messages()[1].title, QStringLiteral("Konfirmasi"));
    EXPECT_TRUE(q.isEditMode());

    // A first row whose insert is refused: the library's message for it.
    con->Execute(QStringLiteral("ALTER TABLE PROFILE_OLD RENAME TO PROFILE"));
    // With the table back but inserts refused, the library's refusal text comes first, titled
    // Konfirmasi, and still no row is written.
    con->Execute(QStringLiteral(
        "CREATE TRIGGER refuse_profile BEFORE INSERT ON PROFILE BEGIN SELECT RAISE(ABORT, 'ditolak'); END"));
    scripted().clear();
    click(q.cmdSave);
    ASSERT_EQ(scripted().messages().size(), 2u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].text, kRefused);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Konfirmasi"));
    EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("Data Gagal Disimpan"));
    EXPECT_EQ(rows(), 0);
}

}  // namespace
