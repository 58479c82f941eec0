// Choosing a return: corrections as typed, the tag text, the look-up of the
// main sheet, the confirmation's decisions and messages, and the new
// correction made as one unit (its sheets, notes, report date, posting and
// progress; a failure at each of its steps undoes it and is shown once).

#include "SheetRow.h"
#include "TestSupport.h"

#include "ReturnChoiceTestSupport.h"

#include "Platform/Regional.h"
#include "core/returns/ReturnChoice.h"

#include <vector>

namespace {

namespace choice = Core::returnChoice;
namespace mb = Platform::mb;
using namespace ReturnChoiceTest;
using Platform::Period;

// Tests Core::returnChoice in two layers. The pure rules are checked without a database:
// correction text within 16 bits, the "month;year;correction" tag, the messages, and `decide()`
// against the latest correction. `CoreReturnChoiceTest` then runs `findMainSheet` and
// `makeNextCorrection` on a database with a fixed clock. `makeNext()` clears the recorded
// progress, runs the unit with a callback that records each value, and keeps the `Told` result.
// `told()` then lists the failures handed back and checks that none were shown directly. The
// failure tests install a trigger with `refuse()`, expect the rows unchanged and no open
// transaction, and drop the trigger before the next case.
TEST(CoreReturnChoiceRules, OnlyAWholeNumberOfSixteenBitsIsACorrection)
{
    const std::optional<qint16> none;
    // Surrounding spaces, leading zeros and a sign are accepted. Empty text, inner or trailing
    // characters, decimals, and anything past -32768..32767 (32768 is one over) give no value.
    const std::vector<std::pair<QString, std::optional<qint16>>> cases = {
        {"0", 0},         {"01", 1},          {" 2 ", 2},   {"-1", -1},    {"+3", 3},
        {"32767", 32767}, {"-32768", -32768}, {"", none},   {" ", none},   {"a", none},
        {"1a", none},     {"1 2", none},      {"-", none},  {"1.0", none}, {"32768", none},
        {"-32769", none}, {"99999999999", none},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(choice::wholeNumber16(text), expected) << '"' << text.toStdString() << '"';
}

TEST(CoreReturnChoiceRules, TheTagCarriesTheCorrectionAsTyped)
{
    // The tag keeps the correction exactly as typed ("01" stays "01"), while `parseTag` turns it
    // into the integer 1.
    EXPECT_EQ(choice::tagText({3, 2007}, QStringLiteral("0")), QStringLiteral("3;2007;0"));
    EXPECT_EQ(choice::tagText({12, 2024}, QStringLiteral("01")), QStringLiteral("12;2024;01"));
    const auto p = choice::parseTag(QStringLiteral("12;2024;01"));
    ASSERT_TRUE(p);
    EXPECT_EQ(std::tie(p->month, p->year, p->corr), std::make_tuple(12, 2024, 1));
    // Each bad tag lacks a field, has an empty field, or has a field that is not a number.
    for (const char *bad : {"", "3;2007", "3;2007;", "x;2007;0", "3;;0", "3;2007;abc"})
        EXPECT_FALSE(choice::parseTag(QString::fromLatin1(bad))) << bad;

    // The not-found message also repeats the correction as typed, with month 3 given by name.
    EXPECT_EQ(choice::notFoundMessage({3, 2007}, QStringLiteral("01")),
              QStringLiteral("Data SPT Masa Maret Tahun 2007 Pembetulan 01 Tidak Ada"));
}

TEST(CoreReturnChoiceRules, TheConfirmationDecidesByTheLatestCorrection)
{
    using D = choice::Decision;
    const QString older = QStringLiteral("SPT Yang Anda Buka Bukan Pembetulan Terakhir\r\n"
                                         "Pembetulan Terakhir Masa Maret 2007 Adalah 2");
    const QString refused = QStringLiteral("SPT Yang Anda Buka Bukan Pembetulan Terakhir,\r\n"
                                           "Anda Tidak Dapat Membuat Pembetulan N + 1 Dari Data Tersebut\r\n"
                                           "Pembetulan Terakhir Masa Maret 2007 Adalah 2");
    struct Case {
        choice::Option option;
        int corr, latest;
        D::Action action;
        bool editable;
        QString notice;
    };
    // Reopening the latest correction is editable with no notice. Reopening an older one opens
    // read-only with a notice naming the latest (2). A new correction is made only from the latest
    // one and is refused from an older one. A correction of 0 counts as latest when the latest is
    // 0.
    const Case cases[] = {
        {choice::Option::Reopen, 2, 2, D::Open, true, {}},
        {choice::Option::Reopen, 0, 0, D::Open, true, {}},
        {choice::Option::Reopen, 1, 2, D::Open, false, older},
        {choice::Option::Reopen, 0, 2, D::Open, false, older},
        {choice::Option::NewCorrection, 2, 2, D::MakeNext, true, {}},
        {choice::Option::NewCorrection, 0, 0, D::MakeNext, true, {}},
        {choice::Option::NewCorrection, 1, 2, D::Refuse, false, refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.option) << " " << c.corr << "/" << c.latest);
        const D d = choice::decide(c.option, {3, 2007, c.corr}, c.latest);
        EXPECT_EQ(d.action, c.action);
        EXPECT_EQ(d.editable, c.editable);
        ASSERT_EQ(d.notice.has_value(), !c.notice.isEmpty());
        if (d.notice) {
            EXPECT_EQ(d.notice->text, c.notice);
            EXPECT_EQ(d.notice->style, mb::Information);
            // This title has a leading space; the `createdNotice` title checked below does not.
            EXPECT_EQ(d.notice->title, QStringLiteral(" KONFIRMASI"));
        }
    }

    // The notice is built from the new correction's own period, here correction 1.
    const Core::Refusal done = choice::createdNotice({3, 2007, 1});
    EXPECT_EQ(done.text, QStringLiteral("Pembetulan 1 SPT Masa Maret 2007 Selesai Dibuat"));
    EXPECT_EQ(done.style, mb::Information);
    EXPECT_EQ(done.title, QStringLiteral("KONFIRMASI"));
}

// ---------------------------------------------------------------- the database

class CoreReturnChoiceTest : public TestSupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fixed clock makes the report date predictable; the copy made without moving it is
        // dated 10/04/2024.
        Platform::Regional::setClock(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    }
    void TearDown() override
    {
        // The clock is set back to an empty `QDateTime` after each test so the fixed time does not
        // carry into other tests.
        Platform::Regional::setClock(QDateTime());
        DatabaseTest::TearDown();
    }
    bool makeNext(int from)
    {
        progress.clear();
        last = choice::makeNextCorrection(con, lib, kNpwp, {kMonth, kYear, from},
                                          [this](int v) { progress.push_back(v); });
        // `value` is true only when the whole correction was made.
        return last.value;
    }
    // What the user is told of the last run: what it handed back (which the
    // window shows); nothing is shown during it.
    QStringList told() const
    {
        // Checked on every call, so any message shown during the run fails the test.
        EXPECT_TRUE((*msgs)->messages().empty()) << (*msgs)->texts().join(QStringLiteral(" | ")).toStdString();
        QStringList texts;
        for (const Platform::Failure &f : last.told)
            texts << f.text;
        return texts;
    }
    Platform::Told<bool> last;
    ClsKOVAQEL lib;
    std::vector<int> progress;
};

TEST_F(CoreReturnChoiceTest, TheChooserFindsAReturnByItsMainSheet)
{
    makeReturn(con, false);
    // Correction 1 of another taxpayer, and correction 2 of the taxpayer
    // with its main sheet only.
    TestSupport::SheetRow().NPWP(kOther).period(kMonth, kYear, 1).insert(con);
    // Correction 2 has a main sheet alone, which is enough for the lookup to find it.
    TestSupport::SheetRow().NPWP(kNpwp).period(kMonth, kYear, 2).insert(con);
    struct Case {
        int month, year;
        const char *corr;
        choice::Lookup expected;
    };
    // "00" is found because the text is read as the number 0. Correction 1 exists only for the
    // other taxpayer. Negative, empty, non-numeric and absent corrections are reported as Missing,
    // not as failures, and so is the next month or year.
    const Case cases[] = {
        {kMonth, kYear, "0", choice::Lookup::Found},   {kMonth, kYear, "00", choice::Lookup::Found},
        {kMonth, kYear, "2", choice::Lookup::Found},   {kMonth, kYear, "1", choice::Lookup::Missing},
        {kMonth, kYear, "-1", choice::Lookup::Missing}, {kMonth, kYear, "", choice::Lookup::Missing},
        {kMonth, kYear, "ab", choice::Lookup::Missing}, {kMonth, kYear, "99", choice::Lookup::Missing},
        {kMonth + 1, kYear, "0", choice::Lookup::Missing}, {kMonth, kYear + 1, "0", choice::Lookup::Missing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(choice::findMainSheet(con, lib, kNpwp, {c.month, c.year}, QString::fromLatin1(c.corr)).value(),
                  c.expected)
            << c.month << "/" << c.year << "/" << c.corr;
    EXPECT_TRUE((*msgs)->messages().empty());

    // A failed query: the library's failure comes back for the window to
    // show, and the chooser hands nothing over.
    con->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK RENAME TO DS_FORM_INDUK_GONE"));
    // The failure comes back in the result and is not shown.
    const Platform::Result<choice::Lookup> failed =
        choice::findMainSheet(con, lib, kNpwp, {kMonth, kYear}, QStringLiteral("0"));
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE((*msgs)->messages().empty());
    EXPECT_EQ(failed.failure().title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(failed.failure().style, mb::Critical);
}

TEST_F(CoreReturnChoiceTest, TheNextCorrectionIsACopyWithTodaysDateAndItsOwnPosting)
{
    makeReturn(con, true);
    const QStringList before = returnRows(con);
    // The clock moves after the return is stored, so the new correction's date differs from the
    // copied one.
    Platform::Regional::setClock(QDateTime(QDate(2024, 4, 20), QTime(14, 0)));

    ASSERT_TRUE(makeNext(0));
    EXPECT_TRUE((*msgs)->messages().empty()) << (*msgs)->texts().join(QStringLiteral(" | ")).toStdString();
    // This is the sequence with the return's invoices; the run without them below reports only 1,
    // 10, 20, 30, 100.
    EXPECT_EQ(progress, (std::vector<int>{1, 10, 20, 30, 35, 40, 45, 55, 60, 70, 75, 85, 90, 95, 100}));

    // Correction 0 stays as it was; correction 1 is its copy with the key
    // renumbered, the report date of today and the sums that correction 1
    // shows: the edited invoice in its new version.
    QStringList main0 = sheetValues(con, 0, QStringLiteral("01"));
    QStringList main1 = sheetValues(con, 1, QStringLiteral("01"));
    ASSERT_EQ(main1.size(), main0.size());
    EXPECT_EQ(main0[TglSPT], kEarlierDate);
    EXPECT_EQ(main0.mid(JmlA11, 3), (QStringList{"300", "30", "330"}));
    EXPECT_EQ(main1.mid(0, 4), (QStringList{"012345678901234", "3", "2024", "1"}));
    EXPECT_EQ(main1[TglSPT], QStringLiteral("20/04/2024"));
    EXPECT_EQ(main1.mid(JmlA11, 3), (QStringList{"350", "35", "385"}));
    EXPECT_EQ(main1.mid(JmlB1, 3), (QStringList{"400", "0", "400"}));
    EXPECT_EQ(main1[Lamp3Ket], QStringLiteral("Surat kuasa khusus"));
    // Fields 0 to 3 are taxpayer, month, year and correction, so index 3 is the renumbered
    // correction. Copying it and the changed sums and date across leaves any remaining difference
    // visible.
    for (int f : {int(JmlA11), int(JmlA12), int(JmlA13), int(TglSPT), 3})
        main0[f] = main1[f];
    EXPECT_EQ(main1, main0);  // nothing else differs
    EXPECT_EQ(sheetValues(con, 1, QStringLiteral("02")).join(';'),
              QStringLiteral("012345678901234;3;2024;1;3500;350;35;0;0;0;3500;350;35"));
    EXPECT_EQ(sheetValues(con, 1, QStringLiteral("03")).join(';'),
              QStringLiteral("012345678901234;3;2024;1;4000;400;0"));

    // The new rows: three sheets and the two notes of the return; every
    // earlier row as it was.
    const QStringList after = returnRows(con);
    QStringList added;
    for (const QString &row : after)
        if (!before.contains(row))
            added << row;
    // Five rows are added: the three sheets and the two notes of correction 1.
    EXPECT_EQ(after.size(), before.size() + 5);
    for (const QString &row : before)
        EXPECT_TRUE(after.contains(row)) << row.toStdString();
    const QStringList expectedNotes = {QStringLiteral("012345678901234|3|2024|1|13|Daftar rincian penyerahan"),
                                       QStringLiteral("012345678901234|3|2024|1|14|Rekening koran")};
    for (const QString &note : expectedNotes)
        EXPECT_TRUE(added.contains(note)) << note.toStdString();
    // Each sheet of correction 1 must appear exactly once among the added rows.
    for (const char *sheet : {"KOVAQEL|01", "KOVALamp1|02", "KOVALamp2|03"}) {
        const QString head = QStringLiteral("012345678901234|") + QString::fromLatin1(sheet)
                             + QStringLiteral("|3|2024|1|132|");
        EXPECT_EQ(std::count_if(added.begin(), added.end(), [&](const QString &r) { return r.startsWith(head); }), 1)
            << sheet;
    }
    for (const QString &row : added) {
        // Every added sheet row carries today's date and ends with two empty fields.
        if (row.contains(QStringLiteral("|132|")))
            EXPECT_TRUE(row.endsWith(QStringLiteral("|20/04/2024||"))) << row.toStdString();
    }
}

TEST_F(CoreReturnChoiceTest, WithoutInvoicesOfItsOwnTheNextCorrectionKeepsTheCopiedSums)
{
    makeReturn(con, false);
    ASSERT_TRUE(makeNext(0));
    EXPECT_EQ(progress, (std::vector<int>{1, 10, 20, 30, 100}));
    QStringList main1 = sheetValues(con, 1, QStringLiteral("01"));
    EXPECT_EQ(main1.mid(JmlA11, 3), (QStringList{"300", "30", "330"}));
    EXPECT_EQ(main1[TglSPT], QStringLiteral("10/04/2024"));

    // And from correction 1 on to 2.
    ASSERT_TRUE(makeNext(1));
    EXPECT_EQ(sheetValues(con, 2, QStringLiteral("01")).mid(0, 4),
              (QStringList{"012345678901234", "3", "2024", "2"}));
    EXPECT_EQ(lib.pGetMaxCorr(con, kNpwp, kMonth, kYear, QStringLiteral("132")), 2);
    EXPECT_TRUE((*msgs)->messages().empty());
}

// A failure at any step of the unit leaves the database as before, is shown
// once, and a second try after the cause is gone succeeds.
TEST_F(CoreReturnChoiceTest, AFailureAnywhereUndoesTheWholeCorrection)
{
    makeReturn(con, true);
    struct Case {
        const char *step;
        QString trigger;
        std::vector<int> progress;
        // A refused change shows the library's message; a refused update shows the description.
        QString message;  // a refused insert shows the library's message, a refused update its description
    };
    const QString kRefusedChange =
        QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !");
    const QString kRefused = QStringLiteral("step refused");
    // The first three steps fail before any progress is reported. The posting fails after 90, so
    // 95 and 100 never arrive.
    const Case cases[] = {
        {"copy of a sheet", QStringLiteral("INSERT ON DS_FORM_INDUK WHEN NEW.JENIS_DOKUMEN = '03'"), {},
         kRefusedChange},
        {"copy of a note", QStringLiteral("INSERT ON Detail_Lampiran WHEN NEW.kode = 14"), {}, kRefusedChange},
        {"report date", QStringLiteral("UPDATE ON DS_FORM_INDUK WHEN NEW.KD_PEMBETULAN_KE = 1"), {}, kRefused},
        {"posting", QStringLiteral("UPDATE ON DS_FORM_INDUK WHEN NEW.JENIS_DOKUMEN = '02'"),
         {1, 10, 20, 30, 35, 40, 45, 55, 60, 70, 75, 85, 90}, kRefused},
    };
    const QStringList before = returnRows(con);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        (*msgs)->clear();
        // Installs a trigger named "step" that refuses the matching change, so each case breaks
        // exactly one step.
        refuse(con, QStringLiteral("step"), c.trigger);
        EXPECT_FALSE(makeNext(0));
        EXPECT_EQ(progress, c.progress);
        // Every row, old or partly copied, must match the state before the run.
        EXPECT_EQ(returnRows(con).join('\n').toStdString(), before.join('\n').toStdString());
        // The failure is handed back once, not repeated per step.
        ASSERT_EQ(told().size(), 1) << told().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(told()[0].contains(c.message)) << told()[0].toStdString();
        EXPECT_FALSE(con->inTransaction());
        // The trigger is dropped so the next case meets only its own refusal.
        con->Execute(QStringLiteral("DROP TRIGGER step"));
    }
    (*msgs)->clear();
    ASSERT_TRUE(makeNext(0));
    EXPECT_TRUE((*msgs)->messages().empty());
    // The failed runs left no correction 1 behind, so this run's correction is the first, with 1
    // as the maximum.
    EXPECT_EQ(lib.pGetMaxCorr(con, kNpwp, kMonth, kYear, QStringLiteral("132")), 1);
}

// Inside a transaction of the caller the unit is a savepoint: a failure
// undoes the correction alone and leaves the caller's work and transaction.
TEST_F(CoreReturnChoiceTest, InsideTheCallersTransactionAFailureUndoesTheCorrectionOnly)
{
    makeReturn(con, true);
    const QStringList before = returnRows(con);
    // The trigger refuses the posting step, the last one.
    refuse(con, QStringLiteral("step"), QStringLiteral("UPDATE ON DS_FORM_INDUK WHEN NEW.JENIS_DOKUMEN = '02'"));
    con->BeginTrans();
    // The caller's own row, for another period, is written inside its transaction before the
    // correction runs.
    con->Execute(QStringLiteral("INSERT INTO Detail_Lampiran VALUES (?, 5, 2024, 0, 1, 'Milik pemanggil')"), {kNpwp});
    EXPECT_FALSE(makeNext(0));
    // The caller's transaction is still open after the failure, so it can be committed.
    EXPECT_TRUE(con->inTransaction());
    con->CommitTrans();
    const QStringList after = returnRows(con);
    // Only the caller's row survives; the correction's partial rows are gone.
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(after.contains(QStringLiteral("012345678901234|5|2024|0|1|Milik pemanggil")));
    EXPECT_EQ(told().size(), 1);
}

}  // namespace
