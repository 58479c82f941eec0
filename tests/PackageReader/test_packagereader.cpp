// The support tool that opens a package: it gives back the plain text the
// writer sealed, by the password its file name gives, and refuses a package
// whose name was changed.

#include "Platform/crypto/EncryptedData.h"
#include "UI/core/interchange/Package.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ReaderRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

ReaderRun read(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral(PACKAGE_READER), {path});
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

TEST(PackageReader, GivesBackThePlainTextAndRefusesARenamedPackage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = Core::package::fileName(QStringLiteral("012345678901000"), 3, 2007, QStringLiteral("1"));
    const QString path = dir.filePath(name);
    const QString plain = QStringLiteral("012345678901000;PT Pemungut Ã©;\r\n132;01;0303;2007;1;\r\n");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Platform::crypto::encrypt(plain, Core::package::password(path)) + "\r\n");
    }

    const ReaderRun ok = read(path);
    EXPECT_EQ(ok.status, 0) << ok.err.constData();
    EXPECT_EQ(QString::fromUtf8(ok.out), plain);

    // Another name gives another password.
    const QString renamed = dir.filePath(Core::package::fileName(QStringLiteral("012345678901000"), 3, 2007,
                                                                 QStringLiteral("2")));
    ASSERT_TRUE(QFile::rename(path, renamed));
    const ReaderRun wrong = read(renamed);
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(wrong.out.isEmpty());
    EXPECT_TRUE(wrong.err.startsWith("PackageReader: ")) << wrong.err.constData();

    const ReaderRun missing = read(dir.filePath(QStringLiteral("none.csv")));
    EXPECT_EQ(missing.status, 1);
}

}  // namespace
