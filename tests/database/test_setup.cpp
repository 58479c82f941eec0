// createDatabase on real files: a new file only, nothing left behind, an
// encrypted file that opens only with its key.

#include "QtPrinting.h"
#include "TestSupport.h"

#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "DatabaseSetup.h"
#include "Platform/Installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file reads as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed `ASSERT` here ends only this helper, not the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Opens the file with the raw library, with the given key (none when
// null), and reads the catalogue; true when that works.
bool readableWith(const QString &path, const QByteArray *key)
{
    // True only when the file opens read-only, the key is accepted or none is given, and the
    // catalogue has at least one entry. A wrong key shows only when a page is read, which is why
    // the catalogue is queried.
    sqlite3 *db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        if (!key || sqlite3_key(db, key->constData(), key->size()) == SQLITE_OK) {
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master", -1, &stmt, nullptr) == SQLITE_OK)
                ok = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) > 0;
            sqlite3_finalize(stmt);
        }
    }
    // `sqlite3_close` is harmless on null and releases a handle left by a failed open.
    sqlite3_close(db);
    return ok;
}

TEST(DatabaseSetup, CreatesFoldersAndLeavesOnlyTheFile)
{
    // A scratch directory; none of the `a/b/Database` folders exist beforehand.
    TestSupport::TempEnvironment env;
    const QString key = Platform::Installation::databasePassword();
    const QString folder = env.path(QStringLiteral("a/b/Database"));
    const QString path = folder + QStringLiteral("/New.db");

    DatabaseSetup::createDatabase(path, key, QStringLiteral("kasir"), QStringLiteral("Rahasia-1"));

    // Only `New.db` remains, hidden entries included: no journal, temporary or other side file.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("New.db")});
    // Only the key opens it, with the raw library as with the data layer.
    EXPECT_FALSE(readAll(path).startsWith("SQLite format 3"));
    // The wrong key is the right key plus one byte.
    const QByteArray rightKey = key.toUtf8();
    const QByteArray wrongKey = rightKey + "x";
    EXPECT_TRUE(readableWith(path, &rightKey));
    EXPECT_FALSE(readableWith(path, nullptr));
    EXPECT_FALSE(readableWith(path, &wrongKey));

    // The data layer must refuse a wrong key with `ComError`, just as the raw library does.
    Platform::ConnectionPtr wrong = Platform::Connection::create();
    EXPECT_THROW(wrong->OpenFile(path, QStringLiteral("not-the-key")), Platform::ComError);
    Platform::ConnectionPtr con = Platform::Connection::create();
    // With the right key, the account passed to `createDatabase` ("kasir") is the only `tUSER`
    // row.
    con->OpenFile(path, key);
    Platform::RecordsetPtr rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT UNAME FROM tUSER"), con);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("kasir"));
}

TEST(DatabaseSetup, TheFoldersItMakesAreOwnerOnlyWhateverTheUmask)
{
    TestSupport::TempEnvironment env;
    const QString key = Platform::Installation::databasePassword();
    // "shared" already exists with 0755 before the call, standing in for a folder that
    // createDatabase finds in place.
    ASSERT_TRUE(QDir().mkpath(env.path(QStringLiteral("shared"))));
    ::chmod(QFile::encodeName(env.path(QStringLiteral("shared"))).constData(), 0755);
    // With a umask of 0, new folders would get whatever mode is requested. The 0700 results below
    // therefore show that `createDatabase` sets owner-only itself. The previous umask is restored
    // right after.
    const mode_t previous = ::umask(0);
    DatabaseSetup::createDatabase(env.path(QStringLiteral("shared/x/Database/New.db")), key, QStringLiteral("kasir"),
                                  QStringLiteral("Rahasia-1"));
    ::umask(previous);
    // Keeps only the permission bits, 07777, of the named path's mode.
    const auto modeOf = [&](const char *name) {
        struct stat st {};
        ::stat(QFile::encodeName(env.path(QString::fromLatin1(name))).constData(), &st);
        return st.st_mode & 07777;
    };
    EXPECT_EQ(modeOf("shared/x/Database"), 0700u);
    EXPECT_EQ(modeOf("shared/x"), 0700u);
    EXPECT_EQ(modeOf("shared"), 0755u);  // a folder that was there is left as it is
}

TEST(DatabaseSetup, RefusesAnExistingNameAndLeavesItAlone)
{
    TestSupport::TempEnvironment env;
    const QString key = Platform::Installation::databasePassword();
    const QString folder = env.path(QStringLiteral("db"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/existing.db");
    const QByteArray bytes("not a database, but somebody's file\n");
    writeFile(file, bytes);
    // A dangling link is a taken name as well: its target must not appear.
    const QString link = folder + QStringLiteral("/link.db");
    const QString target = folder + QStringLiteral("/target.db");
    // The link points to a file that does not exist.
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);

    // Both names must fail with `ComError` `E_FAIL_`. The message must name the path but contain
    // neither the key nor the password.
    for (const QString &path : {file, link}) {
        SCOPED_TRACE(path.toStdString());
        try {
            DatabaseSetup::createDatabase(path, key, QStringLiteral("admin"), QStringLiteral("Sandi-Rahasia"));
            // Reached only if `createDatabase` returned without throwing.
            ADD_FAILURE() << "an existing name was accepted";
        } catch (const Platform::ComError &e) {
            EXPECT_EQ(e.number(), Platform::hr::E_FAIL_);
            EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(key));
            EXPECT_FALSE(e.description().contains(QStringLiteral("Sandi-Rahasia")));
        }
    }
    // The existing file's bytes are unchanged and the link's target was never created.
    EXPECT_EQ(readAll(file), bytes);
    EXPECT_FALSE(QFileInfo::exists(target));
    // `QDir::System` makes the dangling link show up in the listing. Exactly the two starting
    // entries must remain, with no leftovers.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({QStringLiteral("existing.db"), QStringLiteral("link.db")}));
}

TEST(DatabaseSetup, RefusesAnEmptyKey)
{
    // Without a key the library would write the data in the clear.
    TestSupport::TempEnvironment env;
    const QString path = env.path(QStringLiteral("Database/Plain.db"));
    // Besides the throw, no file may be created at the path.
    EXPECT_THROW(DatabaseSetup::createDatabase(path, QString(), QStringLiteral("admin"), QStringLiteral("x")),
                 Platform::ComError);
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
