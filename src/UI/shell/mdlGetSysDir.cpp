#include "UI/shell/mdlGetSysDir.h"

#include <QFileInfo>

#include <dlfcn.h>

extern "C" const char *sqlite3_libversion(void);

namespace mdlGetSysDir {

namespace {

const QString kDebianLibrary = QStringLiteral("/usr/lib/x86_64-linux-gnu/libsqlcipher.so.0");

// The path of the loaded SQLCipher library, or the Debian path when the
// loader cannot say.
QString libraryPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&sqlite3_libversion), &info) != 0 && info.dli_fname
        && info.dli_fname[0] == '/')
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    return kDebianLibrary;
}

}  // namespace

QString GetSysDir() { return QFileInfo(libraryPath()).absolutePath(); }

QString DriverPath() { return GetSysDir() + QLatin1Char('/') + QFileInfo(libraryPath()).fileName(); }

}  // namespace mdlGetSysDir
