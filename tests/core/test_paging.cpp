// Paged lists: the page label, the page buttons, the page-size box and the
// rows of a page.

#include "TestSupport.h"

#include "core/Paging.h"

namespace {

TEST(Paging, TheLabelAndThePageButtons)
{
    EXPECT_EQ(Core::pageLabel(Core::kPageLabelBase, 2, 3), QStringLiteral("Halaman :      2  dari  3"));
    EXPECT_EQ(Core::pageLabel(Core::kPageLabelBase, 1, 0), QStringLiteral("Halaman :      "));
    // The page count rounds up: 15 rows at 14 a page give 2 pages, and 0 rows give 0 pages.
    EXPECT_EQ(Core::pageCount(0, 14), 0);
    EXPECT_EQ(Core::pageCount(14, 14), 1);
    EXPECT_EQ(Core::pageCount(15, 14), 2);

    using Core::PageStep;
    struct Case {
        PageStep step;
        long current, count, expected;
    };
    // pageAfter gives 0 when the step cannot move: Previous from page 1, Next from the last page,
    // or any step when there are no pages.
    const Case cases[] = {
        {PageStep::First, 3, 4, 1},    {PageStep::Last, 1, 4, 4},     {PageStep::Previous, 1, 4, 0},
        {PageStep::Previous, 2, 4, 1}, {PageStep::Next, 3, 4, 4},     {PageStep::Next, 4, 4, 0},
        {PageStep::First, 1, 0, 0},    {PageStep::Last, 1, 0, 0},     {PageStep::Next, 1, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Core::pageAfter(c.step, c.current, c.count), c.expected)
            << static_cast<int>(c.step) << " from " << c.current << " of " << c.count;
}

TEST(Paging, ThePageSizeBoxIsReadAsAWholeNumberOrByItsLeadingNumber)
{
    using Core::PageSizeReading;
    struct Case {
        const char *text;
        PageSizeReading reading;
        std::optional<long> size;
    };
    // LeadingNumber skips leading spaces and takes the number in front, ignoring what follows;
    // WholeNumber refuses trailing text. The two readings round halves differently, as marked.
    const Case cases[] = {
        {"25", PageSizeReading::LeadingNumber, 25},
        {" 30 rows", PageSizeReading::LeadingNumber, 30},
        {"12.5", PageSizeReading::LeadingNumber, 12},  // half to even
        {"-3", PageSizeReading::LeadingNumber, -3},
        {"abc", PageSizeReading::LeadingNumber, std::nullopt},
        {"30", PageSizeReading::WholeNumber, 30},
        {" 30 rows", PageSizeReading::WholeNumber, std::nullopt},
        {"12,5", PageSizeReading::WholeNumber, 13},  // the regional decimal comma, half away from zero
    };
    for (const Case &c : cases)
        EXPECT_EQ(Core::requestedPageSize(QString::fromLatin1(c.text), c.reading), c.size) << c.text;
}

TEST(Paging, EnterInThePageSizeBoxTakesAtMostTenThousand)
{
    using Core::PageSizeReading;
    struct Case {
        const char *box;
        PageSizeReading reading;
        const char *after;
        bool refused;
    };
    // An empty box becomes "25"; anything above 10000 becomes "10000" with a refusal. "0" and
    // "abc" are kept as typed and are not refused.
    const Case cases[] = {
        {"", PageSizeReading::WholeNumber, "25", false},
        {"10000", PageSizeReading::WholeNumber, "10000", false},
        {"10001", PageSizeReading::WholeNumber, "10000", true},
        {"99999999999", PageSizeReading::WholeNumber, "10000", true},
        {"0", PageSizeReading::WholeNumber, "0", false},
        {"abc", PageSizeReading::WholeNumber, "abc", false},
        {"", PageSizeReading::LeadingNumber, "25", false},
        {"20000", PageSizeReading::LeadingNumber, "10000", true},
        {"10000", PageSizeReading::LeadingNumber, "10000", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        const Core::PageSizeEntry e = Core::pageSizeOnEnter(QString::fromLatin1(c.box), c.reading);
        EXPECT_EQ(e.text, QString::fromLatin1(c.after));
        // The refusal is an Outcome: ok means there is no message to show.
        ASSERT_EQ(!e.refusal.ok(), c.refused);
        if (c.refused) {
            EXPECT_EQ(e.refusal.failure().text, QStringLiteral("Maksimum View Data Sebanyak 10000"));
            EXPECT_EQ(e.refusal.failure().style, Platform::mb::Information);
            EXPECT_EQ(e.refusal.failure().title, QStringLiteral("KONFIRMASI"));
        }
    }
}

class PagingTest : public TestSupport::DatabaseTest {};

TEST_F(PagingTest, APageHoldsItsRowsNumberedAcrossPagesAndReadFieldByField)
{
    con->Execute(QStringLiteral("CREATE TABLE t (k TEXT, name TEXT)"));
    // Only row 15 has a name, "a;b", so the semicolon must survive inside one field; the other
    // rows have an empty name.
    for (int i = 1; i <= 15; ++i)
        con->Execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"),
                     {QString::number(i), i == 15 ? QStringLiteral("a;b") : QString()});
    Platform::RecordsetPtr rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT k, name FROM t ORDER BY rowid"), con);
    // The first text is the row's position in the whole record set and the key is column k, so a
    // page can be checked for both the numbering and the field reads.
    const Core::RowMaker make = [](Platform::Recordset &r, long position) {
        return Core::ListRow{{QString::number(position), Core::fieldText(r, 1)}, Core::fieldText(r, 0)};
    };
    const std::vector<Core::ListRow> first = Core::pageRows(*rs, 1, 14, make);
    ASSERT_EQ(first.size(), 14u);
    EXPECT_EQ(first.front().texts, (QStringList{QStringLiteral("1"), QString()}));
    // The 14th row's key is "14", which proves the page held rows 1 through 14 in order.
    EXPECT_EQ(first.back().key, QStringLiteral("14"));
    const std::vector<Core::ListRow> second = Core::pageRows(*rs, 2, 14, make);
    ASSERT_EQ(second.size(), 1u);
    // The second page's only row carries position 15, not 1, so numbering continues across pages.
    EXPECT_EQ(second[0].texts, (QStringList{QStringLiteral("15"), QStringLiteral("a;b")}));
    // A page past the last one is empty rather than a failure.
    EXPECT_TRUE(Core::pageRows(*rs, 3, 14, make).empty());

    con->Execute(QStringLiteral("DELETE FROM t"));
    // Requery picks up the delete; an empty record set gives an empty first page.
    rs->Requery();
    EXPECT_TRUE(Core::pageRows(*rs, 1, 14, make).empty());
}

}  // namespace
