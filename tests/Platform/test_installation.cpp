/*
 * Tests the per-installation settings: where the settings folder comes from, how
 * ensureDatabasePassword creates a private file once and reads it afterwards, how a file that
 * others can read or write is refused and left unchanged, and the form of randomSecret. The
 * fixture points the settings folder into a fresh temporary folder before each test and restores
 * the previous one after, so no test touches real settings. refusal() calls databasePassword and
 * returns the description of the ComError it must throw.
 */
#include "Platform/ComError.h"
#include "Platform/Installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using Platform::Installation;

namespace {

// Returns -1 when stat fails, a value no mode can take. stat follows links.
int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class InstallationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The previous folder is saved so TearDown can put it back, and TearDown runs even when
        // the test fails.
        previous = Platform::settingsFolder();
        // The "config" folder does not exist yet, so each test starts from a first-time
        // installation.
        folder = dir.filePath(QStringLiteral("config"));
        Platform::setSettingsFolder(folder);
    }
    void TearDown() override { Platform::setSettingsFolder(previous); }

    // The description of the ComError that databasePassword throws.
    QString refusal()
    {
        try {
            Installation::databasePassword();
        } catch (const Platform::ComError &e) {
            EXPECT_EQ(e.number(), Platform::hr::E_FAIL_);
            return e.description();
        }
        // ADD_FAILURE is used because a helper that returns a QString cannot use ASSERT.
        ADD_FAILURE() << "no error";
        return QString();
    }

    QTemporaryDir dir;
    QString previous;
    QString folder;
};

TEST_F(InstallationTest, FoldersAndFiles)
{
    EXPECT_EQ(Platform::settingsFolder(), folder);
    EXPECT_EQ(Installation::settingsFile(), folder + QStringLiteral("/installation.ini"));
    EXPECT_EQ(Platform::defaultDatabasePath(), Platform::programFolder() + QStringLiteral("/Database/ZembraKOVAQEL.db"));
    // The tests run from the build's bin folder, beside the libraries.
    EXPECT_TRUE(QFileInfo(Platform::programFolder() + QStringLiteral("/PlatformTests")).isExecutable());

    // Without a folder of its own: the environment, else "config" beside the program.
    Platform::setSettingsFolder(QString());
    // The variable and whether it was set are both saved, so it can be put back afterwards only if
    // it existed.
    const QByteArray saved = qgetenv("ZEMBRA_CONFIG_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("ZEMBRA_CONFIG_DIR");
    qputenv("ZEMBRA_CONFIG_DIR", QFile::encodeName(dir.filePath(QStringLiteral("env"))));
    // With no folder of its own, ZEMBRA_CONFIG_DIR decides; once it is unset, the fallback is
    // "config" beside the program.
    EXPECT_EQ(Platform::settingsFolder(), dir.filePath(QStringLiteral("env")));
    qunsetenv("ZEMBRA_CONFIG_DIR");
    EXPECT_EQ(Platform::settingsFolder(), Platform::programFolder() + QStringLiteral("/config"));
    if (wasSet)
        qputenv("ZEMBRA_CONFIG_DIR", saved);
}

TEST_F(InstallationTest, EnsureMakesAPrivateFileOnceAndReadsItAfterwards)
{
    EXPECT_FALSE(QFileInfo::exists(Installation::settingsFile()));
    // Before any password has been made, the refusal says the file does not exist.
    EXPECT_NE(refusal().indexOf(QStringLiteral("does not exist")), -1);

    const QString password = Installation::ensureDatabasePassword();
    EXPECT_GE(password.size(), 32);
    // Creating the password makes the folder 0700 and the file 0600.
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(Installation::settingsFile()), 0600);

    // A second call reads the stored password instead of making a new one.
    EXPECT_EQ(Installation::ensureDatabasePassword(), password);
    EXPECT_EQ(Installation::databasePassword(), password);

    // Other settings live in the same file, which stays private.
    EXPECT_EQ(Installation::value(QStringLiteral("RegionalSettingsCommand")), QString());
    // setValue rewrites the same file but keeps it 0600 and keeps the password.
    Installation::setValue(QStringLiteral("RegionalSettingsCommand"), QStringLiteral("/usr/bin/true"));
    EXPECT_EQ(Installation::value(QStringLiteral("RegionalSettingsCommand")), QStringLiteral("/usr/bin/true"));
    EXPECT_EQ(modeOf(Installation::settingsFile()), 0600);
    EXPECT_EQ(Installation::databasePassword(), password);

    // Another installation gets another password.
    Platform::setSettingsFolder(dir.filePath(QStringLiteral("other")));
    EXPECT_NE(Installation::ensureDatabasePassword(), password);
}

TEST_F(InstallationTest, AFileOthersCanReadOrWriteIsRefusedAndLeftAsItIs)
{
    const QString password = Installation::ensureDatabasePassword();
    const QString file = Installation::settingsFile();

    // Each mode gives group or others read or write access, and each one must be refused.
    for (int mode : {0644, 0640, 0604, 0620, 0602}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
        const QString message = refusal();
        // The message names only the file, never its folder or the password.
        EXPECT_EQ(message, QStringLiteral("Berkas pengaturan installation.ini dapat dibaca oleh pengguna lain. "
                                          "Batasi aksesnya hanya untuk pemiliknya (chmod 600 installation.ini)."));
        EXPECT_FALSE(message.contains(QFileInfo(file).absolutePath()));
        EXPECT_EQ(message.indexOf(password), -1);
        EXPECT_THROW(Installation::ensureDatabasePassword(), Platform::ComError);
        EXPECT_THROW(Installation::setValue(QStringLiteral("Other"), QStringLiteral("x")), Platform::ComError);
        // The mode stays as it was after databasePassword, ensureDatabasePassword and setValue
        // have all thrown.
        EXPECT_EQ(modeOf(file), mode);  // never silently fixed
    }

    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_EQ(Installation::databasePassword(), password);
}

TEST_F(InstallationTest, AnExistingFileWithoutAPasswordGetsOneAndKeepsItsSettings)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = Installation::settingsFile();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Other=kept\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);

    const QString message = refusal();
    // An existing file that lacks the key is refused with "no database password", not as missing.
    EXPECT_NE(message.indexOf(QStringLiteral("no database password")), -1);

    const QString password = Installation::ensureDatabasePassword();
    EXPECT_FALSE(password.isEmpty());
    EXPECT_EQ(Installation::value(QStringLiteral("Other")), QStringLiteral("kept"));
    EXPECT_EQ(Installation::databasePassword(), password);
    EXPECT_EQ(modeOf(file), 0600);
    // The password is stored in the file under the key DatabasePassword.
    EXPECT_NE(bytesOf(file).indexOf("DatabasePassword="), -1);
}

TEST(RandomSecret, IsBase64UrlWithoutPaddingAndFresh)
{
    const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]+$"));
    // For each size, the text uses only the URL-safe Base64 alphabet without padding and decodes
    // back to exactly that many bytes.
    for (int bytes : {1, 16, 24, 32}) {
        const QString s = Platform::randomSecret(bytes);
        EXPECT_TRUE(form.match(s).hasMatch()) << s.toStdString();
        EXPECT_EQ(QByteArray::fromBase64(s.toLatin1(), QByteArray::Base64UrlEncoding).size(), bytes);
    }
    // Two calls with the default size give different secrets.
    EXPECT_NE(Platform::randomSecret(), Platform::randomSecret());
}

}  // namespace
