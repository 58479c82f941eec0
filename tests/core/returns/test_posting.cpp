// The posting engine: the sheets it creates, the sums of each correction on a
// fixture of every kind of row, what it leaves alone, the closed gate, its
// progress, all or nothing when a write fails; and the rules of the two
// dialogs that run it.

#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "core/returns/Posting.h"
#include "core/returns/PostingDialogs.h"

#include <map>
#include <tuple>
#include <vector>

namespace {

namespace posting = Core::posting;
namespace dialogs = Core::postingDialogs;
namespace mb = Platform::mb;
using Platform::Period;

const QString kNpwp = QStringLiteral("012345678901234");
const QString kOther = QStringLiteral("098765432109876");
const QString kToday = QStringLiteral("10/04/2024");
constexpr int kMonth = 3, kYear = 2024;

// The main sheet's value text as created, after its key.
const QString kMainDefaults =
    QStringLiteral("0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;;0;;0;;0;;0;;0;;0;;0;;0;;0;;0;1;10/04/2024");

// The amount fields of the main sheet by position.
const std::vector<int> kMainAmounts = {4, 5, 6, 7, 8, 9, 10, 11, 12};

// A sheet's values as one text, for readable failures.
std::string text(const QStringList &values) { return values.join(QLatin1Char(';')).toStdString(); }

TEST(CorePostingRules, TheValueTextsStartWithTheKeyTheTaxpayerNumberWhole)
{
    const Period p{3, 2024, 2};
    EXPECT_EQ(posting::keyPrefix(kNpwp, p), QStringLiteral("012345678901234;3;2024;2;"));
    EXPECT_EQ(posting::keyPrefix(QStringLiteral("000000000000000"), {12, 2009, 0}),
              QStringLiteral("000000000000000;12;2009;0;"));
    EXPECT_EQ(posting::keyPrefix(QStringLiteral("123456789012345"), {1, 2024, 10}),
              QStringLiteral("123456789012345;1;2024;10;"));

    const QDate today(2024, 4, 10);
    struct Case {
        posting::SheetIndex sheet;
        QString text;
    };
    const Case cases[] = {
        {posting::MainSheet, QStringLiteral("012345678901234;3;2024;2;") + kMainDefaults},
        {posting::Attachment1, QStringLiteral("012345678901234;3;2024;2;0;0;0;0;0;0;0;0;0")},
        {posting::Attachment2, QStringLiteral("012345678901234;3;2024;2;0;0;0")},
    };
    for (const Case &c : cases) {
        const QString text = posting::initialValues(c.sheet, kNpwp, p, today);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.split(QLatin1Char(';')).size(), posting::sheets()[c.sheet].fieldCount);
    }
}

// ---------------------------------------------------------------- the database

class CorePostingTest : public TestSupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Platform::Regional::setClock(QDateTime(QDate(2024, 4, 10), QTime(9, 30)));
    }
    void TearDown() override
    {
        Platform::Regional::setClock(QDateTime());
        DatabaseTest::TearDown();
    }

    struct Row {
        int lamp, trans, kind, corr;
        double dpp, ppn, ppnbm;
        int sptFlag = 0, flagSN = 0, flagMod = 0;
        QString npwp = kNpwp;
        int month = kMonth;
    };
    void insert(const Row &r)
    {
        TestSupport::InvoiceRow()
            .NPWP(r.npwp).NPWP_PARTNER(QStringLiteral("123456782012000")).Nama_Partner(QStringLiteral("PT Mitra"))
            .KodeCabang(QStringLiteral("000")).NoSeriFaktur(QStringLiteral("2400000%1").arg(++serial_))
            .TglFaktur(QStringLiteral("2024-03-15")).JnsLamp(r.lamp).JnsTransaksi(r.trans)
            .KodeJnsFaktur(QStringLiteral("010")).JnsDokumen(r.kind).period(r.month, kYear, r.corr)
            .JmlDPP(r.dpp).JmlPPN(r.ppn).JmlPPnBM(r.ppnbm).SPTFlag(r.sptFlag).FlagSN(r.flagSN).FlagMod(r.flagMod)
            .insert(con);
    }

    // Invoices of every kind across corrections 0, 1 and 2; the comments
    // give the corrections whose sums take them in.
    void insertFixture()
    {
        const std::vector<Row> rows = {
            {1, 1, 1, 0, 1000, 100, 10},                   // A: 0 1 2
            {1, 1, 1, 0, 2000, 200, 20, 0, 1},             // A: 0 (superseded in 1)
            {1, 1, 1, 1, 2500, 250, 25},                   // A: 1 2 (its version 1)
            {1, 1, 4, 0, 0, 0, 0},                         // A: a cancelled invoice changes nothing
            {1, 2, 3, 0, 3000.4, 300.6, 30.6},             // B: 0 1 2, fractions
            {1, 2, 5, 0, 700, 70, 7, 0, 0, 2},             // B: 0 1 2, a replacement's own-period row
            {1, 2, 1, 1, 800, 80, 8, 0, 1},                // B: 1 (a row of 1 marked in 1 still counts there)
            {1, 0, 1, 0, 9999, 999, 99},                   // no group: JnsLamp 1 without a transaction kind
            {2, 0, 1, 0, 4000, 400, 0},                    // 2: 0 1 2
            {2, 1, 2, 0, -500, -50, -5, 0, 2},             // 2: 0 1, a credit note deleted in 2
            {2, 1, 2, 2, -500, -50, -5, 2},                // its deletion marker in 2: no sum
            {2, 2, 1, 1, 600, 60, 6},                      // 2: 1 2
            {2, 0, 1, 1, 777, 77, 7, 1},                   // a deletion marker of 1: no sum
            {2, 0, 2, 2, -100.5, -10.5, -10.5},            // 2: 2, a credit note with fractions
            {1, 1, 1, 3, 5000, 500, 50},                   // a later correction: none of 0 to 2
            {1, 1, 1, 0, 1e6, 1e5, 1e4, 0, 0, 0, kOther},  // another taxpayer
            {1, 1, 1, 0, 1e6, 1e5, 1e4, 0, 0, 0, kNpwp, 4},  // another period
        };
        for (const Row &r : rows)
            insert(r);
    }

    // What the run told; none when it posted.
    Platform::Messages post(int corr, bool withInvoices = true)
    {
        progress.clear();
        return posting::post(con, lib, kNpwp, {kMonth, kYear, corr}, withInvoices,
                             [this](int v) { progress.push_back(v); });
    }

    // The sheet rows of a correction by JENIS_DOKUMEN: all columns as text.
    std::map<QString, QStringList> sheetRows(int corr)
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT * FROM DS_FORM_INDUK WHERE MS_PAJAK = ? AND TH_PAJAK = ? "
                                "AND KD_PEMBETULAN_KE = ? ORDER BY JENIS_DOKUMEN"),
                 con, {kMonth, kYear, corr});
        std::map<QString, QStringList> out;
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList cols;
            for (int i = 0; i < rs->FieldCount(); ++i)
                cols << (rs->Fields(i).isNull() ? QStringLiteral("<null>") : rs->Fields(i).toString());
            EXPECT_FALSE(out.count(rs->Fields(QStringLiteral("JENIS_DOKUMEN")).toString())) << "a sheet twice";
            out[rs->Fields(QStringLiteral("JENIS_DOKUMEN")).toString()] = cols;
        }
        return out;
    }
    QStringList values(int corr, const QString &sheet)
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT DAT_FORM FROM DS_FORM_INDUK WHERE MS_PAJAK = ? AND TH_PAJAK = ? "
                                "AND KD_PEMBETULAN_KE = ? AND JENIS_DOKUMEN = ?"),
                 con, {kMonth, kYear, corr, sheet});
        return rs->EOF_() ? QStringList() : rs->Fields(0).toString().split(QLatin1Char(';'));
    }
    void setValues(int corr, const QString &sheet, const QStringList &v)
    {
        con->Execute(QStringLiteral("UPDATE DS_FORM_INDUK SET DAT_FORM = ? WHERE MS_PAJAK = ? AND TH_PAJAK = ? "
                                    "AND KD_PEMBETULAN_KE = ? AND JENIS_DOKUMEN = ?"),
                     {v.join(QLatin1Char(';')), kMonth, kYear, corr, sheet});
    }

    ClsKOVAQEL lib;
    std::vector<int> progress;
    int serial_ = 0;
};

const std::vector<int> kFullProgress = {1, 10, 20, 30, 35, 40, 45, 55, 60, 70, 75, 85, 90, 95, 100};

// The created sheets with the sums of one correction in them.
struct Expected {
    int corr;
    qint64 a[3], b[3], l2[3];  // DPP, PPN, PPnBM of part A, part B, attachment 2
};

TEST_F(CorePostingTest, EachCorrectionGetsItsSheetsAndTheSumsOfItsVisibleInvoices)
{
    insertFixture();
    const Expected cases[] = {
        {0, {3000, 300, 30}, {3700, 370, 37}, {3500, 350, -5}},
        {1, {3500, 350, 35}, {4500, 450, 45}, {4100, 410, 1}},
        {2, {3500, 350, 35}, {3700, 370, 37}, {4499, 449, -5}},
    };
    for (const Expected &e : cases) {
        SCOPED_TRACE(e.corr);
        ASSERT_TRUE(post(e.corr).empty());
        EXPECT_EQ(progress, kFullProgress);
        const QString key = QStringLiteral("012345678901234;3;2024;%1;").arg(e.corr);

        // The rows as inserted: columns in table order, NIP and TGL_UBAH empty.
        const auto rows = sheetRows(e.corr);
        ASSERT_EQ(rows.size(), 3u);
        const char *forms[] = {"KOVAQEL", "KOVALamp1", "KOVALamp2"};
        int i = 0;
        for (const auto &[jenis, cols] : rows) {
            const QStringList head = {kNpwp, QString::fromLatin1(forms[i]), jenis, QStringLiteral("3"),
                                      QStringLiteral("2024"), QString::number(e.corr), QStringLiteral("132")};
            EXPECT_EQ(cols.mid(0, 7), head);
            EXPECT_EQ(cols.mid(8), (QStringList{kToday, QString(), QString()}));
            ++i;
        }

        // Field by field: the sums, the totals of each group made of the two
        // rounded values, and the defaults around them.
        QStringList main = (key + kMainDefaults).split(QLatin1Char(';'));
        const qint64 m[9] = {e.a[1], e.a[2], e.a[1] + e.a[2], e.b[1], e.b[2], e.b[1] + e.b[2],
                             e.l2[1], e.l2[2], e.l2[1] + e.l2[2]};
        for (int f = 0; f < 9; ++f)
            main[kMainAmounts[f]] = QString::number(m[f]);
        EXPECT_EQ(text(values(e.corr, QStringLiteral("01"))), text(main));
        const qint64 l1[9] = {e.a[0], e.a[1], e.a[2], e.b[0], e.b[1], e.b[2],
                              e.a[0] + e.b[0], e.a[1] + e.b[1], e.a[2] + e.b[2]};
        QStringList lamp1 = key.split(QLatin1Char(';')).mid(0, 4);
        for (qint64 v : l1)
            lamp1 << QString::number(v);
        EXPECT_EQ(text(values(e.corr, QStringLiteral("02"))), text(lamp1));
        QStringList lamp2 = key.split(QLatin1Char(';')).mid(0, 4);
        for (qint64 v : e.l2)
            lamp2 << QString::number(v);
        EXPECT_EQ(text(values(e.corr, QStringLiteral("03"))), text(lamp2));

        // The main sheet agrees with the attachments.
        const QStringList s1 = values(e.corr, QStringLiteral("01")), s2 = values(e.corr, QStringLiteral("02")),
                          s3 = values(e.corr, QStringLiteral("03"));
        EXPECT_EQ(s1[4], s2[5]);   // JmlA11 = JmlAPPN
        EXPECT_EQ(s1[5], s2[6]);   // JmlA12 = JmlAPPNBM
        EXPECT_EQ(s1[7], s2[8]);   // JmlA21 = JmlBPPN
        EXPECT_EQ(s1[8], s2[9]);   // JmlA22 = JmlBPPNBM
        EXPECT_EQ(s1[10], s3[5]);  // JmlB1 = JmlPPN
        EXPECT_EQ(s1[11], s3[6]);  // JmlB2 = JmlPPNBM
    }
    EXPECT_TRUE((*msgs)->messages().empty()) << (*msgs)->texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(CorePostingTest, PostingAgainRewritesOnlyTheSumsAndGivesTheSameText)
{
    insertFixture();
    ASSERT_TRUE(post(0).empty());
    // What other windows keep on the main sheet: SSP amounts, notes, signer,
    // report date.
    QStringList main = values(0, QStringLiteral("01"));
    main[14] = QStringLiteral("1");
    main[16] = QStringLiteral("125000,5");
    main[20] = QStringLiteral("Catatan tiga");
    main[39] = QStringLiteral("1");
    main[40] = QStringLiteral("0");
    main[41] = QStringLiteral("05/04/2024");
    main[4] = QStringLiteral("999999");  // a stale sum
    setValues(0, QStringLiteral("01"), main);
    const QStringList lamp1 = values(0, QStringLiteral("02"));

    ASSERT_TRUE(post(0).empty());
    QStringList after = values(0, QStringLiteral("01"));
    EXPECT_EQ(after[4], QStringLiteral("300"));
    main[4] = after[4];
    EXPECT_EQ(text(after), text(main));
    EXPECT_EQ(text(values(0, QStringLiteral("02"))), text(lamp1));

    const auto once = sheetRows(0);
    ASSERT_TRUE(post(0).empty());
    EXPECT_EQ(sheetRows(0), once);
    EXPECT_TRUE((*msgs)->messages().empty());
}

TEST_F(CorePostingTest, AClosedGateLeavesTheSheetsAsTheyAre)
{
    insertFixture();
    ASSERT_TRUE(post(2).empty());
    // Correction 3 copied from 2 holds no invoice row of its own yet: the
    // copied values stay, whatever they hold.
    ASSERT_TRUE(lib.CopySPTForCorr(con, kNpwp, kMonth, kYear, 2, QStringLiteral("132")));
    con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE KdPmbtln = 3"));
    QStringList stale = values(3, QStringLiteral("01"));
    stale[4] = QStringLiteral("1");
    setValues(3, QStringLiteral("01"), stale);
    const auto copied = sheetRows(3);
    ASSERT_EQ(copied.size(), 3u);

    ASSERT_TRUE(post(3).empty());
    EXPECT_EQ(progress, (std::vector<int>{1, 10, 20, 30, 100}));
    EXPECT_EQ(sheetRows(3), copied);

    // Any row of exactly that correction opens it, another taxpayer's too:
    // the sums are made afresh from what correction 3 shows.
    insert({1, 1, 1, 3, 1e6, 1e5, 1e4, 0, 0, 0, kOther});
    ASSERT_TRUE(post(3).empty());
    EXPECT_EQ(progress, kFullProgress);
    EXPECT_EQ(values(3, QStringLiteral("01"))[4], QStringLiteral("350"));
    EXPECT_EQ(text(values(3, QStringLiteral("01")).mid(4)), text(values(2, QStringLiteral("01")).mid(4)));
    EXPECT_TRUE((*msgs)->messages().empty());
}

TEST_F(CorePostingTest, AReturnWithoutTransactionsGetsItsDefaultsOnce)
{
    insert({1, 1, 1, 1, 1000, 100, 10});  // correction 1 only: correction 0 is empty
    ASSERT_TRUE(post(0, false).empty());
    EXPECT_EQ(progress, (std::vector<int>{1, 33, 66, 99, 100}));
    EXPECT_EQ(text(values(0, QStringLiteral("01"))),
              (QStringLiteral("012345678901234;3;2024;0;") + kMainDefaults).toStdString());
    EXPECT_EQ(text(values(0, QStringLiteral("02"))), "012345678901234;3;2024;0;0;0;0;0;0;0;0;0;0");
    EXPECT_EQ(text(values(0, QStringLiteral("03"))), "012345678901234;3;2024;0;0;0;0");

    // A later day finds them: nothing is inserted again or reset.
    const auto first = sheetRows(0);
    Platform::Regional::setClock(QDateTime(QDate(2024, 5, 2), QTime(8, 0)));
    ASSERT_TRUE(post(0, false).empty());
    EXPECT_EQ(sheetRows(0), first);
}

TEST_F(CorePostingTest, AnOpenGateWithoutRowsOfTheTaxpayerGivesZeroSums)
{
    insert({1, 1, 1, 0, 1e6, 1e5, 1e4, 0, 0, 0, kOther});
    insert({1, 0, 1, 0, 500, 50, 5});  // no group
    ASSERT_TRUE(post(0).empty());
    EXPECT_EQ(progress, kFullProgress);
    EXPECT_EQ(text(values(0, QStringLiteral("01"))),
              (QStringLiteral("012345678901234;3;2024;0;") + kMainDefaults).toStdString());
    EXPECT_EQ(text(values(0, QStringLiteral("02"))), "012345678901234;3;2024;0;0;0;0;0;0;0;0;0;0");
    EXPECT_TRUE((*msgs)->messages().empty());
}

// A write that fails undoes the whole run: the sheets stand as before.
TEST_F(CorePostingTest, AFailingWriteLeavesEverySheetAsItWas)
{
    insertFixture();
    con->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse03 BEFORE UPDATE ON DS_FORM_INDUK "
                                "WHEN NEW.JENIS_DOKUMEN = '03' BEGIN SELECT RAISE(ABORT, 'sheet 03 refused'); END"));

    // The first posting: the inserted sheets go as well. The failure comes
    // back for the window to show; nothing is shown here.
    const Platform::Messages failed = post(0);
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(progress, (std::vector<int>{1, 10, 20, 30, 35, 40, 45, 55, 60, 70, 75, 85, 90}));
    EXPECT_TRUE(sheetRows(0).empty());
    EXPECT_TRUE((*msgs)->messages().empty());
    EXPECT_TRUE(failed.front().text.contains(QStringLiteral("sheet 03 refused")));
    EXPECT_EQ(failed.front().style, mb::OKOnly);
    EXPECT_EQ(failed.front().title, QString());
    EXPECT_EQ(failed.size(), 1u);  // the one message the user is told

    // Existing sheets with stale sums, inside a transaction of the caller:
    // its own work stays, the sheets keep their values.
    con->Execute(QStringLiteral("DROP TRIGGER refuse03"));
    ASSERT_TRUE(post(0).empty());
    QStringList stale = values(0, QStringLiteral("01"));
    stale[4] = QStringLiteral("1");
    setValues(0, QStringLiteral("01"), stale);
    const auto before = sheetRows(0);
    con->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse03 BEFORE UPDATE ON DS_FORM_INDUK "
                                "WHEN NEW.JENIS_DOKUMEN = '03' BEGIN SELECT RAISE(ABORT, 'sheet 03 refused'); END"));
    con->BeginTrans();
    insert({2, 2, 1, 0, 10, 1, 1});
    EXPECT_FALSE(post(0).empty());
    EXPECT_TRUE(con->inTransaction());
    EXPECT_EQ(sheetRows(0), before);
    con->CommitTrans();
    EXPECT_EQ(sheetRows(0), before);
    Platform::RecordsetPtr rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR WHERE JmlDPP = 10"), con);
    EXPECT_EQ(rs->Fields(0).toLongLong(), 1);
}

TEST_F(CorePostingTest, AFailingInsertCreatesNoSheet)
{
    con->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse02 BEFORE INSERT ON DS_FORM_INDUK "
                                "WHEN NEW.JENIS_DOKUMEN = '02' BEGIN SELECT RAISE(ABORT, 'sheet 02 refused'); END"));
    const Platform::Messages failed = post(0, false);
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(progress, (std::vector<int>{1, 33}));
    EXPECT_TRUE(sheetRows(0).empty());
    EXPECT_TRUE((*msgs)->messages().empty());
    // The engine's failure in a plain box, the one message the user is told.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(failed.front().text.contains(QStringLiteral("sheet 02 refused")));
    EXPECT_EQ(failed.front().style, mb::OKOnly);
    EXPECT_EQ(failed.front().title, QString());
}

// A query of the run that fails: the library's message of it, then the
// failure of the run going on with what it did not read; nothing is kept.
TEST_F(CorePostingTest, AFailingQueryTellsTheLibrarysMessageAndThenTheClosedRecordSet)
{
    insertFixture();
    struct Case {
        const char *table;
        std::vector<int> progress;
    };
    const Case cases[] = {
        {"DS_FORM_INDUK", {1}},               // the first sheet check
        {"DAT_FAKTUR", {1, 10, 20, 30}},      // the gate, after the sheets were made
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        con->Execute(QStringLiteral("ALTER TABLE %1 RENAME TO GONE").arg(table));
        const Platform::Messages told = post(0);
        con->Execute(QStringLiteral("ALTER TABLE GONE RENAME TO %1").arg(table));
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0].title, QStringLiteral("CONNECTION ERRROR"));
        EXPECT_EQ(told[0].style, mb::Critical);
        EXPECT_EQ(told[1].text, QStringLiteral("Operation is not allowed when the object is closed."));
        EXPECT_EQ(told[1].style, mb::OKOnly);
        EXPECT_EQ(told[1].title, QString());
        EXPECT_EQ(progress, c.progress);
        EXPECT_TRUE(sheetRows(0).empty());
    }
    EXPECT_TRUE((*msgs)->messages().empty());
}

// A sum beyond a whole number's range ends the run with the overflow, after
// the sheets were opened; nothing is kept.
TEST_F(CorePostingTest, ASumBeyondAWholeNumberIsAnOverflowAndNothingIsKept)
{
    insertFixture();
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET JmlDPP = 1e19"));
    const Platform::Messages told = post(0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, QStringLiteral("Overflow"));
    EXPECT_EQ(told[0].number, 0x800A0006u);
    EXPECT_EQ(told[0].source, QString());
    EXPECT_EQ(told[0].style, mb::OKOnly);
    EXPECT_EQ(told[0].title, QString());
    EXPECT_EQ(progress, (std::vector<int>{1, 10, 20, 30, 35, 40, 45}));
    EXPECT_TRUE(sheetRows(0).empty());
    EXPECT_TRUE((*msgs)->messages().empty());
}

// ---------------------------------------------------------------- the dialogs' rules

TEST(CorePostingDialogRules, PostingIsOfferedForTheLatestCorrectionOnly)
{
    struct Case {
        dialogs::Counts counts;
        int latest, corr;
        dialogs::Counts shown;
        bool canPost;
    };
    const dialogs::Counts some{3, 1}, none{};
    const Case cases[] = {
        {some, 2, 2, some, true},    // the latest correction
        {some, 2, 1, some, false},   // an earlier one: counts, no posting
        {some, 2, 3, none, false},   // a later one: zeros
        {some, -1, 0, some, true},   // no return yet: correction 0
        {some, -1, 1, none, false},
        {{0, 5}, 0, 0, {0, 5}, true},
        {none, 0, 0, none, false},   // nothing to post
        {none, 3, 3, none, false},
    };
    for (const Case &c : cases) {
        const dialogs::Offer o = dialogs::offer(c.counts, c.latest, c.corr);
        EXPECT_EQ(o.shown, c.shown) << c.latest << "/" << c.corr;
        EXPECT_EQ(o.enabled, c.canPost) << c.latest << "/" << c.corr;
    }
}

TEST(CorePostingDialogRules, CaptionsAndMessages)
{
    EXPECT_EQ(dialogs::countCaption(QStringLiteral(":"), 0), QStringLiteral(":   0"));
    EXPECT_EQ(dialogs::countCaption(QStringLiteral(":"), 1234567), QStringLiteral(":   1.234.567"));
    for (const auto &[text, corr] : std::vector<std::pair<QString, int>>{
             {"0", 0}, {"", 0}, {"07", 7}, {"12", 12}, {"1a", 0}}) {
        EXPECT_EQ(dialogs::correctionOf(text), corr) << text.toStdString();
    }
    EXPECT_EQ(dialogs::postedMessage({3, 2024}, QStringLiteral("1")),
              QStringLiteral("Posting data masa : Maret 2024, pembetulan 1 telah selesai"));
    EXPECT_EQ(dialogs::nonTransDoneMessage({3, 2024}, QStringLiteral("0")),
              QStringLiteral("SPT Non Transaksi untuk masa : Maret 2024, pembetulan 0 telah selesai diposting"));
    EXPECT_EQ(dialogs::nonTransRefusedMessage({3, 2024}, QStringLiteral("0")),
              QStringLiteral("Data pada masa : Maret 2024, Pembetulan :0 telah berisi faktur\r\nUntuk membuat SPT "
                             "Non Transaksi semua data faktur harus dihapus terlebih dahulu."));
}

TEST_F(CorePostingTest, TheCountsAndTheEmptinessTestLookAtEveryTaxpayerAndMark)
{
    insertFixture();
    // Attachment 1 / 2 rows that each correction shows, markers and other
    // taxpayers included; the other period never.
    const std::tuple<int, int, dialogs::Counts> counts[] = {
        {kMonth, 0, {7, 2}}, {kMonth, 1, {8, 4}}, {kMonth, 2, {7, 5}}, {kMonth, 3, {8, 5}}, {5, 0, {0, 0}}};
    for (const auto &[month, corr, expected] : counts) {
        const Platform::Result<dialogs::Counts> got = dialogs::countInvoices(con, lib, {month, kYear, corr});
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(got->attachment1, expected.attachment1) << corr;
        EXPECT_EQ(got->attachment2, expected.attachment2) << corr;
    }
    // Posting is offered on correction 0 while the period has no return,
    // then for the latest correction of the return only.
    EXPECT_TRUE(dialogs::postingOffer(con, lib, kNpwp, {kMonth, kYear, 0})->enabled);
    ASSERT_TRUE(post(0).empty());
    ASSERT_TRUE(lib.CopySPTForCorr(con, kNpwp, kMonth, kYear, 0, QStringLiteral("132")));
    EXPECT_FALSE(dialogs::postingOffer(con, lib, kNpwp, {kMonth, kYear, 0})->enabled);
    EXPECT_TRUE(dialogs::postingOffer(con, lib, kNpwp, {kMonth, kYear, 1})->enabled);
    EXPECT_EQ(dialogs::postingOffer(con, lib, kNpwp, {kMonth, kYear, 2})->shown, dialogs::Counts{});

    EXPECT_FALSE(dialogs::isPeriodEmpty(con, lib, {kMonth, kYear, 0}).value());
    EXPECT_FALSE(dialogs::isPeriodEmpty(con, lib, {kMonth, kYear, 2}).value());
    EXPECT_TRUE(dialogs::isPeriodEmpty(con, lib, {kMonth, kYear, 4}).value());
    EXPECT_TRUE(dialogs::isPeriodEmpty(con, lib, {5, kYear, 0}).value());
    EXPECT_TRUE((*msgs)->messages().empty());

    // The latest correction cannot be looked up: it counts as 0, and its
    // failure comes with the offer.
    con->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK RENAME TO DS_FORM_INDUK_GONE"));
    const Platform::Result<dialogs::Offer> offered = dialogs::postingOffer(con, lib, kNpwp, {kMonth, kYear, 0});
    con->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK_GONE RENAME TO DS_FORM_INDUK"));
    ASSERT_TRUE(offered.ok());
    EXPECT_TRUE(offered->enabled);
    EXPECT_EQ(offered->told.failure().title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_TRUE(dialogs::postingOffer(con, lib, kNpwp, {kMonth, kYear, 1})->told.ok());

    // A failed query: no counts, and no answer to the emptiness test; the
    // library's failures come back for the windows to show.
    con->Execute(QStringLiteral("ALTER TABLE DAT_FAKTUR RENAME TO DAT_FAKTUR_GONE"));
    const Platform::Result<dialogs::Counts> counted = dialogs::countInvoices(con, lib, {kMonth, kYear, 0});
    const Platform::Result<bool> empty = dialogs::isPeriodEmpty(con, lib, {5, kYear, 0});
    for (const Platform::Outcome *failed : {&counted.outcome(), &empty.outcome()}) {
        ASSERT_FALSE(failed->ok());
        EXPECT_EQ(failed->failure().title, QStringLiteral("CONNECTION ERRROR"));
    }
    EXPECT_FALSE(empty.valueOr(false));
    EXPECT_TRUE((*msgs)->messages().empty());
}

}  // namespace
