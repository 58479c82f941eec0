#include "core/entry/Invoice.h"

#include "Platform/ComError.h"
#include "Platform/Regional.h"

#include <cmath>

namespace Core::entry {

namespace {

const QString kSource = QStringLiteral("frmInputDASKA");

[[noreturn]] void typeMismatch() { throw Platform::ComError(0x800A000D, QStringLiteral("Type mismatch"), kSource); }

// An amount box in whole rupiah: its text without the "." of the display
// form, read as a number and rounded as the box shows it.
qint64 amountOf(const QString &text)
{
    QString plain = text;
    plain.remove(Platform::Regional::kThousands);
    const std::optional<double> value = readAmount(plain);
    constexpr double kBeyond = 9223372036854775808.0;  // 2^63
    if (!value || !std::isfinite(*value) || std::fabs(std::round(*value)) >= kBeyond)
        typeMismatch();
    return static_cast<qint64>(std::round(*value));
}

// A code box as a whole number; an empty box gives `empty` when there is one.
int codeOf(const QString &text, std::optional<int> empty = std::nullopt)
{
    if (text.trimmed().isEmpty() && empty)
        return *empty;
    const std::optional<double> value = Platform::Regional::parseNumber(text);
    if (!value || !std::isfinite(*value) || std::fabs(*value) > 32767.0)
        typeMismatch();
    return static_cast<int>(std::llround(*value));
}

std::optional<QDate> openPicker(bool enabled, const QDate &date)
{
    return enabled ? std::optional<QDate>(date) : std::nullopt;
}

}  // namespace

Platform::Result<Invoice> invoiceOf(const EntryValues &v)
{
    try {
        Invoice i;
        i.rowId = v.rowId;
        i.npwp = v.npwp;
        i.period = v.period;
        i.isNew = v.isNew();
        i.autoNumbering = v.autoNumbering;

        i.attachment = codeOf(v.attachment);
        i.transaction = codeOf(v.transaction, 0);
        i.partnerName = v.partnerName;
        i.dpp = amountOf(v.dpp);
        i.ppn = amountOf(v.ppn);
        i.ppnbm = amountOf(v.ppnbm);
        i.partner = v.partnerDigits;
        i.invoiceDate = v.invoiceDate;
        if (!i.invoiceDate.isValid())
            typeMismatch();
        i.kind = storedKind(v);
        i.invoiceCode = storedInvoiceCode(v);
        i.branch = v.branch;
        i.serial = storedSerial(v);
        const bool billed = v.billingEnabled && !v.billingClip.trimmed().isEmpty();
        i.billing = billed ? v.billingShown : QString();
        i.ppnPaid = openPicker(v.ppnDateEnabled, v.ppnDate);
        i.ppnbmPaid = openPicker(v.ppnbmDateEnabled, v.ppnbmDate);
        i.replaced = storedReplaced(v);

        i.typedSerial = v.serial;
        i.loadedReplaced = v.loadedReplaced;
        i.loadedSerial = v.loadedSerial;
        i.loadedDate = Platform::Regional::parseDate(v.loadedDate);
        return i;
    } catch (const std::exception &e) {
        return Platform::Outcome::of(e);
    }
}

}  // namespace Core::entry
