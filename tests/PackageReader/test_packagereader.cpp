// The support tool that opens a package: it gives back the plain text the
// writer sealed, by the password its file name gives, and refuses a package
// whose name was changed, a damaged one, and one whose content belongs to
// another return than its name.

#include "Platform/crypto/EncryptedData.h"
#include "core/interchange/Package.h"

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

// A small well-formed plain package: header, main sheet, a note and one
// invoice of each attachment.
QString packageOf(const QString &npwp, const QString &months, int corr)
{
    return QStringLiteral("132;00;3.0;08032007;%1;PT Pemungut \u00C3\u00A9;01022007;Jl. Merdeka 1;10110;021-555;"
                          "Dagang;51420;ABCDE-000;;Budi;Jakarta;;Direktur;;\r\n"
                          "132;01;%1;%2;2007;%3;1234567;12;0;;31/03/2007;\r\n"
                          "132;04;Surat Kuasa Khusus;\r\n"
                          "132;1;2;1;PT Satu;023456789012345;010;0000700000001;31/03/2007;;1000000;100000;0;"
                          "15/03/2007;;;\r\n"
                          "132;2;2;PT Retur;078901234567890;010;RET-01;25/03/2007;;-500000;-50000;0;10/04/2007;;\r\n")
        .arg(npwp, months)
        .arg(corr);
}

void seal(const QString &path, const QByteArray &envelope)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(envelope);
}

void seal(const QString &path, const QString &plain)
{
    seal(path, Platform::crypto::encrypt(plain, Core::package::password(path)) + "\r\n");
}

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
    const QString name = Core::package::fileName(QStringLiteral("012345678901000"), {3, 2007}, QStringLiteral("1"));
    const QString path = dir.filePath(name);
    const QString plain = packageOf(QStringLiteral("012345678901000"), QStringLiteral("0303"), 1);
    seal(path, plain);

    const ReaderRun ok = read(path);
    EXPECT_EQ(ok.status, 0) << ok.err.constData();
    EXPECT_EQ(QString::fromUtf8(ok.out), plain);

    // Another name gives another password.
    const QString renamed = dir.filePath(Core::package::fileName(QStringLiteral("012345678901000"), {3, 2007},
                                                                 QStringLiteral("2")));
    ASSERT_TRUE(QFile::rename(path, renamed));
    const ReaderRun wrong = read(renamed);
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(wrong.out.isEmpty());
    EXPECT_TRUE(wrong.err.startsWith("PackageReader: ")) << wrong.err.constData();

    const ReaderRun missing = read(dir.filePath(QStringLiteral("none.csv")));
    EXPECT_EQ(missing.status, 1);
}

// Four Base64 characters changed in the middle of the envelope: it still
// decrypts (the envelope has no check value), to a text that is refused.
TEST(PackageReader, ADamagedPackageIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(Core::package::fileName(QStringLiteral("012345678901000"), {3, 2007},
                                                              QStringLiteral("1")));
    const QString plain = packageOf(QStringLiteral("012345678901000"), QStringLiteral("0303"), 1);
    // A fixed IV and salt, so the damage falls on the same bytes each run.
    const QByteArray envelope =
        Platform::crypto::toBase64Lines(Platform::crypto::sealWith(plain, Core::package::password(path),
                                                                   QByteArray(8, '\x11'), QByteArray(16, '\x22')));
    QByteArray damaged = envelope;
    int changed = 0;
    for (qsizetype i = damaged.size() / 2; changed < 4; ++i) {
        if (damaged[i] == '\r' || damaged[i] == '\n')
            continue;
        damaged[i] = damaged[i] == 'A' ? 'B' : 'A';
        ++changed;
    }
    ASSERT_EQ(Platform::crypto::decrypt(damaged, Core::package::password(path)).size(), plain.size())
        << "the damage no longer shows only in the content";

    seal(path, envelope);
    ASSERT_EQ(read(path).status, 0);
    seal(path, damaged);
    const ReaderRun run = read(path);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
    EXPECT_TRUE(run.err.contains("not a well-formed package")) << run.err.constData();
}

// A package sealed under the password of its name, whose content names
// another taxpayer, period or correction.
TEST(PackageReader, APackageOfAnotherReturnThanItsNameIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(Core::package::fileName(QStringLiteral("012345678901000"), {3, 2007},
                                                              QStringLiteral("1")));
    const struct {
        QString plain;
        const char *fault;
    } cases[] = {
        {packageOf(QStringLiteral("012345678901999"), QStringLiteral("0303"), 1), "taxpayer number 012345678901999"},
        {packageOf(QStringLiteral("012345678901000"), QStringLiteral("0404"), 1), "period 0404 2007"},
        {packageOf(QStringLiteral("012345678901000"), QStringLiteral("0303"), 2), "correction 2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        seal(path, c.plain);
        const ReaderRun run = read(path);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(c.fault)) << run.err.constData();
    }
}

}  // namespace
