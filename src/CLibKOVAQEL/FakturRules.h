#pragma once

// The rules that every reader and writer of DAT_FAKTUR shares: which version
// rows of a document belong to a correction, and how each use groups the
// document kinds when it addresses one document's versions.
//
// Versions. A document (own NPWP, NPWP_PARTNER, MsPjk, ThPjk and its number)
// has one row per correction in which it was made or touched. KdPmbtln is the
// correction of the version; FlagSN is 0 while the version is active, or the
// correction k from which another version (or a replacement, or a deletion
// marker) takes its place; SPTFlag c marks a deletion marker made in
// correction c; FlagMod 1 marks a saved replacement, 2 an own-period row.
//
// Correction visibility. A row belongs to correction c of its period when
//     (KdPmbtln < c AND (FlagSN = 0 OR FlagSN > c)) OR KdPmbtln = c
// Every list, sum, print, export and package of a correction selects its rows
// with CorrVisibilityFilter() joined by AND to its own conditions on taxpayer
// and period, and binds the values it returns where the fragment stands:
//
//     const FakturRules::SqlFilter vis = FakturRules::CorrVisibilityFilter(c, "F");
//     QString sql = "SELECT F.* FROM DAT_FAKTUR F WHERE F.NPWP = ? AND F.MsPjk = ? AND F.ThPjk = ? AND "
//                   + vis.sql + " AND " + FakturRules::notDeletionMarker("F").sql;
//     Platform::Params p{npwp, month, year};
//     p += vis.params;
//     lib.getRecordset(con, sql, p);
//
// Users add their own further filters: posting, the attachment views and the
// printed lists add notDeletionMarker(); the invoice list uses
// listedInCorrection() (its own form with the marker rows of c); the export
// and the package take the rule alone. isVisibleInCorrection() is the same
// rule for a row already in memory.

#include "Platform/DataAccess.h"
#include "Platform/Period.h"

#include <QString>

#include <optional>

namespace FakturRules {

// A condition text with "?" markers and the values to bind to them, in order.
struct SqlFilter {
    QString sql;
    Platform::Params params;
};

// The correction-visibility condition for correction corr, in brackets, its
// columns qualified by the table alias when one is given (an identifier).
SqlFilter CorrVisibilityFilter(int corr, const QString &alias = QString());

// The invoice list's form: ordinary rows and the deletion markers of corr,
// visible in corr: "(SPTFlag = 0 OR SPTFlag = ?) AND <CorrVisibilityFilter>".
SqlFilter listedInCorrection(int corr, const QString &alias = QString());

// Rows that are no deletion marker ("SPTFlag = 0"), as every sum, view and
// printed list requires; no values to bind.
SqlFilter notDeletionMarker(const QString &alias = QString());

// The invoices of an attachment list, as its view shows them and its print
// prints them.
enum class AttachmentList {
    Lamp1A,  // attachment 1, part A: transaction kind 1
    Lamp1B,  // attachment 1, part B: transaction kind 2
    Lamp2,   // attachment 2: every transaction kind
};

// The statement of an attachment list: every column of the taxpayer's
// DAT_FAKTUR rows of the period's month, of the list's attachment (and
// part), visible in the period's correction and no deletion marker, by
// invoice number.
SqlFilter attachmentInvoices(AttachmentList which, const QString &npwp, const Platform::Period &period);

// The rule for a row in memory. A Null mark (nullopt) compares as SQL does:
// it satisfies no comparison.
bool isVisibleInCorrection(std::optional<int> kdPmbtln, std::optional<int> flagSN, int corr);

// ---------------------------------------------------------------- kinds

// Document kinds (JnsDokumen).
namespace Kind {
constexpr int Standard = 1;          // "Faktur Pajak Standar"
constexpr int CreditNote = 2;        // "Nota Retur"
constexpr int TreatedAsInvoice = 3;  // document treated as a standard invoice
constexpr int Cancelled = 4;         // cancelled invoice (import)
constexpr int CancelStandard = 41;   // cancellation of a standard invoice
constexpr int CancelTreated = 42;    // cancellation of a kind-3 document
constexpr int Replacement = 5;       // replacement invoice in its own period
constexpr int ReplaceStandard = 51;  // replacement of a standard invoice
constexpr int ReplaceTreated = 52;   // replacement of a kind-3 document
}  // namespace Kind

// Kinds whose number is a branch code and a 10-character serial (1, 4, 41,
// 5, 51): shown as invoice code "." branch "-" serial; the others (2, 3, 42,
// 52) carry a free number, shown bare, and their kind is part of the
// document's identity.
bool isNumberedKind(int kind);

// The uses that address one document's versions, each grouping the kinds in
// its own way.
enum class KindUse {
    EntryLoad,    // the entry dialog loading an edited document: 1, 4, 41, 5, 51
    VersionCopy,  // version copy and removal of the library: 1, 4, 5, 51
    ListDelete,   // the invoice list deleting in a correction above 0: 1, 4, 5, 51
    ImportCheck,  // the import's duplicate test: 1, 4, 5
};

// Whether the use addresses the kind's versions by branch code and serial
// without a kind condition; otherwise it adds JnsDokumen (and, as
// documentNumber() says, drops or keeps the branch code).
bool byBranchAndSerial(KindUse use, int kind);

// The number condition of one document for the use:
//   by branch and serial:   "KodeCabang = ? AND NoSeriFaktur = ?"
//   otherwise, VersionCopy: "KodeCabang = ? AND NoSeriFaktur = ? AND JnsDokumen = ?"
//   otherwise, the others:  "NoSeriFaktur = ? AND JnsDokumen = ?"
SqlFilter documentNumber(KindUse use, int kind, const QString &branch, const QString &serial,
                         const QString &alias = QString());

// The import stores the serial alone as NoSeriFaktur for kinds 2, 3 and 42,
// year digits and serial for every other kind.
bool importStoresSerialOnly(int kind);

// The export leaves out kind 5 only, and writes kind 41 as 4.
bool exportLeavesOut(int kind);
int exportKind(int kind);

}  // namespace FakturRules
