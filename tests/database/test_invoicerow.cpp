// The invoice row builder of the fixtures on a new database: each setter
// fills the column it is named after, a row left alone is the row an insert
// naming no column makes, and the batch writes what single inserts write.

#include "QtPrinting.h"
#include "TestSupport.h"

#include "Platform/ComError.h"
#include "Platform/DataAccess.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using TestSupport::InvoiceRow;

namespace {

class InvoiceRowTest : public TestSupport::DatabaseTest {
protected:
    // Every row of DAT_FAKTUR in rowid order, each column as its SQL literal.
    QStringList stored()
    {
        // quote() returns each value as an SQL literal, and the literals are joined with '|'. Rows
        // that differ only in storage type, text versus integer versus Null, therefore compare
        // unequal.
        QStringList columns;
        for (const QString &name : tableColumns())
            columns << QStringLiteral("quote(%1)").arg(name);
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT ") + columns.join(QStringLiteral(" || '|' || "))
                     + QStringLiteral(" FROM DAT_FAKTUR ORDER BY rowid"),
                 con);
        QStringList rows;
        for (; !rs->eof(); rs->MoveNext())
            rows << rs->Fields(0).toString();
        return rows;
    }
    QStringList tableColumns()
    {
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("PRAGMA table_info(DAT_FAKTUR)"), con);
        QStringList names;
        for (; !rs->eof(); rs->MoveNext())
            names << rs->Fields(QStringLiteral("name")).toString();
        return names;
    }
};

using Setter = InvoiceRow &(InvoiceRow::*)(const QVariant &);

// One entry per column, in table order: its name, the InvoiceRow setter for it, and a value to
// store.
struct Column {
    const char *name;
    Setter set;
    QVariant value;
};

const Column kColumns[] = {
    {"NPWP", &InvoiceRow::NPWP, QStringLiteral("012345678901000")},
    {"NPWP_PARTNER", &InvoiceRow::NPWP_PARTNER, QStringLiteral("023456789012000")},
    {"Nama_Partner", &InvoiceRow::Nama_Partner, QStringLiteral("PT Mitra")},
    {"KodeCabang", &InvoiceRow::KodeCabang, QStringLiteral("001")},
    {"NoSeriFaktur", &InvoiceRow::NoSeriFaktur, QStringLiteral("0700000001")},
    {"TglFaktur", &InvoiceRow::TglFaktur, QDate(2007, 3, 10)},
    {"NoRetur", &InvoiceRow::NoRetur, QStringLiteral("R-1")},
    {"NoFPDiganti", &InvoiceRow::NoFPDiganti, QStringLiteral("0700000000")},
    {"JnsLamp", &InvoiceRow::JnsLamp, 2},
    {"JnsTransaksi", &InvoiceRow::JnsTransaksi, 3},
    {"KodeJnsFaktur", &InvoiceRow::KodeJnsFaktur, QStringLiteral("070")},
    {"JnsDokumen", &InvoiceRow::JnsDokumen, 41},
    {"MsPjk", &InvoiceRow::MsPjk, 5},
    {"ThPjk", &InvoiceRow::ThPjk, 2007},
    {"KdPmbtln", &InvoiceRow::KdPmbtln, 6},
    {"TglTagih", &InvoiceRow::TglTagih, QStringLiteral("15/03/2007")},
    {"TglSetorPPN", &InvoiceRow::TglSetorPPN, QStringLiteral("16/03/2007")},
    {"TglSetorPPNBM", &InvoiceRow::TglSetorPPNBM, QStringLiteral("17/03/2007")},
    {"JmlDPP", &InvoiceRow::JmlDPP, 9007199254740993LL},
    {"JmlPPN", &InvoiceRow::JmlPPN, -5000000000LL},
    {"JmlPPnBM", &InvoiceRow::JmlPPnBM, 7},
    {"SPTFlag", &InvoiceRow::SPTFlag, 8},
    {"FlagSN", &InvoiceRow::FlagSN, 9},
    {"FlagMod", &InvoiceRow::FlagMod, 10},
};

}  // namespace

TEST_F(InvoiceRowTest, EachSetterFillsTheColumnItIsNamedAfterAndNoOther)
{
    // The table, the builder and this list must all have the same number of columns, or the
    // index-based checks below would misalign.
    ASSERT_EQ(std::size(kColumns), static_cast<size_t>(InvoiceRow::kColumns));
    const QStringList names = tableColumns();
    ASSERT_EQ(names.size(), InvoiceRow::kColumns);
    for (int i = 0; i < InvoiceRow::kColumns; ++i) {
        const Column &c = kColumns[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names[i], QString::fromLatin1(c.name));
        // The table is emptied each iteration, so the single row read back is the one just
        // inserted.
        con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
        InvoiceRow row;
        (row.*c.set)(c.value);
        EXPECT_EQ(row.value(i), c.value);
        row.insert(con);

        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR"), con);
        ASSERT_EQ(rs->RecordCount(), 1);
        for (int k = 0; k < InvoiceRow::kColumns; ++k) {
            SCOPED_TRACE(names[k].toStdString());
            // Dates are compared as dates, other set values through their text. The unset columns
            // at index 21 and above are expected to be 0, while every other unset column must be
            // Null.
            if (k == i && c.value.typeId() == QMetaType::QDate)
                EXPECT_EQ(rs->Fields(k).value().toDate(), c.value.toDate());
            else if (k == i)
                EXPECT_EQ(rs->Fields(k).toString(), c.value.toString());
            else if (k >= 21)  // SPTFlag, FlagSN, FlagMod
                EXPECT_TRUE(!rs->Fields(k).isNull() && rs->Fields(k).toLongLong() == 0);
            else
                EXPECT_TRUE(rs->Fields(k).isNull());
        }
    }
}

TEST_F(InvoiceRowTest, ARowLeftAloneIsTheRowOfAnInsertNamingNoColumn)
{
    // An insert naming no column is the reference; an untouched InvoiceRow must store the
    // identical quoted row.
    con->Execute(QStringLiteral("INSERT INTO DAT_FAKTUR DEFAULT VALUES"));
    InvoiceRow().insert(con);
    const QStringList rows = stored();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1], rows[0]);
}

TEST_F(InvoiceRowTest, InsertGivesTheRowidAndPeriodSetsItsThreeColumns)
{
    // insert returns the new rowid, so consecutive inserts differ by one.
    const long long first = InvoiceRow().NPWP(QStringLiteral("012345678901000")).period(3, 2007, 1).insert(con);
    const long long second = InvoiceRow().period(4, 2008).insert(con);
    EXPECT_EQ(second, first + 1);
    auto rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT MsPjk, ThPjk, KdPmbtln FROM DAT_FAKTUR WHERE rowid = ?"), con, {second});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(0).toInt(), 4);
    EXPECT_EQ(rs->Fields(1).toInt(), 2008);
    // period with two arguments stores KdPmbtln as 0.
    EXPECT_EQ(rs->Fields(2).toInt(), 0);
}

TEST_F(InvoiceRowTest, TheBatchWritesWhatSingleInsertsWriteAndSaysWhyARowIsRefused)
{
    InvoiceRow all;
    for (const Column &c : kColumns)
        (all.*c.set)(c.value);
    // Three kinds of row: every column set; a text date with a fractional amount; and an empty
    // string beside a Null.
    const InvoiceRow kinds[] = {
        all,
        InvoiceRow().NPWP(QStringLiteral("012345678901000")).TglFaktur(QStringLiteral("10/03/2007")).JmlDPP(0.5),
        InvoiceRow().NoRetur(QStringLiteral("")).NoFPDiganti(QVariant()),
    };
    // Two full statements of many rows and a rest of single ones.
    const int count = 2 * TestSupport::InvoiceBatch::kRowsPerStatement + 5;
    std::vector<InvoiceRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(InvoiceRow(kinds[i % 3]).NoSeriFaktur(QStringLiteral("S%1").arg(i)));
    for (const InvoiceRow &r : rows)
        r.insert(con);
    // The rows written by single inserts are the reference the batch must reproduce.
    const QStringList single = stored();
    ASSERT_EQ(single.size(), count);
    con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));

    // The lambda returns the runtime_error text, or an empty string when nothing was thrown.
    const auto refusal = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const std::runtime_error &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    const QString nullFlag = QStringLiteral("invoice row: NOT NULL constraint failed: DAT_FAKTUR.SPTFlag");
    {
        TestSupport::InvoiceBatch batch(con->handle());
        for (const InvoiceRow &r : rows)
            batch.insert(r);
        // Only the two full statements have been written; the last 5 rows are still held by the
        // batch.
        EXPECT_EQ(stored().size(), 2 * TestSupport::InvoiceBatch::kRowsPerStatement);  // the rest is held
        // finish writes the held rest, after which the batch's rows equal the single inserts.
        batch.finish();
        EXPECT_EQ(stored(), single);

        // A refused row in a full statement: none of that statement's rows is stored.
        for (int i = 1; i < TestSupport::InvoiceBatch::kRowsPerStatement; ++i)
            batch.insert(rows[1]);
        // The bad row completes a full statement, so insert throws and none of that statement's
        // rows is stored.
        EXPECT_EQ(refusal([&] { batch.insert(InvoiceRow().SPTFlag(QVariant())); }), nullFlag);
        EXPECT_EQ(stored(), single);
        // In the rest: the rows before it are, the held ones after it are dropped.
        batch.insert(rows[1]);
        batch.insert(InvoiceRow().SPTFlag(QVariant()));
        batch.insert(rows[2]);
        // The refusal surfaces at finish: rows[1], queued before the bad row, is stored, and
        // rows[2], after it, is dropped.
        EXPECT_EQ(refusal([&] { batch.finish(); }), nullFlag);
        EXPECT_EQ(stored(), (single + QStringList{single[1]}));
        // This row is accepted after the refusal and is written by the destructor when the batch
        // leaves scope.
        batch.insert(rows[2]);  // the statements are ready again after a refusal
    }  // the destructor writes what is still held
    EXPECT_EQ(stored(), (single + QStringList{single[1], single[2]}));
}
