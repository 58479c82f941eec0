/*
 * Reads the single login account from tUSER, checks a login against it and changes its fields.
 * lookUpLoginAccount turns the read into a state that checkLogin tests in a fixed order:
 * unreadable, then user name, then password. changeAccount writes one column at a time, hashing a
 * password before it is stored.
 */
#include "core/shell/Account.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/LibSupport.h"
#include "Platform/DataAccess.h"
#include "Platform/MessageService.h"
#include "Platform/PasswordHash.h"
#include "core/Statements.h"

namespace Core {

namespace {

std::optional<QString> textOrNothing(const Platform::Value &v)
{
    // A Null column becomes nullopt, which stays distinct from an empty text.
    if (Platform::isNull(v))
        return std::nullopt;
    return v.toString();
}

}  // namespace

Platform::Result<std::optional<Account>> readAccount(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    // There is no ordering, so "first" is whichever row the database returns first.
    const Platform::Result<std::optional<Row>> row =
        Statements(con, lib).firstRow(QStringLiteral("SELECT UNAME, UPWD FROM tUSER"));
    if (!row.ok())
        return row.outcome();
    if (!row->has_value())
        return std::optional<Account>();
    Account account;
    account.userName = textOrNothing((**row)[0]);
    account.password = textOrNothing((**row)[1]);
    return std::optional<Account>(account);
}

LoginAccount lookUpLoginAccount(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    LoginAccount out;
    const Platform::Result<std::optional<Account>> read = readAccount(con, lib);
    // The failure itself is dropped; only the Unreadable state reaches the login.
    if (!read.ok()) {
        out.state = LoginAccount::Unreadable;
        return out;
    }
    if (!read->has_value() || !(*read)->userName || !(*read)->password)
        return out;
    out.state = LoginAccount::Found;
    out.userName = *(*read)->userName;
    out.password = *(*read)->password;
    return out;
}

Refusal databaseUnreadable()
{
    // The last value, -1, is neither UserBox nor PasswordBox.
    return {LibSupport::kConnectionFailed, Platform::mb::Critical, LibSupport::kConnectionTitle, -1};
}

bool passwordMatches(const QString &typed, const QString &stored)
{
    return Platform::PasswordHash::verify(typed, stored);
}

Verdict checkLogin(const LoginAccount &account, const QString &userName, const QString &password)
{
    if (account.state == LoginAccount::Unreadable)
        return databaseUnreadable();
    // Without an account nobody logs in.
    if (account.state != LoginAccount::Found || userName != account.userName)
        return Refusal{kWrongUser, Platform::mb::Information, QStringLiteral("Konfirmasi"), UserBox};
    if (!passwordMatches(password, account.password))
        return Refusal{kWrongPassword, Platform::mb::Information, QStringLiteral("Konfirmasi"), PasswordBox};
    return {};
}

Platform::Outcome changeAccount(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, AccountPart part,
                                const QString &newValue)
{
    const Statements db(con, lib);
    if (part == AccountPart::UserName)
        return db.execute(QStringLiteral("UPDATE tUSER SET UNAME = ?"), {newValue}).outcome();
    QString stored;
    try {
        stored = Platform::PasswordHash::make(newValue);
    } catch (const std::exception &e) {
        return Platform::Outcome::of(e);  // no stored form could be made: nothing is written
    }
    return db.execute(QStringLiteral("UPDATE tUSER SET UPWD = ?"), {stored}).outcome();
}

}  // namespace Core
