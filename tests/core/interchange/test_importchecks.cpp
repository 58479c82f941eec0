// The checks of an invoice line of the interchange file: each rule's
// messages, their order, a short and an empty line, unreadable numbers and
// dates, KPS and non-KPS, corrections 0 and above.

#include "core/interchange/ImportChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

namespace ic = Core::importChecks;

using namespace ic::msg;  // the messages, as the rules name them

// March 2007, correction 0, non-KPS.
const ic::LineContext kMarch{3, 2007, 0, false};
const ic::LineContext kMarchKps{3, 2007, 0, true};
const ic::LineContext kMarchCorr1{3, 2007, 1, false};
const ic::LineContext kNoCorrection{3, 2007, std::nullopt, false};

// A standard invoice of attachment 1 that breaks no rule in March 2007.
QStringList validLine()
{
    return {"1", "1", "1", "1", "123456782000000", "PT Mitra", "000", "07", "00000001", "15/03/2007", "3", "2007",
            "0", "20/03/2007", "20/03/2007", "", "1000000", "100000", "0"};
}

QStringList with(const std::map<int, QString> &changes)
{
    QStringList f = validLine();
    for (const auto &[i, v] : changes)
        f[i] = v;
    return f;
}

struct Case {
    const char *what;
    QStringList fields;
    QStringList expected;
    ic::LineContext context = kMarch;
};

// Whether `messages` are each of another rule, in the rules' order: every
// rule adds one message at most, one of its own.
bool ofTheRulesInTurn(const QStringList &messages)
{
    const std::vector<ic::LineRule> &rules = ic::lineRules();
    std::size_t next = 0;
    for (const QString &m : messages) {
        while (next < rules.size()
               && std::none_of(rules[next].messages.begin(), rules[next].messages.end(),
                               [&m](const QString *own) { return *own == m; }))
            ++next;
        if (next == rules.size())
            return false;
        ++next;
    }
    return true;
}

void check(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        const QStringList messages = ic::ValidasiBaris(c.fields, c.context);
        EXPECT_EQ(ic::joined(messages).toStdString(), ic::joined(c.expected).toStdString()) << c.what;
        EXPECT_TRUE(ofTheRulesInTurn(messages)) << c.what;
    }
}

TEST(ImportChecks, AValidLineGivesNoMessage)
{
    EXPECT_TRUE(ic::ValidasiBaris(validLine(), kMarch).isEmpty());
    EXPECT_EQ(ic::joined({}), QString());
    EXPECT_EQ(ic::joined({kLampiran, kStatus}), kLampiran + QLatin1Char(';') + kStatus);
}

TEST(ImportChecks, EachRuleAddsItsMessage)
{
    const QString name60 = QStringLiteral(" ") + QString(60, QLatin1Char('N')) + QStringLiteral(" ");
    const QString long31(31, QLatin1Char('R'));
    check({
        {"attachment 3", with({{0, "3"}}), {kLampiran}},
        {"attachment 2 leaves the part and the billing date alone", with({{0, "2"}, {1, ""}, {13, "x"}}), {}},
        {"part 3 of attachment 1", with({{1, "3"}}), {kTransaksi}},
        {"status 0", with({{2, "0"}}), {kStatus}},
        {"status 10", with({{2, "10"}}), {kStatus}},
        {"status 9", with({{2, "9"}}), {}},
        {"a replacement", with({{3, "5"}}), {kPengganti}},
        {"kind 42", with({{3, "42"}}), {}},
        {"kind 41", with({{3, "41"}}), {kDokumen}},
        {"kind 51", with({{3, "51"}}), {kDokumen}},
        {"kind 0", with({{3, "0"}}), {kDokumen}},
        {"a wrong check digit", with({{4, "123456783000000"}}), {kNpwp}},
        {"a name of blanks", with({{5, "   "}}), {kNama}},
        {"60 characters between blanks", with({{5, name60}}), {}},
        {"61 characters", with({{5, QString(61, QLatin1Char('N'))}}), {kNama60}},
        {"no branch code", with({{6, " "}}), {kCabang}},
        {"a branch code of two", with({{6, "12"}}), {kCabang3}},
        {"a credit note needs no branch code",
         with({{3, "2"}, {6, ""}, {7, "07"}, {8, "RET-1"}}), {}},
        {"kind 42 without year digits", with({{3, "42"}, {6, ""}, {7, ""}}), {kDigit}},
        {"kind 3 without year digits", with({{3, "3"}, {6, ""}, {7, ""}, {8, "SSP-1"}}), {}},
        {"a credit note of another year", with({{3, "2"}, {7, "06"}, {8, "RET-1"}}), {kDigitTahun}},
        {"kind 3 of another year", with({{3, "3"}, {7, "06"}, {8, "SSP-1"}}), {}},
        {"year digits with a blank", with({{7, "07 "}}), {kDigitTahun}},
        {"one year digit", with({{7, " 7"}}), {kDigit}},
        {"a replacement of a later year", with({{3, "5"}, {7, "08"}}), {kPengganti}},
        {"a replacement of an earlier year", with({{3, "5"}, {7, "06"}}), {kPengganti, kDigitPengganti}},
        {"a serial of 7", with({{8, "1234567"}}), {kSeri8}},
        {"a serial of 9", with({{8, "123456789"}}), {kSeri8}},
        {"a serial of 8 with blanks", with({{8, "  1 2 3 "}}), {}},
        {"a credit note of blanks", with({{3, "2"}, {8, "   "}}), {kReturKosong}},
        {"a credit note of 31", with({{3, "2"}, {8, long31}}), {kRetur30}},
        {"kind 3 of 31", with({{3, "3"}, {8, long31}}), {kSeriKhusus}},
        {"kind 42 of 31", with({{3, "42"}, {8, long31}}), {kSeri42}},
        {"no date", with({{9, "31/02/2007"}}), {kTglFaktur, kTagihSebelum, kSetorPpnSebelum}},
        {"a month of 13", with({{10, "13"}}), {kMasa}},
        {"a month of letters", with({{10, "x"}}), {kMasa}},
        {"a month with decimals", with({{10, "3,4"}}), {kMasa}},
        {"another month", with({{10, "4"}}), {kMasaBeda}},
        {"a year of two digits", with({{11, "07"}}), {kTahun4}},
        {"a year of letters", with({{11, "abcd"}}), {kTahunNumerik}},
        {"a year with grouping", with({{11, "2.007"}}), {kTahunNumerik}},
        {"another year", with({{11, "2008"}}), {kTahunBeda}},
        {"a correction of three digits", with({{12, "003"}}), {kPemb2}},
        {"another correction", with({{12, "1"}}), {kPembBeda}},
        {"a correction of letters", with({{12, "x"}}), {kPembNumerik}},
        {"correction 01 of correction 1", with({{12, "01"}}), {}, kMarchCorr1},
        {"correction 0 of correction 1", with({{12, "0"}}), {kPembBeda}, kMarchCorr1},
        {"an empty correction box", validLine(), {kPembBeda}, kNoCorrection},
        {"billed the day before", with({{13, "14/03/2007"}}), {kTagihSebelum}},
        {"billed the same day", with({{13, "15/03/2007"}}), {}},
        {"billed on no date", with({{13, "xx"}}), {kTagih}},
        {"not billed", with({{13, ""}}), {}},
        {"grouped and decimal amounts", with({{16, "1.000.000"}, {17, "-1.000,50"}, {18, "+0,0"}}), {}},
        {"an amount with a point for decimals", with({{16, "12.34"}}), {kDppNumerik}},
        {"an amount in brackets", with({{16, "(100)"}}), {kDppNumerik}},
        {"an amount with a blank", with({{16, " 100"}}), {kDppNumerik}},
        {"no PPN and no payment date", with({{17, "0"}, {14, "xx"}}), {}},
        {"PPN paid on no date", with({{14, "xx"}}), {kSetorPpn}},
        {"PPN paid before", with({{14, "14/03/2007"}}), {kSetorPpnSebelum}},
        {"PPN of letters", with({{17, "abc"}}), {kPpnNumerik}},
        {"PPnBM paid on no date", with({{18, "10"}}), {kSetorPpnbm}},
        {"PPnBM paid before", with({{18, "10"}, {15, "14/03/2007"}}), {kSetorPpnbmSebelum}},
        {"PPnBM of letters", with({{18, "abc"}}), {kPpnbmNumerik}},
        // A credit note's negative amounts carry no payment date, as the entry stores them.
        {"a negative PPN and PPnBM paid on no date", with({{17, "-100"}, {18, "-1.000,50"}, {14, ""}, {15, "xx"}}),
         {}},
        {"a negative PPN paid before the invoice", with({{17, "-100"}, {14, "14/03/2007"}}), {}},
        {"a cancelled invoice with amounts", with({{3, "4"}, {14, "xx"}}), {kDppBatal, kPpnBatal}},
        {"a cancelled invoice without amounts", with({{3, "4"}, {16, "0"}, {17, "0"}}), {}},
        {"two rules in rule order", with({{2, "0"}, {0, "3"}}), {kLampiran, kStatus}},
    });
}

TEST(ImportChecks, TheInvoiceMonthAgainstTheChosenOneByKindAndTaxpayer)
{
    const auto dated = [](const char *date, const char *kind = "1") {
        return with({{3, kind}, {9, date}, {13, "05/04/2007"}, {14, "05/04/2007"}});
    };
    check({
        {"February, non-KPS", dated("28/02/2007"), {kTglMasa}},
        {"February, KPS", dated("28/02/2007"), {}, kMarchKps},
        {"April, non-KPS", dated("01/04/2007"), {kTglMasa}},
        {"April, KPS", dated("01/04/2007"), {kTglMasa}, kMarchKps},
        {"a replacement of April", dated("01/04/2007", "5"), {kPengganti}},
        {"a replacement of February", dated("28/02/2007", "5"), {kPengganti, kTglMasa}},
        {"March of another year", dated("15/03/2006"), {kTglMasa}},
    });
}

TEST(ImportChecks, ShortAndLongLines)
{
    QStringList eighteen = validLine();
    eighteen.removeLast();
    QStringList twenty = validLine();
    twenty << QStringLiteral("extra");
    const QStringList five = validLine().mid(0, 5);
    check({
        {"18 fields", eighteen, {kPpnbmBatal}},
        {"20 fields", twenty, {}},
        {"5 fields", five,
         {kNama, kCabang, kDigit, kSeri8, kTglFaktur, kMasa, kTahun4, kPemb2, kTagih, kDppBatal, kPpnBatal,
          kPpnbmBatal}},
        {"an empty line", {},
         {kLampiran, kTransaksi, kStatus, kPengganti, kNpwp, kNama, kCabang, kDigit, kSeriKhusus, kTglFaktur, kMasa,
          kTahun4, kPemb2, kTagih, kDppBatal, kPpnBatal, kPpnbmBatal}},
    });
}

TEST(ImportChecks, AnEmptyLineBreaksEveryRuleOnce)
{
    const QStringList messages = ic::ValidasiBaris({}, kMarch);
    EXPECT_EQ(messages.size(), static_cast<qsizetype>(ic::lineRules().size()));
    EXPECT_TRUE(ofTheRulesInTurn(messages));
}

TEST(ImportChecks, EveryMessageBelongsToOneRule)
{
    QStringList seen;
    for (const ic::LineRule &rule : ic::lineRules()) {
        for (const QString *m : rule.messages) {
            EXPECT_FALSE(seen.contains(*m)) << rule.what << ": " << m->toStdString();
            seen << *m;
        }
    }
}

TEST(ImportChecks, UnreadableKindsAndAttachmentsMeetTheirTests)
{
    check({
        // Every test of the kind is met: the replacement message, the
        // kind-3 serial, the cancelled amounts zero or not.
        {"kind of letters", with({{3, "x"}}), {kPengganti, kDppBatal, kPpnBatal, kPpnbmBatal}},
        {"kind with decimals", with({{3, "3,4"}}), {kPengganti, kDppBatal, kPpnBatal, kPpnbmBatal}},
        {"kind with a year-digit mismatch", with({{3, "x"}, {7, "06"}}),
         {kPengganti, kDigitTahun, kDppBatal, kPpnBatal, kPpnbmBatal}},
        // An unreadable attachment is taken as attachment 1.
        {"attachment of letters", with({{0, "x"}, {1, ""}, {13, "xx"}}), {kLampiran, kTransaksi, kTagih}},
        {"attachment 1 with a sign", with({{0, "+1"}}), {kLampiran}},
    });
}

TEST(ImportChecks, NumbersFollowOneGrammar)
{
    EXPECT_EQ(ic::wholeNumber(QStringLiteral("0042")), 42.0);
    for (const char *t : {"", "+1", "-1", " 1", "1 ", "1,0", "1.000", "x"})
        EXPECT_FALSE(ic::wholeNumber(QString::fromLatin1(t))) << t;
    struct Amount {
        const char *text;
        std::optional<double> value;
    };
    const Amount amounts[] = {
        {"1234", 1234},       {"-1.234", -1234}, {"+1.234.567,25", 1234567.25}, {"0,5", 0.5},
        {"123.456", 123456},  {"1234.567", {}},  {"1.23", {}},                  {"1.", {}},
        {",5", {}},           {"1,", {}},        {"-", {}},                     {"1,2,3", {}},
        {"1.234,5.6", {}},    {"", {}},          {"1e5", {}},                   {"--1", {}},
    };
    for (const Amount &a : amounts)
        EXPECT_EQ(ic::amount(QString::fromLatin1(a.text)), a.value) << a.text;
}

}  // namespace
