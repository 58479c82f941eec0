#pragma once

// The print dialog's list: the printable sheets of a taxpayer's returns, read
// with bound parameters and made into the rows of the list.

#include "Platform/DataAccessFwd.h"
#include "Platform/Period.h"
#include "core/Paging.h"

#include <QString>

#include <optional>
#include <vector>

class ClsKOVAQEL;

namespace Core::printList {

// The name of a sheet by its kind: "01" the main sheet, "02" and "03" the
// attachments; empty for any other kind.
QString sheetName(const QString &kind);

// The taxpayer's sheets of tax kind 132, newest return first, the sheets of
// one correction in kind order: each row's texts the sheet's name,
// "month - year" and the correction, its key the sheet's kind.
// `mainSheetsOnly` keeps the main sheets, `month` one month of a year.
// A read that failed fails.
Platform::Result<std::vector<ListRow>> printableSheets(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                       const QString &npwp, bool mainSheetsOnly,
                                                       const std::optional<Platform::MonthOfYear> &month);

}  // namespace Core::printList
