#include "Platform/RawSqlite.h"

#include "Platform/ComError.h"

#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::RawSqlite {

Statement::Statement(sqlite3 *db, const char *sql)
{
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

bool Statement::prepared() const
{
    return rc_ == SQLITE_OK && stmt_;
}

QString messageOf(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

QString messageOf(sqlite3 *db, int rc)
{
    return db ? messageOf(db) : QString::fromUtf8(sqlite3_errstr(rc));
}

void exec(sqlite3 *db, const QByteArray &sql, const QString &what, uint32_t number, const QString &source)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw ComError(number, QStringLiteral("%1 failed: %2").arg(what, message), source);
    }
}

NewDatabase::NewDatabase(const QByteArray &file, const QString &key, uint32_t number, const QString &source)
    : db_(nullptr, sqlite3_close), file_(file), number_(number), source_(source)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(db);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("Opening the new database file failed: %1").arg(messageOf(db, rc)));
    const QByteArray keyBytes = key.toUtf8();
    if (sqlite3_key(db, keyBytes.constData(), keyBytes.size()) != SQLITE_OK)
        fail(QStringLiteral("Setting the database password failed: %1").arg(messageOf(db)));
    {
        Statement cipher(db, "PRAGMA cipher_version");
        if (!cipher.prepared())
            fail(QStringLiteral("The database library cannot encrypt: %1").arg(messageOf(db)));
        if (sqlite3_step(cipher.get()) != SQLITE_ROW)
            fail(QStringLiteral("The database library cannot encrypt."));
    }
    applyJournalSettings(db, 0, number_, source_);
}

NewDatabase::~NewDatabase() = default;

void NewDatabase::fail(const QString &description) const
{
    throw ComError(number_, description, source_);
}

void NewDatabase::inTransaction(const std::function<void()> &work)
{
    exec("BEGIN IMMEDIATE", QStringLiteral("Starting the transaction"));
    try {
        work();
        exec("COMMIT", QStringLiteral("Committing the new database"));
    } catch (...) {
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void NewDatabase::exec(const QByteArray &sql, const QString &what)
{
    RawSqlite::exec(db_.get(), sql, what, number_, source_);
}

void NewDatabase::execBound(const char *sql, const QStringList &texts, const QString &what)
{
    Statement stmt(db_.get(), sql);
    if (!stmt.prepared())
        fail(QStringLiteral("%1 failed: %2").arg(what, messageOf(db_.get())));
    for (int i = 0; i < texts.size(); ++i) {
        const QByteArray text = texts[i].toUtf8();
        sqlite3_bind_text(stmt.get(), i + 1, text.constData(), text.size(), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(stmt.get()) != SQLITE_DONE)
        fail(QStringLiteral("%1 failed: %2").arg(what, messageOf(db_.get())));
}

void NewDatabase::close()
{
    if (sqlite3_close(db_.release()) != SQLITE_OK)
        fail(QStringLiteral("Closing the new database file failed."));
    struct stat st;
    // lstat: a dangling symbolic link is a log left behind too.
    if (::lstat((file_ + "-wal").constData(), &st) == 0)
        fail(QStringLiteral("The new database file was not completed."));
}

QString applyJournalSettings(sqlite3 *db, int busyTimeoutMs, uint32_t number, const QString &source)
{
    exec(db, "PRAGMA synchronous = FULL", QStringLiteral("Setting the commit durability"), number, source);
    exec(db, "PRAGMA cache_size = -" + QByteArray::number(kCacheSizeKiB), QStringLiteral("Setting the page cache"),
         number, source);
    // Refused (busy, or no log files can be made): the file keeps its mode.
    // A switch waits for no one: a program that holds the file open in the
    // old mode would otherwise hold up this open for the whole timeout.
    QString mode;
    sqlite3_busy_timeout(db, 0);
    {
        Statement wal(db, "PRAGMA journal_mode = WAL");
        if (wal.prepared() && sqlite3_step(wal.get()) == SQLITE_ROW) {
            const unsigned char *text = sqlite3_column_text(wal.get(), 0);
            mode = text ? QString::fromUtf8(reinterpret_cast<const char *>(text)).toLower() : QString();
        }
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    if (mode.isEmpty()) {
        Statement current(db, "PRAGMA journal_mode");
        if (!current.prepared() || sqlite3_step(current.get()) != SQLITE_ROW)
            throw ComError(number, QStringLiteral("Reading the journal mode failed: %1").arg(messageOf(db)), source);
        const unsigned char *text = sqlite3_column_text(current.get(), 0);
        mode = text ? QString::fromUtf8(reinterpret_cast<const char *>(text)).toLower() : QString();
    }
    return mode;
}

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether this process may open `path` with `mode` (R_OK, W_OK, X_OK) by
// its effective ids; `*error` the system's reason when not.
bool mayAccess(const QString &path, int mode, int *error)
{
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0)
        return true;
    *error = errno;
    return false;
}

Diagnosis inaccessible(const QString &path, const QString &place, const QString &reason)
{
    Diagnosis d;
    d.kind = Unreadable::Inaccessible;
    d.place = place;
    d.reason = reason;
    d.description = place == path
                        ? QStringLiteral("The database '%1' cannot be opened or written: %2.").arg(path, reason)
                        : QStringLiteral("The database '%1' cannot be opened or written: '%2': %3.")
                              .arg(path, place, reason);
    return d;
}

// What keeps the engine from opening or writing `path` and the files it
// makes beside it: the file, its folder (where the log files and journals
// are made) or a log file left behind; else `fallback`.
Diagnosis whatIsInaccessible(const QString &path, const QString &fallback)
{
    int error = 0;
    if (!mayAccess(path, R_OK | W_OK, &error))
        return inaccessible(path, path, systemReason(error));
    const QString folder = QFileInfo(path).absolutePath();
    if (!mayAccess(folder, W_OK | X_OK, &error))
        return inaccessible(path, folder, systemReason(error));
    for (const char *suffix : {"-shm", "-wal", "-journal"}) {
        const QString beside = path + QLatin1String(suffix);
        if (QFileInfo::exists(beside) && !mayAccess(beside, R_OK | W_OK, &error))
            return inaccessible(path, beside, systemReason(error));
    }
    return inaccessible(path, path, fallback);
}

// The engine's message and, where it names one, the system's reason.
QString engineReason(sqlite3 *db, int rc)
{
    const QString message = messageOf(db, rc);
    const int error = db ? sqlite3_system_errno(db) : 0;
    return error != 0 ? QStringLiteral("%1 (%2)").arg(message, systemReason(error)) : message;
}

bool isAccessFailure(int rc)
{
    switch (rc & 0xFF) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_NOLFS:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

}  // namespace

sqlite3 *openForWriting(const QString &path, Diagnosis *why)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        *why = whatIsInaccessible(path, engineReason(db, rc));
        sqlite3_close(db);
        return nullptr;
    }
    // Nothing has been read yet: the close leaves nothing behind.
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close(db);
        *why = whatIsInaccessible(path, QStringLiteral("it can only be read"));
        return nullptr;
    }
    return db;
}

int firstRead(sqlite3 *db)
{
    // The engine takes a file of no bytes for a new database and writes its
    // first page at the first change: it is no database of the project.
    const char *file = sqlite3_db_filename(db, "main");
    const qint64 size = file && *file ? QFileInfo(QFile::decodeName(file)).size() : -1;
    if (size == 0)
        return SQLITE_NOTADB;
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    if (size < 0 || size % cipherPageSize(db) == 0)
        return SQLITE_OK;
    // Cut inside a page: whole only where the log holds what is missing.
    Statement check(db, "PRAGMA quick_check");
    if (!check.prepared())
        return sqlite3_errcode(db);
    const int step = sqlite3_step(check.get());
    if (step != SQLITE_ROW)
        return step == SQLITE_DONE ? SQLITE_CORRUPT : step;
    const unsigned char *text = sqlite3_column_text(check.get(), 0);
    return text && qstrcmp(reinterpret_cast<const char *>(text), "ok") == 0 ? SQLITE_OK : SQLITE_CORRUPT;
}

Diagnosis damagedFile(const QString &path, const QString &why)
{
    Diagnosis d;
    d.kind = Unreadable::Damaged;
    d.description = QStringLiteral("The database '%1' is damaged or is not a database file: %2.").arg(path, why);
    return d;
}

Diagnosis diagnose(sqlite3 *db, const QString &path, int rc)
{
    if (isAccessFailure(rc))
        return whatIsInaccessible(path, engineReason(db, rc));
    const QString engine = messageOf(db, rc);
    const int pageSize = cipherPageSize(db);
    const qint64 size = QFileInfo(path).size();
    if (size == 0)
        return damagedFile(path, QStringLiteral("it is empty (0 bytes)"));
    if (size < pageSize)
        return damagedFile(path, QStringLiteral("it is %1 bytes long, shorter than one page of %2 bytes")
                                     .arg(size)
                                     .arg(pageSize));
    QFile file(path);
    static const QByteArray kPlainHeader("SQLite format 3\0", 16);
    if (file.open(QIODevice::ReadOnly) && file.read(kPlainHeader.size()) == kPlainHeader)
        return damagedFile(path, QStringLiteral("it is a database without encryption"));
    // The encryption refuses a page that does not decrypt as "not a
    // database"; any other failure came from pages it decrypted, so the key
    // is the right one. A refused page other than the first: the first read
    // under the key, and what failed lies further on.
    const auto firstPageRead = [db] {
        Statement header(db, "PRAGMA user_version");
        return header.prepared() && sqlite3_step(header.get()) == SQLITE_ROW;
    };
    if ((rc & 0xFF) != SQLITE_NOTADB || firstPageRead()) {
        if (size % pageSize != 0)
            return damagedFile(path, QStringLiteral("its size of %1 bytes is not a whole number of pages of %2 bytes")
                                         .arg(size)
                                         .arg(pageSize));
        return damagedFile(path, engine);
    }
    Diagnosis d;
    d.kind = Unreadable::KeyRefused;
    d.description =
        QStringLiteral("Not a valid password for the database '%1', or its first page is damaged.").arg(path);
    return d;
}

int cipherPageSize(sqlite3 *db)
{
    constexpr int kDefault = kDefaultPageSize;
    Statement st(db, "PRAGMA cipher_page_size");
    if (!st.prepared() || sqlite3_step(st.get()) != SQLITE_ROW)
        return kDefault;
    const int size = sqlite3_column_int(st.get(), 0);
    return size > 0 ? size : kDefault;
}

}  // namespace Platform::RawSqlite
