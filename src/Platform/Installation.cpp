#include "Platform/Installation.h"

#include "Platform/ComError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

#include <openssl/rand.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

const QString kPasswordKey = QStringLiteral("DatabasePassword");
const QString kSource = QStringLiteral("Installation");

QMutex &folderMutex()
{
    static QMutex m;
    return m;
}

// Serialises the writers of the settings file within the program.
QMutex &fileMutex()
{
    static QMutex m;
    return m;
}

QString &explicitSettingsFolder()
{
    static QString folder;
    return folder;
}

[[noreturn]] void fail(const QString &description)
{
    throw ComError(hr::E_FAIL_, description, kSource);
}

[[noreturn]] void failOpenToOthers(const QString &path)
{
    // Told in the program's language, naming the file but not the machine's
    // folders.
    fail(QStringLiteral("Berkas pengaturan %1 dapat dibaca oleh pengguna lain. Batasi aksesnya hanya untuk "
                        "pemiliknya (chmod 600 %1).")
             .arg(QFileInfo(path).fileName()));
}

// Whether the file exists; refuses one that is not a plain file or that
// others than its owner may read or write.
bool checkedExists(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT)
            return false;
        fail(QStringLiteral("The settings file %1 cannot be examined.").arg(path));
    }
    if (!S_ISREG(st.st_mode))
        fail(QStringLiteral("The settings file %1 is not a file.").arg(path));
    if (st.st_mode & 077)
        failOpenToOthers(path);
    return true;
}

// Makes the settings file, mode 0600, before anything is written to it (and
// its folder, mode 0700, when missing). Leaves an existing file as it is.
void createPrivateFile(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (!QDir().mkpath(parent))
            fail(QStringLiteral("The settings folder %1 cannot be made.").arg(folder));
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            fail(QStringLiteral("The settings folder %1 cannot be made.").arg(folder));
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return;
        fail(QStringLiteral("The settings file %1 cannot be made.").arg(path));
    }
    // The mode given to open() is narrowed by the umask only, never widened;
    // make sure of 0600 whatever the umask.
    ::fchmod(fd, 0600);
    ::close(fd);
}

// Writes one setting. QSettings writes through a temporary file that takes
// the permissions of the existing one, so the file stays 0600.
void writeSetting(const QString &path, const QString &name, const QString &value)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(name, value);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        fail(QStringLiteral("The settings file %1 cannot be written.").arg(path));
}

QString readSetting(const QString &path, const QString &name)
{
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        fail(QStringLiteral("The settings file %1 cannot be read.").arg(path));
    return settings.value(name).toString();
}

}  // namespace

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
}

QString settingsFolder()
{
    {
        QMutexLocker lock(&folderMutex());
        if (!explicitSettingsFolder().isEmpty())
            return explicitSettingsFolder();
    }
    const QString fromEnvironment = qEnvironmentVariable("ZEMBRA_CONFIG_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return programFolder() + QStringLiteral("/config");
}

void setSettingsFolder(const QString &folder)
{
    QMutexLocker lock(&folderMutex());
    explicitSettingsFolder() = folder;
}

QString defaultDatabasePath() { return programFolder() + QStringLiteral("/Database/ZembraKOVAQEL.db"); }

QString Installation::settingsFile() { return settingsFolder() + QStringLiteral("/installation.ini"); }

QString Installation::databasePassword()
{
    const QString path = settingsFile();
    if (!checkedExists(path))
        fail(QStringLiteral("The settings file %1 does not exist.").arg(path));
    const QString password = readSetting(path, kPasswordKey);
    if (password.isEmpty())
        fail(QStringLiteral("The settings file %1 holds no database password.").arg(path));
    return password;
}

QString Installation::ensureDatabasePassword()
{
    QMutexLocker lock(&fileMutex());
    const QString path = settingsFile();
    if (checkedExists(path)) {
        const QString password = readSetting(path, kPasswordKey);
        if (!password.isEmpty())
            return password;
    } else {
        createPrivateFile(path);
        checkedExists(path);  // a file made by someone else in between is checked too
    }
    const QString password = randomSecret();
    writeSetting(path, kPasswordKey, password);
    return password;
}

QString Installation::value(const QString &name)
{
    const QString path = settingsFile();
    if (!QFileInfo::exists(path))
        return QString();
    return readSetting(path, name);
}

void Installation::setValue(const QString &name, const QString &value)
{
    QMutexLocker lock(&fileMutex());
    const QString path = settingsFile();
    if (!checkedExists(path)) {
        createPrivateFile(path);
        checkedExists(path);
    }
    writeSetting(path, name, value);
}

bool makePrivateFolders(const QString &folder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QFileInfo info(absolute);
    if (info.isDir())
        return true;
    if (info.exists())
        return false;  // a file stands where the folder should be
    const QString parent = info.absolutePath();
    if (parent != absolute && !makePrivateFolders(parent))
        return false;
    const QByteArray path = QFile::encodeName(absolute);
    if (::mkdir(path.constData(), 0700) != 0)
        return errno == EEXIST && QFileInfo(absolute).isDir();
    // The mode given to mkdir() is narrowed by the umask only, never widened.
    return ::chmod(path.constData(), 0700) == 0;
}

QString randomSecret(int bytes)
{
    if (bytes <= 0)
        return QString();
    QByteArray raw(bytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(raw.data()), bytes) != 1)
        throw ComError(hr::E_FAIL_, QStringLiteral("No random bytes are available."), kSource);
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace Platform
