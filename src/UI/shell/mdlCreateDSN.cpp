/*
 * Creates the "DBKOVAQEL" data source in the local machine's registry store. It writes one key
 * holding the driver path of the loaded database library and the default database path, then an
 * "Engines\Jet" subkey with its settings, and finally the name in the data sources listing. Each
 * write runs only if every write before it succeeded. A refused write or any thrown exception ends
 * in the error box and Forms::End(1); full success shows the welcome box and returns.
 */
#include "UI/shell/mdlCreateDSN.h"

#include "UI/forms/Forms.h"
#include "Platform/Installation.h"
#include "Platform/MessageService.h"
#include "Platform/RegistryStore.h"
#include "UI/shell/mdlGetSysDir.h"

namespace mdlCreateDSN {

namespace {

// The data source name serves both as the last part of the data source key and as the value name
// written into the listing.
const QString kDsn = QStringLiteral("DBKOVAQEL");

}  // namespace

void CreateDSN()
{
    using Platform::Hive;
    using Platform::RegistryStore;
    namespace mb = Platform::mb;
    const Hive hklm = Hive::LocalMachine;
    try {
        const QString driver = mdlGetSysDir::DriverPath();
        const QString database = Platform::defaultDatabasePath();

        const QString key = Platform::odbc::dataSourceKey(kDsn);
        // The && chain stops at the first refused key or value, so nothing after it is written and
        // ok stays false.
        bool ok = RegistryStore::createKey(hklm, key)
                  && RegistryStore::setText(hklm, key, QStringLiteral("Description"), QStringLiteral("-"))
                  && RegistryStore::setText(hklm, key, QStringLiteral("FIL"), QStringLiteral("MS Access;"))
                  && RegistryStore::setText(hklm, key, QStringLiteral("Driver"), driver)
                  && RegistryStore::setText(hklm, key, QStringLiteral("UID"), QString())
                  && RegistryStore::setText(hklm, key, QStringLiteral("DBQ"), database)
                  && RegistryStore::setDword(hklm, key, QStringLiteral("SafeTransactions"), 0)
                  && RegistryStore::setDword(hklm, key, QStringLiteral("DriverId"), 25);

        const QString jet = key + QStringLiteral("\\Engines\\Jet");
        // Testing ok first keeps the Jet subkey from being made under a data source key whose
        // values failed.
        ok = ok && RegistryStore::createKey(hklm, jet)
             && RegistryStore::setText(hklm, jet, QStringLiteral("ImplicitCommitSync"), QString())
             && RegistryStore::setText(hklm, jet, QStringLiteral("UserCommitSync"), QStringLiteral("Yes"))
             && RegistryStore::setDword(hklm, jet, QStringLiteral("MaxBufferSize"), 2048)
             && RegistryStore::setDword(hklm, jet, QStringLiteral("PageTimeout"), 5)
             && RegistryStore::setDword(hklm, jet, QStringLiteral("Threads"), 3);

        ok = ok && RegistryStore::createKey(hklm, Platform::odbc::kDataSourcesKey);
        if (ok) {
            // Written last, so that a start after a failed creation makes it
            // again; its own result is not looked at.
            RegistryStore::setText(hklm, Platform::odbc::kDataSourcesKey, kDsn,
                                   QStringLiteral("Microsoft Access Driver (*.mdb)"));
            Platform::MsgBox(QStringLiteral("SELAMAT DATANG DI APLIKASI Zembra PPN KOVA QEL"), mb::Information,
                             QStringLiteral("INFORMASI"));
            return;
        }
    } catch (...) {
    }
    // Reached both when a write was refused and when anything was thrown above, because the catch
    // swallows it and falls through to here.
    Platform::MsgBox(QStringLiteral("Unable to create DSN"), mb::Critical, QStringLiteral("Error"));
    Forms::End(1);  // a refused start
}

}  // namespace mdlCreateDSN
