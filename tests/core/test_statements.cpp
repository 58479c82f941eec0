// The core's statement layer: rows, first row, scalar and execute on a fresh
// database, every value bound, every failure handed back (nothing shown).

#include "core/Statements.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace hr = Platform::hr;
namespace mb = Platform::mb;

class StatementsTest : public TestSupport::DatabaseTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it provides con, which the inserts use.
        DatabaseTest::SetUp();
        // Three partners with names "PT 01", "PT 02" and "PT 03", all with FLAG_IMPOR_PARTNER set
        // to 1.
        for (const char *npwp : {"010000000000000", "020000000000000", "030000000000000"})
            con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, FLAG_IMPOR_PARTNER) "
                                        "VALUES (?, ?, ?)"),
                         {QString::fromLatin1(npwp), QStringLiteral("PT ") + QString::fromLatin1(npwp).left(2), 1});
    }
    ClsKOVAQEL lib;
};

TEST_F(StatementsTest, ReadsRowsFirstRowAndScalarWithBoundValues)
{
    const Core::Statements db(con, lib);
    // The bound lower bound excludes partner 01, which leaves two rows in NPWP order.
    const auto rows = db.rows(QStringLiteral("SELECT NPWP_PARTNER, FLAG_IMPOR_PARTNER FROM PARTNER_INFO "
                                             "WHERE NPWP_PARTNER > ? ORDER BY NPWP_PARTNER"),
                              {QStringLiteral("010000000000000")});
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0][0].toString(), QStringLiteral("020000000000000"));
    EXPECT_EQ((*rows)[1][1].toInt(), 1);

    // A value that looks like SQL stays a value.
    const auto none = db.firstRow(QStringLiteral("SELECT * FROM PARTNER_INFO WHERE NAMA_WP_PARTNER = ?"),
                                  {QStringLiteral("x' OR '1'='1")});
    ASSERT_TRUE(none.ok());
    // No matching row is success with an empty optional, not a failure.
    EXPECT_FALSE(none->has_value());

    const auto first = db.firstRow(QStringLiteral("SELECT NAMA_WP_PARTNER FROM PARTNER_INFO ORDER BY 1 DESC"));
    ASSERT_TRUE(first.ok() && first->has_value());
    // ORDER BY 1 DESC puts "PT 03" first.
    EXPECT_EQ((**first)[0].toString(), QStringLiteral("PT 03"));

    const auto count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM PARTNER_INFO"));
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(count->toInt(), 3);
    // WHERE 0 matches nothing, so scalar succeeds and gives Null instead of failing.
    const auto missing = db.scalar(QStringLiteral("SELECT NPWP_PARTNER FROM PARTNER_INFO WHERE 0"));
    ASSERT_TRUE(missing.ok());
    EXPECT_TRUE(Platform::isNull(*missing));
    EXPECT_TRUE((**msgs).messages().empty());
}

// Streamed rows hold the values a record set of the same query holds (a
// date column's date as a date, Null as Null), in order, and stop when told.
TEST_F(StatementsTest, EachHandsOverTheRowsAsARecordSetHoldsThem)
{
    // This row has a non-ASCII name, a Null NoSeriFaktur, an ISO date text and an integer amount.
    // The next row uses a day-first date text and a fraction, so both kinds of value are compared.
    con->Execute(QStringLiteral("INSERT INTO DAT_FAKTUR (NPWP, NPWP_PARTNER, Nama_Partner, NoSeriFaktur, TglFaktur, "
                                "JnsLamp, JnsDokumen, MsPjk, ThPjk, KdPmbtln, JmlDPP) "
                                "VALUES ('012345678901234', '010000000000000', ?, ?, ?, 1, 1, 3, 2024, 0, ?)"),
                 {QStringLiteral("PT M\u00fcller"), QVariant(), QStringLiteral("2024-03-05"), 1500});
    con->Execute(QStringLiteral("INSERT INTO DAT_FAKTUR (NPWP, NPWP_PARTNER, Nama_Partner, NoSeriFaktur, TglFaktur, "
                                "JnsLamp, JnsDokumen, MsPjk, ThPjk, KdPmbtln, JmlDPP) "
                                "VALUES ('012345678901234', '020000000000000', 'PT B', '2400000001', '05/03/2024', "
                                "2, 2, 3, 2024, 0, 2.5)"));
    // JnsLamp * 2 is a computed column with no declared type, so its value type is compared as
    // well.
    const QString sql = QStringLiteral("SELECT NPWP_PARTNER, Nama_Partner, NoSeriFaktur, TglFaktur, JnsLamp, JmlDPP, "
                                       "JnsLamp * 2 FROM DAT_FAKTUR WHERE NPWP = ? ORDER BY NPWP_PARTNER");
    const Platform::Params params{QStringLiteral("012345678901234")};
    const Core::Statements db(con, lib);
    const auto held = db.rows(sql, params);
    ASSERT_TRUE(held.ok());
    ASSERT_EQ(held->size(), 2u);

    Core::Rows streamed;
    const Platform::Outcome all = db.each(sql, params, [&](const Core::Row &row) {
        streamed.push_back(row);
        return true;
    });
    ASSERT_TRUE(all.ok());
    ASSERT_EQ(streamed.size(), held->size());
    for (size_t r = 0; r < streamed.size(); ++r) {
        ASSERT_EQ(streamed[r].size(), (*held)[r].size());
        for (int c = 0; c < streamed[r].size(); ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            // The type id is checked as well as the value, because QVariant equality alone could
            // hide a text-versus-number difference.
            EXPECT_EQ(streamed[r][c].typeId(), (*held)[r][c].typeId());
            EXPECT_EQ(streamed[r][c], (*held)[r][c]);
        }
    }
    // Column 3 is TglFaktur; the ISO text inserted above comes back as a QDate.
    EXPECT_EQ(streamed[0][3].typeId(), QMetaType::QDate);
    EXPECT_TRUE(Platform::isNull(streamed[0][2]));
    // The same when the reader keeps nothing of a row (the next row is then
    // read into the values of the one before).
    size_t at = 0;
    EXPECT_TRUE(db.each(sql, params, [&](const Core::Row &row) {
                      EXPECT_EQ(row, (*held)[at]) << "row " << at;
                      ++at;
                      return true;
                  }).ok());
    EXPECT_EQ(at, held->size());

    int seen = 0;
    // ++seen < 1 is false on the first row, so each stops after one row and still reports success.
    EXPECT_TRUE(db.each(sql, params, [&](const Core::Row &) { return ++seen < 1; }).ok());
    EXPECT_EQ(seen, 1);

    // A missing table fails as the other reads do, before any row.
    const Platform::Outcome missing = db.each(QStringLiteral("SELECT * FROM TIDAK_ADA"), {}, [&](const Core::Row &) {
        ADD_FAILURE() << "a row of a missing table";
        return true;
    });
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.failure().title, QStringLiteral("CONNECTION ERRROR"));
    // The last failure in the chain is the cause, behind the connection message at its head.
    EXPECT_EQ(missing.failures().back().number, hr::DB_E_NOTABLE);
    EXPECT_TRUE((**msgs).messages().empty());
}

TEST_F(StatementsTest, ExecuteGivesTheChangedCount)
{
    const Core::Statements db(con, lib);
    // Partners 01 and 02 sort below 03, so two rows change.
    const auto two = db.execute(QStringLiteral("UPDATE PARTNER_INFO SET FLAG_IMPOR_PARTNER = 0 WHERE NPWP_PARTNER < ?"),
                                {QStringLiteral("030000000000000")});
    ASSERT_TRUE(two.ok());
    EXPECT_EQ(*two, 2);
    // A statement that matches no row succeeds with a count of 0.
    const auto zero = db.execute(QStringLiteral("DELETE FROM PARTNER_INFO WHERE NPWP_PARTNER = ?"),
                                 {QStringLiteral("990000000000000")});
    ASSERT_TRUE(zero.ok());
    EXPECT_EQ(*zero, 0);
}

TEST_F(StatementsTest, FailuresComeBackAsAChainAndShowNothing)
{
    const Core::Statements db(con, lib);

    // A missing table: the connection message in front of its cause.
    const auto table = db.rows(QStringLiteral("SELECT * FROM TIDAK_ADA"));
    ASSERT_FALSE(table.ok());
    // Two failures: the connection message at the head, then the missing-table cause.
    ASSERT_EQ(table.failures().size(), 2u);
    EXPECT_TRUE(table.failure().text.startsWith(QStringLiteral("Koneksi ke Database Gagal")));
    EXPECT_EQ(table.failure().title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(table.failure().style, mb::Critical);
    EXPECT_EQ(table.failures()[1].number, hr::DB_E_NOTABLE);

    // A refused change: the in-use message, its cause behind it.
    con->Execute(QStringLiteral("CREATE TRIGGER partner_in_use BEFORE DELETE ON PARTNER_INFO "
                                "BEGIN SELECT RAISE(ABORT, 'in use'); END"));
    const auto refused = db.execute(QStringLiteral("DELETE FROM PARTNER_INFO"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().number, hr::E_FAIL_);
    EXPECT_EQ(refused.failure().title, QStringLiteral("Konfirmasi"));
    EXPECT_GE(refused.failures().size(), 2u);

    // Any other failure: its description alone, for a plain box.
    const auto wrong = db.scalar(QStringLiteral("SELECT NPWP_PARTNER FROM PARTNER_INFO WHERE"));
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.failures().size(), 1u);
    EXPECT_EQ(wrong.failure().style, mb::OKOnly);
    EXPECT_TRUE(wrong.failure().title.isEmpty());

    EXPECT_TRUE((**msgs).messages().empty());
    // Shown, the head goes to the message service with its icon and title.
    refused.show();
    ASSERT_EQ((**msgs).messages().size(), 1u);
    EXPECT_EQ((**msgs).messages()[0].title, QStringLiteral("Konfirmasi"));
    EXPECT_EQ((**msgs).messages()[0].style, mb::Critical);
}

TEST(Outcome, AChainKeepsItsOrderAndAResultWithoutValueIsAFailure)
{
    Platform::Outcome o(Platform::Failure::error(QStringLiteral("cause"), 7, QStringLiteral("lib")));
    // because() puts the new failure in front: "head" becomes index 0 and the cause moves to index
    // 1; focus() comes from the head's last argument, 4.
    o.because(Platform::Failure(QStringLiteral("head"), mb::Critical, QStringLiteral("Konfirmasi"), 4));
    ASSERT_EQ(o.failures().size(), 2u);
    EXPECT_EQ(o.failure().text, QStringLiteral("head"));
    EXPECT_EQ(o.focus(), 4);
    EXPECT_EQ(o.failures()[1].number, 7u);
    try {
        // raise() throws the head as a Platform::ComError, so its description is "head".
        o.raise();
        ADD_FAILURE() << "a failed outcome raises its head";
    } catch (const Platform::ComError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("head"));
    }

    // A Result built from a success outcome but holding no value still counts as failed, and
    // valueOr gives the fallback.
    const Platform::Result<int> none{Platform::Outcome::success()};
    EXPECT_FALSE(none.ok());
    EXPECT_FALSE(static_cast<const Platform::Outcome &>(none).ok());
    const Platform::Result<int> five{5};
    EXPECT_TRUE(five.ok());
    EXPECT_EQ(five.valueOr(0), 5);
    EXPECT_EQ(none.valueOr(-1), -1);
}

}  // namespace
