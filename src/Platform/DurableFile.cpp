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

int syncDescriptor(int fd)
{
    int rc = 0;
    do
        rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

// Makes a rename in `folder` durable. Some file systems cannot sync a folder
// (EINVAL); the rename is then as durable as they make it.
int syncFolder(const QString &folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = syncDescriptor(fd);
    ::close(fd);
    return error == EINVAL ? 0 : error;
}

// Whether `fileName` is ".<targetName><marker>" and six letters or digits.
bool isTemporaryName(const QString &targetName, const QString &fileName, const QString &marker)
{
    const qsizetype head = 1 + targetName.size() + marker.size();
    if (targetName.isEmpty() || marker.isEmpty() || fileName.size() != head + kSuffixLength ||
        !fileName.startsWith(QLatin1Char('.')) || fileName.mid(1, targetName.size()) != targetName ||
        fileName.mid(1 + targetName.size(), marker.size()) != marker)
        return false;
    for (qsizetype i = head; i < fileName.size(); ++i) {
        if (!isSuffixChar(fileName.at(i)))
            return false;
    }
    return true;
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

// Removes one leftover when it is ours: a regular file of this user with no
// second name (a temporary file has one; a hard link of the target or of any
// other file is not a leftover), that no running writer holds locked, still
// the file that was checked.
bool removeIfOurs(const QString &path)
{
    const QByteArray name = native(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 && opened.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.constData(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        removed = ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

}  // namespace

DurableFile::DurableFile(const QString &path, Mode mode) : target_(resolve(path)), mode_(mode) {}

DurableFile::~DurableFile() { cancel(); }

bool DurableFile::isTemporaryOf(const QString &targetName, const QString &fileName)
{
    return isTemporaryName(targetName, fileName, kMarker);
}

int DurableFile::removeLeftovers(const QString &path, const QString &formerMarker)
{
    const QFileInfo target(resolve(path));
    const QString name = target.fileName();
    const QDir folder = target.absoluteDir();
    int removed = 0;
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &entry : entries) {
        const bool leftover = isTemporaryOf(name, entry) ||
                              (!formerMarker.isEmpty() && isTemporaryName(name, entry, formerMarker));
        if (leftover && removeIfOurs(folder.filePath(entry)))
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

// Gives the file open at `fd` the mode the target is to end with; 0 or the
// error.
int DurableFile::takeMode(int fd) const
{
    mode_t mode = kOwnerOnly;
    struct stat replaced {};
    if (mode_ == Mode::KeepTarget && ::stat(native(target_).constData(), &replaced) == 0) {
        // Not allowed to give it away: it stays ours. The owner first, as a
        // change of owner clears the set-id bits.
        if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
        }
        mode = replaced.st_mode & 07777;
    }
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

bool DurableFile::commit()
{
    if (fd_ < 0)
        return fail(EBADF);
    if (mode_ == Mode::KeepTarget) {
        if (const int error = takeMode(fd_))
            return fail(error);
    }
    if (const int error = syncDescriptor(fd_))
        return fail(error);
    // The lock is held until the file has its name, so that no other
    // writer takes it for a leftover.
    if (::rename(native(temporary_).constData(), native(target_).constData()) != 0)
        return fail(errno);
    temporary_.clear();
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR)
        return fail(errno);
    if (const int error = syncFolder(QFileInfo(target_).absolutePath()))
        return fail(error);
    return true;
}

// Appends the whole of the file open at `from`; false (and the write
// cancelled) when it cannot be read or written.
bool DurableFile::copyIn(int from)
{
    if (fd_ < 0)
        return fail(EBADF);
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), static_cast<size_t>(buffer.size()));
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (!writeAll(fd_, buffer.constData(), n))
            return fail(errno);
    }
}

bool DurableFile::commitFile(const QString &finished)
{
    cancel();
    error_.clear();
    if (QFileInfo(target_).fileName().isEmpty() || QFileInfo(target_).isDir())
        return fail(EISDIR);
    const QByteArray name = native(finished);
    const int in = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(errno);
    int error = takeMode(in);
    if (error == 0)
        error = syncDescriptor(in);
    if (error == 0) {
        if (::rename(name.constData(), native(target_).constData()) == 0) {
            ::close(in);
            if (const int folderError = syncFolder(QFileInfo(target_).absolutePath()))
                return fail(folderError);
            return true;
        }
        error = errno;
    }
    if (error != EXDEV) {
        ::close(in);
        return fail(error);
    }
    // On another file system: a copy beside the target goes into place.
    const bool copied = open() && copyIn(in) && commit();
    ::close(in);
    if (copied)
        ::unlink(name.constData());  // the copy is in place; at worst `finished` stays
    return copied;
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

Outcome DurableFile::replace(const QString &path, const QByteArray &bytes)
{
    DurableFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit())
        return Failure(file.errorString());
    return {};
}

}  // namespace Platform
