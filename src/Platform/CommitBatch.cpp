#include "Platform/CommitBatch.h"

#include "Platform/DataAccessInternal.h"
#include "Platform/RawSqlite.h"

namespace Platform {

using namespace detail;

namespace {

void refuseInsideTransaction(const Connection &con, sqlite3 *db, const QString &what)
{
    if (con.inTransaction() || sqlite3_get_autocommit(db) == 0)
        fail(hr::XACT_E_XTIONEXISTS, QStringLiteral("A batch of commits cannot %1 inside a transaction.").arg(what));
}

// The log's own file, synced as the library syncs it for a commit under
// FULL (the first sync of the file also syncs its folder).
bool syncLog(sqlite3 *db)
{
    sqlite3_file *log = nullptr;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log
           && log->pMethods && log->pMethods->xSync(log, SQLITE_SYNC_FULL) == SQLITE_OK;
}

}  // namespace

CommitBatch::CommitBatch(const ConnectionPtr &con) : con_(con)
{
    if (!con_)
        failClosedConnection();
    sqlite3 *db = con_->handle();
    refuseInsideTransaction(*con_, db, QStringLiteral("begin"));
    RawSqlite::Statement mode(db, "PRAGMA journal_mode");
    if (!mode.prepared() || sqlite3_step(mode.get()) != SQLITE_ROW)
        fail(hr::E_FAIL_, QStringLiteral("Reading the journal mode failed: %1").arg(RawSqlite::messageOf(db)));
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(mode.get(), 0));
    if (text && qstricmp(text, "wal") == 0) {
        RawSqlite::exec(db, "PRAGMA synchronous = NORMAL", QStringLiteral("Setting the commit durability"),
                        hr::E_FAIL_, kSource);
        lowered_ = true;
    }
}

CommitBatch::~CommitBatch()
{
    try {
        finish();
    } catch (...) {
        // Nothing to report from here; the commits stay safe against a killed program.
    }
}

void CommitBatch::finish()
{
    if (finished_)
        return;
    if (lowered_) {
        sqlite3 *db = con_->handle();
        refuseInsideTransaction(*con_, db, QStringLiteral("end"));
        RawSqlite::exec(db, "PRAGMA synchronous = FULL", QStringLiteral("Setting the commit durability"),
                        hr::E_FAIL_, kSource);
        // Syncs the log, copies it into the database file and syncs that.
        // Its row: busy (1 when a reader kept part of the log from being
        // copied), frames in the log, frames copied.
        RawSqlite::Statement checkpoint(db, "PRAGMA wal_checkpoint(FULL)");
        const int rc = checkpoint.prepared() ? sqlite3_step(checkpoint.get()) : SQLITE_ERROR;
        if (rc != SQLITE_ROW)
            fail(hr::E_FAIL_, QStringLiteral("The commits could not be written to disk: %1")
                                  .arg(RawSqlite::messageOf(db)));
        // A busy checkpoint that could copy nothing has synced nothing.
        if (sqlite3_column_int(checkpoint.get(), 0) != 0 && !syncLog(db))
            fail(hr::E_FAIL_, QStringLiteral("The commits could not be written to disk: the log could not be "
                                             "synced."));
    }
    finished_ = true;
}

}  // namespace Platform
