// Imported invoice and counterparty lines stored with their duplicate
// checks, on a real database.

#include "FakturFixture.h"
#include "CLibKOVAQEL/InterchangeFields.h"
#include "CLibKOVAQEL/LibSupport.h"

using namespace FakturFixture;
namespace f = FakturFields;  // the fields of an invoice line, by name
using Platform::Params;
namespace mb = Platform::mb;

namespace {

// An invoice line of the interchange file, e0 to e18.
QStringList invoiceLine()
{
    // Elements are in interchange order, so `f::` names and the plain indexes used in
    // StoredValuesOfLineFields (0 attachment, 1 transaction kind, 2 status, 3 document kind, 6
    // branch, 16 tax base, 17 VAT) address the same slots. The name holds an apostrophe and a
    // semicolon, and the stored row is expected to keep them unchanged.
    return {
        QStringLiteral("1"),                // e0 attachment
        QStringLiteral("2"),                // e1 transaction kind
        QStringLiteral("7"),                // e2 status code
        QStringLiteral("1"),                // e3 document kind
        kPartner,                           // e4 counterparty number
        QStringLiteral("PT O'Neil; Jaya"),  // e5 counterparty name
        QStringLiteral("001"),              // e6 branch code
        QStringLiteral("07"),               // e7 year digits
        QStringLiteral("00000123"),         // e8 serial
        QStringLiteral("15/03/2007"),       // e9 invoice date
        QStringLiteral("3"),                // e10 month
        QStringLiteral("2007"),             // e11 year
        QStringLiteral("0"),                // e12 correction
        QStringLiteral("20/03/2007"),       // e13 bill paid
        QStringLiteral("21/03/2007"),       // e14 VAT paid
        QString(),                          // e15 luxury-goods tax paid
        QStringLiteral("1.500.000"),        // e16 tax base
        QStringLiteral("150000"),           // e17 VAT
        QStringLiteral("0"),                // e18 luxury-goods tax
    };
}

// Drives the library against a real database and checks both the stored rows and the messages it
// shows.
class ImportStoreTest : public TestSupport::DatabaseTest {
protected:
    // One library object per test; its duplicate checks and stores all run on the fixture's
    // connection `con`.
    ClsKOVAQEL lib;

    // Messages recorded during the test, checked to prove a call showed nothing or exactly the
    // expected message.
    const std::vector<Platform::ScriptedMessages::Message> &messages() { return (*msgs)->messages(); }

    // What the invoice import does with one line: the duplicate test, then
    // the store when the test says the line is new.
    QString importLine(QStringList line, short month = 3, short year = 2007)
    {
        // Mirrors the invoice import: the kind is parsed first because it decides how the number
        // is built.
        const short kind = LibSupport::toShort(line[f::KodeDokumen]);
        // Kinds 2, 3 and 42 carry a free number, so the serial is used alone; other kinds prefix
        // the year digits, e.g. "07" + "00000123" gives "0700000123", the stored NoSeriFaktur.
        const QString number =
            kind == 2 || kind == 3 || kind == 42 ? line[f::NoSeri] : line[f::DigitTahun] + line[f::NoSeri];
        // The branch element is passed as a writable reference: pCekFaktur may rewrite it (a blank
        // code becomes "000"), and since `line` is a copy, ImporDataFaktur then stores the
        // rewritten code.
        const QString reason = lib.pCekFaktur(con, kNpwp, number, month, year,
                                              LibSupport::toShort(line[f::Pembetulan]), line[f::KodeCabang], kind,
                                              line[f::NpwpLawan]);
        // An empty reason means no earlier version blocks the line; otherwise nothing is stored
        // and the reason is returned.
        if (reason.isEmpty()) {
            EXPECT_TRUE(lib.ImporDataFaktur(con, kNpwp, line));
        }
        return reason;
    }

    // Dumps a table in rowid order, one '|'-joined string per row.
    QStringList rows(const QString &table)
    {
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"), con);
        QStringList out;
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList f;
            // NULL shows as "<null>", so expectations can tell a NULL column from an empty string.
            for (int i = 0; i < rs->FieldCount(); ++i)
                f << (rs->Fields(i).isNull() ? QStringLiteral("<null>") : rs->Fields(i).toString());
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(ImportStoreTest, InvoiceLineIsStoredByPosition)
{
    // The whole import path (duplicate check, then store) must accept a fresh line.
    EXPECT_TRUE(importLine(invoiceLine()).isEmpty());
    // The dot-grouped tax base "1.500.000" is expected as 1500000.
    EXPECT_EQ(rows(QStringLiteral("DAT_FAKTUR")),
              QStringList{kNpwp + QStringLiteral("|") + kPartner +
                          QStringLiteral("|PT O'Neil; Jaya|001|0700000123|15/03/2007|||1|2|070|1|3|2007|0|"
                                         "20/03/2007|21/03/2007||1500000|150000|0|0|0|0")});
    // The unknown counterparty is recorded with the address "-".
    EXPECT_EQ(rows(QStringLiteral("PARTNER_INFO")),
              QStringList{kPartner + QStringLiteral("|PT O'Neil; Jaya|<null>|0|-|<null>|<null>|")});
    // The import opened and ended its own transaction, leaving none behind.
    EXPECT_FALSE(con->inTransaction());
    EXPECT_TRUE(messages().empty());

    // A second line of the same counterparty adds no counterparty.
    QStringList second = invoiceLine();
    // A new serial, so the duplicate check passes again for the same counterparty.
    second[f::NoSeri] = QStringLiteral("00000124");
    EXPECT_TRUE(importLine(second).isEmpty());
    // Still one counterparty: the store adds a counterparty only when it is not yet recorded.
    EXPECT_EQ(count(con, QStringLiteral("PARTNER_INFO")), 1);
    EXPECT_EQ(count(con, QStringLiteral("DAT_FAKTUR")), 2);
}

// Each case changes elements by position and reads one column back. Amounts are rounded down, not
// toward zero: "1500,75" gives 1500, "-1500,25" gives -1501. A branch code that is not three
// characters once its blanks are ignored is stored as "000"; " 002 " is kept with its blanks.
TEST_F(ImportStoreTest, StoredValuesOfLineFields)
{
    struct Case {
        const char *what;
        std::vector<std::pair<int, QString>> fields;  // changed elements of the line
        const char *column;
        QString stored;
    };
    const std::vector<Case> cases = {
        {"kind 5 is a replacement code", {{3, QStringLiteral("5")}}, "KodeJnsFaktur", QStringLiteral("071")},
        {"kind 1 with status 7", {{2, QStringLiteral("7")}}, "KodeJnsFaktur", QStringLiteral("070")},
        {"kind 51 is not the text 5", {{3, QStringLiteral("51")}}, "KodeJnsFaktur", QStringLiteral("070")},
        {"status code kept as text", {{2, QStringLiteral("A")}}, "KodeJnsFaktur", QStringLiteral("A0")},
        {"attachment 2 keeps no bill date", {{0, QStringLiteral("2")}}, "TglTagih", QString()},
        {"amount with a decimal comma", {{16, QStringLiteral("1500,75")}}, "JmlDPP", QStringLiteral("1500")},
        {"negative amount rounded down", {{17, QStringLiteral("-1500,25")}}, "JmlPPN", QStringLiteral("-1501")},
        {"amount beyond 32 bits", {{16, QStringLiteral("25000000000")}}, "JmlDPP", QStringLiteral("25000000000")},
        {"no transaction kind", {{1, QString()}}, "JnsTransaksi", QStringLiteral("0")},
        {"branch code of other length", {{6, QStringLiteral("01")}}, "KodeCabang", QStringLiteral("000")},
        {"branch code with blanks kept", {{6, QStringLiteral(" 01 ")}}, "KodeCabang", QStringLiteral("000")},
        {"three characters inside blanks", {{6, QStringLiteral(" 002 ")}}, "KodeCabang", QStringLiteral(" 002 ")},
        {"credit note number is the serial", {{3, QStringLiteral("2")}}, "NoSeriFaktur", QStringLiteral("00000123")},
        {"kind 42 number is the serial", {{3, QStringLiteral("42")}}, "NoSeriFaktur", QStringLiteral("00000123")},
        {"kind 4 number has the year", {{3, QStringLiteral("4")}}, "NoSeriFaktur", QStringLiteral("0700000123")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty table so the single-row assertion holds.
        con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
        QStringList line = invoiceLine();
        for (const auto &[i, v] : c.fields)
            line[i] = v;
        // The store is called alone, without the duplicate check, so only the field conversions
        // are tested.
        EXPECT_TRUE(lib.ImporDataFaktur(con, kNpwp, line));
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT ") + QLatin1String(c.column) + QStringLiteral(" FROM DAT_FAKTUR"), con);
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(rs->Fields(0).toString(), c.stored);
    }
    EXPECT_TRUE(messages().empty());
}

// A kind-3 line with a blank branch code, imported into correction 1, must find and mark the
// correction-0 row of the same free number.
TEST_F(ImportStoreTest, KindThreeWithoutBranchCodeSupersedesItsEarlierCorrection)
{
    InvoiceRow older = invoiceRow();  // the number of correction 0 in the same month
    older.JnsDokumen(3);
    older.NoSeriFaktur(QStringLiteral("DOK-77"));
    const qlonglong v0 = older.insert(con);

    QStringList line = invoiceLine();
    line[f::KodeDokumen] = QStringLiteral("3");
    line[f::KodeCabang] = QStringLiteral("   ");
    line[f::DigitTahun] = QString();
    line[f::NoSeri] = QStringLiteral("DOK-77");
    line[f::Pembetulan] = QStringLiteral("1");
    QString branch = line[f::KodeCabang];
    // The check rewrites the blank branch element; the line must carry it into the store.
    EXPECT_TRUE(lib.pCekFaktur(con, kNpwp, line[f::NoSeri], 3, 2007, 1, branch, 3, line[f::NpwpLawan]).isEmpty());
    EXPECT_EQ(branch, QStringLiteral("000"));  // written back into the caller's element
    line[f::KodeCabang] = branch;
    EXPECT_TRUE(lib.ImporDataFaktur(con, kNpwp, line));

    // The earlier version is marked as superseded: its marks change to {0, 1, 0, 0}.
    EXPECT_EQ(marks(con, v0), (Marks{0, 1, 0, 0}));
    auto rs = Platform::Recordset::create();
    // The new version is stored with branch "000", correction 1 and no superseded mark.
    rs->Open(QStringLiteral("SELECT KodeCabang, NoSeriFaktur, KdPmbtln, FlagSN FROM DAT_FAKTUR WHERE KdPmbtln = 1"), con);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->GetString(-1, QStringLiteral(";"), QString()), QStringLiteral("000;DOK-77;1;0"));
}

// Each case stores one version of the number and checks a line for April 2007. A version of
// another month of the same year counts (March is reported); a stored correction equal to or later
// than the line's counts; an earlier correction or another year does not.
TEST_F(ImportStoreTest, DuplicateTest)
{
    struct Case {
        const char *what;
        int month, year, corr;  // of the stored row
        int lineCorr;
        QString reason;
    };
    const std::vector<Case> cases = {
        {"March of the year, imported for April", 3, 2007, 0, 0,
         QStringLiteral("Data sudah pernah direkam pada masa : Maret 2007 Pembetulan Ke-0")},
        {"same month and correction", 4, 2007, 0, 0,
         QStringLiteral("Data sudah pernah direkam pada masa : April 2007 Pembetulan Ke-0")},
        {"same month, later correction stored", 4, 2007, 2, 1,
         QStringLiteral("Data sudah pernah direkam pada masa : April 2007 Pembetulan Ke-2")},
        {"same month, earlier correction", 4, 2007, 0, 1, QString()},
        {"another year", 4, 2006, 0, 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
        InvoiceRow stored = invoiceRow();
        stored.KodeCabang(QStringLiteral("001"));
        stored.NoSeriFaktur(QStringLiteral("0700000123"));
        stored.MsPjk(c.month);
        stored.ThPjk(c.year);
        stored.KdPmbtln(c.corr);
        stored.insert(con);
        QString branch = QStringLiteral("001");
        EXPECT_EQ(lib.pCekFaktur(con, kNpwp, QStringLiteral("0700000123"), 4, 2007, c.lineCorr, branch, 1, kPartner),
                  c.reason);
    }
    // Superseded versions never count; deletion markers do.
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET ThPjk = 2007, FlagSN = 1"));
    QString branch = QStringLiteral("001");
    EXPECT_TRUE(lib.pCekFaktur(con, kNpwp, QStringLiteral("0700000123"), 4, 2007, 0, branch, 1, kPartner).isEmpty());
    // The row now counts as a deletion marker of correction 1, and it still blocks a line of
    // correction 1.
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = 0, SPTFlag = 1, KdPmbtln = 1"));
    EXPECT_FALSE(lib.pCekFaktur(con, kNpwp, QStringLiteral("0700000123"), 4, 2007, 1, branch, 1, kPartner).isEmpty());
    EXPECT_TRUE(messages().empty());
}

// April correction 0 is earlier than the line's correction 1 and does not count, yet the check
// goes on and reports the May version.
TEST_F(ImportStoreTest, ADuplicateAmongSeveralVersionsIsFound)
{
    // An earlier correction of the month, and the number in another month.
    InvoiceRow april = invoiceRow();
    april.MsPjk(4);
    april.insert(con);
    InvoiceRow may = april;
    may.MsPjk(5);
    may.insert(con);
    QString branch = QStringLiteral("000");
    EXPECT_EQ(lib.pCekFaktur(con, kNpwp, april.NoSeriFaktur().toString(), 4, 2007, 1, branch, 1, kPartner),
              QStringLiteral("Data sudah pernah direkam pada masa : Mei 2007 Pembetulan Ke-0"));
}

// The first import stores row 1; rows p and t share its number but differ in counterparty or
// taxpayer. The re-import into correction 1 stores row 4 (after 1, p and t) and marks only row 1
// as superseded.
TEST_F(ImportStoreTest, ReimportIntoTheNextCorrectionSupersedesOnlyTheSameDocument)
{
    EXPECT_TRUE(importLine(invoiceLine()).isEmpty());
    // The same number of another counterparty, and of another taxpayer.
    InvoiceRow otherPartner = invoiceRow();
    otherPartner.NPWP_PARTNER(QStringLiteral("030000000000000"));
    otherPartner.KodeCabang(QStringLiteral("001"));
    otherPartner.NoSeriFaktur(QStringLiteral("0700000123"));
    const qlonglong p = otherPartner.insert(con);
    InvoiceRow otherTaxpayer = otherPartner;
    otherTaxpayer.NPWP(QStringLiteral("090000000000000"));
    otherTaxpayer.NPWP_PARTNER(kPartner);
    const qlonglong t = otherTaxpayer.insert(con);

    QStringList again = invoiceLine();
    again[f::Pembetulan] = QStringLiteral("1");
    EXPECT_TRUE(importLine(again).isEmpty());

    EXPECT_EQ(marks(con, 1), (Marks{0, 1, 0, 0}));
    EXPECT_EQ(marks(con, 4), (Marks{1, 0, 0, 0}));
    EXPECT_EQ(marks(con, p), (Marks{0, 0, 0, 0}));
    EXPECT_EQ(marks(con, t), (Marks{0, 0, 0, 0}));
    // Imported a third time into correction 1: a duplicate.
    EXPECT_EQ(importLine(again), QStringLiteral("Data sudah pernah direkam pada masa : Maret 2007 Pembetulan Ke-1"));
}

// Each case must fail without leaving anything behind: only the earlier version remains with its
// marks untouched, no counterparty was added, no transaction stays open, and exactly one message
// of the given text and icon was shown.
TEST_F(ImportStoreTest, LineThatFailsIsNotStoredAtAll)
{
    struct Case {
        const char *what;
        std::function<void(QStringList &)> change;
        const char *refuse;  // a trigger's timing and event, or nothing
        QString message;
        int icon;
    };
    const std::vector<Case> cases = {
        {"too few fields", [](QStringList &l) { l.removeLast(); }, nullptr, QStringLiteral("Subscript out of range"),
         mb::OKOnly},
        {"attachment code no number", [](QStringList &l) { l[f::KodeLampiran] = QStringLiteral("x"); }, nullptr,
         QStringLiteral("Type mismatch"), mb::OKOnly},
        {"amount no number", [](QStringList &l) { l[f::JumlahPPnBM] = QStringLiteral("12a"); }, nullptr,
         QStringLiteral("Type mismatch"), mb::OKOnly},
        {"invoice date no date", [](QStringList &l) { l[f::TanggalFaktur] = QStringLiteral("31/02/2007"); }, nullptr,
         QStringLiteral("Type mismatch"), mb::OKOnly},
        {"insert refused", [](QStringList &) {}, "BEFORE INSERT ON DAT_FAKTUR", LibSupport::kChangeRefused,
         mb::Critical},
        {"supersede refused", [](QStringList &l) { l[f::Pembetulan] = QStringLiteral("1"); },
         "BEFORE UPDATE OF FlagSN ON DAT_FAKTUR", LibSupport::kChangeRefused, mb::Critical},
    };
    // Every line below is of correction 1, so a store that got that far would mark this row; the
    // marks check proves a failed line undoes that too.
    InvoiceRow older = invoiceRow();  // a version for the supersede to mark
    older.KodeCabang(QStringLiteral("001"));
    older.NoSeriFaktur(QStringLiteral("0700000123"));
    older.insert(con);
    for (const Case &c : cases) {
        // Cleared per case so the single-message check counts only this case.
        SCOPED_TRACE(c.what);
        (*msgs)->clear();
        // Dropped first so only the current case's trigger refuses anything.
        con->Execute(QStringLiteral("DROP TRIGGER IF EXISTS TR_Refuse"));
        if (c.refuse)
            refuse(con, QStringLiteral("TR_Refuse"), QLatin1String(c.refuse));
        QStringList line = invoiceLine();  // of a counterparty not recorded yet
        line[f::Pembetulan] = QStringLiteral("1");
        c.change(line);
        // A date such as "31/02/2007" or a non-numeric amount is rejected with "Type mismatch"; a
        // short line with "Subscript out of range".
        EXPECT_FALSE(lib.ImporDataFaktur(con, kNpwp, line));
        EXPECT_EQ(count(con, QStringLiteral("DAT_FAKTUR")), 1);
        EXPECT_EQ(marks(con, 1), (Marks{0, 0, 0, 0}));
        EXPECT_EQ(count(con, QStringLiteral("PARTNER_INFO")), 0);
        EXPECT_FALSE(con->inTransaction());
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, c.message);
        EXPECT_EQ(messages()[0].icon(), c.icon);
    }
}

// A refused counterparty insert shows one message but the invoice line is still stored and the
// call succeeds.
TEST_F(ImportStoreTest, RefusedCounterpartyDoesNotStopTheLine)
{
    refuse(con, QStringLiteral("TR_Refuse"), QStringLiteral("BEFORE INSERT ON PARTNER_INFO"));
    EXPECT_TRUE(lib.ImporDataFaktur(con, kNpwp, invoiceLine()));
    EXPECT_EQ(count(con, QStringLiteral("DAT_FAKTUR")), 1);
    EXPECT_EQ(count(con, QStringLiteral("PARTNER_INFO")), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, LibSupport::kChangeRefused);
}

// With a transaction already open, the import neither commits nor ends it, so the caller's
// rollback removes the row.
TEST_F(ImportStoreTest, LineJoinsATransactionTheCallerHolds)
{
    con->BeginTrans();
    EXPECT_TRUE(lib.ImporDataFaktur(con, kNpwp, invoiceLine()));
    EXPECT_TRUE(con->inTransaction());
    EXPECT_EQ(count(con, QStringLiteral("DAT_FAKTUR")), 1);
    con->RollbackTrans();
    EXPECT_EQ(count(con, QStringLiteral("DAT_FAKTUR")), 0);
}

// Renaming the table makes the check's query fail; the line is then refused with a reason, not
// passed as new.
TEST_F(ImportStoreTest, DuplicateTestThatCannotBeMadeRefusesTheLine)
{
    con->Execute(QStringLiteral("ALTER TABLE DAT_FAKTUR RENAME TO DAT_FAKTUR_OLD"));
    QString branch = QStringLiteral("001");
    const QString reason =
        lib.pCekFaktur(con, kNpwp, QStringLiteral("0700000123"), 3, 2007, 0, branch, 1, kPartner);
    // The reason begins with a fixed text and ends with the text of the second message shown.
    EXPECT_TRUE(reason.startsWith(QStringLiteral("Data tidak dapat diperiksa : "))) << reason.toStdString();
    ASSERT_EQ(messages().size(), 2u);
    // The first message's title is compared exactly as the code spells it.
    EXPECT_EQ(messages()[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(messages()[1].style, mb::OKOnly);
    EXPECT_TRUE(reason.endsWith(messages()[1].text));
}

TEST_F(ImportStoreTest, CounterpartyLines)
{
    // True means the counterparty is not recorded yet.
    EXPECT_TRUE(lib.pCekPartner(con, kPartner));
    const QStringList line = {kPartner, QStringLiteral("CV Sinar"), QStringLiteral("Jl. Merdeka 1"),
                              QStringLiteral("ABCDE-123"), QStringLiteral("0215551234"), QStringLiteral("10110")};
    EXPECT_TRUE(lib.ImporDataPartner(con, line));
    // Columns are stored in another order than the line's elements, e.g. the address goes after
    // the flag 1 and the postal code before the phone.
    EXPECT_EQ(rows(QStringLiteral("PARTNER_INFO")),
              QStringList{kPartner + QStringLiteral("|CV Sinar|ABCDE-123|1|Jl. Merdeka 1|10110|0215551234|")});
    EXPECT_FALSE(lib.pCekPartner(con, kPartner));

    // A five-element line fails before storing and shows one untitled message.
    EXPECT_FALSE(lib.ImporDataPartner(con, line.mid(0, 5)));
    EXPECT_EQ(count(con, QStringLiteral("PARTNER_INFO")), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("Subscript out of range"));
    EXPECT_TRUE(messages()[0].title.isEmpty());
}

// When the lookup itself fails, pCekPartner answers false, as for a known counterparty, so the
// import would not try to add it.
TEST_F(ImportStoreTest, FailedCounterpartyLookUpCountsAsKnown)
{
    con->Execute(QStringLiteral("DROP TABLE PARTNER_INFO"));
    EXPECT_FALSE(lib.pCekPartner(con, kPartner));
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].title, QStringLiteral("CONNECTION ERRROR"));
}

}  // namespace
