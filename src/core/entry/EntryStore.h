#pragma once

// The invoice entry dialog's database work: the unit of work it holds while
// it is open, the opening of the row it works on (a placeholder row for a
// new entry, the document's version of the current correction for an edit)
// and the save.
//
// While the dialog is open it holds one unit of work on the shared
// connection (a transaction, or a savepoint inside one that another window
// holds): from the opening of a row to the save, which commits it, or to the
// closing of the dialog, which rolls it back, so that the placeholder row of
// an unsaved entry and a version copied for the correction leave nothing
// behind. Every value reaches SQL bound.

#include "Platform/DataAccessFwd.h"
#include "Platform/Messages.h"
#include "Platform/Outcome.h"
#include "core/entry/Entry.h"
#include "core/entry/Invoice.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class ClsKOVAQEL;

namespace Platform {
class Transaction;
}

namespace Core::entry {

inline const QString kRowNotFound = QStringLiteral("Data faktur tidak ditemukan");
inline const QString kSavedNew = QStringLiteral("Data berhasil disimpan.");
inline const QString kSavedEdit = QStringLiteral("Data berhasil diubah.");

// Begins the dialog's unit of work; null when the connection refuses (the
// dialog then works without one of its own).
std::unique_ptr<Platform::Transaction> beginWork(const Platform::ConnectionPtr &con);

// The columns of the open row that the dialog shows, as stored (a Null is an
// invalid QVariant).
struct FakturRow {
    long long rowId = 0;
    QVariant JnsLamp, JnsTransaksi, JnsDokumen, Nama_Partner, JmlDPP, JmlPPN, JmlPPnBM, KodeJnsFaktur, KodeCabang,
        NoSeriFaktur, NoFPDiganti, NPWP_PARTNER, TglFaktur, TglTagih, TglSetorPPN, TglSetorPPNBM;
};

// The row opened (`value`), or none and why: what the dialog shows in turn
// (`told`; the dialog then rolls back and closes). Nothing is told when the
// row opened.
using Opened = Platform::Told<std::optional<FakturRow>>;

// A new entry: inserts the placeholder row (the taxpayer, counterparty and
// number "-", branch "000", the period and correction; every other column
// its default) and reads it back by its rowid, so that an older placeholder
// in the table is never the row opened. A placeholder that cannot be
// inserted or read back: the engine's failure, or kRowNotFound.
Opened openNew(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
               const Platform::Period &period);

// An edit: the document's version of the period's correction (the first by rowid
// when several match); when it has none, its latest version is copied into
// that correction through the library (ClsKOVAQEL::copyVersions) and the copy is
// opened. No version at all, or none after the copy: kRowNotFound. A query
// that fails: its failure, as the engine gave it. A copy that fails (and is
// undone) is told first, as the library gives it, then why nothing opened.
Opened openEdit(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                const Platform::Period &period, const FakturKey &key);

// What a save came to.
struct Saved {
    enum State {
        Done,      // stored and committed
        Failed,    // nothing stored: the unit of work stands as before the save, the dialog stays open
        WorkLost,  // nothing stored, and the engine ended the unit of work itself: the row must be opened
                   // again, in a new unit begun after the old one is destroyed
    };
    State state = Failed;
    Platform::Failure failure;            // what the dialog shows, in a plain box, when not Done
    Platform::Messages told;  // what the library told on the way, shown in turn before `failure`
};

// The save of the invoice into its open row (rowId): the row update, the running number of
// a new automatically numbered entry, the supersede, re-activation and
// own-period row of a replacement in a correction, then the commit of
// `work` (null, or no longer open: of the save's own unit). All or nothing:
// a savepoint before the row update; any failure rolls back to it (a row
// update that finds no row, the open row being gone, is a failure with
// kRowNotFound). The
// commit of `work` is made while that savepoint still stands, so that a
// refused commit undoes the save alone: Failed, and `work` stays open for
// another try. Statements run on the connection directly, so that every
// failure is known; none shows a message, the description comes back in
// `failure`, and what the library tells of a failed copy of a document given
// back (below) in `told` before it. The running number moves for a new
// entry only.
//
// A replacement in correction c touches only documents of the taxpayer
// (npwp) and of the counterparty: the saved row's for the document it
// replaces, the open row's as loaded for the one it named before. It
// supersedes only versions that c still lists (active, or superseded after
// c), so every correction before c lists what it listed before. A document
// it no longer names counts again from c on only: its versions superseded
// in c become active, and one that an earlier correction had superseded is
// copied into c (ClsKOVAQEL::CopyFakturForCor) and counts by that version.
Saved save(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Invoice &invoice, Platform::Transaction *work);

}  // namespace Core::entry
