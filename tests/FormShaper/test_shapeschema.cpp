// The schema texts of refschForm: what the parser reads and what it refuses.

#include "FormShaper/ShapeSchema.h"

#include "Platform/ComError.h"

#include <gtest/gtest.h>

using FormShaper::FieldKind;
using FormShaper::parseShapeSchema;
using Platform::ComError;
using Platform::DataType;

// Tests parseShapeSchema and createFieldSet. parseShapeSchema reads a text of the form SHAPE
// APPEND NEW type[(size)] AS name, … into field descriptions. createFieldSet builds an open record
// set from those descriptions. The tests check the values read from an untidy text, the ComError
// raised for each refused text, and the fields of the built set.
TEST(ShapeSchema, ReadsNamesTypesAndSizesInAnyCaseAndSpacing)
{
    // Keywords and type names may be in any case, with tabs, newlines and spaces around
    // parentheses and commas, a name may be quoted four ways, and trailing blanks are allowed;
    // fields[0] shows the type name is stored in its canonical spelling adVarChar.
    const auto fields = parseShapeSchema(QStringLiteral(
        "  shape\tAPPEND\n new advarchar ( 20 ) as [Nama WP] , NEW adInteger AS \"Jumlah\",NEW adDouble AS 'Rp',"
        " NEW adBoolean AS `Ok`, NEW adNumeric(10, 2) AS Amt, NEW adDecimal(5) AS Dec, NEW adVarChar AS Free,"
        " NEW adLongVarWChar AS Memo, NEW adSmallInt AS [a]]b], NEW adDBTimeStamp AS Stamp, NEW adVariant AS Any  "));
    ASSERT_EQ(fields.size(), 11u);

    EXPECT_EQ(fields[0].name, QStringLiteral("Nama WP"));
    EXPECT_EQ(fields[0].typeName, QStringLiteral("adVarChar"));
    EXPECT_EQ(fields[0].kind, FieldKind::Text);
    EXPECT_EQ(fields[0].definedSize, 20);

    EXPECT_EQ(fields[1].name, QStringLiteral("Jumlah"));
    EXPECT_EQ(fields[1].kind, FieldKind::Integer);
    EXPECT_EQ(fields[1].type, DataType::Integer);
    EXPECT_EQ(fields[1].maximum, 2147483647);

    EXPECT_EQ(fields[2].name, QStringLiteral("Rp"));
    EXPECT_EQ(fields[2].type, DataType::Double);
    EXPECT_EQ(fields[3].name, QStringLiteral("Ok"));
    EXPECT_EQ(fields[3].type, DataType::Boolean);

    // adNumeric(10, 2) gives precision and then scale; adDecimal(5), with one number, leaves the
    // scale at 0.
    EXPECT_EQ(fields[4].precision, 10);
    EXPECT_EQ(fields[4].scale, 2);
    EXPECT_EQ(fields[5].precision, 5);
    EXPECT_EQ(fields[5].scale, 0);

    EXPECT_EQ(fields[6].definedSize, 0);  // no width: no limit
    EXPECT_EQ(fields[7].type, DataType::LongText);
    // Inside brackets a doubled ] stands for one, so [a]]b] reads as a]b.
    EXPECT_EQ(fields[8].name, QStringLiteral("a]b"));
    EXPECT_EQ(fields[8].minimum, -32768);
    EXPECT_EQ(fields[8].maximum, 32767);
    EXPECT_EQ(fields[9].kind, FieldKind::Date);
    EXPECT_EQ(fields[10].kind, FieldKind::Variant);
}

TEST(ShapeSchema, RefusesWhatItCannotReadNamingThePosition)
{
    struct Case {
        const char *text;
        const char *message;
    };
    // Positions count characters from 1: in "SHAPE APPEND NEW adFoo AS X" the S is 1, APPEND 7,
    // NEW 14 and adFoo 18.
    const Case cases[] = {
        {"", "The form schema is empty."},
        {"   ", "The form schema is empty."},
        {"SELECT * FROM refschForm", "position 1: expected SHAPE."},
        {"SHAPE NEW adInteger AS X", "position 7: expected APPEND."},
        {"SHAPEAPPEND NEW adInteger AS X", "position 1: expected SHAPE."},
        {"SHAPE APPEND NEW adFoo AS X", "position 18: unknown data type \"adFoo\"."},
        {"SHAPE APPEND NEW (15) AS X", "position 18: expected a data type."},
        {"SHAPE APPEND NEW adInteger X", "position 28: expected AS."},
        {"SHAPE APPEND NEW adInteger AS", "position 30: expected a field name."},
        {"SHAPE APPEND NEW adInteger AS X,", "position 33: expected NEW."},
        {"SHAPE APPEND NEW adInteger(4) AS X", "position 27: the data type adInteger takes no size."},
        {"SHAPE APPEND NEW adVarChar(0) AS X", "position 28: a width 0 is out of range."},
        {"SHAPE APPEND NEW adVarChar(x) AS X", "position 28: expected a width."},
        {"SHAPE APPEND NEW adVarChar(15 AS X", "position 31: expected \")\"."},
        {"SHAPE APPEND NEW adNumeric(5, 6) AS X", "position 31: a scale 6 is out of range."},
        {"SHAPE APPEND NEW adInteger AS [X", "position 31: the field name is not closed."},
        {"SHAPE APPEND NEW adInteger AS []", "position 31: the field name is empty."},
        {"SHAPE APPEND NEW adInteger AS X Y", "position 33: expected \",\" or the end of the schema."},
        {"SHAPE APPEND NEW adInteger AS X; DROP TABLE PROFILE", "position 32: expected \",\" or the end of the schema."},
        {"SHAPE APPEND NEW adInteger AS X, NEW adDouble AS x", "position 34: the field \"x\" is declared twice."},
    };
    for (const auto &c : cases) {
        try {
            parseShapeSchema(QString::fromLatin1(c.text));
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ComError &e) {
            EXPECT_EQ(e.number(), Platform::hr::DB_E_ERRORSINCOMMAND) << c.text;
            // Only the end of the description is checked, so any text before the position is left
            // free.
            EXPECT_TRUE(e.description().endsWith(QString::fromLatin1(c.message)))
                << c.text << " -> " << e.description().toStdString();
        }
    }
}

TEST(ShapeSchema, FieldSetHasTheDeclaredFieldsAndNoRecord)
{
    const auto fields = parseShapeSchema(
        QStringLiteral("SHAPE APPEND NEW adVarChar(15) AS NPWP, NEW adSmallInt AS MS_PAJAK, NEW adDouble AS JmlDPP"));
    const auto rs = FormShaper::createFieldSet(fields);
    ASSERT_TRUE(rs->isOpen());
    ASSERT_EQ(rs->FieldCount(), 3);
    EXPECT_EQ(rs->Fields(0).Name(), QStringLiteral("NPWP"));
    EXPECT_EQ(rs->Fields(0).DefinedSize(), 15);
    EXPECT_EQ(rs->Fields(1).Type(), DataType::Integer);
    // adSmallInt comes out as an Integer field with a defined size of 2, not as a type of its own.
    EXPECT_EQ(rs->Fields(1).DefinedSize(), 2);
    EXPECT_EQ(rs->Fields(2).Type(), DataType::Double);
    // The set holds the declared fields and nothing else: no record, already at end, and tied to
    // no connection.
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->activeConnection(), nullptr);
}
