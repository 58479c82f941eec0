// The invoice entry dialog: its window and the row it opens, each kind of
// document typed and saved, the new-entry loop under automatic and manual
// numbering, edits of cancellations and replacements, an edit in a later
// correction, a replacement in a correction, the save's refusals and a
// failed save.

#include "InputDaskaTestSupport.h"

#include "core/entry/EntryChecks.h"

#include <QLabel>

using namespace Core::entry;
using namespace InputDaskaTest;
using namespace mdlLIRNQEL;

namespace {

class InputDaskaWindow : public Fixture {};

TEST_F(InputDaskaWindow, ANewEntryOpensOnAPlaceholderAndClosingLeavesNothing)
{
    enter(newEntry(), [&](frmInputDASKA &d) {
        EXPECT_TRUE(d.isModal());
        EXPECT_FALSE(d.isMdiChild());
        EXPECT_EQ(d.Caption(), QStringLiteral("INPUT DATA "));
        EXPECT_EQ(d.lblHeading->text(), QStringLiteral("INPUT DATA "));
        EXPECT_EQ(d.lblHeading->findChild<QLabel *>()->text(), QStringLiteral("KOVA QEL"));
        EXPECT_EQ(d.txtMsPjk->text(), QStringLiteral("Maret - 2007"));
        EXPECT_EQ(d.txtCorrSeq->text(), QStringLiteral("0"));
        EXPECT_EQ(d.cmbDiganti->count(), 3);
        EXPECT_EQ(d.cmbDiganti->itemText(2), QStringLiteral("Dokumen Yang Diperlakukan sebagai FP Standar"));
        EXPECT_EQ(d.cmbDiganti->currentIndex(), 0);
        EXPECT_FALSE(d.cmbDiganti->isEnabled());
        EXPECT_FALSE(d.chkFormat->isEnabled());
        EXPECT_TRUE(box(d, BoxSerial).isEmpty());
        for (int b : {BoxDPP, BoxPPN, BoxPPnBM})
            EXPECT_EQ(box(d, b), QStringLiteral("0"));
        EXPECT_FALSE(d.DTSetorPPN->isEnabled());
        EXPECT_EQ(d.MEDiganti->Mask(), QStringLiteral("###-###-##.########"));
        EXPECT_EQ(d.dtTglFktr->date(), QDate(2007, 3, 20));
        EXPECT_EQ(d.dtTglFktr->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(d.mskTagih->Text(), QStringLiteral("20/03/2007"));
        EXPECT_EQ(d.DTSetorPPN->date(), QDate(2007, 4, 7));
        EXPECT_EQ(d.DTSetorPPNBM->date(), QDate(2007, 4, 7));
        EXPECT_EQ(d.HelpContextID, 1036);
        for (QWidget *w : std::initializer_list<QWidget *>{d.txtInput[0], d.txtInput[16], d.cmdSave, d.cmdStatus,
                                                            d.dtTglFktr, d.MENPWP, d.mskTagih})
            EXPECT_EQ(Forms::helpContextOf(w), 1036);
        EXPECT_EQ(Forms::helpContextOf(d.MEDiganti), 0);
        EXPECT_EQ(d.cmdSave->text(), QStringLiteral("&Simpan"));
        EXPECT_EQ(d.cmdClose->text(), QStringLiteral("&Keluar"));
        EXPECT_TRUE(d.fraView->isHidden());

        // The placeholder row, inside the dialog's work only.
        EXPECT_TRUE(d.hasWork());
        EXPECT_EQ(visibleCount(QStringLiteral("NPWP = ? AND NPWP_PARTNER = '-' AND NoSeriFaktur = '-' AND "
                                              "KodeCabang = '000' AND MsPjk = 3 AND ThPjk = 2007 AND KdPmbtln = 0 "
                                              "AND SPTFlag = 0 AND FlagSN = 0 AND FlagMod = 0 AND rowid = ?"),
                               {kOwn, d.openRowId()}),
                  1);
        EXPECT_EQ(committedCount(QStringLiteral("1")), 0);

        // Every caption inside its control, no control over another.
        std::vector<QWidget *> shown;
        for (QWidget *w : d.me()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isHidden() || w == d.fraView || w == d.lblHeading)
                continue;
            shown.push_back(w);
            QString caption;
            if (auto *l = qobject_cast<QLabel *>(w))
                caption = l->text();
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                caption = b->text().remove(QLatin1Char('&'));
            const int room = qobject_cast<QCheckBox *>(w) ? w->width() - 24 : w->width();
            EXPECT_LE(w->fontMetrics().horizontalAdvance(caption), room) << caption.toStdString();
            EXPECT_LE(w->geometry().right(), d.me()->width()) << w->objectName().toStdString();
            EXPECT_LE(w->geometry().bottom(), d.me()->height()) << w->objectName().toStdString();
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " / " << shown[j]->objectName().toStdString();
        }
    });
    EXPECT_FALSE(frmInputDASKA::instance().isLoaded());
    EXPECT_EQ(committedCount(QStringLiteral("1")), 0);
    EXPECT_TRUE(scripted().messages().empty());

    // December: the payment dates fall in January of the next year.
    enter(newEntry(0, QDate(2007, 12, 5)), [&](frmInputDASKA &d) {
        EXPECT_EQ(d.txtMsPjk->text(), QStringLiteral("Desember - 2007"));
        EXPECT_EQ(d.DTSetorPPN->date(), QDate(2008, 1, 7));
        EXPECT_EQ(d.dtTglFktr->date(), QDate(2007, 12, 20));
    });
}

TEST_F(InputDaskaWindow, EachKindOfANewEntryIsTypedAndSaved)
{
    struct Case {
        const char *kind;
        std::function<void(frmInputDASKA &)> type;  // what this kind needs beyond the header
        int storedKind;
        const char *serial;  // NoSeriFaktur
        const char *code;    // KodeJnsFaktur
        long long dpp, ppn;
        const char *replaced;  // NoFPDiganti
        int flagMod;
        const char *counter;
    };
    auto amounts = [](const char *dpp) {
        return [dpp](frmInputDASKA &d) {
            typeDpp(d, QString::fromLatin1(dpp));
        };
    };
    const Case cases[] = {
        {"1", amounts("1000000"), 1, "0700000001", "010", 1000000, 100000, "", 0, "00000001"},
        {"2",
         [&](frmInputDASKA &d) {
             typeBox(d, BoxSerial, QStringLiteral("NR-01/2007"));
             amounts("500")(d);
         },
         2, "NR-01/2007", "010", -500, -50, "", 0, "00000001"},
        {"3",
         [&](frmInputDASKA &d) {
             typeBox(d, BoxSerial, QStringLiteral("DOK-7"));
             amounts("2000")(d);
         },
         3, "DOK-7", "010", 2000, 200, "", 0, "00000001"},
        {"4", [](frmInputDASKA &) {}, 41, "0700000002", "010", 0, 0, "", 0, "00000002"},
        {"5",
         [&](frmInputDASKA &d) { type(d, d.MEDiganti, QStringLiteral("0100000700000077")); },
         51, "0700000003", "011", 0, 0, "0100000700000077", 1, "00000003"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        scripted().clear();
        enter(newEntry(), [&](frmInputDASKA &d) {
            typeHeader(d, QString::fromLatin1(c.kind));
            c.type(d);
            click(d.cmdSave);
            EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data berhasil disimpan.")});
            ASSERT_FALSE(scripted().messages().empty());
            EXPECT_EQ(scripted().messages()[0].style, mb::Information);
            EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Konfirmasi"));
            EXPECT_TRUE(d.isLoaded());
        });
        const auto rs = committed(QStringLiteral("JnsDokumen = ?"), {c.storedKind});
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(rs->Fields("NoSeriFaktur").toString(), QString::fromLatin1(c.serial));
        // A free number has no branch of its own.
        EXPECT_EQ(rs->Fields("KodeCabang").toString(), c.storedKind == 2 || c.storedKind == 3 ? QString() : QStringLiteral("000"));
        EXPECT_EQ(rs->Fields("KodeJnsFaktur").toString(), QString::fromLatin1(c.code));
        EXPECT_EQ(rs->Fields("NPWP_PARTNER").toString(), kPartner);
        EXPECT_EQ(rs->Fields("Nama_Partner").toString(), QStringLiteral("PT Mitra"));
        EXPECT_EQ(rs->Fields("JnsLamp").toInt(), 2);
        EXPECT_EQ(rs->Fields("JnsTransaksi").toInt(), 0);
        EXPECT_EQ(rs->Fields("JmlDPP").toLongLong(), c.dpp);
        EXPECT_EQ(rs->Fields("JmlPPN").toLongLong(), c.ppn);
        EXPECT_EQ(rs->Fields("NoFPDiganti").toString(), QString::fromLatin1(c.replaced));
        EXPECT_EQ(rs->Fields("FlagMod").toInt(), c.flagMod);
        EXPECT_EQ(rs->Fields("TglFaktur").value().toDate(), QDate(2007, 3, 20));
        // A payment date only while the PPN is above zero.
        EXPECT_EQ(rs->Fields("TglSetorPPN").toString(), c.ppn > 0 ? QStringLiteral("15/04/2007") : QString());
        EXPECT_EQ(counter(), QString::fromLatin1(c.counter));
    }
    EXPECT_EQ(committedCount(QStringLiteral("NoSeriFaktur = '-'")), 0);
    // The replacement of correction 0 touched no other row.
    EXPECT_EQ(committedCount(QStringLiteral("1")), 5);
    EXPECT_EQ(committedCount(QStringLiteral("FlagSN <> 0 OR FlagMod = 2")), 0);
}

TEST_F(InputDaskaWindow, TheNewEntryLoopKeepsTheEntryAndAdvancesTheSerial)
{
    enter(newEntry(), [&](frmInputDASKA &d) {
        typeHeader(d, QStringLiteral("1"));
        typeDpp(d, QStringLiteral("1000000"));
        d.dtTglFktr->setDate(QDate(2007, 3, 12));
        const long long first = d.openRowId();
        click(d.cmdSave);
        ASSERT_TRUE(d.isLoaded());
        EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data berhasil disimpan.")});
        // Ready for the next one: a new placeholder in a new unit of work.
        EXPECT_TRUE(d.hasWork());
        EXPECT_NE(d.openRowId(), first);
        EXPECT_EQ(visibleCount(QStringLiteral("rowid = ? AND NoSeriFaktur = '-'"), {d.openRowId()}), 1);
        EXPECT_EQ(committedCount(QStringLiteral("NoSeriFaktur = '-'")), 0);
        // What stays, what starts again.
        EXPECT_EQ(box(d, BoxAttachment), QStringLiteral("2"));
        EXPECT_EQ(box(d, BoxInvoiceCode), QStringLiteral("01"));
        EXPECT_EQ(box(d, BoxKind), QStringLiteral("1"));
        EXPECT_EQ(box(d, BoxBranch), QStringLiteral("000"));
        EXPECT_EQ(box(d, BoxYear), QStringLiteral("07"));
        EXPECT_EQ(d.MENPWP->ClipText(), kPartner);
        EXPECT_EQ(box(d, BoxPartnerName), QStringLiteral("PT Mitra"));
        EXPECT_EQ(box(d, BoxSerial), QStringLiteral("00000002"));
        EXPECT_FALSE(d.txtInput[BoxSerial]->isEnabled());
        for (int b : {BoxDPP, BoxPPN, BoxPPnBM})
            EXPECT_EQ(box(d, b), QStringLiteral("0"));
        EXPECT_EQ(d.dtTglFktr->date(), QDate(2007, 3, 20));
        EXPECT_EQ(d.DTSetorPPN->date(), QDate(2007, 4, 15));

        scripted().clear();
        typeDpp(d, QStringLiteral("500000"));
        click(d.cmdSave);
        EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data berhasil disimpan.")});
        EXPECT_EQ(box(d, BoxSerial), QStringLiteral("00000003"));
    });
    const auto rs = committed(QStringLiteral("JnsDokumen = 1"));
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields("NoSeriFaktur").toString(), QStringLiteral("0700000001"));
    EXPECT_EQ(rs->Fields("TglFaktur").value().toDate(), QDate(2007, 3, 12));
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("NoSeriFaktur").toString(), QStringLiteral("0700000002"));
    EXPECT_EQ(rs->Fields("JmlPPN").toLongLong(), 50000);
    EXPECT_EQ(counter(), QStringLiteral("00000002"));
    EXPECT_EQ(committedCount(QStringLiteral("NoSeriFaktur = '-'")), 0);
}

TEST_F(InputDaskaWindow, ManualNumberingLeavesTheNumberToTheUser)
{
    gOptNomor = 1;
    enter(newEntry(), [&](frmInputDASKA &d) {
        typeHeader(d, QStringLiteral("1"));
        EXPECT_TRUE(d.txtInput[BoxBranch]->isEnabled());
        EXPECT_TRUE(d.txtInput[BoxSerial]->isEnabled());
        EXPECT_TRUE(box(d, BoxSerial).isEmpty());
        EXPECT_TRUE(d.txtInput[BoxYear]->isReadOnly());
        typeBox(d, BoxBranch, QStringLiteral("012"));
        typeBox(d, BoxSerial, QStringLiteral("12a3"));  // digits only
        leaveTo(d, d.txtInput[BoxDPP]);
        EXPECT_EQ(box(d, BoxSerial), QStringLiteral("00000123"));
        typeDpp(d, QStringLiteral("999"));
        EXPECT_EQ(box(d, BoxPPN), QStringLiteral("99"));
        click(d.cmdSave);
        EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data berhasil disimpan.")});
        // The next serial is the user's again.
        EXPECT_TRUE(box(d, BoxSerial).isEmpty());
        EXPECT_TRUE(d.txtInput[BoxSerial]->hasFocus());
        EXPECT_EQ(box(d, BoxBranch), QStringLiteral("012"));
    });
    const auto rs = committed(QStringLiteral("JnsDokumen = 1"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields("KodeCabang").toString(), QStringLiteral("012"));
    EXPECT_EQ(rs->Fields("NoSeriFaktur").toString(), QStringLiteral("0700000123"));
    EXPECT_EQ(counter(), QStringLiteral("00000000"));
}

TEST_F(InputDaskaWindow, EditsOfCancellationsAndReplacements)
{
    struct Case {
        int kind;
        const char *serial, *replaced;
        int index;
        const char *year, *number;  // boxes 7 and 8
        bool yearShown;
        const char *mask, *replacedShown;
        bool oldFormat;
    };
    const Case cases[] = {
        {41, "0700000009", "", 1, "07", "00000009", true, "###.###-##.########", "___.___-__.________", false},
        {42, "DOK-9", "", 2, "", "DOK-9", false, "", "", false},
        {51, "0700000009", "0100000700000001", 1, "07", "00000009", true, "###-###.##.########",
         "010-000.07.00000001", false},
        {51, "0700000009", "ABCDE-123-1234567", 1, "07", "00000009", true, "?????-###-#######", "ABCDE-123-1234567",
         true},
        {52, "DOK-9", "DOK-1", 2, "", "DOK-9", false, "", "DOK-1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.replaced);
        con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
        Row r;
        r.kind = c.kind;
        r.serial = QString::fromLatin1(c.serial);
        r.replaced = QString::fromLatin1(c.replaced);
        r.code = c.kind >= 50 ? QStringLiteral("011") : QStringLiteral("010");
        r.dpp = r.ppn = 0;
        add(r);
        scripted().clear();
        enter(edit(r, 0), [&](frmInputDASKA &d) {
            EXPECT_EQ(box(d, BoxKind), QString::number(c.kind / 10));
            EXPECT_EQ(box(d, BoxInvoiceCode), QStringLiteral("01"));
            EXPECT_EQ(box(d, BoxAttachment), QStringLiteral("2"));
            EXPECT_EQ(d.MENPWP->Text(), kPartnerShown);
            EXPECT_EQ(d.cmbDiganti->currentIndex(), c.index);
            EXPECT_FALSE(d.cmbDiganti->isEnabled());
            EXPECT_EQ(box(d, BoxYear), QString::fromLatin1(c.year));
            EXPECT_EQ(d.txtInput[BoxYear]->isVisibleTo(d.me()), c.yearShown);
            EXPECT_EQ(box(d, BoxSerial), QString::fromLatin1(c.number));
            EXPECT_EQ(d.MEDiganti->Mask(), QString::fromLatin1(c.mask));
            EXPECT_EQ(d.MEDiganti->Text(), QString::fromLatin1(c.replacedShown));
            EXPECT_EQ(d.chkFormat->isChecked(), c.oldFormat);
            EXPECT_TRUE(d.kindTag().isEmpty());
            click(d.cmdSave);
            EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data berhasil diubah.")});
            EXPECT_FALSE(d.isLoaded());
        });
        const auto rs = committed(QStringLiteral("1"));
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(rs->Fields("JnsDokumen").toInt(), c.kind);
        EXPECT_EQ(rs->Fields("NoSeriFaktur").toString(), QString::fromLatin1(c.serial));
        EXPECT_EQ(rs->Fields("KdPmbtln").toInt(), 0);
        EXPECT_EQ(rs->Fields("NoFPDiganti").toString(), QString::fromLatin1(c.replaced));
    }
}

TEST_F(InputDaskaWindow, AnEditInALaterCorrectionWorksOnAVersionOfItsOwn)
{
    const Row r;
    add(r);
    enter(edit(r, 2), [&](frmInputDASKA &d) {
        // The version of correction 2 exists inside the dialog's work only.
        EXPECT_EQ(visibleCount(QStringLiteral("KdPmbtln = 2 AND rowid = ?"), {d.openRowId()}), 1);
        EXPECT_EQ(visibleCount(QStringLiteral("KdPmbtln = 0 AND FlagSN = 2")), 1);
        EXPECT_EQ(committedCount(QStringLiteral("KdPmbtln = 2")), 0);
        EXPECT_EQ(d.txtCorrSeq->text(), QStringLiteral("2"));
        EXPECT_EQ(d.kindTag(), QStringLiteral("1"));
        EXPECT_TRUE(d.txtInput[BoxKind]->isEnabled());
        EXPECT_TRUE(d.cmdDokumen->isEnabled());
        EXPECT_FALSE(d.txtInput[BoxBranch]->isEnabled());
        EXPECT_FALSE(d.txtInput[BoxSerial]->isEnabled());
        EXPECT_EQ(box(d, BoxSerial), QStringLiteral("00000009"));
        EXPECT_EQ(box(d, BoxDPP), QStringLiteral("1.000.000"));
        EXPECT_EQ(box(d, BoxPPN), QStringLiteral("100.000"));
        EXPECT_EQ(d.DTSetorPPN->date(), QDate(2007, 4, 15));
    });
    // "&Keluar": the copy is gone, correction 0 is active again.
    EXPECT_EQ(committedCount(QStringLiteral("1")), 1);
    EXPECT_EQ(committedCount(QStringLiteral("KdPmbtln = 0 AND FlagSN = 0")), 1);

    enter(edit(r, 2), [&](frmInputDASKA &d) {
        typeDpp(d, QStringLiteral("2000000"));
        click(d.cmdSave);
        EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data berhasil diubah.")});
    });
    const auto v2 = committed(QStringLiteral("KdPmbtln = 2"));
    ASSERT_EQ(v2->RecordCount(), 1);
    EXPECT_EQ(v2->Fields("JmlDPP").toLongLong(), 2000000);
    EXPECT_EQ(v2->Fields("JmlPPN").toLongLong(), 200000);
    EXPECT_EQ(committedCount(QStringLiteral("KdPmbtln = 0 AND FlagSN = 2")), 1);
}

TEST_F(InputDaskaWindow, AReplacementSavedInACorrectionSupersedesTheInvoiceItReplaces)
{
    Row replaced;
    replaced.serial = QStringLiteral("0700000001");
    add(replaced);
    enter(newEntry(2), [&](frmInputDASKA &d) {
        typeHeader(d, QStringLiteral("5"));
        // In a correction the replacement is dated after the tax month.
        d.dtTglFktr->setDate(QDate(2007, 4, 10));
        // In a correction the amounts stay open and the old format is off.
        EXPECT_TRUE(d.txtInput[BoxDPP]->isEnabled());
        EXPECT_FALSE(d.chkFormat->isEnabled());
        EXPECT_TRUE(d.MEDiganti->isEnabled());
        type(d, d.MEDiganti, QStringLiteral("0100000700000001"));
        typeDpp(d, QStringLiteral("1000000"));
        click(d.cmdSave);
        EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data berhasil disimpan.")});
    });
    // The replaced invoice is superseded from correction 2 on.
    EXPECT_EQ(committedCount(QStringLiteral("KdPmbtln = 0 AND NoSeriFaktur = '0700000001' AND FlagSN = 2")), 1);
    const auto own = committed(QStringLiteral("KdPmbtln = 2"));
    ASSERT_EQ(own->RecordCount(), 1);
    EXPECT_EQ(own->Fields("JnsDokumen").toInt(), 51);
    EXPECT_EQ(own->Fields("FlagMod").toInt(), 1);
    EXPECT_EQ(own->Fields("NoSeriFaktur").toString(), QStringLiteral("0700000001"));
    EXPECT_EQ(own->Fields("NoFPDiganti").toString(), QStringLiteral("0100000700000001"));
    // The replacement in the period of its own date.
    const auto period = committed(QStringLiteral("FlagMod = 2"));
    ASSERT_EQ(period->RecordCount(), 1);
    EXPECT_EQ(period->Fields("MsPjk").toInt(), 4);
    EXPECT_EQ(period->Fields("ThPjk").toInt(), 2007);
    EXPECT_EQ(period->Fields("KdPmbtln").toInt(), 0);
    EXPECT_EQ(period->Fields("JnsDokumen").toInt(), 5);
    EXPECT_EQ(committedCount(QStringLiteral("1")), 3);
}

TEST_F(InputDaskaWindow, ARefusalOfTheSaveShowsItsMessageAndFocusesItsControl)
{
    enter(newEntry(), [&](frmInputDASKA &d) {
        click(d.cmdSave);
        ASSERT_EQ(scripted().messages().size(), 1u);
        EXPECT_EQ(scripted().messages()[0].text, msg::kAttachmentMissing);
        EXPECT_EQ(scripted().messages()[0].style, mb::Critical);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Konfirmasi"));
        EXPECT_TRUE(d.txtInput[BoxAttachment]->hasFocus());

        typeHeader(d, QStringLiteral("1"));
        typeBox(d, BoxDPP, QStringLiteral("1000"));
        typeBox(d, BoxPPN, QStringLiteral("1001"));
        leaveTo(d, d.txtInput[BoxPPnBM]);
        scripted().clear();
        click(d.cmdSave);
        EXPECT_EQ(scripted().texts(), QStringList{msg::kPPNAboveDPP});
        EXPECT_TRUE(d.txtInput[BoxPPN]->hasFocus());

        // A cancellation without the kind of the cancelled document.
        typeBox(d, BoxKind, QStringLiteral("4"));
        d.cmbDiganti->setCurrentIndex(ReplacedNone);
        scripted().clear();
        click(d.cmdSave);
        EXPECT_EQ(scripted().texts(), QStringList{msg::kCancelledKindMissing});
        EXPECT_TRUE(d.cmbDiganti->hasFocus());
        EXPECT_TRUE(d.isLoaded());
    });
    EXPECT_EQ(committedCount(QStringLiteral("1")), 0);
}

TEST_F(InputDaskaWindow, AFailedSaveStoresNothingAndLeavesTheDialogOpen)
{
    enter(newEntry(), [&](frmInputDASKA &d) {
        typeHeader(d, QStringLiteral("1"));
        typeDpp(d, QStringLiteral("1000"));
        gCon->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_update BEFORE UPDATE ON DAT_FAKTUR "
                                     "BEGIN SELECT RAISE(ABORT, 'row update refused'); END"));
        const long long row = d.openRowId();
        click(d.cmdSave);
        ASSERT_EQ(scripted().messages().size(), 1u);
        EXPECT_TRUE(scripted().messages()[0].text.contains(QStringLiteral("row update refused")));
        EXPECT_EQ(scripted().messages()[0].title, QString());
        EXPECT_TRUE(d.isLoaded());
        EXPECT_TRUE(d.hasWork());
        EXPECT_EQ(d.openRowId(), row);
        EXPECT_EQ(committedCount(QStringLiteral("1")), 0);
        EXPECT_EQ(counter(), QStringLiteral("00000000"));

        // Another try once the refusal is gone.
        gCon->Execute(QStringLiteral("DROP TRIGGER refuse_update"));
        scripted().clear();
        click(d.cmdSave);
        EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data berhasil disimpan.")});
    });
    EXPECT_EQ(committedCount(QStringLiteral("NoSeriFaktur = '0700000001' AND JmlDPP = 1000")), 1);
    EXPECT_EQ(committedCount(QStringLiteral("NoSeriFaktur = '-'")), 0);
}

TEST_F(InputDaskaWindow, ASaveWhoseWorkTheEngineEndedOpensTheRowAgain)
{
    enter(newEntry(), [&](frmInputDASKA &d) {
        typeHeader(d, QStringLiteral("1"));
        typeDpp(d, QStringLiteral("1000"));
        gCon->Execute(QStringLiteral("CREATE TEMP TRIGGER end_work BEFORE UPDATE ON DAT_FAKTUR "
                                     "BEGIN SELECT RAISE(ROLLBACK, 'work ended'); END"));
        click(d.cmdSave);
        ASSERT_EQ(scripted().messages().size(), 1u);
        EXPECT_EQ(scripted().messages()[0].title, QString());
        EXPECT_NE(scripted().messages()[0].text, QStringLiteral("Data berhasil disimpan."));
        // A new row in new work, the serial offered again.
        EXPECT_TRUE(d.isLoaded());
        EXPECT_TRUE(d.hasWork());
        EXPECT_EQ(visibleCount(QStringLiteral("rowid = ? AND NoSeriFaktur = '-'"), {d.openRowId()}), 1);
        EXPECT_EQ(box(d, BoxSerial), QStringLiteral("00000001"));
        EXPECT_EQ(committedCount(QStringLiteral("1")), 0);

        // The trigger, made inside the work, went with it.
        typeDpp(d, QStringLiteral("2000"));
        scripted().clear();
        click(d.cmdSave);
        EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data berhasil disimpan.")});
    });
    EXPECT_EQ(committedCount(QStringLiteral("NoSeriFaktur = '0700000001' AND JmlDPP = 2000")), 1);
    EXPECT_EQ(committedCount(QStringLiteral("1")), 1);
}

TEST_F(InputDaskaWindow, ADocumentThatIsNotOnFileIsNotOpened)
{
    const Row missing;
    frmInputDASKA::Enter(edit(missing, 0));
    pump();
    EXPECT_FALSE(frmInputDASKA::instance().isLoaded());
    EXPECT_FALSE(frmInputDASKA::instance().hasWork());
    ASSERT_EQ(scripted().messages().size(), 1u);
    EXPECT_EQ(scripted().messages()[0].text, kRowNotFound);
    EXPECT_EQ(scripted().messages()[0].title, QString());
    EXPECT_EQ(committedCount(QStringLiteral("1")), 0);
}

TEST_F(InputDaskaWindow, AVersionThatCannotBeCopiedIntoTheCorrectionIsToldAndNothingOpens)
{
    const Row r;
    add(r);
    gCon->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_copy BEFORE INSERT ON DAT_FAKTUR "
                                 "BEGIN SELECT RAISE(ABORT, 'copy refused'); END"));
    frmInputDASKA::Enter(edit(r, 2));
    pump();
    EXPECT_FALSE(frmInputDASKA::instance().isLoaded());
    EXPECT_FALSE(frmInputDASKA::instance().hasWork());
    // The library's message of the refused copy, then why nothing opened.
    ASSERT_EQ(scripted().messages().size(), 2u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(scripted().messages()[0].text,
              QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !"));
    EXPECT_EQ(scripted().messages()[0].style, mb::Critical);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Konfirmasi"));
    EXPECT_EQ(scripted().messages()[1].text, kRowNotFound);
    EXPECT_EQ(scripted().messages()[1].style, mb::OKOnly);
    EXPECT_EQ(scripted().messages()[1].title, QString());
    gCon->Execute(QStringLiteral("DROP TRIGGER refuse_copy"));
    EXPECT_EQ(committedCount(QStringLiteral("1")), 1);
    EXPECT_EQ(committedCount(QStringLiteral("KdPmbtln = 0 AND FlagSN = 0")), 1);
}

TEST_F(InputDaskaWindow, ADocumentGivenBackThatCannotBeCopiedIsToldBeforeTheFailedSave)
{
    Row x, y;
    x.serial = QStringLiteral("0700000077");
    y.serial = QStringLiteral("0700000078");
    add(x);
    add(y);
    // The replacement of X saved in correction 1 supersedes X there.
    enter(newEntry(1), [&](frmInputDASKA &d) {
        typeHeader(d, QStringLiteral("5"));
        d.dtTglFktr->setDate(QDate(2007, 4, 10));
        type(d, d.MEDiganti, QStringLiteral("0100000700000077"));
        typeDpp(d, QStringLiteral("1000000"));
        click(d.cmdSave);
        EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("Data berhasil disimpan.")});
    });
    ASSERT_EQ(committedCount(QStringLiteral("NoSeriFaktur = '0700000077' AND FlagSN = 1")), 1);
    const long before = committedCount(QStringLiteral("1"));

    // Edited in correction 3 to replace Y: X would count again from 3 on by
    // a version of its own, which the database refuses.
    Row replacement;
    replacement.serial = QStringLiteral("0700000001");
    replacement.kind = 51;
    scripted().clear();
    enter(edit(replacement, 3), [&](frmInputDASKA &d) {
        gCon->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_copy BEFORE INSERT ON DAT_FAKTUR "
                                     "WHEN NEW.NoSeriFaktur = '0700000077' BEGIN SELECT RAISE(ABORT, 'no'); END"));
        type(d, d.MEDiganti, QStringLiteral("0100000700000078"));
        click(d.cmdSave);
        ASSERT_EQ(scripted().messages().size(), 2u) << UITest::messageSummary(scripted()).toStdString();
        EXPECT_EQ(scripted().messages()[0].text,
                  QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !"));
        EXPECT_EQ(scripted().messages()[0].style, mb::Critical);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Konfirmasi"));
        EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("The replaced document could not be given its version."));
        EXPECT_EQ(scripted().messages()[1].style, mb::OKOnly);
        EXPECT_TRUE(d.isLoaded());
        gCon->Execute(QStringLiteral("DROP TRIGGER refuse_copy"));
    });
    EXPECT_EQ(committedCount(QStringLiteral("1")), before);
    EXPECT_EQ(committedCount(QStringLiteral("KdPmbtln = 3")), 0);
}

}  // namespace
