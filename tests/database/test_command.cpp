// The CreateDatabaseKOVA command, run as a process beside the test binary
// with the settings folder of a temporary environment.

#include "QtPrinting.h"
#include "TestSupport.h"

#include "Platform/DataAccess.h"
#include "Platform/Installation.h"
#include "Platform/PasswordHash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// exitCode stays -1 when the command could not start, did not finish, or did not exit normally.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

class CommandTest : public ::testing::Test {
protected:
    // The temporary environment gives each test its own folders and its own settings folder.
    TestSupport::TempEnvironment env;

    Outcome run(const QStringList &args, const QByteArray &input = QByteArray(), const QString &settings = QString())
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // The command finds its settings through this variable: the environment's folder unless a
        // test passes its own.
        e.insert(QStringLiteral("ZEMBRA_CONFIG_DIR"), settings.isEmpty() ? env.settingsFolder() : settings);
        p.setProcessEnvironment(e);
        // The command is expected in the same folder as the test binary.
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/CreateDatabaseKOVA"), args);
        Outcome r;
        if (!p.waitForStarted()) {
            ADD_FAILURE() << "the command cannot be started: " << p.errorString().toStdString();
            return r;
        }
        p.write(input);
        // Closing the write channel lets a command that reads standard input see its end, even
        // when nothing was written.
        p.closeWriteChannel();
        // 120000 ms is two minutes; on timeout the process is killed and reaped so no child is
        // left running.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the command did not finish";
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    // The stored account of a database made under the environment's key.
    std::pair<QString, QString> account(const QString &path, const QString &key)
    {
        Platform::ConnectionPtr con = Platform::Connection::create();
        // The database is opened with the key the test passes in, which must be the key the
        // command used.
        con->OpenFile(path, key);
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT UNAME, UPWD FROM tUSER"), con);
        // A new database is expected to hold exactly one account.
        EXPECT_EQ(rs->RecordCount(), 1);
        return {rs->Fields(0).toString(), rs->Fields(1).toString()};
    }
};

TEST_F(CommandTest, MakesTheAdminAccountWithARandomPassword)
{
    const QString path = env.path(QStringLiteral("site/Database/ZembraKOVAQEL.db"));
    const Outcome r = run({QStringLiteral("--database"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // The password must be exactly 12 characters of letters, digits, '_' or '-'; MultilineOption
    // lets ^ and $ match a single line of the output.
    static const QRegularExpression line(
        QStringLiteral("^Login account created: user \"admin\", password \"([A-Za-z0-9_-]{12})\"$"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(r.out);
    ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
    const QString password = m.captured(1);
    // The password appears only once in the output.
    EXPECT_EQ(r.out.count(password), 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Change this password after the first login.")));

    const auto [user, stored] = account(path, Platform::Installation::databasePassword());
    EXPECT_EQ(user, QStringLiteral("admin"));
    // The stored value must be a hash that verifies against the printed password.
    EXPECT_TRUE(Platform::PasswordHash::isHashed(stored));
    EXPECT_TRUE(Platform::PasswordHash::verify(password, stored));

    // A second run makes another password.
    const QString other = env.path(QStringLiteral("other.db"));
    const Outcome second = run({QStringLiteral("--database"), other});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    const QRegularExpressionMatch m2 = line.match(second.out);
    ASSERT_TRUE(m2.hasMatch());
    EXPECT_NE(m2.captured(1), password);
}

TEST_F(CommandTest, GivenAccountFromStandardInputIsNotPrinted)
{
    const QString path = env.path(QStringLiteral("Database/Kantor.db"));
    // A password of "-" means it is read from standard input, given here as one line.
    const Outcome r = run({QStringLiteral("--database"), path, QStringLiteral("--user"), QStringLiteral("kasir"),
                       QStringLiteral("--password"), QStringLiteral("-")},
                      "Sandi Kantor 7\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Sandi Kantor 7")));
    // When a password is given, the word "password" does not appear in the output at all.
    EXPECT_FALSE(r.out.contains(QStringLiteral("password"), Qt::CaseInsensitive));
    EXPECT_FALSE(r.err.contains(QStringLiteral("Sandi Kantor 7")));

    const auto [user, stored] = account(path, Platform::Installation::databasePassword());
    EXPECT_EQ(user, QStringLiteral("kasir"));
    EXPECT_TRUE(Platform::PasswordHash::verify(QStringLiteral("Sandi Kantor 7"), stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Sandi")));
}

TEST_F(CommandTest, ExistingFileIsRefusedAndUnchanged)
{
    const QString path = env.path(QStringLiteral("ZembraKOVAQEL.db"));
    // A file that already exists at the target path must be left exactly as written.
    const QByteArray bytes("the data of last year\n");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const Outcome r = run({QStringLiteral("--database"), path});
    EXPECT_EQ(r.exitCode, 1);
    // The refusal names the path on standard error, and no account line is printed.
    EXPECT_TRUE(r.err.contains(path)) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("password")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(CommandTest, CommandLineMistakesCreateNothing)
{
    const QString path = env.path(QStringLiteral("Database/None.db"));
    // Every case exits 1 with a message on standard error, except --help, which exits 0. With
    // "--password -" standard input is empty.
    const struct {
        QStringList extra;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("--user"), QStringLiteral("kasir")}, 1},
        {{QStringLiteral("--password"), QStringLiteral("Sandi")}, 1},
        {{QStringLiteral("--user"), QStringLiteral("kasir"), QStringLiteral("--password"), QStringLiteral("-")}, 1},
        {{QStringLiteral("surplus")}, 1},
        {{QStringLiteral("--help")}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.extra.join(QLatin1Char(' ')).toStdString());
        const Outcome r = run(QStringList{QStringLiteral("--database"), path} << c.extra);  // empty standard input
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        if (c.exitCode != 0) {
            EXPECT_FALSE(r.err.isEmpty());
        }
        // No case may create the database file.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

TEST_F(CommandTest, MakesTheDatabasePasswordWhenNoneIsSet)
{
    // The settings folder is created empty, with no database password yet.
    const QString settings = env.path(QStringLiteral("fresh-settings"));
    ASSERT_TRUE(QDir().mkpath(settings));
    const QString path = env.path(QStringLiteral("fresh.db"));
    const Outcome r = run({QStringLiteral("--database"), path}, QByteArray(), settings);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    const QString file = settings + QStringLiteral("/installation.ini");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The command writes installation.ini with permission bits 0600, readable and writable only by
    // its owner.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The key is read under the fresh folder, then the environment's folder is restored before the
    // two keys are compared.
    Platform::setSettingsFolder(settings);
    const QString key = Platform::Installation::databasePassword();
    Platform::setSettingsFolder(env.settingsFolder());
    EXPECT_NE(key, Platform::Installation::databasePassword());
    // The new database opens with the newly made key and holds the admin account.
    EXPECT_EQ(account(path, key).first, QStringLiteral("admin"));
}

TEST_F(CommandTest, SettingsReadableByOthersAreRefused)
{
    const QString file = env.settingsFolder() + QStringLiteral("/installation.ini");
    // At 0644 the settings file is readable by others, and the command must refuse without
    // creating the database.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    const QString path = env.path(QStringLiteral("Database/Open.db"));
    const Outcome r = run({QStringLiteral("--database"), path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_FALSE(r.out.contains(QStringLiteral("password")));
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
