#pragma once

// The two attachment forms, landscape on folio: attachment 1 (layout
// RptLIRNQELL1, its lists of parts A and B in the frames SRIA and SRIB) and
// attachment 2 (RptLIRNQELL2, its list in the frame SRII). Each list is made
// anew with the print's own context when the form starts, so that another
// print never changes what this one lists. Where a page breaks through a
// list, a rule at the foot of the page and one at the top of the next close
// its columns; the first page, whose head has its own top rule, never carries
// the top one.

#include "CReportKOVAQEL/clsReportSPT.h"
#include "Platform/report/Report.h"

#include <memory>

namespace ReportServer {

// Null after a message when the layout cannot be made.
std::shared_ptr<Platform::report::Report> createAttachment1(const CetakContextPtr &ctx);
std::shared_ptr<Platform::report::Report> createAttachment2(const CetakContextPtr &ctx);

}  // namespace ReportServer
