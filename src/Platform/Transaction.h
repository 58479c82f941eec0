#pragma once

// All or nothing on a connection.
//
// A Transaction opened while the connection already holds a transaction
// becomes a savepoint inside it (its work then stays part of the caller's
// transaction and is committed or undone with it); otherwise it is a
// transaction of its own. Destroyed without commit(), it rolls back, so an
// exception that leaves the scope leaves nothing half done.

#include "Platform/DataAccessFwd.h"

#include <QString>

namespace Platform {

class Transaction {
public:
    // Begins the unit; `savepointName` (an identifier) names the savepoint
    // when one is needed. Throws ComError when the unit cannot begin (a
    // closed connection, a null one, an invalid name).
    Transaction(const ConnectionPtr &con, const QString &savepointName);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Ends the unit keeping its work. Throws when the engine refuses (the
    // unit is then rolled back by the destructor).
    void commit();
    // Ends `outer`, a unit that this savepoint lies inside, keeping the work
    // of both, while this savepoint is still open: when the engine refuses
    // the commit, the savepoint is still there, so that rollback() undoes
    // this unit's work alone and leaves `outer` open as it was before this
    // unit began (a commit that can be tried again). On success both units
    // are ended. Throws the engine's refusal (both units then stay open), or
    // ADO_ARGUMENT when this unit is no open savepoint or `outer` is no
    // other open unit on the same connection.
    void commitWithin(Transaction &outer);
    // Undoes the unit's work; never throws (an engine that has already
    // ended the transaction itself leaves nothing to undo).
    void rollback() noexcept;

    bool isOpen() const { return open_; }
    // Whether the unit is a savepoint inside the caller's transaction.
    bool isNested() const { return nested_; }
    // Whether the unit is open but the engine has ended the transaction it
    // belongs to by itself (after a failure that undoes a whole transaction:
    // a full disk, a trigger that asks for it): its work is gone, and so is
    // that of every unit around it. Also true when the connection has been
    // closed under it.
    bool isLost() const;

private:
    ConnectionPtr con_;
    QString name_;
    bool nested_ = false;
    bool open_ = false;
};

}  // namespace Platform
