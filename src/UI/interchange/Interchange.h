#pragma once

// The main program's module, continued: the invoice export, which the export
// window calls with the file name it has asked for.

#include <QString>
#include <QtGlobal>

namespace Forms {
class Form;
}

namespace mdlLIRNQEL {

// Writes the signed-in taxpayer's invoices of the period that belong to
// correction iCorrSeq into the invoice interchange file szFile
// (Core::fakturExport::exportInvoices on gCon and gLib), replacing a file of
// that name, and shows the closing message. It drives the progress bar named
// "pbEkspor" of frmCaller's window: its maximum the number of rows read, then
// the number of the row being written. True when the file was written; false
// after a failure (shown; an older file of that name stays as it was).
bool EksporFaktur(qint16 iMsPjk, qint16 iThPjk, qint16 iCorrSeq, Forms::Form &frmCaller, const QString &szFile);

}  // namespace mdlLIRNQEL
