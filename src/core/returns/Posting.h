#pragma once

// The posting engine: makes sure the three sheets of a return exist and sums
// the visible invoices of its period and correction into them.
//
// A return is the taxpayer number, the tax kind "132" and the period (month,
// year, correction); its sheets are DS_FORM_INDUK rows "01" (main sheet,
// schema "KOVAQEL"), "02" (attachment 1, "KOVALamp1") and "03" (attachment 2,
// "KOVALamp2"). A missing sheet is inserted with its initial values; an
// existing one is never reset. The sums are made only when the period holds
// invoice rows of exactly that correction (of any taxpayer and mark); then
// the three sheets are read into their field records, the nine group sums come
// from one grouped query and the amount fields are written back. Every other
// field of a sheet goes back as it was read.
//
// All or nothing: the inserts and the three writes run in one
// Platform::Transaction (a savepoint inside the caller's open transaction), so
// a failure leaves every sheet as it was.

#include "Platform/DataAccessFwd.h"
#include "Platform/Messages.h"
#include "Platform/Outcome.h"
#include "Platform/Period.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class ClsKOVAQEL;

namespace Core::posting {

inline const QString kTaxKind = QStringLiteral("132");

// One sheet of a return.
struct SheetKind {
    QString jenisDokumen;  // JENIS_DOKUMEN
    QString kdForm;        // KD_FORM, the schema key of its field record
    int fieldCount;        // fields of its value text, the four key fields included
};
enum SheetIndex { MainSheet = 0, Attachment1 = 1, Attachment2 = 2 };
const std::array<SheetKind, 3> &sheets();

// The key fields that every value text starts with: the taxpayer number as
// the session holds it (its 15 digits, leading zeros included), the month,
// the year and the correction as plain decimal numbers, each followed by ";"
// (SheetKey::prefix).
QString keyPrefix(const QString &npwp, const Platform::Period &period);

// The value text of a sheet created on `today`: the key prefix and the
// sheet's initial values (zeros; on the main sheet the ten attachment notes
// empty, the signer choice 1 and the creation date).
QString initialValues(SheetIndex sheet, const QString &npwp, const Platform::Period &period, const QDate &today);

// The sums of one group of invoices, each rounded down to a whole number (no
// row: 0).
struct GroupSums {
    qint64 dpp = 0;
    qint64 ppn = 0;
    qint64 ppnbm = 0;
    bool operator==(const GroupSums &o) const { return dpp == o.dpp && ppn == o.ppn && ppnbm == o.ppnbm; }
};
// Part A of attachment 1 (JnsLamp 1, JnsTransaksi 1), part B (JnsLamp 1,
// JnsTransaksi 2) and attachment 2 (JnsLamp 2, any transaction kind).
struct Sums {
    GroupSums partA, partB, attachment2;
};

// Whether DAT_FAKTUR holds a row of exactly the period and correction, of
// any taxpayer, mark or kind; a look-up that failed fails.
Platform::Result<bool> holdsRowsOfCorrection(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                             const Platform::Period &period);

// The values the progress bar (0 to 100) is given in turn.
using Progress = std::function<void(int value)>;

// One posting run for the taxpayer's return of the period. withInvoices is
// the caller's "invoices are posted" (it changes only the progress values
// after the sheet checks: 10, 20, 30 with, 33, 66, 99 without). Progress
// runs 1, the three sheet checks, then 35 .. 95 when the sums are made, and
// 100 at the end. The sums are made of one grouped query of the invoices
// that belong to the correction (visible in it and no deletion marker).
//
// Nothing told when the run posted. A failure undoes the whole run and the
// progress keeps its last value; what the user is told of it, in turn: the
// failure's description in a plain box, and before it, when a query of the
// run failed, the library's message of that query (the run goes on with what
// the query did not read, which fails; building a sheet's field record that
// fails adds its description in between).
Platform::Messages post(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                        const Platform::Period &period, bool withInvoices, const Progress &progress);

}  // namespace Core::posting
