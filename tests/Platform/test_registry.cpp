/*
 * Tests a file-backed store that acts like registry hives: keys under LocalMachine and
 * CurrentUser, text and 32-bit number values, keys made along with their parents, values listed in
 * the order first written, escaping of odd names, and one store per file location. Each test
 * points the store at a fresh registry.ini in a temporary folder in SetUp and restores the earlier
 * location in TearDown, so no test sees another's keys. The ODBC helpers from Installation.h are
 * checked too: they merge the system's and the user's data sources and look up a source's database
 * file.
 */
#include "Platform/Installation.h"
#include "Platform/RegistryStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Platform::Hive;
using Platform::RegistryStore;

namespace {

// A data-source key, and a key two levels below it that is used to show parent keys being made
// without being asked for.
const QString kSource = QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\DBKOVAQEL");
const QString kJet = QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\DBKOVAQEL\\Engines\\Jet");

class RegistryStoreTest : public ::testing::Test {
protected:
    // Runs before every test; the temporary folder is removed with the fixture, and the store file
    // goes with it.
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before any store call, if no temporary folder could be
        // made.
        ASSERT_TRUE(dir.isValid());
        // Kept so that TearDown can restore the location; without it, later tests in the same
        // binary would keep writing into a folder that no longer exists.
        previous = RegistryStore::location();
        RegistryStore::setLocation(dir.filePath(QStringLiteral("registry.ini")));
    }
    void TearDown() override { RegistryStore::setLocation(previous); }

    QTemporaryDir dir;
    QString previous;
};

TEST_F(RegistryStoreTest, TextAndDwordValuesRoundTrip)
{
    EXPECT_TRUE(RegistryStore::setText(Hive::LocalMachine, kSource, QStringLiteral("Description"), QStringLiteral("-")));
    // An empty text is still a value: the table below expects it back as a valid QString, not as
    // an invalid QVariant.
    EXPECT_TRUE(RegistryStore::setText(Hive::LocalMachine, kSource, QStringLiteral("UID"), QString()));
    EXPECT_TRUE(RegistryStore::setText(Hive::LocalMachine, kSource, QStringLiteral("FIL"), QStringLiteral("MS Access;")));
    // Texts that look like the store's own number form stay texts.
    EXPECT_TRUE(RegistryStore::setText(Hive::LocalMachine, kSource, QStringLiteral("Odd"), QStringLiteral("dword:00000019")));
    EXPECT_TRUE(RegistryStore::setText(Hive::LocalMachine, kSource, QStringLiteral("List"), QStringLiteral("a, b ,c")));
    // Zero and 0xFFFFFFFF cover both ends of the quint32 range, so the largest value must not come
    // back negative or as another type.
    EXPECT_TRUE(RegistryStore::setDword(Hive::LocalMachine, kSource, QStringLiteral("DriverId"), 25));
    EXPECT_TRUE(RegistryStore::setDword(Hive::LocalMachine, kSource, QStringLiteral("SafeTransactions"), 0));
    EXPECT_TRUE(RegistryStore::setDword(Hive::LocalMachine, kSource, QStringLiteral("Max"), 0xFFFFFFFFu));
    EXPECT_TRUE(RegistryStore::flush());

    // Each case pairs a value name with the exact QVariant expected.
    struct Case { const char *name; QVariant expected; };
    const Case cases[] = {
        {"Description", QStringLiteral("-")},
        {"UID", QString()},
        {"FIL", QStringLiteral("MS Access;")},
        {"Odd", QStringLiteral("dword:00000019")},
        {"List", QStringLiteral("a, b ,c")},
        {"DriverId", QVariant::fromValue<quint32>(25)},
        {"SafeTransactions", QVariant::fromValue<quint32>(0)},
        {"Max", QVariant::fromValue<quint32>(0xFFFFFFFFu)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant v = RegistryStore::value(Hive::LocalMachine, kSource, QString::fromLatin1(c.name));
        ASSERT_TRUE(v.isValid());
        // Compared apart from the value, so that a number read back as text or as another integer
        // type fails here.
        EXPECT_EQ(v.metaType(), c.expected.metaType());
        EXPECT_EQ(v, c.expected);
        EXPECT_TRUE(RegistryStore::hasValue(Hive::LocalMachine, kSource, QString::fromLatin1(c.name)));
    }

    // Missing values, and the same names in the other hive.
    EXPECT_FALSE(RegistryStore::value(Hive::LocalMachine, kSource, QStringLiteral("DBQ")).isValid());
    EXPECT_FALSE(RegistryStore::hasValue(Hive::LocalMachine, kSource, QStringLiteral("DBQ")));
    // Description was written only under LocalMachine, so the CurrentUser hive must show neither
    // the value nor the key.
    EXPECT_FALSE(RegistryStore::hasValue(Hive::CurrentUser, kSource, QStringLiteral("Description")));
    EXPECT_FALSE(RegistryStore::keyExists(Hive::CurrentUser, kSource));

    // Overwriting changes the kind of a value.
    EXPECT_TRUE(RegistryStore::setText(Hive::LocalMachine, kSource, QStringLiteral("DriverId"), QStringLiteral("25")));
    // DriverId was stored as the number 25; after setText it reads back as the text "25".
    EXPECT_EQ(RegistryStore::value(Hive::LocalMachine, kSource, QStringLiteral("DriverId")), QVariant(QStringLiteral("25")));
}

TEST_F(RegistryStoreTest, KeysExistWithParentsAndAnEmptyKeyShowsNothing)
{
    EXPECT_FALSE(RegistryStore::keyExists(Hive::LocalMachine, kJet));
    EXPECT_FALSE(RegistryStore::keyExists(Hive::LocalMachine, QStringLiteral("SOFTWARE")));

    // Only the deepest key is created; the loop then checks that every ancestor from SOFTWARE down
    // exists as well.
    ASSERT_TRUE(RegistryStore::createKey(Hive::LocalMachine, kJet));
    for (const char *key : {"SOFTWARE", "SOFTWARE\\ODBC", "SOFTWARE\\ODBC\\ODBC.INI", "SOFTWARE\\ODBC\\ODBC.INI\\DBKOVAQEL",
                            "SOFTWARE\\ODBC\\ODBC.INI\\DBKOVAQEL\\Engines\\Jet"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(RegistryStore::keyExists(Hive::LocalMachine, QString::fromLatin1(key)));
    }
    EXPECT_FALSE(RegistryStore::keyExists(Hive::CurrentUser, kJet));
    // A sibling of the created path is not made.
    EXPECT_FALSE(RegistryStore::keyExists(Hive::LocalMachine, QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\Other")));

    // The empty key lists no values and no sub-keys; its parent lists it.
    EXPECT_TRUE(RegistryStore::valueNames(Hive::LocalMachine, kJet).isEmpty());
    EXPECT_TRUE(RegistryStore::subKeys(Hive::LocalMachine, kJet).isEmpty());
    // subKeys gives only the direct child "Engines", not the rest of the path to Jet.
    EXPECT_EQ(RegistryStore::subKeys(Hive::LocalMachine, kSource), QStringList{QStringLiteral("Engines")});
    EXPECT_TRUE(RegistryStore::valueNames(Hive::LocalMachine, kSource).isEmpty());

    // Creating it again changes nothing; removing the last value keeps the key.
    ASSERT_TRUE(RegistryStore::createKey(Hive::LocalMachine, kJet));
    ASSERT_TRUE(RegistryStore::setText(Hive::LocalMachine, kJet, QStringLiteral("UserCommitSync"), QStringLiteral("Yes")));
    // A second createKey on a key that holds a value leaves that value in place, as the next check
    // shows.
    ASSERT_TRUE(RegistryStore::createKey(Hive::LocalMachine, kJet));
    EXPECT_EQ(RegistryStore::value(Hive::LocalMachine, kJet, QStringLiteral("UserCommitSync")), QVariant(QStringLiteral("Yes")));
    EXPECT_TRUE(RegistryStore::removeValue(Hive::LocalMachine, kJet, QStringLiteral("UserCommitSync")));
    // The value is already gone, so a second removal reports false.
    EXPECT_FALSE(RegistryStore::removeValue(Hive::LocalMachine, kJet, QStringLiteral("UserCommitSync")));
    EXPECT_TRUE(RegistryStore::keyExists(Hive::LocalMachine, kJet));
    EXPECT_TRUE(RegistryStore::valueNames(Hive::LocalMachine, kJet).isEmpty());

    // Setting a value on a missing key makes the key.
    const QString user = QStringLiteral("Control Panel\\International");
    ASSERT_TRUE(RegistryStore::setText(Hive::CurrentUser, user, QStringLiteral("sShortDate"), QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(RegistryStore::keyExists(Hive::CurrentUser, QStringLiteral("Control Panel")));
    // An empty key name stands for the hive's root, so its sub-keys are the top-level keys, here
    // only "Control Panel".
    EXPECT_EQ(RegistryStore::subKeys(Hive::CurrentUser, QString()), QStringList{QStringLiteral("Control Panel")});
}

TEST_F(RegistryStoreTest, NamesWithBlanksBackslashesAndOddCharacters)
{
    // Key components and value names that the file format would otherwise
    // take as separators, escapes or markers.
    const QString key = QStringLiteral("SOFTWARE\\A key/with slash\\100% [sure]\\=;,#");
    // The names include backslash, slash, percent, equals and semicolon, blanks at both ends,
    // non-Latin letters and an empty name.
    const QStringList names = {QStringLiteral("ODBC Data Sources"), QStringLiteral("a\\b"), QStringLiteral("a/b"),
                               QStringLiteral("%key"), QStringLiteral("%25"), QStringLiteral(" lead and trail "),
                               QStringLiteral("x=y;z"), QStringLiteral("Ümlaut ā €"), QString()};
    for (int i = 0; i < names.size(); ++i)
        ASSERT_TRUE(RegistryStore::setText(Hive::LocalMachine, key, names[i], QStringLiteral("v%1").arg(i)));

    EXPECT_TRUE(RegistryStore::keyExists(Hive::LocalMachine, key));
    EXPECT_EQ(RegistryStore::subKeys(Hive::LocalMachine, QStringLiteral("SOFTWARE")),
              QStringList{QStringLiteral("A key/with slash")});
    EXPECT_EQ(RegistryStore::subKeys(Hive::LocalMachine, QStringLiteral("SOFTWARE\\A key/with slash")),
              QStringList{QStringLiteral("100% [sure]")});
    // The names come back unescaped and in the order written, the empty name last.
    EXPECT_EQ(RegistryStore::valueNames(Hive::LocalMachine, key), names);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(RegistryStore::value(Hive::LocalMachine, key, names[i]).toString(), QStringLiteral("v%1").arg(i))
            << names[i].toStdString();

    // Empty components of a key name are ignored, as the registry does.
    EXPECT_EQ(RegistryStore::value(Hive::LocalMachine, QStringLiteral("\\SOFTWARE\\\\A key/with slash\\100% [sure]\\=;,#\\"),
                                   QStringLiteral("a\\b")).toString(),
              QStringLiteral("v1"));
}

TEST_F(RegistryStoreTest, ValuesAreListedInTheOrderFirstWritten)
{
    // The ODBC data-sources list key, the one dataSourceNames reads later.
    const QString key = Platform::odbc::kDataSourcesKey;
    for (const char *name : {"Zeta", "DBKOVAQEL", "alpha", "Mid"})
        ASSERT_TRUE(RegistryStore::setText(Hive::LocalMachine, key, QString::fromLatin1(name), QStringLiteral("driver")));
    const QStringList expected = {QStringLiteral("Zeta"), QStringLiteral("DBKOVAQEL"), QStringLiteral("alpha"),
                                  QStringLiteral("Mid")};
    EXPECT_EQ(RegistryStore::valueNames(Hive::LocalMachine, key), expected);

    // Writing a value again keeps its place; a removed one leaves the list and
    // comes back at the end.
    ASSERT_TRUE(RegistryStore::setText(Hive::LocalMachine, key, QStringLiteral("Zeta"), QStringLiteral("other")));
    EXPECT_EQ(RegistryStore::valueNames(Hive::LocalMachine, key), expected);
    ASSERT_TRUE(RegistryStore::removeValue(Hive::LocalMachine, key, QStringLiteral("DBKOVAQEL")));
    // After the removal and the rewrite as a number, the order is Zeta, alpha, Mid, DBKOVAQEL: the
    // name takes the last place.
    ASSERT_TRUE(RegistryStore::setDword(Hive::LocalMachine, key, QStringLiteral("DBKOVAQEL"), 1));
    EXPECT_EQ(RegistryStore::valueNames(Hive::LocalMachine, key),
              (QStringList{QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("Mid"), QStringLiteral("DBKOVAQEL")}));
}

TEST_F(RegistryStoreTest, DataSourcesListSystemThenUserOnce)
{
    using namespace Platform::odbc;
    // With an empty store there are no data sources and no database file.
    EXPECT_TRUE(dataSourceNames().isEmpty());
    EXPECT_TRUE(databaseFileOf(QStringLiteral("DBKOVAQEL")).isEmpty());

    for (const char *name : {"Sys2", "DBKOVAQEL"})
        ASSERT_TRUE(RegistryStore::setText(Hive::LocalMachine, kDataSourcesKey, QString::fromLatin1(name), QStringLiteral("d")));
    for (const char *name : {"User1", "DBKOVAQEL", "Alpha"})
        ASSERT_TRUE(RegistryStore::setText(Hive::CurrentUser, kDataSourcesKey, QString::fromLatin1(name), QStringLiteral("d")));
    // System names come first in their order, then user names; DBKOVAQEL is in both lists but
    // appears once, at its system place: Sys2, DBKOVAQEL, User1, Alpha.
    EXPECT_EQ(dataSourceNames(), (QStringList{QStringLiteral("Sys2"), QStringLiteral("DBKOVAQEL"), QStringLiteral("User1"),
                                              QStringLiteral("Alpha")}));

    // The system's data source wins over the user's of the same name.
    ASSERT_TRUE(RegistryStore::setText(Hive::CurrentUser, dataSourceKey(QStringLiteral("DBKOVAQEL")), QStringLiteral("DBQ"),
                                       QStringLiteral("/user/db.db")));
    // The system hive has DBKOVAQEL in its list but no DBQ under the source's key yet, so the
    // user's path is returned.
    EXPECT_EQ(databaseFileOf(QStringLiteral("DBKOVAQEL")), QStringLiteral("/user/db.db"));
    ASSERT_TRUE(RegistryStore::setText(Hive::LocalMachine, dataSourceKey(QStringLiteral("DBKOVAQEL")), QStringLiteral("DBQ"),
                                       QStringLiteral("/system/db.db")));
    // Once both hives give a DBQ, the system's path is returned.
    EXPECT_EQ(databaseFileOf(QStringLiteral("DBKOVAQEL")), QStringLiteral("/system/db.db"));
    // User1 is listed, but no key of its own holds a DBQ, so the result is empty.
    EXPECT_TRUE(databaseFileOf(QStringLiteral("User1")).isEmpty());
}

TEST_F(RegistryStoreTest, TwoFilesAreTwoStores)
{
    const QString first = dir.filePath(QStringLiteral("one.ini"));
    // The sub folder does not exist yet; writing must create it.
    const QString second = dir.filePath(QStringLiteral("sub/two.ini"));  // its folder is made on writing

    RegistryStore::setLocation(first);
    EXPECT_EQ(RegistryStore::location(), first);
    ASSERT_TRUE(RegistryStore::setText(Hive::LocalMachine, kSource, QStringLiteral("DBQ"), QStringLiteral("/one.db")));

    RegistryStore::setLocation(second);
    // A new location starts with nothing, even though the first file holds kSource.
    EXPECT_FALSE(RegistryStore::keyExists(Hive::LocalMachine, kSource));
    ASSERT_TRUE(RegistryStore::setText(Hive::LocalMachine, kSource, QStringLiteral("DBQ"), QStringLiteral("/two.db")));
    ASSERT_TRUE(RegistryStore::createKey(Hive::CurrentUser, QStringLiteral("Only\\Here")));

    // Going back to each file shows only what was written into that file, in either hive.
    RegistryStore::setLocation(first);
    EXPECT_EQ(RegistryStore::value(Hive::LocalMachine, kSource, QStringLiteral("DBQ")).toString(), QStringLiteral("/one.db"));
    EXPECT_FALSE(RegistryStore::keyExists(Hive::CurrentUser, QStringLiteral("Only\\Here")));
    RegistryStore::setLocation(second);
    EXPECT_EQ(RegistryStore::value(Hive::LocalMachine, kSource, QStringLiteral("DBQ")).toString(), QStringLiteral("/two.db"));
    EXPECT_TRUE(RegistryStore::keyExists(Hive::CurrentUser, QStringLiteral("Only\\Here")));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));

    // Without a location of its own the store lives in the settings folder.
    const QString settings = Platform::settingsFolder();
    Platform::setSettingsFolder(dir.filePath(QStringLiteral("settings")));
    // An empty location makes the store fall back to registry.ini inside the settings folder.
    RegistryStore::setLocation(QString());
    EXPECT_EQ(RegistryStore::location(), dir.filePath(QStringLiteral("settings/registry.ini")));
    Platform::setSettingsFolder(settings);
}

TEST_F(RegistryStoreTest, WritesToAPlaceThatCannotHoldAFileFail)
{
    // A regular file where the store's folder should be.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    // Opening for writing creates an empty regular file, so the store's folder cannot be made at
    // that path.
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    RegistryStore::setLocation(blocker + QStringLiteral("/registry.ini"));

    // Making a key, writing a text and writing a number each report false when the file cannot be
    // written.
    EXPECT_FALSE(RegistryStore::createKey(Hive::LocalMachine, kSource));
    EXPECT_FALSE(RegistryStore::setText(Hive::LocalMachine, kSource, QStringLiteral("DBQ"), QStringLiteral("x")));
    EXPECT_FALSE(RegistryStore::setDword(Hive::LocalMachine, kSource, QStringLiteral("DriverId"), 25));
}

}  // namespace
