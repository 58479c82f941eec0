// The invoice entry dialog's fields while the user types: the code boxes
// and the fields of the attachment, the kind refused in a correction, the
// PPN default and lock, the amounts' formats, the replaced-number formats,
// the pop-up lists, the counterparty number, pick and quick entry, the
// checks when the focus leaves the date and the number, and a date typed
// into the invoice-date picker.

#include "DatePickerTyping.h"
#include "InputDaskaTestSupport.h"

#include "UI/lists/frmFind.h"
#include "UI/lists/frmInputLawan.h"
#include "core/entry/EntryChecks.h"

using namespace Core::entry;
using namespace InputDaskaTest;
using namespace mdlLIRNQEL;

namespace {

class InputDaskaFields : public Fixture {};

TEST_F(InputDaskaFields, TheCodeBoxesLookUpTheirCodesAndLayOutTheAttachment)
{
    enter(newEntry(), [&](frmInputDASKA &d) {
        typeBox(d, BoxAttachment, QStringLiteral("x0"));  // a letter is refused, 0 cannot stay
        EXPECT_TRUE(box(d, BoxAttachment).isEmpty());
        typeBox(d, BoxAttachment, QStringLiteral("3"));
        EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Detail Lampiran Tidak Ada")});
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("INFROMASI"));
        EXPECT_EQ(scripted().messages()[0].style, mb::Information);
        EXPECT_TRUE(box(d, BoxAttachment).isEmpty());

        typeBox(d, BoxAttachment, QStringLiteral("1"));
        EXPECT_EQ(box(d, BoxAttachmentText),
                  QStringLiteral("Lampiran 1 - PPN dan PPnBM yang dipungut oleh Bendahara Pemerintah"));
        EXPECT_TRUE(d.txtInput[BoxTransaction]->isEnabled());
        EXPECT_TRUE(d.cmdDetail->isEnabled());
        EXPECT_TRUE(d.mskTagih->isEnabled());
        typeBox(d, BoxTransaction, QStringLiteral("2"));
        EXPECT_EQ(box(d, BoxTransactionText), QStringLiteral("Dipungut oleh Bendahara Pengeluaran"));

        // Attachment 2 closes the transaction kind and the billing date; the
        // closed payment dates take the 15th.
        typeBox(d, BoxAttachment, QStringLiteral("2"));
        EXPECT_FALSE(d.txtInput[BoxTransaction]->isEnabled());
        EXPECT_TRUE(box(d, BoxTransaction).isEmpty());
        EXPECT_TRUE(box(d, BoxTransactionText).isEmpty());
        EXPECT_FALSE(d.cmdDetail->isEnabled());
        EXPECT_FALSE(d.mskTagih->isEnabled());
        EXPECT_TRUE(d.mskTagih->ClipText().isEmpty());
        EXPECT_EQ(d.DTSetorPPN->date(), QDate(2007, 4, 15));
        EXPECT_EQ(d.DTSetorPPNBM->date(), QDate(2007, 4, 15));

        // The invoice code is typed as one digit and shown with two.
        typeBox(d, BoxInvoiceCode, QStringLiteral("7"));
        EXPECT_EQ(box(d, BoxInvoiceCodeText), QStringLiteral("Penyerahan yang PPN-nya Tidak Dipungut"));
        leaveTo(d, d.txtInput[BoxKind]);
        EXPECT_EQ(box(d, BoxInvoiceCode), QStringLiteral("07"));
        // Enter moves on as Tab does.
        QTest::keyClick(d.txtInput[BoxKind], Qt::Key_Return);
        EXPECT_TRUE(d.cmdDokumen->hasFocus());
    });
}

TEST_F(InputDaskaFields, TheAmountsTheirDefaultAndTheirFormats)
{
    enter(newEntry(), [&](frmInputDASKA &d) {
        typeHeader(d, QStringLiteral("1"));
        typeBox(d, BoxDPP, QStringLiteral("999"));
        EXPECT_EQ(box(d, BoxPPN), QStringLiteral("99"));
        EXPECT_TRUE(d.DTSetorPPN->isEnabled());
        typeBox(d, BoxDPP, QStringLiteral("9"));
        EXPECT_EQ(box(d, BoxPPN), QStringLiteral("0"));
        EXPECT_FALSE(d.DTSetorPPN->isEnabled());
        typeDpp(d, QStringLiteral("1500000"));
        EXPECT_EQ(box(d, BoxDPP), QStringLiteral("1.500.000"));
        // Entering a box shows the plain number; an emptied PPnBM is 0.
        d.SetFocus(d.txtInput[BoxDPP]);
        EXPECT_EQ(box(d, BoxDPP), QStringLiteral("1500000"));
        typeBox(d, BoxPPnBM, QStringLiteral("5"));
        EXPECT_TRUE(d.DTSetorPPNBM->isEnabled());
        QTest::keyClick(d.txtInput[BoxPPnBM], Qt::Key_Backspace);
        EXPECT_EQ(box(d, BoxPPnBM), QStringLiteral("0"));
        EXPECT_FALSE(d.DTSetorPPNBM->isEnabled());

        // A credit note's amounts turn negative as the focus leaves them.
        typeBox(d, BoxKind, QStringLiteral("2"));
        typeDpp(d, QStringLiteral("500"));
        EXPECT_EQ(box(d, BoxDPP), QStringLiteral("(500)"));
        EXPECT_EQ(box(d, BoxPPN), QStringLiteral("-50"));
        EXPECT_FALSE(d.DTSetorPPN->isEnabled());

        // Code 07: the PPN stays 0 and locked, also after the DPP default.
        typeBox(d, BoxInvoiceCode, QStringLiteral("7"));
        EXPECT_EQ(box(d, BoxPPN), QStringLiteral("0"));
        EXPECT_TRUE(d.txtInput[BoxPPN]->isReadOnly());
        typeDpp(d, QStringLiteral("1000"));
        EXPECT_EQ(box(d, BoxDPP), QStringLiteral("(1.000)"));
        EXPECT_EQ(box(d, BoxPPN), QStringLiteral("0"));
        EXPECT_TRUE(d.txtInput[BoxPPN]->isReadOnly());
        typeBox(d, BoxInvoiceCode, QStringLiteral("1"));
        EXPECT_FALSE(d.txtInput[BoxPPN]->isReadOnly());

        // The save writes the credit note's signs back into the boxes.
        typeBox(d, BoxSerial, QStringLiteral("NR-1"));
        typeBox(d, BoxPPN, QStringLiteral("100"));
        leaveTo(d, d.txtInput[BoxPPnBM]);
        click(d.cmdSave);
        EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data berhasil disimpan.")});
    });
    const auto rs = committed(QStringLiteral("JnsDokumen = 2"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields("JmlDPP").toLongLong(), -1000);
    EXPECT_EQ(rs->Fields("JmlPPN").toLongLong(), -100);
    EXPECT_EQ(rs->Fields("TglSetorPPN").toString(), QString());
}

TEST_F(InputDaskaFields, AClickedAmountTakesWhatIsTypedAndATypedPpnSurvivesTabbing)
{
    enter(newEntry(), [&](frmInputDASKA &d) {
        typeHeader(d, QStringLiteral("1"));
        QLineEdit *dpp = d.txtInput[BoxDPP], *ppn = d.txtInput[BoxPPN];
        // Entered with the mouse, the box is typed over from its first character.
        QTest::mouseClick(dpp, Qt::LeftButton, Qt::NoModifier, QPoint(dpp->width() - 4, dpp->height() / 2));
        ASSERT_TRUE(dpp->hasFocus());
        QTest::keyClicks(dpp, QStringLiteral("10000000"));
        EXPECT_EQ(box(d, BoxDPP), QStringLiteral("10000000"));
        EXPECT_EQ(box(d, BoxPPN), QStringLiteral("1000000"));
        QTest::keyClick(dpp, Qt::Key_Tab);
        pump(1);
        ASSERT_TRUE(ppn->hasFocus());
        EXPECT_EQ(box(d, BoxDPP), QStringLiteral("10.000.000"));

        // The invoice's own PPN, typed over the default.
        QTest::keyClicks(ppn, QStringLiteral("999999"));
        leaveTo(d, d.txtInput[BoxPPnBM]);
        EXPECT_EQ(box(d, BoxPPN), QStringLiteral("999.999"));

        // Through the DPP and on, by the keyboard and by the mouse: the PPN stays.
        leaveTo(d, dpp);
        EXPECT_EQ(box(d, BoxPPN), QStringLiteral("999.999"));
        QTest::keyClick(dpp, Qt::Key_Tab);
        pump(1);
        ASSERT_TRUE(ppn->hasFocus());
        EXPECT_EQ(box(d, BoxPPN), QStringLiteral("999999"));  // entered: the plain number
        QTest::mouseClick(dpp, Qt::LeftButton, Qt::NoModifier, QPoint(4, dpp->height() / 2));
        leaveTo(d, d.txtInput[BoxPPnBM]);
        EXPECT_EQ(box(d, BoxPPN), QStringLiteral("999.999"));
        EXPECT_EQ(box(d, BoxDPP), QStringLiteral("10.000.000"));

        click(d.cmdSave);
        EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data berhasil disimpan.")});
    });
    const auto rs = committed(QStringLiteral("JnsDokumen = 1"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields("JmlDPP").toLongLong(), 10000000);
    EXPECT_EQ(rs->Fields("JmlPPN").toLongLong(), 999999);

    // A DPP changed after the PPN was typed gives the default again.
    enter(newEntry(), [&](frmInputDASKA &d) {
        typeHeader(d, QStringLiteral("1"));
        typeDpp(d, QStringLiteral("1000"));
        typeBox(d, BoxPPN, QStringLiteral("7"));
        typeDpp(d, QStringLiteral("2000"));
        EXPECT_EQ(box(d, BoxPPN), QStringLiteral("200"));
    });
}

TEST_F(InputDaskaFields, ARefusedKindChangeGoesBackToTheKindBefore)
{
    Row r;
    add(r);
    enter(edit(r, 2), [&](frmInputDASKA &d) {
        typeBox(d, BoxKind, QStringLiteral("2"));
        ASSERT_EQ(scripted().messages().size(), 1u);
        EXPECT_EQ(scripted().messages()[0].text, kKindChangeRefused);
        EXPECT_EQ(scripted().messages()[0].style, mb::Critical);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Konfirmasi"));
        EXPECT_EQ(box(d, BoxKind), QStringLiteral("1"));
        EXPECT_EQ(box(d, BoxKindText), QStringLiteral("Faktur Pajak Standar"));

        // Emptied first, then refused: still back to 1, the amounts kept.
        QTest::keyClick(d.txtInput[BoxKind], Qt::Key_Backspace);
        EXPECT_TRUE(box(d, BoxKindText).isEmpty());
        QTest::keyClicks(d.txtInput[BoxKind], QStringLiteral("3"));
        EXPECT_EQ(box(d, BoxKind), QStringLiteral("1"));
        EXPECT_EQ(box(d, BoxDPP), QStringLiteral("1.000.000"));
        EXPECT_FALSE(d.txtInput[BoxDPP]->isReadOnly());

        // A cancellation is allowed; the document list offers only the two kinds.
        scripted().clear();
        typeBox(d, BoxKind, QStringLiteral("4"));
        EXPECT_TRUE(scripted().messages().empty());
        EXPECT_EQ(box(d, BoxDPP), QStringLiteral("0"));
        EXPECT_EQ(d.cmbDiganti->currentIndex(), ReplacedStandard);
        EXPECT_FALSE(d.cmbDiganti->isEnabled());
        click(d.cmdDokumen);
        ASSERT_EQ(d.lstView->count(), 2);
        EXPECT_EQ(d.lstView->item(0)->text(), QStringLiteral("1 | Faktur Pajak Standar"));
        EXPECT_EQ(d.lstView->item(1)->text(), QStringLiteral("4 | Faktur Pajak Batal"));
    });
}

TEST_F(InputDaskaFields, ThePopUpListsShowPickAndClose)
{
    enter(newEntry(), [&](frmInputDASKA &d) {
        click(d.cmdJenisLampiran);
        EXPECT_FALSE(d.fraView->isHidden());
        EXPECT_EQ(d.lstView->count(), 2);
        EXPECT_EQ(d.lstView->currentRow(), 0);
        EXPECT_TRUE(d.lstView->hasFocus());
        EXPECT_EQ(d.fraView->y(), d.cmdJenisLampiran->geometry().bottom() + 1);
        EXPECT_EQ(d.fraView->x(), d.txtInput[BoxAttachmentText]->x());
        click(d.cmdJenisLampiran);
        EXPECT_TRUE(d.fraView->isHidden());

        // Enter takes the line.
        click(d.cmdJenisLampiran);
        QTest::keyClick(d.lstView, Qt::Key_Down);
        QTest::keyClick(d.lstView, Qt::Key_Return);
        pump();
        EXPECT_TRUE(d.fraView->isHidden());
        EXPECT_EQ(d.lstView->count(), 0);
        EXPECT_EQ(box(d, BoxAttachment), QStringLiteral("2"));
        EXPECT_TRUE(d.txtInput[BoxAttachment]->hasFocus());
        EXPECT_FALSE(d.txtInput[BoxTransaction]->isEnabled());

        // Escape changes nothing.
        click(d.cmdKdFaktur);
        EXPECT_EQ(d.lstView->count(), 9);
        QTest::keyClick(d.lstView, Qt::Key_Escape);
        EXPECT_TRUE(d.fraView->isHidden());
        EXPECT_TRUE(box(d, BoxInvoiceCode).isEmpty());

        // A double click takes the line; a picked kind lays the dialog out.
        click(d.cmdDokumen);
        EXPECT_EQ(d.lstView->count(), 5);
        QListWidgetItem *cancellation = d.lstView->item(3);
        QTest::mouseDClick(d.lstView->viewport(), Qt::LeftButton, Qt::NoModifier,
                           d.lstView->visualItemRect(cancellation).center());
        pump();
        EXPECT_TRUE(d.fraView->isHidden());
        EXPECT_EQ(box(d, BoxKind), QStringLiteral("4"));
        EXPECT_EQ(box(d, BoxKindText), QStringLiteral("Faktur Pajak Batal"));
        EXPECT_TRUE(d.cmbDiganti->isEnabled());
        EXPECT_EQ(box(d, BoxSerial), QStringLiteral("00000001"));

        // Another list while one is shown: loaded, and hidden.
        click(d.cmdKdFaktur);
        click(d.cmdJenisLampiran);
        EXPECT_TRUE(d.fraView->isHidden());
        EXPECT_EQ(d.lstView->count(), 2);
        EXPECT_EQ(d.iJenisDaftar, static_cast<int>(CodeTable::Attachment));
    });
    EXPECT_TRUE(scripted().messages().empty());
}

// A line picked by Enter or a double-click is taken once the list's own
// handling has returned: the box of the code's look-up (here a table that
// cannot be read) comes after it, with the code in its box and the list
// still shown, and then the list closes on the code box, the description
// the list's.
TEST_F(InputDaskaFields, APickedLineIsTakenOnceTheListsHandlingHasReturned)
{
    struct Case {
        const char *gesture;
        std::function<void(QListWidget *)> pick;
    };
    const Case cases[] = {
        {"Enter",
         [](QListWidget *list) {
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_Return);
         }},
        {"a double click",
         [](QListWidget *list) {
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                list->visualItemRect(list->item(1)).center());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gesture);
        enter(newEntry(), [&](frmInputDASKA &d) {
            click(d.cmdJenisLampiran);
            ASSERT_EQ(d.lstView->count(), 2);
            UITest::RealMessageBoxes boxes;
            QStringList whileShown;
            boxes.whileShown([&] {
                whileShown << box(d, BoxAttachment) + (d.fraView->isHidden() ? " hidden" : " shown");
            });
            gCon->Execute(QStringLiteral("CREATE TEMP TABLE REF_LAMP (x)"));
            c.pick(d.lstView);
            // Only noted inside the list's handling.
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(" | ").toStdString();
            EXPECT_TRUE(box(d, BoxAttachment).isEmpty());
            pump();
            gCon->Execute(QStringLiteral("DROP TABLE temp.REF_LAMP"));
            ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(" | ").toStdString();
            EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("ID_LAMP"))) << boxes.texts()[0].toStdString();
            EXPECT_EQ(whileShown, QStringList{QStringLiteral("2 shown")});
            EXPECT_TRUE(d.fraView->isHidden());
            EXPECT_EQ(d.lstView->count(), 0);
            EXPECT_TRUE(d.txtInput[BoxAttachment]->hasFocus());
            EXPECT_EQ(box(d, BoxAttachmentText),
                      QStringLiteral("Lampiran 2 - PPN dan PPnBM yang dipungut oleh Pemungut selain Bendahara Pemerintah"));
            EXPECT_FALSE(d.txtInput[BoxTransaction]->isEnabled());
        });
    }
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
}

TEST_F(InputDaskaFields, TheReplacedKindAndTheOldFormat)
{
    con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, KODE_FAKTUR) VALUES (?, 'ABCDE-012')"), {kOwn});
    enter(newEntry(), [&](frmInputDASKA &d) {
        typeHeader(d, QStringLiteral("5"));
        EXPECT_EQ(d.cmbDiganti->currentIndex(), ReplacedStandard);
        EXPECT_EQ(d.MEDiganti->Mask(), QStringLiteral("###.###-##.########"));
        // The old format starts with the taxpayer's own invoice code.
        d.chkFormat->click();
        EXPECT_EQ(d.MEDiganti->Mask(), QStringLiteral("?????-###-#######"));
        EXPECT_EQ(d.MEDiganti->Text(), QStringLiteral("ABCDE-012-_______"));
        d.chkFormat->click();
        EXPECT_EQ(d.MEDiganti->Mask(), QStringLiteral("###.###-##.########"));
        EXPECT_TRUE(d.MEDiganti->ClipText().isEmpty());
        // A document treated as an invoice: a free number over the number row.
        d.cmbDiganti->setCurrentIndex(ReplacedTreated);
        EXPECT_FALSE(d.txtInput[BoxYear]->isVisibleTo(d.me()));
        EXPECT_EQ(d.txtInput[BoxSerial]->maxLength(), 30);
        EXPECT_EQ(Forms::leftOf(d.txtInput[BoxSerial]), Forms::leftOf(d.MEDiganti));
        EXPECT_TRUE(d.txtInput[BoxSerial]->isEnabled());
        EXPECT_TRUE(d.MEDiganti->Mask().isEmpty());
        EXPECT_FALSE(d.chkFormat->isEnabled());
        // Enter in the replaced number goes on to the invoice date.
        type(d, d.MEDiganti, QStringLiteral("DOK-1"));
        QTest::keyClick(d.MEDiganti, Qt::Key_Return);
        EXPECT_TRUE(d.dtTglFktr->hasFocus());
    });
}

TEST_F(InputDaskaFields, TheCounterpartyNumberItsPickAndItsQuickEntry)
{
    enter(newEntry(), [&](frmInputDASKA &d) {
        struct Case {
            const char *typed;
            const char *message;
        };
        for (const Case c : {Case{"24001234103400", "Pengisian NPWP Harus 15 Digit"},
                             Case{"000000000123456", "NPWP Yang Anda Masukkan Tidak Boleh 000000000 !"},
                             Case{"123456783012000", "NPWP Yang Anda Masukkan Tidak Valid !"}}) {
            SCOPED_TRACE(c.typed);
            scripted().clear();
            type(d, d.MENPWP, QString::fromLatin1(c.typed));
            leaveTo(d, d.txtInput[BoxDPP]);
            EXPECT_EQ(scripted().texts(), QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("KONFIRMASI"));
            EXPECT_TRUE(d.MENPWP->hasFocus());
        }
        // The close button and the pick button do not wait for the box.
        scripted().clear();
        whileOpen<frmFind>(frmFind::instance(), [&](frmFind &f) {
            f.lvFind->topLevelItem(0)->setCheckState(0, Qt::Checked);
            const QPoint at = f.lvFind->visualItemRect(f.lvFind->topLevelItem(0)).center();
            QTest::mouseClick(f.lvFind->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            pump();
            click(f.cmdPilih);
        }, [&] { click(d.cmdMtcWP); });
        EXPECT_EQ(scripted().texts(), QStringList());
        EXPECT_EQ(d.MENPWP->Text(), kPartnerShown);
        EXPECT_EQ(box(d, BoxPartnerName), QStringLiteral("PT Mitra"));
        EXPECT_TRUE(d.MENPWP->hasFocus());
        leaveTo(d, d.txtInput[BoxDPP]);
        EXPECT_TRUE(scripted().messages().empty());
        EXPECT_TRUE(d.txtInput[BoxPartnerName]->isReadOnly());

        // A number not on file: the quick entry; left without a save the
        // number is refused and no earlier name stays beside it.
        type(d, d.MENPWP, kUnknown);
        whileOpen<frmInputLawan>(frmInputLawan::instance(), [&](frmInputLawan &q) {
            EXPECT_EQ(q.mskNPWP->ClipText(), kUnknown);
        }, [&] { leaveTo(d, d.txtInput[BoxDPP]); });
        EXPECT_TRUE(d.MENPWP->hasFocus());
        EXPECT_TRUE(box(d, BoxPartnerName).isEmpty());
        // Saved there, its name comes back.
        whileOpen<frmInputLawan>(frmInputLawan::instance(), [&](frmInputLawan &q) {
            q.txtLawan[0]->setText(QStringLiteral("PT Baru"));
            q.txtLawan[2]->setText(QStringLiteral("ABCDE"));
            click(q.cmdSave);
        }, [&] { leaveTo(d, d.txtInput[BoxDPP]); });
        EXPECT_EQ(box(d, BoxPartnerName), QStringLiteral("PT Baru"));
        EXPECT_TRUE(d.txtInput[BoxDPP]->hasFocus());

        // "&Keluar" does not wait for an unfinished number either.
        type(d, d.MENPWP, QStringLiteral("2400"));
        scripted().clear();
        click(d.cmdClose);
        EXPECT_FALSE(d.isLoaded());
        EXPECT_TRUE(scripted().messages().empty());
    });
    // The new counterparty went with the dialog's unsaved work.
    auto rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM PARTNER_INFO WHERE NPWP_PARTNER = ?"), con, {kUnknown});
    EXPECT_EQ(rs->RecordCount(), 0);
}

TEST_F(InputDaskaFields, TheDateAndTheNumberAreCheckedWhenTheFocusLeavesThem)
{
    Row taken;
    taken.serial = QStringLiteral("0700000123");
    taken.month = 1;
    add(taken);
    gOptNomor = 1;
    enter(newEntry(), [&](frmInputDASKA &d) {
        typeHeader(d, QStringLiteral("1"));
        typeBox(d, BoxBranch, QStringLiteral("000"));
        d.SetFocus(d.dtTglFktr);
        d.dtTglFktr->setDate(QDate(2007, 2, 28));
        leaveTo(d, d.txtInput[BoxPPnBM]);
        EXPECT_EQ(scripted().texts(), QStringList{msg::kMonthMustMatch});
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("INFORMASI"));
        EXPECT_TRUE(d.dtTglFktr->hasFocus());
        d.dtTglFktr->setDate(QDate(2007, 3, 1));
        scripted().clear();
        leaveTo(d, d.txtInput[BoxPPnBM]);
        EXPECT_TRUE(scripted().messages().empty());

        // A number of the counterparty on file in another month of the year.
        scripted().clear();
        typeBox(d, BoxSerial, QStringLiteral("123"));
        leaveTo(d, d.txtInput[BoxDPP]);
        EXPECT_EQ(box(d, BoxSerial), QStringLiteral("00000123"));
        EXPECT_EQ(scripted().texts(), QStringList{msg::kDuplicateNumber});
        EXPECT_EQ(scripted().messages()[0].style, mb::Critical);
        EXPECT_TRUE(d.txtInput[BoxDPP]->hasFocus());
        EXPECT_TRUE(d.isLoaded());
    });
}

// "Tanggal Faktur" takes a date typed after any way into it: the picker's
// parts are typed over one by one, from where the caret or the selection
// begins.
TEST_F(InputDaskaFields, TheInvoiceDateTakesTheDateTypedAtItsStartOrOverASelection)
{
    using PickerTyping::Gesture;
    const QDate start(2007, 3, 20);
    const PickerTyping::Case cases[] = {
        {"entered, the whole date", Gesture::Entered, 0, false, "05122026", QDate(2026, 12, 5)},
        {"Home, the whole date", Gesture::Home, 0, false, "05122026", QDate(2026, 12, 5)},
        {"Home, the date with its separators", Gesture::Home, 0, false, "5/12/2026", QDate(2026, 12, 5)},
        {"End, the year", Gesture::End, 0, false, "2026", QDate(2026, 3, 20)},
        {"End, Backspace, the year's last digit", Gesture::End, 0, true, "6", QDate(2006, 3, 20)},
        {"the caret inside the day, the day", Gesture::Right, 0, false, "05", QDate(2007, 3, 5)},
        {"Ctrl+A, the whole date", Gesture::SelectAll, 0, false, "05122026", QDate(2026, 12, 5)},
        {"Ctrl+A, the date with its separators", Gesture::SelectAll, 0, false, "5/12/2026", QDate(2026, 12, 5)},
        {"Ctrl+A, Backspace, the whole date", Gesture::SelectAll, 0, true, "05122026", QDate(2026, 12, 5)},
        {"a double-click on the day, the whole date", Gesture::DoubleClick, 1, false, "05122026", QDate(2026, 12, 5)},
        {"a double-click on the year, the year", Gesture::DoubleClick, 8, false, "2026", QDate(2026, 3, 20)},
        {"a click in the day, the whole date", Gesture::Click, 1, false, "05/12/2026", QDate(2026, 12, 5)},
        {"a click in the month, the month", Gesture::Click, 4, false, "12", QDate(2007, 12, 20)},
        {"a click in the year, the year", Gesture::Click, 8, false, "2026", QDate(2026, 3, 20)},
        {"a click in the day, Backspace, the day", Gesture::Click, 1, true, "07", QDate(2007, 3, 7)},
    };
    enter(newEntry(), [&](frmInputDASKA &d) {
        ASSERT_EQ(d.dtTglFktr->date(), start);
        const auto focus = [&d](QWidget *w) { leaveTo(d, w); };
        for (const PickerTyping::Case &c : cases)
            PickerTyping::play(d.dtTglFktr, d.txtInput[BoxDPP], start, c, focus);
        EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
    });
}

}  // namespace
