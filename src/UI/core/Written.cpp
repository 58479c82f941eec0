/*
 * Counts the rows changed by the last action statement by reading SQLite's changes() on the same
 * connection, and gives -1 whenever that count cannot be read.
 */
#include "UI/core/Written.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"

namespace Core {

long long rowsWritten(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    try {
        Platform::RecordsetPtr rs = lib.getRecordset(con, QStringLiteral("SELECT changes() AS n"));
        if (!rs || !rs->isOpen() || rs->RecordCount() <= 0)
            return -1;
        rs->MoveFirst();
        const long long n = rs->Fields(0).toLongLong();
        rs->Close();
        return n;
    } catch (...) {
        return -1;
    }
}

}  // namespace Core
