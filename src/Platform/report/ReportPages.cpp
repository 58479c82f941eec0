// Filling pages with a report's bands: each page its header, the repeated
// group headers of a continued list, the bands that fit and its footer.

#include "Platform/report/ReportBands.h"
#include "Platform/report/Report.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Platform::report::detail {

namespace {

void place(PrintedPage &page, const Band &band, int y)
{
    for (PrintedItem item : band.items) {
        translate(item, 0, y);
        page.items.push_back(std::move(item));
    }
    appendItems(page.items, band, y);
}

// The same for a band that is placed once: its items are moved, and what it
// held goes.
void placeOnce(PrintedPage &page, Band &band, int y)
{
    for (PrintedItem &item : band.items) {
        translate(item, 0, y);
        page.items.push_back(std::move(item));
    }
    appendItems(page.items, band, y);
    std::vector<PrintedItem>().swap(band.items);
    band.snaps.reset();
    band.count = 0;
}

// The rules of a band broken from the rest of its list by a page break: the
// vertical rules that end at the band's edge `edge` (its foot when `down`,
// else its top) are drawn on to the nearest horizontal rule of the items
// `rules` beyond that edge which spans them (the page footer's rule below the
// band, the page header's above it), so that the columns are closed.
void joinColumns(PrintedPage &page, std::pair<size_t, size_t> band, std::pair<size_t, size_t> rules, int edge,
                 bool down)
{
    auto &items = page.items;
    for (size_t i = band.first; i < band.second; ++i) {
        PrintedItem &rule = items[i];
        if (rule.kind != ControlKind::Line || rule.line.x1() != rule.line.x2())
            continue;
        const int x = rule.line.x1();
        const int top = std::min(rule.line.y1(), rule.line.y2());
        const int bottom = std::max(rule.line.y1(), rule.line.y2());
        if ((down ? bottom : top) != edge)
            continue;
        std::optional<int> to;
        for (size_t k = rules.first; k < rules.second; ++k) {
            const PrintedItem &across = items[k];
            if (across.kind != ControlKind::Line || across.line.y1() != across.line.y2() ||
                x < std::min(across.line.x1(), across.line.x2()) || x > std::max(across.line.x1(), across.line.x2()))
                continue;
            const int y = across.line.y1();
            if (down ? y >= edge && (!to || y < *to) : y <= edge && (!to || y > *to))
                to = y;
        }
        if (!to)
            continue;
        rule.line = down ? QLine(x, top, x, *to) : QLine(x, *to, x, bottom);
        rule.rect = QRect(rule.line.p1(), rule.line.p2()).normalized();
    }
}

// The bands of one pass of a page header or footer, one after the other.
int placeSection(Report &report, Section *section, PrintedPage &page, int y, bool atFoot, int pageHeight)
{
    if (!section)
        return 0;
    const Report::FormatPass pass = report.format(*section);
    if (pass.cancel || !section->visible())
        return 0;
    std::vector<Band> bands;
    layoutSection(*section, QString(), 0, bands, std::make_shared<Snapshots>());
    int total = 0;
    for (const Band &b : bands)
        total += b.height;
    int at = atFoot ? std::max(y, pageHeight - total) : y;
    for (Band &b : bands) {
        placeOnce(page, b, at);
        at += b.height;
    }
    return total;
}

Section *firstOf(Report &report, SectionKind kind)
{
    for (Section &s : report.sections()) {
        if (s.kind() == kind)
            return &s;
    }
    return nullptr;
}
}  // namespace

std::vector<PrintedPage> composePages(Report &report)
{
    if (report.onReportStart)
        report.onReportStart();
    std::vector<Band> bands = composeBody(report, QString(), 0, true);
    const int pageHeight = qRound(pageLayoutOf(report.pageSettings()).paintRect(QPageLayout::Point).height() * 20);
    Section *header = firstOf(report, SectionKind::PageHeader);
    Section *footer = firstOf(report, SectionKind::PageFooter);
    const int footerReserve = footer && footer->def().visible ? footer->def().height : 0;

    std::vector<PrintedPage> pages;
    size_t next = 0;
    do {
        const int number = int(pages.size()) + 1;
        PrintedPage page;
        report.setPageState(number, number - 1, false);
        int y = placeSection(report, header, page, 0, false, pageHeight);
        if (number > 1 && next < bands.size()) {
            for (const auto &group : bands[next].headers) {
                for (const Band &b : *group) {
                    place(page, b, y);
                    y += b.height;
                }
            }
        }
        const size_t headEnd = page.items.size();
        const int bodyTop = y;
        // The bands that fit, the first always: [next, end).
        size_t end = next, count = 0;
        for (int bottom = y; end < bands.size(); ++end) {
            if (end > next && bottom + bands[end].height > pageHeight - footerReserve)
                break;
            bottom += bands[end].height;
            count += bands[end].itemCount();
        }
        page.items.reserve(page.items.size() + count + (footer ? footer->controls().size() : 0));
        size_t firstEnd = 0, lastBegin = 0;
        const bool placed = next < end;
        for (const size_t begin = next; next < end; ++next) {
            Band &b = bands[next];
            lastBegin = page.items.size();
            placeOnce(page, b, y);
            y += b.height;
            if (next == begin)
                firstEnd = page.items.size();
        }
        const size_t bodyEnd = page.items.size();
        const bool continues = next < bands.size();
        report.setPageState(number, number - 1, continues);
        placeSection(report, footer, page, y, true, pageHeight);
        // A list broken by the page: its columns reach the rules that close
        // them, the page footer's below and the page header's above.
        if (placed && number > 1)
            joinColumns(page, {headEnd, firstEnd}, {0, headEnd}, bodyTop, false);
        if (placed && continues)
            joinColumns(page, {lastBegin, bodyEnd}, {bodyEnd, page.items.size()}, y, true);
        pages.push_back(std::move(page));
        if (report.onPageEnd)
            report.onPageEnd();
    } while (next < bands.size());
    if (report.onReportEnd)
        report.onReportEnd();
    return pages;
}

}  // namespace Platform::report::detail
