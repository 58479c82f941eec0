// The tables of a new database as the system's statements use them: column
// order for positional inserts and readers, defaults, case-blind names and
// values, exact amounts and comparable dates.

#include "QtPrinting.h"
#include "TestSupport.h"

#include "Platform/ComError.h"
#include "Platform/DataAccess.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

using Platform::Params;
using Platform::RecordsetPtr;
using Platform::Value;

namespace {

// Fixture for the schema tests; they read and write through the base class's `con` connection. The
// record counts of one and two they expect show that `DAT_FAKTUR` and `PARTNER_INFO` start empty.
class SchemaTest : public TestSupport::DatabaseTest {
protected:
    // Opens a new recordset on the fixture's connection with the bound parameters. Callers read
    // `Fields` straight after, so they rely on `Open` leaving the first row current.
    RecordsetPtr query(const QString &sql, const Params &params = {})
    {
        RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(sql, con, params);
        return rs;
    }
    // Returns the first column of the first row as a 64-bit integer. It is meant for `SELECT
    // COUNT(*)` statements, which always give one row.
    long long count(const QString &sql, const Params &params = {})
    {
        RecordsetPtr rs = query(sql, params);
        return rs->Fields(0).toLongLong();
    }
    // The entry dialog's placeholder insert: only these seven columns.
    void insertPlaceholder(const QString &serial)
    {
        // Binds seven values to the named columns and leaves every other column, the three flags
        // included, to the table's defaults. The placeholder test reads those defaults back.
        con->Execute(QStringLiteral("INSERT INTO DAT_FAKTUR (NPWP, NPWP_PARTNER, NoSeriFaktur, MsPjk, ThPjk, "
                                    "KdPmbtln, KodeCabang) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {QStringLiteral("012345678901000"), QStringLiteral("-"), serial, 1, 2024, 0,
                      QStringLiteral("000")});
    }
};

const QStringList kDatFakturColumns = {
    "NPWP",        "NPWP_PARTNER", "Nama_Partner",  "KodeCabang", "NoSeriFaktur", "TglFaktur",
    "NoRetur",     "NoFPDiganti",  "JnsLamp",       "JnsTransaksi", "KodeJnsFaktur", "JnsDokumen",
    "MsPjk",       "ThPjk",        "KdPmbtln",      "TglTagih",   "TglSetorPPN",  "TglSetorPPNBM",
    "JmlDPP",      "JmlPPN",       "JmlPPnBM",      "SPTFlag",    "FlagSN",       "FlagMod"};

// 24 values in column order, as the import and the version copy bind them:
// the invoice date arrives as text from a file.
Params positionalRow(const QString &serial, const Value &date)
{
    // Sets each column once, in `kDatFakturColumns` order. `values()` must return them in that
    // same order for `kInsertByPosition`. `period(1, 2024, 0)` fills `MsPjk`, `ThPjk` and
    // `KdPmbtln`, which the read-back finds at index 13 as 2024 and index 14 as "0".
    return TestSupport::InvoiceRow()
        .NPWP(QStringLiteral("012345678901000")).NPWP_PARTNER(QStringLiteral("023456789012000"))
        .Nama_Partner(QStringLiteral("PT MAJU")).KodeCabang(QStringLiteral("000")).NoSeriFaktur(serial).TglFaktur(date)
        .NoRetur(QString()).NoFPDiganti(QString()).JnsLamp(1).JnsTransaksi(2).KodeJnsFaktur(QStringLiteral("070"))
        .JnsDokumen(1).period(1, 2024, 0).TglTagih(QStringLiteral("20/01/2024"))
        .TglSetorPPN(QStringLiteral("25/01/2024")).TglSetorPPNBM(QString()).JmlDPP(1000000LL).JmlPPN(100000LL)
        .JmlPPnBM(0LL).SPTFlag(2).FlagSN(0).FlagMod(1)
        .values();
}

// The statement used with `positionalRow`. Its values bind by position, so it only works while the
// table keeps the column order of `kDatFakturColumns`.
const QString kInsertByPosition = TestSupport::InvoiceRow::insertSql();

TEST_F(SchemaTest, PositionalTablesKeepTheirColumnOrder)
{
    // One table and its expected column names, in position order.
    struct Case {
        QString table;
        QStringList columns;
    };
    const Case cases[] = {
        {"DAT_FAKTUR", kDatFakturColumns},
        {"PARTNER_INFO",
         {"NPWP_PARTNER", "NAMA_WP_PARTNER", "KODE_FAKTUR_PARTNER", "FLAG_IMPOR_PARTNER", "ALAMAT_PARTNER",
          "KODE_POS_PARTNER", "TELEPON_PARTNER", "CATATAN_PARTNER"}},
        {"DS_FORM_INDUK",
         {"NPWP", "KD_FORM", "JENIS_DOKUMEN", "MS_PAJAK", "TH_PAJAK", "KD_PEMBETULAN_KE", "KD_JENIS_PAJAK",
          "DAT_FORM", "TGL_REKAM", "TGL_UBAH", "NIP"}},
        {"Detail_Lampiran", {"NPWP", "ms_pajak", "th_pajak", "pembetulan", "kode", "Keterangan"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        RecordsetPtr rs = query(QStringLiteral("PRAGMA table_info(%1)").arg(c.table));
        QStringList names;
        for (; !rs->eof(); rs->MoveNext())
            names << rs->Fields(QStringLiteral("name")).toString();
        EXPECT_EQ(names, c.columns);
    }
}

TEST_F(SchemaTest, DeclaredTypesOfTheInvoiceTable)
{
    // The data layer takes a column's kind of value from these spellings.
    const QStringList expected = {
        "VARCHAR(15)", "VARCHAR(15)", "VARCHAR(60)", "VARCHAR(3)", "VARCHAR(30)", "DATE",
        "VARCHAR(255)", "VARCHAR(30)", "SMALLINT", "SMALLINT", "VARCHAR(3)", "SMALLINT",
        "SMALLINT", "SMALLINT", "SMALLINT", "VARCHAR(10)", "VARCHAR(10)", "VARCHAR(10)",
        "BIGINT", "BIGINT", "BIGINT", "SMALLINT", "SMALLINT", "SMALLINT"};
    // The `type` field is the declared type text, so the exact spelling counts, for example
    // "BIGINT" rather than "INTEGER". The expected list follows column order: index 5,
    // `TglFaktur`, is DATE, and indexes 18–20, the amounts, are BIGINT.
    RecordsetPtr rs = query(QStringLiteral("PRAGMA table_info(DAT_FAKTUR)"));
    QStringList types;
    for (; !rs->eof(); rs->MoveNext())
        types << rs->Fields(QStringLiteral("type")).toString();
    EXPECT_EQ(types, expected);
}

TEST_F(SchemaTest, InsertWithoutColumnListIsReadBackByPosition)
{
    con->Execute(kInsertByPosition, positionalRow(QStringLiteral("2400000001"), QStringLiteral("15/01/2024")));

    RecordsetPtr rs = query(QStringLiteral("SELECT * FROM DAT_FAKTUR"));
    ASSERT_EQ(rs->RecordCount(), 1);
    ASSERT_EQ(rs->FieldCount(), 24);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(rs->Fields(i).Name().toUpper(), kDatFakturColumns[i].toUpper()) << i;
    EXPECT_EQ(rs->Fields(1).toString(), QStringLiteral("023456789012000"));
    EXPECT_EQ(rs->Fields(4).toString(), QStringLiteral("2400000001"));
    // The date bound as the text "15/01/2024" comes back as the `QDate` 15 January 2024. This
    // requires the insert to store it in a form that `value()` can turn into a date.
    EXPECT_EQ(rs->Fields(5).value().toDate(), QDate(2024, 1, 15));
    // "070" reads back with its leading zero, so the code column is not turned into a number.
    EXPECT_EQ(rs->Fields(10).toString(), QStringLiteral("070"));
    EXPECT_EQ(rs->Fields(13).toInt(), 2024);
    EXPECT_EQ(rs->Fields(18).toLongLong(), 1000000);
    EXPECT_EQ(rs->Fields(21).toInt(), 2);
    EXPECT_EQ(rs->Fields(22).toInt(), 0);
    EXPECT_EQ(rs->Fields(23).toInt(), 1);

    // The list readers take the row as one ";"-joined text and split it.
    rs->MoveFirst();
    // `GetString` works from the current row, so the cursor is rewound first. With ";" between
    // columns and "\r" after the row, one row yields 24 fields plus a trailing "\r", which is
    // chopped before splitting.
    QString line = rs->GetString(1, QStringLiteral(";"), QStringLiteral("\r"));
    ASSERT_TRUE(line.endsWith(QLatin1Char('\r')));
    line.chop(1);
    const QStringList parts = line.split(QLatin1Char(';'));
    ASSERT_EQ(parts.size(), 24);
    EXPECT_EQ(parts[1], QStringLiteral("023456789012000"));
    EXPECT_EQ(parts[4], QStringLiteral("2400000001"));
    // Index 14 is `KdPmbtln` from `period`. Index 16, `TglSetorPPN`, is a VARCHAR column and keeps
    // its date text exactly as given; only the DATE column is converted.
    EXPECT_EQ(parts[14], QStringLiteral("0"));
    EXPECT_EQ(parts[16], QStringLiteral("25/01/2024"));
    // The amount prints as the plain integer "1000000", with no decimal part.
    EXPECT_EQ(parts[18], QStringLiteral("1000000"));
    EXPECT_EQ(parts[21], QStringLiteral("2"));
    EXPECT_EQ(parts[23], QStringLiteral("1"));
}

TEST_F(SchemaTest, EntryPlaceholderGetsZeroFlagsAndNullIsRefused)
{
    insertPlaceholder(QStringLiteral("-"));
    RecordsetPtr rs = query(QStringLiteral("SELECT SPTFlag, FlagSN, FlagMod FROM DAT_FAKTUR"));
    ASSERT_EQ(rs->RecordCount(), 1);
    // Each of the three flags must be non-null and 0 even though the insert named none of them.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(rs->Fields(i).isNull()) << i;
        EXPECT_EQ(rs->Fields(i).toInt(), 0) << i;
    }
    // Every list and sum asks for SPTFlag = 0 or FlagSN = 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR WHERE SPTFlag = 0 AND FlagSN = 0 AND FlagMod = 0")),
              1);

    struct Refused {
        const char *sql;
        Params params;
    };
    // Three routes by which a null could reach a flag: a literal NULL in an update, a bound null
    // `Value`, and an insert naming `FlagMod` with a null. Each must throw `ComError`, so the
    // flags refuse null instead of only having defaults.
    const Refused refused[] = {
        {"UPDATE DAT_FAKTUR SET SPTFlag = NULL", {}},
        {"UPDATE DAT_FAKTUR SET FlagSN = ?", {Value()}},
        {"INSERT INTO DAT_FAKTUR (NPWP, FlagMod) VALUES (?, ?)", {QStringLiteral("012345678901000"), Value()}},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.sql);
        EXPECT_THROW(con->Execute(QString::fromLatin1(r.sql), r.params), Platform::ComError);
    }
    // After the refusals the single row is still there with all flags at 0. A failed statement
    // changes nothing, not even the UPDATE that had no WHERE and would have touched every row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR WHERE SPTFlag = 0 AND FlagSN = 0 AND FlagMod = 0")),
              1);
}

TEST_F(SchemaTest, ProfileAndCounterpartyDefaults)
{
    // The profile window's first row names only the two numbers and reads
    // both options right after.
    con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NPPKP) VALUES (?, ?)"),
                 {QStringLiteral("012345678901000"), QStringLiteral("012345678901000")});
    // `OPTNOMOR` defaults to the two-character text "00", not the number 0. `SENTRAL` defaults to
    // a non-null 0.
    RecordsetPtr profile = query(QStringLiteral("SELECT OPTNOMOR, SENTRAL FROM PROFILE"));
    EXPECT_EQ(profile->Fields(QStringLiteral("OPTNOMOR")).toString(), QStringLiteral("00"));
    EXPECT_FALSE(profile->Fields(QStringLiteral("SENTRAL")).isNull());
    EXPECT_EQ(profile->Fields(QStringLiteral("SENTRAL")).toInt(), 0);

    // A form or the invoice import leaves the two columns to their defaults;
    // the counterparty import writes all eight by position.
    con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                                "VALUES (?, ?, ?)"),
                 {QStringLiteral("023456789012000"), QStringLiteral("CV FORM"), QStringLiteral("-")});
    // With no column list, the eight values follow `PARTNER_INFO`'s column order.
    // `FLAG_IMPOR_PARTNER` gets 1 and `CATATAN_PARTNER` gets a null `QString`.
    con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("034567890123000"), QStringLiteral("CV IMPOR"), QString(), 1,
                  QStringLiteral("Jl. Merdeka 1"), QStringLiteral("10110"), QStringLiteral("0215550000"), QString()});
    // Sorting by `NPWP_PARTNER` puts the form row ("0234…") before the imported row ("0345…"). So
    // the first row shows the defaults and the second shows the positional values.
    RecordsetPtr rs = query(QStringLiteral("SELECT NPWP_PARTNER, FLAG_IMPOR_PARTNER, CATATAN_PARTNER "
                                           "FROM PARTNER_INFO ORDER BY NPWP_PARTNER"));
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields(1).toInt(), 0);
    // The left-out `CATATAN_PARTNER` gets a non-null default that reads as empty text.
    EXPECT_FALSE(rs->Fields(2).isNull());
    EXPECT_EQ(rs->Fields(2).toString(), QString());
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(1).toInt(), 1);
    // The imported row bound a null `QString` here. The test only requires it to read as empty,
    // not whether it is stored as null.
    EXPECT_EQ(rs->Fields(2).toString(), QString());
}

TEST_F(SchemaTest, NamesAndTextsCompareWithoutLetterCase)
{
    // Lower-case table and column names, and the mixed spelling `TglSetorPPnBM`, must all resolve
    // to `DAT_FAKTUR`'s columns.
    con->Execute(QStringLiteral("INSERT INTO dat_faktur (npwp, nama_partner, kdpmbtln, TglSetorPPnBM) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("012345678901000"), QStringLiteral("PT SINAR JAYA ABADI"), 1,
                  QStringLiteral("10/02/2024")});
    // The SET clause uses upper case and the WHERE clause lower case. The row's 1 becomes 2, which
    // the next select finds.
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET KDPMBTLN = ? WHERE kdpmbtln = ?"), {2, 1});
    RecordsetPtr rs = query(QStringLiteral("SELECT KdPmbtln, TglSetorPPNBM FROM DAT_FAKTUR WHERE KdPmbtln = ?"), {2});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(0).toInt(), 2);
    EXPECT_EQ(rs->Fields(1).toString(), QStringLiteral("10/02/2024"));

    con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER) VALUES (?, ?)"),
                 {QStringLiteral("023456789012000"), QStringLiteral("PT SINAR JAYA ABADI")});
    struct Search {
        const char *sql;
        const char *value;
    };
    // `LIKE` and `=` must both ignore letter case for both name columns. For example, "pt sinar
    // jaya abadi" must equal the stored "PT SINAR JAYA ABADI", and "Pt Sinar Jaya Abadi" must
    // equal the invoice's `Nama_Partner`.
    const Search searches[] = {
        {"SELECT COUNT(*) FROM PARTNER_INFO WHERE NAMA_WP_PARTNER LIKE ?", "%jaya%"},
        {"SELECT COUNT(*) FROM PARTNER_INFO WHERE NAMA_WP_PARTNER = ?", "pt sinar jaya abadi"},
        {"SELECT COUNT(*) FROM DAT_FAKTUR WHERE Nama_Partner LIKE ?", "%sinar%"},
        {"SELECT COUNT(*) FROM DAT_FAKTUR WHERE Nama_Partner = ?", "Pt Sinar Jaya Abadi"},
    };
    for (const Search &s : searches) {
        SCOPED_TRACE(s.sql);
        // Each value is bound as text, and each search must find exactly one row.
        EXPECT_EQ(count(QString::fromLatin1(s.sql), {QString::fromLatin1(s.value)}), 1);
    }
}

TEST_F(SchemaTest, AmountsBeyondDoublePrecisionAreExact)
{
    struct Case {
        const char *serial;
        Value bound;
        long long expected;
    };
    // 9007199254740993 has no exact double: the nearest doubles are 9007199254740992 and
    // 9007199254740994. Any trip through floating point therefore reads back a different number.
    const Case cases[] = {
        {"A", Value(9007199254740993LL), 9007199254740993LL},  // 2^53 + 1
        {"B", Value(-5000000000LL), -5000000000LL},           // credit note beyond 32 bits
        {"C", Value(QStringLiteral("9007199254740993")), 9007199254740993LL},  // text from a file
    };
    // Each row gets the same bound value in `JmlDPP` and `JmlPPN`, with serials A, B and C. Case C
    // binds the number as text.
    for (const Case &c : cases)
        TestSupport::InvoiceRow()
            .NPWP(QStringLiteral("012345678901000")).NoSeriFaktur(QString::fromLatin1(c.serial)).JmlDPP(c.bound)
            .JmlPPN(c.bound)
            .insert(con);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.serial);
        RecordsetPtr rs = query(QStringLiteral("SELECT JmlDPP, JmlPPN FROM DAT_FAKTUR WHERE NoSeriFaktur = ?"),
                                {QString::fromLatin1(c.serial)});
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(rs->Fields(0).toLongLong(), c.expected);
        EXPECT_EQ(rs->Fields(1).value().toLongLong(), c.expected);
        // Equality against a bound 64-bit integer: A and C share 9007199254740993, so that value
        // matches two rows, while -5000000000 matches only B. This shows that C's text was stored
        // as the same integer, not as text or a rounded value.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR WHERE JmlDPP = ?"),
                        {Value(static_cast<qlonglong>(c.expected))}),
                  c.expected == -5000000000LL ? 1 : 2);
    }
    // A plus B is 9007199254740993 − 5000000000 = 9007194254740993. The sum must come out exact,
    // not rounded through a double.
    RecordsetPtr sum = query(QStringLiteral("SELECT SUM(JmlDPP) FROM DAT_FAKTUR WHERE NoSeriFaktur IN ('A', 'B')"));
    EXPECT_EQ(sum->Fields(0).toLongLong(), 9007199254740993LL - 5000000000LL);
}

TEST_F(SchemaTest, InvoiceDatesCompareWithBoundDates)
{
    struct Row {
        const char *serial;
        Value date;
    };
    // A and B are the same day, one bound as text and one as `QDate`. C and D fall on either side
    // of the new year.
    const Row rows[] = {
        {"A", Value(QStringLiteral("15/01/2024"))},  // text, as an import binds it
        {"B", Value(QDate(2024, 1, 15))},
        {"C", Value(QStringLiteral("31/12/2023"))},
        {"D", Value(QStringLiteral("01/01/2024"))},
    };
    for (const Row &r : rows)
        con->Execute(kInsertByPosition, positionalRow(QString::fromLatin1(r.serial), r.date));

    struct Range {
        QDate from;
        QDate to;
        QString serials;
    };
    // Each range is half-open, from inclusive and to exclusive, and is bound as `QDate`. The first
    // range catches only A and B, which proves the text and date forms are stored alike. The third
    // range excludes D, which falls exactly on 1 January 2024. The fourth range finds nothing.
    const Range ranges[] = {
        {QDate(2024, 1, 15), QDate(2024, 1, 16), "A,B"},
        {QDate(2024, 1, 1), QDate(2024, 2, 1), "A,B,D"},
        {QDate(2023, 12, 1), QDate(2024, 1, 1), "C"},
        {QDate(2024, 1, 16), QDate(2024, 2, 1), ""},
    };
    for (const Range &r : ranges) {
        SCOPED_TRACE(r.from.toString(Qt::ISODate).toStdString());
        RecordsetPtr rs = query(QStringLiteral("SELECT NoSeriFaktur FROM DAT_FAKTUR WHERE TglFaktur >= ? "
                                               "AND TglFaktur < ? ORDER BY NoSeriFaktur"),
                                {r.from, r.to});
        QStringList found;
        for (; !rs->eof(); rs->MoveNext())
            found << rs->Fields(0).toString();
        // Serials are joined with ",", so an empty string means no rows.
        EXPECT_EQ(found.join(QLatin1Char(',')), r.serials);
    }

    // The order must be by calendar: "31/12/2023", then "01/01/2024", then "15/01/2024". Sorting
    // the day-first texts as written would put D first. The serial breaks the tie between A and B.
    RecordsetPtr ordered = query(QStringLiteral("SELECT NoSeriFaktur, TglFaktur FROM DAT_FAKTUR "
                                                "ORDER BY TglFaktur, NoSeriFaktur"));
    QStringList order;
    for (; !ordered->eof(); ordered->MoveNext())
        order << ordered->Fields(0).toString();
    EXPECT_EQ(order, QStringList({"C", "D", "A", "B"}));

    // A was bound as text and still reads back as a `QDate`.
    RecordsetPtr a = query(QStringLiteral("SELECT TglFaktur FROM DAT_FAKTUR WHERE NoSeriFaktur = 'A'"));
    EXPECT_EQ(a->Fields(0).value().toDate(), QDate(2024, 1, 15));

    // A date text written by an update is kept comparable too.
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET TglFaktur = ? WHERE NoSeriFaktur = ?"),
                 {QStringLiteral("20/02/2024"), QStringLiteral("C")});
    // C is rewritten with the text "20/02/2024" and must then equal the bound `QDate` 2024-02-20.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DAT_FAKTUR WHERE TglFaktur = ? AND NoSeriFaktur = 'C'"),
                    {QDate(2024, 2, 20)}),
              1);
}

TEST_F(SchemaTest, InvoiceListJoinFindsTheReferenceTexts)
{
    // A replacement (kind 51) on attachment 2 with invoice code 07.
    Params row = positionalRow(QStringLiteral("2400000002"), QDate(2024, 1, 10));
    // Indexes follow `kDatFakturColumns`: 8 is `JnsLamp`, 10 is `KodeJnsFaktur`, 11 is
    // `JnsDokumen`.
    row[8] = 2;
    row[10] = QStringLiteral("071");
    row[11] = 51;
    con->Execute(kInsertByPosition, row);

    // `JnsLamp` 2 joins `REF_LAMP` id 2. The first character of 51 is "5", cast to `REF_DOC` id 5.
    // The first two characters of "071" give "07" for `REF_KODE_FAKTUR`. LEFT JOINs keep the row
    // even when a lookup misses.
    RecordsetPtr rs = query(QStringLiteral(
        "SELECT DAT_FAKTUR.*, REF_LAMP.NM_LAMP, REF_DOC.NM_DOC, REF_KODE_FAKTUR.KETERANGAN FROM DAT_FAKTUR "
        "LEFT JOIN REF_LAMP ON REF_LAMP.ID_LAMP = DAT_FAKTUR.JnsLamp "
        "LEFT JOIN REF_DOC ON REF_DOC.ID_DOC = CAST(substr(DAT_FAKTUR.JnsDokumen, 1, 1) AS INTEGER) "
        "LEFT JOIN REF_KODE_FAKTUR ON REF_KODE_FAKTUR.KD_FAKTUR = substr(DAT_FAKTUR.KodeJnsFaktur, 1, 2)"));
    ASSERT_EQ(rs->RecordCount(), 1);
    // The 24 invoice columns plus the three joined names, which sit at indexes 24–26.
    ASSERT_EQ(rs->FieldCount(), 27);
    RecordsetPtr lamp = query(QStringLiteral("SELECT NM_LAMP FROM REF_LAMP WHERE ID_LAMP = 2"));
    RecordsetPtr kode = query(QStringLiteral("SELECT KETERANGAN FROM REF_KODE_FAKTUR WHERE KD_FAKTUR = '07'"));
    // The attachment and code texts are compared against direct lookups, not fixed strings. Only
    // `REF_DOC`'s name is fixed here.
    EXPECT_EQ(rs->Fields(24).toString(), lamp->Fields(0).toString());
    EXPECT_EQ(rs->Fields(25).toString(), QStringLiteral("Faktur Pajak Pengganti"));
    EXPECT_EQ(rs->Fields(26).toString(), kode->Fields(0).toString());
    // A non-empty text shows the code join actually matched, rather than two nulls comparing equal
    // as empty strings.
    EXPECT_FALSE(rs->Fields(26).toString().isEmpty());
}

}  // namespace
