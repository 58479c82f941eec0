// The form-data builder on a real database: sheet values read into the field
// record of the sheet's schema and written back.

#include "SheetRow.h"
#include "FormShaper/ClsBuilder.h"

#include "Platform/ComError.h"
#include "TestSupport.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <limits>

using Platform::ComError;
using Platform::Params;
using Platform::Recordset;
using Platform::RecordsetPtr;
using Platform::Value;

namespace {

// Test fixture on the database that TestSupport::DatabaseTest sets up; con and msgs come from that
// base. Each test adds its own schema rows to refschForm and sheet rows to DS_FORM_INDUK, then
// reads them back through the builder.
class BuilderTest : public TestSupport::DatabaseTest {
protected:
    ClsBuilder builder;

    // Stores a schema text under a form key for pBuildSPT to find by NmForm. KOVAQEL, KOVALamp1
    // and KOVALamp2 are built later without this call. Key and text are bound parameters, so
    // quotes in either need no escaping.
    void addSchema(const QString &key, const QString &schema)
    {
        con->Execute(QStringLiteral("INSERT INTO refschForm (NmForm, FrmSchema) VALUES (?, ?)"), {key, schema});
    }

    // A DS_FORM_INDUK row of sheet `key` for correction `corr` holding `datForm`.
    void addSheet(const QString &key, const Value &datForm, int corr = 0)
    {
        // Every row shares the taxpayer, period 3 of 2007 and the record dates. Only the key, the
        // correction and the stored text vary, so header() can order the rows of one key by
        // KD_PEMBETULAN_KE alone.
        TestSupport::SheetRow()
            .NPWP(QStringLiteral("010000000000000")).KD_FORM(key).period(3, 2007, corr).DAT_FORM(datForm)
            .TGL_REKAM(QStringLiteral("25/03/2007")).TGL_UBAH(QString()).NIP(QString())
            .insert(con);
    }

    // The source record set that pBuildSPT takes: every sheet row of the key, ordered by
    // correction. OneRecordPerHeaderRowPositionedOnTheLast relies on correction 0 coming before
    // correction 1.
    RecordsetPtr header(const QString &key)
    {
        RecordsetPtr rs = Recordset::create();
        rs->Open(QStringLiteral("SELECT * FROM DS_FORM_INDUK WHERE KD_FORM = ? ORDER BY KD_PEMBETULAN_KE"), con, {key});
        return rs;
    }

    // The field record of `key` built from one stored text.
    RecordsetPtr build(const QString &key, const QString &datForm)
    {
        addSheet(key, datForm);
        // Builds from every row of the key, so a test that calls build twice for one key deletes
        // DS_FORM_INDUK first. Otherwise the header would hold several rows of correction 0, and
        // the order among them, and so the current record, would not be fixed.
        return builder.pBuildSPT(con, key, header(key));
    }
};

// Checks type and value together, because the text "3" and the number 3 could pass a check on the
// value alone. Whether the builder gives text or a number is what most tests here prove.
bool isText(const Value &v, const QString &text) { return v.typeId() == QMetaType::QString && v.toString() == text; }
// Compares doubles with ==, so NumbersComeBackAsWritten passes only when the read-back double is
// exactly the one written.
bool isNumber(const Value &v, double n) { return v.typeId() == QMetaType::Double && v.toDouble() == n; }

// Eight untyped fields, one per value of the stored texts below. With adVariant the builder
// decides per value whether it becomes text, a number or null.
const QString kVariant8 = QStringLiteral(
    "SHAPE APPEND NEW adVariant AS V1, NEW adVariant AS V2, NEW adVariant AS V3, NEW adVariant AS V4, "
    "NEW adVariant AS V5, NEW adVariant AS V6, NEW adVariant AS V7, NEW adVariant AS V8");

}  // namespace

TEST_F(BuilderTest, EightValuesGiveTextNumbersAndNull)
{
    addSchema(QStringLiteral("T8"), kVariant8);
    // A taxpayer number beginning with 0, the numbers 3 and 2007, three "0", one empty value and
    // 1, joined by semicolons.
    const QString stored = QStringLiteral("012345678901234;3;2007;0;0;0;;1");
    const RecordsetPtr rs = build(QStringLiteral("T8"), stored);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_TRUE(isText(rs->Fields(0).value(), QStringLiteral("012345678901234")));
    EXPECT_TRUE(isNumber(rs->Fields(1).value(), 3));
    EXPECT_TRUE(isNumber(rs->Fields(2).value(), 2007));
    // A lone "0" stays text while "3" and "1" become numbers. A value beginning with 0 is text,
    // even "0" itself, as LeadingZeroAndNumberRules spells out.
    for (int i = 3; i <= 5; ++i)
        EXPECT_TRUE(isText(rs->Fields(i).value(), QStringLiteral("0"))) << i;
    // An empty value between two separators gives a null, not an empty text.
    EXPECT_TRUE(rs->Fields(6).isNull());
    EXPECT_TRUE(isNumber(rs->Fields(7).value(), 1));
    // Writing back gives exactly the stored text: texts as they were, 3, 2007 and 1 without
    // decimals, and the null as nothing between separators.
    EXPECT_EQ(builder.pConvertToString(rs), stored);

    // A taxpayer number that does not begin with 0 is a number.
    con->Execute(QStringLiteral("DELETE FROM DS_FORM_INDUK"));
    const QString other = QStringLiteral("123456789012345;3;2007;0;0;0;;1");
    const RecordsetPtr rs2 = build(QStringLiteral("T8"), other);
    // 123456789012345 has fifteen digits, below 2^53, so the double holds it exactly and writes it
    // back without loss or exponent.
    EXPECT_TRUE(isNumber(rs2->Fields(0).value(), 123456789012345.0));
    EXPECT_EQ(builder.pConvertToString(rs2), other);
    // None of these values made the builder report a message through the fixture's sink.
    EXPECT_TRUE((*msgs)->messages().empty());
}

TEST_F(BuilderTest, LeadingZeroAndNumberRules)
{
    addSchema(QStringLiteral("T1"), QStringLiteral("SHAPE APPEND NEW adVariant AS V"));
    struct Case {
        const char *stored;
        bool text;
        double number;
    };
    // The rules the table fixes. A value beginning with 0 is text unless a comma follows the 0:
    // "0,5" is 0.5, but "0.5" is text. The comma is the decimal sign and the dot a group sign:
    // "1.500" is 1500 and "2,5" is 2.5. Dates, letters, two commas and a blank stay text.
    const Case cases[] = {
        {"0", true, 0},          {"000", true, 0},       {"0123", true, 0},    {"0.5", true, 0},
        {"0,5", false, 0.5},     {"10", false, 10},      {"-3", false, -3},    {"2,5", false, 2.5},
        {"1.500", false, 1500},  {"-0,25", false, -0.25}, {"25/03/2007", true, 0}, {"abc", true, 0},
        {"1,2,3", true, 0},      {" ", true, 0},
    };
    for (const auto &c : cases) {
        // Cleared for each case; see build for why one row per key is needed.
        con->Execute(QStringLiteral("DELETE FROM DS_FORM_INDUK"));
        const RecordsetPtr rs = build(QStringLiteral("T1"), QString::fromLatin1(c.stored));
        ASSERT_TRUE(rs) << c.stored;
        const Value v = rs->Fields(0).value();
        if (c.text)
            EXPECT_TRUE(isText(v, QString::fromLatin1(c.stored))) << c.stored;
        else
            EXPECT_TRUE(isNumber(v, c.number)) << c.stored;
    }
}

TEST_F(BuilderTest, RealMainSheetSchemaKeepsEveryValueAsRead)
{
    // The stored text of a new main sheet: the keys, sixteen 0, ten pairs of
    // an empty note and 0, 1 and the date.
    QStringList values = {QStringLiteral("012345678901234"), QStringLiteral("3"), QStringLiteral("2007"),
                          QStringLiteral("0")};
    // Four keys, sixteen "0", ten pairs of an empty note and "0", then two more make 4 + 16 + 20 +
    // 2 = 42 values. The FieldCount check below requires that number.
    for (int i = 0; i < 16; ++i)
        values << QStringLiteral("0");
    for (int i = 0; i < 10; ++i)
        values << QString() << QStringLiteral("0");
    values << QStringLiteral("1") << QStringLiteral("25/03/2007");
    const QString stored = values.join(QLatin1Char(';'));

    // KOVAQEL comes with the fresh database, so no addSchema is needed.
    const RecordsetPtr rs = build(QStringLiteral("KOVAQEL"), stored);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->FieldCount(), 42);
    EXPECT_EQ(rs->Fields(QStringLiteral("NPWP")).value().toString(), QStringLiteral("012345678901234"));
    EXPECT_EQ(rs->Fields(QStringLiteral("ms_pajak")).toInt(), 3);
    EXPECT_EQ(rs->Fields(QStringLiteral("TH_PAJAK")).toInt(), 2007);
    // The "0" at position 4 is read as a number here, unlike the untyped "0" fields of the first
    // test, which stay text.
    EXPECT_EQ(rs->Fields(QStringLiteral("JmlA11")).value().typeId(), QMetaType::Double);
    // Position 20, after 4 keys and 16 zeros, is the first empty note; it reads as null.
    EXPECT_TRUE(rs->Fields(QStringLiteral("chkLamp3Ket")).isNull());
    EXPECT_EQ(rs->Fields(QStringLiteral("OptPengurus")).toInt(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("TglSPT")).value().toString(), QStringLiteral("25/03/2007"));
    EXPECT_EQ(builder.pConvertToString(rs), stored);

    // Sums add up as numbers and go back without grouping.
    rs->Fields(QStringLiteral("JmlA11")).setValue(rs->Fields(QStringLiteral("JmlA11")).toDouble() + 1234567890123.0);
    // The note holds a comma and a quote. Neither is the separator, so it is written back
    // unchanged.
    rs->Fields(QStringLiteral("chkLamp3Ket")).setValue(QStringLiteral("Surat Kuasa, O'Neil"));
    rs->Update();
    // Indices 4 and 20 are where JmlA11 and chkLamp3Ket sit in the joined text.
    values[4] = QStringLiteral("1234567890123");
    values[20] = QStringLiteral("Surat Kuasa, O'Neil");
    EXPECT_EQ(builder.pConvertToString(rs), values.join(QLatin1Char(';')));
}

TEST_F(BuilderTest, DeclaredTypeDecidesWhatAFieldKeeps)
{
    addSchema(QStringLiteral("TT"), QStringLiteral(
        "SHAPE APPEND NEW adVarChar(20) AS T, NEW adSmallInt AS S, NEW adDouble AS D, NEW adBoolean AS B, "
        "NEW adDate AS Dt, NEW adInteger AS I, NEW adCurrency AS C"));
    // The same kind of text converts differently by each field's declared type.
    const RecordsetPtr rs = build(QStringLiteral("TT"), QStringLiteral("0123;2,5;0123;1;25/03/2007;3,5;1,23456"));
    ASSERT_TRUE(rs);
    EXPECT_TRUE(isText(rs->Fields(0).value(), QStringLiteral("0123")));
    EXPECT_EQ(rs->Fields(1).value().toLongLong(), 2);  // halves go to even
    // In a double field "0123" is the number 123. The leading-zero rule only keeps text where the
    // type leaves room for it.
    EXPECT_TRUE(isNumber(rs->Fields(2).value(), 123));
    EXPECT_EQ(rs->Fields(3).value(), Value(true));
    EXPECT_EQ(rs->Fields(4).value(), Value(QDate(2007, 3, 25)));
    // 3,5 rounds to 4, the even neighbour, just as 2,5 gave 2 above.
    EXPECT_EQ(rs->Fields(5).value().toLongLong(), 4);
    // The currency field keeps four decimals, so 1,23456 becomes 1,2346.
    EXPECT_TRUE(isNumber(rs->Fields(6).value(), 1.2346));
    // Written back: the boolean as True, the date as dd/MM/yyyy and numbers with a decimal comma.
    EXPECT_EQ(builder.pConvertToString(rs), QStringLiteral("0123;2;123;True;25/03/2007;4;1,2346"));

    // Values a field cannot take leave it without a value; filling goes on.
    con->Execute(QStringLiteral("DELETE FROM DS_FORM_INDUK"));
    // Each value is beyond its field. 70000 is above the small-integer range, x is no number and
    // maybe no boolean, 31 February is no date, and 2147483648 is one above the 32-bit integer
    // maximum.
    const RecordsetPtr bad = build(QStringLiteral("TT"), QStringLiteral("1.500;70000;x;maybe;31/02/2007;2147483648;7"));
    ASSERT_TRUE(bad);
    EXPECT_TRUE(isText(bad->Fields(0).value(), QStringLiteral("1.500")));  // a text field keeps the stored text
    // Fields 1 to 5 are left null, yet field 6 after them still gets 7.
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(bad->Fields(i).isNull()) << i;
    EXPECT_TRUE(isNumber(bad->Fields(6).value(), 7));
    // Each null field writes as nothing between its separators.
    EXPECT_EQ(builder.pConvertToString(bad), QStringLiteral("1.500;;;;;;7"));
}

TEST_F(BuilderTest, MoreOrFewerValuesThanFields)
{
    struct Case {
        const char *stored;
        const char *written;
    };
    // KOVALamp2 has seven fields. Extra values are dropped, and missing ones become nulls that
    // write as empty. A trailing separator counts as one more value. An empty stored text gives
    // seven nulls, which write as six semicolons.
    const Case cases[] = {
        {"010000000000000;3;2007;0;1;2;3;4;5", "010000000000000;3;2007;0;1;2;3"},
        {"010000000000000;3;2007;0;1;2;3;", "010000000000000;3;2007;0;1;2;3"},
        {"010000000000000;3", "010000000000000;3;;;;;"},
        {"010000000000000;3;", "010000000000000;3;;;;;"},
        {"", ";;;;;;"},
        {";;;;;;;;;;", ";;;;;;"},
    };
    for (const auto &c : cases) {
        con->Execute(QStringLiteral("DELETE FROM DS_FORM_INDUK"));
        const RecordsetPtr rs = build(QStringLiteral("KOVALamp2"), QString::fromLatin1(c.stored));
        ASSERT_TRUE(rs) << c.stored;
        // However short or long the stored text, it still gives exactly one record.
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(builder.pConvertToString(rs), QString::fromLatin1(c.written)) << c.stored;
    }
}

TEST_F(BuilderTest, NullSourceGivesTheSchemasFieldsWithoutRecords)
{
    struct Case {
        const char *key;
        int fields;
        const char *last;
    };
    // The lower-case key still yields a seven-field schema ending in JmlPPNBM.
    const Case cases[] = {{"KOVAQEL", 42, "TglSPT"}, {"KOVALamp1", 13, "JmlABPPNBM"}, {"kovalamp2", 7, "JmlPPNBM"}};
    for (const auto &c : cases) {
        // With a null source the builder gives the schema's fields and no records.
        const RecordsetPtr rs = builder.pBuildSPT(con, QString::fromLatin1(c.key), nullptr);
        ASSERT_TRUE(rs) << c.key;
        ASSERT_EQ(rs->FieldCount(), c.fields) << c.key;
        EXPECT_EQ(rs->Fields(0).Name(), QStringLiteral("NPWP"));
        EXPECT_EQ(rs->Fields(3).Name(), QStringLiteral("KD_PEMBETULAN_KE"));
        EXPECT_EQ(rs->Fields(c.fields - 1).Name(), QString::fromLatin1(c.last));
        EXPECT_EQ(rs->RecordCount(), 0);
        // With no current record, writing gives an empty string rather than an error.
        EXPECT_EQ(builder.pConvertToString(rs), QString());  // no current record
    }
}

TEST_F(BuilderTest, HeaderWithoutCurrentRecordOrValue)
{
    // No row, and an unopened record set: the empty field set.
    RecordsetPtr empty = builder.pBuildSPT(con, QStringLiteral("KOVALamp2"), header(QStringLiteral("KOVALamp2")));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->FieldCount(), 7);
    EXPECT_EQ(empty->RecordCount(), 0);
    RecordsetPtr closed = builder.pBuildSPT(con, QStringLiteral("KOVALamp2"), Recordset::create());
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->RecordCount(), 0);

    // A row whose DAT_FORM holds no value: nothing.
    addSheet(QStringLiteral("KOVALamp2"), Value());
    // A stored null DAT_FORM makes pBuildSPT give a null pointer, not a throw. The empty header
    // above still gave the field set.
    EXPECT_EQ(builder.pBuildSPT(con, QStringLiteral("KOVALamp2"), header(QStringLiteral("KOVALamp2"))), nullptr);
    EXPECT_TRUE((*msgs)->messages().empty());
}

TEST_F(BuilderTest, OneRecordPerHeaderRowPositionedOnTheLast)
{
    // Two corrections of one sheet whose fifth value, JmlDPP, is 10 and 20.
    addSheet(QStringLiteral("KOVALamp2"), QStringLiteral("010000000000000;3;2007;0;10;1;0"), 0);
    addSheet(QStringLiteral("KOVALamp2"), QStringLiteral("010000000000000;3;2007;1;20;2;0"), 1);
    const RecordsetPtr hdr = header(QStringLiteral("KOVALamp2"));
    const RecordsetPtr rs = builder.pBuildSPT(con, QStringLiteral("KOVALamp2"), hdr);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 2);
    // One record per header row. The result is left on the last record (position 2 of 2), and the
    // header has been read to its end.
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    EXPECT_EQ(rs->Fields(QStringLiteral("JmlDPP")).toDouble(), 20);
    EXPECT_TRUE(hdr->eof());
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields(QStringLiteral("JmlDPP")).toDouble(), 10);
}

TEST_F(BuilderTest, SchemaFailuresGoToTheCaller)
{
    // Gives the error number thrown for the key, or 0 when nothing is thrown. Every throw must
    // carry a description.
    auto numberOf = [&](const QString &key) -> uint32_t {
        try {
            builder.pBuildSPT(con, key, nullptr);
        } catch (const ComError &e) {
            EXPECT_FALSE(e.description().isEmpty());
            return e.number();
        }
        return 0;
    };
    // No schema row; a key that looks like a statement is only a value.
    try {
        // The key is bound as a value, so the quoted OR clause matches no row and the error quotes
        // the key word for word.
        builder.pBuildSPT(con, QStringLiteral("X' OR '1'='1"), nullptr);
        ADD_FAILURE() << "built a sheet without a schema";
    } catch (const ComError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("No form schema is stored for \"X' OR '1'='1\"."));
    }
    // A schema text with adMoney is refused with DB_E_ERRORSINCOMMAND.
    addSchema(QStringLiteral("BAD"), QStringLiteral("SHAPE APPEND NEW adMoney AS X"));
    EXPECT_EQ(numberOf(QStringLiteral("BAD")), Platform::hr::DB_E_ERRORSINCOMMAND);
    // A schema row without any FrmSchema text fails in the same way.
    con->Execute(QStringLiteral("INSERT INTO refschForm (NmForm) VALUES ('NOTEXT')"));
    EXPECT_EQ(numberOf(QStringLiteral("NOTEXT")), Platform::hr::DB_E_ERRORSINCOMMAND);
    // With the table gone, DB_E_NOTABLE reaches the caller as a thrown ComError.
    con->Execute(QStringLiteral("DROP TABLE refschForm"));
    EXPECT_EQ(numberOf(QStringLiteral("KOVAQEL")), Platform::hr::DB_E_NOTABLE);
}

TEST_F(BuilderTest, ConvertToStringJoinsPlainTexts)
{
    // Makes an in-memory record set of the given field types with one new record, so
    // pConvertToString can be tried without a schema or database row.
    auto fabricate = [](const std::vector<Platform::DataType> &types) {
        RecordsetPtr rs = Recordset::create();
        for (size_t i = 0; i < types.size(); ++i)
            rs->AppendField(QStringLiteral("F%1").arg(i), types[i]);
        rs->Open();
        rs->AddNew();
        return rs;
    };
    using Platform::DataType;
    RecordsetPtr four = fabricate({DataType::Double, DataType::Double, DataType::Text, DataType::Double});
    four->Fields(0).setValue(1.0);
    four->Fields(2).setValue(QStringLiteral("abc"));
    four->Fields(3).setValue(2.5);
    four->Update();
    // The unset field 1 writes as empty; 1.0 writes as "1" and 2.5 as "2,5".
    EXPECT_EQ(builder.pConvertToString(four), QStringLiteral("1;;abc;2,5"));

    RecordsetPtr one = fabricate({DataType::Integer});
    one->Fields(0).setValue(7);
    // No Update follows setValue here, yet 7 is written: the pending value of the current record
    // is what gets read.
    EXPECT_EQ(builder.pConvertToString(one), QStringLiteral("7"));

    RecordsetPtr blank = fabricate({DataType::Text, DataType::Double, DataType::Date});
    // A new record with every field unset writes as separators only: three fields give two
    // semicolons.
    EXPECT_EQ(builder.pConvertToString(blank), QStringLiteral(";;"));
    blank->Fields(1).setValue(-1234567.125);
    blank->Fields(2).setValue(QDate(2007, 3, 5));
    // The date gets leading zeros as dd/MM/yyyy. -1234567.125 is exact in binary, so all three
    // decimals appear.
    EXPECT_EQ(builder.pConvertToString(blank), QStringLiteral(";-1234567,125;05/03/2007"));

    blank->MoveNext();  // past the last record
    // Past the last record, a null pointer and an unopened set all give an empty string.
    EXPECT_EQ(builder.pConvertToString(blank), QString());
    EXPECT_EQ(builder.pConvertToString(nullptr), QString());
    EXPECT_EQ(builder.pConvertToString(Recordset::create()), QString());
}

TEST_F(BuilderTest, ValuesTheSheetTextCannotHoldAreRefused)
{
    addSchema(QStringLiteral("TR"), QStringLiteral(
        "SHAPE APPEND NEW adVarChar(50) AS Teks, NEW adVariant AS Apa, NEW adDouble AS Angka, NEW adDate AS Tgl"));
    struct Case {
        int field;
        Value value;
        const char *why;  // in the description
    };
    // Each case holds one value the sheet text cannot carry. These are a semicolon inside a text,
    // infinity or NaN, a date with a time of day (even one millisecond), and a year outside 1 to
    // 9999.
    const Case cases[] = {
        {0, QStringLiteral("x;y"), "holds \";\""},
        {0, QStringLiteral(";"), "holds \";\""},
        {1, QStringLiteral("Surat Kuasa;"), "holds \";\""},
        {2, std::numeric_limits<double>::infinity(), "not a finite number"},
        {1, std::nan(""), "not a finite number"},
        {3, QDateTime(QDate(2007, 3, 25), QTime(12, 0)), "time of day (12:00:00.000)"},
        {1, QDateTime(QDate(2007, 3, 25), QTime(0, 0, 0, 1)), "time of day"},
        {3, QDate(-1, 12, 31), "outside the years 1 to 9999"},
        {3, QDate(10000, 1, 1), "outside the years 1 to 9999"},
    };
    const QString names[] = {QStringLiteral("Teks"), QStringLiteral("Apa"), QStringLiteral("Angka"),
                             QStringLiteral("Tgl")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " in " + names[c.field].toStdString());
        // Every case starts from a fresh record with valid values in Teks and Angka, then
        // overwrites one field, so the only fault is the one under test.
        RecordsetPtr rs = builder.pBuildSPT(con, QStringLiteral("TR"), nullptr);
        rs->AddNew();
        rs->Fields(0).setValue(QStringLiteral("z"));
        rs->Fields(2).setValue(7.0);
        rs->Fields(c.field).setValue(c.value);
        rs->Update();
        try {
            const QString text = builder.pConvertToString(rs);
            ADD_FAILURE() << "written as " << text.toStdString();
        } catch (const ComError &e) {
            // A refusal is thrown with the builder's own error number and source, and nothing is
            // written.
            EXPECT_EQ(e.number(), ClsBuilder::kValueNotStorable);
            EXPECT_EQ(e.source(), QStringLiteral("FormShaper"));
            EXPECT_TRUE(e.description().startsWith(
                QStringLiteral("The value of the field \"%1\" cannot be stored in the sheet: ").arg(names[c.field])))
                << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.why))) << e.description().toStdString();
        }
    }
}

TEST_F(BuilderTest, NumbersComeBackAsWritten)
{
    addSchema(QStringLiteral("TN"), QStringLiteral("SHAPE APPEND NEW adDouble AS D, NEW adVariant AS V"));
    struct Case {
        double value;
        const char *written;  // nullptr: only read back
    };
    // Numbers are written in plain decimals with a comma, never with an exponent. They use the
    // fewest digits that give the same double back, padded with zeros: 0.1 + 0.2 needs seventeen
    // digits, and 2^70 ends in zeros. Extremes without expected text only have to come back whole.
    const Case cases[] = {
        {1e-5, "0,00001"},
        {-2.5e-7, "-0,00000025"},
        {0.1 + 0.2, "0,30000000000000004"},
        {1.0 / 3, "0,3333333333333333"},
        {-2.0 / 3, "-0,6666666666666666"},
        {123456789.12345678, "123456789,12345678"},
        {1e15 + 0.25, "1000000000000000,2"},
        {1e22, "10000000000000000000000"},
        {std::ldexp(1.0, 70), "1180591620717411300000"},
        {-1234567.125, "-1234567,125"},
        {9.999999999999999e-5, "0,00009999999999999999"},
        {std::numeric_limits<double>::max(), nullptr},
        {-std::numeric_limits<double>::max(), nullptr},
        {std::numeric_limits<double>::min(), nullptr},
        {std::numeric_limits<double>::denorm_min(), nullptr},
        {-1e-300, nullptr},
        {1e300, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::number(c.value, 'g', 17).toStdString());
        con->Execute(QStringLiteral("DELETE FROM DS_FORM_INDUK"));
        RecordsetPtr rs = builder.pBuildSPT(con, QStringLiteral("TN"), nullptr);
        rs->AddNew();
        rs->Fields(0).setValue(c.value);
        rs->Fields(1).setValue(c.value);
        rs->Update();
        const QString text = builder.pConvertToString(rs);
        // Both fields hold the same value, so the text must be one value twice: the typed and the
        // untyped field write alike.
        const QString one = text.section(QLatin1Char(';'), 0, 0);
        EXPECT_EQ(text, one + QLatin1Char(';') + one);
        if (c.written)
            EXPECT_EQ(one, QString::fromLatin1(c.written));
        EXPECT_FALSE(one.contains(QLatin1Char('e'), Qt::CaseInsensitive)) << one.toStdString();

        // Read back from that text, both fields must hold the identical double and write the
        // identical text again.
        const RecordsetPtr back = build(QStringLiteral("TN"), text);
        ASSERT_TRUE(back);
        EXPECT_TRUE(isNumber(back->Fields(0).value(), c.value)) << back->Fields(0).toString().toStdString();
        EXPECT_TRUE(isNumber(back->Fields(1).value(), c.value)) << back->Fields(1).toString().toStdString();
        EXPECT_EQ(builder.pConvertToString(back), text);
    }
}

TEST_F(BuilderTest, DatesComeBackAsWritten)
{
    addSchema(QStringLiteral("TD"), QStringLiteral("SHAPE APPEND NEW adDate AS Tgl, NEW adDouble AS N"));
    struct Case {
        const char *stored;   // read into the date field
        const char *written;  // nullptr: refused
    };
    // A date reads from dd/MM/yyyy, from ISO text or from a day number. A fractional day, or a day
    // before year 1, still reads but is refused when written.
    const Case cases[] = {
        {"25/03/2007", "25/03/2007"},
        {"2007-03-25", "25/03/2007"},
        {"39166", "25/03/2007"},      // the platform's day number
        {"-693593", "01/01/0001"},    // the first day of year 1
        {"2958465", "31/12/9999"},
        {"39166,5", nullptr},         // noon of that day
        {"39166,0001", nullptr},
        {"-693594", nullptr},         // the day before year 1
        {"-700000", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        con->Execute(QStringLiteral("DELETE FROM DS_FORM_INDUK"));
        const RecordsetPtr rs = build(QStringLiteral("TD"), QString::fromLatin1(c.stored) + QStringLiteral(";1"));
        ASSERT_TRUE(rs);
        // Every case, even one refused later, reads into a non-null date, so any refusal comes
        // only on writing.
        ASSERT_FALSE(rs->Fields(0).isNull());
        if (!c.written) {
            EXPECT_THROW(builder.pConvertToString(rs), ComError);
            continue;
        }
        const QString text = builder.pConvertToString(rs);
        EXPECT_EQ(text, QString::fromLatin1(c.written) + QStringLiteral(";1"));
        con->Execute(QStringLiteral("DELETE FROM DS_FORM_INDUK"));
        const RecordsetPtr back = build(QStringLiteral("TD"), text);
        // Written and read again, the field holds the value of the first read.
        EXPECT_EQ(back->Fields(0).value(), rs->Fields(0).value());
    }

    // A date with its time at midnight is that day.
    RecordsetPtr rs = builder.pBuildSPT(con, QStringLiteral("TD"), nullptr);
    rs->AddNew();
    rs->Fields(0).setValue(QDateTime(QDate(2007, 3, 25), QTime(0, 0)));
    // A time of exactly midnight is taken as that day. The unset N writes as empty.
    EXPECT_EQ(builder.pConvertToString(rs), QStringLiteral("25/03/2007;"));
}

TEST_F(BuilderTest, ASchemaChangedInTheDatabaseIsReadAgain)
{
    ClsBuilder one;  // keeps what it has read between calls
    addSchema(QStringLiteral("TC"), QStringLiteral("SHAPE APPEND NEW adVariant AS A, NEW adVariant AS B"));
    EXPECT_EQ(one.pBuildSPT(con, QStringLiteral("TC"), nullptr)->FieldCount(), 2);

    // After the schema row changes, the same builder must give the single new field X, not the two
    // fields it read first.
    con->Execute(QStringLiteral("UPDATE refschForm SET FrmSchema = ? WHERE NmForm = ?"),
                 {QStringLiteral("SHAPE APPEND NEW adDouble AS X"), QStringLiteral("TC")});
    const RecordsetPtr changed = one.pBuildSPT(con, QStringLiteral("TC"), nullptr);
    ASSERT_EQ(changed->FieldCount(), 1);
    EXPECT_EQ(changed->Fields(0).Name(), QStringLiteral("X"));

    // More schemas than it keeps, then the first ones again.
    for (size_t i = 0; i < ClsBuilder::kSchemaCacheSize + 2; ++i) {
        const QString key = QStringLiteral("TC%1").arg(i);
        addSchema(key, QStringLiteral("SHAPE APPEND NEW adVariant AS F%1").arg(i));
        EXPECT_EQ(one.pBuildSPT(con, key, nullptr)->Fields(0).Name(), QStringLiteral("F%1").arg(i));
    }
    EXPECT_EQ(one.pBuildSPT(con, QStringLiteral("TC0"), nullptr)->Fields(0).Name(), QStringLiteral("F0"));
    EXPECT_EQ(one.pBuildSPT(con, QStringLiteral("KOVAQEL"), nullptr)->FieldCount(), 42);

    // A text it cannot read is refused every time.
    con->Execute(QStringLiteral("UPDATE refschForm SET FrmSchema = 'SHAPE APPEND NEW adMoney AS X' WHERE NmForm = 'TC'"));
    // A bad schema text is refused on each call, not only the first.
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(one.pBuildSPT(con, QStringLiteral("TC"), nullptr), ComError);
}

TEST(Builder, DebugIdIsAThirtyTwoBitZero)
{
    ClsBuilder b;
    // ClassDebugID must give an int QVariant holding 0.
    const QVariant id = b.ClassDebugID();
    EXPECT_EQ(id.typeId(), QMetaType::Int);
    EXPECT_EQ(id.toInt(), 0);
}
