// The checks of a counterparty line: number, name, address and invoice code,
// their order, missing fields counted, further fields ignored.

#include "CLibKOVAQEL/InterchangeFields.h"
#include "core/interchange/LawanFile.h"

#include <gtest/gtest.h>

#include <map>

namespace {

namespace lf = Core::lawanFile;
namespace p = PartnerFields;  // the fields of a counterparty line, by name

using namespace lf::msg;  // the messages, as the rules name them

// A valid line with some fields changed.
QStringList line(const std::map<p::LineField, QString> &changes = {})
{
    // Npwp, Nama, Alamat, KodeFaktur, Telepon, KodePos
    QStringList f = {QStringLiteral("123456782000000"), QStringLiteral("PT Mitra"), QStringLiteral("Jl. Sudirman 1"),
                     QStringLiteral("ABCDE-123"), QStringLiteral("021-555"), QStringLiteral("10110")};
    // The default list has exactly one value per LineField, so each field name indexes its own
    // slot.
    static_assert(p::kLineFieldCount == 6);
    // Each change replaces the value at its field's index; a field not named keeps its valid
    // default.
    for (const auto &[field, value] : changes)
        f[field] = value;
    return f;
}

// Messages come in the order of the rules whatever fields break them, and a full line never counts
// a missing field.
TEST(LawanFile, EachRuleAddsItsMessageInRuleOrder)
{
    struct Case {
        const char *what;
        QStringList fields;
        QStringList expected;
    };
    const Case cases[] = {
        {"a valid line", line(), {}},
        {"the number with its punctuation", line({{p::Npwp, "12.345.678.2-000.000"}}), {kNpwp15}},
        {"a wrong check digit", line({{p::Npwp, "123456783000000"}}), {kNpwpInvalid}},
        {"a blank before the number", line({{p::Npwp, " 123456782000000"}}), {kNpwpInvalid}},
        {"a name of 50", line({{p::Nama, QString(50, QLatin1Char('N'))}}), {}},
        {"a name of 51", line({{p::Nama, QString(51, QLatin1Char('N'))}}), {kNama50}},
        {"a name of blanks", line({{p::Nama, "   "}}), {kNama}},
        {"an address of 255", line({{p::Alamat, QString(255, QLatin1Char('A'))}}), {}},
        {"an address of 256", line({{p::Alamat, QString(256, QLatin1Char('A'))}}), {kAlamat255}},
        {"an address of blanks", line({{p::Alamat, " "}}), {kAlamat}},
        {"a blank code", line({{p::KodeFaktur, "  "}}), {kKode}},
        {"three rules broken", line({{p::Npwp, "1"}, {p::Nama, ""}, {p::KodeFaktur, "ABCDE_123"}}),
         {kNpwp15, kNama, kKodeSalah}},
        {"seven fields", line() << QStringLiteral("extra"), {}},
    };
    for (const Case &c : cases) {
        const lf::LineCheck check = lf::ValidasiBaris(c.fields);
        EXPECT_EQ(check.messages.join(';').toStdString(), c.expected.join(';').toStdString()) << c.what;
        EXPECT_EQ(check.missingFields, 0) << c.what;
    }
}

// After trimming, the code needs nine characters with a dash at the sixth; the last three need
// only read as a number, so +12 and 1,5 pass, while a blank inside, a letter, or two or four
// characters fail.
TEST(LawanFile, TheInvoiceCodeIsFiveCharactersADashAndANumber)
{
    struct Case {
        const char *code;
        bool valid;
    };
    const Case cases[] = {
        {"ABCDE-123", true}, {"12345-000", true}, {" ABCDE-123 ", true},  // trimmed
        {"ABCDE-+12", true}, {"ABCDE-1,5", true},                         // a number, not three digits
        {"ABCDE_123", false}, {"ABCDE-12A", false}, {"ABCDE-1234", false}, {"ABCDE-12", false},
        {"ABCDE- 12", false},
    };
    for (const Case &c : cases) {
        const lf::LineCheck check = lf::ValidasiBaris(
            {QStringLiteral("123456782000000"), QStringLiteral("PT"), QStringLiteral("A"), QString::fromLatin1(c.code)});
        EXPECT_EQ(check.messages, c.valid ? QStringList() : QStringList{kKodeSalah}) << c.code;
    }
}

TEST(LawanFile, MissingFieldsAreCheckedAsEmptyAndCounted)
{
    // Missing fields are checked as empty: the four checked fields each give their message and
    // count as missing.
    const lf::LineCheck empty = lf::ValidasiBaris({});
    EXPECT_EQ(empty.messages, (QStringList{kNpwp15, kNama, kAlamat, kKode}));
    EXPECT_EQ(empty.missingFields, 4);

    const lf::LineCheck two = lf::ValidasiBaris({QStringLiteral("123456782000000"), QStringLiteral("PT")});
    // Two fields present leave address and code missing, so two messages and a count of 2.
    EXPECT_EQ(two.messages, (QStringList{kAlamat, kKode}));
    EXPECT_EQ(two.missingFields, 2);

    // An empty line lacks the field of every rule and breaks each once.
    const lf::LineCheck none = lf::ValidasiBaris({});
    // Each rule covers one checked field; an empty line breaks each with the first of its
    // messages, in rule order.
    const std::vector<lf::LineRule> &rules = lf::lineRules();
    EXPECT_EQ(none.missingFields, static_cast<int>(rules.size()));
    ASSERT_EQ(none.messages.size(), static_cast<qsizetype>(rules.size()));
    for (std::size_t i = 0; i < rules.size(); ++i)
        EXPECT_EQ(none.messages[static_cast<qsizetype>(i)], *rules[i].messages.front()) << rules[i].what;

    // Telephone and postal code are not checked: four fields pass.
    const lf::LineCheck four = lf::ValidasiBaris(line().mid(0, 4));
    EXPECT_TRUE(four.messages.isEmpty());
    EXPECT_EQ(four.missingFields, 0);
}

}  // namespace
