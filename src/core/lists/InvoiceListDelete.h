#pragma once

// The invoice list's deletion, which keeps every earlier correction of a
// period as it was reported:
//   - in correction 0 the document's row is deleted outright;
//   - in a later correction c the data library removes the document's
//     version c (the previous version takes its place again), or, for a
//     credit note of an earlier correction, writes a deletion marker
//     version c;
//   - deleting a deletion marker again undoes the deletion;
//   - a replacement's own-period row, and a row of an earlier correction
//     that is not a credit note, are refused.
// When a run in correction 0 leaves the period without an invoice of that
// correction, the correction-0 return of the period goes too.
//
// Each row is deleted all or nothing (a savepoint inside a transaction the
// connection holds, else a transaction of its own), so a row whose
// statements fail is left as it was and counts as not deleted. Statements
// run through Core::Statements and show nothing: what the user is told of a
// failure comes back with the deletion, for the window to show at once. Of a
// change that fails only a refused one is told (Core::toldOfChange); a query
// that fails is told as the library gives it.

#include "Platform/DataAccessFwd.h"
#include "Platform/Outcome.h"
#include "core/lists/InvoiceList.h"

#include <QString>

#include <optional>

class ClsKOVAQEL;

namespace Core::invoiceList {

inline const QString kPickToDelete = QStringLiteral("Pilih Data Yang Akan Dihapus");
inline const QString kAskDelete = QStringLiteral("Apakah Data Akan Dihapus ?");
inline const QString kDeletedAll = QStringLiteral("Data berhasil dihapus");
// The summary of a run in which `failed` rows were refused or not deleted.
QString deletionSummary(int deleted, int failed);

// Whether the row is refused in correction `corr` (nullopt: no correction
// chosen, the list spanning every period: every row is refused). The
// correction is compared as a number ("01" is correction 1).
bool deletionRefused(const InvoiceRow &r, std::optional<int> corr);

// What became of a deletion: whether it was done, or the failure the window
// tells the user; a failure that goes untold is a deletion not done.
using Erasure = Platform::Result<bool>;

// Deletes the row as shown in correction `corr` of its period, for the
// signed-in taxpayer `npwp`. Done when every statement of it ran (and the
// library's version removal, ClsKOVAQEL::copyVersions, reported success; its
// failure is told as it gives it).
Erasure deleteRow(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp, int corr,
                  const InvoiceRow &r);

// After a run in correction 0 (the period's correction): when the taxpayer
// has no invoice row of that correction in the period any more, the return of it goes
// (HapusSPTMasa). Done when the return was removed; not when rows are left,
// when they could not be counted or when the removal failed.
Erasure removeReturnWithoutInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                    const Platform::Period &period);

// Deletes the taxpayer's return of the period and correction: its three
// sheets in DS_FORM_INDUK (tax kind "132") and its DATSSP rows, all or
// nothing. Done when both statements ran.
Erasure HapusSPTMasa(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                     const Platform::Period &period);

}  // namespace Core::invoiceList
