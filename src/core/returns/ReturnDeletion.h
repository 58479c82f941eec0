#pragma once

// The return deletion: the main sheets held in the database as a list (all
// of them, or the signed-in taxpayer's of one month), and the deletion of
// the ticked returns. Only the latest correction of a period may go; a return
// goes with its three sheets and its DATSSP rows, all or nothing, while its
// invoices and attachment notes stay.
//
// The deletion reaches the signed-in taxpayer's rows only: the list of all
// returns also shows sheets stored under other taxpayer numbers, and such a
// row is refused rather than taken for the taxpayer's own return of the same
// period. A row whose latest correction cannot be looked up, or whose
// statements fail, is not deleted and is reported as failed.

#include "Platform/DataAccessFwd.h"
#include "Platform/Period.h"
#include "core/Paging.h"
#include "core/Refusal.h"

#include <QString>

#include <optional>
#include <vector>

class ClsKOVAQEL;

namespace Core::returnDeletion {

inline const QString kCaption = QStringLiteral(" HAPUS SPT");
inline const QString kHeading = QStringLiteral("HAPUS DATA SPT PAJAK PERTAMBAHAN NILAI KOVA QEL");
inline const QString kSptText = QStringLiteral("SPT PPN KOVA QEL");
inline const QString kMainForm = QStringLiteral("KOVAQEL");
inline const QString kAskDelete = QStringLiteral("Apakah Data Akan Dihapus ?");
inline const QString kAskTitle = QStringLiteral("KONFIRMASI");
inline const QString kInfoTitle = QStringLiteral("INFORMASI");
inline const QString kDeleted = QStringLiteral("Data Berhasil Dihapus");
inline const QString kNotLatest = QStringLiteral("Data Gagal Dihapus, Karena Bukan Pembetulan Terakhir");
constexpr long kHelpContext = 1076;

// The list's columns, left to right.
enum Column { ColNo, ColSpt, ColForm, ColPeriod, ColCorr };

// Every main sheet of the tax kind "132" (the kind a deletion removes),
// newest return first (year, month, correction descending), whatever its
// taxpayer number. The key of a row is
// the sheet's taxpayer number. A failed query fails (the window shows it and
// lists no row).
Platform::Result<std::vector<ListRow>> allReturns(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib);
// The main sheets of `npwp` and the tax kind "132" in one month, in the order
// the database gives.
Platform::Result<std::vector<ListRow>> returnsOfMonth(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                      const QString &npwp, const Platform::MonthOfYear &month);

// The return a list row names: its taxpayer (the row's key), month and year
// from the "Masa Pajak" text ("3 - 2007"), correction from "Pembetulan".
std::optional<Platform::ReturnKey> returnOf(const QString &npwp, const QString &periodText, const QString &corrText);

// The latest correction of the taxpayer's return of the month: the highest
// correction among its sheets of tax kind "132", 0 when it has none; a
// look-up that failed fails.
Platform::Result<int> latestCorrection(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                       const Platform::MonthOfYear &month);

// What became of a return a row names.
enum class Fate {
    Deleted,
    NotLatest,      // an earlier correction of its period: refused
    OtherTaxpayer,  // a return of another taxpayer number: refused
    Failed,         // the look-up or a statement failed: nothing deleted
    NotFound,       // no main sheet of that return is stored (any more): nothing to delete
};

// Deletes the return of one list row for the signed-in taxpayer `npwp`, as
// far as the latest-correction rule lets it; the latest correction is looked
// up afresh, so that returns deleted just before count. A row whose texts
// name no return fails. A look-up or removal that fails gives Failed and what
// it tells, which the window shows before it goes on with the next row.
struct ReturnRemoval {
    Fate fate;
    Platform::Outcome failure;
};
ReturnRemoval deleteReturn(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                           const ListRow &row);

// What a run of the delete command did, row by row.
struct RowFate {
    ListRow row;
    Fate fate;
};

// The command's final message: "Data Berhasil Dihapus" when every row was
// deleted; "Data Gagal Dihapus, Karena Bukan Pembetulan Terakhir" when rows
// were refused as earlier corrections only; otherwise (a failure, or a row of
// another taxpayer) the counts of deleted and not deleted rows with one line
// per row not deleted and its reason, under the critical icon (also when a
// row's return was no longer stored).
Refusal finalMessage(const std::vector<RowFate> &results);

}  // namespace Core::returnDeletion
