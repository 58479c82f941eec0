// The batch of commits: under the log it commits at synchronous NORMAL and
// leaves every commit of the run in the database file at its end; under a
// rollback journal it changes nothing; it refuses to begin inside a
// transaction; a reader of an older state does not make its end fail.

#include "Platform/CommitBatch.h"
#include "Platform/DataAccess.h"
#include "Platform/Transaction.h"
#include "TestSupport.h"

#include <QFile>

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestSupport::FreshDatabase;

QString valueOf(const Platform::ConnectionPtr &con, const QString &sql)
{
    auto rs = Platform::Recordset::create();
    rs->Open(sql, con);
    return rs->Fields(0).toString();
}

QString synchronous(const Platform::ConnectionPtr &con) { return valueOf(con, QStringLiteral("PRAGMA synchronous")); }

Platform::ConnectionPtr open(const QString &path, const QString &key)
{
    auto con = Platform::Connection::create();
    con->OpenFile(path, key);
    return con;
}

// `count` commits of their own, one counterparty each.
void commitPartners(const Platform::ConnectionPtr &con, int count)
{
    for (int i = 0; i < count; ++i) {
        Platform::Transaction line(con, QStringLiteral("line"));
        con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                                    "VALUES (?, 'PT Batch', '-')"),
                     {QStringLiteral("B%1").arg(i)});
        line.commit();
    }
}

// The batch's counterparties in a copy of the database: of its file alone
// (what a checkpoint has copied into it), or with its log.
QString partnersInCopy(const FreshDatabase &db, bool withLog)
{
    const QString copy = db.path(withLog ? QStringLiteral("copy-log.db") : QStringLiteral("copy.db"));
    EXPECT_TRUE(QFile::copy(db.databasePath(), copy));
    if (withLog) {
        EXPECT_TRUE(QFile::copy(db.databasePath() + QStringLiteral("-wal"), copy + QStringLiteral("-wal")));
    }
    return valueOf(open(copy, db.key()),
                   QStringLiteral("SELECT count(*) FROM PARTNER_INFO WHERE NAMA_WP_PARTNER = 'PT Batch'"));
}

TEST(CommitBatch, UnderTheLogItCommitsAtNormalAndLeavesTheRunInTheFileAtItsEnd)
{
    struct Case {
        const char *name;
        QString journal;
        bool finished;     // ended by finish(), else by the destructor
        QString inside;    // synchronous during the run: 1 NORMAL, 2 FULL
    };
    const Case cases[] = {
        {"log, finished", QStringLiteral("wal"), true, QStringLiteral("1")},
        {"log, destroyed", QStringLiteral("wal"), false, QStringLiteral("1")},
        {"rollback journal, finished", QStringLiteral("delete"), true, QStringLiteral("2")},
        {"rollback journal, destroyed", QStringLiteral("delete"), false, QStringLiteral("2")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase db;
        auto con = open(db.databasePath(), db.key());
        if (c.journal == QLatin1String("delete"))
            con->Execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        ASSERT_EQ(valueOf(con, QStringLiteral("PRAGMA journal_mode")), c.journal);
        {
            Platform::CommitBatch batch(con);
            EXPECT_EQ(synchronous(con), c.inside);
            commitPartners(con, 3);
            EXPECT_EQ(synchronous(con), c.inside);
            if (c.finished) {
                batch.finish();
                EXPECT_EQ(synchronous(con), QStringLiteral("2"));
            }
        }
        EXPECT_EQ(synchronous(con), QStringLiteral("2"));
        // While the connection is still open, the file itself holds the run.
        EXPECT_EQ(partnersInCopy(db, false), QStringLiteral("3"));
    }
}

TEST(CommitBatch, ItRefusesToBeginInsideATransaction)
{
    FreshDatabase db;
    auto con = open(db.databasePath(), db.key());
    struct Case {
        const char *name;
        std::function<void()> begin, end;
    };
    const Case cases[] = {
        {"transaction", [&] { con->BeginTrans(); }, [&] { con->RollbackTrans(); }},
        {"savepoint as a transaction of its own", [&] { con->Savepoint(QStringLiteral("outer")); },
         [&] { con->RollbackToSavepoint(QStringLiteral("outer")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.begin();
        EXPECT_EQ(TestSupport::errorOf([&] { Platform::CommitBatch batch(con); }),
                  Platform::hr::XACT_E_XTIONEXISTS);
        EXPECT_EQ(synchronous(con), QStringLiteral("2"));
        c.end();
    }
    // Once the transaction has ended, a batch begins.
    Platform::CommitBatch batch(con);
    EXPECT_EQ(synchronous(con), QStringLiteral("1"));
}

TEST(CommitBatch, AReaderOfAnOlderStateLeavesTheRunInTheSyncedLog)
{
    FreshDatabase db;
    auto con = open(db.databasePath(), db.key());
    sqlite3_busy_timeout(con->handle(), 0);  // the checkpoint does not wait for the reader
    auto reader = open(db.databasePath(), db.key());
    reader->BeginTrans();
    ASSERT_EQ(valueOf(reader, QStringLiteral("SELECT count(*) FROM PARTNER_INFO WHERE NAMA_WP_PARTNER = 'PT Batch'")),
              QStringLiteral("0"));

    Platform::CommitBatch batch(con);
    commitPartners(con, 3);
    batch.finish();
    EXPECT_EQ(synchronous(con), QStringLiteral("2"));
    // The log could not be copied past the reader's state: the run is in the
    // log, not yet in the file.
    EXPECT_EQ(partnersInCopy(db, false), QStringLiteral("0"));
    EXPECT_EQ(partnersInCopy(db, true), QStringLiteral("3"));
    reader->RollbackTrans();
}

}  // namespace
