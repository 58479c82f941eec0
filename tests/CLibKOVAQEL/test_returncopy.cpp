// Correction numbers of a period and the copy of a return into its next
// correction, on a real database.

#include "SheetRow.h"
#include "FakturFixture.h"
#include "CLibKOVAQEL/LibSupport.h"
#include "Platform/Regional.h"

using namespace FakturFixture;
using Platform::Params;
using Platform::Value;
namespace mb = Platform::mb;

namespace {

const QString kTaxKind = QStringLiteral("132");

class ReturnCopyTest : public TestSupport::DatabaseTest {
protected:
    ClsKOVAQEL lib;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Fixes the clock at 20 April 2007, so each copied sheet's TGL_REKAM is the "20/04/2007"
        // the copy tests expect.
        Platform::Regional::setClock(QDateTime(QDate(2007, 4, 20), QTime(9, 30)));
    }
    void TearDown() override
    {
        // Clears the clock fixed in SetUp before the base teardown runs, in reverse order of
        // setup.
        Platform::Regional::setClock(QDateTime());
        DatabaseTest::TearDown();
    }

    const std::vector<Platform::ScriptedMessages::Message> &messages() { return (*msgs)->messages(); }

    // Stores one DS_FORM_INDUK row for the given month of 2007. TGL_UBAH and NIP are left empty,
    // which is why the expected sheet strings show "||" before the tax kind.
    void addSheet(const QString &kind, const QString &key, int month, int corr, const Value &datForm)
    {
        TestSupport::SheetRow()
            .NPWP(kNpwp).KD_FORM(key).JENIS_DOKUMEN(kind).period(month, 2007, corr).KD_JENIS_PAJAK(kTaxKind)
            .DAT_FORM(datForm).TGL_REKAM(QStringLiteral("25/03/2007")).TGL_UBAH(QString()).NIP(QString())
            .insert(con);
    }
    // Adds sheets of kind 01 (KOVAQEL, the main sheet), 02 and 03. For month 3, correction 0, the
    // main sheet's DAT_FORM is "<kNpwp>;3;2007;0;1000;100".
    void addReturn(int month, int corr)
    {
        const QString key = QStringLiteral("%1;%2;2007;%3;").arg(kNpwp).arg(month).arg(corr);
        addSheet(QStringLiteral("01"), QStringLiteral("KOVAQEL"), month, corr, key + QStringLiteral("1000;100"));
        addSheet(QStringLiteral("02"), QStringLiteral("KOVALamp1"), month, corr, key + QStringLiteral("0;0"));
        addSheet(QStringLiteral("03"), QStringLiteral("KOVALamp2"), month, corr, key + QStringLiteral("0;0"));
    }
    void addNote(int corr, int kode, const QString &text)
    {
        // The values are positional: NPWP, month 3, year 2007, correction, code, text.
        con->Execute(QStringLiteral("INSERT INTO Detail_Lampiran VALUES (?,?,?,?,?,?)"),
                     {kNpwp, 3, 2007, corr, kode, text});
    }

    // Sheets of a correction as "kind|DAT_FORM|TGL_REKAM|TGL_UBAH|NIP|KD_JENIS_PAJAK", ordered by kind.
    QStringList sheets(int corr)
    {
        auto rs = Platform::Recordset::create();
        // Filters on month 3 and the correction only. Rows come ordered by JENIS_DOKUMEN, and each
        // row is all selected columns joined by '|'. The form key follows the kind, as in
        // "01|KOVAQEL|...".
        rs->Open(QStringLiteral("SELECT JENIS_DOKUMEN, KD_FORM, DAT_FORM, TGL_REKAM, TGL_UBAH, NIP, KD_JENIS_PAJAK "
                                "FROM DS_FORM_INDUK WHERE MS_PAJAK = 3 AND KD_PEMBETULAN_KE = ? ORDER BY JENIS_DOKUMEN"),
                 con, {corr});
        QStringList out;
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs->FieldCount(); ++i)
                f << rs->Fields(i).toString();
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList notes(int corr)
    {
        auto rs = Platform::Recordset::create();
        // Ordering by rowid gives insertion order, so notes already present come before the copied
        // ones.
        rs->Open(QStringLiteral("SELECT kode, Keterangan FROM Detail_Lampiran WHERE pembetulan = ? ORDER BY rowid"),
                 con, {corr});
        QStringList out;
        for (; !rs->EOF_(); rs->MoveNext())
            out << rs->Fields(0).toString() + QLatin1Char('|') + rs->Fields(1).toString();
        return out;
    }
};

TEST_F(ReturnCopyTest, LatestCorrectionOfAPeriod)
{
    // No return at all: -1 for posting, 0 otherwise.
    EXPECT_EQ(lib.pGetMaxCorr(con, kNpwp, 3, 2007, kTaxKind, true), -1);
    EXPECT_EQ(lib.pGetMaxCorr(con, kNpwp, 3, 2007, kTaxKind, false), 0);
    // Without the flag, an empty period gives 0, the same as with false.
    EXPECT_EQ(lib.pGetMaxCorr(con, kNpwp, 3, 2007, kTaxKind), 0);
    EXPECT_EQ(lib.pGetMaxCorrFaktur(con, kNpwp, 3, 2007, kTaxKind), 0);

    for (int c = 0; c <= 2; ++c)
        addReturn(3, c);
    // Attachment sheets of correction 3 without its main sheet do not count.
    addSheet(QStringLiteral("02"), QStringLiteral("KOVALamp1"), 3, 3, QStringLiteral("x"));
    addSheet(QStringLiteral("03"), QStringLiteral("KOVALamp2"), 3, 3, QStringLiteral("x"));
    // The attachment sheets of correction 3 have no main sheet, so both flags still give 2.
    EXPECT_EQ(lib.pGetMaxCorr(con, kNpwp, 3, 2007, kTaxKind, true), 2);
    EXPECT_EQ(lib.pGetMaxCorr(con, kNpwp, 3, 2007, kTaxKind, false), 2);
    // April has no return, so the posting form gives -1.
    EXPECT_EQ(lib.pGetMaxCorr(con, kNpwp, 4, 2007, kTaxKind, true), -1);

    // Invoice versions count whatever their marks.
    InvoiceRow superseded = invoiceRow();
    superseded.KdPmbtln(1);
    superseded.FlagSN(2);
    superseded.insert(con);
    InvoiceRow marker = invoiceRow();
    marker.NoSeriFaktur(QStringLiteral("0700000002"));
    marker.JnsDokumen(2);
    marker.KdPmbtln(3);
    marker.SPTFlag(3);
    marker.insert(con);
    // 3 comes from the marker row's KdPmbtln, even though its JnsDokumen is 2 and its SPTFlag is
    // 3.
    EXPECT_EQ(lib.pGetMaxCorrFaktur(con, kNpwp, 3, 2007, kTaxKind), 3);
    // An empty period gives 0 here, not the -1 that pGetMaxCorr gives for posting.
    EXPECT_EQ(lib.pGetMaxCorrFaktur(con, kNpwp, 4, 2007, kTaxKind), 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ReturnCopyTest, FailingQueryGivesZeroAfterTheConnectionMessage)
{
    con->Execute(QStringLiteral("DROP TABLE DS_FORM_INDUK"));
    con->Execute(QStringLiteral("DROP TABLE DAT_FAKTUR"));
    // A failed query gives 0, not -1, even with the posting flag.
    EXPECT_EQ(lib.pGetMaxCorr(con, kNpwp, 3, 2007, kTaxKind, true), 0);
    EXPECT_EQ(lib.pGetMaxCorrFaktur(con, kNpwp, 3, 2007, kTaxKind), 0);
    // Each failed call shows one message.
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(messages()[1].title, QStringLiteral("CONNECTION ERRROR"));
}

TEST_F(ReturnCopyTest, CopiesSheetsAndNotesIntoTheNextCorrection)
{
    addReturn(3, 0);
    // Correction 1: the main sheet holds a value that reads like a key run.
    const QString key1 = kNpwp + QStringLiteral(";3;2007;1;");
    // The inner ";3;2007;1;" comes after the key. The expected copy keeps it unchanged and
    // rewrites only the leading key to correction 2.
    addSheet(QStringLiteral("01"), QStringLiteral("KOVAQEL"), 3, 1,
             key1 + QStringLiteral("5000;0;Lampiran;3;2007;1;;12/03/2007"));
    addSheet(QStringLiteral("02"), QStringLiteral("KOVALamp1"), 3, 1, key1 + QStringLiteral("7;8"));
    addSheet(QStringLiteral("03"), QStringLiteral("KOVALamp2"), 3, 1, key1 + QStringLiteral("9"));
    addNote(1, 4, QStringLiteral("Surat Kuasa"));
    // The semicolon and the apostrophe must come through the copy as they are.
    addNote(1, 7, QStringLiteral("Daftar SSP; O'Brien"));
    // The correction 0 note must not be copied.
    addNote(0, 2, QStringLiteral("of correction 0"));
    // A note left behind by a deleted return of correction 2 stays beside the copy.
    addNote(2, 9, QStringLiteral("left over"));

    // Copying from correction 1 makes correction 2.
    EXPECT_TRUE(lib.CopySPTForCorr(con, kNpwp, 3, 2007, 1, kTaxKind));
    EXPECT_TRUE(messages().empty());

    const QString key2 = kNpwp + QStringLiteral(";3;2007;2;");
    // Each copied sheet gets the correction 2 key, today's date as TGL_REKAM, an empty TGL_UBAH
    // and NIP, and tax kind 132.
    EXPECT_EQ(sheets(2), (QStringList{
                             QStringLiteral("01|KOVAQEL|") + key2 +
                                 QStringLiteral("5000;0;Lampiran;3;2007;1;;12/03/2007|20/04/2007|||132"),
                             QStringLiteral("02|KOVALamp1|") + key2 + QStringLiteral("7;8|20/04/2007|||132"),
                             QStringLiteral("03|KOVALamp2|") + key2 + QStringLiteral("9|20/04/2007|||132"),
                         }));
    // The leftover note comes first by rowid, then notes 4 and 7 in source order. The correction 0
    // note is absent.
    EXPECT_EQ(notes(2), (QStringList{QStringLiteral("9|left over"), QStringLiteral("4|Surat Kuasa"),
                                     QStringLiteral("7|Daftar SSP; O'Brien")}));
    // The source is left as it was.
    EXPECT_EQ(sheets(1).size(), 3);
    EXPECT_EQ(notes(1).size(), 2);
    // The copy's main sheet raises the latest correction to 2.
    EXPECT_EQ(lib.pGetMaxCorr(con, kNpwp, 3, 2007, kTaxKind), 2);
}

TEST_F(ReturnCopyTest, ReturnWithoutNotesCopiesItsSheetsOnly)
{
    addReturn(3, 0);
    EXPECT_TRUE(lib.CopySPTForCorr(con, kNpwp, 3, 2007, 0, kTaxKind));
    EXPECT_EQ(sheets(1).size(), 3);
    EXPECT_TRUE(notes(1).isEmpty());
    // The main sheet's key moves from correction 0 to 1, and its values stay the same.
    EXPECT_TRUE(sheets(1).front().contains(kNpwp + QStringLiteral(";3;2007;1;1000;100")));
}

TEST_F(ReturnCopyTest, TheCopyCarriesTheWholeTaxpayerNumberInItsKeys)
{
    // kNpwp begins with a 0: sheets stored earlier carry it without.
    struct Case {
        QString storedNumber, copiedNumber;
    };
    const Case cases[] = {
        {kNpwp, kNpwp},
        {kNpwp.mid(1), kNpwp},
        {QStringLiteral("987654321098765"), QStringLiteral("987654321098765")},  // not the taxpayer's: as it is
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.storedNumber.toStdString());
        // Each case starts from an empty table and stores only sheets 01 and 03.
        con->Execute(QStringLiteral("DELETE FROM DS_FORM_INDUK"));
        addSheet(QStringLiteral("01"), QStringLiteral("KOVAQEL"), 3, 0,
                 c.storedNumber + QStringLiteral(";3;2007;0;1000;100"));
        addSheet(QStringLiteral("03"), QStringLiteral("KOVALamp2"), 3, 0, c.storedNumber + QStringLiteral(";3;2007;0;9"));
        EXPECT_TRUE(lib.CopySPTForCorr(con, kNpwp, 3, 2007, 0, kTaxKind));
        const QString key = c.copiedNumber + QStringLiteral(";3;2007;1;");
        EXPECT_EQ(sheets(1), (QStringList{
                                 QStringLiteral("01|KOVAQEL|") + key + QStringLiteral("1000;100|20/04/2007|||132"),
                                 QStringLiteral("03|KOVALamp2|") + key + QStringLiteral("9|20/04/2007|||132"),
                             }));
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(ReturnCopyTest, RefusedInsertUndoesTheWholeCopy)
{
    addReturn(3, 0);
    addNote(0, 4, QStringLiteral("Surat Kuasa"));
    // The trigger refuses only note inserts, which the copy needs because the source has a note.
    refuse(con, QStringLiteral("TR_Refuse"), QStringLiteral("BEFORE INSERT ON Detail_Lampiran"));

    EXPECT_FALSE(lib.CopySPTForCorr(con, kNpwp, 3, 2007, 0, kTaxKind));
    // No sheet of correction 1 remains, so the sheet inserts were undone along with the refused
    // note.
    EXPECT_TRUE(sheets(1).isEmpty());
    // The copy's own transaction is closed after the failure.
    EXPECT_FALSE(con->inTransaction());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, LibSupport::kChangeRefused);
    EXPECT_EQ(messages()[0].style, mb::Critical);
    EXPECT_EQ(messages()[0].title, QStringLiteral("Konfirmasi"));
}

TEST_F(ReturnCopyTest, FailureInsideTheCallersTransactionUndoesOnlyTheCopy)
{
    addReturn(3, 0);
    con->BeginTrans();
    con->Execute(QStringLiteral("UPDATE SETTING_FAKTUR SET NoFktr = ?"), {QStringLiteral("00000042")});
    // A sheet without values ends the copy: nothing of it stays.
    addSheet(QStringLiteral("04"), QStringLiteral("KOVAQEL"), 3, 0, Value());

    EXPECT_FALSE(lib.CopySPTForCorr(con, kNpwp, 3, 2007, 0, kTaxKind));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("Invalid use of Null"));
    EXPECT_EQ(messages()[0].style, mb::OKOnly);
    EXPECT_TRUE(messages()[0].title.isEmpty());
    // The caller's transaction stays open; only the copy's rows are gone.
    EXPECT_TRUE(con->inTransaction());
    EXPECT_TRUE(sheets(1).isEmpty());
    // Committing keeps the caller's earlier update to NoFktr, so the undo reached only the copy.
    con->CommitTrans();
    auto rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT NoFktr FROM SETTING_FAKTUR"), con);
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("00000042"));
}

TEST_F(ReturnCopyTest, CopyInsideTheCallersTransactionIsPartOfIt)
{
    addReturn(3, 0);
    con->BeginTrans();
    EXPECT_TRUE(lib.CopySPTForCorr(con, kNpwp, 3, 2007, 0, kTaxKind));
    // A successful copy does not commit the caller's transaction.
    EXPECT_TRUE(con->inTransaction());
    EXPECT_EQ(sheets(1).size(), 3);
    // Rolling back the caller's transaction also removes the copied sheets.
    con->RollbackTrans();
    EXPECT_TRUE(sheets(1).isEmpty());
}

}  // namespace
