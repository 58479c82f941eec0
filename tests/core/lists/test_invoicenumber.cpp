// The running invoice serial: the next serial, the number box's two forms,
// the check of a number to store, and reading and writing it.

#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "core/lists/InvoiceNumber.h"

namespace {

namespace number = Core::invoiceNumber;
namespace mb = Platform::mb;
using Saved = Platform::Result<std::optional<QString>>;

// Tests Core::invoiceNumber in two ways: the rule tests feed tables of text to nextAfter,
// forEditing, forShowing and check, and the fixture tests go through read, next and save on a test
// database that holds SETTING_FAKTUR. Each database call takes the fixture's connection and a
// ClsKOVAQEL object. A failure comes back as a value inside a Result or a Verdict. Each database
// test also checks that the scripted message list stayed empty, which shows that nothing was
// displayed on the way.
TEST(CoreInvoiceNumberRules, TheNextSerialIsTheStoredOnePlusOne)
{
    struct Case {
        const char *stored;
        const char *next;
    };
    // The next serial is padded to eight digits when it fits, so "100" gives "00000101", while
    // "99999999" gives the nine-digit "100000000". Surrounding spaces are trimmed before the
    // count. Empty text, a letter, a sign and 2147483647 all give an empty result.
    const Case cases[] = {
        {"00000041", "00000042"}, {"00000000", "00000001"}, {"99999999", "100000000"}, {"100", "00000101"},
        {"00000100", "00000101"}, {" 00000007 ", "00000008"}, {"", ""}, {"0000004A", ""}, {"-1", ""},
        {"2147483647", ""},
    };
    // Streaming c.stored after the expectation names the failing case in the test output.
    for (const Case &c : cases)
        EXPECT_EQ(number::nextAfter(QString::fromLatin1(c.stored)), QString::fromLatin1(c.next)) << c.stored;
}

TEST(CoreInvoiceNumberRules, TheBoxDropsItsLeadingZerosWhileEditedAndTakesThemBackAfter)
{
    struct Case {
        const char *text, *editing, *showing;
    };
    // While editing, leading zeros are dropped but an all-zero number keeps a single "0". For
    // showing, text of up to eight digits is padded back to eight, and empty text shows as
    // "00000000". Nine digits, or any text with a letter, comes back unchanged in both forms.
    const Case cases[] = {
        {"00001234", "1234", "00001234"}, {"00000000", "0", "00000000"}, {"1234", "1234", "00001234"},
        {"0", "0", "00000000"},           {"", "", "00000000"},          {"12345678", "12345678", "12345678"},
        {"123456789", "123456789", "123456789"}, {"12A", "12A", "12A"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(number::forEditing(QString::fromLatin1(c.text)), QString::fromLatin1(c.editing)) << c.text;
        EXPECT_EQ(number::forShowing(QString::fromLatin1(c.text)), QString::fromLatin1(c.showing)) << c.text;
    }
}

TEST(CoreInvoiceNumberRules, ANumberToStoreIsOneToEightDigits)
{
    struct Case {
        const char *text;
        bool accepted;
    };
    // Empty text and one to eight plain digits are accepted. Nine digits, a letter, a leading
    // space, a sign or a decimal point are refused.
    const Case cases[] = {
        {"", true},          {"0", true},   {"1234", true}, {"00001234", true}, {"99999999", true},
        {"123456789", false}, {"12A", false}, {" 12", false}, {"-1", false},      {"1.5", false},
    };
    for (const Case &c : cases) {
        const Core::Verdict v = number::check(QString::fromLatin1(c.text));
        EXPECT_EQ(v.ok(), c.accepted) << c.text;
        // Every refusal carries the same text, Information style, "INFORMASI" title and the number
        // box as focus, so the window can show it and move the cursor there.
        if (!v.ok()) {
            EXPECT_EQ(v.failure().text, number::kNotANumber);
            EXPECT_EQ(v.failure().style, mb::Information);
            EXPECT_EQ(v.failure().title, QStringLiteral("INFORMASI"));
            EXPECT_EQ(v.failure().focus, number::kNumberBox);
        }
    }
}

class CoreInvoiceNumberTest : public TestSupport::DatabaseTest {
protected:
    ClsKOVAQEL lib;
    QString stored()
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT NoFktr FROM SETTING_FAKTUR WHERE Kd_Form = 'F907105'"), con);
        // The RecordCount guard keeps Fields(0) from being read on an empty record set.
        return rs->RecordCount() > 0 ? rs->Fields(0).toString() : QStringLiteral("<none>");
    }
    // The texts the scripted message box has collected. An empty list means nothing was shown.
    QStringList shown() { return (*msgs)->texts(); }
};

// The fresh test database starts with one row whose number is "00000000".
TEST_F(CoreInvoiceNumberTest, TheFirstRowIsReadAndTheNextSerialFollowsIt)
{
    Platform::Result<std::optional<QString>> s = number::read(con, lib);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(*s, QStringLiteral("00000000"));
    EXPECT_EQ(number::next(con, lib).value(), QStringLiteral("00000001"));

    // The UPDATE has no WHERE, so every row gets the new value and it does not matter which row
    // read picks up.
    con->Execute(QStringLiteral("UPDATE SETTING_FAKTUR SET NoFktr = '00000100'"));
    EXPECT_EQ(number::next(con, lib).value(), QStringLiteral("00000101"));
    // A NULL number reads as an empty QString inside the optional, and next then gives an empty
    // serial instead of failing.
    con->Execute(QStringLiteral("UPDATE SETTING_FAKTUR SET NoFktr = NULL"));
    EXPECT_EQ(number::read(con, lib).value(), QString());  // a Null number
    EXPECT_EQ(number::next(con, lib).value(), QString());

    // With no row at all the optional itself is empty, which is how a missing row differs from a
    // NULL number. The read still counts as ok.
    con->Execute(QStringLiteral("DELETE FROM SETTING_FAKTUR"));
    s = number::read(con, lib);
    ASSERT_TRUE(s.ok());
    EXPECT_FALSE(s->has_value());
    EXPECT_EQ(number::next(con, lib).value(), QString());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(CoreInvoiceNumberTest, ATableThatCannotBeReadGivesNoSerial)
{
    // Dropping the table makes read fail, and next fails with the same library failure.
    con->Execute(QStringLiteral("DROP TABLE SETTING_FAKTUR"));
    const Platform::Result<std::optional<QString>> stored = number::read(con, lib);
    EXPECT_FALSE(stored.ok());
    const Platform::Result<QString> serial = number::next(con, lib);
    ASSERT_FALSE(serial.ok());
    // Nothing is shown here; each read hands the library's failure back.
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(stored.failure().title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(serial.failure().title, QStringLiteral("CONNECTION ERRROR"));
}

// The cases run in order on the same row, so a refused case expects whatever the last accepted
// case left, here "99999999".
TEST_F(CoreInvoiceNumberTest, SavingStoresEightDigits)
{
    struct Case {
        const char *text;
        bool stored;  // else refused
        const char *after;
    };
    const Case cases[] = {
        {"1234", true, "00001234"}, {"", true, "00000000"},
        {"00000100", true, "00000100"}, {"99999999", true, "99999999"},
        {"123456789", false, "99999999"}, {"12A", false, "99999999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // On success the value is the text as stored: "1234" gives "00001234", and empty text
        // gives "00000000".
        const Saved a = number::save(con, lib, QString::fromLatin1(c.text));
        EXPECT_EQ(a.ok(), c.stored);
        if (c.stored) {
            EXPECT_EQ(a.value(), QString::fromLatin1(c.after));
        } else {
            EXPECT_EQ(a.failure().text, number::kNotANumber);
            EXPECT_EQ(a.focus(), number::kNumberBox);
        }
        // This checks the row itself, not just the returned value.
        EXPECT_EQ(stored(), QString::fromLatin1(c.after));
    }
    EXPECT_TRUE(shown().isEmpty());
}

// The trigger aborts every UPDATE, so the write fails in the database after the number has already
// passed the check.
TEST_F(CoreInvoiceNumberTest, AWriteThatStoresNothingIsNotReportedAsStored)
{
    con->Execute(QStringLiteral(
        "CREATE TRIGGER guard BEFORE UPDATE ON SETTING_FAKTUR BEGIN SELECT RAISE(ABORT, 'ditolak'); END"));
    const Saved refused = number::save(con, lib, QStringLiteral("5"));
    // Nothing is shown here; the failure is what the window tells.
    EXPECT_TRUE(shown().isEmpty());
    ASSERT_FALSE(refused.ok());
    // A database refusal becomes this fixed Critical message titled "Konfirmasi", with focus -1
    // because no box is at fault.
    EXPECT_EQ(refused.failure().text,
              QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !"));
    EXPECT_EQ(refused.failure().style, mb::Critical);
    EXPECT_EQ(refused.failure().title, QStringLiteral("Konfirmasi"));
    EXPECT_EQ(refused.focus(), -1);
    // The aborted update leaves the earlier value in place.
    EXPECT_EQ(stored(), QStringLiteral("00000000"));

    // Without the row of key "F907105" the update changes nothing.
    (*msgs)->clear();
    // The trigger is dropped first so that the next save fails only for lack of a matching row.
    con->Execute(QStringLiteral("DROP TRIGGER guard"));
    // No row keeps key F907105, so save's update matches nothing. It reports ok with an empty
    // optional instead of a stored value.
    con->Execute(QStringLiteral("UPDATE SETTING_FAKTUR SET Kd_Form = 'LAIN'"));
    const Saved none = number::save(con, lib, QStringLiteral("5"));
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
    EXPECT_TRUE(shown().isEmpty());
    // Read still finds "00000000" even though save found no row: read takes the first row whatever
    // its key, while save writes only the row of key F907105.
    EXPECT_EQ(number::read(con, lib).value(), QStringLiteral("00000000"));
}

}  // namespace
