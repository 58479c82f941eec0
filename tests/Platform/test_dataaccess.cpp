// The data access layer against a real SQLCipher database file.

#include "Platform/DataAccess.h"
#include "Platform/RegistryStore.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace Platform;
using TestSupport::DatabaseTest;
using TestSupport::errorOf;
using TestSupport::FreshDatabase;

namespace {

// One DAT_FAKTUR row by position; the serial and the amount vary.
Params fakturRow(const QString &serial, long long dpp, int corr = 0)
{
    return {QStringLiteral("010000000000000"), QStringLiteral("020000000000000"), QStringLiteral("PT MAJU"),
            QStringLiteral("000"), serial, QDate(2024, 1, 15), QString(), QString(), 1, 1, QStringLiteral("010"), 1,
            1, 2024, corr, QString(), QString(), QString(), dpp, dpp / 10, 0, 0, 0, 0};
}

const QString kInsertFaktur = QStringLiteral(
    "INSERT INTO DAT_FAKTUR VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

long long count(const ConnectionPtr &con, const QString &sql, const Params &p = {})
{
    auto rs = Recordset::create();
    rs->Open(sql, con, p);
    return rs->Fields(0).toLongLong();
}

}  // namespace

TEST_F(DatabaseTest, ParametersKeepTextDatesAndAwkwardCharacters)
{
    const QString name = QStringLiteral("O'Brien; \"Toko\" -- 100%");
    con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) VALUES (?,?,?)"),
                 {QStringLiteral("001234567890000"), name, QStringLiteral("Jl. A'B; 5")});
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM PARTNER_INFO WHERE NAMA_WP_PARTNER = ?"), con, {name});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("npwp_partner")).value().toString(), QStringLiteral("001234567890000"));
    EXPECT_EQ(rs->Fields(QStringLiteral("NPWP_PARTNER")).value().typeId(), QMetaType::QString);
    EXPECT_EQ(rs->Fields(4).toString(), QStringLiteral("Jl. A'B; 5"));

    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("2400000001"), 1000));
    rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT TglFaktur, NoSeriFaktur FROM DAT_FAKTUR WHERE TglFaktur >= ? AND TglFaktur < ?"), con,
             {QDate(2024, 1, 15), QDate(2024, 1, 16)});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(0).value(), QVariant(QDate(2024, 1, 15)));
    EXPECT_EQ(rs->Fields(0).Type(), DataType::Date);
    EXPECT_EQ(rs->Fields(1).value(), QVariant(QStringLiteral("2400000001")));
}

TEST_F(DatabaseTest, WrongNumberOfParametersIsRefused)
{
    EXPECT_EQ(errorOf([&] { con->Execute(QStringLiteral("DELETE FROM DATSSP WHERE MSPJK = ?"), {}); }), hr::DB_E_PARAMCOUNT);
}

TEST_F(DatabaseTest, WriteBackChangesExactlyTheRowThatWasRead)
{
    // Detail_Lampiran has no key: two identical rows.
    const QString ins = QStringLiteral("INSERT INTO Detail_Lampiran VALUES (?,?,?,?,?,?)");
    const Params row = {QStringLiteral("010000000000000"), 1, 2024, 0, 3, QStringLiteral("Catatan")};
    con->Execute(ins, row);
    con->Execute(ins, row);

    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT kode, Keterangan FROM Detail_Lampiran"), con);
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->MoveLast();
    rs->Fields(QStringLiteral("keterangan")).setValue(QStringLiteral("Diubah"));
    rs->Update();
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM Detail_Lampiran WHERE Keterangan = 'Diubah'")), 1);
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM Detail_Lampiran WHERE Keterangan = 'Catatan'")), 1);

    rs->MoveFirst();
    rs->Delete();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM Detail_Lampiran")), 1);
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM Detail_Lampiran WHERE Keterangan = 'Diubah'")), 1);
    // The deleted row is no current record until the set moves on.
    EXPECT_EQ(errorOf([&] { rs->Fields(0).value(); }), hr::ADO_BOF_EOF);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(1).toString(), QStringLiteral("Diubah"));
}

TEST_F(DatabaseTest, MovingOffAChangedRowWritesItAndCancelRestores)
{
    for (int i = 0; i < 3; ++i)
        con->Execute(kInsertFaktur, fakturRow(QStringLiteral("240000000%1").arg(i), 1000 * (i + 1)));
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR ORDER BY NoSeriFaktur"), con);
    rs->Fields(QStringLiteral("FlagSN")).setValue(2);
    EXPECT_EQ(rs->editMode(), EditMode::InProgress);
    rs->MoveNext();  // writes the first row
    rs->Fields(QStringLiteral("JmlDPP")).setValue(QStringLiteral("99"));
    EXPECT_EQ(rs->Fields(QStringLiteral("JmlDPP")).OriginalValue().toLongLong(), 2000);
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields(QStringLiteral("JmlDPP")).toLongLong(), 2000);
    EXPECT_EQ(count(con, QStringLiteral("SELECT FlagSN FROM DAT_FAKTUR WHERE NoSeriFaktur = '2400000000'")), 2);
    EXPECT_EQ(count(con, QStringLiteral("SELECT JmlDPP FROM DAT_FAKTUR WHERE NoSeriFaktur = '2400000001'")), 2000);
}

TEST_F(DatabaseTest, AddNewInsertsAndReadsBackTheColumnDefaults)
{
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE NPWP = ?"), con, {QStringLiteral("x")});
    EXPECT_TRUE(rs->BOF());
    EXPECT_TRUE(rs->eof());
    rs->AddNew();
    rs->Fields(QStringLiteral("NPWP")).setValue(QStringLiteral("010000000000000"));
    rs->Fields(QStringLiteral("TglFaktur")).setValue(QStringLiteral("05/02/2024"));
    rs->Fields(QStringLiteral("JmlDPP")).setValue(5000000000LL);
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("SPTFlag")).value(), QVariant(0LL));
    EXPECT_EQ(rs->Fields(QStringLiteral("FlagMod")).value(), QVariant(0LL));
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR WHERE TglFaktur = ? AND JmlDPP = ?"),
                    {QDate(2024, 2, 5), 5000000000LL}),
              1);
    // The new row can be changed at once through the same set.
    rs->Fields(QStringLiteral("FlagSN")).setValue(1);
    rs->Update();
    EXPECT_EQ(count(con, QStringLiteral("SELECT FlagSN FROM DAT_FAKTUR")), 1);
}

TEST_F(DatabaseTest, ARowChangedByAnotherWriterIsNotOverwritten)
{
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("2400000001"), 1000));
    auto first = Recordset::create();
    auto second = Recordset::create();
    first->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR"), con);
    second->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR"), con);
    first->Fields(QStringLiteral("JmlDPP")).setValue(2000);
    first->Update();
    second->Fields(QStringLiteral("JmlDPP")).setValue(3000);
    EXPECT_EQ(errorOf([&] { second->Update(); }), hr::E_FAIL_);
    EXPECT_EQ(count(con, QStringLiteral("SELECT JmlDPP FROM DAT_FAKTUR")), 2000);
}

TEST_F(DatabaseTest, JoinedAndComputedColumnsAreReadOnlyWhereTheyMustBe)
{
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("2400000001"), 1000));
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT f.*, l.NM_LAMP, d.NM_DOC FROM DAT_FAKTUR f INNER JOIN REF_LAMP l ON l.ID_LAMP = f.JnsLamp "
                            "LEFT JOIN REF_DOC d ON d.ID_DOC = CAST(substr(f.JnsDokumen, 1, 1) AS INTEGER)"),
             con);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->FieldCount(), 26);
    rs->Fields(QStringLiteral("FlagSN")).setValue(3);
    rs->Update();
    EXPECT_EQ(count(con, QStringLiteral("SELECT FlagSN FROM DAT_FAKTUR")), 3);

    auto sum = Recordset::create();
    sum->Open(QStringLiteral("SELECT SUM(JmlDPP) AS Total FROM DAT_FAKTUR"), con);
    EXPECT_EQ(sum->Fields(QStringLiteral("total")).toLongLong(), 1000);
    sum->Fields(0).setValue(5);
    EXPECT_EQ(errorOf([&] { sum->Update(); }), hr::ADO_NOT_UPDATABLE);

    auto distinct = Recordset::create();
    distinct->Open(QStringLiteral("SELECT DISTINCT NPWP FROM DAT_FAKTUR UNION SELECT NPWP FROM PROFILE"), con);
    EXPECT_EQ(distinct->RecordCount(), 1);
}

TEST_F(DatabaseTest, PagingAndPositions)
{
    con->BeginTrans();
    for (int i = 1; i <= 25; ++i)
        con->Execute(kInsertFaktur, fakturRow(QStringLiteral("24%1").arg(i, 8, 10, QLatin1Char('0')), i));
    con->CommitTrans();
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT NoSeriFaktur, JmlDPP FROM DAT_FAKTUR ORDER BY JmlDPP"), con);
    EXPECT_EQ(rs->RecordCount(), 25);
    EXPECT_EQ(rs->PageSize(), 10);
    rs->setPageSize(10);
    EXPECT_EQ(rs->PageCount(), 3);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    EXPECT_EQ(rs->AbsolutePage(), 1);
    rs->setAbsolutePage(3);
    EXPECT_EQ(rs->AbsolutePosition(), 21);
    EXPECT_EQ(rs->Fields(1).toLongLong(), 21);
    rs->Move(4);
    EXPECT_EQ(rs->AbsolutePosition(), 25);
    rs->MoveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->AbsolutePosition(), -3);
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), hr::ADO_BOF_EOF);
    rs->MoveFirst();
    rs->MovePrevious();
    EXPECT_TRUE(rs->BOF());
    EXPECT_EQ(rs->AbsolutePosition(), -2);
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePage(4); }), hr::ADO_ARGUMENT);
    rs->setAbsolutePosition(12);
    EXPECT_EQ(rs->AbsolutePage(), 2);

    // One row at a time as text, columns joined by ";", moving on.
    rs->MoveFirst();
    EXPECT_EQ(rs->GetString(1, QStringLiteral(";"), QStringLiteral("\r"), QString()), QStringLiteral("2400000001;1\r"));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->setAbsolutePosition(24);
    EXPECT_EQ(rs->GetString(-1, QStringLiteral(";"), QStringLiteral("\r")), QStringLiteral("2400000024;24\r2400000025;25\r"));
    EXPECT_TRUE(rs->eof());

    auto empty = Recordset::create();
    empty->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE 0"), con);
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_EQ(empty->PageCount(), 0);
    EXPECT_EQ(errorOf([&] { empty->MoveFirst(); }), hr::ADO_BOF_EOF);
}

TEST_F(DatabaseTest, GetStringGivesTheRowInColumnOrder)
{
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("2400000001"), 1234567));
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR"), con);
    const QStringList parts = rs->GetString(1, QStringLiteral(";"), QStringLiteral("\r"), QString()).chopped(1).split(QLatin1Char(';'));
    ASSERT_EQ(parts.size(), 24);
    EXPECT_EQ(parts[4], QStringLiteral("2400000001"));
    EXPECT_EQ(parts[5], QStringLiteral("15/01/2024"));
    EXPECT_EQ(parts[18], QStringLiteral("1234567"));
    EXPECT_EQ(parts[21], QStringLiteral("0"));
}

TEST_F(DatabaseTest, TransactionsCommitRollBackAndRefuseASecondBegin)
{
    con->BeginTrans();
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("1"), 1));
    EXPECT_EQ(errorOf([&] { con->BeginTrans(); }), hr::XACT_E_XTIONEXISTS);
    // The work of the refused caller joins the open transaction.
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("2"), 2));
    con->RollbackTrans();
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR")), 0);
    EXPECT_EQ(errorOf([&] { con->CommitTrans(); }), hr::XACT_E_NOTRANSACTION);

    con->BeginTrans();
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("3"), 3));
    con->Savepoint(QStringLiteral("step"));
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("4"), 4));
    con->RollbackToSavepoint(QStringLiteral("step"));
    con->Savepoint(QStringLiteral("step"));
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("5"), 5));
    con->ReleaseSavepoint(QStringLiteral("step"));
    EXPECT_TRUE(con->inTransaction());
    con->CommitTrans();
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT NoSeriFaktur FROM DAT_FAKTUR ORDER BY 1"), con);
    EXPECT_EQ(rs->GetString(-1, QStringLiteral(";"), QStringLiteral(",")), QStringLiteral("3,5,"));

    // A savepoint without a transaction is a unit of its own.
    con->Savepoint(QStringLiteral("alone"));
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("6"), 6));
    con->RollbackToSavepoint(QStringLiteral("alone"));
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR")), 2);
    EXPECT_EQ(errorOf([&] { con->Savepoint(QStringLiteral("x; DROP TABLE DAT_FAKTUR")); }), hr::ADO_ARGUMENT);
}

TEST_F(DatabaseTest, ErrorNumbersOfAMissingTableARefusedChangeAndABadStatement)
{
    auto rs = Recordset::create();
    EXPECT_EQ(errorOf([&] { rs->Open(QStringLiteral("SELECT * FROM NoSuchTable"), con); }), hr::DB_E_NOTABLE);
    EXPECT_FALSE(rs->isOpen());
    EXPECT_EQ(errorOf([&] { con->Execute(QStringLiteral("DELETE FROM NoSuchTable")); }), hr::DB_E_NOTABLE);
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("1"), 1));
    EXPECT_EQ(errorOf([&] { con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET SPTFlag = ?"), {QVariant()}); }), hr::E_FAIL_);
    EXPECT_EQ(errorOf([&] { con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET WHERE")); }), hr::DB_E_ERRORSINCOMMAND);
    // An update that matches no row has run.
    EXPECT_EQ(con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = 1 WHERE NPWP = ?"), {QStringLiteral("none")}), 0);
}

TEST_F(DatabaseTest, AnUnopenedRecordSetFailsOnEveryUse)
{
    auto rs = Recordset::create();
    const std::vector<std::function<void()>> uses = {
        [&] { rs->RecordCount(); }, [&] { rs->eof(); },        [&] { rs->BOF(); },
        [&] { rs->MoveFirst(); },   [&] { rs->MoveNext(); },   [&] { rs->Fields(0); },
        [&] { rs->Fields(QStringLiteral("NPWP")); },           [&] { rs->AddNew(); },
        [&] { rs->Update(); },      [&] { rs->Delete(); },     [&] { rs->GetString(); },
        [&] { rs->AbsolutePosition(); }, [&] { rs->PageCount(); }, [&] { rs->Requery(); },
        [&] { rs->FieldCount(); },  [&] { rs->Close(); }};
    for (size_t i = 0; i < uses.size(); ++i)
        EXPECT_EQ(errorOf(uses[i]), hr::ADO_OBJECT_CLOSED) << "use " << i;
}

TEST_F(DatabaseTest, RequeryReadsTheTableAgain)
{
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE ThPjk = ?"), con, {2024});
    EXPECT_EQ(rs->RecordCount(), 0);
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("1"), 1));
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(errorOf([&] { rs->Fields(QStringLiteral("NoSuchField")); }), hr::ADO_NOT_FOUND);
}

TEST(Fabricated, RecordSetWithoutADatabase)
{
    auto rs = Recordset::create();
    rs->AppendField(QStringLiteral("NPWP"), DataType::Text, 15);
    rs->AppendField(QStringLiteral("JmlA11"), DataType::Double);
    rs->AppendField(QStringLiteral("TglSPT"), DataType::Text, 10);
    rs->Open();
    EXPECT_EQ(rs->RecordCount(), 0);
    rs->AddNew();
    rs->Fields(QStringLiteral("npwp")).setValue(QStringLiteral("010000000000000"));
    rs->Fields(QStringLiteral("JMLA11")).setValue(QStringLiteral("1.500,5"));
    rs->Update();
    rs->MoveFirst();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(1).value().toDouble(), 1500.5);
    EXPECT_TRUE(rs->Fields(2).isNull());
    EXPECT_EQ(rs->Fields(0).Name(), QStringLiteral("NPWP"));
    EXPECT_EQ(rs->Fields(0).DefinedSize(), 15);
    EXPECT_EQ(errorOf([&] { rs->Fields(1).setValue(QStringLiteral("abc")); }), 0x80040E21u);
}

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

TEST(Connections, ASecondWriterWaitsForTheFirstInsteadOfFailing)
{
    FreshDatabase db;
    auto a = db.open();
    auto b = db.open();
    a->BeginTrans();
    a->Execute(kInsertFaktur, fakturRow(QStringLiteral("a"), 1));
    std::thread committer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        a->CommitTrans();
    });
    EXPECT_NO_THROW(b->Execute(kInsertFaktur, fakturRow(QStringLiteral("b"), 2)));
    committer.join();
    EXPECT_EQ(count(b, QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR")), 2);
}

TEST(Connections, TheFileIsEncrypted)
{
    FreshDatabase db;
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db.databasePath()).constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_NE(sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}
