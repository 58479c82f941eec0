// The numbered attachment texts: the list by number, the number of a new
// text, and the checks and statements of adding and changing a text.

#include "AttachmentTextRows.h"
#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "core/lists/AttachmentTexts.h"

#include <optional>

namespace {

namespace texts = Core::attachmentTexts;
namespace mb = Platform::mb;
using Answer = Platform::Result<texts::Written>;

// What a save came to, as the cases name it: refused, or what was written.
enum class Kind { Stored, Unchanged, NotStored, Refused };  // Refused: a rule or the statement failed
// Collapses a save's Result into one Kind so the cases can compare a single value. A failed Result
// counts as Refused before *a is read, because the Written value exists only when ok(). NotStored
// leaves the switch by break and is returned after it. That return also covers any Written value
// outside the three named cases.
Kind kindOf(const Answer &a)
{
    if (!a.ok())
        return Kind::Refused;
    switch (*a) {
    case texts::Written::Stored: return Kind::Stored;
    case texts::Written::Unchanged: return Kind::Unchanged;
    case texts::Written::NotStored: break;
    }
    return Kind::NotStored;
}

// The limit lies between 32767 and 32768, the greatest value of the qint16 that add and change
// take as kode. Zero is accepted, so only the top end is capped. Every refusal carries the same
// used-up text, the Information style and the INFORMASI title.
TEST(CoreAttachmentTextRules, ANewNumberAbove32767IsRefused)
{
    struct Case {
        qint64 number;
        bool accepted;
    };
    const Case cases[] = {{0, true}, {1, true}, {32766, true}, {32767, true}, {32768, false}, {40000, false}};
    for (const Case &c : cases) {
        const Core::Verdict v = texts::checkNewNumber(c.number);
        EXPECT_EQ(v.ok(), c.accepted) << c.number;
        if (!v.ok()) {
            EXPECT_EQ(v.failure().text, texts::kNumbersUsedUp);
            EXPECT_EQ(v.failure().style, mb::Information);
            EXPECT_EQ(v.failure().title, QStringLiteral("INFORMASI"));
        }
    }
}

// The fixture joins the database base with the row helpers insert, count and stored that the tests
// below use. shown() reads the texts collected in msgs, so a test can end by asserting that the
// functions showed nothing themselves.
class CoreAttachmentTextsTest : public TestSupport::AttachmentTextRows<TestSupport::DatabaseTest> {
protected:
    ClsKOVAQEL lib;
    QStringList shown() { return (*msgs)->texts(); }
};

// An empty table must first give an empty list rather than a failure.
TEST_F(CoreAttachmentTextsTest, TheListIsOrderedByNumber)
{
    const Platform::Result<std::vector<Core::ListRow>> none = texts::rows(con, lib);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->empty());

    // Rows go in as 10, 9, 0, so getting 0, 9, 10 back proves the list sorts by number. It is
    // neither insertion order nor text order, where "10" would come before "9".
    insert(10, QStringLiteral("Sepuluh"));
    insert(9, QStringLiteral("Sembilan; dengan titik koma"));
    insert(0, QStringLiteral("Nol"));
    const Platform::Result<std::vector<Core::ListRow>> rows = texts::rows(con, lib);
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 3u);
    const QStringList kodes = {"0", "9", "10"};
    for (std::size_t i = 0; i < rows->size(); ++i) {
        // The number as text is both the first column and the row's key.
        EXPECT_EQ((*rows)[i].texts.value(0), kodes[static_cast<int>(i)]);
        EXPECT_EQ((*rows)[i].key, kodes[static_cast<int>(i)]);
    }
    // A text holding a semicolon comes back whole in the second column.
    EXPECT_EQ((*rows)[1].texts.value(1), QStringLiteral("Sembilan; dengan titik koma"));
    EXPECT_TRUE(shown().isEmpty());
}

// newNumber is the greatest stored number plus one, or 0 for an empty table. Gaps are not reused:
// with 0, 9 and 3 stored the answer is 10, not 1 or 4.
TEST_F(CoreAttachmentTextsTest, TheNewNumberIsTheGreatestPlusOne)
{
    Platform::Result<std::optional<qint64>> n = texts::newNumber(con, lib);
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(*n, 0);  // an empty table
    insert(0, QStringLiteral("Nol"));
    EXPECT_EQ(texts::newNumber(con, lib).value(), 1);
    insert(9, QStringLiteral("Sembilan"));
    insert(3, QStringLiteral("Tiga"));
    EXPECT_EQ(texts::newNumber(con, lib).value(), 10);
    // With 32767 stored, the proposal leaves the qint16 range of kode, which is why newNumber
    // returns a qint64 optional.
    insert(32767, QStringLiteral("Terakhir"));
    n = texts::newNumber(con, lib);
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(*n, 32768);  // not wrapped: checkNewNumber refuses it
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(CoreAttachmentTextsTest, AFailedReadOfTheGreatestNumberProposesNone)
{
    // Renaming the table makes the read of the greatest number fail. rows() then fails with the
    // same connection title.
    con->Execute(QStringLiteral("ALTER TABLE REF_LAMPKOVAQEL RENAME TO REF_LAMPKOVAQEL_OLD"));
    const Platform::Result<std::optional<qint64>> n = texts::newNumber(con, lib);
    EXPECT_FALSE(n.ok());
    // Nothing is shown here; the failure comes back for the window to show.
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(n.failure().title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(texts::rows(con, lib).failure().title, QStringLiteral("CONNECTION ERRROR"));
}

TEST_F(CoreAttachmentTextsTest, AddingChecksTheTextThenStoresIt)
{
    // Row 0 holds "Faktur Pajak", so the duplicate cases collide with it. "FAKTUR PAJAK" shows
    // that the duplicate comparison ignores letter case.
    insert(0, QStringLiteral("Faktur Pajak"));
    struct Case {
        const char *what;
        std::optional<qint16> kode;
        QString text;
        Kind kind;
        QString message;  // of a refusal
    };
    const QString longest(250, QLatin1Char('x'));
    // The cases run in order against one table: "new" stores number 1, so the later stored cases
    // use 2 and 3. A missing number gives NotStored, not a refusal. A 250-character text and a
    // text with a quote, percent sign, semicolon and dashes must come back exactly as given.
    const std::vector<Case> cases = {
        {"empty", 1, "", Kind::Refused, texts::kEmptyText},
        {"taken", 1, "Faktur Pajak", Kind::Refused, texts::kDuplicate},
        {"taken in other letters", 1, "FAKTUR PAJAK", Kind::Refused, texts::kDuplicate},
        {"no number", std::nullopt, "Tanpa Nomor", Kind::NotStored, ""},
        {"new", 1, "Surat Setoran", Kind::Stored, ""},
        {"250 characters", 2, longest, Kind::Stored, ""},
        {"quote and percent, bound as they are", 3, "A'b %_; --", Kind::Stored, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const long before = count();
        const Answer a = texts::add(con, lib, c.kode, c.text);
        EXPECT_EQ(kindOf(a), c.kind);
        // An empty text is refused with Information style and the INFORMASI title. A duplicate is
        // refused with Critical style and the Konfirmasi title. Both send focus to the text box.
        if (c.kind == Kind::Refused) {
            EXPECT_EQ(a.failure().text, c.message);
            const bool empty = c.message == texts::kEmptyText;
            EXPECT_EQ(a.failure().style, empty ? mb::Information : mb::Critical);
            EXPECT_EQ(a.failure().title, empty ? QStringLiteral("INFORMASI") : QStringLiteral("Konfirmasi"));
            EXPECT_EQ(a.focus(), texts::kTextBox);
        }
        // The row count grows by exactly one only for Stored, so refusals and NotStored must leave
        // the table as it was.
        EXPECT_EQ(count(), before + (c.kind == Kind::Stored ? 1 : 0));
        if (c.kind == Kind::Stored) {
            EXPECT_EQ(stored(*c.kode), c.text);
        }
    }
    EXPECT_TRUE(shown().isEmpty());
}

// The cases share rows 0 and 1 and run in order, so each oldText is the text the previous case
// left. After "its own text in other letters" stores "FAKTUR PAJAK", the next case starts from it.
// Unchanged comes only when the new text equals the old exactly; a change of letter case alone is
// stored. Duplicates are sought in other rows ignoring case: "nota retur" collides with row 1's
// "Nota Retur".
TEST_F(CoreAttachmentTextsTest, ChangingChecksTheTextThenUpdatesIt)
{
    insert(0, QStringLiteral("Faktur Pajak"));
    insert(1, QStringLiteral("Nota Retur"));
    struct Case {
        const char *what;
        std::optional<qint16> kode;
        QString oldText, newText;
        Kind kind;
        QString message;
        QString after;  // the stored text of kode afterwards
    };
    const std::vector<Case> cases = {
        {"empty", 0, "Faktur Pajak", "", Kind::Refused, texts::kEmptyText, "Faktur Pajak"},
        {"another row's text", 0, "Faktur Pajak", "nota retur", Kind::Refused, texts::kDuplicate, "Faktur Pajak"},
        {"its own text", 0, "Faktur Pajak", "Faktur Pajak", Kind::Unchanged, "", "Faktur Pajak"},
        {"its own text in other letters", 0, "Faktur Pajak", "FAKTUR PAJAK", Kind::Stored, "", "FAKTUR PAJAK"},
        {"a new text", 0, "FAKTUR PAJAK", "Dokumen Lain", Kind::Stored, "", "Dokumen Lain"},
        {"nothing loaded", std::nullopt, "", "Teks", Kind::NotStored, "", ""},
        {"a number without a row", 7, "Lama", "Teks Baru", Kind::NotStored, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Answer a = texts::change(con, lib, c.kode, c.oldText, c.newText);
        EXPECT_EQ(kindOf(a), c.kind);
        if (c.kind == Kind::Refused) {
            EXPECT_EQ(a.failure().text, c.message);
            EXPECT_EQ(a.focus(), texts::kTextBox);
        }
        // The stored text is checked only when a number is given and a text is expected. The
        // NotStored cases leave after empty.
        if (c.kode && !c.after.isEmpty()) {
            EXPECT_EQ(stored(*c.kode), c.after);
        }
    }
    // Afterwards row 1 is untouched, no row 7 was created, and the table still holds two rows.
    EXPECT_EQ(stored(1), QStringLiteral("Nota Retur"));
    EXPECT_FALSE(stored(7));
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(shown().isEmpty());
}

// Triggers on both INSERT and UPDATE make every statement abort or be ignored. An abort becomes
// the library's refused-change message with Critical style, the Konfirmasi title and focus -1, not
// the text box. An ignored statement raises no error but writes no row, and must come back
// NotStored, never Stored.
TEST_F(CoreAttachmentTextsTest, AStatementThatStoresNothingIsNotReportedAsStored)
{
    insert(0, QStringLiteral("Faktur Pajak"));
    struct Case {
        const char *what;
        const char *trigger;
        bool libraryMessage;  // the library's refused-change message
    };
    const Case cases[] = {
        {"refused", "SELECT RAISE(ABORT, 'ditolak')", true},
        {"skipped", "SELECT RAISE(IGNORE)", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        (*msgs)->clear();
        // The triggers are created at the start of each case and dropped at its end. This lets the
        // second case reuse the guard_INSERT and guard_UPDATE names.
        for (const char *event : {"INSERT", "UPDATE"})
            con->Execute(QStringLiteral("CREATE TRIGGER guard_%1 BEFORE %1 ON REF_LAMPKOVAQEL BEGIN %2; END")
                             .arg(QLatin1String(event), QLatin1String(c.trigger)));
        const Answer added = texts::add(con, lib, 1, QStringLiteral("Baru"));
        const Answer changed = texts::change(con, lib, 0, QStringLiteral("Faktur Pajak"), QStringLiteral("Ubah"));
        EXPECT_EQ(count(), 1);
        // In both cases the table keeps only row 0 with its first text.
        EXPECT_EQ(stored(0), QStringLiteral("Faktur Pajak"));
        // Nothing is shown here; the failure is what the window tells.
        EXPECT_TRUE(shown().isEmpty());
        for (const Answer *a : {&added, &changed}) {
            if (c.libraryMessage) {
                ASSERT_EQ(kindOf(*a), Kind::Refused);
                EXPECT_EQ(a->failure().text,
                          QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !"));
                EXPECT_EQ(a->failure().style, mb::Critical);
                EXPECT_EQ(a->failure().title, QStringLiteral("Konfirmasi"));
                EXPECT_EQ(a->focus(), -1);
            } else {
                EXPECT_EQ(kindOf(*a), Kind::NotStored);
            }
        }
        for (const char *event : {"INSERT", "UPDATE"})
            con->Execute(QStringLiteral("DROP TRIGGER guard_%1").arg(QLatin1String(event)));
    }
}

TEST_F(CoreAttachmentTextsTest, AStoredTextIsFoundByItsNumber)
{
    insert(4, QStringLiteral("Empat"));
    // find returns the row's kode and keterangan. A number with no row gives an empty optional
    // inside an ok Result, not a failure.
    const Platform::Result<std::optional<texts::Text>> found = texts::find(con, lib, 4);
    ASSERT_TRUE(found.ok() && *found);
    EXPECT_EQ((*found)->kode, 4);
    EXPECT_EQ((*found)->keterangan, QStringLiteral("Empat"));
    const Platform::Result<std::optional<texts::Text>> none = texts::find(con, lib, 5);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(*none);
}

}  // namespace
