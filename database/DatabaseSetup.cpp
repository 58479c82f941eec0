#include "DatabaseSetup.h"

#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "Platform/Installation.h"
#include "Platform/PasswordHash.h"
#include "Platform/RawSqlite.h"
#include "Platform/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>
#include <vector>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

// The scripts are compiled into this static library; its resources must be
// registered explicitly, from outside any namespace.
static void initDatabaseResources()
{
    Q_INIT_RESOURCE(database);
}

namespace DatabaseSetup {

namespace {

const QString kSource = QStringLiteral("DatabaseSetup");

[[noreturn]] void fail(const QString &message)
{
    throw Platform::ComError(Platform::hr::E_FAIL_, message, kSource);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool pathExists(const QByteArray &path)
{
    struct stat st;
    // lstat: a dangling symbolic link is an existing name too.
    return ::lstat(path.constData(), &st) == 0;
}

QByteArray readScript(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("The database script %1 is missing from the program.").arg(resource));
    return file.readAll();
}

// The "CREATE INDEX" statements of the schema script (name, text without
// the closing semicolon, as the engine keeps it in sqlite_master).
std::vector<std::pair<QString, QString>> scriptIndexes()
{
    const QString script = QString::fromUtf8(readScript(QStringLiteral(":/database/schema.sql")));
    static const QRegularExpression re(QStringLiteral("^CREATE INDEX (\\w+)[^;]*"),
                                       QRegularExpression::MultilineOption);
    std::vector<std::pair<QString, QString>> out;
    for (auto it = re.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.emplace_back(m.captured(1), m.captured(0));
    }
    return out;
}

// The file under construction: removed, with its journal or log, unless it
// was moved into place.
class TemporaryFile {
public:
    explicit TemporaryFile(QByteArray path) : path_(std::move(path)) {}
    ~TemporaryFile()
    {
        if (path_.isEmpty())
            return;
        ::unlink(path_.constData());
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            ::unlink((path_ + suffix).constData());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    const QByteArray &path() const { return path_; }
    void release() { path_.clear(); }

private:
    QByteArray path_;
};

// Builds the whole database in the (empty) file at `file`. Made in the
// journal mode of every connection (kept in the file); the close writes the
// log into the file and deletes it, so that only the database file is moved
// into place.
void build(const QByteArray &file, const QString &key, const QString &userName, const QString &storedPassword)
{
    Platform::RawSqlite::NewDatabase db(file, key, Platform::hr::E_FAIL_, kSource);
    db.inTransaction([&] {
        db.exec(readScript(QStringLiteral(":/database/schema.sql")), QStringLiteral("The schema script"));
        db.exec(readScript(QStringLiteral(":/database/seed.sql")), QStringLiteral("The seed script"));
        db.execBound("INSERT INTO tUSER (UNAME, UPWD) VALUES (?, ?)", {userName, storedPassword},
                     QStringLiteral("Adding the login account"));
    });
    db.close();
}

// Moves `from` to `to` unless `to` exists; never replaces it.
void moveIntoPlace(const QByteArray &from, const QByteArray &to, const QString &shownPath)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // The file system cannot rename without replacing: a new hard link
        // fails just as safely when the name is taken.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return;
        }
        error = errno;
    }
    if (error == EEXIST)
        fail(QStringLiteral("The database file %1 exists already; it was left as it is.").arg(shownPath));
    fail(QStringLiteral("Moving the new database file to %1 failed: %2").arg(shownPath, systemError(error)));
}

}  // namespace

void createDatabase(const QString &path, const QString &key, const QString &userName, const QString &password)
{
    initDatabaseResources();

    if (path.isEmpty())
        fail(QStringLiteral("No database file was named."));
    if (key.isEmpty())
        fail(QStringLiteral("The database password is empty; the file would not be encrypted."));

    const QFileInfo info(path);
    const QString target = info.absoluteFilePath();
    const QByteArray targetBytes = QFile::encodeName(target);
    if (pathExists(targetBytes))
        fail(QStringLiteral("The database file %1 exists already; it was left as it is.").arg(target));

    const QString folder = info.absolutePath();
    if (!Platform::makePrivateFolders(folder))
        fail(QStringLiteral("The folder %1 cannot be created.").arg(folder));

    const QString storedPassword = Platform::PasswordHash::make(password);

    QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".new-XXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        fail(QStringLiteral("A file cannot be created in %1: %2").arg(folder, systemError(errno)));
    ::close(fd);
    TemporaryFile temporary(pattern);

    build(temporary.path(), key, userName, storedPassword);
    moveIntoPlace(temporary.path(), targetBytes, target);
    temporary.release();
}

void upgradeIndexes(const Platform::ConnectionPtr &con)
{
    initDatabaseResources();
    std::vector<std::pair<QString, QString>> stale;
    for (auto &index : scriptIndexes()) {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"), con,
                 {index.first});
        if (rs->EOF_() || rs->Fields(0).toString() != index.second)
            stale.push_back(std::move(index));
    }
    if (stale.empty())
        return;
    Platform::Transaction unit(con, QStringLiteral("upgradeIndexes"));
    for (const auto &index : stale) {
        con->Execute(QStringLiteral("DROP INDEX IF EXISTS ") + index.first);
        con->Execute(index.second);
    }
    unit.commit();
}

}  // namespace DatabaseSetup
