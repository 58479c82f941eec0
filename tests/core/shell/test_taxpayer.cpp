// The taxpayer part of the session as the choice of a data source reads it.

#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "core/shell/Taxpayer.h"

#include <vector>

namespace {

// The fixture reads the single PROFILE row through openProfile and readTaxpayer. Every step the
// reader reports lands in failures, so each test can check both the fields it got and the number
// of steps that failed.
class CoreTaxpayerTest : public TestSupport::DatabaseTest {
protected:
    ClsKOVAQEL lib;
    // There is one entry per reported step, holding the step's error number, or 0 when the
    // exception is not a Platform::ComError.
    std::vector<uint32_t> failures;
    Platform::StepErrorHandler collect()
    {
        // The handler captures this, so it must not outlive the fixture it appends to.
        return [this](const std::exception &e) {
            const auto *c = dynamic_cast<const Platform::ComError *>(&e);
            failures.push_back(c ? c->number() : 0);
        };
    }
    // Filled by each read(), so a test can still inspect the query's own failure after the
    // taxpayer has been returned.
    Platform::Outcome opened;
    Core::Taxpayer read()
    {
        const Platform::Result<Platform::RecordsetPtr> rows = Core::openProfile(con, lib);
        opened = rows.outcome();
        // When the query fails, valueOr(nullptr) hands readTaxpayer a null record set; the last
        // test shows that each field step is then reported as ADO_OBJECT_CLOSED rather than
        // thrown.
        return Core::readTaxpayer(rows.valueOr(nullptr), collect());
    }
    void profile(const Platform::Value &npwp, const Platform::Value &name, const Platform::Value &optNomor)
    {
        // Deleting first leaves exactly one profile row, whatever an earlier loop iteration
        // inserted.
        con->Execute(QStringLiteral("DELETE FROM PROFILE"));
        // The three values are bound, not spliced; a default Platform::Value is stored as Null.
        con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, OPTNOMOR) VALUES (?, ?, ?)"),
                     {npwp, name, optNomor});
    }
};

TEST_F(CoreTaxpayerTest, NoRowReadsNothing)
{
    con->Execute(QStringLiteral("DELETE FROM PROFILE"));
    const Core::Taxpayer t = read();
    // An empty table leaves all four fields unset, and no failure is reported for it.
    EXPECT_FALSE(t.npwp || t.namaWP || t.optNomor || t.optKps);
    EXPECT_TRUE(failures.empty());
}

TEST_F(CoreTaxpayerTest, TheNumberingAndTheKindComeFromTheTwoDigitsOfTheOption)
{
    struct Case {
        const char *opt;  // nullptr: Null
        std::optional<qint16> nomor;
        std::optional<qint16> kps;
        size_t failures;
    };
    // The first character gives optNomor and the second gives optKps, each read on its own: "01"
    // gives 0 and 1, while "x1" fails only the first and still gives kps 1. A value that is not
    // two characters long gives kps 0, and one that cannot be read at all gives one failure.
    const Case cases[] = {
        {"10", 1, 0, 0}, {"11", 1, 1, 0}, {"01", 0, 1, 0}, {"1", 1, 0, 0},
        {"111", 1, 0, 0},  // not two characters: Non KPS
        {"", std::nullopt, 0, 1},
        {"x1", std::nullopt, 1, 1},
        {"1x", 1, std::nullopt, 1},
        {nullptr, std::nullopt, 0, 1},
    };
    for (const Case &c : cases) {
        // The fixture and its failures list are shared by all the iterations, so each case starts
        // from an empty list.
        failures.clear();
        profile(QStringLiteral("012345678901000"), QStringLiteral("PT Maju"),
                c.opt ? Platform::Value(QString::fromLatin1(c.opt)) : Platform::Value());
        const Core::Taxpayer t = read();
        const std::string label = c.opt ? c.opt : "(Null)";
        EXPECT_EQ(t.npwp, QStringLiteral("012345678901000")) << label;
        EXPECT_EQ(t.namaWP, QStringLiteral("PT Maju")) << label;
        EXPECT_EQ(t.optNomor, c.nomor) << label;
        EXPECT_EQ(t.optKps, c.kps) << label;
        EXPECT_EQ(failures.size(), c.failures) << label;
        for (const uint32_t number : failures)
            EXPECT_EQ(number, 0x800A000Du) << label;  // Type mismatch
    }
}

TEST_F(CoreTaxpayerTest, ANullValueIsLeftOutAndTheNextOneIsStillRead)
{
    // A Null NPWP is one failed step; the name with its semicolon and the option after it are
    // still read whole.
    profile(Platform::Value(), QStringLiteral("PT Maju; Jaya"), QStringLiteral("11"));
    const Core::Taxpayer t = read();
    EXPECT_FALSE(t.npwp);
    EXPECT_EQ(t.namaWP, QStringLiteral("PT Maju; Jaya"));
    EXPECT_EQ(t.optNomor, 1);
    EXPECT_EQ(t.optKps, 1);
    EXPECT_EQ(failures, std::vector<uint32_t>{0x800A005E});  // Invalid use of Null
}

TEST_F(CoreTaxpayerTest, RowsThatCannotBeReadGiveNothingAndEveryStepIsReported)
{
    // Without the table the query itself fails, so readTaxpayer receives no record set.
    con->Execute(QStringLiteral("DROP TABLE PROFILE"));
    const Core::Taxpayer t = read();
    EXPECT_FALSE(t.npwp || t.namaWP || t.optNomor || t.optKps);
    // The query's failure comes back for the window to show (the library's
    // connection message first); the count found no record set. Nothing is
    // shown here.
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.failure().title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_EQ(opened.failure().style, Platform::mb::Critical);
    EXPECT_TRUE((**msgs).messages().empty());
    EXPECT_EQ(failures, std::vector<uint32_t>{Platform::hr::ADO_OBJECT_CLOSED});
}

}  // namespace
