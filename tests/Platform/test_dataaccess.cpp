// The data access layer against a real SQLCipher database file.

#include "DataAccessTestSupport.h"
#include "Platform/DataAccess.h"
#include "TestSupport.h"

using namespace Platform;
using namespace DataAccessTest;
using TestSupport::DatabaseTest;
using TestSupport::errorOf;

// Each awkward character in the bound name (apostrophe, semicolon, double quotes, a comment
// marker, a percent sign) has to come back unchanged, both as an inserted value and as the value
// of a WHERE placeholder.
TEST_F(DatabaseTest, ParametersKeepTextDatesAndAwkwardCharacters)
{
    const QString name = QStringLiteral("O'Brien; \"Toko\" -- 100%");
    con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) VALUES (?,?,?)"),
                 {QStringLiteral("001234567890000"), name, QStringLiteral("Jl. A'B; 5")});
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM PARTNER_INFO WHERE NAMA_WP_PARTNER = ?"), con, {name});
    ASSERT_EQ(rs->RecordCount(), 1);
    // The lower-case name finds the upper-case column, so lookups by name ignore case; the
    // digit-only text stays a QString (checked on the next line) and is not turned into a number.
    EXPECT_EQ(rs->Fields(QStringLiteral("npwp_partner")).value().toString(), QStringLiteral("001234567890000"));
    EXPECT_EQ(rs->Fields(QStringLiteral("NPWP_PARTNER")).value().typeId(), QMetaType::QString);
    // By position, field 4 of SELECT * is the column that received the third bound value.
    EXPECT_EQ(rs->Fields(4).toString(), QStringLiteral("Jl. A'B; 5"));

    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("2400000001"), 1000));
    rs = Recordset::create();
    // QDate parameters are compared with the stored TglFaktur; the half-open range from 15 to 16
    // January 2024 picks only the row fakturRow dates 15 January (see the GetString test, where it
    // reads as 15/01/2024).
    rs->Open(QStringLiteral("SELECT TglFaktur, NoSeriFaktur FROM DAT_FAKTUR WHERE TglFaktur >= ? AND TglFaktur < ?"), con,
             {QDate(2024, 1, 15), QDate(2024, 1, 16)});
    ASSERT_EQ(rs->RecordCount(), 1);
    // The date reads back as a QDate value, and the field reports DataType::Date, not text.
    EXPECT_EQ(rs->Fields(0).value(), QVariant(QDate(2024, 1, 15)));
    EXPECT_EQ(rs->Fields(0).Type(), DataType::Date);
    EXPECT_EQ(rs->Fields(1).value(), QVariant(QStringLiteral("2400000001")));
}

TEST_F(DatabaseTest, WrongNumberOfParametersIsRefused)
{
    // One placeholder with an empty parameter list is refused with DB_E_PARAMCOUNT.
    EXPECT_EQ(errorOf([&] { con->Execute(QStringLiteral("DELETE FROM DATSSP WHERE MSPJK = ?"), {}); }), hr::DB_E_PARAMCOUNT);
}

// The two rows have equal values in every column, so a write keyed on those values alone would
// match both; the counts of 1 and 1 below show that only the row the set stands on is changed.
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
    // MoveLast puts the set on the second of the two identical rows, which is the one the Update
    // must reach.
    rs->MoveLast();
    rs->Fields(QStringLiteral("keterangan")).setValue(QStringLiteral("Diubah"));
    rs->Update();
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM Detail_Lampiran WHERE Keterangan = 'Diubah'")), 1);
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM Detail_Lampiran WHERE Keterangan = 'Catatan'")), 1);

    rs->MoveFirst();
    // Deleting the first, unchanged row lowers RecordCount from 2 to 1 at once, and the table
    // keeps only the changed row.
    rs->Delete();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM Detail_Lampiran")), 1);
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM Detail_Lampiran WHERE Keterangan = 'Diubah'")), 1);
    // The deleted row is no current record until the set moves on.
    EXPECT_EQ(errorOf([&] { rs->Fields(0).value(); }), hr::ADO_BOF_EOF);
    // Moving on from the deleted row lands on the remaining row, the one changed above.
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(1).toString(), QStringLiteral("Diubah"));
}

TEST_F(DatabaseTest, MovingOffAChangedRowWritesItAndCancelRestores)
{
    for (int i = 0; i < 3; ++i)
        con->Execute(kInsertFaktur, fakturRow(QStringLiteral("240000000%1").arg(i), 1000 * (i + 1)));
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR ORDER BY NoSeriFaktur"), con);
    // Setting a field starts the edit by itself, with no separate edit call, and editMode reports
    // InProgress.
    rs->Fields(QStringLiteral("FlagSN")).setValue(2);
    EXPECT_EQ(rs->editMode(), EditMode::InProgress);
    rs->MoveNext();  // writes the first row
    // Row i = 1 was inserted with 1000 * (1 + 1) = 2000; text "99" is given to the numeric field
    // while OriginalValue still reports the 2000 that was read.
    rs->Fields(QStringLiteral("JmlDPP")).setValue(QStringLiteral("99"));
    EXPECT_EQ(rs->Fields(QStringLiteral("JmlDPP")).OriginalValue().toLongLong(), 2000);
    // CancelUpdate drops the pending 99, so both the set and the table keep 2000, while the first
    // row's FlagSN of 2, written by MoveNext, stays.
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields(QStringLiteral("JmlDPP")).toLongLong(), 2000);
    // count reads the single value the query returns, here the FlagSN of the first row.
    EXPECT_EQ(count(con, QStringLiteral("SELECT FlagSN FROM DAT_FAKTUR WHERE NoSeriFaktur = '2400000000'")), 2);
    EXPECT_EQ(count(con, QStringLiteral("SELECT JmlDPP FROM DAT_FAKTUR WHERE NoSeriFaktur = '2400000001'")), 2000);
}

// On a set with no rows, BOF and eof are both true; AddNew then Update inserts a row and reads
// back the values the table filled in by itself.
TEST_F(DatabaseTest, AddNewInsertsAndReadsBackTheColumnDefaults)
{
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE NPWP = ?"), con, {QStringLiteral("x")});
    EXPECT_TRUE(rs->BOF());
    EXPECT_TRUE(rs->eof());
    rs->AddNew();
    rs->Fields(QStringLiteral("NPWP")).setValue(QStringLiteral("010000000000000"));
    // The text "05/02/2024" is taken day first: the count query below finds it as 5 February 2024.
    rs->Fields(QStringLiteral("TglFaktur")).setValue(QStringLiteral("05/02/2024"));
    // 5000000000 is beyond the 32-bit range and must be stored and compared as a 64-bit number.
    rs->Fields(QStringLiteral("JmlDPP")).setValue(5000000000LL);
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 1);
    // SPTFlag and FlagMod were never set, yet they read 0 as 64-bit integers, so the inserted row
    // is read back from the table after the insert.
    EXPECT_EQ(rs->Fields(QStringLiteral("SPTFlag")).value(), QVariant(0LL));
    EXPECT_EQ(rs->Fields(QStringLiteral("FlagMod")).value(), QVariant(0LL));
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR WHERE TglFaktur = ? AND JmlDPP = ?"),
                    {QDate(2024, 2, 5), 5000000000LL}),
              1);
    // The new row can be changed at once through the same set.
    rs->Fields(QStringLiteral("FlagSN")).setValue(1);
    // A second Update on the row just added changes that row instead of adding another: the table
    // still has a single FlagSN value, 1.
    rs->Update();
    EXPECT_EQ(count(con, QStringLiteral("SELECT FlagSN FROM DAT_FAKTUR")), 1);
}

// Two sets read the same row with JmlDPP 1000; after the first writes 2000, the second's write is
// refused with E_FAIL_ and the stored 2000 is kept, not overwritten with 3000.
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
    // The second set still holds 1000 as the row's original value while the table now has 2000,
    // and its Update fails.
    EXPECT_EQ(errorOf([&] { second->Update(); }), hr::E_FAIL_);
    EXPECT_EQ(count(con, QStringLiteral("SELECT JmlDPP FROM DAT_FAKTUR")), 2000);
}

TEST_F(DatabaseTest, JoinedAndComputedColumnsAreReadOnlyWhereTheyMustBe)
{
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("2400000001"), 1000));
    auto rs = Recordset::create();
    // The inner join needs a REF_LAMP row for the faktur's JnsLamp, and RecordCount 1 below shows
    // one exists; the left join keeps the row even without a REF_DOC match.
    rs->Open(QStringLiteral("SELECT f.*, l.NM_LAMP, d.NM_DOC FROM DAT_FAKTUR f INNER JOIN REF_LAMP l ON l.ID_LAMP = f.JnsLamp "
                            "LEFT JOIN REF_DOC d ON d.ID_DOC = CAST(substr(f.JnsDokumen, 1, 1) AS INTEGER)"),
             con);
    ASSERT_EQ(rs->RecordCount(), 1);
    // 26 fields are the 24 columns of DAT_FAKTUR (as the GetString test counts them) plus NM_LAMP
    // and NM_DOC from the joined tables.
    EXPECT_EQ(rs->FieldCount(), 26);
    rs->Fields(QStringLiteral("FlagSN")).setValue(3);
    rs->Update();
    EXPECT_EQ(count(con, QStringLiteral("SELECT FlagSN FROM DAT_FAKTUR")), 3);

    auto sum = Recordset::create();
    sum->Open(QStringLiteral("SELECT SUM(JmlDPP) AS Total FROM DAT_FAKTUR"), con);
    EXPECT_EQ(sum->Fields(QStringLiteral("total")).toLongLong(), 1000);
    // A SUM column belongs to no table row; the change can be made in the set, but Update refuses
    // it with ADO_NOT_UPDATABLE.
    sum->Fields(0).setValue(5);
    EXPECT_EQ(errorOf([&] { sum->Update(); }), hr::ADO_NOT_UPDATABLE);

    auto distinct = Recordset::create();
    // A compound DISTINCT/UNION query opens as a read set; UNION folds equal NPWP values, leaving
    // one row.
    distinct->Open(QStringLiteral("SELECT DISTINCT NPWP FROM DAT_FAKTUR UNION SELECT NPWP FROM PROFILE"), con);
    EXPECT_EQ(distinct->RecordCount(), 1);
}

// 25 rows with JmlDPP 1 to 25, ordered by JmlDPP, so each position equals the row's JmlDPP.
TEST_F(DatabaseTest, PagingAndPositions)
{
    con->BeginTrans();
    for (int i = 1; i <= 25; ++i)
        con->Execute(kInsertFaktur, fakturRow(QStringLiteral("24%1").arg(i, 8, 10, QLatin1Char('0')), i));
    con->CommitTrans();
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT NoSeriFaktur, JmlDPP FROM DAT_FAKTUR ORDER BY JmlDPP"), con);
    EXPECT_EQ(rs->RecordCount(), 25);
    // The page size starts at 10 before any call to setPageSize; 25 rows at 10 per page give 3
    // pages, the last holding 5.
    EXPECT_EQ(rs->PageSize(), 10);
    rs->setPageSize(10);
    EXPECT_EQ(rs->PageCount(), 3);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    EXPECT_EQ(rs->AbsolutePage(), 1);
    // Page 3 starts at position (3 - 1) * 10 + 1 = 21, and its row has JmlDPP 21.
    rs->setAbsolutePage(3);
    EXPECT_EQ(rs->AbsolutePosition(), 21);
    EXPECT_EQ(rs->Fields(1).toLongLong(), 21);
    // Move(4) from position 21 reaches 25, the last row.
    rs->Move(4);
    EXPECT_EQ(rs->AbsolutePosition(), 25);
    rs->MoveNext();
    EXPECT_TRUE(rs->eof());
    // Past the last row the position reads -3; before the first it reads -2 (checked below).
    EXPECT_EQ(rs->AbsolutePosition(), -3);
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), hr::ADO_BOF_EOF);
    rs->MoveFirst();
    rs->MovePrevious();
    EXPECT_TRUE(rs->BOF());
    EXPECT_EQ(rs->AbsolutePosition(), -2);
    // Only pages 1 to 3 exist; page 4 is refused with ADO_ARGUMENT.
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePage(4); }), hr::ADO_ARGUMENT);
    // Position 12 lies in positions 11 to 20, which is page 2.
    rs->setAbsolutePosition(12);
    EXPECT_EQ(rs->AbsolutePage(), 2);

    // One row at a time as text, columns joined by ";", moving on.
    rs->MoveFirst();
    // Asking for one row gives that row's columns joined by ";" and ended by "\r", and the set
    // moves from position 1 to 2.
    EXPECT_EQ(rs->GetString(1, QStringLiteral(";"), QStringLiteral("\r"), QString()), QStringLiteral("2400000001;1\r"));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->setAbsolutePosition(24);
    // -1 takes every remaining row: from position 24 that is rows 24 and 25, and the set ends at
    // eof.
    EXPECT_EQ(rs->GetString(-1, QStringLiteral(";"), QStringLiteral("\r")), QStringLiteral("2400000024;24\r2400000025;25\r"));
    EXPECT_TRUE(rs->eof());

    auto empty = Recordset::create();
    // WHERE 0 matches no row: a set of zero rows has zero pages, and MoveFirst on it fails with
    // ADO_BOF_EOF.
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
    // chopped(1) drops the closing "\r", leaving one row's 24 values separated by ";".
    const QStringList parts = rs->GetString(1, QStringLiteral(";"), QStringLiteral("\r"), QString()).chopped(1).split(QLatin1Char(';'));
    ASSERT_EQ(parts.size(), 24);
    EXPECT_EQ(parts[4], QStringLiteral("2400000001"));
    // In GetString the date is written day first as 15/01/2024, and JmlDPP 1234567 is written with
    // no separators.
    EXPECT_EQ(parts[5], QStringLiteral("15/01/2024"));
    EXPECT_EQ(parts[18], QStringLiteral("1234567"));
    EXPECT_EQ(parts[21], QStringLiteral("0"));
}

TEST_F(DatabaseTest, TransactionsCommitRollBackAndRefuseASecondBegin)
{
    con->BeginTrans();
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("1"), 1));
    // The second BeginTrans is refused with XACT_E_XTIONEXISTS; the first transaction stays open,
    // so the rollback below removes rows "1" and "2" alike.
    EXPECT_EQ(errorOf([&] { con->BeginTrans(); }), hr::XACT_E_XTIONEXISTS);
    // The work of the refused caller joins the open transaction.
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("2"), 2));
    con->RollbackTrans();
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR")), 0);
    // Once the rollback has ended the transaction, CommitTrans has nothing to commit and fails
    // with XACT_E_NOTRANSACTION.
    EXPECT_EQ(errorOf([&] { con->CommitTrans(); }), hr::XACT_E_NOTRANSACTION);

    con->BeginTrans();
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("3"), 3));
    // Inside the transaction, the savepoint "step" lets row "4" be undone alone while "3" stays;
    // "step" is then set again for row "5".
    con->Savepoint(QStringLiteral("step"));
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("4"), 4));
    con->RollbackToSavepoint(QStringLiteral("step"));
    con->Savepoint(QStringLiteral("step"));
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("5"), 5));
    con->ReleaseSavepoint(QStringLiteral("step"));
    // Releasing the savepoint does not end the transaction begun with BeginTrans.
    EXPECT_TRUE(con->inTransaction());
    con->CommitTrans();
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT NoSeriFaktur FROM DAT_FAKTUR ORDER BY 1"), con);
    // With "," as row delimiter every row ends with a comma: rows 3 and 5 give "3,5,".
    EXPECT_EQ(rs->GetString(-1, QStringLiteral(";"), QStringLiteral(",")), QStringLiteral("3,5,"));

    // A savepoint without a transaction is a unit of its own.
    con->Savepoint(QStringLiteral("alone"));
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("6"), 6));
    // Rolling back to "alone" undoes row "6", leaving the two rows 3 and 5.
    con->RollbackToSavepoint(QStringLiteral("alone"));
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR")), 2);
    // A savepoint name that is not a plain word, here one with a semicolon and a second statement,
    // is refused with ADO_ARGUMENT.
    EXPECT_EQ(errorOf([&] { con->Savepoint(QStringLiteral("x; DROP TABLE DAT_FAKTUR")); }), hr::ADO_ARGUMENT);
}

// Each kind of failure maps to its own error number: a missing table, a change the table refuses,
// and a statement that does not parse.
TEST_F(DatabaseTest, ErrorNumbersOfAMissingTableARefusedChangeAndABadStatement)
{
    auto rs = Recordset::create();
    EXPECT_EQ(errorOf([&] { rs->Open(QStringLiteral("SELECT * FROM NoSuchTable"), con); }), hr::DB_E_NOTABLE);
    // A failed Open leaves the set closed.
    EXPECT_FALSE(rs->isOpen());
    EXPECT_EQ(errorOf([&] { con->Execute(QStringLiteral("DELETE FROM NoSuchTable")); }), hr::DB_E_NOTABLE);
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("1"), 1));
    // A null written to SPTFlag is refused by the table and reported as E_FAIL_.
    EXPECT_EQ(errorOf([&] { con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET SPTFlag = ?"), {QVariant()}); }), hr::E_FAIL_);
    EXPECT_EQ(errorOf([&] { con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET WHERE")); }), hr::DB_E_ERRORSINCOMMAND);
    // An update that matches no row has run.
    EXPECT_EQ(con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = 1 WHERE NPWP = ?"), {QStringLiteral("none")}), 0);
}

// Each of the 16 uses, Close included, fails with ADO_OBJECT_CLOSED on a set never opened; "use i"
// names the one that did not.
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
    // The parameter 2024 is kept with the set: Requery runs the same text with it again and finds
    // the row added after the first Open.
    rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE ThPjk = ?"), con, {2024});
    EXPECT_EQ(rs->RecordCount(), 0);
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("1"), 1));
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 1);
    // An unknown field name fails with ADO_NOT_FOUND.
    EXPECT_EQ(errorOf([&] { rs->Fields(QStringLiteral("NoSuchField")); }), hr::ADO_NOT_FOUND);
}

// Rows streamed by a text read before see the columns and kinds the schema
// has when they are read, also after another connection changed it.
TEST_F(DatabaseTest, RowsStreamedAfterTheSchemaChangedReadTheNewColumns)
{
    // forEachRow hands each row to the callback as a vector of values; the lambda turns them into
    // "type=text" pairs so both kind and value are compared.
    con->Execute(QStringLiteral("CREATE TABLE Stream (a VARCHAR(5), b SMALLINT)"));
    con->Execute(QStringLiteral("INSERT INTO Stream VALUES ('x', 1)"));
    const QString sql = QStringLiteral("SELECT * FROM Stream");
    const auto streamed = [&] {
        QStringList out;
        con->forEachRow(sql, {}, [&](const QVector<Platform::Value> &row) {
            for (const Platform::Value &v : row)
                out << QString::fromLatin1(v.typeName()) + QLatin1Char('=') + v.toString();
            return true;
        });
        return out;
    };
    // VARCHAR reads as QString and SMALLINT as qlonglong.
    EXPECT_EQ(streamed(), (QStringList{QStringLiteral("QString=x"), QStringLiteral("qlonglong=1")}));

    // A second connection drops and recreates the table with other columns in another order, and
    // closes before the first connection reads again.
    ConnectionPtr other = db->open();
    other->Execute(QStringLiteral("DROP TABLE Stream"));
    other->Execute(QStringLiteral("CREATE TABLE Stream (b BIGINT, c DATE, a VARCHAR(9))"));
    other->Execute(QStringLiteral("INSERT INTO Stream VALUES (7, '2024-01-15', 'y')"));
    other->Close();
    // The same text now gives three values in the new order, the DATE one as a QDate, so nothing
    // from the first run's column layout is reused.
    EXPECT_EQ(streamed(), (QStringList{QStringLiteral("qlonglong=7"), QStringLiteral("QDate=2024-01-15"),
                                       QStringLiteral("QString=y")}));
}

// A record set opened again on the same text sees the columns, kinds and
// base tables the schema has then, also when another connection changed it
// in between; and its rows stay writable through the rowids read with them.
TEST_F(DatabaseTest, ATextOpenedAgainAfterTheSchemaChangedReadsTheNewColumns)
{
    con->Execute(QStringLiteral("CREATE TABLE Shape (a VARCHAR(5), b SMALLINT)"));
    con->Execute(QStringLiteral("INSERT INTO Shape VALUES ('x', 1)"));
    const QString sql = QStringLiteral("SELECT * FROM Shape");
    const auto columns = [&] {
        auto rs = Recordset::create();
        rs->Open(sql, con);
        QStringList out;
        // Each field is described as its name, its declared type as written, the number of its
        // DataType, and its text.
        for (int i = 0; i < rs->FieldCount(); ++i)
            out << rs->Fields(i).Name() + QLatin1Char(' ') + rs->Fields(i).DeclaredType() + QLatin1Char(' ')
                       + QString::number(static_cast<int>(rs->Fields(i).Type())) + QLatin1Char('=')
                       + rs->Fields(i).toString();
        return out;
    };
    const QStringList before = columns();
    // SMALLINT maps to DataType::Integer, though forEachRow above hands its value over as
    // qlonglong.
    ASSERT_EQ(before, (QStringList{QStringLiteral("a VARCHAR(5) %1=x").arg(static_cast<int>(DataType::Text)),
                                   QStringLiteral("b SMALLINT %1=1").arg(static_cast<int>(DataType::Integer))}));
    // Opening the unchanged text a second time gives the same description.
    EXPECT_EQ(columns(), before);

    ConnectionPtr other = db->open();
    other->Execute(QStringLiteral("DROP TABLE Shape"));
    other->Execute(QStringLiteral("CREATE TABLE Shape (b BIGINT, c DATE, a VARCHAR(9))"));
    other->Execute(QStringLiteral("INSERT INTO Shape VALUES (7, '2024-01-15', 'y')"));
    other->Close();
    // After the change BIGINT maps to BigInt, and the DATE field's text is written day first,
    // 15/01/2024.
    EXPECT_EQ(columns(), (QStringList{QStringLiteral("b BIGINT %1=7").arg(static_cast<int>(DataType::BigInt)),
                                      QStringLiteral("c DATE %1=15/01/2024").arg(static_cast<int>(DataType::Date)),
                                      QStringLiteral("a VARCHAR(9) %1=y").arg(static_cast<int>(DataType::Text))}));

    auto rs = Recordset::create();
    rs->Open(sql, con);
    rs->Fields(QStringLiteral("a")).setValue(QStringLiteral("z"));
    // The write goes to the row of the new table: a becomes 'z' while b stays 7.
    rs->Update();
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM Shape WHERE a = 'z' AND b = 7")), 1);
}

// A set with appended fields and no connection is opened with no arguments and keeps its rows in
// memory.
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
    // Names match without regard to case; "1.500,5" is read with "." separating thousands and ","
    // as the decimal mark, giving 1500.5.
    rs->Fields(QStringLiteral("JMLA11")).setValue(QStringLiteral("1.500,5"));
    rs->Update();
    rs->MoveFirst();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(1).value().toDouble(), 1500.5);
    // TglSPT was never set on the new row, so it stays null.
    EXPECT_TRUE(rs->Fields(2).isNull());
    EXPECT_EQ(rs->Fields(0).Name(), QStringLiteral("NPWP"));
    EXPECT_EQ(rs->Fields(0).DefinedSize(), 15);
    // Text that is no number is refused for the Double field with the error number 0x80040E21.
    EXPECT_EQ(errorOf([&] { rs->Fields(1).setValue(QStringLiteral("abc")); }), 0x80040E21u);
}

// ---------------------------------------------------------------- rows held compactly

namespace {

// A table of every declared kind the layer tells apart.
void createKinds(const ConnectionPtr &con)
{
    // t2 is a second text column, used by the many-rows test for texts that repeat.
    con->Execute(QStringLiteral("CREATE TABLE kinds (t TEXT, i INTEGER, b BIGINT, d DOUBLE, dt DATE, flag BOOLEAN, bin BLOB, t2 TEXT)"));
}

// A value and its type, as the tests compare them (a null and an empty text differ).
void expectSame(const Value &got, const Value &want, const std::string &what)
{
    // Equality alone does not tell a null text or byte array from an empty one, so their isNull is
    // compared as well.
    EXPECT_EQ(got.isValid(), want.isValid()) << what;
    EXPECT_EQ(got.typeId(), want.typeId()) << what;
    EXPECT_EQ(got, want) << what;
    if (want.typeId() == QMetaType::QString) {
        EXPECT_EQ(got.toString().isNull(), want.toString().isNull()) << what;
    }
    if (want.typeId() == QMetaType::QByteArray) {
        EXPECT_EQ(got.toByteArray().isNull(), want.toByteArray().isNull()) << what;
    }
}

}  // namespace

TEST_F(DatabaseTest, EveryStoredValueReadsBackAsItsColumnsKind)
{
    createKinds(con);
    // Three bytes with a NUL in the middle, stored as TEXT through the CAST.
    const QByteArray withNul("a\0b", 3);
    // Bytes that are not valid UTF-8 must read back as QString::fromUtf8 makes them.
    const QByteArray invalidUtf8("A\xFF\xC3(B", 5);
    // Over three million characters, one of them outside Latin-1.
    QString veryLong(3 * 1024 * 1024 + 7, QLatin1Char('x'));
    veryLong[1234567] = QChar(0x20AC);
    // Texts of 40 and 41 characters, both expected back unchanged.
    const QString forty(40, QLatin1Char('p')), fortyOne(41, QLatin1Char('q'));
    struct Case {
        const char *what;
        const char *column;
        const char *expr;  // of the bound value
        Value bound;
        Value want;
    };
    // The wanted values follow the columns' declared kinds: the text "12" in the INTEGER column
    // becomes 12, 1.5 stays 1.5, the whole 3 in the DOUBLE column becomes 3.0, 1 and 0 in BOOLEAN
    // read as true and false, a date at midnight reads as a QDate, an impossible date stays text,
    // and an empty blob reads back as null.
    const std::vector<Case> cases = {
        {"text null", "t", "?", Value(), Value()},
        {"empty text", "t", "?", QString(QLatin1String("")), QString(QLatin1String(""))},
        {"text", "t", "?", QStringLiteral("PT MAJU"), QStringLiteral("PT MAJU")},
        {"text with NUL", "t", "CAST(? AS TEXT)", withNul, QString::fromUtf8(withNul)},
        {"invalid UTF-8", "t", "CAST(? AS TEXT)", invalidUtf8, QString::fromUtf8(invalidUtf8)},
        {"four-byte character", "t", "?", QString::fromUtf8("\xF0\x9F\x98\x80 ok"), QString::fromUtf8("\xF0\x9F\x98\x80 ok")},
        {"40 characters", "t", "?", forty, forty},
        {"41 characters", "t", "?", fortyOne, fortyOne},
        {"very long text", "t", "?", veryLong, veryLong},
        {"integer", "i", "?", 5, 5LL},
        {"integer beyond 32 bits", "b", "?", 5000000000LL, 5000000000LL},
        {"negative integer", "b", "?", -7, -7LL},
        {"text in an integer column", "i", "?", QStringLiteral("12"), 12LL},
        {"fraction in an integer column", "i", "?", 1.5, 1.5},
        {"double", "d", "?", 2.25, 2.25},
        {"whole double", "d", "?", 3, 3.0},
        {"true", "flag", "?", 1, true},
        {"false", "flag", "?", 0, false},
        {"date", "dt", "?", QStringLiteral("2024-01-15"), QDate(2024, 1, 15)},
        {"date and time", "dt", "?", QStringLiteral("2024-01-15 10:20:30"),
         QDateTime(QDate(2024, 1, 15), QTime(10, 20, 30))},
        {"date at midnight", "dt", "?", QStringLiteral("2024-01-15 00:00:00"), QDate(2024, 1, 15)},
        {"no date", "dt", "?", QStringLiteral("2024-13-45"), QStringLiteral("2024-13-45")},
        {"text in a date column", "dt", "?", QStringLiteral("besok"), QStringLiteral("besok")},
        {"blob", "bin", "?", QByteArray("\0\xFF", 2), QByteArray("\0\xFF", 2)},
        {"empty blob", "bin", "?", QByteArray(""), QByteArray()},
    };
    // Each value three times, so that repeated values are held once.
    con->BeginTrans();
    // Each case fills only its own column, three rows each; every other column of those rows stays
    // null.
    for (const Case &c : cases)
        for (int k = 0; k < 3; ++k)
            con->Execute(QStringLiteral("INSERT INTO kinds (%1) VALUES (%2)").arg(QLatin1String(c.column), QLatin1String(c.expr)),
                         {c.bound});
    con->CommitTrans();

    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM kinds ORDER BY rowid"), con);
    // 25 cases of 3 rows each give 75 rows.
    ASSERT_EQ(rs->RecordCount(), static_cast<long>(cases.size() * 3));
    for (const Case &c : cases) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_FALSE(rs->eof());
            expectSame(rs->Fields(QLatin1String(c.column)).value(), c.want, c.what);
            // The original value of a row that was read and not changed is the same as its current
            // value.
            expectSame(rs->Fields(QLatin1String(c.column)).OriginalValue(), c.want, c.what);
            for (int i = 0; i < rs->FieldCount(); ++i) {
                if (rs->Fields(i).Name() != QLatin1String(c.column)) {
                    EXPECT_TRUE(rs->Fields(i).isNull()) << c.what << " " << i;
                }
            }
            rs->MoveNext();
        }
    }
    // The same values as the rows' text.
    rs->MoveFirst();
    // Each pass reads one row's fields as text, "-" standing for null as in the GetString call,
    // then compares that with GetString, which moves one row on; Move(2) skips the two copies,
    // reaching the next case.
    for (const Case &c : cases) {
        QStringList texts;
        for (int i = 0; i < rs->FieldCount(); ++i)
            texts << (rs->Fields(i).isNull() ? QStringLiteral("-") : rs->Fields(i).toString());
        EXPECT_EQ(rs->GetString(1, QStringLiteral(";"), QStringLiteral("|"), QStringLiteral("-")),
                  texts.join(QLatin1Char(';')) + QLatin1Char('|'))
            << c.what;
        rs->Move(2);
    }
}

TEST_F(DatabaseTest, ManyRowsOfRepeatedAndDistinctTextsReadBackInAnyOrder)
{
    createKinds(con);
    // For example r = 1234 gives the distinct text "010.234-24.00001234", the repeated text "Mitra
    // 13" (1234 % 37) and the date 1 January 2024 plus 34 days (1234 % 400).
    constexpr int kRows = 9000;
    const auto distinct = [](int r) { return QStringLiteral("010.%1-24.%2").arg(r % 1000, 3, 10, QLatin1Char('0')).arg(r, 8, 10, QLatin1Char('0')); };
    const auto repeated = [](int r) { return QStringLiteral("Mitra %1").arg(r % 37); };
    con->BeginTrans();
    for (int r = 0; r < kRows; ++r)
        con->Execute(QStringLiteral("INSERT INTO kinds (t, t2, i, dt) VALUES (?, ?, ?, ?)"),
                     {distinct(r), repeated(r), r, QDate(2024, 1, 1).addDays(r % 400)});
    con->CommitTrans();

    auto rs = Recordset::create();
    // 9000 rows are read forward, backward, and at chosen positions, and every value must match
    // what its row was given.
    rs->Open(QStringLiteral("SELECT t, t2, i, dt FROM kinds ORDER BY rowid"), con);
    ASSERT_EQ(rs->RecordCount(), kRows);
    const auto expectRow = [&](int r) {
        EXPECT_EQ(rs->Fields(0).value(), Value(distinct(r))) << r;
        EXPECT_EQ(rs->Fields(1).value(), Value(repeated(r))) << r;
        EXPECT_EQ(rs->Fields(2).value(), Value(static_cast<qlonglong>(r))) << r;
        EXPECT_EQ(rs->Fields(3).value(), Value(QDate(2024, 1, 1).addDays(r % 400))) << r;
    };
    // MoveNext runs after each check; after row 8999 the set is at eof.
    for (int r = 0; r < kRows; ++r, rs->MoveNext())
        expectRow(r);
    EXPECT_TRUE(rs->eof());
    rs->MoveLast();
    for (int r = kRows - 1; r >= 0; --r, rs->MovePrevious())
        expectRow(r);
    EXPECT_TRUE(rs->BOF());
    // Positions are counted from 1, so row r is at r + 1; rows on either side of 4096 and 8192 and
    // both ends are visited.
    for (int r : {4095, 4096, 4097, 0, kRows - 1, 8191, 8192, 17}) {
        rs->setAbsolutePosition(r + 1);
        expectRow(r);
    }
}

TEST_F(DatabaseTest, TheValuesOfARowStayValidWhileItsOtherFieldsAreRead)
{
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("2400000001"), 1000));
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("2400000002"), 2000));
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR ORDER BY NoSeriFaktur"), con);
    // Addresses of every field's value on the first row; the next loop checks that reading the
    // other fields leaves each of them where it was.
    std::vector<const Value *> held;
    for (int i = 0; i < rs->FieldCount(); ++i)
        held.push_back(&rs->Fields(i).value());
    const Params want = fakturRow(QStringLiteral("2400000001"), 1000);
    for (int i = 0; i < rs->FieldCount(); ++i) {
        EXPECT_EQ(held[i], &rs->Fields(i).value()) << i;  // the same value, not made again
        // Field 5, the date, is compared with its ISO text "2024-01-15"; the other fields with the
        // text of the value fakturRow gave.
        EXPECT_EQ(held[i]->toString(), i == 5 ? QStringLiteral("2024-01-15") : want[i].toString()) << i;
    }
    // After moving on, the fields give the second row's values.
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(QStringLiteral("NoSeriFaktur")).toString(), QStringLiteral("2400000002"));
    EXPECT_EQ(rs->Fields(QStringLiteral("JmlDPP")).toLongLong(), 2000);
}

TEST_F(DatabaseTest, ValuesChangedWhilePagingAreWrittenAndReadBackAndTheOtherRowsKeepTheirs)
{
    // 20 rows with JmlDPP i * 100, so row 13 holds 1300.
    con->BeginTrans();
    for (int i = 1; i <= 20; ++i)
        con->Execute(kInsertFaktur, fakturRow(QStringLiteral("24%1").arg(i, 8, 10, QLatin1Char('0')), i * 100));
    con->CommitTrans();
    const QString longText(250, QLatin1Char('R'));
    struct Case {
        const char *what;
        long position;
        const char *field;
        Value given;
        Value readBack;
    };
    // Each case sets one field of the row at its position; "1.234.567" becomes 1234567 with "."
    // separating thousands, "05/02/2024" becomes 5 February 2024.
    const std::vector<Case> cases = {
        {"a longer text", 3, "NoRetur", longText, longText},
        {"a shorter text", 4, "Nama_Partner", QStringLiteral("UD"), QStringLiteral("UD")},
        {"an empty text", 5, "Nama_Partner", QString(QLatin1String("")), QString(QLatin1String(""))},
        {"Null", 6, "NoSeriFaktur", Value(), Value()},
        {"a date as text", 7, "TglFaktur", QStringLiteral("05/02/2024"), QDate(2024, 2, 5)},
        {"a number as text", 8, "JmlDPP", QStringLiteral("1.234.567"), 1234567LL},
        {"a number", 9, "FlagSN", 2, 2LL},
        {"a long text again, same row", 3, "NoRetur", longText + QStringLiteral("!"), longText + QStringLiteral("!")},
    };
    auto rs = Recordset::create();
    // The page size is set before Open: 20 rows at 5 per page give 4 pages.
    rs->setPageSize(5);
    rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR ORDER BY rowid"), con);
    // Each MoveNext after a change writes that row before the next case moves elsewhere.
    for (const Case &c : cases) {
        rs->setAbsolutePosition(c.position);
        rs->Fields(QLatin1String(c.field)).setValue(c.given);
        rs->MoveNext();  // writes the row
    }
    // Every row as it is now: the changed ones with their last values, the others untouched.
    auto fresh = Recordset::create();
    // A new set reads the table as it is now, for comparison with what the changed set holds.
    fresh->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR ORDER BY rowid"), con);
    for (long page = 1; page <= rs->PageCount(); ++page) {
        rs->setAbsolutePage(page);
        // Both sets are read by rowid, so the same position means the same row in each.
        fresh->setAbsolutePosition(rs->AbsolutePosition());
        for (int r = 0; r < 5 && !rs->eof(); ++r, rs->MoveNext(), fresh->MoveNext()) {
            for (int i = 0; i < rs->FieldCount(); ++i) {
                expectSame(rs->Fields(i).value(), fresh->Fields(i).value(),
                           "row " + std::to_string(rs->AbsolutePosition()) + " field " + std::to_string(i));
                // Once a row is written, its original value is the value now stored.
                expectSame(rs->Fields(i).OriginalValue(), fresh->Fields(i).value(), "original");
            }
        }
    }
    for (size_t k = 1; k < cases.size(); ++k) {  // the first one was changed again by the last
        rs->setAbsolutePosition(cases[k].position);
        expectSame(rs->Fields(QLatin1String(cases[k].field)).value(), cases[k].readBack, cases[k].what);
    }
    // Row 10 was never changed and keeps the partner name every row was inserted with.
    rs->setAbsolutePosition(10);
    expectSame(rs->Fields(QStringLiteral("Nama_Partner")).value(), QStringLiteral("PT MAJU"), "untouched");

    // A change given up leaves the row exactly as it was read.
    rs->setAbsolutePosition(11);
    const Value date = rs->Fields(QStringLiteral("TglFaktur")).value();
    rs->Fields(QStringLiteral("TglFaktur")).setValue(QDate(2030, 1, 1));
    rs->Fields(QStringLiteral("NPWP")).setValue(QStringLiteral("x"));
    EXPECT_EQ(rs->Fields(QStringLiteral("TglFaktur")).value(), Value(QDate(2030, 1, 1)));
    // CancelUpdate restores both the date and the text to the values read from the row.
    rs->CancelUpdate();
    expectSame(rs->Fields(QStringLiteral("TglFaktur")).value(), date, "date after cancel");
    expectSame(rs->Fields(QStringLiteral("NPWP")).value(), QStringLiteral("010000000000000"), "text after cancel");

    // A row deleted after it was read: the next one takes its place.
    rs->setAbsolutePosition(12);
    EXPECT_EQ(rs->Fields(QStringLiteral("NoSeriFaktur")).toString(), QStringLiteral("2400000012"));
    // Deleting row 12 (JmlDPP 1200) removes it from the set; MoveNext then brings row 13 to
    // position 12.
    rs->Delete();
    rs->MoveNext();
    EXPECT_EQ(rs->AbsolutePosition(), 12);
    EXPECT_EQ(rs->Fields(QStringLiteral("NoSeriFaktur")).toString(), QStringLiteral("2400000013"));
    EXPECT_EQ(rs->Fields(QStringLiteral("JmlDPP")).toLongLong(), 1300);
}

// Rows added to a set with no connection keep each value exactly, or in the form the column's kind
// converts it to, through reading, rewriting and reading again.
TEST(Fabricated, AddedRowsReadBackExactlyWhateverTheirValues)
{
    struct Column {
        const char *name;
        DataType type;
    };
    // DataType::Empty gives a column of no fixed kind, which keeps each value as given.
    const std::vector<Column> columns = {{"Text", DataType::Text},    {"Memo", DataType::LongText},
                                         {"Number", DataType::BigInt}, {"Real", DataType::Double},
                                         {"When", DataType::Date},     {"Flag", DataType::Boolean},
                                         {"Bytes", DataType::Binary},  {"Any", DataType::Empty}};
    // Rows as given, each value as it reads back (the conversions of the columns' kinds).
    struct Case {
        const char *what;
        std::vector<Value> given;
        std::vector<Value> want;
    };
    const QDateTime stamp(QDate(2024, 3, 1), QTime(8, 30));
    // In the converted case 12 becomes the text "12", 3.5 becomes "3,5" with a decimal comma,
    // "1.500" becomes 1500 and "2,5" becomes 2.5; the 1 given to Flag stays the integer 1, not
    // true.
    const std::vector<Case> cases = {
        {"plain values",
         {QStringLiteral("abc"), QStringLiteral("memo"), 42LL, 1.5, QDate(2024, 3, 1), true, QByteArray("\x01\x02", 2), 7LL},
         {QStringLiteral("abc"), QStringLiteral("memo"), 42LL, 1.5, QDate(2024, 3, 1), true, QByteArray("\x01\x02", 2), 7LL}},
        {"converted values",
         {12, 3.5, QStringLiteral("1.500"), QStringLiteral("2,5"), QStringLiteral("05/02/2024"), 1, QByteArray(), QString()},
         {QStringLiteral("12"), QStringLiteral("3,5"), 1500LL, 2.5, QDate(2024, 2, 5), 1, QByteArray(), QString()}},
        {"values of other types",
         {QString(), QString(QLatin1String("")), Value(), Value(), stamp, false, QByteArray(""), QStringList{QStringLiteral("a")}},
         {QString(), QString(QLatin1String("")), Value(), Value(), stamp, false, QByteArray(""), QStringList{QStringLiteral("a")}}},
    };
    auto rs = Recordset::create();
    for (const Column &c : columns)
        rs->AppendField(QLatin1String(c.name), c.type);
    rs->Open();
    for (const Case &c : cases) {
        rs->AddNew();
        // Only valid values are set; a field given Value() stays as AddNew left it, null, which is
        // what the wanted values expect.
        for (size_t i = 0; i < columns.size(); ++i)
            if (c.given[i].isValid())
                rs->Fields(static_cast<int>(i)).setValue(c.given[i]);
        rs->Update();
    }
    ASSERT_EQ(rs->RecordCount(), static_cast<long>(cases.size()));
    // On pass 0, after the check, each row's Text is set to its own value and written by MoveNext;
    // pass 1 must then read exactly the same values and originals.
    for (int pass = 0; pass < 2; ++pass) {
        rs->MoveFirst();
        for (const Case &c : cases) {
            for (size_t i = 0; i < columns.size(); ++i) {
                expectSame(rs->Fields(static_cast<int>(i)).value(), c.want[i], std::string(c.what) + " " + columns[i].name);
                expectSame(rs->Fields(static_cast<int>(i)).OriginalValue(), c.want[i], "original");
            }
            rs->MoveNext();
        }
        // Change one value of every row and read them all again.
        if (pass == 0) {
            rs->MoveFirst();
            while (!rs->eof()) {
                // Writing back the same value must not change the value or its kind.
                rs->Fields(QStringLiteral("Text")).setValue(rs->Fields(QStringLiteral("Text")).value());
                rs->MoveNext();
            }
        }
    }
}

TEST_F(DatabaseTest, ManyColumnsAndManyTablesInOneRow)
{
    // Three hundred columns of expressions, each typed by its value.
    QStringList list;
    // Column i is an integer literal when i % 3 is 0, a text when it is 1, and i.5 when it is 2:
    // column 2 reads 2.5, column 3 reads 3, column 4 reads "v4".
    for (int i = 0; i < 300; ++i)
        list << (i % 3 == 0 ? QStringLiteral("%1 AS c%1").arg(i)
                 : i % 3 == 1 ? QStringLiteral("'v%1' AS c%1").arg(i)
                              : QStringLiteral("%1.5 AS c%1").arg(i));
    auto wide = Recordset::create();
    wide->Open(QStringLiteral("SELECT ") + list.join(QStringLiteral(", ")), con);
    ASSERT_EQ(wide->FieldCount(), 300);
    for (int i = 0; i < 300; ++i) {
        const Value want = i % 3 == 0 ? Value(static_cast<qlonglong>(i))
                           : i % 3 == 1 ? Value(QStringLiteral("v%1").arg(i))
                                        : Value(i + 0.5);
        expectSame(wide->Fields(i).value(), want, "column " + std::to_string(i));
        // With no declared type, an expression column's DataType comes from its value: BigInt,
        // Text or Double.
        EXPECT_EQ(wide->Fields(i).Type(), i % 3 == 0 ? DataType::BigInt : i % 3 == 1 ? DataType::Text : DataType::Double);
    }

    // A row of eleven tables; a change goes to the row of its own table.
    con->Execute(kInsertFaktur, fakturRow(QStringLiteral("2400000001"), 1000));
    // Each joined table needs one row so that the joins give exactly one result row.
    con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER) VALUES ('020000000000000')"));
    con->Execute(QStringLiteral("INSERT INTO Detail_Lampiran (NPWP, kode) VALUES ('010000000000000', 1)"));
    con->Execute(QStringLiteral("INSERT INTO DATSSP (NPWP, NTPN) VALUES ('010000000000000', 'N1')"));
    con->Execute(QStringLiteral("INSERT INTO SETTING_FAKTUR (Kd_Form, NoFktr) VALUES ('extra', '1')"));
    // JOIN ... ON 1 pairs every row of those tables; the lookup tables are matched by their fixed
    // keys, and refschForm by its lowest rowid.
    auto rs = Recordset::create();
    rs->Open(QStringLiteral("SELECT f.NoSeriFaktur, p.NPWP_PARTNER, d.kode, s.NTPN, rd.NM_DOC, rl.NM_LAMP, rt.NM_TRANS, "
                            "k.KETERANGAN, sf.NoFktr, u.UNAME, sch.NmForm "
                            "FROM DAT_FAKTUR f JOIN PARTNER_INFO p ON 1 JOIN Detail_Lampiran d ON 1 JOIN DATSSP s ON 1 "
                            "JOIN REF_DOC rd ON rd.ID_DOC = 1 JOIN REF_LAMP rl ON rl.ID_LAMP = 1 "
                            "JOIN REF_TRANS rt ON rt.ID_TRANS = 1 JOIN REF_KODE_FAKTUR k ON k.KD_FAKTUR = '01' "
                            "JOIN SETTING_FAKTUR sf ON sf.Kd_Form = 'extra' JOIN tUSER u ON 1 "
                            "JOIN refschForm sch ON sch.rowid = (SELECT min(rowid) FROM refschForm)"),
             con);
    ASSERT_EQ(rs->RecordCount(), 1);
    // NmForm before the change, to check afterwards that no row keeps it.
    const QString before = rs->Fields(QStringLiteral("NmForm")).toString();
    rs->Fields(QStringLiteral("NoFktr")).setValue(QStringLiteral("2"));
    rs->Fields(QStringLiteral("NmForm")).setValue(QStringLiteral("renamed"));
    // One Update writes fields of two tables, each to the row of its own table.
    rs->Update();
    EXPECT_EQ(count(con, QStringLiteral("SELECT NoFktr FROM SETTING_FAKTUR WHERE Kd_Form = 'extra'")), 2);
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM SETTING_FAKTUR WHERE NoFktr = '2'")), 1);
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM refschForm WHERE NmForm = 'renamed'")), 1);
    // The old name is gone, so the rename reached the refschForm row that was joined.
    EXPECT_EQ(count(con, QStringLiteral("SELECT COUNT(*) FROM refschForm WHERE NmForm = ?"), {before}), 0);
    // The set shows the new NoFktr, and the DAT_FAKTUR field is unchanged.
    EXPECT_EQ(rs->Fields(QStringLiteral("NoFktr")).toString(), QStringLiteral("2"));
    EXPECT_EQ(rs->Fields(QStringLiteral("NoSeriFaktur")).toString(), QStringLiteral("2400000001"));
}
