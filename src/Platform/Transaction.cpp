#include "Platform/Transaction.h"

#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "Platform/DataAccessInternal.h"

#include <sqlcipher/sqlite3.h>

namespace Platform {

Transaction::Transaction(const ConnectionPtr &con, const QString &savepointName) : con_(con), name_(savepointName)
{
    if (!con_)
        detail::failClosedConnection();
    nested_ = con_->inTransaction();
    if (nested_)
        con_->Savepoint(name_);
    else
        con_->BeginTrans();
    open_ = true;
}

Transaction::~Transaction() { rollback(); }

void Transaction::commit()
{
    if (!open_)
        return;
    if (nested_)
        con_->ReleaseSavepoint(name_);
    else
        con_->CommitTrans();
    open_ = false;
}

void Transaction::commitWithin(Transaction &outer)
{
    if (!open_ || !nested_ || &outer == this || !outer.open_ || outer.con_ != con_)
        throw ComError(hr::ADO_ARGUMENT,
                       QStringLiteral("A unit is committed within an open unit around it on the same connection."),
                       QStringLiteral("DataAccess"));
    // Ending the outer unit ends every savepoint inside it; when the engine
    // refuses, they all stand as they were.
    outer.commit();
    open_ = false;
}

bool Transaction::isLost() const
{
    if (!open_)
        return false;
    try {
        return sqlite3_get_autocommit(con_->handle()) != 0;
    } catch (...) {
        return true;
    }
}

void Transaction::rollback() noexcept
{
    if (!open_)
        return;
    open_ = false;
    try {
        if (nested_)
            con_->RollbackToSavepoint(name_);
        else
            con_->RollbackTrans();
    } catch (...) {
        // The engine has ended the transaction itself; nothing is left to undo.
    }
}

}  // namespace Platform
