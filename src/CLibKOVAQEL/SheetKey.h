#pragma once

// The key that every stored sheet value text (DAT_FORM) starts with: the
// taxpayer number, the month, the year and the correction, each followed by
// ";". The number is written as the session holds it, all 15 digits with
// its leading zeros. Sheets stored earlier may carry it without its leading
// zeros; those are read as the taxpayer's too, and whatever writes such a
// sheet again writes the number whole.

#include "Platform/Period.h"

#include <QString>

namespace SheetKey {

// "number;month;year;correction;", the period's month, year and correction
// as plain decimal numbers.
QString prefix(const QString &npwp, const Platform::Period &period);

// Whether a key's number field names the taxpayer: as written now, or as
// sheets stored earlier wrote it (the digits without their leading zeros).
bool namesTaxpayer(const QString &keyNumber, const QString &npwp);

// The value text with its first field, the key's number, written as `npwp`
// when it names the taxpayer; any other text comes back unchanged.
QString withFullNumber(const QString &datForm, const QString &npwp);

}  // namespace SheetKey
