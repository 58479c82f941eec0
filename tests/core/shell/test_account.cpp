// The login account: reading it, the login's view of it, changing it.

#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/PasswordHash.h"
#include "core/Statements.h"
#include "core/shell/Account.h"

namespace {

// Fixture whose database starts with one tUSER row, user admin with password admin123, as the
// first test finds.
class CoreAccountTest : public TestSupport::DatabaseTest {
protected:
    ClsKOVAQEL lib;
    // Runs a Latin-1 SQL text on the fixture's connection, with optional bound parameters.
    void set(const char *sql, const Platform::Params &params = {}) { con->Execute(QString::fromLatin1(sql), params); }
};

TEST_F(CoreAccountTest, TheLoginComparesWithTheFirstRowWhenBothValuesArePresent)
{
    const Core::LoginAccount seeded = Core::lookUpLoginAccount(con, lib);
    ASSERT_EQ(seeded.state, Core::LoginAccount::Found);
    EXPECT_EQ(seeded.userName, QStringLiteral("admin"));
    EXPECT_TRUE(Core::passwordMatches(QStringLiteral("admin123"), seeded.password));
    // The comparison is case-sensitive.
    EXPECT_FALSE(Core::passwordMatches(QStringLiteral("Admin123"), seeded.password));

    // A Null password: the row reads, but nobody logs in with it.
    set("UPDATE tUSER SET UPWD = NULL");
    // A row with a Null password still reads, with an empty optional password. The login look-up,
    // however, treats it as Missing.
    const auto nullPassword = Core::readAccount(con, lib);
    ASSERT_TRUE(nullPassword.ok() && nullPassword->has_value());
    EXPECT_EQ((*nullPassword)->userName, QStringLiteral("admin"));
    EXPECT_FALSE((*nullPassword)->password);
    EXPECT_EQ(Core::lookUpLoginAccount(con, lib).state, Core::LoginAccount::Missing);

    set("DELETE FROM tUSER");
    // No row is a successful read of nothing, not a failure.
    const auto none = Core::readAccount(con, lib);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
    EXPECT_EQ(Core::lookUpLoginAccount(con, lib).state, Core::LoginAccount::Missing);
    EXPECT_TRUE((**msgs).messages().empty());

    // A database without the table cannot be read: the look-up says so and
    // shows nothing itself.
    set("DROP TABLE tUSER");
    EXPECT_EQ(Core::lookUpLoginAccount(con, lib).state, Core::LoginAccount::Unreadable);
    // The account window's read hands its failure back, the connection message first.
    const auto unreadable = Core::readAccount(con, lib);
    ASSERT_FALSE(unreadable.ok());
    EXPECT_EQ(unreadable.failure().title, QStringLiteral("CONNECTION ERRROR"));
    // A null connection counts as unreadable as well, with nothing shown.
    EXPECT_EQ(Core::lookUpLoginAccount(nullptr, lib).state, Core::LoginAccount::Unreadable);
    EXPECT_TRUE((**msgs).messages().empty());
}

TEST_F(CoreAccountTest, APasswordStoredInPlainFormIsComparedExactly)
{
    struct Case {
        const char *typed;
        const char *stored;
        bool matches;
    };
    // Plain stored passwords match only exactly: a different case or a trailing blank fails, and
    // an empty typed value matches an empty stored one.
    const Case cases[] = {
        {"rahasia", "rahasia", true},
        {"Rahasia", "rahasia", false},
        {"rahasia ", "rahasia", false},
        {"", "", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Core::passwordMatches(QString::fromLatin1(c.typed), QString::fromLatin1(c.stored)), c.matches)
            << c.typed << " / " << c.stored;
}

TEST_F(CoreAccountTest, ANewPasswordIsStoredHashedAndANewNameAsTyped)
{
    // A password holding a semicolon and a quote must come back intact through the stored hash.
    ASSERT_TRUE(Core::changeAccount(con, lib, Core::AccountPart::Password, QStringLiteral("baru;'x")).ok());
    Core::LoginAccount account = Core::lookUpLoginAccount(con, lib);
    ASSERT_EQ(account.state, Core::LoginAccount::Found);
    EXPECT_NE(account.password, QStringLiteral("baru;'x"));
    EXPECT_TRUE(Platform::PasswordHash::isHashed(account.password));
    EXPECT_TRUE(Core::passwordMatches(QStringLiteral("baru;'x"), account.password));
    EXPECT_FALSE(Core::passwordMatches(QStringLiteral("admin123"), account.password));

    // Changing the name leaves the stored password hash in place, as the match below shows.
    ASSERT_TRUE(Core::changeAccount(con, lib, Core::AccountPart::UserName, QStringLiteral("kasir")).ok());
    account = Core::lookUpLoginAccount(con, lib);
    EXPECT_EQ(account.userName, QStringLiteral("kasir"));
    EXPECT_TRUE(Core::passwordMatches(QStringLiteral("baru;'x"), account.password));
}

TEST_F(CoreAccountTest, AChangeThatCannotBeStoredSaysSo)
{
    set("CREATE TRIGGER refuse_account BEFORE UPDATE ON tUSER BEGIN SELECT RAISE(ABORT, 'refused'); END");
    for (const Core::AccountPart part : {Core::AccountPart::UserName, Core::AccountPart::Password}) {
        const Platform::Outcome changed = Core::changeAccount(con, lib, part, QStringLiteral("baru"));
        ASSERT_FALSE(changed.ok());
        // A refused change: the in-use message is what the window tells.
        EXPECT_EQ(Core::toldOfChange(changed).failure().title, QStringLiteral("Konfirmasi"));
    }
    EXPECT_TRUE((**msgs).messages().empty());
    // After both refusals the original name and password are still stored.
    const Core::LoginAccount account = Core::lookUpLoginAccount(con, lib);
    EXPECT_EQ(account.userName, QStringLiteral("admin"));
    EXPECT_TRUE(Core::passwordMatches(QStringLiteral("admin123"), account.password));
}

}  // namespace
