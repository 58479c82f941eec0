#pragma once

// Small helpers for code that works on the sqlite3 C API directly (making and
// compacting database files), outside the data access layer. Internal to the
// project's own libraries and tools.

#include <QByteArray>
#include <QString>

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform::RawSqlite {

// A statement prepared on `db`, finalized when the object goes.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    bool prepared() const;  // prepared without error, and not empty
    sqlite3_stmt *get() const { return stmt_; }

private:
    sqlite3_stmt *stmt_ = nullptr;
    int rc_ = 0;
};

// The message of the last failure on `db`.
QString messageOf(sqlite3 *db);

// The message of a failure with result code `rc` on `db`: that of the handle,
// or of the code alone when there is no handle.
QString messageOf(sqlite3 *db, int rc);

// Runs `sql` (one or more statements). On failure throws ComError(number,
// "<what> failed: <message>", source).
void exec(sqlite3 *db, const QByteArray &sql, const QString &what, uint32_t number, const QString &source);

}  // namespace Platform::RawSqlite
