#pragma once

// The taxpayer part of the session as the choice of a data source reads it
// from the PROFILE row: number, name, invoice numbering and taxpayer kind.
//
// The reads go on after an error, value by value: one that cannot be read (a
// Null, a missing table) leaves its value out, and the next one is read. Each
// failure goes to the caller's handler, which decides what to show.

#include "Platform/DataAccessFwd.h"
#include "Platform/Outcome.h"
#include "Platform/ResumeNext.h"

#include <QString>

#include <optional>

class ClsKOVAQEL;

namespace Core {

// The PROFILE rows of `con`; the query's failure for the window to show.
Platform::Result<Platform::RecordsetPtr> openProfile(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib);

struct Taxpayer {
    std::optional<QString> npwp;      // NPWP
    std::optional<QString> namaWP;    // NAMA_WP_PROFILE
    std::optional<qint16> optNomor;   // the first character of OPTNOMOR
    std::optional<qint16> optKps;     // its second character; 0 unless it has two
};

// The values of the first row of `rows`; all empty when there is no row (or
// no rows: a null `rows`, whose count fails as a step).
Taxpayer readTaxpayer(const Platform::RecordsetPtr &rows, const Platform::StepErrorHandler &onError);

}  // namespace Core
