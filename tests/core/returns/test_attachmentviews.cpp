// The attachment views' rules: which invoices each list selects, the texts of
// a row (read by field: a ";" in a value shifts nothing), the pages and their
// page sizes, the page-size box's Enter, and the totals of the sheets.

#include "SheetRow.h"
#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "core/returns/AttachmentViews.h"

#include <QDate>

using namespace Core::attachmentViews;
using Platform::Period;
namespace mb = Platform::mb;

namespace {

// Tests Core::attachmentViews on a test database. queryInvoices selects one taxpayer's DAT_FAKTUR
// rows for a listing and period, invoiceRow turns the current record into eleven column texts,
// InvoicePages pages a query's record set, and totals reads the amounts of a stored sheet. An
// InvoicePages is opened with a query result and the page-size box's text; fill then builds the
// current page and step moves between pages. Because each fill reads the rows again, rows added or
// deleted after the open show up. Messages come back in the told lists of Opened, Page and Totals,
// and every test checks that the scripted box stayed empty. kNpwp is the taxpayer of every invoice
// and sheet unless a case sets another.
const QString kNpwp = QStringLiteral("010000000000000");
// The text a refused page size is told with, compared in the page-size test.
const QString kArgument = QStringLiteral(
    "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");

// One DAT_FAKTUR row; a test changes what matters.
struct Invoice {
    // The defaults (attachment 1, transaction kind 1, correction 0, not superseded, not deleted,
    // month 3) place a row in Lamp1A of the fixture's default query for correction 1.
    explicit Invoice(const QString &s, int l = 1, int t = 1, int k = 0, int sn = 0, int spt = 0, int m = 3)
        : serial(s), lamp(l), trans(t), kdp(k), flagSN(sn), sptFlag(spt), month(m) {}
    QString serial;
    int lamp, trans, kdp, flagSN, sptFlag, month;
    QString npwp = kNpwp;
    // A Platform::Value, so that a test can store a null QVariant instead of a number.
    Platform::Value kind = 1;
    QString name = QStringLiteral("PT Mitra");
    QString code = QStringLiteral("010");
    QString replaced;
    qlonglong dpp = 1000000, ppn = 100000, ppnbm = 0;
    QString setorPPN = QStringLiteral("07/04/2007");
};

class AttachmentViewsTest : public TestSupport::DatabaseTest {
protected:
    void insert(const Invoice &i)
    {
        TestSupport::InvoiceRow()
            .NPWP(i.npwp).NPWP_PARTNER(QStringLiteral("020000000000000")).Nama_Partner(i.name)
            .KodeCabang(QStringLiteral("000")).NoSeriFaktur(i.serial).TglFaktur(QDate(2007, 3, 10)).NoRetur(QString())
            .NoFPDiganti(i.replaced).JnsLamp(i.lamp).JnsTransaksi(i.trans).KodeJnsFaktur(i.code).JnsDokumen(i.kind)
            .period(i.month, 2007, i.kdp).TglTagih(QString()).TglSetorPPN(i.setorPPN).TglSetorPPNBM(QString())
            .JmlDPP(i.dpp).JmlPPN(i.ppn).JmlPPnBM(i.ppnbm).SPTFlag(i.sptFlag).FlagSN(i.flagSN)
            .insert(con);
    }
    // Invoices of part A, serials "S001" .. in order.
    void insertMany(int n)
    {
        // The n inserts run in one transaction. Serials are padded to three digits, so "S010"
        // sorts after "S009" as text; the deletion test's "> 'S010'" relies on this.
        con->BeginTrans();
        for (int k = 1; k <= n; ++k)
            insert(Invoice(QStringLiteral("S%1").arg(k, 3, 10, QLatin1Char('0'))));
        con->CommitTrans();
    }
    // Kind "02" is stored under form KOVALamp1 and any other kind under KOVALamp2. datForm is the
    // sheet's ";"-joined fields, beginning with taxpayer, month, year and correction.
    void sheet(const QString &kind, int corr, const QString &datForm, const QString &npwp = kNpwp)
    {
        TestSupport::SheetRow()
            .NPWP(npwp).KD_FORM(kind == "02" ? QStringLiteral("KOVALamp1") : QStringLiteral("KOVALamp2"))
            .JENIS_DOKUMEN(kind).period(3, 2007, corr).DAT_FORM(datForm)
            .TGL_REKAM(QString()).TGL_UBAH(QString()).NIP(QString())
            .insert(con);
    }
    // Every query is for kNpwp in March 2007, correction 1 unless a test passes another.
    Platform::Result<Platform::RecordsetPtr> query(Listing which, int corr = 1)
    {
        return queryInvoices(con, lib, which, kNpwp, Period{3, 2007, corr});
    }
    // Column c of each row. value(c) gives an empty string for a missing column, so the list's
    // size counts the rows.
    static QStringList column(const std::vector<Core::ListRow> &rows, int c)
    {
        QStringList out;
        for (const Core::ListRow &r : rows)
            out << r.texts.value(c);
        return out;
    }
    Platform::ScriptedMessages &shown() { return **msgs; }
    ClsKOVAQEL lib;
};

TEST_F(AttachmentViewsTest, EachListSelectsItsInvoicesOfTheCorrectionInNumberOrder)
{
    struct Row {
        const char *serial;
        int lamp, trans, kdp, flagSN, sptFlag, month;
        bool otherTaxpayer;
    };
    // The rows are inserted out of serial order, so the expected lists show that each query orders
    // by number.
    const Row rows[] = {
        {"A04", 1, 1, 0, 2, 0, 3, false},  // superseded only after correction 1
        {"A01", 1, 1, 0, 0, 0, 3, false},  // earlier correction, never superseded
        {"A02", 1, 1, 1, 0, 0, 3, false},  // the correction's own version
        {"A03", 1, 1, 0, 1, 0, 3, false},  // superseded in correction 1
        {"A05", 1, 1, 2, 0, 0, 3, false},  // a later correction
        {"A06", 1, 1, 1, 0, 1, 3, false},  // deletion marker
        {"A07", 1, 1, 0, 0, 0, 4, false},  // another month
        {"A08", 1, 1, 0, 0, 0, 3, true},   // another taxpayer
        {"B01", 1, 2, 0, 0, 0, 3, false},
        {"C02", 2, 1, 0, 0, 0, 3, false},  // attachment 2 takes every transaction kind
        {"C01", 2, 0, 1, 0, 0, 3, false},
        {"C03", 2, 0, 1, 0, 1, 3, false},  // deletion marker
    };
    for (const Row &r : rows) {
        Invoice i(QString::fromLatin1(r.serial), r.lamp, r.trans, r.kdp, r.flagSN, r.sptFlag, r.month);
        if (r.otherTaxpayer)
            i.npwp = QStringLiteral("030000000000000");
        insert(i);
    }
    // For correction 1, Lamp1A keeps A01 (correction 0, never superseded), A02 (correction 1) and
    // A04 (superseded only later). It drops A03 (superseded in correction 1), A05 (correction 2),
    // A06 (deletion marker), A07 (April) and A08 (another taxpayer). B01 is the only
    // transaction-kind-2 row, and Lamp2 drops the marker C03.
    const std::pair<Listing, QStringList> cases[] = {
        {Listing::Lamp1A, {"A01", "A02", "A04"}},
        {Listing::Lamp1B, {"B01"}},
        {Listing::Lamp2, {"C01", "C02"}},
    };
    for (const auto &[which, expected] : cases) {
        Platform::RecordsetPtr rs = query(which).value();
        QStringList serials;
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            serials << rs->Fields(QStringLiteral("NoSeriFaktur")).toString();
        EXPECT_EQ(serials, expected);
    }
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(AttachmentViewsTest, RowsShowEveryValueInItsOwnColumn)
{
    struct Case {
        Invoice invoice;
        QStringList texts;
    };
    // The ";" in the name must stay inside column 1, since fields are read by name rather than by
    // splitting text.
    Invoice standard(QStringLiteral("0700000001"));
    standard.name = QStringLiteral("PT Maju; Jaya");
    standard.replaced = QStringLiteral("0100001234567890");
    standard.dpp = 1500000;
    standard.ppn = 150000;
    // Kind 2 shows the serial as stored, puts negative amounts in parentheses, and leaves the
    // empty payment date empty.
    Invoice credit(QStringLiteral("RET;001"));
    credit.kind = 2;
    credit.dpp = -500000;
    credit.ppn = -50000;
    credit.ppnbm = -1000;
    credit.setorPPN.clear();
    // Any kind other than 1 and 2 seen here also shows the serial and the replaced number as
    // stored.
    Invoice cancelTreated(QStringLiteral("DOC-42"));
    cancelTreated.kind = 42;
    cancelTreated.replaced = QStringLiteral("123");
    // A serial too short for the split gets only the "010.000-" prefix.
    Invoice shortSerial(QStringLiteral("12345"));
    // Surrounding spaces are trimmed before formatting, so the result matches a clean serial.
    Invoice blanks(QStringLiteral(" 0700000002 "));
    blanks.replaced = QStringLiteral(" 0100001234567890 ");
    // Trace for standard: code "010" and serial "0700000001" give "010.000-07.00000001" (code,
    // ".000-", the first two digits, ".", the other eight). The replaced "0100001234567890" gives
    // "010.000-12.34567890". The row number 1234 shows as "1.234", and the last column stays
    // empty.
    const Case cases[] = {
        {standard,
         {"1.234", "PT Maju; Jaya", "02.000.000.0-000.000", "010.000-07.00000001", "10/03/2007",
          "010.000-12.34567890", "1.500.000", "150.000", "0", "07/04/2007", ""}},
        {credit,
         {"1.234", "PT Mitra", "02.000.000.0-000.000", "RET;001", "10/03/2007", "", "(500.000)", "(50.000)",
          "(1.000)", "", ""}},
        {cancelTreated,
         {"1.234", "PT Mitra", "02.000.000.0-000.000", "DOC-42", "10/03/2007", "123", "1.000.000", "100.000", "0",
          "07/04/2007", ""}},
        {shortSerial,
         {"1.234", "PT Mitra", "02.000.000.0-000.000", "010.000-12345", "10/03/2007", "", "1.000.000", "100.000",
          "0", "07/04/2007", ""}},
        {blanks,
         {"1.234", "PT Mitra", "02.000.000.0-000.000", "010.000-07.00000002", "10/03/2007", "010.000-12.34567890",
          "1.000.000", "100.000", "0", "07/04/2007", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.invoice.serial.toStdString());
        // Emptying the table first makes the query return exactly this case's invoice.
        con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
        insert(c.invoice);
        Platform::RecordsetPtr rs = query(Listing::Lamp1A).value();
        ASSERT_EQ(rs->RecordCount(), 1);
        Platform::Messages told;
        // 1234 is the row number given to invoiceRow; problems go to told, which must stay empty
        // here.
        EXPECT_EQ(invoiceRow(*rs, 1234, told).texts, c.texts);
        EXPECT_TRUE(told.empty());
    }
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(AttachmentViewsTest, AKindThatIsNoNumberIsATypeMismatchAndLeavesOnlyTheNumberEmpty)
{
    Invoice i(QStringLiteral("0700000001"));
    // A null kind cannot be read as a number.
    i.kind = QVariant();
    insert(i);
    Platform::RecordsetPtr rs = query(Listing::Lamp1A).value();
    Platform::Messages told;
    // The mismatch is told once and empties only column 3 (the serial), while name and amounts are
    // still filled.
    const QStringList texts = invoiceRow(*rs, 1, told).texts;
    ASSERT_EQ(texts.size(), 11);
    EXPECT_EQ(texts[3], QString());
    EXPECT_EQ(texts[1], QStringLiteral("PT Mitra"));
    EXPECT_EQ(texts[6], QStringLiteral("1.000.000"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, QStringLiteral("Type mismatch"));
    EXPECT_EQ(told[0].style, mb::OKOnly);
    EXPECT_EQ(told[0].title, QString());
    EXPECT_TRUE(shown().messages().empty());

    // A page with such a row tells it once, after the rows before it.
    InvoicePages pages;
    // Opening reads no kind, so nothing is told yet. The mismatch appears when fill builds that
    // row.
    ASSERT_TRUE(pages.open(query(Listing::Lamp1A), QStringLiteral("25")).told.empty());
    const InvoicePages::Page p = pages.fill();
    ASSERT_EQ(p.told.size(), 1u);
    EXPECT_EQ(p.told[0].text, QStringLiteral("Type mismatch"));
    EXPECT_EQ(p.rows.size(), 1u);
}

TEST_F(AttachmentViewsTest, PagesRunAcrossTheResultAndTheButtonsStopAtItsEnds)
{
    // 60 rows with a page size of 25 make three pages of 25, 25 and 10 rows.
    insertMany(60);
    InvoicePages pages;
    ASSERT_TRUE(pages.open(query(Listing::Lamp1A), QStringLiteral("25")).hasRows);
    InvoicePages::Page p = pages.fill();
    ASSERT_TRUE(p.shown);
    EXPECT_EQ(p.recordLabel, QStringLiteral("Total Record : 60"));
    EXPECT_EQ(p.pageLabel, QStringLiteral("Halaman :      1  dari  3"));
    EXPECT_EQ(column(p.rows, 0).size(), 25);
    EXPECT_EQ(column(p.rows, 0).front(), QStringLiteral("1"));

    struct Step {
        Core::PageStep step;
        bool moves;
        long page;
        QString first, last;  // the "No." of the page's first and last row
    };
    using S = Core::PageStep;
    // Previous on page 1 and Next on the last page return false and leave the page as it is. First
    // and Last jump to the ends.
    const Step steps[] = {
        {S::Previous, false, 1, "1", "25"}, {S::Next, true, 2, "26", "50"}, {S::Next, true, 3, "51", "60"},
        {S::Next, false, 3, "51", "60"},    {S::First, true, 1, "1", "25"}, {S::Last, true, 3, "51", "60"},
        {S::Previous, true, 2, "26", "50"},
    };
    for (const Step &s : steps) {
        EXPECT_EQ(pages.step(s.step), s.moves);
        EXPECT_EQ(pages.page(), s.page);
        p = pages.fill();
        EXPECT_EQ(column(p.rows, 0).front(), s.first);
        EXPECT_EQ(column(p.rows, 0).back(), s.last);
        // The date column (4) also has 10 entries on the last page, so every column is filled for
        // each row.
        EXPECT_EQ(column(p.rows, 4).size(), s.page == 3 ? 10 : 25);
        EXPECT_EQ(p.pageLabel, QStringLiteral("Halaman :      %1  dari  3").arg(s.page));
    }

    // The second of five pages.
    ASSERT_TRUE(pages.open(query(Listing::Lamp1A), QStringLiteral("12")).hasRows);
    // With a page size of 12, 60 rows make five pages.
    ASSERT_TRUE(pages.step(S::Next));
    EXPECT_EQ(pages.fill().pageLabel, QStringLiteral("Halaman :      2  dari  5"));
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(AttachmentViewsTest, TheRecordSetsPageSizeCountsAndPositionsThePages)
{
    insertMany(60);
    struct Case {
        const char *box;
        long size;
        bool refused;  // the record set refuses the size (its own 10 stays)
    };
    // "0", "-3" and "abc" are refused, and the record set keeps its own page size of 10. "12,6"
    // becomes 13, " 30 " is trimmed to 30, and 10000 holds all 60 rows on one page.
    const Case cases[] = {{"0", 10, true},     {"-3", 10, true},     {"abc", 10, true},
                          {"12,6", 13, false}, {" 30 ", 30, false}, {"10000", 10000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        shown().clear();
        InvoicePages pages;
        const InvoicePages::Opened o = pages.open(query(Listing::Lamp1A), QString::fromLatin1(c.box));
        ASSERT_TRUE(o.hasRows);
        EXPECT_EQ(pages.pageSize(), c.size);
        if (c.refused) {
            ASSERT_EQ(o.told.size(), 1u);
            EXPECT_EQ(o.told[0].text, kArgument);
            EXPECT_EQ(o.told[0].style, mb::OKOnly);
        } else {
            EXPECT_TRUE(o.told.empty());
        }
        EXPECT_TRUE(shown().messages().empty());
        // Ceiling division, for example (60 + 13 - 1) / 13 = 5 pages.
        const long pagesOf = (60 + c.size - 1) / c.size;
        InvoicePages::Page p = pages.fill();
        EXPECT_EQ(static_cast<long>(p.rows.size()), std::min(60L, c.size));
        EXPECT_EQ(p.pageLabel, QStringLiteral("Halaman :      1  dari  %1").arg(pagesOf));
        // With 10000 there is only one page, so Next fails and the second-page checks are skipped.
        if (pages.step(Core::PageStep::Next)) {
            p = pages.fill();
            // Rows are numbered across pages, so page 2 of size 13 starts at "14".
            EXPECT_EQ(p.rows.front().texts[0], QString::number(c.size + 1));
            EXPECT_EQ(p.pageLabel, QStringLiteral("Halaman :      2  dari  %1").arg(pagesOf));
        }
    }
}

TEST_F(AttachmentViewsTest, AListWithoutRowsStaysEmptyUntilItIsOpenedAgain)
{
    InvoicePages pages;
    // An empty result has no rows and asks for the box to be reset when it held "30". A second
    // open whose box already held "25" does not ask.
    InvoicePages::Opened o = pages.open(query(Listing::Lamp1B), QStringLiteral("30"));
    EXPECT_FALSE(o.hasRows);
    EXPECT_TRUE(o.resetBox);
    EXPECT_FALSE(pages.open(query(Listing::Lamp1B), QStringLiteral("25")).resetBox);
    // An empty list is on page 0.
    EXPECT_EQ(pages.page(), 0);

    insertMany(3);  // part A's rows do not reach part B
    insert(Invoice(QStringLiteral("B01"), 1, 2));
    // Rows inserted after an empty open stay unseen: fill shows nothing and every step fails until
    // open runs again.
    EXPECT_FALSE(pages.fill().shown);
    for (Core::PageStep s : {Core::PageStep::First, Core::PageStep::Previous, Core::PageStep::Next,
                             Core::PageStep::Last})
        EXPECT_FALSE(pages.step(s));
    ASSERT_TRUE(pages.open(query(Listing::Lamp1B), QStringLiteral("25")).hasRows);
    EXPECT_EQ(pages.fill().recordLabel, QStringLiteral("Total Record : 1"));
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(AttachmentViewsTest, EachFillShowsTheRowsAsTheyAreNow)
{
    // 30 rows with a size of 25 make two pages. The row added after the open makes 31, so the last
    // page holds 6 rows.
    insertMany(30);
    InvoicePages pages;
    ASSERT_TRUE(pages.open(query(Listing::Lamp1A), QStringLiteral("25")).hasRows);
    insert(Invoice(QStringLiteral("S999")));
    ASSERT_TRUE(pages.step(Core::PageStep::Last));
    InvoicePages::Page p = pages.fill();
    EXPECT_EQ(p.recordLabel, QStringLiteral("Total Record : 31"));
    EXPECT_EQ(column(p.rows, 0).size(), 6);

    // Rows deleted meanwhile: a page the rows no longer reach shows the last one.
    con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE NoSeriFaktur > 'S010'"));
    p = pages.fill();
    EXPECT_EQ(pages.page(), 1);
    EXPECT_EQ(p.pageLabel, QStringLiteral("Halaman :      1  dari  1"));
    EXPECT_EQ(column(p.rows, 0).size(), 10);
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(AttachmentViewsTest, AQueryThatCannotRunLeavesTheListEmptyAfterEachRefusal)
{
    // With the table gone, the query fails and the listing never opens.
    con->Execute(QStringLiteral("DROP TABLE DAT_FAKTUR"));
    InvoicePages pages;
    const InvoicePages::Opened o = pages.open(query(Listing::Lamp2), QStringLiteral("40"));
    EXPECT_FALSE(o.hasRows);
    EXPECT_TRUE(o.resetBox);
    const InvoicePages::Page p = pages.fill();
    EXPECT_FALSE(p.shown);
    EXPECT_FALSE(pages.step(Core::PageStep::Last));  // silently
    // Told for the window to show in turn: the library's message, then the
    // unopened record set refusing the opening's and the fill's first step.
    EXPECT_TRUE(shown().messages().empty());
    // Opening tells two messages: the library's failure, then the unopened record set's refusal.
    // Fill repeats that refusal once, and step returns only false.
    ASSERT_EQ(o.told.size(), 2u);
    EXPECT_EQ(o.told[0].title, QStringLiteral("CONNECTION ERRROR"));
    ASSERT_EQ(p.told.size(), 1u);
    EXPECT_EQ(o.told[1].text, p.told[0].text);
    EXPECT_EQ(o.told[1].text, QStringLiteral("Operation is not allowed when the object is closed."));
    EXPECT_EQ(o.told[1].title, QString());
}

TEST_F(AttachmentViewsTest, TotalsComeFromTheSheetOfTheCorrection)
{
    // The correction-0 sheet of 9s and the other taxpayer's sheet of 1s must not be picked for
    // correction 1. Kind "03" is stored under KOVALamp2.
    sheet("02", 0, kNpwp + ";3;2007;0;9;9;9;9;9;9;9;9;9");
    sheet("02", 1, kNpwp + ";3;2007;1;1500000;150000;;-200000;-20000;0;1300000;130000;7");
    sheet("02", 1, QStringLiteral("030000000000000;3;2007;1;1;1;1;1;1;1;1;1;1"), QStringLiteral("030000000000000"));
    sheet("03", 1, kNpwp + ";3;2007;1;2000000;200000;50000");
    const Period p{3, 2007, 1};

    // Each box takes one field of the sheet: the empty seventh field stays empty, not "0".
    // Negative amounts show in parentheses, for example -200000 as "(200.000)".
    const auto one = totals(con, lib, Sheet::Lamp1, kNpwp, p).texts;
    ASSERT_TRUE(one);
    // By box: PPn BM A, PPN A, PPn BM B, PPN B, DPP A, DPP B, then DPP, PPN, PPn BM of A and B.
    const std::vector<std::optional<QString>> expectOne = {
        QString(),
        QStringLiteral("150.000"),
        QStringLiteral("0"),
        QStringLiteral("(20.000)"),
        QStringLiteral("1.500.000"),
        QStringLiteral("(200.000)"),
        QStringLiteral("1.300.000"),
        QStringLiteral("130.000"),
        QStringLiteral("7"),
    };
    EXPECT_EQ(*one, expectOne);

    const auto two = totals(con, lib, Sheet::Lamp2, kNpwp, p).texts;
    ASSERT_TRUE(two);
    // Lamp2's three boxes take the fields 2000000, 200000 and 50000 in reverse order.
    const std::vector<std::optional<QString>> expectTwo = {QStringLiteral("50.000"), QStringLiteral("200.000"),
                                                           QStringLiteral("2.000.000")};
    EXPECT_EQ(*two, expectTwo);

    // No sheet exists for correction 2 or for April. Totals then has no texts and tells nothing.
    for (const Period &none : {Period{3, 2007, 2}, Period{4, 2007, 1}}) {
        const Totals t = totals(con, lib, none.month == 3 ? Sheet::Lamp1 : Sheet::Lamp2, kNpwp, none);
        EXPECT_FALSE(t.texts);
        EXPECT_TRUE(t.told.empty());
    }
    // The sheet's query fails: told, and no texts.
    con->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK RENAME TO DS_FORM_INDUK_GONE"));
    const Totals failed = totals(con, lib, Sheet::Lamp1, kNpwp, p);
    EXPECT_FALSE(failed.texts);
    ASSERT_EQ(failed.told.size(), 1u);
    EXPECT_EQ(failed.told[0].title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_TRUE(shown().messages().empty());
    // The period is shown as the Indonesian month name and the year.
    EXPECT_EQ(periodText(p), QStringLiteral("Maret 2007"));
}

}  // namespace
