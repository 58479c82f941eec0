// The printed forms of the common values of the sheets.

#include "CReportKOVAQEL/PrintFrame.h"
#include "CReportKOVAQEL/mdlCetak.h"
#include "Platform/ComError.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace ReportServer;

TEST(PrintForms, PatternsAmountsAndMarks)
{
    // Each "@" takes one character of the value and every other pattern character is copied as it
    // stands, so the 15 digits fill the 15 "@" in order.
    EXPECT_EQ(mdlCetak::FormatAt("012345678901234", "@@.@@@.@@@.@-@@@.@@@"), "01.234.567.8-901.234");
    EXPECT_EQ(mdlCetak::FormatAt("0712345678", "@@.@@@@@@@@"), "07.12345678");
    // Five digits for ten "@" leave five blanks in front: "  " before the dot, then "   12345".
    EXPECT_EQ(mdlCetak::FormatAt("12345", "@@.@@@@@@@@"), "  .   12345");  // short: blanks in front
    // Seven characters for five "@" put the two extra, "12", ahead of the pattern, so "1234.567".
    EXPECT_EQ(mdlCetak::FormatAt("1234567", "@@.@@@"), "1234.567");      // long: the rest in front
    EXPECT_EQ(mdlCetak::FormatAt("", "@-@"), " - ");
    EXPECT_EQ(mdlCetak::FormatAt("abc", ""), "abc");
    // A pattern without "@" is written after the whole value.
    EXPECT_EQ(mdlCetak::FormatAt("abc", "(x)"), "abc(x)");
    // Amounts get dots between thousands and parentheses for negatives; numeric strings are
    // formatted like numbers, other text is kept as given.
    const std::vector<std::pair<QVariant, QString>> amounts{
        {1500000.0, "1.500.000"}, {-1500.0, "(1.500)"}, {0, "0"},
        {QString("0"), "0"},      {QString("250000"), "250.000"}, {QString("abc"), "abc"}};
    for (const auto &[value, text] : amounts)
        EXPECT_EQ(amountText(value), text) << text.toStdString();
    // A null value is not printed as blank but throws.
    EXPECT_THROW(amountText(QVariant()), Platform::ComError);
    EXPECT_EQ(correctionText(35), "35 ( Tiga  Puluh  Lima )");
    EXPECT_EQ(monthText(3), "03");
    // Only a value equal to one counts as marked, whether int, double or string; 2, zero, empty
    // and null do not.
    const std::vector<std::pair<QVariant, bool>> marks{{1, true},           {1.0, true},         {QString("1"), true},
                                                       {0, false},          {QString("0"), false}, {QString(), false},
                                                       {QVariant(), false}, {2, false}};
    for (const auto &[value, one] : marks)
        EXPECT_EQ(isOne(value), one) << value.toString().toStdString();
}
