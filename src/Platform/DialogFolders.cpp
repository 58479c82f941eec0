#include "Platform/DialogFolders.h"

#include "Platform/Installation.h"
#include "Platform/RegistryStore.h"

#include <QDir>
#include <QFileInfo>

namespace Platform {

namespace {

// The program's data source, whose "DBQ" value names the database file.
const QString kProgramDsn = QStringLiteral("DBKOVAQEL");

QString &lastFolder()
{
    static QString folder;
    return folder;
}

// The existing folder a path names: the path itself when it is a folder,
// else the folder that holds it; empty when that folder does not exist.
QString folderOf(const QString &path)
{
    if (path.trimmed().isEmpty())
        return QString();
    const QFileInfo info(QDir::cleanPath(path.trimmed()));
    if (info.isRelative())
        return QString();  // a relative name says nothing about a folder
    const QFileInfo folder = info.isDir() ? info : QFileInfo(info.absolutePath());
    return folder.isDir() ? folder.absoluteFilePath() : QString();
}

}  // namespace

QString dialogFolder(const QString &shown, const QString &databaseFile)
{
    QString folder = folderOf(shown);
    if (folder.isEmpty())
        folder = folderOf(lastFolder());
    if (folder.isEmpty()) {
        QString database = databaseFile;
        if (database.isEmpty()) {
            try {
                database = odbc::databaseFileOf(kProgramDsn);
            } catch (...) {
                database.clear();  // a store that cannot be read names no file
            }
        }
        if (database.isEmpty())
            database = defaultDatabasePath();
        folder = folderOf(database);
    }
    return folder.isEmpty() ? programFolder() : folder;
}

void noteDialogChoice(const QString &chosen)
{
    const QString folder = folderOf(chosen);
    if (!folder.isEmpty())
        lastFolder() = folder;
}

void forgetDialogChoice() { lastFolder().clear(); }

}  // namespace Platform
