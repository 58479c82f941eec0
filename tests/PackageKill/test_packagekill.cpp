// A package write killed at random moments leaves either the old or the new
// package, and no file in the folder ever holds the plain package. The
// writer (PackageKillWriter.cpp) writes the package of one return again and
// again with two build stamps in turn; this side kills it with SIGKILL, then
// opens the package with the password of its name and finds one of the two
// plain texts, and looks into every file of the folder for plain text.

#include "SheetRow.h"
#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/TextFile.h"
#include "Platform/crypto/EncryptedData.h"
#include "TestSupport.h"
#include "core/interchange/Package.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#ifndef PACKAGE_KILL_WRITER
#error "PACKAGE_KILL_WRITER names the writer program"
#endif

namespace {

namespace package = Core::package;

const QString kNpwp = QStringLiteral("012345678901234");

// Kills per run; ZEMBRA_KILL_TEST_KILLS=500 (or any number) for a longer proof.
int killCount()
{
    const char *text = std::getenv("ZEMBRA_KILL_TEST_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 15;
}

// A return large enough that a package takes a while to write.
void fill(const Platform::ConnectionPtr &con)
{
    con->Execute(QStringLiteral("DELETE FROM PROFILE"));
    con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE) VALUES (?, 'PT Uji Paket')"), {kNpwp});
    TestSupport::SheetRow()
        .NPWP(kNpwp).period(3, 2007, 0).DAT_FORM(QStringLiteral("12345678901234;3;2007;0;1;2"))
        .insert(con);
    con->BeginTrans();
    for (int i = 1; i <= 20000; ++i)
        TestSupport::InvoiceRow()
            .NPWP(kNpwp).NPWP_PARTNER(QStringLiteral("023456789012345"))
            .Nama_Partner(QStringLiteral("PT Lawan %1").arg(i))
            .KodeCabang(QStringLiteral("000")).NoSeriFaktur(QStringLiteral("07%1").arg(i, 8, 10, QLatin1Char('0')))
            .TglFaktur(QStringLiteral("2007-03-15")).JnsLamp(1 + i % 2).JnsTransaksi(1)
            .KodeJnsFaktur(QStringLiteral("010"))
            .JnsDokumen(1).period(3, 2007, 0).JmlDPP(i * 1000).JmlPPN(i * 100).JmlPPnBM(0)
            .insert(con);
    con->CommitTrans();
}

// True when the bytes hold plain package text, in the code page of the text
// files or as UTF-16LE.
bool holdsPlainText(const QByteArray &bytes)
{
    const QString marker = QStringLiteral("132;00;3.0;");
    const QByteArray wide(reinterpret_cast<const char *>(marker.utf16()), marker.size() * 2);
    return bytes.contains(marker.toLatin1()) || bytes.contains(wide) || bytes.contains("PT Lawan");
}

TEST(PackageKill, AWriteKilledAtRandomLeavesTheOldOrTheNewPackage)
{
    TestSupport::FreshDatabase db;
    const Platform::ConnectionPtr con = db.open();
    fill(con);
    ClsKOVAQEL lib;
    const Platform::ScopedScriptedMessages messages;
    const Platform::Period period{3, 2007, 0};
    const QString plainA = package::plainText(con, lib, kNpwp, period, QStringLiteral("00000001")).valueOr(QString());
    const QString plainB = package::plainText(con, lib, kNpwp, period, QStringLiteral("00000002")).valueOr(QString());
    ASSERT_FALSE(plainA.isEmpty());

    QTemporaryDir folder;
    const QString target =
        package::fullFileName(folder.path(), package::fileName(kNpwp, {3, 2007}, QStringLiteral("0")));
    const QString password = package::password(target);
    std::mt19937 random(std::random_device{}());
    bool written = false;
    for (int round = 0; round < killCount(); ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QStringLiteral(PACKAGE_KILL_WRITER), {db.databasePath(), target});
        ASSERT_TRUE(writer.waitForStarted(60000));
        writer.write(db.key().toUtf8() + '\n');
        writer.closeWriteChannel();
        // Half the rounds after at least one package of this run, the others
        // at any moment from the start.
        if (round % 2) {
            ASSERT_TRUE(writer.waitForReadyRead(60000)) << "the writer wrote nothing";
        }
        QElapsedTimer t;
        t.start();
        const int wait = std::uniform_int_distribution<int>(0, 400)(random);
        while (t.elapsed() < wait && writer.state() == QProcess::Running)
            writer.waitForReadyRead(static_cast<int>(std::max<qint64>(1, wait - t.elapsed())));
        written = written || !writer.readAllStandardOutput().isEmpty();
        ASSERT_EQ(writer.state(), QProcess::Running) << "the writer ended by itself";
        writer.kill();
        writer.waitForFinished(60000);

        if (written || QFile::exists(target)) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString plain = Platform::crypto::decrypt(f.readAll(), password);
            EXPECT_TRUE(plain == plainA || plain == plainB) << "a package that is neither the old nor the new";
        }
        for (const QFileInfo &file : QDir(folder.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile f(file.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(holdsPlainText(f.readAll())) << file.fileName().toStdString();
        }
    }
    EXPECT_TRUE(written) << "no round let a package be written";
}

}  // namespace
