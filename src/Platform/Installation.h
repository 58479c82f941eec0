#pragma once

// Settings of the installation: where they live, the database password (the
// SQLCipher key) kept in a file only its owner may read, and the program's
// folder.

#include <QString>

namespace Platform {

// Folder of the running executable.
QString programFolder();

// Folder of the settings files: the environment's ZEMBRA_CONFIG_DIR when
// set, else "config" beside the program. Tests set their own.
QString settingsFolder();
void setSettingsFolder(const QString &folder);

// "Database/ZembraKOVAQEL.db" beside the program.
QString defaultDatabasePath();

class Installation {
public:
    // File "installation.ini" in the settings folder.
    static QString settingsFile();
    // The database password. Throws ComError when the file is missing, can
    // be read or written by others than its owner (the message says so), or
    // holds no password.
    static QString databasePassword();
    // As databasePassword, but makes and stores a random password (file mode
    // 0600) when none is set yet.
    static QString ensureDatabasePassword();
    // A setting of the installation file (other than the password); empty when missing.
    static QString value(const QString &name);
    static void setValue(const QString &name, const QString &value);
};

// Makes a folder and any missing folders above it, each owner-only (mode
// 0700) whatever the umask; folders that exist already are left as they
// are. False when one cannot be made.
bool makePrivateFolders(const QString &folder);

// Random text for passwords and keys: n random bytes, base64url without padding.
QString randomSecret(int bytes = 24);

}  // namespace Platform
