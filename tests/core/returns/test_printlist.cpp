// The print dialog's list: the taxpayer's sheets of tax kind 132, newest
// return first, narrowed to main sheets and to one month, read with bound
// parameters; a failed read is told apart from an empty list.

#include "SheetRow.h"
#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "core/returns/PrintList.h"

#include <tuple>

namespace {

namespace pl = Core::printList;

// Tests the print list read against a few stored returns. SetUp stores three sheets for each of
// five returns: two taxpayers, two tax kinds, and two corrections in March 2007. `listed()` runs
// `printableSheets`, keeps its outcome in `failed`, and flattens each row to one string, so a case
// compares a whole ordered list. The first test tries every pairing of the main-sheet and month
// filters; the second renames the main table so the read fails. Both check that nothing is shown
// while reading, since failures come back in the result.
const QString kNpwp = QStringLiteral("012345678901234");
const QString kOther = QStringLiteral("098765432109876");

class CorePrintListTest : public TestSupport::DatabaseTest {
protected:
    void SetUp() override
    {
        // The base setup runs before the inserts, which go through the `con` it provides.
        DatabaseTest::SetUp();
        // The taxpayer: March 2007 corrections 0 and 1, April 2007 correction
        // 0, December 2006 correction 0 of another tax kind; another
        // taxpayer: April 2007 correction 0.
        for (const auto &[npwp, month, year, corr, kind] :
             {std::tuple{kNpwp, 3, 2007, 0, "132"}, std::tuple{kNpwp, 3, 2007, 1, "132"},
              std::tuple{kNpwp, 4, 2007, 0, "132"}, std::tuple{kNpwp, 12, 2006, 0, "999"},
              std::tuple{kOther, 4, 2007, 0, "132"}})
            addReturn(npwp, month, year, corr, QString::fromLatin1(kind));
    }

    // A return's three sheets, the attachments stored first.
    void addReturn(const QString &npwp, int month, int year, int corr, const QString &taxKind)
    {
        // The sheets are stored as 03, 01, 02, so a list that comes out as 01, 02, 03 shows the
        // read orders them rather than echoing insertion order.
        for (const auto &[form, sheet] : {std::pair{"KOVALamp2", "03"}, std::pair{"KOVAQEL", "01"},
                                          std::pair{"KOVALamp1", "02"}})
            TestSupport::SheetRow()
                .NPWP(npwp).KD_FORM(QString::fromLatin1(form)).JENIS_DOKUMEN(QString::fromLatin1(sheet))
                .period(month, year, corr).KD_JENIS_PAJAK(taxKind)
                .insert(con);
    }

    // The rows as "name|period|correction|key"; nothing when the read failed
    // (its failure in `failed`).
    std::optional<QStringList> listed(const QString &npwp, bool mainSheetsOnly,
                                      std::optional<Platform::MonthOfYear> month)
    {
        // The outcome is kept on success as well, so `failed` always describes the latest call.
        const auto rows = pl::printableSheets(con, lib, npwp, mainSheetsOnly, month);
        failed = rows.outcome();
        if (!rows.ok())
            return std::nullopt;
        QStringList out;
        // The texts give name, period and correction, and the key adds the sheet code, so March
        // 2007 correction 1's main sheet becomes "SPT KOVA QEL Induk|3 - 2007|1|01".
        for (const Core::ListRow &r : *rows)
            out << r.texts.join(QLatin1Char('|')) + QLatin1Char('|') + r.key;
        return out;
    }

    // The base fixture's scripted message sink; the tests read it only to check that nothing was
    // shown.
    Platform::ScriptedMessages &shown() { return **msgs; }

    ClsKOVAQEL lib;
    Platform::Outcome failed;
};

TEST_F(CorePrintListTest, EachFilterNarrowsTheTaxpayersSheetsNewestFirst)
{
    const QString main = QStringLiteral("SPT KOVA QEL Induk"), one = QStringLiteral("SPT KOVA QEL Lampiran 1"),
                  two = QStringLiteral("SPT KOVA QEL Lampiran 2");
    const auto row = [](const QString &name, const char *period, const char *corr, const char *kind) {
        return QStringList{name, QString::fromLatin1(period), QString::fromLatin1(corr), QString::fromLatin1(kind)}
            .join(QLatin1Char('|'));
    };
    struct Case {
        bool mainSheetsOnly;
        std::optional<Platform::MonthOfYear> month;
        QStringList expected;
    };
    // The order is April before March, then correction 1 before 0 within a month, then sheets 01,
    // 02, 03. December 2006 holds only kind 999, and May 2007 holds nothing, so both give an empty
    // list.
    const Case cases[] = {
        {false, std::nullopt,
         {row(main, "4 - 2007", "0", "01"), row(one, "4 - 2007", "0", "02"), row(two, "4 - 2007", "0", "03"),
          row(main, "3 - 2007", "1", "01"), row(one, "3 - 2007", "1", "02"), row(two, "3 - 2007", "1", "03"),
          row(main, "3 - 2007", "0", "01"), row(one, "3 - 2007", "0", "02"), row(two, "3 - 2007", "0", "03")}},
        {true, std::nullopt,
         {row(main, "4 - 2007", "0", "01"), row(main, "3 - 2007", "1", "01"), row(main, "3 - 2007", "0", "01")}},
        {false, Platform::MonthOfYear{3, 2007},
         {row(main, "3 - 2007", "1", "01"), row(one, "3 - 2007", "1", "02"), row(two, "3 - 2007", "1", "03"),
          row(main, "3 - 2007", "0", "01"), row(one, "3 - 2007", "0", "02"), row(two, "3 - 2007", "0", "03")}},
        {true, Platform::MonthOfYear{3, 2007}, {row(main, "3 - 2007", "1", "01"), row(main, "3 - 2007", "0", "01")}},
        {false, Platform::MonthOfYear{12, 2006}, {}},  // another tax kind
        {true, Platform::MonthOfYear{5, 2007}, {}},
    };
    for (const Case &c : cases) {
        // A case without a month filter is traced as month 0.
        SCOPED_TRACE(testing::Message() << c.mainSheetsOnly << ' ' << (c.month ? c.month->month : 0));
        EXPECT_EQ(listed(kNpwp, c.mainSheetsOnly, c.month), c.expected);
    }
    // A number is a value, never part of the statement.
    EXPECT_EQ(listed(QStringLiteral("' OR '1'='1"), false, std::nullopt), QStringList());
    // The other taxpayer gets only its own single return, so the taxpayer filter holds in both
    // directions.
    EXPECT_EQ(listed(kOther, true, std::nullopt), QStringList({row(main, "4 - 2007", "0", "01")}));
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(CorePrintListTest, AFailedReadIsNoList)
{
    // Renaming the table the read depends on makes the database refuse the query.
    con->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK RENAME TO DS_FORM_INDUK_X"));
    // `std::nullopt`, not an empty list, is how a failed read differs from "no sheets".
    EXPECT_EQ(listed(kNpwp, false, std::nullopt), std::nullopt);
    EXPECT_EQ(failed.failure().title, QStringLiteral("CONNECTION ERRROR"));
    // The narrowed query shape fails the same way.
    EXPECT_EQ(listed(kNpwp, true, Platform::MonthOfYear{3, 2007}), std::nullopt);
    EXPECT_EQ(failed.failure().title, QStringLiteral("CONNECTION ERRROR"));
    EXPECT_TRUE(shown().messages().empty());  // the window shows them
}

}  // namespace
