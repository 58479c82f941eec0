// The connection that fills a new database file: what it writes is in the
// file, encrypted, in the log's journal mode and with no log left beside it;
// a failed step undoes the whole transaction and says which step failed and
// why, under the caller's number and source.

#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "Platform/RawSqlite.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Platform::RawSqlite::NewDatabase;

// Every NewDatabase here is made with this key, and reopen() reads with it unless told otherwise;
// a different key must be refused.
const QString kKey = QStringLiteral("new-file-key");
const QString kSource = QStringLiteral("NewDatabaseTest");
// The number and source are handed to NewDatabase, and each failure is checked to carry them back
// unchanged in its ComError.
constexpr uint32_t kNumber = 0x80040123;

class NewDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // NewDatabase opens a file that already exists; as the last test shows, it refuses a
        // missing one rather than creating it.
        QFile empty(path());
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }

    QString path() const { return dir_.filePath(QStringLiteral("new.db")); }
    // NewDatabase takes the path as bytes in the file system's encoding.
    QByteArray file() const { return QFile::encodeName(path()); }

    // The file as the program opens it.
    Platform::ConnectionPtr reopen(const QString &key = kKey) const
    {
        auto con = Platform::Connection::create();
        // Opening through the data access layer means each check sees the file as the program
        // would.
        con->OpenFile(path(), key);
        return con;
    }

    static QString value(const Platform::ConnectionPtr &con, const QString &sql)
    {
        auto rs = Platform::Recordset::create();
        rs->Open(sql, con);
        // Only the first field of the first row is read; every query here gives a single value.
        return rs->Fields(0).toString();
    }

    // The failure `step` throws.
    static Platform::ComError failureOf(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const Platform::ComError &e) {
            // When nothing is thrown, a non-fatal failure is recorded and an empty error is
            // returned, so the rest of the test still runs.
            return e;
        }
        ADD_FAILURE() << "the step did not fail";
        return Platform::ComError(0, QString());
    }

private:
    QTemporaryDir dir_;
};

TEST_F(NewDatabaseTest, WhatTheTransactionWritesIsInTheEncryptedFileAndNoLogIsLeft)
{
    {
        // The inner scope ends the object's life before the file is looked at and reopened.
        NewDatabase db(file(), kKey, kNumber, kSource);
        db.inTransaction([&] {
            // exec runs a script of several statements in one call.
            db.exec("CREATE TABLE t (a TEXT, b TEXT); CREATE INDEX t_a ON t (a);", QStringLiteral("The schema"));
            // The values hold a quote and a semicolon; as bound values they are stored literally,
            // as the reads below check.
            db.execBound("INSERT INTO t (a, b) VALUES (?, ?)",
                         {QStringLiteral("O'Brien; DROP TABLE t"), QStringLiteral("Rp 1.000 \u00e9")},
                         QStringLiteral("Adding the row"));
        });
        // Closed before the checks that neither the -wal nor the -shm file is left beside the
        // database.
        db.close();
    }
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-shm")));

    const Platform::ConnectionPtr con = reopen();
    EXPECT_EQ(value(con, QStringLiteral("SELECT a FROM t")), QStringLiteral("O'Brien; DROP TABLE t"));
    EXPECT_EQ(value(con, QStringLiteral("SELECT b FROM t")), QStringLiteral("Rp 1.000 \u00e9"));
    EXPECT_EQ(value(con, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    con->Close();
    // Opening with any other key throws, which shows the file is encrypted under kKey.
    EXPECT_THROW(reopen(QStringLiteral("another-key")), Platform::ComError);
}

TEST_F(NewDatabaseTest, AFailedStepUndoesTheTransactionAndNamesItself)
{
    struct Case {
        const char *name;
        std::function<void(NewDatabase &)> failingStep;
        QString description;  // what the failure says
    };
    // The three ways a step can fail: a script that cannot run, a bound statement that cannot be
    // prepared, and one that prepares but is refused when run. The UNIQUE violation comes from the
    // 'first' row that the earlier script inserted in the same transaction.
    const Case cases[] = {
        {"a script",
         [](NewDatabase &db) { db.exec("INSERT INTO missing VALUES (1)", QStringLiteral("The seed script")); },
         QStringLiteral("The seed script failed: no such table: missing")},
        {"a bound statement that cannot be prepared",
         [](NewDatabase &db) {
             db.execBound("INSERT INTO missing VALUES (?)", {QStringLiteral("x")}, QStringLiteral("Adding the row"));
         },
         QStringLiteral("Adding the row failed: no such table: missing")},
        {"a bound statement the engine refuses",
         [](NewDatabase &db) {
             db.execBound("INSERT INTO t (a) VALUES (?)", {QStringLiteral("first")}, QStringLiteral("Adding the row"));
         },
         QStringLiteral("Adding the row failed: UNIQUE constraint failed: t.a")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new empty file, so nothing left by a previous case can affect
        // the counts.
        QFile::remove(path());
        QFile empty(path());
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.close();
        {
            NewDatabase db(file(), kKey, kNumber, kSource);
            // Made outside the transaction so that it survives the rollback; its zero count
            // afterwards shows that the insert was undone.
            db.exec("CREATE TABLE t (a TEXT UNIQUE)", QStringLiteral("The table"));
            const Platform::ComError e = failureOf([&] {
                db.inTransaction([&] {
                    // Both a row and a whole table are written inside the transaction; the checks
                    // below expect neither to remain.
                    db.exec("INSERT INTO t (a) VALUES ('first'); CREATE TABLE u (b)", QStringLiteral("The rows"));
                    c.failingStep(db);
                });
            });
            // The description is "<step name> failed: <engine message>", using the name the
            // failing step was given.
            EXPECT_EQ(e.description(), c.description);
            EXPECT_EQ(e.number(), kNumber);
            EXPECT_EQ(e.source(), kSource);
            db.close();
        }
        const Platform::ConnectionPtr con = reopen();
        EXPECT_EQ(value(con, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
        EXPECT_EQ(value(con, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'u'")),
                  QStringLiteral("0"));
    }
}

TEST_F(NewDatabaseTest, AFileThatCannotBeOpenedIsRefusedWithTheEnginesReason)
{
    const QByteArray missing = QFile::encodeName(path() + QStringLiteral(".missing"));
    const Platform::ComError e = failureOf([&] { NewDatabase db(missing, kKey, kNumber, kSource); });
    EXPECT_EQ(e.description(), QStringLiteral("Opening the new database file failed: unable to open database file"));
    EXPECT_EQ(e.number(), kNumber);
    EXPECT_EQ(e.source(), kSource);
    // A refused open creates no file either.
    EXPECT_FALSE(QFile::exists(QFile::decodeName(missing)));
}

}  // namespace
