#pragma once

// Inside the engine: the bands a report's body is laid out into
// (ReportCompose.cpp) and that its pages are filled with (ReportPages.cpp).

#include "Platform/report/ReportCompose.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform::report {

class Report;
class Section;
struct ControlDef;

namespace detail {

// The qualified names of the controls of a sub-report ("Frame.Control"),
// made once for all its bands: the items share them.
using QualifiedNames = std::unordered_map<const ControlDef *, QString>;

// What a pass of a section printed of a control that stands where the
// layout has it: the control, its qualified name and its text then.
struct Snapshot {
    const ControlDef *def;
    const QString *name;
    QString text;
};

// An item of a band of a section that holds sub-report frames, still to be
// made: the snapshot of a control of a sub-report's band, moved by (dx, dy);
// a piece of a vertical rule that runs past the band's edge runs from `from`
// to `to` instead (in the band's own terms, as dy).
struct Pending {
    const Snapshot *snap;
    int dx, dy;
    int from, to;
    bool piece;
};

// The qualified names, the snapshots and the pending items of the bands of
// one report's body; the sub-reports' own, whose snapshots its pending items
// name, are kept with them.
struct Snapshots {
    QualifiedNames names;
    std::vector<Snapshot> all;
    std::vector<Pending> pending;
    std::vector<std::shared_ptr<const Snapshots>> kept;
};
using SnapshotsPtr = std::shared_ptr<Snapshots>;

// One unbreakable strip of a page: items relative to its top, and the
// repeated group headers that a continued page prints before it. A band of
// a section in which nothing grew and no sub-report ran (a list's row, as a
// rule) keeps only the snapshots of its controls, snaps->all[first, first +
// count); a band of a section with frames, whose items are those of its
// frames' bands, the pending items snaps->pending[first, first + count)
// after its own items; either moved by (dx, dy). Those items are made where
// the band is placed on its page, once.
struct Band {
    int height = 0;
    std::vector<PrintedItem> items;
    std::vector<std::shared_ptr<const std::vector<Band>>> headers;
    std::shared_ptr<const Snapshots> snaps;
    bool ofPending = false;
    size_t first = 0, count = 0;
    int dx = 0, dy = 0;

    size_t itemCount() const { return items.size() + count; }
};

inline void translate(PrintedItem &item, int dx, int dy)
{
    item.rect.translate(dx, dy);
    item.line.translate(dx, dy);
}

// Appends the band's items still to be made, moved down by y.
void appendItems(std::vector<PrintedItem> &to, const Band &band, int y);

// Lays one pass of a section out: its can-grow texts and sub-report frames
// grow and push down what lies below them; the section breaks between the
// bands of its sub-reports only. Vertical rules that run past a break are cut
// into one piece per band, so that they continue on the next page.
void layoutSection(Section &section, const QString &prefix, int depth, std::vector<Band> &out,
                   const SnapshotsPtr &snaps);

// The bands of the report's body (its sections but the page header and
// footer), each pass of each section; a top-level report's bands carry the
// repeated group headers a continued page prints before them.
std::vector<Band> composeBody(Report &report, const QString &prefix, int depth, bool topLevel);

}  // namespace detail
}  // namespace Platform::report
