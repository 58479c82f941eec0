#pragma once

// The invoice entry dialog's look-ups while the user types: the codes of the
// four reference tables and the lines of their pop-up lists, the
// counterparty by number and the checks of a typed counterparty number, the
// taxpayer's own invoice code for the old-format replaced number.
//
// Queries go through the core's statement layer with every value bound; a
// query that fails gives the library's failure back for the window to show.

#include "Platform/DataAccessFwd.h"
#include "core/Refusal.h"
#include "core/entry/Entry.h"

#include <QString>
#include <QStringList>

#include <optional>

class ClsKOVAQEL;

namespace Core::entry {

// The four code boxes and their tables.
enum class CodeTable { Attachment, Transaction, DocumentKind, InvoiceCode };  // REF_LAMP, REF_TRANS, REF_DOC, REF_KODE_FAKTUR

// The description (the second column) of the code's row; none when the
// table has no such row (box 13: the code as two digits).
Platform::Result<std::optional<QString>> lookUpCode(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                    CodeTable table, int code);
// The not-found message of a table ("Detail Lampiran Tidak Ada", ...).
QString codeNotFound(CodeTable table);

// The lines of a pop-up list: code " | " description, in the table's order.
Platform::Result<QStringList> listLines(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, CodeTable table);

// The document-kind list of an edit in a correction above 0 (`edit`, `corr`)
// by the kind the document had when it was loaded: "1" offers only itself
// and the cancellation, "3" likewise; nullopt when the whole table is offered.
std::optional<QStringList> restrictedKindLines(bool edit, int corr, const QString &loadedKind);

// The counterparty number box's check when the focus leaves it, before the
// look-up: 15 digits whose first nine are not all 0 and that the number
// check accepts; 1 to 14 digits are refused; an empty box passes. Title
// "KONFIRMASI", information icon.
Verdict partnerNumberCheck(const QString &digits);

// The name of the counterparty of the number; none when it is not on file.
Platform::Result<std::optional<QString>> lookUpPartner(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                       const QString &digits);

// KODE_FAKTUR of the taxpayer's PROFILE row when, trimmed, it is nine
// characters long; none otherwise. Only a query that fails fails.
Platform::Result<std::optional<QString>> ownInvoiceCode(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                        const QString &npwp);

}  // namespace Core::entry
