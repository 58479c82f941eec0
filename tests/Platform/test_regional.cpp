/*
 * Tests the regional formatting and parsing rules. Amounts are shown in whole units, with '.'
 * grouping thousands and negatives in brackets; doubles are first rounded half away from zero.
 * Plain numbers use a minus sign. Parsed and written numbers take ',' as the decimal separator.
 * Dates are day/month/year with a two-digit year window, month names are Indonesian, and the clock
 * can be fixed for tests and released again.
 */
#include "Platform/Regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace R = Platform::Regional;

namespace {

// Whether R::amountText takes a T.
template <class T, class = void>
struct TakesAmount : std::false_type {};
// The specialization is chosen only when amountText(declval<T>()) is a valid call; otherwise
// substitution fails quietly and the primary false_type is used.
template <class T>
struct TakesAmount<T, std::void_t<decltype(R::amountText(std::declval<T>()))>> : std::true_type {};

// A double would be cut, not rounded, as a whole number: it goes as a value.
static_assert(TakesAmount<long long>::value && TakesAmount<int>::value && TakesAmount<QVariant>::value &&
              TakesAmount<QString>::value && !TakesAmount<double>::value && !TakesAmount<float>::value);

TEST(Regional, AmountsAreWholeUnitsGroupedWithNegativesInBrackets)
{
    struct Case { long long value; const char *text; };
    // The cases cross each thousands boundary, reach past 32 bits and past 2^53 as exact whole
    // numbers, and end at both long long limits. The minimum's magnitude is one more than the
    // maximum.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1.000"},
        {-1000, "(1.000)"},
        {-1, "(1)"},
        {-1234, "(1.234)"},
        {123456, "123.456"},
        {1500000, "1.500.000"},
        {4294967296LL, "4.294.967.296"},            // 2^32
        {-4294967297LL, "(4.294.967.297)"},
        {9007199254740993LL, "9.007.199.254.740.993"},  // 2^53 + 1: not a double
        {std::numeric_limits<long long>::max(), "9.223.372.036.854.775.807"},
        {std::numeric_limits<long long>::min(), "(9.223.372.036.854.775.808)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(R::amountText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(Regional, DoubleAmountsRoundHalvesAwayFromZeroFirst)
{
    struct Case { double value; const char *text; };
    // Halves go away from zero: 2.5 gives 3, -2.5 gives (3), and 999.5 carries into 1.000. -0.4
    // rounds to zero and shows as 0 with no brackets. Even 1e20, beyond long long, is still
    // written out in full.
    const Case cases[] = {
        {0.0, "0"},       {0.4, "0"},           {-0.4, "0"},          {0.5, "1"},
        {-0.5, "(1)"},    {2.5, "3"},           {-2.5, "(3)"},        {1234.49, "1.234"},
        {999.5, "1.000"}, {-999.5, "(1.000)"},  {4294967296.0, "4.294.967.296"},
        {1e15, "1.000.000.000.000.000"},        {1e20, "100.000.000.000.000.000.000"},
        {-1e20, "(100.000.000.000.000.000.000)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(R::amountText(QVariant(c.value)), QString::fromLatin1(c.text)) << c.value;
}

// The same amount gives the same text whichever kind of value holds it: a
// whole number, a stored whole number, a stored double (rounded first,
// halves away from zero) and the text that reads as it.
TEST(Regional, AnAmountReadsAlikeInEveryKindOfValue)
{
    struct Case {
        double value;
        // Negatives are written here sometimes with a minus sign and sometimes in brackets, as in
        // (1.000) and (2,5), so that both forms are read.
        const char *typed;  // the value as the regional rules write it
        const char *text;
    };
    const Case cases[] = {
        {0.0, "0", "0"},
        {-0.0, "-0", "0"},
        {1.0, "1", "1"},
        {-1.0, "-1", "(1)"},
        {999.0, "999", "999"},
        {-999.0, "-999", "(999)"},
        {1000.0, "1.000", "1.000"},
        {-1000.0, "(1.000)", "(1.000)"},
        {999999.0, "999.999", "999.999"},
        {1000000.0, "1.000.000", "1.000.000"},
        {-1234567.0, "-1.234.567", "(1.234.567)"},
        {2147483648.0, "2.147.483.648", "2.147.483.648"},                    // 2^31
        {-4294967297.0, "-4.294.967.297", "(4.294.967.297)"},
        {999999999999999.0, "999.999.999.999.999", "999.999.999.999.999"},
        {9007199254740992.0, "9.007.199.254.740.992", "9.007.199.254.740.992"},  // 2^53
        {0.4, "0,4", "0"},
        {-0.4, "-0,4", "0"},
        {0.49999999999999994, "0,49999999999999994", "0"},  // just below a half
        {0.5, "0,5", "1"},
        {-0.5, "-0,5", "(1)"},
        {1.5, "1,5", "2"},
        {2.5, "2,5", "3"},
        {-2.5, "(2,5)", "(3)"},
        {999.4, "999,4", "999"},
        {999.5, "999,5", "1.000"},
        {-999.5, "-999,5", "(1.000)"},
        {1234.49, "1.234,49", "1.234"},
        {1000000.5, "1.000.000,5", "1.000.001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString text = QString::fromLatin1(c.text);
        // Whole values are also given as long long and qlonglong. Only those with magnitude below
        // 2^31 are given as an int, so 2147483648.0 skips that step.
        if (c.value == std::trunc(c.value)) {
            EXPECT_EQ(R::amountText(static_cast<long long>(c.value)), text);
            EXPECT_EQ(R::amountText(QVariant(qlonglong(c.value))), text);
            if (std::fabs(c.value) < 2147483648.0) {
                EXPECT_EQ(R::amountText(QVariant(int(c.value))), text) << "an int";
            }
        }
        EXPECT_EQ(R::amountText(QVariant(c.value)), text);
        // The text is read by the regional rules and then rounded: "1.000.000,5" is 1000000.5,
        // which gives 1.000.001.
        EXPECT_EQ(R::amountText(QVariant(QString::fromLatin1(c.typed))), text);
    }
}

TEST(Regional, AStoredAmountIsShownByItsKind)
{
    struct Case {
        QVariant value;
        const char *text;
    };
    // No value and Null give empty text; "1.234,5" reads as 1234.5 and rounds to 1.235; a text
    // that is not a number comes back unchanged.
    const Case cases[] = {
        {QVariant(), ""},                                      // no value
        {QVariant::fromValue(nullptr), ""},                    // Null
        {QVariant(qlonglong(-1500000)), "(1.500.000)"},
        {QVariant(qlonglong(9007199254740993LL)), "9.007.199.254.740.993"},  // whole: exactly
        {QVariant(int(1000)), "1.000"},
        {QVariant(2.5), "3"},
        {QVariant(-0.4), "0"},
        {QVariant(QStringLiteral("1.234,5")), "1.235"},        // a text read by the regional rules
        {QVariant(QStringLiteral("(20.000)")), "(20.000)"},
        {QVariant(QStringLiteral("abc")), "abc"},              // no number: as it stands
        {QVariant(QString()), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(R::amountText(c.value), QString::fromLatin1(c.text)) << c.value.toString().toStdString();
}

TEST(Regional, NumbersUseAMinusSign)
{
    EXPECT_EQ(R::formatNumber(0), QStringLiteral("0"));
    EXPECT_EQ(R::formatNumber(999), QStringLiteral("999"));
    EXPECT_EQ(R::formatNumber(1000), QStringLiteral("1.000"));
    EXPECT_EQ(R::formatNumber(-1234567), QStringLiteral("-1.234.567"));
    // The minimum is written with a minus sign too, not in brackets.
    EXPECT_EQ(R::formatNumber(std::numeric_limits<long long>::min()), QStringLiteral("-9.223.372.036.854.775.808"));
}

TEST(Regional, ParseNumberAndIsNumeric)
{
    struct Case { const char *text; std::optional<double> value; };
    // '.' groups only the whole part and ',' starts the fraction. Surrounding whitespace is
    // ignored, and a sign or brackets make a negative. Note that ",5" and "5," are accepted but
    // ".5" and "5." are not. Exponents, hex, a second comma, doubled separators, inner spaces and
    // mixed or unbalanced signs are all rejected.
    const Case cases[] = {
        {"0", 0.0},
        {"1234", 1234.0},
        {"00001234", 1234.0},
        {"1.234", 1234.0},
        {"1.500.000", 1500000.0},
        {"1.234,5", 1234.5},
        {"12,5", 12.5},
        {",5", 0.5},
        {"5,", 5.0},
        {"-7", -7.0},
        {"+7", 7.0},
        {"  42  ", 42.0},
        {"\t-1.000,25 ", -1000.25},
        {"(1.234)", -1234.0},
        {"9007199254740992", 9007199254740992.0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1e5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,234.5", std::nullopt},   // "." only groups the whole part
        {"1..234", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"--5", std::nullopt},
        {"- 5", std::nullopt},
        {"1 234", std::nullopt},
        {"(5", std::nullopt},
        {"-(5)", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const std::optional<double> v = R::parseNumber(text);
        EXPECT_EQ(v.has_value(), c.value.has_value());
        // isNumeric agrees with parseNumber on every case: true exactly when a value is parsed.
        EXPECT_EQ(R::isNumeric(text), c.value.has_value());
        if (v && c.value) {
            // EXPECT_DOUBLE_EQ allows a few units in the last place, so 1000.25 and similar values
            // compare reliably.
            EXPECT_DOUBLE_EQ(*v, *c.value);
        }
    }
}

TEST(Regional, NumberToTextHasACommaAndNoGrouping)
{
    struct Case { double value; const char *text; };
    // -0.0 comes out as "0", and 0.1 + 0.2, which is not exactly 0.3 as a double, still comes out
    // as "0,3".
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1234.0, "1234"},
        {-1000000.0, "-1000000"},
        {12.5, "12,5"},
        {-0.25, "-0,25"},
        {0.1 + 0.2, "0,3"},
        {1e15, "1000000000000000"},
        {123456789012.5, "123456789012,5"},
        {999999999999999.0, "999999999999999"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(R::numberToText(c.value), QString::fromLatin1(c.text)) << c.value;

    // What it writes reads back.
    for (double v : {12.5, -0.25, 1234.0, 123456789012.5})
        EXPECT_DOUBLE_EQ(R::parseNumber(R::numberToText(v)).value(), v);
}

TEST(Regional, ParseDate)
{
    struct Case { const char *text; QDate date; };
    // Two-digit years 00 to 29 fall in the 2000s and 30 to 99 in the 1900s. Days that do not
    // exist, month 13, zero parts, other separators, three-digit days, three-digit years,
    // surrounding spaces, a sign and year 0000 are all refused.
    const Case cases[] = {
        {"31/12/2007", QDate(2007, 12, 31)},
        {"01/01/2008", QDate(2008, 1, 1)},
        {"1/2/2007", QDate(2007, 2, 1)},
        {"29/02/2008", QDate(2008, 2, 29)},
        {"5/06/07", QDate(2007, 6, 5)},
        {"01/01/29", QDate(2029, 1, 1)},
        {"01/01/30", QDate(1930, 1, 1)},
        {"31/12/99", QDate(1999, 12, 31)},
        {"01/01/00", QDate(2000, 1, 1)},
        {"30/02/2007", QDate()},   // no such day
        {"29/02/2007", QDate()},
        {"12/13/2007", QDate()},   // month 13
        {"00/01/2007", QDate()},
        {"01/00/2007", QDate()},
        {"2007", QDate()},
        {"01/ab/2007", QDate()},
        {"01/02", QDate()},
        {"01/02/2007/1", QDate()},
        {"01-02-2007", QDate()},
        {"2007/02/01", QDate()},
        {"001/02/2007", QDate()},
        {"01/02/007", QDate()},
        {" 01/02/2007", QDate()},
        {"01/02/2007 ", QDate()},
        {"+1/02/2007", QDate()},
        {"01/02/0000", QDate()},
        {"", QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDate> d = R::parseDate(QString::fromLatin1(c.text));
        // A date is given exactly when the expected date is valid.
        EXPECT_EQ(d.has_value(), c.date.isValid());
        if (d && c.date.isValid()) {
            EXPECT_EQ(*d, c.date);
        }
    }
}

TEST(Regional, FormatDateIsDayMonthYearWithLeadingZeros)
{
    EXPECT_EQ(R::formatDate(QDate(2007, 3, 8)), QStringLiteral("08/03/2007"));
    EXPECT_EQ(R::formatDate(QDate(2007, 12, 31)), QStringLiteral("31/12/2007"));
    // An invalid date is written as empty text.
    EXPECT_EQ(R::formatDate(QDate()), QString());
    EXPECT_EQ(R::parseDate(R::formatDate(QDate(1999, 1, 9))), QDate(1999, 1, 9));
    // The year is padded to four digits, and a five-digit year is written in full.
    EXPECT_EQ(R::formatDate(QDate(812, 1, 5)), QStringLiteral("05/01/0812"));
    EXPECT_EQ(R::formatDate(QDate(9999, 12, 31)), QStringLiteral("31/12/9999"));
    EXPECT_EQ(R::formatDate(QDate(12345, 6, 7)), QStringLiteral("07/06/12345"));
}

TEST(Regional, IndonesianMonthNames)
{
    const QStringList names = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                               "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(R::monthName(m), names[m - 1]);
    // Month numbers outside 1 to 12 give empty text.
    EXPECT_EQ(R::monthName(0), QString());
    EXPECT_EQ(R::monthName(13), QString());
}

TEST(Regional, ClockCanBeFixedAndReleased)
{
    const QDateTime fixed(QDate(2007, 3, 8), QTime(10, 30, 15));
    // While the clock is fixed, now() and today() both come from it.
    R::setClock(fixed);
    EXPECT_EQ(R::now(), fixed);
    EXPECT_EQ(R::today(), QDate(2007, 3, 8));

    // A null date and time releases the clock; now() then lies between two readings of the system
    // clock.
    R::setClock(QDateTime());
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = R::now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

}  // namespace
