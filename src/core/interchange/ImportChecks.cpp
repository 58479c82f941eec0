/*
 * Checks one split line of an invoice interchange file against the import's rules and returns the
 * message of each rule the line breaks, in rule order. Line wraps the fields once and reads the
 * document kind, the attachment and the invoice date up front, so every rule tests them the same
 * way. kRules lists the rules in the order ValidasiBaris runs them; each returns one of its listed
 * messages or nullptr. Numbers are read by wholeNumber or amount according to the field table's
 * kind, so a rule can tell an absent field from one that is not a number.
 */
#include "core/interchange/ImportChecks.h"

#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "core/Rules.h"
#include "core/interchange/FakturFile.h"

#include <cmath>

namespace Core::importChecks {

using namespace Core::fakturFile;
using namespace FakturFields;
using namespace msg;
using Platform::trimBlanks;

namespace {

// A numeric field as a rule reads it: absent (the line is too short), not
// readable as a number, or its value.
struct Num {
    // False when the line has too few fields to reach this one; value is then empty as well.
    bool present = false;
    std::optional<double> value;
    // The rule's numeric test: met also when the field is absent.
    bool numericTest() const { return !present || value.has_value(); }
};

}  // namespace

// A read-only view of one line's fields. It holds a reference to the list, so it must not outlive
// the fields it was built from, as in ValidasiBaris, where it is local.
class Line {
public:
    explicit Line(const QStringList &fields) : f_(fields)
    {
        kind_ = number(KodeDokumen).value;
        lamp_ = number(KodeLampiran).value;
        // The date is parsed only after IsValidDate accepts it, so invoiceDate_ stays empty for a
        // field that is absent or not a valid date.
        if (has(TanggalFaktur) && Core::IsValidDate(f_[TanggalFaktur]))
            invoiceDate_ = Platform::Regional::parseDate(f_[TanggalFaktur]);
    }

    bool has(LineField i) const { return i < f_.size(); }
    // The field's text; an absent one reads as empty, which is what a rule
    // whose test it fails goes on with.
    QString text(LineField i) const { return has(i) ? f_[i] : QString(); }
    // A whole-number field or an amount, read as the field table writes it.
    Num number(LineField i) const
    {
        if (!has(i))
            return {};
        // A present field always yields present = true; value stays empty when the text does not
        // parse.
        return {true, kLineFields[i].kind == Kind::Amount ? amount(f_[i]) : wholeNumber(f_[i])};
    }

    // Tests of the document kind; both are met when it cannot be read.
    bool kindIs(int k) const { return !kind_ || *kind_ == k; }
    // With an unreadable kind both kindIs and kindIsNot are true, so a rule built on either lets
    // such a line through.
    bool kindIsNot(int k) const { return !kind_ || *kind_ != k; }
    bool kindReadable() const { return kind_.has_value(); }
    // An unreadable attachment counts as attachment 1.
    bool lampIs1() const { return !lamp_ || *lamp_ == 1; }
    const std::optional<double> &lamp() const { return lamp_; }
    const std::optional<double> &kind() const { return kind_; }

    // The test "lies before the invoice date" of a date field that is valid:
    // met when the invoice date cannot be read.
    bool beforeInvoice(const QString &date) const
    {
        const std::optional<QDate> d = Platform::Regional::parseDate(date);
        // daysTo is negative when the date lies before the invoice date: invoice on the 10th, date
        // on the 9th gives -1, so the test is met.
        return !invoiceDate_ || !d || invoiceDate_->daysTo(*d) < 0;
    }
    const std::optional<QDate> &invoiceDate() const { return invoiceDate_; }

private:
    const QStringList &f_;
    std::optional<double> kind_;
    std::optional<double> lamp_;
    std::optional<QDate> invoiceDate_;
};

namespace {

// False when the value is unreadable, so an unreadable attachment breaks the attachment rule.
bool isOneOf(const std::optional<double> &v, double a, double b) { return v && (*v == a || *v == b); }

// The test "kind 4 and the amount not 0" of a numeric or absent amount: met
// also when the kind or the amount cannot be read.
bool cancelledWithAmount(const Line &l, const Num &n)
{
    // An absent amount meets this test too, because Num leaves value empty for an absent field
    // even though it passes numericTest.
    return !n.value || !l.kindReadable() || (*l.kind() == 4 && *n.value != 0);
}

// What the rule of an amount of tax and the date it was paid in tells.
struct TaxMessages {
    const QString *notNumeric;
    const QString *cancelled;
    const QString *invalidDate;
    const QString *beforeInvoice;
};

// The rules of PPN and PPnBM: an amount of tax and the date it was paid in.
const QString *taxAndPayment(const Line &l, LineField amountField, LineField dateField, const TaxMessages &m)
{
    const Num n = l.number(amountField);
    if (!n.numericTest())
        return m.notNumeric;
    if (cancelledWithAmount(l, n))
        return m.cancelled;
    // Dereferencing is sound here because cancelledWithAmount has already returned for an empty
    // value.
    if (*n.value <= 0)
        return nullptr;  // nothing paid in (a credit note's amount is below 0): the date is not looked at
    // The payment date is required only once some tax has been paid in.
    if (!l.has(dateField) || !Core::IsValidDate(l.text(dateField)))
        return m.invalidDate;
    if (l.beforeInvoice(l.text(dateField)))
        return m.beforeInvoice;
    return nullptr;
}

const TaxMessages kPpn{&kPpnNumerik, &kPpnBatal, &kSetorPpn, &kSetorPpnSebelum};
const TaxMessages kPpnbm{&kPpnbmNumerik, &kPpnbmBatal, &kSetorPpnbm, &kSetorPpnbmSebelum};

const std::vector<LineRule> kRules = {
    {"attachment", {&kLampiran},
     [](const Line &l, const LineContext &) { return isOneOf(l.lamp(), 1, 2) ? nullptr : &kLampiran; }},
    {"the part of attachment 1", {&kTransaksi},
     [](const Line &l, const LineContext &) {
         // The transaction code is tested only for attachment 1, or when the attachment cannot be
         // read.
         return l.lampIs1() && !isOneOf(l.number(KodeTransaksi).value, 1, 2) ? &kTransaksi : nullptr;
     }},
    {"status", {&kStatus},
     [](const Line &l, const LineContext &) {
         const std::optional<double> status = l.number(KodeStatus).value;
         // A status that is unreadable or outside 1 to 9 breaks the rule.
         return !status || *status < 1 || *status > 9 ? &kStatus : nullptr;
     }},
    // 42 passes, a replacement is refused.
    {"document kind", {&kPengganti, &kDokumen},
     [](const Line &l, const LineContext &) -> const QString * {
         const std::optional<double> &kind = l.kind();
         if (kind && *kind >= 1 && *kind <= 4)
             return nullptr;
         // An unreadable kind stops here, since kindIs(5) is true for it, so the dereference below
         // only ever sees a readable kind.
         if (l.kindIs(5))
             return &kPengganti;
         return *kind != 42 ? &kDokumen : nullptr;
     }},
    {"counterparty's number", {&kNpwp},
     [](const Line &l, const LineContext &) {
         return !l.has(NpwpLawan) || !Core::IsValidNPWP(l.text(NpwpLawan)) ? &kNpwp : nullptr;
     }},
    {"counterparty's name", {&kNama, &kNama60},
     [](const Line &l, const LineContext &) -> const QString * {
         const QString name = trimBlanks(l.text(NamaLawan));
         if (name.isEmpty())
             return &kNama;
         // The limit of 60 applies to the trimmed name, so surrounding blanks are not counted.
         return name.size() > 60 ? &kNama60 : nullptr;
     }},
    // Of the standard and the cancelled invoice.
    {"branch code", {&kCabang, &kCabang3},
     [](const Line &l, const LineContext &) -> const QString * {
         // The rule is skipped only when the kind is readable and is neither 1 nor 4.
         if (!l.kindIs(1) && !l.kindIs(4))
             return nullptr;
         const QString branch = trimBlanks(l.text(KodeCabang));
         if (branch.isEmpty())
             return &kCabang;
         return branch.size() != 3 ? &kCabang3 : nullptr;
     }},
    {"the year digits against the chosen year", {&kDigit, &kDigitTahun, &kDigitPengganti},
     [](const Line &l, const LineContext &c) -> const QString * {
         // The last two digits of the chosen year: 2023 gives "23".
         const QString y = QString::number(c.taxMonth.year).mid(2, 2);
         const QString digits = l.text(DigitTahun);
         if (!l.has(DigitTahun) || trimBlanks(digits).size() != 2)
             return l.kindIsNot(3) && l.kindIsNot(2) ? &kDigit : nullptr;
         if (digits == y || !l.kindIsNot(3))
             return nullptr;
         if (l.kindIsNot(5))
             return &kDigitTahun;
         // Kind 5 is refused only for digits that sort before the chosen year's, compared as text:
         // "22" against "23" is refused, "24" passes. The digits are compared untrimmed.
         return digits < y ? &kDigitPengganti : nullptr;
     }},
    {"the serial or the free number, by kind", {&kSeriKhusus, &kSeri42, &kRetur30, &kReturKosong, &kSeri8},
     [](const Line &l, const LineContext &) -> const QString * {
         const std::optional<double> &kind = l.kind();
         const QString serial = l.text(NoSeri);
         const bool serialAbsent = !l.has(NoSeri);
         // kindIs(3) also catches an unreadable kind, so the later dereferences of kind only see a
         // readable value.
         if (l.kindIs(3))
             return serialAbsent || serial.size() > 30 ? &kSeriKhusus : nullptr;
         if (*kind == 42)
             return serial.size() > 30 || serialAbsent ? &kSeri42 : nullptr;
         if (*kind == 2) {
             if (serialAbsent || serial.size() > 30)
                 return &kRetur30;
             return trimBlanks(serial).isEmpty() ? &kReturKosong : nullptr;
         }
         return serialAbsent || serial.size() != 8 ? &kSeri8 : nullptr;
     }},
    {"the invoice date against the chosen month", {&kTglFaktur, &kTglMasa},
     [](const Line &l, const LineContext &c) -> const QString * {
         const std::optional<QDate> &date = l.invoiceDate();
         if (!date)
             return &kTglFaktur;
         const std::optional<double> &kind = l.kind();
         const int m = 12 * (date->year() - c.taxMonth.year) + (date->month() - c.taxMonth.month);
         // Unreadable kind, or kind other than 5 without c.kps: only the chosen month passes. With
         // c.kps and a kind other than 5, a later month is refused. Kind 5 refuses an earlier
         // month. Example: chosen month March 2023, invoice in January 2023, so m = 0 + (1 - 3) =
         // -2.
         const bool late = !kind || (*kind != 5 && !c.kps) ? m != 0 : *kind != 5 ? m > 0 : m < 0;
         return late ? &kTglMasa : nullptr;
     }},
    {"month", {&kMasa, &kMasaBeda},
     [](const Line &l, const LineContext &c) -> const QString * {
         const Num month = l.number(MasaPajak);
         if (!month.value || *month.value < 1 || *month.value > 12)
             return &kMasa;
         // The month is compared as read, so "03" and "3" both match March.
         return *month.value != c.taxMonth.month ? &kMasaBeda : nullptr;
     }},
    {"year", {&kTahunNumerik, &kTahun4, &kTahunBeda},
     [](const Line &l, const LineContext &c) -> const QString * {
         const Num year = l.number(TahunPajak);
         if (!year.numericTest())
             return &kTahunNumerik;
         // The four characters are counted on the untrimmed text, and an absent year fails here
         // after passing the numeric test.
         if (!year.present || l.text(TahunPajak).size() != 4)
             return &kTahun4;
         return *year.value != c.taxMonth.year ? &kTahunBeda : nullptr;
     }},
    {"correction", {&kPembNumerik, &kPemb2, &kPembBeda},
     [](const Line &l, const LineContext &c) -> const QString * {
         const Num corr = l.number(Pembetulan);
         if (!corr.numericTest())
             return &kPembNumerik;
         if (!corr.present || l.text(Pembetulan).size() > 2)
             return &kPemb2;
         // Without a correction in the context, every line breaks this rule.
         return !c.correction || *corr.value != *c.correction ? &kPembBeda : nullptr;
     }},
    {"the billing date of attachment 1", {&kTagih, &kTagihSebelum},
     [](const Line &l, const LineContext &) -> const QString * {
         // The date is required when the field is absent or the attachment cannot be read. It is
         // also required when the date is not blank and the attachment is 1. A blank date, or any
         // date on attachment 2, is skipped.
         const bool billed = !l.has(TanggalTagih) || !l.lamp() ||
                             (!trimBlanks(l.text(TanggalTagih)).isEmpty() && *l.lamp() == 1);
         if (!billed)
             return nullptr;
         if (!l.has(TanggalTagih) || !Core::IsValidDate(l.text(TanggalTagih)))
             return &kTagih;
         return l.beforeInvoice(l.text(TanggalTagih)) ? &kTagihSebelum : nullptr;
     }},
    // A cancelled invoice carries no amount.
    {"DPP", {&kDppNumerik, &kDppBatal},
     [](const Line &l, const LineContext &) -> const QString * {
         const Num dpp = l.number(JumlahDPP);
         if (!dpp.numericTest())
             return &kDppNumerik;
         return cancelledWithAmount(l, dpp) ? &kDppBatal : nullptr;
     }},
    {"PPN and its payment date", {kPpn.notNumeric, kPpn.cancelled, kPpn.invalidDate, kPpn.beforeInvoice},
     [](const Line &l, const LineContext &) { return taxAndPayment(l, JumlahPPN, TanggalSetorPPN, kPpn); }},
    {"PPnBM and its payment date",
     {kPpnbm.notNumeric, kPpnbm.cancelled, kPpnbm.invalidDate, kPpnbm.beforeInvoice},
     [](const Line &l, const LineContext &) { return taxAndPayment(l, JumlahPPnBM, TanggalSetorPPnBM, kPpnbm); }},
};

}  // namespace

std::optional<double> wholeNumber(const QString &text)
{
    if (!Platform::isDigits(text))
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> amount(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // An optional leading sign; the value's sign is applied at the end from the text's first
    // character.
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    const qsizetype start = i;
    QString plain;
    while (i < n && Platform::isDigit(text[i]))
        plain += text[i++];
    const qsizetype firstGroup = i - start;
    if (firstGroup == 0)
        return std::nullopt;
    if (i < n && text[i] == Platform::Regional::kThousands) {
        // With group separators the first group holds 1 to 3 digits, and every further group
        // exactly 3.
        if (firstGroup > 3)
            return std::nullopt;
        while (i < n && text[i] == Platform::Regional::kThousands) {
            ++i;
            // The separators are dropped: "1", separator, "234", decimal mark, "5" becomes plain
            // "1234.5".
            for (int k = 0; k < 3; ++k, ++i) {
                if (i >= n || !Platform::isDigit(text[i]))
                    return std::nullopt;
                plain += text[i];
            }
        }
    }
    if (i < n && text[i] == Platform::Regional::kDecimal) {
        ++i;
        plain += QLatin1Char('.');
        const qsizetype decimals = i;
        while (i < n && Platform::isDigit(text[i]))
            plain += text[i++];
        // A decimal mark must be followed by at least one digit.
        if (i == decimals)
            return std::nullopt;
    }
    // Any character left unread makes the whole text unreadable.
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return text.startsWith(QLatin1Char('-')) ? -v : v;
}

QString joined(const QStringList &messages) { return messages.join(QLatin1Char(';')); }

// The same table ValidasiBaris runs, in the same order.
const std::vector<LineRule> &lineRules() { return kRules; }

QStringList ValidasiBaris(const QStringList &fields, const LineContext &context)
{
    const Line l(fields);
    QStringList out;
    for (const LineRule &rule : kRules) {
        // Each rule contributes at most one message, so a line yields at most one message per
        // rule.
        if (const QString *message = rule.broken(l, context))
            out << *message;
    }
    return out;
}

}  // namespace Core::importChecks
