// Connections to a real SQLCipher database file: opening, what survives a
// killed writer, a second writer waiting for the first, the encryption.

#include "DataAccessTestSupport.h"
#include "Platform/DataAccess.h"
#include "Platform/RegistryStore.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Platform;
using namespace DataAccessTest;
using TestSupport::errorOf;
using TestSupport::FreshDatabase;

TEST(Connections, OpenFailsForAMissingSourceFileOrKeyWithoutCreatingAFile)
{
    FreshDatabase db;
    auto con = Connection::create();
    EXPECT_NE(errorOf([&] { con->Open(QStringLiteral("DSN=NoSuchSource;UID=;PWD=") + db.key() + QLatin1Char(';')); }), 0u);
    EXPECT_FALSE(con->isOpen());
    EXPECT_NE(errorOf([&] { con->Open(QStringLiteral("DSN=DBKOVAQEL;UID=;PWD=wrong-key;")); }), 0u);
    EXPECT_FALSE(con->isOpen());

    const QString missing = db.path(QStringLiteral("Database/Gone.db"));
    RegistryStore::setText(Hive::LocalMachine, odbc::dataSourceKey(QStringLiteral("Gone")), QStringLiteral("DBQ"), missing);
    EXPECT_NE(errorOf([&] { con->Open(QStringLiteral("DSN=Gone;UID=;PWD=") + db.key() + QLatin1Char(';')); }), 0u);
    EXPECT_FALSE(QFileInfo::exists(missing));

    con->Open(db.connectionText());
    EXPECT_TRUE(con->isOpen());
    EXPECT_EQ(QFileInfo(con->databasePath()).canonicalFilePath(), QFileInfo(db.databasePath()).canonicalFilePath());
    EXPECT_EQ(connectionTextValue(QStringLiteral("DSN=a;UID=;PWD={x;y}}z};"), QStringLiteral("pwd")), QStringLiteral("x;y}z"));
}

TEST(Connections, ACommittedTransactionSurvivesAKillAndAnOpenOneLeavesNothing)
{
    FreshDatabase db;
    const QString path = db.databasePath();
    const QString key = db.key();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            auto con = Connection::create();
            con->OpenFile(path, key);
            con->BeginTrans();
            con->Execute(kInsertFaktur, fakturRow(QStringLiteral("kept"), 1));
            con->CommitTrans();
            con->BeginTrans();
            con->Execute(kInsertFaktur, fakturRow(QStringLiteral("lost"), 2));
            con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET JmlDPP = 99"));
        } catch (...) {
            _exit(3);
        }
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto con = db.open();
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT NoSeriFaktur, JmlDPP FROM DAT_FAKTUR"), con);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("kept"));
    EXPECT_EQ(rs->Fields(1).toLongLong(), 1);
}

namespace {

// The engine's default file system, made the default for the connections
// opened while it lives, with its sleep watched: a connection sleeps when
// it waits for a lock that another connection holds.
class SleepWatch {
public:
    SleepWatch() : base_(sqlite3_vfs_find(nullptr)), vfs_(*base_)
    {
        vfs_.zName = "sleep-watch";
        vfs_.pNext = nullptr;
        vfs_.xSleep = &SleepWatch::sleep;
        watch_ = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SleepWatch()
    {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
        watch_ = nullptr;
    }
    SleepWatch(const SleepWatch &) = delete;
    SleepWatch &operator=(const SleepWatch &) = delete;

    // From now on, waits for a sleep or for release().
    void reset()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        slept_ = released_ = false;
    }
    // Blocks until a connection has begun to sleep since reset() or until
    // release(); whether one slept.
    bool waitForSleep()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        woken_.wait(lock, [this] { return slept_ || released_; });
        return slept_;
    }
    void release()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        woken_.notify_all();
    }

private:
    static int sleep(sqlite3_vfs *, int microseconds)
    {
        SleepWatch &w = *watch_;
        {
            const std::lock_guard<std::mutex> lock(w.mutex_);
            w.slept_ = true;
        }
        w.woken_.notify_all();
        return w.base_->xSleep(w.base_, microseconds);
    }

    static inline SleepWatch *watch_ = nullptr;
    sqlite3_vfs *base_;
    sqlite3_vfs vfs_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool slept_ = false;
    bool released_ = false;
};

}  // namespace

// The first writer commits only once the second has begun to wait for its
// lock: the second's statement then goes through.
TEST(Connections, ASecondWriterWaitsForTheFirstInsteadOfFailing)
{
    FreshDatabase db;
    SleepWatch watch;
    {
        auto a = db.open();
        auto b = db.open();
        a->BeginTrans();
        a->Execute(kInsertFaktur, fakturRow(QStringLiteral("a"), 1));
        watch.reset();
        bool waited = false;
        std::thread committer([&] {
            waited = watch.waitForSleep();
            a->CommitTrans();
        });
        EXPECT_NO_THROW(b->Execute(kInsertFaktur, fakturRow(QStringLiteral("b"), 2)));
        watch.release();  // a statement that did not wait lets the committer go on too
        committer.join();
        EXPECT_TRUE(waited) << "the second writer did not wait for the lock";
        EXPECT_EQ(count(b, QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR")), 2);
    }
}

TEST(Connections, TheFileIsEncrypted)
{
    FreshDatabase db;
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db.databasePath()).constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_NE(sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}
