#pragma once

// Small helpers for code that works on the sqlite3 C API directly (making and
// compacting database files), outside the data access layer. Internal to the
// project's own libraries and tools.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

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

// ---------------------------------------------------------------- filling a new database file
//
// The connection of the one writer that fills a new, empty database file
// (the database command's), outside the data access layer. Every failure
// throws ComError(number, description, source); the connection is closed
// on every way out.
class NewDatabase {
public:
    // Opens the existing, empty file `file` for reading and writing, applies
    // `key`, refuses to go on unless the library really encrypts (a build
    // against a plain SQLite would otherwise write the data in the clear)
    // and sets the connection up as every other (applyJournalSettings, no
    // busy timeout), so that the file is made in their journal mode.
    NewDatabase(const QByteArray &file, const QString &key, uint32_t number, const QString &source);
    ~NewDatabase();
    NewDatabase(const NewDatabase &) = delete;
    NewDatabase &operator=(const NewDatabase &) = delete;

    // Runs `work` inside one transaction (BEGIN IMMEDIATE ... COMMIT); when
    // it throws, the transaction is rolled back and the exception goes on.
    void inTransaction(const std::function<void()> &work);
    // Runs `sql` (one or more statements): "<what> failed: <message>".
    void exec(const QByteArray &sql, const QString &what);
    // Runs the one statement `sql` with `texts` bound to its parameters in
    // turn, as UTF-8 texts: "<what> failed: <message>".
    void execBound(const char *sql, const QStringList &texts, const QString &what);
    // Closes the connection, which writes the log into the file and deletes
    // it. Fails when the engine refuses to close, and when a log is left
    // beside the file: it would hold part of the database, and the file
    // alone would not be complete.
    void close();

private:
    [[noreturn]] void fail(const QString &description) const;

    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db_;
    QByteArray file_;
    uint32_t number_;
    QString source_;
};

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

// ---------------------------------------------------------------- opening a database file
//
// Every open of an existing database file of the project goes the same way:
//
// 1. openForWriting: the engine opens the file for reading and writing,
//    never creating it. A file it may only read (its mode, a read-only
//    mount) it would open read-only without a word: the first save would
//    fail, and the first read in the write-ahead log's mode would leave
//    "-wal" and "-shm" files of the database's mode (0400) beside it, which
//    no later open of the writable file can use. Such an open is refused at
//    once, before anything is read or made.
// 2. The key (sqlite3_key), then firstRead: the engine reads the file, its
//    log replayed. Only the engine can say whether a file opens: a file cut
//    inside its last page by a crash during a checkpoint is whole with the
//    log beside it, which holds what is cut off.
// 3. Only when the engine refused: diagnose names why, from the engine's
//    result code and what the file and its folder show.
//
// What a refused open is.
enum class Unreadable {
    Inaccessible,  // the file, its folder or its log files cannot be opened or written
    Damaged,       // damaged, or no database of the project at all
    KeyRefused,    // the first page does not decrypt under the key: a wrong key or a damaged first page
};
struct Diagnosis {
    Unreadable kind = Unreadable::KeyRefused;
    QString description;  // the failure's description, naming the file
    QString place;        // Inaccessible: the file or folder that cannot be opened or written
    QString reason;       // Inaccessible: the system's (or the engine's) words for why
};

// Step 1. The open connection, or nullptr with `*why` (Inaccessible) when
// the engine cannot open the file or would only read it; nothing is left
// behind then.
sqlite3 *openForWriting(const QString &path, Diagnosis *why);

// Step 2, on a keyed connection: the schema read (SELECT count(*) FROM
// sqlite_master); for a file that is not a whole number of pages also every
// page in use (PRAGMA quick_check), as the log gives it. SQLITE_OK, or the result code of the failure
// (SQLITE_CORRUPT where the check finds damage; SQLITE_NOTADB, before
// anything is read, for a file of no bytes). A lock held by another
// program gives SQLITE_BUSY or SQLITE_LOCKED: no diagnosis names that.
int firstRead(sqlite3 *db);

// Step 3: why the keyed connection `db` on `path` failed with `rc`.
// - The engine could not open or write the file, its folder or its log
//   files (SQLITE_CANTOPEN, SQLITE_IOERR, SQLITE_READONLY, SQLITE_PERM,
//   SQLITE_FULL, ...): Inaccessible, naming the file or folder and the
//   system's reason where the system gives one, else the engine's message.
// - Otherwise the file is Damaged when it is empty or shorter than one page,
//   holds a database without encryption, when the engine failed on pages it
//   decrypted (any code but SQLITE_NOTADB: a file cut after its first page
//   is "malformed") or when its first page decrypts under the key and a
//   later page does not (the key is the right one); else KeyRefused: the
//   encryption gives a wrong key and a damaged first page the same failure,
//   so the two cannot be told apart.
Diagnosis diagnose(sqlite3 *db, const QString &path, int rc);

// A file that a caller refuses for its shape alone (`why`: what it shows).
Diagnosis damagedFile(const QString &path, const QString &why);

// The page size the keyed connection `db` reads its file with;
// kDefaultPageSize when it cannot be asked.
inline constexpr int kDefaultPageSize = 1024;
int cipherPageSize(sqlite3 *db);

}  // namespace Platform::RawSqlite
