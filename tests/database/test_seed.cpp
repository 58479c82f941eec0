// The rows a new database comes with: the serial setting, the reference
// lists, the sheet declarations and the login account.

#include "QtPrinting.h"
#include "TestSupport.h"

#include "Platform/DataAccess.h"
#include "Platform/PasswordHash.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Platform::RecordsetPtr;

namespace {

// Fixture for the seed-row tests, with the same `query` helper over the base class's `con`
// connection.
class SeedTest : public TestSupport::DatabaseTest {
protected:
    RecordsetPtr query(const QString &sql, const Platform::Params &params = {})
    {
        RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(sql, con, params);
        return rs;
    }
};

using FieldList = std::vector<std::pair<QString, QString>>;  // name, type

// Fields declared by "SHAPE APPEND NEW <type> AS <name>, ...".
FieldList parseSchema(const QString &schema, QString &error)
{
    // Accepts only text that starts with "SHAPE APPEND ". Each item must match the whole pattern,
    // with one of four type spellings. On the first failure it sets `error` and returns the fields
    // read so far. On success `error` is left untouched, so callers pass an empty string.
    static const QString prefix = QStringLiteral("SHAPE APPEND ");
    static const QRegularExpression item(
        QStringLiteral("^NEW (adVarChar\\(\\d+\\)|adInteger|adSmallInt|adDouble) AS (\\w+)$"));
    FieldList fields;
    if (!schema.startsWith(prefix)) {
        error = QStringLiteral("no SHAPE APPEND");
        return fields;
    }
    // Items are split on exactly ", ". Any other separator leaves an item that fails the pattern
    // and is reported.
    const QStringList parts = schema.mid(prefix.size()).split(QStringLiteral(", "));
    for (const QString &part : parts) {
        const QRegularExpressionMatch m = item.match(part);
        if (!m.hasMatch()) {
            error = QStringLiteral("cannot read \"%1\"").arg(part);
            return fields;
        }
        // Name first and type second, matching `FieldList`'s pair order.
        fields.emplace_back(m.captured(2), m.captured(1));
    }
    return fields;
}

// Puts the four key columns first, in this fixed order, then the sheet's own fields.
FieldList withKeys(const FieldList &own)
{
    FieldList fields = {{"NPWP", "adVarChar(15)"},
                        {"MS_PAJAK", "adSmallInt"},
                        {"TH_PAJAK", "adSmallInt"},
                        {"KD_PEMBETULAN_KE", "adSmallInt"}};
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}

// Turns each name into an `adDouble` amount field.
FieldList amounts(const QStringList &names)
{
    FieldList fields;
    for (const QString &name : names)
        fields.emplace_back(name, QStringLiteral("adDouble"));
    return fields;
}

// 9 amounts, 6 `chkLamp1`/`chkLamp2` fields, 20 pairs for 3–12, 3 trailing fields and 4 keys give
// the 42 that the sheet test expects.
FieldList mainSheetFields()
{
    FieldList own = amounts({"JmlA11", "JmlA12", "JmlA13", "JmlA21", "JmlA22", "JmlA23", "JmlB1", "JmlB2", "JmlB3"});
    own.insert(own.end(), {{"chkLamp1", "adSmallInt"},
                           {"chkLamp2", "adSmallInt"},
                           {"chkLamp2LmbrPPn", "adInteger"},
                           {"chkLamp2RpPPn", "adDouble"},
                           {"chkLamp2LmbrPPnBM", "adInteger"},
                           {"chkLamp2RpPPnBM", "adDouble"}});
    // For each n, `chkLampN` is followed directly by `chkLampNKet`, so the two kinds interleave.
    for (int n = 3; n <= 12; ++n) {
        own.emplace_back(QStringLiteral("chkLamp%1").arg(n), QStringLiteral("adSmallInt"));
        own.emplace_back(QStringLiteral("chkLamp%1Ket").arg(n), QStringLiteral("adVarChar(250)"));
    }
    own.insert(own.end(), {{"OptKuasa", "adSmallInt"}, {"OptPengurus", "adSmallInt"}, {"TglSPT", "adVarChar(10)"}});
    return withKeys(own);
}

TEST_F(SeedTest, InvoiceSerialSettingStartsAtZero)
{
    // Exactly one row, read by position. The second column is eight zero characters, stored as
    // text with its zeros kept.
    RecordsetPtr rs = query(QStringLiteral("SELECT * FROM SETTING_FAKTUR"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("F907105"));
    EXPECT_EQ(rs->Fields(1).toString(), QStringLiteral("00000000"));
}

TEST_F(SeedTest, DocumentKindsAttachmentsAndTransactionKinds)
{
    const QStringList docs = {"Faktur Pajak Standar", "Nota Retur", "Dokumen Yang Diperlakukan sebagai FP Standar",
                              "Faktur Pajak Batal"};
    RecordsetPtr rs = query(QStringLiteral("SELECT * FROM REF_DOC ORDER BY ID_DOC"));
    // Five document kinds. The names of ids 1–4 are fixed; id 5 only has to be non-empty.
    ASSERT_EQ(rs->RecordCount(), 5);
    for (int id = 1; id <= 5; ++id, rs->MoveNext()) {
        EXPECT_EQ(rs->Fields(0).toInt(), id);
        if (id <= 4)
            EXPECT_EQ(rs->Fields(1).toString(), docs[id - 1]);
        else
            EXPECT_FALSE(rs->Fields(1).toString().isEmpty());
    }

    // Each table has two rows with ids 1 and 2, in the order `SELECT *` returns them.
    for (const char *table : {"REF_LAMP", "REF_TRANS"}) {
        SCOPED_TRACE(table);
        RecordsetPtr ref = query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        ASSERT_EQ(ref->RecordCount(), 2);
        for (int id = 1; id <= 2; ++id, ref->MoveNext()) {
            EXPECT_EQ(ref->Fields(0).toInt(), id);
            EXPECT_FALSE(ref->Fields(1).toString().isEmpty());
        }
    }
}

TEST_F(SeedTest, InvoiceCodesInTableOrder)
{
    // The kind filter takes an entry's position in table order as its code.
    RecordsetPtr rs = query(QStringLiteral("SELECT * FROM REF_KODE_FAKTUR"));
    // Without ORDER BY, the row at position k must hold the code "0k", from "01" to "09". A set of
    // 9 distinct descriptions means no two codes share a text.
    ASSERT_EQ(rs->RecordCount(), 9);
    QSet<QString> descriptions;
    for (int k = 1; k <= 9; ++k, rs->MoveNext()) {
        EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("0%1").arg(k));
        const QString text = rs->Fields(1).toString();
        EXPECT_FALSE(text.isEmpty()) << k;
        descriptions.insert(text);
    }
    EXPECT_EQ(descriptions.size(), 9);
}

TEST_F(SeedTest, SheetDeclarationsListTheirFieldsInOrder)
{
    const struct {
        QString key;
        FieldList fields;
    } sheets[] = {
        {"KOVAQEL", mainSheetFields()},
        {"KOVALamp1", withKeys(amounts({"JmlADPP", "JmlAPPN", "JmlAPPNBM", "JmlBDPP", "JmlBPPN", "JmlBPPNBM",
                                        "JmlABDPP", "JmlABPPN", "JmlABPPNBM"}))},
        {"KOVALamp2", withKeys(amounts({"JmlDPP", "JmlPPN", "JmlPPNBM"}))},
    };
    // 42 fields for the main sheet, 13 (4 keys plus 9 amounts) and 7 (4 keys plus 3). Checking
    // sizes first makes a wrong builder fail before the comparison.
    const size_t sizes[] = {42, 13, 7};
    for (size_t i = 0; i < 3; ++i) {
        const auto &sheet = sheets[i];
        SCOPED_TRACE(sheet.key.toStdString());
        ASSERT_EQ(sheet.fields.size(), sizes[i]);
        RecordsetPtr rs = query(QStringLiteral("SELECT FrmSchema FROM refschForm WHERE NmForm = ?"), {sheet.key});
        ASSERT_EQ(rs->RecordCount(), 1);
        QString error;
        const FieldList declared = parseSchema(rs->Fields(0).toString(), error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        // The pairs are compared in order, so every field's position and type both count.
        EXPECT_EQ(declared, sheet.fields);
    }
    RecordsetPtr all = query(QStringLiteral("SELECT COUNT(*) FROM refschForm"));
    // Exactly these three sheet declarations exist.
    EXPECT_EQ(all->Fields(0).toInt(), 3);
}

TEST_F(SeedTest, LoginAccountIsStoredHashed)
{
    RecordsetPtr rs = query(QStringLiteral("SELECT * FROM tUSER"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("UNAME")).toString(), QStringLiteral("admin"));
    const QString stored = rs->Fields(QStringLiteral("UPWD")).toString();
    // The stored value must be in `PasswordHash`'s hashed form and must not contain the password.
    // It must verify only the exact text: one changed character or an empty string fails.
    EXPECT_TRUE(Platform::PasswordHash::isHashed(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("admin123")));
    EXPECT_TRUE(Platform::PasswordHash::verify(QStringLiteral("admin123"), stored));
    EXPECT_FALSE(Platform::PasswordHash::verify(QStringLiteral("admin124"), stored));
    EXPECT_FALSE(Platform::PasswordHash::verify(QString(), stored));
}

}  // namespace
