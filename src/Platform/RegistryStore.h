#pragma once

// The registry of the platform, kept in an INI file through QSettings. Keys
// keep their registry names with "\" separators ("SOFTWARE\ODBC\ODBC.INI\x");
// the place of the file is a setting, so tests use a temporary one.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Platform {

enum class Hive { LocalMachine, CurrentUser };

class RegistryStore {
public:
    // File of the store. Default: "registry.ini" in the settings folder
    // (settingsFolder()).
    static void setLocation(const QString &iniPath);
    static QString location();

    static bool keyExists(Hive hive, const QString &key);
    // Creates the key (and its parents) when missing; true on success.
    static bool createKey(Hive hive, const QString &key);
    static bool hasValue(Hive hive, const QString &key, const QString &name);
    // Null QVariant when the value is missing.
    static QVariant value(Hive hive, const QString &key, const QString &name);
    // Text values (REG_SZ) and 32-bit numbers (REG_DWORD, stored as int).
    static bool setText(Hive hive, const QString &key, const QString &name, const QString &text);
    static bool setDword(Hive hive, const QString &key, const QString &name, quint32 number);
    // False when the value is missing or the file cannot be written; the key stays.
    static bool removeValue(Hive hive, const QString &key, const QString &name);
    // Names of the values of a key in the store's order.
    static QStringList valueNames(Hive hive, const QString &key);
    static QStringList subKeys(Hive hive, const QString &key);
    // Writes pending changes to the file; false when it cannot be written.
    static bool flush();
};

// The data-source part of the store, as the data access layer reads it.
namespace odbc {
inline const QString kDataSourcesKey = QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\ODBC Data Sources");
inline QString dataSourceKey(const QString &dsn) { return QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\") + dsn; }
// Names listed under "ODBC Data Sources" (system, then user), in stored order.
QStringList dataSourceNames();
// The database file of a data source ("DBQ"); empty when unknown.
QString databaseFileOf(const QString &dsn);
}  // namespace odbc

}  // namespace Platform
