#pragma once

// The login account: the first row of tUSER. Read each time it is needed (a
// login compares with the account of the database connected now), changed
// field by field; a new password is stored in its salted, hashed form.

#include "Platform/DataAccessFwd.h"
#include "Platform/Outcome.h"
#include "core/Refusal.h"

#include <QString>

#include <optional>

class ClsKOVAQEL;

namespace Core {

struct Account {
    std::optional<QString> userName;  // UNAME; empty when Null
    std::optional<QString> password;  // UPWD as stored; empty when Null
};

// The first tUSER row of `con`; nothing when the table has no row. A query
// that fails gives its failure, for the window to show.
Platform::Result<std::optional<Account>> readAccount(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib);

// The account a login compares with, read as readAccount reads it; a
// failure of the read makes it Unreadable.
struct LoginAccount {
    enum State {
        Found,       // a row with both values: userName and password are set
        Missing,     // no row, or a Null user name or password: nobody logs in
        Unreadable,  // the database cannot be read (a broken or foreign file)
    };
    State state = Missing;
    QString userName;
    QString password;
};
LoginAccount lookUpLoginAccount(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib);

// What the login says when the account cannot be read: the library's own
// message for a database that cannot be reached, with its icon and title.
Refusal databaseUnreadable();

// Whether a typed password matches a stored UPWD value: the stored (salted,
// hashed) form, or a password in plain form compared exactly.
bool passwordMatches(const QString &typed, const QString &stored);

inline const QString kWrongUser = QStringLiteral("User Name Salah, Silahkan Cek Kembali !");
inline const QString kWrongPassword = QStringLiteral("Password Salah, Silahkan Cek Kembali !");
// The controls the login's refusals send the focus to.
enum LoginBox : int { UserBox = 0, PasswordBox = 1 };

// The login's check of what was typed against the account, in its order: an
// account that cannot be read (databaseUnreadable, no user name is called
// wrong), no account or another user name (kWrongUser, to the user box), a
// password that does not match (kWrongPassword, to the password box).
Verdict checkLogin(const LoginAccount &account, const QString &userName, const QString &password);

enum class AccountPart { UserName = 1, Password = 2 };

// Writes a new user name, or a new password in its stored form, into the
// account. A failure when no stored form could be made or the statement
// failed; of these the user is told only of a refused change
// (`Core::toldOfChange`).
Platform::Outcome changeAccount(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, AccountPart part,
                                const QString &newValue);

}  // namespace Core
