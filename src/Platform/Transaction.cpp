#include "Platform/Transaction.h"

#include "Platform/ComError.h"
#include "Platform/DataAccess.h"

namespace Platform {

Transaction::Transaction(const ConnectionPtr &con, const QString &savepointName) : con_(con), name_(savepointName)
{
    if (!con_)
        throw ComError(hr::ADO_CONNECTION_CLOSED,
                       QStringLiteral("The connection cannot be used to perform this operation. It is either closed "
                                      "or invalid in this context."),
                       QStringLiteral("DataAccess"));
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
