// The journal mode of the database files: the database command makes them
// in write-ahead-log mode, a database of the rollback journal (as made
// before) opens, keeps its rows and moves to the log, and a database that
// another program holds open in the old mode still opens and works.

#include "Platform/DataAccess.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

using TestSupport::FreshDatabase;

namespace {

// A connection on the sqlite3 C API alone, with none of the layer's settings.
class Raw {
public:
    Raw(const QString &path, const QString &key)
    {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        const QByteArray k = key.toUtf8();
        sqlite3_key(db_, k.constData(), k.size());
    }
    ~Raw() { sqlite3_close(db_); }
    QString text(const char *sql) const
    {
        sqlite3_stmt *st = nullptr;
        QString value;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return value;
    }
    int exec(const char *sql) const { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3 *db_ = nullptr;
};

QString valueOf(const Platform::ConnectionPtr &con, const QString &sql)
{
    auto rs = Platform::Recordset::create();
    rs->Open(sql, con);
    return rs->Fields(0).toString();
}

QStringList folderOf(const FreshDatabase &db)
{
    return QDir(QFileInfo(db.databasePath()).absolutePath())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

const QString kInsert = QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                                       "VALUES (?, 'PT Lama', '-')");

// Puts the database back in rollback-journal mode with one row of its own,
// as a database made before the log.
void makeRollbackJournalDatabase(const FreshDatabase &db)
{
    Raw raw(db.databasePath(), db.key());
    ASSERT_EQ(raw.text("PRAGMA journal_mode"), QStringLiteral("wal"));  // as the command makes it
    ASSERT_EQ(raw.text("PRAGMA journal_mode = DELETE"), QStringLiteral("delete"));
    ASSERT_EQ(raw.exec("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                       "VALUES ('010000000000000', 'PT Lama', '-')"),
              SQLITE_OK);
}

TEST(JournalMode, ARollbackJournalDatabaseOpensKeepsItsRowsAndMovesToTheLog)
{
    FreshDatabase db;
    makeRollbackJournalDatabase(db);
    ASSERT_EQ(folderOf(db), QStringList{QStringLiteral("ZembraKOVAQEL.db")});

    {
        auto con = Platform::Connection::create();
        con->OpenFile(db.databasePath(), db.key());
        EXPECT_EQ(valueOf(con, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
        EXPECT_EQ(valueOf(con, QStringLiteral("PRAGMA synchronous")), QStringLiteral("2"));  // FULL
        EXPECT_EQ(valueOf(con, QStringLiteral("SELECT NAMA_WP_PARTNER FROM PARTNER_INFO WHERE NPWP_PARTNER = "
                                              "'010000000000000'")),
                  QStringLiteral("PT Lama"));
        con->BeginTrans();
        con->Execute(kInsert, {QStringLiteral("020000000000000")});
        con->CommitTrans();
        EXPECT_EQ(valueOf(con, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
    // The last connection leaves the file alone, holding everything, and the
    // mode stays with it.
    EXPECT_EQ(folderOf(db), QStringList{QStringLiteral("ZembraKOVAQEL.db")});
    Raw raw(db.databasePath(), db.key());
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), QStringLiteral("wal"));
    EXPECT_EQ(raw.text("SELECT count(*) FROM PARTNER_INFO WHERE NAMA_WP_PARTNER = 'PT Lama'"), QStringLiteral("2"));
}

TEST(JournalMode, ADatabaseThatAnotherProgramHoldsInTheOldModeOpensAndWorksInIt)
{
    FreshDatabase db;
    makeRollbackJournalDatabase(db);

    // Another program reads it in a transaction, in the old mode.
    auto reader = std::make_unique<Raw>(db.databasePath(), db.key());
    ASSERT_EQ(reader->exec("BEGIN"), SQLITE_OK);
    ASSERT_EQ(reader->text("SELECT count(*) FROM PARTNER_INFO"), QStringLiteral("1"));

    auto con = Platform::Connection::create();
    con->OpenFile(db.databasePath(), db.key());
    EXPECT_EQ(valueOf(con, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
    EXPECT_EQ(valueOf(con, QStringLiteral("SELECT count(*) FROM PARTNER_INFO")), QStringLiteral("1"));

    // Once it has let go, this connection writes in the old mode, and the
    // next open moves the file to the log.
    ASSERT_EQ(reader->exec("COMMIT"), SQLITE_OK);
    con->Execute(kInsert, {QStringLiteral("020000000000000")});
    con->Close();
    reader.reset();
    con->OpenFile(db.databasePath(), db.key());
    EXPECT_EQ(valueOf(con, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(valueOf(con, QStringLiteral("SELECT count(*) FROM PARTNER_INFO")), QStringLiteral("2"));
}

}  // namespace
