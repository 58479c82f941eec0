// The taxpayer-number check digit.

#include "IdCheck/cIdCheck.h"

#include "Platform/MessageService.h"

#include <gtest/gtest.h>

using Platform::ScopedScriptedMessages;
namespace mb = Platform::mb;

namespace {

// Tests cIdCheck. CD gives the check digit of the first eight characters of a taxpayer number,
// NPCD appends that digit to those characters, and K gives one weighted term. A base that is short
// or not all digits gives 0 and one "Type mismatch" message, and a term past 16 bits gives one
// "Overflow" message. ScopedScriptedMessages collects the messages so each test can count them.
struct DigitCase {
    const char *np;
    qint16 digit;
    const char *npcd;
};

}  // namespace

TEST(IdCheck, CheckDigitsOfEightDigitBases)
{
    // The term sum is lowered by 10 while it is above 10, and the digit is 10 less the result, so
    // a sum of 0 gives 10 and a ten-character NPCD.
    const DigitCase cases[] = {
        {"12345678", 2, "123456782"},  // terms 1,4,3,8,5,3,7,7: sum 38 -> 8 -> 2
        {"00000019", 0, "000000190"},  // sum 10 stays 10
        {"99000001", 0, "990000010"},  // sum 20 -> 10
        {"00000000", 10, "0000000010"}, // the all-zero base
        {"01234567", 4, "012345674"},  // sum 26 -> 6 -> 4
        {"99999999", 8, "999999998"},  // sum 72 -> 2 -> 8
        {"10000000", 9, "100000009"},
        {"01000000", 8, "010000008"},
    };
    ScopedScriptedMessages msgs;
    for (const auto &c : cases) {
        cIdCheck check;
        const QString np = QString::fromLatin1(c.np);
        EXPECT_EQ(check.CD(np), c.digit) << c.np;
        EXPECT_EQ(check.NPCD(np), QString::fromLatin1(c.npcd)) << c.np;
    }
    // Valid bases must raise no message at all.
    EXPECT_TRUE(msgs->messages().empty());
}

TEST(IdCheck, OnlyTheFirstEightCharactersCount)
{
    ScopedScriptedMessages msgs;
    cIdCheck check;
    EXPECT_EQ(check.CD(QStringLiteral("123456789012345")), 2);
    EXPECT_EQ(check.NPCD(QStringLiteral("123456789012345")), QStringLiteral("123456782"));
    // The ninth character, even a non-digit, is dropped before the digit is appended.
    EXPECT_EQ(check.NPCD(QStringLiteral("12345678X")), QStringLiteral("123456782"));
    EXPECT_EQ(check.NPCD(QStringLiteral("000000000")), QStringLiteral("0000000010"));
    EXPECT_TRUE(msgs->messages().empty());
}

TEST(IdCheck, ShortOrNonDigitBaseShowsOneMessageAndGivesZero)
{
    struct Case {
        const char *np;
        const char *npcd;
    };
    const Case cases[] = {
        {"1234", "12340"},
        {"", "0"},
        {"1234a678", "1234a6780"},
        {"1234-678", "1234-6780"},
        {" 2345678", "23456780"},   // a blank does not convert; blanks are trimmed off the result
        {"1234567 ", "12345670"},
        {"12.45678", "12.456780"},
    };
    for (const auto &c : cases) {
        // A fresh scope and checker for each case, so the single message counted belongs to that
        // base.
        ScopedScriptedMessages msgs;
        cIdCheck check;
        EXPECT_EQ(check.CD(QString::fromLatin1(c.np)), 0) << c.np;
        ASSERT_EQ(msgs->messages().size(), 1u) << c.np;
        const auto &m = msgs->messages().front();
        EXPECT_EQ(m.text, QStringLiteral("Type mismatch"));
        EXPECT_EQ(m.style, mb::OKOnly);
        EXPECT_TRUE(m.title.isEmpty());

        // Cleared so that NPCD must raise its own single message; its result is the base with 0
        // appended.
        msgs->clear();
        EXPECT_EQ(check.NPCD(QString::fromLatin1(c.np)), QString::fromLatin1(c.npcd)) << c.np;
        EXPECT_EQ(msgs->messages().size(), 1u) << c.np;
    }
}

TEST(IdCheck, TermOfDigitAndWeight)
{
    ScopedScriptedMessages msgs;
    cIdCheck check;
    // Each digit doubled, less 9 when the product is above 9: 7*2 = 14 gives 5.
    const qint16 doubled[10] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
    for (qint16 d = 0; d <= 9; ++d) {
        EXPECT_EQ(check.K(d, 1), d);
        EXPECT_EQ(check.K(d, 2), doubled[d]);
    }
    EXPECT_EQ(check.K(5, 5), 16);   // reduced by 9 once
    EXPECT_EQ(check.K(-3, 2), -6);  // not above 9: kept
    EXPECT_TRUE(msgs->messages().empty());
}

TEST(IdCheck, TermBeyondSixteenBitsIsAnOverflow)
{
    ScopedScriptedMessages msgs;
    cIdCheck check;
    // 300*300 = 90000 does not fit a 16-bit term, so K reports Overflow and gives 0.
    EXPECT_EQ(check.K(300, 300), 0);
    ASSERT_EQ(msgs->messages().size(), 1u);
    EXPECT_EQ(msgs->messages().front().text, QStringLiteral("Overflow"));
    EXPECT_EQ(msgs->messages().front().style, mb::OKOnly);
    EXPECT_TRUE(msgs->messages().front().title.isEmpty());
    EXPECT_EQ(check.K(181, 181), 32752);  // 32761, the largest in range, less 9
}
