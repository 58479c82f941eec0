#include "core/entry/Invoice.h"

#include "Platform/Regional.h"

#include <cmath>

namespace Core::entry {

namespace {

const QString kSource = QStringLiteral("frmInputDASKA");

// An amount box in whole rupiah: its text without the "." of the display
// form, read as a number and rounded as the box shows it; none when it
// cannot be.
std::optional<qint64> amountOf(const QString &text)
{
    QString plain = text;
    plain.remove(Platform::Regional::kThousands);
    const std::optional<double> value = readAmount(plain);
    constexpr double kBeyond = 9223372036854775808.0;  // 2^63
    if (!value || !std::isfinite(*value) || std::fabs(std::round(*value)) >= kBeyond)
        return std::nullopt;
    return static_cast<qint64>(std::round(*value));
}

// A code box as a whole number; an empty box gives `empty` when there is
// one; none when it cannot be.
std::optional<int> codeOf(const QString &text, std::optional<int> empty = std::nullopt)
{
    if (text.trimmed().isEmpty() && empty)
        return *empty;
    const std::optional<double> value = Platform::Regional::parseNumber(text);
    if (!value || !std::isfinite(*value) || std::fabs(*value) > 32767.0)
        return std::nullopt;
    return static_cast<int>(std::llround(*value));
}

std::optional<QDate> openPicker(bool enabled, const QDate &date)
{
    return enabled ? std::optional<QDate>(date) : std::nullopt;
}

}  // namespace

Platform::Result<Invoice> invoiceOf(const EntryValues &v)
{
    const std::optional<int> attachment = codeOf(v.attachment);
    const std::optional<int> transaction = codeOf(v.transaction, 0);
    const std::optional<qint64> dpp = amountOf(v.dpp);
    const std::optional<qint64> ppn = amountOf(v.ppn);
    const std::optional<qint64> ppnbm = amountOf(v.ppnbm);
    if (!attachment || !transaction || !dpp || !ppn || !ppnbm || !v.invoiceDate.isValid())
        return typeMismatch(kSource);

    Invoice i;
    i.rowId = v.rowId;
    i.npwp = v.npwp;
    i.period = v.period;
    i.isNew = v.isNew();
    i.autoNumbering = v.autoNumbering;

    i.attachment = *attachment;
    i.transaction = *transaction;
    i.partnerName = v.partnerName;
    i.dpp = *dpp;
    i.ppn = *ppn;
    i.ppnbm = *ppnbm;
    i.partner = v.partnerDigits;
    i.invoiceDate = v.invoiceDate;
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
}

}  // namespace Core::entry
