#include "CompactDBKOVA/CompactDatabase.h"

#include "Platform/ComError.h"
#include "Platform/DurableFile.h"
#include "Platform/Installation.h"
#include "Platform/RawSqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CompactDBKOVA {

namespace {

using Platform::ComError;
using Platform::RawSqlite::messageOf;
using Platform::RawSqlite::Statement;

const QString kSource = QStringLiteral("CompactDatabase");

[[noreturn]] void fail(const QString &description)
{
    throw ComError(Platform::hr::E_FAIL_, description, kSource);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// ------------------------------------------------------------ file helpers

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId &o) const { return dev == o.dev && ino == o.ino; }
    bool operator!=(const FileId &o) const { return !(*this == o); }
};

// Identity of the file a path names (links followed); false when there is none.
bool fileIdOf(const QString &path, FileId *id, struct stat *st = nullptr)
{
    struct stat s {};
    if (::stat(nativePath(path).constData(), &s) != 0)
        return false;
    id->dev = s.st_dev;
    id->ino = s.st_ino;
    if (st)
        *st = s;
    return true;
}

// Whether the name exists at all (a dangling link counts).
bool nameExists(const QString &path)
{
    struct stat s {};
    return ::lstat(nativePath(path).constData(), &s) == 0;
}

// Deletes a file; missing is fine.
void removeFile(const QString &path, const QString &what)
{
    if (::unlink(nativePath(path).constData()) != 0 && errno != ENOENT)
        fail(QStringLiteral("The %1 %2 cannot be deleted: %3").arg(what, path, systemError(errno)));
}

// The marker of the partial copies that the tool made beside the database,
// named ".<name>.compact-XXXXXX", before the copy went through
// Platform::DurableFile; a compaction killed while copying may have left one.
const QString kFormerCopyMarker = QStringLiteral(".compact-");

// Whether a process other than this one has the file open, as far as /proc
// lets us see (the processes of the same user, or all of them for root).
// SQLite's own locks show a program only while it reads or writes; a program
// that keeps its connection idle shows only here.
bool openInAnotherProcess(const FileId &file)
{
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return false;
    const QByteArray self = QByteArray::number(static_cast<qlonglong>(::getpid()));
    bool found = false;
    while (!found) {
        const dirent *entry = ::readdir(proc);
        if (!entry)
            break;
        const QByteArray pid(entry->d_name);
        if (pid.isEmpty() || pid == self || pid.front() < '1' || pid.front() > '9')
            continue;
        bool numeric = true;
        for (char c : pid)
            numeric = numeric && c >= '0' && c <= '9';
        if (!numeric)
            continue;
        const QByteArray fdFolder = "/proc/" + pid + "/fd";
        DIR *fds = ::opendir(fdFolder.constData());
        if (!fds)
            continue;  // gone meanwhile, or not ours to look at
        while (const dirent *fdEntry = ::readdir(fds)) {
            if (fdEntry->d_name[0] == '.')
                continue;
            struct stat s {};
            const QByteArray link = fdFolder + '/' + fdEntry->d_name;
            if (::stat(link.constData(), &s) == 0 && s.st_dev == file.dev && s.st_ino == file.ino) {
                found = true;
                break;
            }
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return found;
}

// Holds an exclusive lock on the working file's folder for the life of the
// object, so that a second copy of the tool cannot delete or replace the
// working file of a compaction under way.
class FolderLock {
public:
    explicit FolderLock(const QString &folder)
    {
        fd_ = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            fail(QStringLiteral("The folder %1 of the working file cannot be opened: %2").arg(folder, systemError(errno)));
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd_);
            fd_ = -1;
            fail(QStringLiteral("Another compaction is using the working file in %1.").arg(folder));
        }
        // Other errors: a file system without such locks; go on without.
    }
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int fd_ = -1;
};

// ---------------------------------------------------------- database helpers

class Database {
public:
    Database() = default;
    ~Database() { close(); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    sqlite3 **out() { return &db_; }
    sqlite3 *get() const { return db_; }
    void close()
    {
        if (db_) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
        }
    }

private:
    sqlite3 *db_ = nullptr;
};

void exec(sqlite3 *db, const QByteArray &sql, const QString &what)
{
    Platform::RawSqlite::exec(db, sql, what, Platform::hr::E_FAIL_, kSource);
}

// Every row of a query, its columns joined by a unit separator.
QStringList rowsOf(sqlite3 *db, const QByteArray &sql, const QString &what)
{
    Statement st(db, sql.constData());
    if (!st.prepared())
        fail(QStringLiteral("%1 failed: %2").arg(what, messageOf(db)));
    QStringList rows;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0, n = sqlite3_column_count(st.get()); i < n; ++i) {
            const unsigned char *text = sqlite3_column_text(st.get(), i);
            columns << (text ? QString::fromUtf8(reinterpret_cast<const char *>(text))
                             : QStringLiteral("<null>"));
        }
        rows << columns.join(QChar(0x1F));
    }
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("%1 failed: %2").arg(what, messageOf(db)));
    return rows;
}

QString valueOf(sqlite3 *db, const QByteArray &sql, const QString &what)
{
    const QStringList rows = rowsOf(db, sql, what);
    return rows.isEmpty() ? QString() : rows.first();
}

QByteArray quotedName(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return (QLatin1Char('"') + q + QLatin1Char('"')).toUtf8();
}

// Opens an existing database file for writing with its key; never creates
// one, and refuses a file the engine could only read (RawSqlite.h).
void openWithKey(Database &db, const QString &path, const QString &key)
{
    Platform::RawSqlite::Diagnosis why;
    *db.out() = Platform::RawSqlite::openForWriting(path, &why);
    if (!db.get())
        fail(why.description);
    const QByteArray k = key.toUtf8();
    if (sqlite3_key(db.get(), k.constData(), k.size()) != SQLITE_OK)
        fail(QStringLiteral("The key cannot be applied to '%1'.").arg(path));
}

// Schema rows and row counts of one attached database of `db`.
struct Content {
    QStringList schema;
    QStringList counts;
};

Content contentOf(sqlite3 *db, const QByteArray &schemaName)
{
    Content c;
    c.schema = rowsOf(db,
                      "SELECT type, name, tbl_name, sql FROM " + schemaName
                          + ".sqlite_master ORDER BY type, name",
                      QStringLiteral("Reading the schema"));
    const QStringList tables = rowsOf(db,
                                      "SELECT name FROM " + schemaName
                                          + ".sqlite_master WHERE type = 'table' AND rootpage > 0 ORDER BY name",
                                      QStringLiteral("Listing the tables"));
    for (const QString &table : tables) {
        const QString n = valueOf(db, "SELECT count(*) FROM " + schemaName + '.' + quotedName(table),
                                  QStringLiteral("Counting the rows of %1").arg(table));
        c.counts << table + QLatin1Char('=') + n;
    }
    return c;
}

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether two paths name the same file, by name or by identity.
bool sameFile(const QString &a, const QString &b)
{
    if (absoluteClean(a) == absoluteClean(b))
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    if (!ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath())
        return true;
    FileId ia, ib;
    return fileIdOf(a, &ia) && fileIdOf(b, &ib) && ia == ib;
}

void removeWorkingFiles(const QString &working)
{
    removeFile(working, QStringLiteral("working file"));
    // Journals of an interrupted earlier run would be played into the new
    // working file.
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        removeFile(working + QLatin1String(suffix), QStringLiteral("working file"));
}

// Exports the locked source into the working file and checks the copy in
// the same connection.
void exportInto(sqlite3 *source, const QString &working, const QString &key)
{
    {
        Statement attach(source, "ATTACH DATABASE ? AS compacted KEY ?");
        if (!attach.prepared())
            fail(QStringLiteral("Attaching the working file failed: %1").arg(messageOf(source)));
        const QByteArray file = nativePath(working);
        const QByteArray k = key.toUtf8();
        sqlite3_bind_text(attach.get(), 1, file.constData(), file.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(attach.get(), 2, k.constData(), k.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(attach.get()) != SQLITE_DONE)
            fail(QStringLiteral("Attaching the working file %1 failed: %2").arg(working, messageOf(source)));
    }

    // Values of the header that the export does not carry over.
    const QString userVersion = valueOf(source, "PRAGMA main.user_version", QStringLiteral("Reading the version"));
    const QString applicationId = valueOf(source, "PRAGMA main.application_id", QStringLiteral("Reading the version"));

    exec(source, "BEGIN", QStringLiteral("Starting the copy"));
    try {
        exec(source, "SELECT sqlcipher_export('compacted')", QStringLiteral("Copying the database"));
        exec(source, "PRAGMA compacted.user_version = " + QByteArray::number(userVersion.toLongLong()),
             QStringLiteral("Copying the version"));
        exec(source, "PRAGMA compacted.application_id = " + QByteArray::number(applicationId.toLongLong()),
             QStringLiteral("Copying the version"));
        exec(source, "COMMIT", QStringLiteral("Completing the copy"));
    } catch (...) {
        sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }

    const Content original = contentOf(source, "main");
    const Content copy = contentOf(source, "compacted");
    if (original.schema != copy.schema)
        fail(QStringLiteral("The compacted copy does not have the tables and indexes of the database."));
    if (original.counts != copy.counts)
        fail(QStringLiteral("The compacted copy does not hold all the rows of the database."));

    exec(source, "DETACH DATABASE compacted", QStringLiteral("Closing the working file"));
}

// Opens the finished working file as a program would, puts it in the
// journal mode of the programs' connections and checks it. The close writes
// the log into the file and deletes it: the file alone is the database.
void checkCopy(const QString &working, const QString &key)
{
    Database copy;
    openWithKey(copy, working, key);
    if (sqlite3_exec(copy.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("The compacted copy in %1 cannot be read: %2").arg(working, messageOf(copy.get())));
    Platform::RawSqlite::applyJournalSettings(copy.get(), 0, Platform::hr::E_FAIL_, kSource);
    const QStringList result = rowsOf(copy.get(), "PRAGMA integrity_check", QStringLiteral("Checking the compacted copy"));
    if (result != QStringList{QStringLiteral("ok")})
        fail(QStringLiteral("The compacted copy in %1 did not pass the integrity check.").arg(working));
    if (sqlite3_close(copy.get()) != SQLITE_OK)
        fail(QStringLiteral("The compacted copy in %1 cannot be closed: %2").arg(working, messageOf(copy.get())));
    *copy.out() = nullptr;
    if (nameExists(working + QStringLiteral("-journal")) || nameExists(working + QStringLiteral("-wal")))
        fail(QStringLiteral("The compacted copy in %1 was not completed.").arg(working));
}

// Writes the write-ahead log of the locked database into the file and ends
// the mode, so that nothing of the database lies beside it any more when
// the copy takes its place: a log left beside the copy would be played into
// it by the next opener. SQLite itself deletes the log only once its content
// is on the disk in the file; killed before, the log is there and complete.
void endWriteAheadLog(sqlite3 *source, const QString &target)
{
    const QString mode = valueOf(source, "PRAGMA main.journal_mode = DELETE", QStringLiteral("Writing the log into the database"));
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0 || nameExists(target + QStringLiteral("-wal")))
        fail(QStringLiteral("The write-ahead log of the database %1 cannot be written into it.").arg(target));
    // The shared index of the log, left by a program that ended without
    // closing; no program holds it while the database is locked, and a
    // database without a log has no use for it.
    removeFile(target + QStringLiteral("-shm"), QStringLiteral("index of the log"));
}

// The working file as named, made absolute; ".db" added to a name without
// a suffix.
QString workingFileOf(const QString &workingFile)
{
    QString working = absoluteClean(workingFile);
    if (QFileInfo(working).suffix().isEmpty())
        working += QStringLiteral(".db");
    return working;
}

void refuseWorkingFile(const QString &database, const QString &working, const QString &sourcePath)
{
    if (sameFile(database, working))
        fail(QStringLiteral("The database %1 is the working file of the compaction; it was left as it is.")
                 .arg(sourcePath));
}

// The database: the file the path names, a link followed, so that the link
// stays and the file behind it is compacted. A regular file, not empty and
// not the working file; its identity in `id`.
QString databaseFile(const QString &sourcePath, const QString &working, FileId *id)
{
    const QFileInfo sourceInfo(sourcePath);
    if (!sourceInfo.exists())
        fail(QStringLiteral("Could not find file '%1'.").arg(sourcePath));
    const QString target = sourceInfo.canonicalFilePath();
    struct stat original {};
    if (target.isEmpty() || !fileIdOf(target, id, &original))
        fail(QStringLiteral("Could not find file '%1'.").arg(sourcePath));
    if (!S_ISREG(original.st_mode))
        fail(QStringLiteral("'%1' is not a file.").arg(sourcePath));
    if (original.st_size == 0)
        fail(Platform::RawSqlite::damagedFile(sourcePath, QStringLiteral("it is empty")).description);
    refuseWorkingFile(target, working, sourcePath);
    return target;
}

// The database, locked for the whole compaction: a connection that reads or
// writes it in a transaction makes the lock fail, and no connection can
// change it until the copy has taken its place.
void lockDatabase(Database &source, const QString &target, const QString &sourcePath, const QString &key)
{
    openWithKey(source, target, key);
    sqlite3_busy_timeout(source.get(), kLockWaitMs);
    exec(source.get(), "PRAGMA main.locking_mode = EXCLUSIVE", QStringLiteral("Locking the database"));
    {
        char *error = nullptr;
        const int rc = sqlite3_exec(source.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, &error);
        sqlite3_free(error);
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
            fail(QStringLiteral("The database %1 is in use by another program.").arg(sourcePath));
        if (rc != SQLITE_OK)
            fail(Platform::RawSqlite::diagnose(source.get(), sourcePath, rc).description);
    }
    try {
        const int rc = Platform::RawSqlite::firstRead(source.get());
        if (rc != SQLITE_OK)
            fail(Platform::RawSqlite::diagnose(source.get(), sourcePath, rc).description);
        // Ending the transaction keeps the lock: the connection is in
        // exclusive locking mode. The copy needs a connection outside a
        // transaction to attach the working file.
        exec(source.get(), "COMMIT", QStringLiteral("Locking the database"));
    } catch (...) {
        sqlite3_exec(source.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Refuses to go on when the path names another file than the database
// locked, or another program holds the database open.
void checkStillTheDatabase(const QString &target, const FileId &targetId, const QString &sourcePath)
{
    FileId nowId;
    if (!fileIdOf(target, &nowId) || nowId != targetId)
        fail(QStringLiteral("The database %1 was replaced during the compaction.").arg(sourcePath));
    if (openInAnotherProcess(targetId))
        fail(QStringLiteral("The database %1 is in use by another program.").arg(sourcePath));
}

// The working file, created empty by this process alone.
void createWorkingFile(const QString &working)
{
    const int created = ::open(nativePath(working).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created < 0)
        fail(QStringLiteral("The working file %1 cannot be created: %2").arg(working, systemError(errno)));
    ::close(created);
}

// The compacted copy made in the working file, checked, and put in the
// place of the database in one step, so that the database is never missing
// from its path. When a step fails the working file and its journals go.
void replaceByCopy(Database &source, const QString &working, const QString &key, const QString &target,
                   const FileId &targetId, const QString &sourcePath)
{
    try {
        exportInto(source.get(), working, key);
        checkCopy(working, key);

        // 4 and 5. The copy takes the place of the database.
        checkStillTheDatabase(target, targetId, sourcePath);

        // The programs that used the database can still open it: it keeps
        // its mode and, where allowed, its owner.
        Platform::DurableFile replacement(target, Platform::DurableFile::Mode::KeepTarget);
        if (!replacement.commitFile(working))
            fail(QStringLiteral("The compacted database cannot be moved to %1: %2")
                     .arg(target, replacement.errorString()));
    } catch (...) {
        source.close();
        ::unlink(nativePath(working).constData());
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            ::unlink(nativePath(working + QLatin1String(suffix)).constData());
        throw;
    }
}

}  // namespace

QString defaultWorkingFile()
{
    return Platform::programFolder() + QLatin1Char('/') + kWorkingFileName;
}

void compactDatabase(const QString &sourcePath, const QString &workingFile, const QString &key)
{
    if (sourcePath.isEmpty())
        fail(QStringLiteral("No database file was named."));
    if (workingFile.isEmpty())
        fail(QStringLiteral("No working file was named."));
    if (key.isEmpty())
        fail(QStringLiteral("The database password is empty; the compacted copy would not be encrypted."));

    const QString working = workingFileOf(workingFile);
    // The first step deletes the working file: a database that is the
    // working file itself would be lost.
    refuseWorkingFile(sourcePath, working, sourcePath);

    const QString workingFolder = QFileInfo(working).absolutePath();
    FolderLock folderLock(workingFolder);

    // 1. A working file of an earlier run goes.
    removeWorkingFiles(working);

    FileId targetId;
    const QString target = databaseFile(sourcePath, working, &targetId);

    // 2. The database, locked for the whole compaction.
    Database source;
    lockDatabase(source, target, sourcePath, key);
    checkStillTheDatabase(target, targetId, sourcePath);

    // Partial copies of a compaction killed while copying go. No
    // compaction of the database is copying now: it is locked.
    Platform::DurableFile::removeLeftovers(target, kFormerCopyMarker);

    // A database in write-ahead-log mode: the log goes into the file first.
    // The copy is made in that mode again (checkCopy).
    if (valueOf(source.get(), "PRAGMA main.journal_mode", QStringLiteral("Reading the journal mode"))
            .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        endWriteAheadLog(source.get(), target);

    // 3. The compacted copy in the working file, made by this process alone.
    createWorkingFile(working);
    replaceByCopy(source, working, key, target, targetId, sourcePath);
    // The lock goes with the connection, now that the path names the copy.
    source.close();
}

}  // namespace CompactDBKOVA
