#pragma once

// The invoice export: the taxpayer's invoices of one period that belong to a
// correction, written into an invoice interchange file (FakturFile.h), and
// what the export window shows before it: the counts per attachment and
// whether the export is offered.
//
// The rows: DAT_FAKTUR of the taxpayer, the month and the year, every kind
// but 5, visible in the correction (FakturRules::CorrVisibilityFilter), in
// the order JnsLamp, NoSeriFaktur. Deletion markers are not tested: a row
// marked as deleted is exported like any other. Field 12 of every line is
// the exported correction, whatever the row's own.
//
// A row whose line cannot be made (a Null where the line needs a value, a
// number that is no number, a value the file cannot carry) is left out and
// counted; the closing message says how many. Null payment and billing dates
// are written as empty fields, and so is the missing number of a credit note.
//
// The file is written all or nothing and owner-only (Platform/DurableFile.h):
// into a temporary file beside the target, which replaces the target only
// when every line is written. An I/O failure stops the export and an older
// file of that name stays as it was; no copy is left behind.

#include "Platform/DataAccessFwd.h"
#include "Platform/Outcome.h"
#include "core/Statements.h"
#include "core/returns/Posting.h"
#include "core/returns/PostingDialogs.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

class ClsKOVAQEL;

namespace Core::fakturExport {

inline const QString kCaption = QStringLiteral("EKSPOR DATA FAKTUR KE FILE");
inline const QString kHeading = QStringLiteral("EKSPOR DATA FAKTUR KE FILE ");
inline const QString kDoneText = QStringLiteral("Data berhasil dieksport.");
inline const QString kDoneTitle = QStringLiteral("Konfirmasi");
// The save dialog's own title, as the export has always named it; the
// rest of the dialog speaks the program's language (Platform::DialogTexts).
inline const QString kDialogTitle = QStringLiteral("Save");
inline const QString kDialogFilter = QStringLiteral("*.csv;*.txt");
inline const QString kExtension = QStringLiteral(".csv");
constexpr long kWindowHelp = 1072;
constexpr long kExportHelp = 1073;

// The statement that reads the rows of the export, its columns in the order
// lineFields() reads them, and the values to bind.
struct Query {
    QString sql;
    Platform::Params params;
};
Query rowsQuery(const QString &npwp, const Platform::Period &period);

// Appends the line of a row of rowsQuery() to `out` as the file holds it
// (fakturFile::appendLine), field 12 the exported correction `corr`; false,
// with `out` as it was, when the row cannot be turned into a line.
bool appendRowLine(QByteArray &out, const Core::Row &row, int corr);
// The same line from the columns as the read stands on them, the same bytes
// as appendRowLine of their values; every form the program stores (whole
// numbers, texts and empty texts, dates stored as dates) is written without
// a Value for each. Any other row is judged by appendRowLine of its values,
// and `byValues`, when given, is counted up for it.
bool appendColumnsLine(QByteArray &out, const Platform::Columns &columns, int corr, qint64 *byValues = nullptr);

// What a written export did: the file holds the header and every line that
// could be made.
struct Exported {
    qint64 lines = 0;     // data lines written
    qint64 leftOut = 0;   // rows that could not be written
    qint64 byValues = 0;  // rows judged by the values of their columns (appendColumnsLine)
};

// Called with (1, n) before the first row and (i, n) before row i; n is the
// number of rows read.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Writes the file `path` (replacing one of that name without a question),
// reading the rows one by one and writing each one's line as it is read.
// Shows nothing: the window shows the closing message (doneBox) when the
// file is written, else the failure: the rows could not be read (as the
// library gives it), or the file's I/O failure (its description, plain box).
Platform::Result<Exported> exportInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                        const Platform::Period &period, const QString &path, const Progress &progress);

// "Data berhasil dieksport.", and how many rows were left out when any were.
QString doneMessage(qint64 leftOut);
// The closing message as it is shown: doneMessage, information icon,
// "Konfirmasi".
Platform::Failure doneBox(qint64 leftOut);

// ---------------------------------------------------------------- the window

using postingDialogs::Counts;
using postingDialogs::kCountTag;
using postingDialogs::Offer;

// The rows the export of the taxpayer would write, per attachment; the
// failure of the query as the library gives it.
Platform::Result<Counts> countInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                    const Platform::Period &period);

// The export rule: enabled unless both counts are 0; a correction above the
// latest one L shows zero counts and is not offered.
Offer offerFor(const Counts &counts, int latest, int corr);
// The counts and the rule on the database (postingDialogs::offerOnFile); the
// failure when counting failed.
Platform::Result<Offer> exportOffer(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                    const Platform::Period &period);

// The file name of a choice in the save dialog: ".csv" appended unless the
// name ends in it already, in any letter case; empty for no choice.
QString exportFileName(const QString &chosen);

}  // namespace Core::fakturExport
