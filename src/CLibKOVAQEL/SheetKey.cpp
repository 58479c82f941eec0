/*
 * Builds keys that begin with a taxpayer number followed by ";"-separated period fields. It
 * accepts a number written without its leading zeros as naming the same taxpayer, and restores the
 * full number in such a key.
 */
#include "CLibKOVAQEL/SheetKey.h"

#include "Platform/Text.h"

namespace SheetKey {

namespace {

// The digits without their leading zeros ("0" for zeros only).
QString withoutLeadingZeros(const QString &digits)
{
    qsizetype zeros = 0;
    // Stops before the last character, so "000" keeps "0".
    while (zeros < digits.size() - 1 && digits.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return digits.mid(zeros);
}

}  // namespace

QString prefix(const QString &npwp, const Platform::Period &period)
{
    return QStringLiteral("%1;%2;%3;%4;").arg(npwp).arg(period.month).arg(period.year).arg(period.corr);
}

bool namesTaxpayer(const QString &keyNumber, const QString &npwp)
{
    if (keyNumber == npwp)
        return true;
    // Example: npwp "012345" matches key number "12345".
    return !npwp.isEmpty() && Platform::isDigits(npwp) && keyNumber == withoutLeadingZeros(npwp);
}

QString withFullNumber(const QString &datForm, const QString &npwp)
{
    const qsizetype end = datForm.indexOf(QLatin1Char(';'));
    const QString number = end < 0 ? datForm : datForm.left(end);
    // A key already holding the full number, or naming another taxpayer, is returned unchanged.
    if (number == npwp || !namesTaxpayer(number, npwp))
        return datForm;
    // Example: "12345;x" with npwp "012345" becomes "012345;x".
    return npwp + datForm.mid(number.size());
}

}  // namespace SheetKey
