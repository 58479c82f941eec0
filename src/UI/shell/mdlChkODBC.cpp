/*
 * Checks whether an ODBC data source name is listed under the local machine's data sources key.
 * QueryRegValue copies a registry value into buffer only when it fits, and gives false for a
 * missing key or value, an oversized text, or any exception.
 */
#include "UI/shell/mdlChkODBC.h"

#include "Platform/RegistryStore.h"
#include "Platform/TextFile.h"

namespace mdlChkODBC {

bool DSNExists(const QString &sDSN)
{
    // Offers 255 characters of room. For example, a name whose value encodes to 255 bytes fails,
    // because 255 + 1 > 255.
    QString buffer(255, QLatin1Char(' '));
    return QueryRegValue(Platform::odbc::kDataSourcesKey, sDSN, buffer);
}

bool QueryRegValue(const QString &key, const QString &name, QString &buffer)
{
    using Platform::Hive;
    using Platform::RegistryStore;
    try {
        if (!RegistryStore::keyExists(Hive::LocalMachine, key))
            return false;
        const QVariant v = RegistryStore::value(Hive::LocalMachine, key, name);
        if (!v.isValid())
            return false;
        const QString text = v.toString();
        // Only text values are checked against the room offered. Other value types are copied as
        // text without that check.
        if (v.typeId() == QMetaType::QString) {
            // A text with its terminating zero must fit into the room offered.
            if (Platform::Cp1252::encode(text).size() + 1 > buffer.size())
                return false;
        }
        buffer = text;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace mdlChkODBC
