#include "Platform/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

const QString kMarker = QStringLiteral(".tmp-");
constexpr int kSuffixLength = 6;
constexpr mode_t kOwnerOnly = 0600;

QByteArray native(const QString &path) { return QFile::encodeName(path); }

QString describe(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The file a write of `path` replaces: the file a link names, else the path.
QString resolve(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

QString randomSuffix()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix += QLatin1Char(kChars[QRandomGenerator::system()->bounded(62)]);
    return suffix;
}

bool isSuffixChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Writes all of `bytes` to `fd`; false with errno set when it cannot.
bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Removes one leftover when it is ours: a regular file of this user that no
// running writer holds locked, still the file that was checked.
bool removeIfOurs(const QString &path)
{
    const QByteArray name = native(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.constData(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        removed = ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

}  // namespace

DurableFile::DurableFile(const QString &path) : target_(resolve(path)) {}

DurableFile::~DurableFile() { cancel(); }

bool DurableFile::isTemporaryOf(const QString &targetName, const QString &fileName)
{
    const qsizetype head = 1 + targetName.size() + kMarker.size();
    if (targetName.isEmpty() || fileName.size() != head + kSuffixLength || !fileName.startsWith(QLatin1Char('.')) ||
        fileName.mid(1, targetName.size()) != targetName || fileName.mid(1 + targetName.size(), kMarker.size()) != kMarker)
        return false;
    for (qsizetype i = head; i < fileName.size(); ++i) {
        if (!isSuffixChar(fileName.at(i)))
            return false;
    }
    return true;
}

int DurableFile::removeLeftovers(const QString &path)
{
    const QFileInfo target(resolve(path));
    const QString name = target.fileName();
    const QDir folder = target.absoluteDir();
    int removed = 0;
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &entry : entries) {
        if (isTemporaryOf(name, entry) && removeIfOurs(folder.filePath(entry)))
            ++removed;
    }
    return removed;
}

bool DurableFile::fail(int error)
{
    error_ = describe(error);
    cancel();
    return false;
}

bool DurableFile::open()
{
    cancel();
    error_.clear();
    const QFileInfo target(target_);
    if (target.fileName().isEmpty())
        return fail(EISDIR);
    if (target.isDir())
        return fail(EISDIR);
    removeLeftovers(target_);
    const QString prefix = target.absolutePath() + QStringLiteral("/.") + target.fileName() + kMarker;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = prefix + randomSuffix();
        const int fd = ::open(native(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              kOwnerOnly);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(errno);
        }
        fd_ = fd;
        temporary_ = candidate;
        // The umask may have taken more than the group's and others' bits.
        if (::fchmod(fd_, kOwnerOnly) != 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0)
            return fail(errno);
        return true;
    }
    return fail(EEXIST);
}

bool DurableFile::write(const QByteArray &bytes)
{
    if (fd_ < 0)
        return fail(EBADF);
    if (!writeAll(fd_, bytes.constData(), bytes.size()))
        return fail(errno);
    return true;
}

bool DurableFile::commit()
{
    if (fd_ < 0)
        return fail(EBADF);
    int rc = 0;
    do
        rc = ::fsync(fd_);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return fail(errno);
    // The lock is held until the file has its name, so that no other
    // writer takes it for a leftover.
    if (::rename(native(temporary_).constData(), native(target_).constData()) != 0)
        return fail(errno);
    temporary_.clear();
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR)
        return fail(errno);
    const int folder = ::open(native(QFileInfo(target_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return fail(errno);
    const int synced = ::fsync(folder);
    const int syncError = errno;
    ::close(folder);
    // Some file systems cannot sync a folder (EINVAL); the rename is then as
    // durable as they make it.
    if (synced != 0 && syncError != EINVAL)
        return fail(syncError);
    return true;
}

void DurableFile::cancel()
{
    if (!temporary_.isEmpty()) {
        ::unlink(native(temporary_).constData());
        temporary_.clear();
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

QString DurableFile::replace(const QString &path, const QByteArray &bytes)
{
    DurableFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit())
        return file.errorString();
    return QString();
}

}  // namespace Platform
