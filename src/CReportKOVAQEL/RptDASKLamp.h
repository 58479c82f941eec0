#pragma once

// The list of attachment notes (layout RptDASKLamp): the taxpayer, the period
// and the correction in the page header of every page, then one band per
// note of the return, in ascending order of its number.

#include "CReportKOVAQEL/clsReportSPT.h"
#include "Platform/report/Report.h"

#include <memory>

namespace ReportServer {

// The list of the notes of the print's return. It reads its notes when the
// engine starts it; null after a message when the layout cannot be made.
std::shared_ptr<Platform::report::Report> createNotesList(const CetakContextPtr &ctx);

}  // namespace ReportServer
