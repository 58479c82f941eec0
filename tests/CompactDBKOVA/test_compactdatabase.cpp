// The compaction on real database files: what it keeps, what it refuses,
// and that a failure leaves the database exactly as it was.

#include "CompactDBKOVA/CompactDatabase.h"
#include "CompactTestSupport.h"
#include "Platform/DurableFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using CompactDBKOVA::compactDatabase;
using namespace CompactTests;

namespace {

class Compaction : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(toolFolder.isValid());
        working = toolFolder.filePath(QStringLiteral("repairedDB.db"));
    }

    // Expects the compaction to fail and to leave the database as it was.
    void expectRefused(const QString &source, const QString &key)
    {
        const QByteArray before = fileBytes(db.databasePath());
        EXPECT_THROW(compactDatabase(source, working, key), Platform::ComError);
        EXPECT_EQ(fileBytes(db.databasePath()), before);
        EXPECT_FALSE(QFileInfo::exists(working));
    }

    TestSupport::FreshDatabase db;
    QTemporaryDir toolFolder;
    QString working;
};

TEST_F(Compaction, ShrinksTheFileAndKeepsEveryRowPermissionsAndTheKey)
{
    {
        auto con = db.open();
        addAndThinInvoices(con, 3000, 10);
    }
    const QString path = db.databasePath();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const QStringList before = contentsOfFile(path, db.key());
    const qint64 sizeBefore = fileSize(path);

    compactDatabase(path, working, db.key());

    EXPECT_LT(fileSize(path), sizeBefore / 2);
    EXPECT_EQ(contentsOfFile(path, db.key()), before);  // opens with the same key
    EXPECT_EQ(invoiceCount(path, db.key()), 300);
    EXPECT_FALSE(QFileInfo::exists(working));
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(suffix))) << suffix;
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // The copy behaves as the database did: its triggers work.
    auto con = Platform::Connection::create();
    con->OpenFile(path, db.key());
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET TglFaktur = '31/12/2023' WHERE NoSeriFaktur = '0000000010'"));
    auto rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT TglFaktur FROM DAT_FAKTUR WHERE NoSeriFaktur = '0000000010'"), con);
    EXPECT_EQ(rs->Fields(0).value().toDate(), QDate(2023, 12, 31));
}

TEST_F(Compaction, LeftoverWorkingFileAndItsJournalAreDeletedFirst)
{
    QFile leftover(working);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("not a database, left by an earlier run");
    leftover.close();
    QFile journal(working + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(QByteArray(1024, 'j'));
    journal.close();
    const QStringList before = contentsOfFile(db.databasePath(), db.key());

    compactDatabase(db.databasePath(), working, db.key());

    EXPECT_EQ(contentsOfFile(db.databasePath(), db.key()), before);
    EXPECT_FALSE(QFileInfo::exists(working));
    EXPECT_FALSE(QFileInfo::exists(working + QStringLiteral("-journal")));
}

TEST_F(Compaction, WorkingFileNameWithoutExtensionGetsDb)
{
    // The leftover under the completed name goes only when the name is
    // completed to it.
    QFile leftover(working);  // ".../repairedDB.db"
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("junk");
    leftover.close();
    const QStringList before = contentsOfFile(db.databasePath(), db.key());

    compactDatabase(db.databasePath(), toolFolder.filePath(QStringLiteral("repairedDB")), db.key());

    EXPECT_EQ(contentsOfFile(db.databasePath(), db.key()), before);
    EXPECT_FALSE(QFileInfo::exists(working));
    EXPECT_FALSE(QFileInfo::exists(toolFolder.filePath(QStringLiteral("repairedDB"))));
}

TEST_F(Compaction, DatabaseInATransactionOfAnotherConnectionIsRefused)
{
    // Writing: the other connection's change is not committed yet.
    {
        auto other = db.open();
        other->BeginTrans();
        other->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
        expectRefused(db.databasePath(), db.key());
        other->RollbackTrans();
    }
    // Reading inside a transaction.
    {
        auto other = db.open();
        other->BeginTrans();
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT count(*) FROM PROFILE"), other);
        expectRefused(db.databasePath(), db.key());
        other->CommitTrans();
    }
    // Let go: now it works.
    EXPECT_NO_THROW(compactDatabase(db.databasePath(), working, db.key()));
}

TEST_F(Compaction, DatabaseThatAnotherProcessHasOpenIsRefused)
{
    QProcess holder;
    holder.setStandardInputFile(db.databasePath());  // the child keeps the file open
    holder.start(QStringLiteral("sleep"), {QStringLiteral("infinity")});  // until it is killed
    ASSERT_TRUE(holder.waitForStarted());

    expectRefused(db.databasePath(), db.key());

    holder.kill();
    holder.waitForFinished();
    EXPECT_NO_THROW(compactDatabase(db.databasePath(), working, db.key()));
}

TEST_F(Compaction, MissingFileWrongKeyAndNotADatabaseAreRefused)
{
    const QString missing = QFileInfo(db.databasePath()).absolutePath() + QStringLiteral("/Tidak Ada.db");
    expectRefused(missing, db.key());
    EXPECT_FALSE(QFileInfo::exists(missing));

    expectRefused(db.databasePath(), QStringLiteral("not-the-password"));
    expectRefused(db.databasePath(), QString());  // the copy would be in the clear

    const QString folder = QFileInfo(db.databasePath()).absolutePath();
    expectRefused(folder, db.key());

    const QString empty = folder + QStringLiteral("/empty.db");
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_THROW(compactDatabase(empty, working, db.key()), Platform::ComError);
    EXPECT_EQ(fileSize(empty), 0);
}

// A database the user's account may only read: the engine would open it
// read-only, and a read would leave log files of the file's mode beside it.
// Refused at once, with nothing left; writable again, it compacts.
TEST_F(Compaction, ADatabaseThatCanOnlyBeReadIsRefusedAndLeavesNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Database"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/ZembraKOVAQEL.db");
    ASSERT_TRUE(QFile::copy(db.databasePath(), file));
    const QString tool = dir.filePath(QStringLiteral("tool"));
    ASSERT_TRUE(QDir().mkpath(tool));
    const QString workingFile = tool + QStringLiteral("/repairedDB.db");
    TestSupport::giveToNobody(dir.path());
    const QByteArray before = fileBytes(file);
    const QString key = db.key();
    const auto compactAsNobody = [&] {
        return TestSupport::runInChild(TestSupport::becomeNobody, [&] {
            try {
                compactDatabase(file, workingFile, key);
                return QStringLiteral("compacted");
            } catch (const Platform::ComError &e) {
                return e.description();
            }
        });
    };

    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0400), 0);
    const TestSupport::ChildResult refused = compactAsNobody();
    if (!refused.skipped.isEmpty())
        GTEST_SKIP() << refused.skipped.toStdString();
    EXPECT_TRUE(refused.output.contains(QStringLiteral("cannot be opened or written"))) << refused.output.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ZembraKOVAQEL.db")});
    EXPECT_EQ(fileBytes(file), before);

    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_EQ(compactAsNobody().output, QStringLiteral("compacted"));
    EXPECT_EQ(contentsOfFile(file, key), contentsOfFile(db.databasePath(), key));
}

TEST_F(Compaction, DatabaseLeftByACrashedWriterIsRecoveredFirst)
{
    {
        auto con = db.open();
        addAndThinInvoices(con, 2000, 2);
    }
    const QStringList committed = contentsOfFile(db.databasePath(), db.key());

    // A writer that has changed the file itself (its cache overflowed) and
    // then died: the file and its journal, as it left them. The database is
    // one of the rollback journal, as they were made before the log.
    const QString crashed = db.path(QStringLiteral("crashed.db"));
    {
        auto writer = db.open();
        writer->Execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        writer->Execute(QStringLiteral("PRAGMA cache_size = 10"));
        writer->BeginTrans();
        writer->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET Nama_Partner = 'DIUBAH', JmlDPP = 0"));
        writer->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE JmlPPN % 3 = 0"));
        const QString journal = db.databasePath() + QStringLiteral("-journal");
        ASSERT_GT(fileSize(journal), 0);
        ASSERT_TRUE(QFile::copy(db.databasePath(), crashed));
        ASSERT_TRUE(QFile::copy(journal, crashed + QStringLiteral("-journal")));
        writer->RollbackTrans();
    }
    ASSERT_NE(fileBytes(crashed), fileBytes(db.databasePath()));  // half-changed

    compactDatabase(crashed, working, db.key());

    EXPECT_EQ(contentsOfFile(crashed, db.key()), committed);
    EXPECT_FALSE(QFileInfo::exists(working));
    EXPECT_FALSE(QFileInfo::exists(crashed + QStringLiteral("-journal")));
    // Nothing beside the compacted file that a later opener would play back.
    auto again = Platform::Connection::create();
    again->OpenFile(crashed, db.key());
    EXPECT_EQ(contentsOf(again), committed);
}

TEST_F(Compaction, CommitsOfAWriterKilledInWriteAheadLogModeAreKept)
{
    {
        auto con = db.open();
        addAndThinInvoices(con, 2000, 2);
    }
    // A writer whose last commits are in the log only, killed: the file, its
    // log and the log's index as it left them.
    const QString crashed = db.path(QStringLiteral("crashed.db"));
    QStringList committed;
    {
        auto writer = db.open();
        writer->Execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        writer->BeginTrans();
        writer->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET Nama_Partner = 'DIUBAH', JmlDPP = 0"));
        writer->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE JmlPPN % 3 = 0"));
        writer->CommitTrans();
        writer->Execute(QStringLiteral("UPDATE PROFILE SET NAMA_WP_PROFILE = 'SESUDAH'"));
        committed = contentsOf(writer);
        ASSERT_GT(fileSize(db.databasePath() + QStringLiteral("-wal")), 0);
        for (const char *suffix : {"", "-wal", "-shm"})
            ASSERT_TRUE(QFile::copy(db.databasePath() + QLatin1String(suffix), crashed + QLatin1String(suffix)));
    }
    {
        // The file alone does not hold them.
        const QString fileAlone = db.path(QStringLiteral("alone.db"));
        ASSERT_TRUE(QFile::copy(crashed, fileAlone));
        ASSERT_NE(contentsOfFile(fileAlone, db.key()), committed);
    }

    compactDatabase(crashed, working, db.key());

    // Nothing of the old file lies beside the copy, which holds every commit.
    EXPECT_FALSE(QFileInfo::exists(crashed + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(crashed + QStringLiteral("-shm")));
    EXPECT_FALSE(QFileInfo::exists(working));
    EXPECT_EQ(contentsOfFile(crashed, db.key()), committed);
    // It works on as the database did, and stays whole.
    auto again = Platform::Connection::create();
    again->OpenFile(crashed, db.key());
    again->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE JmlPPN % 5 = 0"));
    auto check = Platform::Recordset::create();
    check->Open(QStringLiteral("PRAGMA integrity_check"), again);
    EXPECT_EQ(check->Fields(0).toString(), QStringLiteral("ok"));
}

TEST_F(Compaction, PartialCopiesOfAKilledCompactionAreDeletedAndNothingElse)
{
    // What a compaction killed while copying its result from another file
    // system leaves beside the database, and names that only resemble it.
    const QString folder = QFileInfo(db.databasePath()).absolutePath();
    const QByteArray partial = fileBytes(db.databasePath()).left(4096);
    struct Case {
        const char *name;
        enum { File, Folder, Link, DatabaseLink } kind;
        bool deleted;
    };
    const Case cases[] = {
        {".ZembraKOVAQEL.db.compact-Ab12Yz", Case::File, true},
        {".ZembraKOVAQEL.db.compact-000000", Case::File, true},
        {".ZembraKOVAQEL.db.compact-Ab12Y", Case::File, false},
        {".ZembraKOVAQEL.db.compact-Ab12Yz7", Case::File, false},
        {".ZembraKOVAQEL.db.compact-Ab_2Yz", Case::File, false},
        {".ZembraKOVAQEL.db.compact-XXXXXX.db", Case::File, false},
        {"ZembraKOVAQEL.db.compact-Ab12Yz", Case::File, false},
        {".Lain.db.compact-Ab12Yz", Case::File, false},
        {".ZembraKOVAQEL.db.new-Ab12Yz", Case::File, false},
        {".ZembraKOVAQEL.db.compact-Folder", Case::Folder, false},
        {".ZembraKOVAQEL.db.compact-Link01", Case::Link, false},
        {".ZembraKOVAQEL.db.compact-Data01", Case::DatabaseLink, false},
        // The names of the copies the tool makes now (Platform::DurableFile).
        {".ZembraKOVAQEL.db.tmp-Ab12Yz", Case::File, true},
        {".ZembraKOVAQEL.db.tmp-Ab12Y", Case::File, false},
        {".ZembraKOVAQEL.db.tmp-Data02", Case::DatabaseLink, false},
    };
    QTemporaryDir elsewhere;
    const QString linked = elsewhere.filePath(QStringLiteral("linked"));
    {
        QFile f(linked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(partial);
    }
    for (const Case &c : cases) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.name);
        switch (c.kind) {
        case Case::File: {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.name;
            f.write(partial);
            break;
        }
        case Case::Folder:
            ASSERT_TRUE(QDir().mkdir(path)) << c.name;
            break;
        case Case::Link:
            ASSERT_TRUE(QFile::link(linked, path)) << c.name;
            break;
        case Case::DatabaseLink:
            // A second name of the database file itself.
            ASSERT_EQ(::link(QFile::encodeName(db.databasePath()).constData(), QFile::encodeName(path).constData()), 0);
            break;
        }
    }
    const QStringList before = contentsOfFile(db.databasePath(), db.key());

    compactDatabase(db.databasePath(), working, db.key());

    for (const Case &c : cases) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.name);
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st) != 0, c.deleted) << c.name;
    }
    EXPECT_EQ(fileBytes(linked), partial);
    EXPECT_EQ(contentsOfFile(db.databasePath(), db.key()), before);
    EXPECT_EQ(contentsOfFile(folder + QStringLiteral("/.ZembraKOVAQEL.db.compact-Data01"), db.key()), before);
}

TEST_F(Compaction, TheCopyOfACompactionKilledWhileCopyingGoesAtTheNextOne)
{
    // A compaction whose working file is on another file system copies the
    // result beside the database; this one is killed half way through.
    const QByteArray whole = fileBytes(db.databasePath());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Platform::DurableFile copy(db.databasePath(), Platform::DurableFile::Mode::KeepTarget);
        if (copy.open() && copy.write(whole.left(whole.size() / 2)))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QDir folder(QFileInfo(db.databasePath()).absolutePath());
    const auto besideTheDatabase = [&] {
        return folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name).join(QLatin1Char(' ')).toStdString();
    };
    ASSERT_NE(besideTheDatabase(), "ZembraKOVAQEL.db") << "the killed copy left nothing";
    EXPECT_EQ(fileBytes(db.databasePath()), whole);  // the database is whole

    const QStringList before = contentsOfFile(db.databasePath(), db.key());
    compactDatabase(db.databasePath(), working, db.key());

    EXPECT_EQ(besideTheDatabase(), "ZembraKOVAQEL.db");
    EXPECT_EQ(contentsOfFile(db.databasePath(), db.key()), before);
}

TEST_F(Compaction, WorkingFileItselfIsRefusedAndKept)
{
    // The database lies where the working file would be made.
    QTemporaryDir other;
    const QString there = other.filePath(QStringLiteral("repairedDB.db"));
    ASSERT_TRUE(QFile::copy(db.databasePath(), there));
    const QByteArray before = fileBytes(there);

    EXPECT_THROW(compactDatabase(there, there, db.key()), Platform::ComError);
    EXPECT_EQ(fileBytes(there), before);

    // Also under another name: a link, or a path with detours.
    const QString link = other.filePath(QStringLiteral("link.db"));
    ASSERT_TRUE(QFile::link(there, link));
    EXPECT_THROW(compactDatabase(link, there, db.key()), Platform::ComError);
    EXPECT_THROW(compactDatabase(other.path() + QStringLiteral("/./sub/../repairedDB.db"), there, db.key()),
                 Platform::ComError);
    EXPECT_EQ(fileBytes(there), before);
}

TEST_F(Compaction, LinkedDatabaseIsCompactedBehindTheLink)
{
    const QString link = db.path(QStringLiteral("linked.db"));
    ASSERT_TRUE(QFile::link(db.databasePath(), link));
    const QStringList before = contentsOfFile(db.databasePath(), db.key());

    compactDatabase(link, working, db.key());

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentsOfFile(link, db.key()), before);
    EXPECT_FALSE(QFileInfo::exists(working));
}

TEST_F(Compaction, WorkingFileOnAnotherFileSystem)
{
    // /dev/shm is a memory file system on Linux; the test database is not.
    QTemporaryDir memory(QStringLiteral("/dev/shm/compact-test-XXXXXX"));
    struct stat a {}, b {};
    if (!memory.isValid() || ::stat("/dev/shm", &a) != 0
        || ::stat(QFile::encodeName(db.folder()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system for the working file";
    working = memory.filePath(QStringLiteral("repairedDB.db"));
    {
        auto con = db.open();
        addAndThinInvoices(con, 1000, 4);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(db.databasePath()).constData(), 0640), 0);
    const QStringList before = contentsOfFile(db.databasePath(), db.key());
    const qint64 sizeBefore = fileSize(db.databasePath());

    compactDatabase(db.databasePath(), working, db.key());

    EXPECT_LT(fileSize(db.databasePath()), sizeBefore);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(db.databasePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);  // the copy keeps the mode too
    EXPECT_EQ(contentsOfFile(db.databasePath(), db.key()), before);
    EXPECT_FALSE(QFileInfo::exists(working));
    // No temporary copy stays beside the database.
    const QStringList entries = QDir(QFileInfo(db.databasePath()).absolutePath())
                                    .entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(entries, QStringList{QStringLiteral("ZembraKOVAQEL.db")});
}

TEST_F(Compaction, SecondCompactionWithTheSameWorkingFolderWaits)
{
    // Another copy of the tool is at work in the folder of the working file.
    const int fd = ::open(QFile::encodeName(toolFolder.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    QFile theirs(working);
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
    theirs.write("their copy under way");
    theirs.close();

    {
        const QByteArray before = fileBytes(db.databasePath());
        EXPECT_THROW(compactDatabase(db.databasePath(), working, db.key()), Platform::ComError);
        EXPECT_EQ(fileBytes(db.databasePath()), before);
        EXPECT_EQ(fileBytes(working), QByteArray("their copy under way"));  // not ours to delete
    }
    ::close(fd);
    EXPECT_NO_THROW(compactDatabase(db.databasePath(), working, db.key()));
}

}  // namespace
