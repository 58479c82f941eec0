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

QPageLayout pageLayoutOf(const PageSettings &page);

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
