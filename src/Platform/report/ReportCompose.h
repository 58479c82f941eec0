#pragma once

// Inside the engine: laying a report out into bands and pages, and the
// fonts, sizes and text measures that composition and painting share.

#include "Platform/report/ReportDocument.h"

#include <QFont>
#include <QPageLayout>

#include <vector>

namespace Platform::report {

class Report;
struct PageSettings;

namespace detail {

// Runs the report's events and lays out its pages (see Report.h).
std::vector<PrintedPage> composePages(Report &report);

// The paper, orientation and margins of the page settings, the top and the
// bottom margin at least kEdgeClearance: the page the bands are laid out on.
QPageLayout pageLayoutOf(const PageSettings &page);
// The layout moved by the least that keeps everything printed on the pages
// (ink and all) kEdgeClearance from every edge of the paper: the left margin
// smaller or larger, the top margin larger. The right margin is at least the
// clearance.
QPageLayout clearOfEdges(const QPageLayout &layout, const std::vector<PrintedPage> &pages);

// A font whose pixel is one twip.
QFont fontOf(const FontDef &def);
int textFlags(const PrintedItem &item);
// The height the text needs at the item's width, in twips.
int textHeight(const QString &text, const FontDef &font, int width, bool wordWrap);
// The height of the ink of a one-line text, in twips.
int inkHeight(const QString &text, const FontDef &font);
// The width of the text's widest line, in twips.
int textWidth(const QString &text, const FontDef &font);

}  // namespace detail
}  // namespace Platform::report
