#pragma once

// The invoice the entry dialog stores: the values of its DAT_FAKTUR row
// typed as the row keeps them (whole-rupiah amounts, dates as dates, the
// codes and numbers as stored), with the row it goes to and what the
// opening of that row loaded. The save-time checks make it from the
// dialog's values (invoiceOf, through validate) and the save takes it, so
// that nothing is read from text again once the checks have passed.

#include "Platform/Outcome.h"
#include "core/RunTimeErrors.h"
#include "core/entry/Entry.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace Core::entry {

struct Invoice {
    // Where it is stored.
    long long rowId = 0;       // the open DAT_FAKTUR row
    QString npwp;              // NPWP, the signed-in taxpayer
    Platform::Period period;       // MsPjk, ThPjk, KdPmbtln
    bool isNew = true;         // a new entry (not an edit of a document)
    bool autoNumbering = true; // the running number moves with a new entry

    // The row's columns.
    int attachment = 0;        // JnsLamp
    int transaction = 0;       // JnsTransaksi; 0: none
    QString partner;           // NPWP_PARTNER
    QString partnerName;       // Nama_Partner
    qint64 dpp = 0;            // JmlDPP, in rupiah
    qint64 ppn = 0;            // JmlPPN
    qint64 ppnbm = 0;          // JmlPPnBM
    QDate invoiceDate;         // TglFaktur
    int kind = 0;              // JnsDokumen: 1, 2, 3, or 4 and 5 followed by the replaced index
    QString invoiceCode;       // KodeJnsFaktur: the code and the status digit
    QString branch;            // KodeCabang
    QString serial;            // NoSeriFaktur
    QString billing;           // TglTagih, the text typed ("dd/MM/yyyy"); empty: none
    std::optional<QDate> ppnPaid;    // TglSetorPPN; none: the picker is closed
    std::optional<QDate> ppnbmPaid;  // TglSetorPPNBM
    QString replaced;          // NoFPDiganti of a replacement

    // Box 8 as typed: what the running number moves to, and the number of
    // the own-period row of a replaced treated document.
    QString typedSerial;

    // What the opening of the row loaded of a replacement (empty, none: it
    // was no replacement).
    QString loadedReplaced;             // its NoFPDiganti
    QString loadedSerial;               // its NoSeriFaktur
    std::optional<QDate> loadedDate;    // its TglFaktur

    // The kind digit: 1 to 5.
    int kindDigit() const { return kind >= 10 ? kind / 10 : kind; }
    // A standard invoice, or a cancellation or replacement of one: a
    // number with its branch code and a serial of its own.
    bool ownSerial() const { return kind == 1 || kind == 41 || kind == 51; }
};

// The invoice of the dialog's values. An amount box ("." groups, "," before
// a fraction, a leading "-" or brackets) is stored in whole rupiah, a
// fraction rounded as the box shows it (halves away from zero); a code box
// as a whole number; the payment dates of the open pickers. A value that
// cannot be stored so (an amount or code that is no number, an amount
// beyond the column's range, no invoice date) fails with typeMismatch.
Platform::Result<Invoice> invoiceOf(const EntryValues &v);

// A value that cannot be converted: the run-time error "Type mismatch"
// (number 13) of `source`, in a plain box.
using Core::runTime::kTypeMismatch;
using Core::runTime::typeMismatch;

}  // namespace Core::entry
