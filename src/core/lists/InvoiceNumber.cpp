/*
 * Reads, advances, reshapes and stores the running invoice serial kept in SETTING_FAKTUR. read
 * takes NoFktr from the first row, next hands it to nextAfter, and save runs check before writing
 * the padded text. forEditing and forShowing only move the number box's text between its bare and
 * padded forms. padded and withoutLeadingZeros are the two conversions they share, and no state is
 * kept between calls.
 */
#include "core/lists/InvoiceNumber.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/Text.h"
#include "core/Statements.h"

#include <limits>

namespace Core::invoiceNumber {

namespace mb = Platform::mb;

namespace {

// The digits with leading zeros to eight places.
QString padded(const QString &digits)
{
    // Longer text is kept whole and never cut: "123" gains five zeros to give "00000123", and a
    // nine-digit text stays as it is.
    return digits.size() >= kDigits ? digits : QString(kDigits - digits.size(), QLatin1Char('0')) + digits;
}

// The digits without their leading zeros ("0" for zeros only).
QString withoutLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    // The loop stops one short of the end, so the last digit always stays: "0000" gives "0" and
    // "0042" gives "42".
    while (i < digits.size() - 1 && digits.at(i) == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

}  // namespace

Platform::Result<std::optional<QString>> read(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    // The first row as the table gives its rows.
    const Platform::Result<std::optional<Row>> row =
        Statements(con, lib).firstRow(QStringLiteral("SELECT NoFktr FROM SETTING_FAKTUR"));
    if (!row.ok())
        return row.outcome();
    if (!row->has_value())
        return std::optional<QString>();
    const Platform::Value &v = (*row)->value(0);
    return std::optional<QString>(Platform::isNull(v) ? QString() : v.toString());
}

QString nextAfter(const QString &stored)
{
    const QString digits = Platform::trimBlanks(stored);
    // After trimming blanks, any text that isDigits rejects gives the empty text rather than a
    // serial.
    if (!Platform::isDigits(digits))
        return QString();
    bool ok = false;
    // Zeros are stripped first so toLongLong reads the plain number; a text too long for qint64
    // clears ok. For example, "00001234" reads as 1234 and yields "00001235".
    const qint64 value = withoutLeadingZeros(digits).toLongLong(&ok);
    // The serial is a 32-bit number: one past its greatest value is no serial.
    if (!ok || value >= std::numeric_limits<qint32>::max())
        return QString();
    return padded(QString::number(value + 1));
}

Platform::Result<QString> next(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    const Platform::Result<std::optional<QString>> stored = read(con, lib);
    if (!stored.ok())
        return stored.outcome();
    // A table with no row gives the empty text without calling nextAfter.
    return *stored ? nextAfter(**stored) : QString();
}

QString forEditing(const QString &text)
{
    return Platform::isDigits(text) ? withoutLeadingZeros(text) : text;
}

QString forShowing(const QString &text)
{
    if (text.isEmpty())
        return padded(QString());
    return Platform::isDigits(text) ? padded(text) : text;
}

Verdict check(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Digits alone are not enough: a nine-digit text is refused here, although nextAfter can
    // produce one.
    if (!Platform::isDigits(text) || text.size() > kDigits)
        return Refusal{kNotANumber, mb::Information, kInfoTitle, kNumberBox};
    return {};
}

Platform::Result<std::optional<QString>> save(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                              const QString &text)
{
    // The refusal comes back as the failure. A text reaching the write is empty or one to eight
    // digits, so an empty box is stored as "00000000".
    if (Verdict refused = check(text); !refused.ok())
        return refused;
    const QString stored = padded(text);
    const Platform::Result<long long> changed = Statements(con, lib).execute(
        QStringLiteral("UPDATE SETTING_FAKTUR SET NoFktr = ? WHERE Kd_Form = ?"), {stored, kKdForm});
    if (!changed.ok()) {
        if (Platform::Outcome told = toldOfChange(changed); !told.ok())
            return told;
        return std::optional<QString>();
    }
    // Zero changed rows means no row has Kd_Form kKdForm; this is answered with nothing rather
    // than a failure.
    if (*changed <= 0)
        return std::optional<QString>();
    return std::optional<QString>(stored);
}

}  // namespace Core::invoiceNumber
