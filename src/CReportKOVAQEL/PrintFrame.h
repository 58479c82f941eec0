#pragma once

// What the print operations of clsReportSPT share: reading the profile and
// the sheet, reading their values, the page setup of the layouts, creating
// and showing a report, and the printed forms of the common values.

#include "CReportKOVAQEL/clsReportSPT.h"
#include "Platform/DataAccessFwd.h"
#include "Platform/Period.h"
#include "Platform/report/Report.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace ReportServer {

// The record sets a print operation holds while it runs.
struct SheetData {
    Platform::RecordsetPtr profile;  // PROFILE rows of the taxpayer
    Platform::RecordsetPtr sheet;    // the sheet's DS_FORM_INDUK rows
    Platform::RecordsetPtr form;     // the sheet's FormRecord; null when it could not be built
};

// Frame steps 1 to 3: the profile rows of the return's taxpayer, the sheet
// of kind sJenis ("01", "02", "03") of the return, its FormRecord by the
// schema key. The library shows its own messages; nothing is thrown.
SheetData readSheet(ClsKOVAQEL &lib, const Platform::ConnectionPtr &con, const Platform::ReturnKey &ret,
                    const QString &sJenis, const QString &sSchema);

// The print context of an operation, from its connection and return.
std::shared_ptr<CetakContext> makeContext(const std::shared_ptr<ClsKOVAQEL> &lib, const Platform::ConnectionPtr &con,
                                          const Platform::ReturnKey &ret);

// A value of the first row of a record set by column or field name (any
// letter case). Throws ComError when it cannot be read: no record set, no
// row, no such column, or Null ("Invalid use of Null").
QVariant valueOf(const Platform::RecordsetPtr &rs, const QString &name);
// The same, Null allowed (given as an invalid QVariant).
QVariant valueOrNull(const Platform::RecordsetPtr &rs, const QString &name);

// One step of a print: a failure shows its description in a plain message
// box and ends only this step. True when the step ran to its end.
bool step(const std::function<void()> &f);

// A report of the library's layout (":/layouts/<name>.xml"); null after a
// message when it cannot be made.
std::shared_ptr<Platform::report::Report> createReport(const QString &layoutName);

// The page setup every layout applies in its ReportStart: paper 14 (folio,
// 8.5 x 13 in) on the page settings and the printer, the page measures
// bottom 850, left `leftMargin`, right 0, top 0, the orientation, and for a
// top-level layout the preview window maximized. The engine keeps the pages
// 0.25 in from the paper's edges: the top margin 0 prints as 0.25 in, and the
// main sheet, which the left margin 1200 would bring within 0.05 in of the
// right edge, moves left by the least that keeps it clear.
void pageSetup(Platform::report::Report &report, int leftMargin, Platform::report::Orientation orientation,
               bool topLevel);

// Composes the report's pages and shows them in the preview; a failure of
// the run is shown as a step's failure.
void showReport(Platform::report::Report &report);

// Printed forms: an amount as Platform::Regional::amountText shows it, a
// Null amount failing as an invalid use of Null; the correction as "<n> (<words>)";
// the taxpayer number as "@@.@@@.@@@.@-@@@.@@@"; the month as "00".
QString amountText(const QVariant &v);
QString correctionText(qint16 iCorrSeq);
QString npwpText(const QString &npwp);
QString monthText(qint16 iMsPjk);
// A check or signer value counts as 1 as the number 1 or the text "1".
bool isOne(const QVariant &v);

}  // namespace ReportServer
