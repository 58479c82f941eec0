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

// ---------------------------------------------------------------- journal settings
//
// Every connection to a database file of the project is set up here, after
// its key has been applied and checked (the data layer's connections, the
// database command's new file, the compact tool's finished copy):
//
// - journal_mode = WAL: a commit appends its pages to the "-wal" file beside
//   the database instead of copying the old pages into a rollback journal,
//   writing the database and deleting the journal. The mode is kept in the
//   file, so a database made before it (rollback journal) moves to it on its
//   first open. Where the switch cannot be made at once (another program
//   holds the file open in the old mode, a folder in which the "-wal" and
//   "-shm" files cannot be made) the file stays in its own mode for this
//   connection, which is just as safe, only slower, and the next open tries
//   again.
// - synchronous = FULL: each commit waits until its log pages are on the
//   disk (one fsync of the log per commit, none of the database file until
//   a checkpoint, which syncs both). A commit that has returned survives the
//   program being killed, and a crash of the operating system or a power
//   loss, as far as the disk keeps what fsync has written. NORMAL would sync
//   only at checkpoints: safe against a killed program, but the last commits
//   before a power loss could be lost, which an installation that must lose
//   nothing cannot accept. Runs of many commits (an import that stores each
//   line in its own transaction) go inside a CommitBatch (CommitBatch.h):
//   NORMAL for the run, and the whole run synced before it is reported done.
// - cache_size: a larger page cache than the library's default, so that
//   the pages of the invoice indexes stay decrypted between commits.
//
// The mode needs the "-wal" and "-shm" files beside the database: copy or
// move a database only while no connection has it open (the last one to
// close writes the log into the file and deletes both).
inline constexpr int kCacheSizeKiB = 16384;

// Applies the settings above to an open, keyed connection and leaves it with
// the busy timeout `busyTimeoutMs` (the switch itself does not wait for
// other connections). Gives the journal mode in force afterwards ("wal", or
// the file's own when it could not be switched). Throws ComError(number,
// ..., source) when a setting cannot be applied at all.
QString applyJournalSettings(sqlite3 *db, int busyTimeoutMs, uint32_t number, const QString &source);

// ---------------------------------------------------------------- a file that does not open
//
// A database file whose first read under its key fails is either damaged
// (or no database of the project at all) or its key is not the one it was
// made with. The encryption gives a wrong key and a damaged first page the
// same failure, so only what the file's bytes show tells them apart: a file
// shorter than one page, a size that is not a whole number of pages, or the
// header of a database without encryption are damage; any other file is
// taken to be refused for its key.
enum class Unreadable { Damaged, KeyRefused };
struct Diagnosis {
    Unreadable kind = Unreadable::KeyRefused;
    QString description;  // the failure's description, naming the file
};
// `pageSize`: the encryption's page size (PRAGMA cipher_page_size).
Diagnosis diagnose(const QString &path, int pageSize);
// The page size the keyed connection `db` reads its file with;
// kDefaultPageSize when it cannot be asked.
inline constexpr int kDefaultPageSize = 1024;
int cipherPageSize(sqlite3 *db);

}  // namespace Platform::RawSqlite
