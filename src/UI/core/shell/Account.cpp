/*
 * Reads and changes the login account kept in tUSER. readAccount goes through the library and
 * gives nothing on any failure or an empty table. lookUpLoginAccount opens the table directly and
 * tells an incomplete account apart from one that could not be read. Passwords go through
 * PasswordHash: changeAccount stores the hashed form, and passwordMatches checks typed text
 * against it.
 */
#include "UI/core/shell/Account.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/LibSupport.h"
#include "Platform/MessageService.h"
#include "Platform/DataAccess.h"
#include "Platform/PasswordHash.h"

namespace Core {

namespace {

std::optional<QString> textOrNothing(const Platform::Value &v)
{
    // A null column stays absent instead of becoming empty text.
    if (Platform::isNull(v))
        return std::nullopt;
    return v.toString();
}

}  // namespace

std::optional<Account> readAccount(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    try {
        Platform::RecordsetPtr rs = lib.getRecordset(con, QStringLiteral("select * from tUSER"));
        // A missing or unopened set and an empty table all give nothing. Only the first row is
        // read.
        if (!rs || !rs->isOpen() || rs->RecordCount() <= 0)
            return std::nullopt;
        rs->MoveFirst();
        Account account;
        account.userName = textOrNothing(rs->Fields(QStringLiteral("UNAME")).value());
        account.password = textOrNothing(rs->Fields(QStringLiteral("UPWD")).value());
        rs->Close();
        return account;
    } catch (...) {
        return std::nullopt;
    }
}

LoginAccount lookUpLoginAccount(const Platform::ConnectionPtr &con)
{
    LoginAccount out;
    try {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("select * from tUSER"), con);
        // out keeps its default state for an empty table, and for a null name or password.
        if (rs->RecordCount() <= 0)
            return out;
        rs->MoveFirst();
        const Platform::Value name = rs->Fields(QStringLiteral("UNAME")).value();
        const Platform::Value password = rs->Fields(QStringLiteral("UPWD")).value();
        rs->Close();
        if (Platform::isNull(name) || Platform::isNull(password))
            return out;
        out.state = LoginAccount::Found;
        out.userName = name.toString();
        out.password = password.toString();
    } catch (...) {
        // Any exception, including one from Open, marks the account unreadable rather than absent.
        out.state = LoginAccount::Unreadable;
    }
    return out;
}

Refusal databaseUnreadable()
{
    return {LibSupport::kConnectionFailed, Platform::mb::Critical, LibSupport::kConnectionTitle, -1};
}

bool passwordMatches(const QString &typed, const QString &stored)
{
    return Platform::PasswordHash::verify(typed, stored);
}

bool changeAccount(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, AccountPart part, const QString &newValue)
{
    try {
        // Neither update has a WHERE clause, so each one changes every row of tUSER.
        if (part == AccountPart::UserName)
            return lib.exeQuery(con, QStringLiteral("UPDATE tUSER SET UNAME = ?"), {newValue});
        return lib.exeQuery(con, QStringLiteral("UPDATE tUSER SET UPWD = ?"), {Platform::PasswordHash::make(newValue)});
    } catch (...) {
        // An exception, for instance while making the hash, reports false.
        return false;  // no stored form could be made: nothing is written
    }
}

}  // namespace Core
