// The rules that windows of every part of the program share: dates as
// typed, taxpayer numbers and their format.

#include "core/Rules.h"

#include <gtest/gtest.h>

namespace {

TEST(IsValidDate, FollowsTheMonthTestAndThenTheDateConversion)
{
    struct Case {
        const char *text;
        bool valid;
    };
    const Case cases[] = {
        {"31/12/2007", true},   {"12/13/2007", false},  // month 13
        {"2007", false},                                // no second part
        {"01/ab/2007", false},                          // month not numeric
        {"30/02/2007", false},                          // no such date
        {"29/02/2008", true},   {"1/2/2007", true},     {"15/0/2007", false},  // month 0 passes the month test only
        {"00/01/2007", false},  {"", false},            {"31/12", false},      {"31/12/2007/1", false},
        {"31/-1/2007", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Core::IsValidDate(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(IsValidNPWP, AcceptsTheCheckDigitTheZeroBaseAndTheRangeOf24)
{
    // Base 12345678 has the check digit 2; 24001521 has 4; 24120000 has 5.
    struct Case {
        const char *number;
        bool valid;
    };
    const Case cases[] = {
        {"123456782000000", true},  {"123456782987654", true},  // digits 10 to 15 are free
        {"123456783000000", false},                              // another ninth digit
        {"000000000123456", true},                              // the all-zero base
        {"249915209123456", true},  {"241200009000000", true},  // 24, any two, 0 to 1520, any digit
        {"240015214000000", true},                              // 1521: only the check digit rule
        {"240015210000000", false},
        {"12345678200000", false},  {"1234567820000000", false},  // 14 and 16 digits
        {"12345678 200000", false}, {"12.456782000000", false},   {"12345678-200000", false},
        {" 23456782000000", false}, {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Core::IsValidNPWP(QString::fromLatin1(c.number)), c.valid) << c.number;
}

TEST(FormatNPWP, FillsThePlacesFromTheRight)
{
    EXPECT_EQ(Core::FormatNPWP(QStringLiteral("123456789012345")), QStringLiteral("12.345.678.9-012.345"));
    EXPECT_EQ(Core::FormatNPWP(QStringLiteral("12345")), QStringLiteral("  .   .   . - 12.345"));
    EXPECT_EQ(Core::FormatNPWP(QString()), QStringLiteral("  .   .   . -   .   "));
    EXPECT_EQ(Core::FormatAt(QStringLiteral("ABCD"), QStringLiteral("@@-@")), QStringLiteral("ABC-D"));
}

TEST(TaxpayerNumberText, PunctuationIsTakenOutAndFifteenDigitsAreRequired)
{
    EXPECT_EQ(Core::withoutPunctuation(QStringLiteral("12.345.678.9-012.345")), QStringLiteral("123456789012345"));
    EXPECT_TRUE(Core::isFifteenDigits(QStringLiteral("123456789012345")));
    for (const char *t : {"12345678901234", "1234567890123456", "12345678901234x", "", "１２３４５６７８９０１２３４５"})
        EXPECT_FALSE(Core::isFifteenDigits(QString::fromUtf8(t))) << t;
}

}  // namespace
