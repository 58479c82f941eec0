// The checks of an invoice line of the interchange file: each rule's
// messages, their order, a short and an empty line, unreadable numbers and
// dates, KPS and non-KPS, corrections 0 and above.

#include "CLibKOVAQEL/InterchangeFields.h"
#include "core/interchange/ImportChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

namespace ic = Core::importChecks;
namespace f = FakturFields;  // the fields of a line, by name

using namespace ic::msg;  // the messages, as the rules name them

// March 2007, correction 0, non-KPS.
const ic::LineContext kMarch{{3, 2007}, 0, false};
// Each context differs from kMarch in one respect: a KPS taxpayer, correction 1, or no correction
// chosen (std::nullopt). The empty-correction case expects the last to be reported as a different
// correction.
const ic::LineContext kMarchKps{{3, 2007}, 0, true};
const ic::LineContext kMarchCorr1{{3, 2007}, 1, false};
const ic::LineContext kNoCorrection{{3, 2007}, std::nullopt, false};

// A standard invoice of attachment 1 that breaks no rule in March 2007.
QStringList validLine()
{
    // Sized to the full field count so every index below is in range. The PPnBM payment date stays
    // empty, which passes only because the PPnBM amount is 0; the case with an amount of 10 gets
    // kSetorPpnbm.
    QStringList line(f::kLineFieldCount);
    line[f::KodeLampiran] = QStringLiteral("1");
    line[f::KodeTransaksi] = QStringLiteral("1");
    line[f::KodeStatus] = QStringLiteral("1");
    line[f::KodeDokumen] = QStringLiteral("1");
    // The check-digit case changes one digit of this number to get kNpwp, so this value is one the
    // NPWP rule accepts as it stands.
    line[f::NpwpLawan] = QStringLiteral("123456782000000");
    line[f::NamaLawan] = QStringLiteral("PT Mitra");
    line[f::KodeCabang] = QStringLiteral("000");
    // "07" matches the 2007 tax year. The credit-note case with "06" shows that a mismatch gives
    // kDigitTahun.
    line[f::DigitTahun] = QStringLiteral("07");
    line[f::NoSeri] = QStringLiteral("00000001");
    // The invoice date lies in the chosen month and no later than the billing and PPN payment
    // dates. The cases move one of these dates to set off the month rule or a "before" rule.
    line[f::TanggalFaktur] = QStringLiteral("15/03/2007");
    line[f::MasaPajak] = QStringLiteral("3");
    line[f::TahunPajak] = QStringLiteral("2007");
    line[f::Pembetulan] = QStringLiteral("0");
    line[f::TanggalTagih] = QStringLiteral("20/03/2007");
    line[f::TanggalSetorPPN] = QStringLiteral("20/03/2007");
    line[f::TanggalSetorPPnBM] = QString();
    line[f::JumlahDPP] = QStringLiteral("1000000");
    line[f::JumlahPPN] = QStringLiteral("100000");
    line[f::JumlahPPnBM] = QStringLiteral("0");
    return line;
}

// The valid line with the fields named changed.
QStringList with(const std::map<f::LineField, QString> &changes)
{
    // Each map key is a distinct field, so the order in which the changes are applied cannot alter
    // the result.
    QStringList line = validLine();
    for (const auto &[field, value] : changes)
        line[field] = value;
    return line;
}

// context defaults to kMarch, so most cases give only the fields and the expected messages.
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
    // Walks the rules once, in order, and matches each message to the first rule at or after the
    // cursor that owns it. The cursor then moves past that rule. For {kLampiran, kStatus}, the
    // cursor passes the attachment rule and then finds kStatus further on. Reversed, kLampiran
    // would be searched only after the status rule and never found.
    const std::vector<ic::LineRule> &rules = ic::lineRules();
    std::size_t next = 0;
    for (const QString &m : messages) {
        while (next < rules.size()
               && std::none_of(rules[next].messages.begin(), rules[next].messages.end(),
                               [&m](const QString *own) { return *own == m; }))
            ++next;
        // Reaching the end means this message belongs to no rule after the previous match. Either
        // it is out of order, it is a second message of one rule, or it is no rule's message at
        // all.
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
        // Comparing the joined texts checks the messages, their count and their order in one
        // assertion.
        EXPECT_EQ(ic::joined(messages).toStdString(), ic::joined(c.expected).toStdString()) << c.what;
        // The result must also respect rule order, so a wrongly ordered expected list cannot pass
        // unnoticed.
        EXPECT_TRUE(ofTheRulesInTurn(messages)) << c.what;
    }
}

TEST(ImportChecks, AValidLineGivesNoMessage)
{
    EXPECT_TRUE(ic::ValidasiBaris(validLine(), kMarch).isEmpty());
    // Joining nothing gives the empty text, and two messages are joined with one semicolon between
    // them and none at the end.
    EXPECT_EQ(ic::joined({}), QString());
    EXPECT_EQ(ic::joined({kLampiran, kStatus}), kLampiran + QLatin1Char(';') + kStatus);
}

TEST(ImportChecks, EachRuleAddsItsMessage)
{
    // 60 letters wrapped in one blank on each side: the case for this name expects no message,
    // while 61 letters give kNama60, so the blanks outside the letters do not count toward the
    // limit.
    const QString name60 = QStringLiteral(" ") + QString(60, QLatin1Char('N')) + QStringLiteral(" ");
    const QString long31(31, QLatin1Char('R'));
    // Some cases add more than one message. An unreadable invoice date (31 February) also gives
    // the billing and PPN "before" messages. A replacement with earlier year digits adds
    // kDigitPengganti to kPengganti. A cancelled invoice (kind 4) with amounts gets kDppBatal and
    // kPpnBatal. Negative PPN or PPnBM amounts need no valid payment date.
    check({
        {"attachment 3", with({{f::KodeLampiran, "3"}}), {kLampiran}},
        {"attachment 2 leaves the part and the billing date alone",
         with({{f::KodeLampiran, "2"}, {f::KodeTransaksi, ""}, {f::TanggalTagih, "x"}}), {}},
        {"part 3 of attachment 1", with({{f::KodeTransaksi, "3"}}), {kTransaksi}},
        {"status 0", with({{f::KodeStatus, "0"}}), {kStatus}},
        {"status 10", with({{f::KodeStatus, "10"}}), {kStatus}},
        {"status 9", with({{f::KodeStatus, "9"}}), {}},
        {"a replacement", with({{f::KodeDokumen, "5"}}), {kPengganti}},
        {"kind 42", with({{f::KodeDokumen, "42"}}), {}},
        {"kind 41", with({{f::KodeDokumen, "41"}}), {kDokumen}},
        {"kind 51", with({{f::KodeDokumen, "51"}}), {kDokumen}},
        {"kind 0", with({{f::KodeDokumen, "0"}}), {kDokumen}},
        {"a wrong check digit", with({{f::NpwpLawan, "123456783000000"}}), {kNpwp}},
        {"a name of blanks", with({{f::NamaLawan, "   "}}), {kNama}},
        {"60 characters between blanks", with({{f::NamaLawan, name60}}), {}},
        {"61 characters", with({{f::NamaLawan, QString(61, QLatin1Char('N'))}}), {kNama60}},
        {"no branch code", with({{f::KodeCabang, " "}}), {kCabang}},
        {"a branch code of two", with({{f::KodeCabang, "12"}}), {kCabang3}},
        {"a credit note needs no branch code",
         with({{f::KodeDokumen, "2"}, {f::KodeCabang, ""}, {f::DigitTahun, "07"}, {f::NoSeri, "RET-1"}}), {}},
        {"kind 42 without year digits", with({{f::KodeDokumen, "42"}, {f::KodeCabang, ""}, {f::DigitTahun, ""}}),
         {kDigit}},
        {"kind 3 without year digits", with({{f::KodeDokumen, "3"}, {f::KodeCabang, ""}, {f::DigitTahun, ""},
                                             {f::NoSeri, "SSP-1"}}),
         {}},
        {"a credit note of another year", with({{f::KodeDokumen, "2"}, {f::DigitTahun, "06"}, {f::NoSeri, "RET-1"}}),
         {kDigitTahun}},
        {"kind 3 of another year", with({{f::KodeDokumen, "3"}, {f::DigitTahun, "06"}, {f::NoSeri, "SSP-1"}}), {}},
        {"year digits with a blank", with({{f::DigitTahun, "07 "}}), {kDigitTahun}},
        {"one year digit", with({{f::DigitTahun, " 7"}}), {kDigit}},
        {"a replacement of a later year", with({{f::KodeDokumen, "5"}, {f::DigitTahun, "08"}}), {kPengganti}},
        {"a replacement of an earlier year", with({{f::KodeDokumen, "5"}, {f::DigitTahun, "06"}}),
         {kPengganti, kDigitPengganti}},
        {"a serial of 7", with({{f::NoSeri, "1234567"}}), {kSeri8}},
        {"a serial of 9", with({{f::NoSeri, "123456789"}}), {kSeri8}},
        {"a serial of 8 with blanks", with({{f::NoSeri, "  1 2 3 "}}), {}},
        {"a credit note of blanks", with({{f::KodeDokumen, "2"}, {f::NoSeri, "   "}}), {kReturKosong}},
        {"a credit note of 31", with({{f::KodeDokumen, "2"}, {f::NoSeri, long31}}), {kRetur30}},
        {"kind 3 of 31", with({{f::KodeDokumen, "3"}, {f::NoSeri, long31}}), {kSeriKhusus}},
        {"kind 42 of 31", with({{f::KodeDokumen, "42"}, {f::NoSeri, long31}}), {kSeri42}},
        {"no date", with({{f::TanggalFaktur, "31/02/2007"}}), {kTglFaktur, kTagihSebelum, kSetorPpnSebelum}},
        {"a month of 13", with({{f::MasaPajak, "13"}}), {kMasa}},
        {"a month of letters", with({{f::MasaPajak, "x"}}), {kMasa}},
        {"a month with decimals", with({{f::MasaPajak, "3,4"}}), {kMasa}},
        {"another month", with({{f::MasaPajak, "4"}}), {kMasaBeda}},
        {"a year of two digits", with({{f::TahunPajak, "07"}}), {kTahun4}},
        {"a year of letters", with({{f::TahunPajak, "abcd"}}), {kTahunNumerik}},
        {"a year with grouping", with({{f::TahunPajak, "2.007"}}), {kTahunNumerik}},
        {"another year", with({{f::TahunPajak, "2008"}}), {kTahunBeda}},
        {"a correction of three digits", with({{f::Pembetulan, "003"}}), {kPemb2}},
        {"another correction", with({{f::Pembetulan, "1"}}), {kPembBeda}},
        {"a correction of letters", with({{f::Pembetulan, "x"}}), {kPembNumerik}},
        {"correction 01 of correction 1", with({{f::Pembetulan, "01"}}), {}, kMarchCorr1},
        {"correction 0 of correction 1", with({{f::Pembetulan, "0"}}), {kPembBeda}, kMarchCorr1},
        {"an empty correction box", validLine(), {kPembBeda}, kNoCorrection},
        {"billed the day before", with({{f::TanggalTagih, "14/03/2007"}}), {kTagihSebelum}},
        {"billed the same day", with({{f::TanggalTagih, "15/03/2007"}}), {}},
        {"billed on no date", with({{f::TanggalTagih, "xx"}}), {kTagih}},
        {"not billed", with({{f::TanggalTagih, ""}}), {}},
        {"grouped and decimal amounts", with({{f::JumlahDPP, "1.000.000"}, {f::JumlahPPN, "-1.000,50"},
                                              {f::JumlahPPnBM, "+0,0"}}),
         {}},
        {"an amount with a point for decimals", with({{f::JumlahDPP, "12.34"}}), {kDppNumerik}},
        {"an amount in brackets", with({{f::JumlahDPP, "(100)"}}), {kDppNumerik}},
        {"an amount with a blank", with({{f::JumlahDPP, " 100"}}), {kDppNumerik}},
        {"no PPN and no payment date", with({{f::JumlahPPN, "0"}, {f::TanggalSetorPPN, "xx"}}), {}},
        {"PPN paid on no date", with({{f::TanggalSetorPPN, "xx"}}), {kSetorPpn}},
        {"PPN paid before", with({{f::TanggalSetorPPN, "14/03/2007"}}), {kSetorPpnSebelum}},
        {"PPN of letters", with({{f::JumlahPPN, "abc"}}), {kPpnNumerik}},
        {"PPnBM paid on no date", with({{f::JumlahPPnBM, "10"}}), {kSetorPpnbm}},
        {"PPnBM paid before", with({{f::JumlahPPnBM, "10"}, {f::TanggalSetorPPnBM, "14/03/2007"}}),
         {kSetorPpnbmSebelum}},
        {"PPnBM of letters", with({{f::JumlahPPnBM, "abc"}}), {kPpnbmNumerik}},
        // A credit note's negative amounts carry no payment date, as the entry stores them.
        {"a negative PPN and PPnBM paid on no date",
         with({{f::JumlahPPN, "-100"}, {f::JumlahPPnBM, "-1.000,50"}, {f::TanggalSetorPPN, ""},
               {f::TanggalSetorPPnBM, "xx"}}),
         {}},
        {"a negative PPN paid before the invoice", with({{f::JumlahPPN, "-100"}, {f::TanggalSetorPPN, "14/03/2007"}}),
         {}},
        {"a cancelled invoice with amounts", with({{f::KodeDokumen, "4"}, {f::TanggalSetorPPN, "xx"}}),
         {kDppBatal, kPpnBatal}},
        {"a cancelled invoice without amounts", with({{f::KodeDokumen, "4"}, {f::JumlahDPP, "0"}, {f::JumlahPPN, "0"}}),
         {}},
        {"two rules in rule order", with({{f::KodeStatus, "0"}, {f::KodeLampiran, "3"}}), {kLampiran, kStatus}},
    });
}

TEST(ImportChecks, TheInvoiceMonthAgainstTheChosenOneByKindAndTaxpayer)
{
    // The billing and PPN payment dates are moved to 5 April, which is never before any invoice
    // date tried here. This keeps the "before" rules quiet, so only the month rule reacts.
    const auto dated = [](const char *date, const char *kind = "1") {
        return with({{f::KodeDokumen, kind}, {f::TanggalFaktur, date}, {f::TanggalTagih, "05/04/2007"},
                     {f::TanggalSetorPPN, "05/04/2007"}});
    };
    // February passes only for a KPS taxpayer, while April fails for both. A replacement (kind 5)
    // dated April gets kPengganti alone, but one dated February also gets kTglMasa.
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
    // Dropping the last field, the PPnBM amount, gives kPpnbmBatal, while a twentieth field is
    // ignored.
    QStringList eighteen = validLine();
    eighteen.removeLast();
    QStringList twenty = validLine();
    twenty << QStringLiteral("extra");
    // Five fields keep the attachment, part, status, kind and partner NPWP, so only rules on the
    // later fields report; their messages still come in rule order.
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
    // In an empty line every rule fails, each with exactly one message, so the count equals the
    // number of rules.
    const QStringList messages = ic::ValidasiBaris({}, kMarch);
    EXPECT_EQ(messages.size(), static_cast<qsizetype>(ic::lineRules().size()));
    EXPECT_TRUE(ofTheRulesInTurn(messages));
}

TEST(ImportChecks, EveryMessageBelongsToOneRule)
{
    // No message text may appear twice, whether across rules or within one rule; ofTheRulesInTurn
    // relies on this to tie each message to a single rule.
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
    // A sign is not accepted, so "+1" is not read as attachment 1 and gets kLampiran.
    check({
        // Every test of the kind is met: the replacement message, the
        // kind-3 serial, the cancelled amounts zero or not.
        {"kind of letters", with({{f::KodeDokumen, "x"}}), {kPengganti, kDppBatal, kPpnBatal, kPpnbmBatal}},
        {"kind with decimals", with({{f::KodeDokumen, "3,4"}}), {kPengganti, kDppBatal, kPpnBatal, kPpnbmBatal}},
        {"kind with a year-digit mismatch", with({{f::KodeDokumen, "x"}, {f::DigitTahun, "06"}}),
         {kPengganti, kDigitTahun, kDppBatal, kPpnBatal, kPpnbmBatal}},
        // An unreadable attachment is taken as attachment 1.
        {"attachment of letters", with({{f::KodeLampiran, "x"}, {f::KodeTransaksi, ""}, {f::TanggalTagih, "xx"}}),
         {kLampiran, kTransaksi, kTagih}},
        {"attachment 1 with a sign", with({{f::KodeLampiran, "+1"}}), {kLampiran}},
    });
}

TEST(ImportChecks, NumbersFollowOneGrammar)
{
    // wholeNumber accepts leading zeros ("0042" gives 42) but rejects a sign, a blank, grouping or
    // decimal marks, and the empty text.
    EXPECT_EQ(ic::wholeNumber(QStringLiteral("0042")), 42.0);
    for (const char *t : {"", "+1", "-1", " 1", "1 ", "1,0", "1.000", "x"})
        EXPECT_FALSE(ic::wholeNumber(QString::fromLatin1(t))) << t;
    struct Amount {
        const char *text;
        std::optional<double> value;
    };
    // amount groups thousands with dots in threes and uses a comma for decimals, after an optional
    // sign. "-1.234" gives -1234 and "+1.234.567,25" gives 1234567.25, while "123.456" is 123456,
    // not a fraction. Cases fail if more than three digits stand before a dot ("1234.567"), if a
    // group has other than three digits ("1.23"), if a side of the comma is empty, or if there is
    // an exponent or a doubled sign.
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
