// The replaced-document checks of a replacement: in a correction against the
// earlier versions of the period and the returns on file, in correction 0
// against the tax month and every row that carries the replaced number.

#include "EntryTestSupport.h"

#include "core/entry/EntryChecks.h"

#include <functional>

namespace {

namespace ce = Core::entry;
namespace mb = Platform::mb;
using namespace EntryTest;

// This is the connection's text for a read on a dropped table. The failed-read cases expect it as
// the second message, after kConnectionFailed.
const QString kClosed = QStringLiteral("Operation is not allowed when the object is closed.");
// This is the serial that the base replacement names. The correction-0 message shows it in full as
// 010.000-07.00000001.
const QString kNumber = QStringLiteral("0700000001");

// One scenario: rows put on file, a change to the base values, the single expected message, and
// the expected focus field. An empty message means the check passes; -1 means no focus.
struct Case {
    const char *what;
    std::vector<Faktur> rows;
    std::function<void(ce::EntryValues &)> change;
    QString message;  // empty: the replacement passes
    int focus = -1;
};

class ReplacedTest : public EntryDatabaseTest {
protected:
    // Returns are on file for 4/2007 correction 0, 5/2007 correction 0 and 5/2007 correction 1. A
    // replacement dated inside these periods is refused.
    void SetUp() override
    {
        EntryDatabaseTest::SetUp();
        addReturn(4, 2007, 0);
        addReturn(5, 2007, 0);
        addReturn(5, 2007, 1);
    }
    // Runs each case on `base` changed by it, with its rows on file.
    void check(const std::vector<Case> &cases, const ce::EntryValues &base)
    {
        // Every case clears DAT_FAKTUR and the message log, so no earlier case's rows or answers
        // can count.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
            for (const Faktur &f : c.rows)
                add(f);
            messages().clear();
            ce::EntryValues v = base;
            if (c.change)
                c.change(v);
            // The check reports its findings in told rather than showing them. The shown-message
            // log stays empty whenever no question is asked.
            const ce::Validation r = ce::checkReplacedDocument(con, lib, v, asked);
            EXPECT_EQ(r.passed, c.message.isEmpty());
            EXPECT_EQ(r.focus, c.focus);
            EXPECT_TRUE(messages().messages().empty());
            EXPECT_EQ(texts(r.told), c.message.isEmpty() ? QStringList() : QStringList{c.message});
            // Every finding is a Critical box with the confirmation title.
            for (const Platform::Failure &m : r.told) {
                EXPECT_EQ(m.style, mb::Critical);
                EXPECT_EQ(m.title, ce::kKonfirmasi);
            }
        }
    }
};

TEST_F(ReplacedTest, InACorrectionTheReplacedInvoiceAndTheReturnsOnFile)
{
    // dated builds a change that moves the invoice date to the 10th of the given month.
    const auto dated = [](int y, int m) { return [=](ce::EntryValues &v) { v.invoiceDate = QDate(y, m, 10); }; };
    // edited turns the values into an edit of the kind-5 row 0000700000009, loaded with the given
    // replaced number. When that number is the one being replaced now, a supersede mark left by
    // this replacement's own save does not block it.
    const auto edited = [](const char *loaded) {
        return [=](ce::EntryValues &v) {
            v.keyInput = QStringLiteral("0000700000009;5;") + kPartner;
            v.loadedReplaced = QLatin1String(loaded);
        };
    };
    // treated switches to replacing the treated document DOK-9 instead of a standard invoice.
    const auto treated = [](ce::EntryValues &v) {
        v.replacedIndex = ce::ReplacedTreated;
        v.replacedClip = v.replacedShown = QStringLiteral("DOK-9");
    };
    const Faktur active{kNumber};
    // The base is dated 10 June 2007. A May date is refused, naming correction 1 of month 5. An
    // April date names month 5 alone. A 2006 date names only the year 2007. A 2008 date passes,
    // being after every return.
    const std::vector<Case> cases = {
        {"after the latest return", {active}, {}, QString()},
        {"in the month of the latest correction", {active}, dated(2007, 5),
         ce::msg::kReturnExists + "masa 5 tahun 2007 pembetulan 1 sudah ada", ce::InvoiceDate},
        {"before the latest month", {active}, dated(2007, 4), ce::msg::kReturnExists + "masa 5 tahun 2007 sudah ada",
         ce::InvoiceDate},
        {"before the latest year", {active}, dated(2006, 12), ce::msg::kReturnExists + "tahun 2007 sudah ada", ce::InvoiceDate},
        {"a later year than the latest return", {active}, dated(2008, 3), QString()},
        {"recorded in another month", {{kNumber, 1, 4}}, {}, ce::msg::kNotRecorded, ce::ReplacedNumber},
        {"recorded only in this correction", {{kNumber, 1, 5, 2007, 1}}, {}, ce::msg::kNotRecorded, ce::ReplacedNumber},
        {"another branch", {{kNumber, 1, 5, 2007, 0, 0, kPartner, "001"}}, {}, ce::msg::kNotRecorded, ce::ReplacedNumber},
        {"superseded", {{kNumber, 1, 5, 2007, 0, 1}}, {}, ce::msg::kSuperseded, ce::ReplacedNumber},
        // Its latest earlier version decides.
        {"superseded by its active version of correction 1", {{kNumber, 1, 5, 2007, 0, 1}, {kNumber, 1, 5, 2007, 1}},
         [](ce::EntryValues &v) { v.period.corr = 2; }, QString()},
        {"active, its latest version superseded", {{kNumber, 1, 5, 2007, 0}, {kNumber, 1, 5, 2007, 1, 1}},
         [](ce::EntryValues &v) { v.period.corr = 2; }, ce::msg::kSuperseded, ce::ReplacedNumber},
        // This replacement's own save superseded it.
        {"an edit keeping its replaced number", {{kNumber, 1, 5, 2007, 0, 1}}, edited("0100000700000001"), QString()},
        {"an edit to another replaced number", {{kNumber, 1, 5, 2007, 0, 1}}, edited("0100000700000002"),
         ce::msg::kSuperseded, ce::ReplacedNumber},
        {"a superseded document, new entry", {{"DOK-9", 3, 5, 2007, 0, 1}}, treated, ce::msg::kSuperseded, ce::ReplacedNumber},
        {"a superseded document, edit", {{"DOK-9", 3, 5, 2007, 0, 1}},
         [&](ce::EntryValues &v) { treated(v); v.keyInput = QStringLiteral("DOK-10;52;") + kPartner; }, QString()},
        {"a superseded document already on the open row", {{"DOK-9", 3, 5, 2007, 0, 1}},
         [&](ce::EntryValues &v) { treated(v); v.openRowReplaced = QStringLiteral("DOK-9"); }, QString()},
        {"a document by its number", {{"DOK-9", 3}}, treated, QString()},
        {"no kind chosen", {active}, [](ce::EntryValues &v) { v.replacedIndex = ce::ReplacedNone; },
         ce::msg::kChooseKind, ce::ReplacedKind},
    };
    // The base replacement is for 5/2007 in correction 1, so the returns from SetUp stand before
    // and at its own period.
    check(cases, replacement(5, 2007, 1, QDate(2007, 6, 10)));
}

TEST_F(ReplacedTest, AnotherCounterpartyIsAskedFor)
{
    // The replaced invoice is on file under kOtherPartner, so the check must ask before going on.
    add({kNumber, 1, 5, 2007, 0, 0, kOtherPartner});
    const ce::EntryValues v = replacement(5, 2007, 1, QDate(2007, 6, 10));
    struct Case {
        int answer;
        QDate date;
        bool passes;
        int focus;
        int count;  // messages
    };
    // Yes with a June date passes with only the question. Yes with an April date goes on and is
    // refused on the returns. No stops at once and focuses the counterparty number.
    const Case cases[] = {
        {mb::Yes, QDate(2007, 6, 10), true, -1, 1},
        {mb::Yes, QDate(2007, 4, 10), false, ce::InvoiceDate, 2},  // Yes goes on to the returns on file
        {mb::No, QDate(2007, 6, 10), false, ce::PartnerNumber, 1},
    };
    for (const Case &c : cases) {
        messages().clear();
        messages().answer(c.answer);
        ce::EntryValues w = v;
        w.invoiceDate = c.date;
        const ce::Validation r = ce::checkReplacedDocument(con, lib, w, asked);
        EXPECT_EQ(r.passed, c.passes);
        EXPECT_EQ(r.focus, c.focus);
        // The question is asked; what follows it is told.
        ASSERT_EQ(messages().messages().size(), 1u);
        EXPECT_EQ(r.told.size() + 1, size_t(c.count));
        const Platform::ScriptedMessages::Message &q = messages().messages().front();
        EXPECT_EQ(q.text, ce::msg::kPartnerQuestion);
        EXPECT_EQ(q.style, mb::YesNo | mb::Question);
        EXPECT_EQ(q.title, ce::kKonfirmasi);
    }
}

TEST_F(ReplacedTest, InCorrection0TheTaxMonthAndEveryRowWithTheNumber)
{
    // The correction-0 messages are built from these pieces, with a month name or a year between
    // them.
    const QString taken = QStringLiteral("No seri faktur yang diganti sudah pernah direkam di ");
    const QString tooLate = QStringLiteral(", sehingga sudah tidak bisa diganti");
    const QString elsewhere =
        QStringLiteral("Untuk mengganti faktur pajak : 010.000-07.00000001\r\nanda harus melakukannya di masa ");
    // For the cases with no row, dated sets the date to the 1st of a 2007 month and sets the KPS
    // flag.
    const auto dated = [](int m, bool kps) {
        return [=](ce::EntryValues &v) { v.invoiceDate = QDate(2007, m, 1); v.kps = kps; };
    };
    // The base is 3/2007 correction 0, dated 10 March. A row with the number in March or later is
    // refused as already recorded there. A row in an earlier period is refused as belonging to
    // that period. Without rows, the date rules apply: February fails for non-KPS and passes for
    // KPS, while April fails for both.
    const std::vector<Case> cases = {
        {"no row", {}, {}, QString()},
        {"rows of other numbers", {{"0700000002", 1, 3}, {kNumber, 1, 3, 2007, 0, 0, kPartner, "000", "020"}}, {},
         QString()},
        {"a later year", {{kNumber, 1, 1, 2008}}, {}, taken + "tahun : 2008" + tooLate, ce::ReplacedNumber},
        {"the tax month", {{kNumber, 1, 3}}, {}, taken + "masa : Maret 2007" + tooLate, ce::ReplacedNumber},
        {"a later month", {{kNumber, 1, 5}}, {}, taken + "masa : Mei 2007" + tooLate, ce::ReplacedNumber},
        // Whatever its kind, version or mark.
        {"an earlier month", {{kNumber, 41, 1, 2007, 2, 1}}, {}, elsewhere + "Januari 2007", ce::ReplacedNumber},
        {"an earlier year, a later month", {{kNumber, 1, 11, 2006}}, {}, elsewhere + "November 2006",
         ce::ReplacedNumber},
        {"the newest row decides", {{kNumber, 1, 1}, {kNumber, 1, 2, 2008}, {kNumber, 1, 12, 2006}}, {},
         taken + "tahun : 2008" + tooLate, ce::ReplacedNumber},
        {"no kind chosen: the number whole", {{"DOK-7", 3, 2}},
         [](ce::EntryValues &v) {
             // With no kind chosen, the number is taken as typed rather than formatted as a
             // standard invoice number.
             v.replacedIndex = ce::ReplacedNone;
             v.replacedClip = v.replacedShown = QStringLiteral("DOK-7");
         },
         "Untuk mengganti faktur pajak : DOK-7\r\nanda harus melakukannya di masa Februari 2007", ce::ReplacedNumber},
        {"Non KPS, an earlier month", {}, dated(2, false), ce::msg::kInvoiceDateInvalid, ce::InvoiceDate},
        {"KPS, an earlier month", {}, dated(2, true), QString()},
        {"KPS, a later month", {}, dated(4, true), ce::msg::kInvoiceDateInvalid, ce::InvoiceDate},
    };
    // Here the newest matching row decides, so 2/2008 wins over 1/2007 and 12/2006.
    check(cases, replacement(3, 2007, 0, QDate(2007, 3, 10)));
}

TEST_F(ReplacedTest, AFailedReadNeverLetsTheReplacementThrough)
{
    struct Case {
        const char *table;
        int corr;
        QStringList texts;
        int focus;
    };
    // A dropped DS_FORM_INDUK fails the returns check and focuses the date. A dropped DAT_FAKTUR
    // in a correction also yields kNotRecorded after the read failure. In correction 0 it ends at
    // the read failure.
    const Case cases[] = {
        {"DS_FORM_INDUK", 1, {kConnectionFailed, kClosed}, ce::InvoiceDate},
        {"DAT_FAKTUR", 1, {kConnectionFailed, kClosed, ce::msg::kNotRecorded}, ce::ReplacedNumber},
        {"DAT_FAKTUR", 0, {kConnectionFailed, kClosed}, ce::ReplacedNumber},
    };
    // One row is on file, so only the dropped table can make these cases fail.
    add({kNumber});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        // The drop runs inside a transaction that is rolled back at the end of the case, so every
        // case starts with both tables present.
        con->BeginTrans();
        con->Execute(QStringLiteral("DROP TABLE ") + QLatin1String(c.table));
        messages().clear();
        const ce::EntryValues v = c.corr ? replacement(5, 2007, 1, QDate(2007, 6, 10))
                                         : replacement(3, 2007, 0, QDate(2007, 3, 10));
        const ce::Validation r = ce::checkReplacedDocument(con, lib, v, asked);
        EXPECT_FALSE(r.passed);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_TRUE(messages().messages().empty());
        EXPECT_EQ(texts(r.told), c.texts);
        // The second message is the connection's own text, shown as a plain OK box without a
        // title.
        ASSERT_GE(r.told.size(), 2u);
        EXPECT_EQ(r.told[1].style, mb::OKOnly);
        EXPECT_EQ(r.told[1].title, QString());
        con->RollbackTrans();
    }
}

}  // namespace
