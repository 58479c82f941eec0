// The invoice list's rules: the rows each correction lists, the criteria and
// the order (values bound, kinds by their first digit), the pages and the
// texts of a row (read by field), the button rule, the edit hand-over and the
// deletion across corrections with its refusals and failures.

#include "TestSupport.h"

#include "InvoiceListFixture.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "core/lists/InvoiceList.h"
#include "core/lists/InvoiceListDelete.h"

#include <algorithm>

using namespace Core::invoiceList;
using Platform::Period;
using namespace InvoiceListFixture;
namespace mb = Platform::mb;

namespace {

const QString kChangeRefused = QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !");

class InvoiceListTest : public TestSupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        p = seedCorrections(con);
    }
    static Criteria inCorrection(int corr)
    {
        Criteria c;
        c.npwp = kOwn;
        c.period = Period{3, 2007, corr};
        return c;
    }
    // The number of rows the list's own statement selects.
    long listed(const Criteria &c)
    {
        const FakturRules::SqlFilter all = listStatement(c, {});
        auto rs = Platform::Recordset::create();
        rs->Open(all.sql, con, all.params);
        return rs->RecordCount();
    }
    Page page(const Criteria &c, const Order &o = {}, long n = 1, long size = 100)
    {
        Platform::Result<Page> read = readPage(con, lib, c, o, n, size);
        EXPECT_TRUE(read.ok()) << read.failure().text.toStdString();
        return read.ok() ? std::move(read).value() : Page{};
    }
    QStringList serials(const Criteria &c, const Order &o = {})
    {
        QStringList out;
        for (const InvoiceRow &r : page(c, o).rows)
            out << r.serial + (r.isMarker() ? QStringLiteral("#") : QString());
        return out;
    }
    QStringList sorted(const Criteria &c)
    {
        QStringList s = serials(c);
        s.sort();
        return s;
    }
    InvoiceRow rowOf(const Criteria &c, const QString &serial)
    {
        for (const InvoiceRow &r : page(c).rows) {
            if (r.serial == serial)
                return r;
        }
        ADD_FAILURE() << "no row " << serial.toStdString();
        return {};
    }
    Platform::ScriptedMessages &shown() { return **msgs; }
    ClsKOVAQEL lib;
    InvoiceListFixture::Seeded p;
};

TEST_F(InvoiceListTest, EachCorrectionListsItsVisibleVersionsAndItsOwnMarkers)
{
    EXPECT_EQ(sorted(inCorrection(0)),
              QStringList({"0700000001", "0700000006", "0700000008", "NR-002", "NR-009"}));
    EXPECT_EQ(sorted(inCorrection(1)), QStringList({"0700000001", "0700000006", "0700000008", "DOK-3", "GANTI-52",
                                                    "NR-002", "NR-009"}));
    EXPECT_EQ(sorted(inCorrection(2)), QStringList({"0700000001", "0700000004", "0700000006", "0700000008", "BATAL-42",
                                                    "DOK-3", "GANTI-52", "NR-002", "NR-009#"}));
    EXPECT_EQ(rowOf(inCorrection(1), QStringLiteral("0700000001")).ownCorr, 1);
    // Without the period criterion: every version of the taxpayer's documents.
    Criteria all;
    all.npwp = kOwn;
    EXPECT_EQ(page(all).records, 11);
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(InvoiceListTest, EachCriterionSelectsByItsValueBound)
{
    Invoice odd{QStringLiteral("07_0000010")};
    odd.name = QStringLiteral("O'Neil 50% Jaya");
    odd.kdp = 2;
    odd.lamp = 2;
    odd.code = QStringLiteral("070");
    odd.date = QDate(2007, 3, 31);
    insert(con, odd);
    Invoice near{QStringLiteral("0700000011")};
    near.name = QStringLiteral("O'Neil 500 Jaya");
    near.kdp = 2;
    insert(con, near);

    struct Case {
        const char *what;
        std::function<void(Criteria &)> set;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"FP Standar", [](Criteria &c) { c.kind = 1; }, {"0700000001", "0700000008", "0700000011", "07_0000010"}},
        {"Nota Retur", [](Criteria &c) { c.kind = 2; }, {"NR-002", "NR-009#"}},
        {"FP Khusus", [](Criteria &c) { c.kind = 3; }, {"DOK-3"}},
        {"Faktur Batal finds 41 and 42", [](Criteria &c) { c.kind = 4; }, {"0700000004", "BATAL-42"}},
        {"FP Pengganti finds 51 and 52", [](Criteria &c) { c.kind = 5; }, {"0700000006", "GANTI-52"}},
        {"invoice date", [](Criteria &c) { c.invoiceDate = QDate(2007, 3, 20); }, {"DOK-3"}},
        {"name: % stands for itself", [](Criteria &c) { c.name = QStringLiteral("50%"); }, {"07_0000010"}},
        {"name: the apostrophe is a value", [](Criteria &c) { c.name = QStringLiteral("o'neil"); },
         {"0700000011", "07_0000010"}},
        {"number: _ stands for itself", [](Criteria &c) { c.number = QStringLiteral("7_"); }, {"07_0000010"}},
        {"invoice code 07", [](Criteria &c) { c.invoiceCode = 7; }, {"07_0000010"}},
        {"attachment 2", [](Criteria &c) { c.attachment = 2; }, {"07_0000010", "NR-002"}},
        {"the blank attachment", [](Criteria &c) { c.attachment = 0; }, {}},
        {"no attachment chosen", [](Criteria &c) { c.attachment = -1; }, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Criteria c = inCorrection(2);
        k.set(c);
        EXPECT_EQ(sorted(c), k.expected);
    }
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(InvoiceListTest, AHeaderClickSortsByItsColumnAndFlipsTheOneDirection)
{
    Order o;
    EXPECT_FALSE(clickColumn(o, ColReplaced));  // "Kode dan No Seri FP yg Diganti": nothing
    EXPECT_FALSE(clickColumn(o, ColNote));
    EXPECT_TRUE(clickColumn(o, ColDPP));
    EXPECT_EQ(o.column, int(ColDPP));
    EXPECT_TRUE(o.descending);  // the first click after opening sorts descending
    // "Nilai DPP" sorts by the DPP it shows.
    QStringList byDpp = serials(inCorrection(2), o);
    EXPECT_EQ(byDpp.mid(0, 2), QStringList({"0700000004", "DOK-3"}));
    EXPECT_EQ(byDpp.last(), QStringLiteral("NR-002"));  // the credit note's negative amount
    EXPECT_TRUE(clickColumn(o, ColNo));  // "No.": again, in the same order
    EXPECT_TRUE(o.descending);
    EXPECT_TRUE(clickColumn(o, ColDate));
    EXPECT_FALSE(o.descending);
    EXPECT_EQ(serials(inCorrection(2), o).last(), QStringLiteral("DOK-3"));
}

TEST_F(InvoiceListTest, RowsAreReadByFieldIntoTheirColumns)
{
    const InvoiceRow f = rowOf(inCorrection(2), QStringLiteral("0700000006"));
    const Core::ListRow r = listRow(f);
    ASSERT_EQ(r.texts.size(), kColumnCount);
    EXPECT_EQ(r.texts[ColPartner - 1], QStringLiteral("24.001.234.1-034.000"));
    EXPECT_EQ(r.texts[ColAttachment - 1].left(10), QStringLiteral("Lampiran 1"));
    EXPECT_EQ(r.texts[ColInvoiceCode - 1], QStringLiteral("Penyerahan kepada selain Pemungut PPN"));
    EXPECT_EQ(r.texts[ColKind - 1], QStringLiteral("Faktur Pajak Pengganti"));
    EXPECT_EQ(r.texts[ColNumber - 1], QStringLiteral("011.000-07.00000006"));
    EXPECT_EQ(r.texts[ColReplaced - 1], QStringLiteral("010.000-06.00000099"));
    EXPECT_EQ(r.texts[ColDate - 1], QStringLiteral("10/03/2007"));
    EXPECT_EQ(r.texts[ColDPP - 1], QStringLiteral("1.000.000"));
    EXPECT_EQ(r.texts[ColPeriod - 1], QStringLiteral("03 - 2007"));
    EXPECT_EQ(r.texts[ColCorrection - 1], QStringLiteral("2"));  // the correction shown
    EXPECT_EQ(r.texts[ColOwnCorr - 1], QStringLiteral("0"));     // the version's own
    EXPECT_EQ(r.key, QStringLiteral("0000700000006;51;240012341034000"));

    const InvoiceRow b = rowOf(inCorrection(2), QStringLiteral("NR-002"));
    EXPECT_EQ(b.partnerName, QStringLiteral("CV Retur; Abadi"));  // a ";" shifts nothing
    EXPECT_EQ(listRow(b).texts[ColDPP - 1], QStringLiteral("(250.000)"));
    EXPECT_EQ(listRow(b).texts[ColNumber - 1], QStringLiteral("NR-002"));
    EXPECT_EQ(listRow(rowOf(inCorrection(2), QStringLiteral("BATAL-42"))).key,
              QStringLiteral("BATAL-42;42;240012341034000"));
    EXPECT_EQ(listRow(rowOf(inCorrection(2), QStringLiteral("0700000004"))).key,
              QStringLiteral("0000700000004;41;240012341034000"));
    EXPECT_EQ(listRow(rowOf(inCorrection(2), QStringLiteral("NR-009"))).texts[ColNote - 1], kDeletedMark);
    EXPECT_EQ(listRow(rowOf(inCorrection(2), QStringLiteral("0700000008"))).texts[ColFlagMod - 1],
              QStringLiteral("2"));
    // Correction 0, and no correction: the version's own correction.
    Criteria all;
    all.npwp = kOwn;
    EXPECT_EQ(rowOf(all, QStringLiteral("DOK-3")).shownCorr, 1);
}

TEST_F(InvoiceListTest, PagesCountReadAndNumberTheirRowsInTheDatabase)
{
    con->BeginTrans();
    for (int i = 0; i < 1000; ++i)
        insert(con, Invoice{QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')), 3, 2});
    con->CommitTrans();
    const Criteria c = inCorrection(2);
    const Page first = page(c, {}, 1, 25);
    EXPECT_EQ(first.records, 1009);
    EXPECT_EQ(first.pageCount(), 41);
    EXPECT_EQ(countLabel(first.records), QStringLiteral("Total Record : 1.009"));
    EXPECT_EQ(pageLabel(1, first.pageCount()), QStringLiteral("Halaman : 1  dari  41"));
    const Page last = page(c, {}, 41, 25);
    ASSERT_EQ(last.rows.size(), 9u);
    EXPECT_EQ(last.rows.front().position, 1001);
    EXPECT_EQ(listRow(last.rows.front()).texts[0], QStringLiteral("1.001"));
    // The pages together hold every row once.
    QStringList all;
    for (long n = 1; n <= first.pageCount(); ++n) {
        for (const InvoiceRow &r : page(c, {ColKind, true}, n, 25).rows)
            all << QString::number(r.position) + r.serial;
    }
    all.removeDuplicates();
    EXPECT_EQ(all.size(), 1009);
    // A page beyond the last (rows deleted meanwhile) reads the last one.
    con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE NoSeriFaktur LIKE 'S0%'"));
    const Page after = page(c, {}, 41, 25);
    EXPECT_EQ(after.page, 1);
    EXPECT_EQ(after.rows.size(), 9u);
}

// The count behind "Total Record :" is the number of rows the list shows,
// whatever the code tables hold: a row whose attachment, kind or invoice
// code has no reference row is not listed, one whose code is there twice is
// listed twice, a code in other letter case is found.
TEST_F(InvoiceListTest, TheCountIsTheNumberOfRowsListedWhateverTheCodeTablesHold)
{
    const Criteria c = inCorrection(2);
    const long before = page(c).records;
    ASSERT_EQ(before, listed(c));

    Invoice noLamp(QStringLiteral("L9"), 1, 2);
    noLamp.lamp = 9;
    Invoice noDoc(QStringLiteral("D7"), 7, 2);
    Invoice noCode(QStringLiteral("CX"), 1, 2);
    noCode.code = QStringLiteral("0X0");
    Invoice upper(QStringLiteral("U1"), 1, 2);
    upper.code = QStringLiteral("0A0");
    Invoice doubled(QStringLiteral("W3"), 3, 2);
    for (const Invoice &i : {noLamp, noDoc, noCode, upper, doubled})
        insert(con, i);
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET JnsLamp = NULL WHERE NoSeriFaktur = 'L9'"));
    insert(con, Invoice(QStringLiteral("N1"), 1, 2));
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET KodeJnsFaktur = NULL WHERE NoSeriFaktur = 'N1'"));
    // Null corrections and kinds are never listed, wherever they sort.
    insert(con, Invoice(QStringLiteral("K0"), 1, 2));
    insert(con, Invoice(QStringLiteral("J0"), 1, 2));
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET KdPmbtln = NULL WHERE NoSeriFaktur = 'K0'"));
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET JnsDokumen = NULL WHERE NoSeriFaktur = 'J0'"));
    con->Execute(QStringLiteral("INSERT INTO REF_KODE_FAKTUR VALUES ('0a', 'Kode huruf')"));
    con->Execute(QStringLiteral("INSERT INTO REF_DOC SELECT * FROM REF_DOC WHERE ID_DOC = 3"));

    // Every kind-3 row of the period is now listed twice (the new one too),
    // and the row of the code in other letter case once.
    const long kind3 = static_cast<long>(count(
        con, QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR WHERE NPWP = ? AND MsPjk = 3 AND ThPjk = 2007 "
                            "AND JnsDokumen = 3 AND (SPTFlag = 0 OR SPTFlag = 2) "
                            "AND ((KdPmbtln < 2 AND (FlagSN = 0 OR FlagSN > 2)) OR KdPmbtln = 2)"),
        {kOwn}));
    ASSERT_GT(kind3, 1);
    const Page now = page(c);
    EXPECT_EQ(now.records, before + kind3 + 2);
    EXPECT_EQ(now.records, listed(c));
    // Also with further criteria ticked.
    Criteria byKind = c, byNumber = c, byAttachment = c, byCode = c, earlier = c, everyPeriod = c;
    byKind.kind = 3;
    byNumber.number = QStringLiteral("W");
    byAttachment.attachment = 1;
    byCode.invoiceCode = 1;
    earlier.period->corr = 1;
    everyPeriod.period.reset();
    for (const Criteria &narrowed : {byKind, byNumber, byAttachment, byCode, earlier, everyPeriod})
        EXPECT_EQ(page(narrowed).records, listed(narrowed));
    EXPECT_TRUE(shown().messages().empty());
}

// One row at a time that the list leaves out or lists twice, in the run of
// equal correction and flags that holds the listed rows (correction 2) or in
// a run of its own (correction 1, seen from correction 2): the count stays
// the number of rows listed, whether the run is counted at once or group by
// group.
TEST_F(InvoiceListTest, ARowLeftOutOrListedTwiceCountsAsListedInAnyRun)
{
    struct Case {
        const char *what;
        int lamp;
        const char *code;
        const char *after;  // run on the row (?1: its serial), undone by deleting it
    };
    const Case cases[] = {
        {"attachment Null", 1, "010", "UPDATE DAT_FAKTUR SET JnsLamp = NULL WHERE NoSeriFaktur = ?"},
        {"kind Null under an attachment no other row has", 2, "010",
         "UPDATE DAT_FAKTUR SET JnsDokumen = NULL WHERE NoSeriFaktur = ?"},
        {"code Null", 1, "010", "UPDATE DAT_FAKTUR SET KodeJnsFaktur = NULL WHERE NoSeriFaktur = ?"},
        {"correction Null", 1, "010", "UPDATE DAT_FAKTUR SET KdPmbtln = NULL WHERE NoSeriFaktur = ?"},
        {"code not in its table", 1, "0X0", nullptr},
        {"attachment not in its table", 9, "010", nullptr},
    };
    const Criteria c = inCorrection(2);
    for (const int corr : {2, 1}) {
        for (const Case &k : cases) {
            SCOPED_TRACE(std::string(k.what) + ", correction " + std::to_string(corr));
            Invoice odd(QStringLiteral("Z9"), 1, corr);
            odd.lamp = k.lamp;
            odd.code = QString::fromLatin1(k.code);
            insert(con, odd);
            if (k.after)
                con->Execute(QString::fromLatin1(k.after), {odd.serial});
            EXPECT_EQ(page(c).records, listed(c));
            con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE NoSeriFaktur = 'Z9'"));
        }
        // A code twice in its table: every row of that code in the run counts twice.
        Invoice twice(QStringLiteral("Z8"), 1, corr);
        twice.code = QStringLiteral("070");
        insert(con, twice);
        con->Execute(QStringLiteral("INSERT INTO REF_KODE_FAKTUR SELECT * FROM REF_KODE_FAKTUR WHERE KD_FAKTUR = '07'"));
        EXPECT_EQ(page(c).records, listed(c));
        con->Execute(QStringLiteral("DELETE FROM REF_KODE_FAKTUR WHERE rowid = (SELECT MAX(rowid) FROM REF_KODE_FAKTUR)"));
        con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE NoSeriFaktur = 'Z8'"));
    }
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(InvoiceListTest, AFailingStatementIsHandedBackAndReadsNoPage)
{
    const InvoiceRow f = rowOf(inCorrection(2), QStringLiteral("0700000006"));
    con->Execute(QStringLiteral("DROP TABLE REF_DOC"));
    const Platform::Result<Page> failed = readPage(con, lib, inCorrection(2), {}, 1, 100);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.failure().title, QStringLiteral("CONNECTION ERRROR"));
    const Platform::Result<QStringList> names = invoiceCodeNames(con, lib);
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(names->size(), 9);
    EXPECT_EQ(names->front(), QStringLiteral("Penyerahan kepada selain Pemungut PPN"));
    con->Execute(QStringLiteral("DROP TABLE REF_KODE_FAKTUR"));
    EXPECT_EQ(invoiceCodeNames(con, lib).failure().title, QStringLiteral("CONNECTION ERRROR"));
    // The check of the latest correction refuses the edit when it fails.
    con->Execute(QStringLiteral("DROP TABLE DS_FORM_INDUK"));
    EXPECT_EQ(decideEdit(con, lib, kOwn, &f).failure().title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_TRUE(shown().messages().empty());
}

TEST(InvoiceListRules, TheCorrectionRuleHasTheLastWordOverTheCountRule)
{
    const Buttons off{false, false, false}, all{true, true, true};
    struct Case {
        int ticked;
        std::optional<int> corr;
        int maxCorr;
        bool current;
        Buttons expected;
    };
    const std::vector<Case> cases = {
        {0, std::nullopt, 0, true, {true, false, false}},
        {1, std::nullopt, 0, true, {false, true, true}},
        {2, std::nullopt, 0, true, {false, false, true}},
        {-1, std::nullopt, 0, true, off},  // unchanged
        {0, 2, 2, true, all},
        {3, 2, 2, true, all},
        {0, 1, 2, true, off},  // an older correction: not even New
        {1, 1, 2, true, off},
        {1, 2, 2, false, {true, false, false}},  // rows of another period or correction
    };
    for (const Case &c : cases) {
        EXPECT_EQ(buttonsFor(off, c.ticked, c.corr, c.maxCorr, c.current), c.expected)
            << c.ticked << " ticked, correction " << c.corr.value_or(-1);
    }
    Criteria beyond;
    beyond.period = Period{3, 2007, 3};
    EXPECT_TRUE(beyondLatest(beyond, 1, 2));
    beyond.period->corr = 2;
    EXPECT_FALSE(beyondLatest(beyond, 1, 2));
}

TEST_F(InvoiceListTest, EditHandsOverOnlyACurrentVersionOfTheLatestCorrection)
{
    EXPECT_EQ(decideEdit(con, lib, kOwn, nullptr).failure().text, kPickToEdit);
    Criteria all;
    all.npwp = kOwn;
    const std::vector<InvoiceRow> every = page(all).rows;
    const auto superseded = std::find_if(every.begin(), every.end(), [](const InvoiceRow &r) { return r.flagSN != 0; });
    ASSERT_NE(superseded, every.end());
    const InvoiceRow older = rowOf(inCorrection(1), QStringLiteral("DOK-3"));
    struct Refused {
        const char *what;
        InvoiceRow row;
        QString text;
    };
    const std::vector<Refused> refused = {
        {"a deletion marker", rowOf(inCorrection(2), QStringLiteral("NR-009")), kCannotEdit},
        {"a superseded version", *superseded, kCannotEdit},
        {"a correction older than the latest", older, kCannotEdit},
        {"an own-period row", rowOf(inCorrection(2), QStringLiteral("0700000008")),
         QStringLiteral("Nomor seri : 010.000-07.00000008 tidak dapat diubah, \r\n"
                        "karena telah digunakan sebagai FP pengganti !")},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.what);
        const Platform::Result<Core::entry::HandOver> d = decideEdit(con, lib, kOwn, &r.row);
        ASSERT_FALSE(d.ok());
        EXPECT_EQ(d.failure().text, r.text);
        EXPECT_EQ(d.failure().style, mb::Critical);
        EXPECT_EQ(d.failure().title, kNoticeTitle);
    }
    // A version of correction 0 shown in correction 2 is edited in 2.
    const InvoiceRow f = rowOf(inCorrection(2), QStringLiteral("0700000006"));
    const Platform::Result<Core::entry::HandOver> d = decideEdit(con, lib, kOwn, &f);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->dtMasa, QDate(2007, 3, 1));
    EXPECT_EQ(d->iCorr, 2);
    EXPECT_EQ(d->sKeyInput, QStringLiteral("0000700000006;51;240012341034000"));

    const auto fresh = newEntry(QDate(2007, 3, 14), QStringLiteral("05"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->iCorr, 5);
    EXPECT_EQ(fresh->sKeyInput, QStringLiteral("-"));
    EXPECT_EQ(fresh->dtMasa, QDate(2007, 3, 14));
    EXPECT_FALSE(newEntry(QDate(2007, 3, 14), QString()));
}

// ------------------------------------------------------------------ deletion

TEST_F(InvoiceListTest, DeletionRefusesOwnPeriodRowsAndOlderVersionsButCreditNotes)
{
    const InvoiceRow a1 = rowOf(inCorrection(2), QStringLiteral("0700000001"));  // own correction 1
    const InvoiceRow b0 = rowOf(inCorrection(2), QStringLiteral("NR-002"));
    const InvoiceRow h0 = rowOf(inCorrection(0), QStringLiteral("0700000008"));
    EXPECT_TRUE(deletionRefused(a1, 2));
    EXPECT_FALSE(deletionRefused(a1, 1));  // "01" and "1" are one correction
    EXPECT_FALSE(deletionRefused(b0, 2));
    EXPECT_TRUE(deletionRefused(h0, 0));
    EXPECT_TRUE(deletionRefused(b0, std::nullopt));  // no correction chosen: nothing is deleted
    EXPECT_EQ(deletionSummary(1, 2), QStringLiteral("Data Berhasil Dihapus : 1 Data.\r\nData Gagal Dihapus : 2 Data. *\r\n"
                                                    "*  Data gagal dihapus karena sudah dilaporkan pada pembetulan "
                                                    "sebelumnnya \r\n   atau telah digunakan sebagai faktur pajak "
                                                    "pengganti"));
}

TEST_F(InvoiceListTest, DeletingInCorrectionZeroRemovesTheDocumentOfTheTaxpayerOnly)
{
    // A cancellation (41) is found by branch code and number.
    Invoice cancel{QStringLiteral("0700000020"), 41};
    const qlonglong own = insert(con, cancel);
    cancel.npwp = kOther;
    const qlonglong others = insert(con, cancel);
    ASSERT_TRUE(deleteRow(con, lib, kOwn, 0, rowOf(inCorrection(0), QStringLiteral("0700000020"))).valueOr(false));
    EXPECT_FALSE(marks(con, own));
    EXPECT_TRUE(marks(con, others));
    EXPECT_TRUE(marks(con, p.a1));  // the version of correction 1 stays
    ASSERT_TRUE(deleteRow(con, lib, kOwn, 0, rowOf(inCorrection(0), QStringLiteral("0700000001"))).valueOr(false));
    EXPECT_FALSE(marks(con, p.a0));
    EXPECT_TRUE(marks(con, p.a1));
}

TEST_F(InvoiceListTest, DeletingInALaterCorrectionKeepsTheEarlierOnes)
{
    // The version of correction 2 goes; another taxpayer's same number stays.
    ASSERT_TRUE(deleteRow(con, lib, kOwn, 2, rowOf(inCorrection(2), QStringLiteral("0700000004"))).valueOr(false));
    EXPECT_FALSE(marks(con, p.d2));
    EXPECT_TRUE(marks(con, p.other));
    // A credit note of correction 0 becomes a deletion marker of correction 2.
    ASSERT_TRUE(deleteRow(con, lib, kOwn, 2, rowOf(inCorrection(2), QStringLiteral("NR-002"))).valueOr(false));
    EXPECT_EQ(marks(con, p.b0), (Marks{0, 2, 0}));
    EXPECT_TRUE(rowOf(inCorrection(2), QStringLiteral("NR-002")).isMarker());
    EXPECT_FALSE(rowOf(inCorrection(1), QStringLiteral("NR-002")).isMarker());
    // Deleting a marker again undoes the deletion.
    ASSERT_TRUE(deleteRow(con, lib, kOwn, 2, rowOf(inCorrection(2), QStringLiteral("NR-009"))).valueOr(false));
    EXPECT_FALSE(marks(con, p.m2));
    EXPECT_EQ(marks(con, p.m0), (Marks{0, 0, 0}));
    EXPECT_FALSE(rowOf(inCorrection(2), QStringLiteral("NR-009")).isMarker());
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(InvoiceListTest, DeletingAMarkerAndUndoingItLeaveTheDocumentItReplacesAsItWas)
{
    // A credit note of correction 1 that carries a replaced number: neither
    // its deletion in 2 nor the undoing of it change the credit note it
    // names, superseded from 1 on or active, so that correction 1 still
    // lists what it listed.
    struct Case {
        const char *replacedSerial, *note;
        int flagSN;
    };
    const Case cases[] = {{"0700000030", "NR-031", 1}, {"0700000032", "NR-033", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.note);
        Invoice replacedDoc{QString::fromLatin1(c.replacedSerial), 2};
        replacedDoc.flagSN = c.flagSN;
        const qlonglong replaced = insert(con, replacedDoc);
        Invoice note{QString::fromLatin1(c.note), 2, 1};
        note.replaced = QStringLiteral("010000") + QString::fromLatin1(c.replacedSerial);
        con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET NoRetur = '' WHERE rowid = ?"), {insert(con, note)});
        ASSERT_TRUE(deleteRow(con, lib, kOwn, 2, rowOf(inCorrection(2), QString::fromLatin1(c.note))).valueOr(false));
        ASSERT_EQ(marks(con, replaced), (Marks{0, c.flagSN, 0}));
        ASSERT_TRUE(deleteRow(con, lib, kOwn, 2, rowOf(inCorrection(2), QString::fromLatin1(c.note))).valueOr(false));
        EXPECT_EQ(marks(con, replaced), (Marks{0, c.flagSN, 0}));
        EXPECT_FALSE(rowOf(inCorrection(2), QString::fromLatin1(c.note)).isMarker());
    }
}

TEST_F(InvoiceListTest, ARowWhoseStatementsFailIsNotDeletedAndLeftAsItWas)
{
    struct Case {
        const char *what;
        const char *refused;  // the statement the database refuses
        int corr;
        QString serial;
    };
    const std::vector<Case> cases = {
        {"correction 0", "DELETE", 0, QStringLiteral("0700000006")},
        {"a credit note's marker", "INSERT", 2, QStringLiteral("NR-002")},
        {"the undo of a marker", "UPDATE", 2, QStringLiteral("NR-009")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const InvoiceRow row = rowOf(inCorrection(c.corr), c.serial);
        const long long before = count(con, QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR"));
        con->Execute(QStringLiteral("CREATE TRIGGER refused BEFORE %1 ON DAT_FAKTUR BEGIN SELECT RAISE(ABORT, 'no'); END")
                         .arg(QLatin1String(c.refused)));
        shown().clear();
        const Erasure d = deleteRow(con, lib, kOwn, c.corr, row);
        EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR")), before);
        // The user is told of the refused change once, by the deletion's
        // outcome (also of the library's version copy).
        ASSERT_FALSE(d.ok());
        EXPECT_EQ(d.failure().text, kChangeRefused);
        EXPECT_EQ(d.failure().style, Platform::mb::Critical);
        EXPECT_EQ(d.failure().title, QStringLiteral("Konfirmasi"));
        EXPECT_TRUE(shown().messages().empty());
        con->Execute(QStringLiteral("DROP TRIGGER refused"));
    }
    EXPECT_EQ(marks(con, p.m2), (Marks{2, 0, 2}));
    EXPECT_EQ(marks(con, p.m0), (Marks{0, 2, 0}));
}

TEST_F(InvoiceListTest, AFailedQueryIsToldAndAFailedChangeOnlyWhenRefused)
{
    const InvoiceRow outright = rowOf(inCorrection(0), QStringLiteral("0700000006"));
    const InvoiceRow version = rowOf(inCorrection(2), QStringLiteral("0700000004"));
    con->Execute(QStringLiteral("ALTER TABLE DAT_FAKTUR RENAME TO DAT_FAKTUR_OLD"));
    shown().clear();
    // A change that fails otherwise than refused goes untold.
    const Erasure untold = deleteRow(con, lib, kOwn, 0, outright);
    ASSERT_TRUE(untold.ok());
    EXPECT_FALSE(*untold);
    // Rows that cannot be read are told as the library tells them.
    for (const Erasure &d :
         {deleteRow(con, lib, kOwn, 2, version), removeReturnWithoutInvoices(con, lib, kOwn, {3, 2007, 0})}) {
        ASSERT_FALSE(d.ok());
        EXPECT_EQ(d.failure().title, QStringLiteral("CONNECTION ERRROR"));
        EXPECT_EQ(d.failure().style, Platform::mb::Critical);
    }
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(InvoiceListTest, TheReturnOfCorrectionZeroGoesWithItsLastInvoice)
{
    mainSheet(con, 0, kOther);
    con->Execute(QStringLiteral("INSERT INTO DATSSP (NPWP, MSPJK, THPJK, KDPMBTLN) VALUES (?, 3, 2007, 0)"), {kOwn});
    const QString ownSheets = QStringLiteral("SELECT COUNT(*) FROM DS_FORM_INDUK WHERE NPWP = ? AND KD_PEMBETULAN_KE = 0");
    EXPECT_FALSE(removeReturnWithoutInvoices(con, lib, kOwn, {3, 2007, 0}).valueOr(false));  // invoices of correction 0 are left
    EXPECT_EQ(count(con, ownSheets, {kOwn}), 1);
    con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE NPWP = ? AND KdPmbtln = 0"), {kOwn});
    EXPECT_TRUE(removeReturnWithoutInvoices(con, lib, kOwn, {3, 2007, 0}).valueOr(false));
    EXPECT_EQ(count(con, ownSheets, {kOwn}), 0);
    EXPECT_EQ(count(con, ownSheets, {kOther}), 1);  // another taxpayer's return stays
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM DATSSP")), 0);
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM DS_FORM_INDUK WHERE KD_PEMBETULAN_KE = 1")), 1);
}

}  // namespace
