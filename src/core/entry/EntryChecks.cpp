#include "core/entry/EntryChecks.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "core/Rules.h"
#include "core/Statements.h"
#include "core/entry/EntryCheckSupport.h"

#include <cmath>

namespace Core::entry {

namespace mb = Platform::mb;
using checks::monthIndex;
using checks::periodIndex;

// ------------------------------------------------------------------ shared

namespace checks {

bool refuse(Validation &out, const QString &text, int control)
{
    out.told.add(Platform::Failure(text, mb::Critical, kKonfirmasi, control));
    out.focus = control;
    return false;
}

void lookUpFailed(Validation &out, const Platform::Outcome &failed)
{
    out.told.add(toldOfRead(failed));
}

}  // namespace checks

namespace {

using namespace msg;

bool isKind(const EntryValues &v, const char *kind) { return v.kind == QLatin1String(kind); }
bool blank(const QString &text) { return Platform::trimBlanks(text).isEmpty(); }

// What a rule's test gives: whether it refuses, or the run-time error it
// raises on a value the platform cannot convert (typeMismatch).
using Refuses = Platform::Result<bool>;

Platform::Result<double> amount(const QString &text)
{
    const std::optional<double> a = readAmount(text);
    if (!a)
        return typeMismatch();
    return *a;
}

Refuses absAbove(const QString &a, const QString &b)
{
    const Platform::Result<double> x = amount(a);
    const Platform::Result<double> y = amount(b);
    if (!x.ok() || !y.ok())
        return typeMismatch();
    return std::fabs(*x) > std::fabs(*y);
}

// Characters of the replaced number read as a whole number.
Platform::Result<double> wholeOf(const EntryValues &v, int from, int count)
{
    const std::optional<double> n = Platform::Regional::parseNumber(v.replacedClip.mid(from, count));
    if (!n || *n != std::trunc(*n))
        return typeMismatch();
    return *n;
}

bool afterPeriod(const QDate &d, const EntryValues &v) { return monthIndex(d) > periodIndex(v); }
bool beforePeriod(const QDate &d, const EntryValues &v) { return monthIndex(d) < periodIndex(v); }

// Kind 1, or a cancellation or replacement of a standard invoice: a number
// with its branch code.
bool branchNumbered(const EntryValues &v)
{
    return isKind(v, "1") || ((isKind(v, "4") || isKind(v, "5")) && v.replacedIndex == ReplacedStandard);
}

// A new-format replaced number of a standard invoice.
bool newFormatReplaced(const EntryValues &v)
{
    return isKind(v, "5") && v.replacedIndex == ReplacedStandard && !v.oldFormat;
}

// A rule of the pass that shows the form's own refusal: its test, true when
// it refuses (false also when it does not apply). A test that raises an
// error refuses after the error's description.
struct Rule {
    Refuses (*refuses)(const EntryValues &v);
    QString message;
    int focus;
};

// Rules 1 to 5.
const Rule kFieldRules[] = {
    {[](const EntryValues &v) -> Refuses { return v.attachment.isEmpty(); }, kAttachmentMissing, BoxAttachment},
    {[](const EntryValues &v) -> Refuses { return branchNumbered(v) && Platform::trimBlanks(v.branch).size() != 3; },
     kBranchDigits, BoxBranch},
    {[](const EntryValues &v) -> Refuses { return blank(v.partnerDigits); }, kPartnerMissing, PartnerNumber},
    {[](const EntryValues &v) -> Refuses { return absAbove(v.ppnbm, v.dpp); }, kPPnBMAboveDPP, BoxPPnBM},
    {[](const EntryValues &v) -> Refuses { return absAbove(v.ppn, v.dpp); }, kPPNAboveDPP, BoxPPN},
};

// Rules 7 to 20.
const Rule kEntryRules[] = {
    {[](const EntryValues &v) -> Refuses { return isKind(v, "4") && v.replacedIndex == ReplacedNone; },
     kCancelledKindMissing, ReplacedKind},
    {[](const EntryValues &v) -> Refuses { return v.attachment == QLatin1String("1") && v.transaction.isEmpty(); },
     kTransactionMissing, BoxTransaction},
    {[](const EntryValues &v) -> Refuses { return v.invoiceCode.isEmpty(); }, kInvoiceCodeMissing, BoxInvoiceCode},
    {[](const EntryValues &v) -> Refuses { return v.kind.isEmpty(); }, kKindMissing, BoxKind},
    {[](const EntryValues &v) -> Refuses { return blank(v.serial); }, kSerialMissing, BoxSerial},
    // 12 to 14: the invoice date of kinds 1 to 4 (a replacement's is tested by rule 6).
    {[](const EntryValues &v) -> Refuses { return isKind(v, "2") && afterPeriod(v.invoiceDate, v); }, kInvoiceDateInvalid,
     InvoiceDate},
    {[](const EntryValues &v) -> Refuses {
         return !isKind(v, "2") && !isKind(v, "5") && !v.kps && monthIndex(v.invoiceDate) != periodIndex(v);
     },
     kInvoiceDateInvalid, InvoiceDate},
    {[](const EntryValues &v) -> Refuses {
         return !isKind(v, "2") && !isKind(v, "5") && v.kps && afterPeriod(v.invoiceDate, v);
     },
     kInvoiceDateInvalid, InvoiceDate},
    {[](const EntryValues &v) -> Refuses { return v.ppnDateEnabled && !v.kps && beforePeriod(v.ppnDate, v); },
     kPPNDateInvalid, PPNDate},
    {[](const EntryValues &v) -> Refuses { return v.ppnDateEnabled && v.ppnDate < v.invoiceDate; },
     kPPNBeforeInvoice, PPNDate},
    {[](const EntryValues &v) -> Refuses { return !blank(v.billingClip) && !Core::IsValidDate(v.billingShown); },
     kBillingDateInvalid, BillingDate},
    {[](const EntryValues &v) -> Refuses {
         if (blank(v.billingClip) || v.kps)
             return false;
         const std::optional<QDate> d = Platform::Regional::parseDate(v.billingShown);
         return d && beforePeriod(*d, v);
     },
     kBillingDateInvalid, BillingDate},
    {[](const EntryValues &v) -> Refuses { return v.ppnbmDateEnabled && !v.kps && beforePeriod(v.ppnbmDate, v); },
     kPPnBMDateInvalid, PPnBMDate},
    {[](const EntryValues &v) -> Refuses { return v.ppnbmDateEnabled && v.ppnbmDate < v.invoiceDate; },
     kPPnBMBeforeInvoice, PPnBMDate},
};

// Rules 22 to 28.
const Rule kReplacedNumberRules[] = {
    {[](const EntryValues &v) -> Refuses { return isKind(v, "5") && blank(v.replacedClip); },
     kReplacedNumberMissing, ReplacedNumber},
    {[](const EntryValues &v) -> Refuses { return newFormatReplaced(v) && Platform::trimBlanks(v.replacedClip).size() != 16; },
     kReplacedNumberWrong, ReplacedNumber},
    {[](const EntryValues &v) -> Refuses {
         if (!newFormatReplaced(v))
             return false;
         const Platform::Result<double> code = wholeOf(v, 0, 2);
         if (!code.ok())
             return code.outcome();
         return *code < 0 || *code > 9;
     },
     kReplacedCodeWrong, ReplacedNumber},
    {[](const EntryValues &v) -> Refuses {
         if (!newFormatReplaced(v))
             return false;
         const Platform::Result<double> status = wholeOf(v, 2, 1);
         if (!status.ok())
             return status.outcome();
         return *status < 0 || *status > 1;
     },
     kReplacedCodeWrong, ReplacedNumber},
    {[](const EntryValues &v) -> Refuses {
         if (!newFormatReplaced(v) || v.period.corr != 0)
             return false;
         const Platform::Result<double> year = wholeOf(v, 6, 2);
         if (!year.ok())
             return year.outcome();
         return *year > yearDigitsOf(v.period.year).toInt();
     },
     kReplacedYearLater, ReplacedNumber},
    {[](const EntryValues &v) -> Refuses {
         return isKind(v, "5") && v.replacedIndex == ReplacedStandard && v.oldFormat
                && Platform::trimBlanks(v.replacedClip).size() != 15;
     },
     kReplacedCodeWrong, ReplacedNumber},
    {[](const EntryValues &v) -> Refuses {
         const bool exempt = isKind(v, "4") || (isKind(v, "5") && v.period.corr == 0);
         const Platform::Result<double> dpp = amount(v.dpp);
         if (!dpp.ok())
             return dpp.outcome();
         return *dpp == 0 && !exempt;
     },
     kDppZero, BoxDPP},
};

// Runs the rules in order; true when one refused (its message told, the
// focus in `out`).
template <size_t N>
bool refusedBy(const Rule (&rules)[N], const EntryValues &v, Validation &out)
{
    for (const Rule &r : rules) {
        const Refuses refuses = r.refuses(v);
        // A test that could not be made: its error, then its first branch,
        // the refusal, runs.
        out.told.addFailure(refuses);
        if (!refuses.ok() || *refuses) {
            checks::refuse(out, r.message, r.focus);
            return true;
        }
    }
    return false;
}

// Rule 21: a credit note's amounts as negatives, in the order of their boxes.
// An amount that is not above zero disables its payment-date picker, as the
// boxes' change handling does when the window writes them back.
void rewriteCreditNote(EntryValues &v)
{
    for (QString *box : {&v.dpp, &v.ppn, &v.ppnbm}) {
        const std::optional<double> a = readAmount(*box);
        if (!a)
            continue;
        *box = *a == 0 ? QStringLiteral("0") : *negativeOf(*box);
    }
    v.ppnDateEnabled = false;
    v.ppnbmDateEnabled = false;
}

Refusal informasi(const QString &text) { return {text, mb::Information, kInformasi, InvoiceDate}; }

// A credit note's date may lie in or before the tax month.
Verdict notAfterPeriod(const EntryValues &v)
{
    const QDate &d = v.invoiceDate;
    if (d.year() > v.period.year)
        return informasi(kYearMustMatch);
    if (d.year() == v.period.year && d.month() > v.period.month)
        return informasi(kMonthNotLater);
    return {};
}

// Any other document of correction 0 lies in the tax month.
Verdict inPeriod(const EntryValues &v)
{
    if (v.period.corr != 0)
        return {};
    if (v.invoiceDate.year() != v.period.year)
        return informasi(kYearMustMatch);
    if (v.invoiceDate.month() != v.period.month)
        return informasi(kMonthMustMatch);
    return {};
}

}  // namespace

Validation validate(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, EntryValues &v, const Ask &ask)
{
    Validation out;
    if (refusedBy(kFieldRules, v, out))
        return out;
    if (isKind(v, "5")) {
        Validation replaced = checkReplacedDocument(con, lib, v, ask);
        if (!replaced.passed)
            return replaced;
    }
    if (refusedBy(kEntryRules, v, out))
        return out;
    if (isKind(v, "2")) {
        rewriteCreditNote(v);
        out.amountsRewritten = true;
    }
    if (refusedBy(kReplacedNumberRules, v, out))
        return out;
    if (const Verdict date = dateAgainstPeriod(v); !date.ok()) {
        out.told.add(date.failure());
        out.focus = InvoiceDate;
        return out;
    }
    if (const Verdict unique = noDuplicateNumber(con, lib, v); !unique.ok()) {
        out.told.add(unique.failure());
        out.focus = BoxSerial;
        return out;
    }
    Platform::Result<Invoice> invoice = invoiceOf(v);
    if (!invoice.ok()) {
        out.told.add(invoice.failure());
        return out;
    }
    out.invoice = std::move(invoice).value();
    out.passed = true;
    return out;
}

Verdict dateAgainstPeriod(const EntryValues &v)
{
    if (v.kps)
        return {};
    if (v.transaction == QLatin1String("2") || isKind(v, "2"))
        return notAfterPeriod(v);
    return inPeriod(v);
}

Verdict invoiceDateOnLeave(const EntryValues &v)
{
    if (v.kps)
        return {};
    if (isKind(v, "2"))
        return notAfterPeriod(v);
    if (isKind(v, "5")) {
        // Months from the invoice date to the tax month: in correction 0 the
        // date lies in the tax month, in a correction after it.
        const int months = periodIndex(v) - monthIndex(v.invoiceDate);
        if (v.period.corr <= 0 ? months != 0 : months >= 0)
            return Refusal{kReplacementDateInvalid, mb::Critical, kKonfirmasi, InvoiceDate};
        return {};
    }
    return inPeriod(v);
}

Verdict noDuplicateNumber(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const EntryValues &v)
{
    // The kind typed, or the kind followed by the replaced index (1 or 10,
    // 4 or 41, 5 or 52).
    const int kind = v.kindDigit();
    const auto row = Statements(con, lib).firstRow(
        QStringLiteral("SELECT NoSeriFaktur FROM DAT_FAKTUR WHERE NPWP_PARTNER = ? AND KodeCabang = ? "
                       "AND NoSeriFaktur = ? AND NoSeriFaktur <> ? AND ThPjk = ? AND JnsDokumen IN (?, ?) LIMIT 1"),
        {v.partnerDigits, v.branch, storedSerial(v), ownNumberKey(v), v.period.year, kind, kind * 10 + v.replacedIndex});
    if (!row.ok())
        return row.failure();
    if (!row->has_value())
        return {};
    return Refusal(kDuplicateNumber, mb::Critical, kInformasi, BoxSerial);
}

QString ownNumberKey(const EntryValues &v) { return v.isNew() ? kNewEntryKey : splitKey(v.keyInput).serial(); }

bool kindChangeAllowed(const QString &loadedKind, const QString &newKind)
{
    if (loadedKind == QLatin1String("1"))
        return newKind == QLatin1String("1") || newKind == QLatin1String("4");
    return newKind == QLatin1String("3") || newKind == QLatin1String("4");
}

}  // namespace Core::entry
