/*
 * Builds the two attachment forms from one shared routine that differs only in layout and frames.
 * On report start it sets up the page and places a newly made invoice list in each named frame.
 * Page-header and page-footer handlers show the rules that close the columns where a list crosses
 * a page break.
 */
#include "CReportKOVAQEL/RptLIRNQELL.h"

#include "CReportKOVAQEL/AttachmentLists.h"
#include "CReportKOVAQEL/PrintFrame.h"

#include <utility>
#include <vector>

namespace ReportServer {

namespace {

using Platform::report::Report;

// The same left margin for both forms.
constexpr int kLeftMargin = 400;

// The frames of a form and the list each runs.
using Frames = std::vector<std::pair<QString, InvoiceList>>;

std::shared_ptr<Report> createAttachment(const QString &layout, const Frames &frames, const CetakContextPtr &ctx)
{
    std::shared_ptr<Report> report = createReport(layout);
    if (!report)
        return report;
    Report *r = report.get();
    // frames and ctx are captured by value, so each start builds fresh lists bound to this print's
    // context.
    report->onReportStart = [r, frames, ctx] {
        pageSetup(*r, kLeftMargin, Platform::report::Orientation::Landscape, true);
        for (const auto &[frame, which] : frames)
            r->control(frame).setReport(createInvoiceList(which, ctx));
    };
    // The top rule shows from page 2 on; page 1's head has its own.
    report->setFormatHandler(QStringLiteral("PageHeader"),
                             [r] { r->control(QStringLiteral("Line68")).setVisible(r->pageNumber() > 1); });
    report->setFormatHandler(QStringLiteral("PageFooter"),
                             [r] { r->control(QStringLiteral("Line69")).setVisible(r->pageContinues()); });
    // Hidden again after every page, so it shows only where the footer's format finds the page
    // continuing.
    report->onPageEnd = [r] { r->control(QStringLiteral("Line69")).setVisible(false); };
    return report;
}

}  // namespace

std::shared_ptr<Report> createAttachment1(const CetakContextPtr &ctx)
{
    // Each frame name must name a subreport control of the layout.
    const Frames frames{{QStringLiteral("SRIA"), InvoiceList::Lamp1A}, {QStringLiteral("SRIB"), InvoiceList::Lamp1B}};
    return createAttachment(QStringLiteral("RptLIRNQELL1"), frames, ctx);
}

std::shared_ptr<Report> createAttachment2(const CetakContextPtr &ctx)
{
    return createAttachment(QStringLiteral("RptLIRNQELL2"), {{QStringLiteral("SRII"), InvoiceList::Lamp2}}, ctx);
}

}  // namespace ReportServer
