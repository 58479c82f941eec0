#include "Platform/RawSqlite.h"

#include "Platform/ComError.h"

#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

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

Diagnosis diagnose(const QString &path, int pageSize)
{
    const auto damaged = [&path](const QString &why) {
        return Diagnosis{Unreadable::Damaged,
                         QStringLiteral("The database '%1' is damaged or is not a database file: %2.").arg(path, why)};
    };
    const qint64 size = QFileInfo(path).size();
    if (pageSize > 0 && size < pageSize)
        return damaged(QStringLiteral("it is %1 bytes long, shorter than one page of %2 bytes").arg(size).arg(pageSize));
    if (pageSize > 0 && size % pageSize != 0)
        return damaged(QStringLiteral("its size of %1 bytes is not a whole number of pages of %2 bytes")
                           .arg(size)
                           .arg(pageSize));
    QFile file(path);
    static const QByteArray kPlainHeader("SQLite format 3\0", 16);
    if (file.open(QIODevice::ReadOnly) && file.read(kPlainHeader.size()) == kPlainHeader)
        return damaged(QStringLiteral("it is a database without encryption"));
    return {Unreadable::KeyRefused, QStringLiteral("Not a valid password for the database '%1'.").arg(path)};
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
