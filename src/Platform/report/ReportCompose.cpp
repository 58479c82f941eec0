#include "Platform/report/ReportBands.h"

#include "Platform/ComError.h"
#include "Platform/report/Report.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace Platform::report::detail {

namespace {

// Beside the band's own overload below.
using detail::translate;

constexpr uint32_t kRunaway = hr::OBJECT_ERROR_BASE + 6;
constexpr long kMaxPasses = 10'000'000;  // a Format that asks for ever more bands
constexpr int kMaxDepth = 16;            // a sub-report that contains itself

// Each item of the band still to be made, in its order, as a pending item
// in the band's own terms.
template <class F>
void eachDeferred(const Band &band, F f)
{
    if (!band.snaps)
        return;
    for (size_t i = band.first; i < band.first + band.count; ++i) {
        if (band.ofPending) {
            const Pending &p = band.snaps->pending[i];
            f(Pending{p.snap, p.dx + band.dx, p.dy + band.dy, p.from + band.dy, p.to + band.dy, p.piece});
        } else {
            f(Pending{&band.snaps->all[i], band.dx, band.dy, 0, 0, false});
        }
    }
}

Band bandOf(int height, std::vector<PrintedItem> items)
{
    Band band;
    band.height = height;
    band.items = std::move(items);
    return band;
}

bool isText(ControlKind k)
{
    return k == ControlKind::Label || k == ControlKind::TextField || k == ControlKind::CheckBox;
}

const QString &qualifiedName(const ControlDef &d, const QString &prefix, QualifiedNames &names)
{
    if (d.name.isEmpty() || prefix.isEmpty())
        return d.name;
    auto it = names.find(&d);
    if (it == names.end())
        it = names.emplace(&d, prefix + d.name).first;
    return it->second;
}

// What an item takes of its control's layout beyond its place and text.
void copyLook(PrintedItem &item, const ControlDef &d)
{
    item.kind = d.kind;
    item.font = d.font;
    item.alignment = d.alignment;
    item.wordWrap = d.wordWrap;
    item.border = d.border;
    item.inset = d.inset;
    item.lineWidth = d.lineWidth;
}

PrintedItem snapshot(const Control &c, const QString &prefix, QualifiedNames &names)
{
    const ControlDef &d = c.def();
    PrintedItem item;
    copyLook(item, d);
    item.name = qualifiedName(d, prefix, names);
    item.rect = d.rect;
    item.line = d.line;
    item.text = d.kind == ControlKind::Picture ? d.text : c.text();
    return item;
}

// How far what lies at a height moves down when controls above it grow:
// controls whose heights overlap grow as one row (the largest growth), and
// the rows one above the other add up.
class Shift {
public:
    struct Grower {
        int top, bottom, growth;
    };
    explicit Shift(std::vector<Grower> growers)
    {
        std::sort(growers.begin(), growers.end(), [](const Grower &a, const Grower &b) { return a.top < b.top; });
        for (const Grower &g : growers) {
            if (!rows_.empty() && g.top < rows_.back().bottom) {
                rows_.back().bottom = std::max(rows_.back().bottom, g.bottom);
                rows_.back().growth = std::max(rows_.back().growth, g.growth);
            } else {
                rows_.push_back(g);
            }
        }
    }
    int at(int y) const
    {
        int s = 0;
        for (const Grower &r : rows_) {
            if (r.bottom <= y)
                s += r.growth;
        }
        return s;
    }

private:
    std::vector<Grower> rows_;
};


// The box of a control that stands where the layout has it: a rule's runs
// from end to end.
QRect boxOf(const ControlDef &d)
{
    return d.kind == ControlKind::Line ? QRect(d.line.p1(), d.line.p2()).normalized() : d.rect;
}

// The item of a snapshot, moved by (dx, dy).
void make(PrintedItem &item, const Snapshot &s, int dx, int dy)
{
    const ControlDef &d = *s.def;
    copyLook(item, d);
    item.name = *s.name;
    item.rect = boxOf(d).translated(dx, dy);
    item.line = d.line.translated(dx, dy);
    item.text = s.text;
}

// Where the item of a pending item lies.
struct Place {
    QRect rect;
    QLine line;
};
Place placeOf(const Pending &p)
{
    const ControlDef &d = *p.snap->def;
    Place out{boxOf(d).translated(p.dx, p.dy), d.line.translated(p.dx, p.dy)};
    if (p.piece) {
        out.line = QLine(out.line.x1(), p.from, out.line.x1(), p.to);
        out.rect = QRect(out.line.p1(), out.line.p2()).normalized();
    }
    return out;
}

// The item of a pending item, moved down by y.
void make(PrintedItem &item, const Pending &p, int y)
{
    make(item, *p.snap, p.dx, p.dy + y);
    if (p.piece) {
        item.line = QLine(item.line.x1(), p.from + y, item.line.x1(), p.to + y);
        item.rect = QRect(item.line.p1(), item.line.p2()).normalized();
    }
}

}  // namespace

void appendItems(std::vector<PrintedItem> &to, const Band &band, int y)
{
    eachDeferred(band, [&](const Pending &p) { make(to.emplace_back(), p, y); });
}

namespace {

// Moves the band's items by (dx, dy).
void translate(Band &band, int dx, int dy)
{
    band.dx += dx;
    band.dy += dy;
    for (PrintedItem &item : band.items)
        translate(item, dx, dy);
}

// The band's items made: a band of snapshots becomes one of items.
void makeItems(Band &band)
{
    if (!band.snaps)
        return;
    band.items.reserve(band.items.size() + band.count);
    appendItems(band.items, band, 0);
    band.snaps.reset();
    band.ofPending = false;
    band.first = band.count = 0;
    band.dx = band.dy = 0;
}

std::vector<Band> runSubReport(Report &sub, const QString &prefix, int depth)
{
    if (depth > kMaxDepth)
        throw ComError(kRunaway, QStringLiteral("Sub-reports nested too deep at %1").arg(prefix));
    sub.setRunState(RunState::Running);
    try {
        if (sub.onReportStart)
            sub.onReportStart();
        std::vector<Band> bands = composeBody(sub, prefix, depth, false);
        if (sub.onReportEnd)
            sub.onReportEnd();
        sub.setRunState(RunState::Done);
        return bands;
    } catch (...) {
        sub.setRunState(RunState::Done);
        throw;
    }
}

// A sub-report frame of a section's pass and the bands its report gave.
struct Frame {
    const Control *control;
    std::vector<Band> bands;
};

// What grows in one pass of a section: each visible can-grow text whose text
// needs more height than its box, and each sub-report frame, whose report is
// run here and which takes the height of the bands it gave (less, too, when
// it may shrink).
void measureGrowth(Section &section, const QString &prefix, int depth, std::vector<Shift::Grower> &growers,
                   std::vector<Frame> &frames)
{
    for (Control &c : section.controls()) {
        const ControlDef &d = c.def();
        if (!c.visible())
            continue;
        if (isText(d.kind) && d.canGrow) {
            const int need = textHeight(c.text(), d.font, d.rect.width() - 2 * d.inset, d.wordWrap);
            if (need > d.rect.height())
                growers.push_back({d.rect.top(), d.rect.top() + d.rect.height(), need - d.rect.height()});
        } else if (d.kind == ControlKind::SubReport && c.report()) {
            Frame f{&c, runSubReport(*c.report(), prefix + d.name + QLatin1Char('.'), depth + 1)};
            int content = 0;
            for (const Band &b : f.bands)
                content += b.height;
            const int growth = d.canShrink ? content - d.rect.height() : std::max(0, content - d.rect.height());
            growers.push_back({d.rect.top(), d.rect.top() + d.rect.height(), growth});
            frames.push_back(std::move(f));
        }
    }
}

// The band of a pass in which nothing grew and no frame ran: every control
// stands where the layout has it, and the band keeps what its controls print.
Band snapshotBand(const Section &section, const QString &prefix, const SnapshotsPtr &snaps)
{
    Band band = bandOf(std::max(0, section.def().height), {});
    band.snaps = snaps;
    band.first = snaps->all.size();
    for (const Control &c : section.controls()) {
        const ControlDef &d = c.def();
        if (!c.visible() || d.kind == ControlKind::SubReport)
            continue;
        snaps->all.push_back(Snapshot{&d, &qualifiedName(d, prefix, snaps->names),
                                      d.kind == ControlKind::Picture ? d.text : c.text()});
    }
    band.count = snaps->all.size() - band.first;
    return band;
}

// The section's own items, moved down by the growth above them; a grown text
// takes the height its text needs.
std::vector<PrintedItem> shiftedItems(const Section &section, const Shift &shift, const QString &prefix,
                                      QualifiedNames &names)
{
    std::vector<PrintedItem> items;
    items.reserve(section.controls().size());
    for (const Control &c : section.controls()) {
        const ControlDef &d = c.def();
        if (!c.visible() || d.kind == ControlKind::SubReport)
            continue;
        PrintedItem item = snapshot(c, prefix, names);
        if (d.kind == ControlKind::Line) {
            item.line = QLine(d.line.x1(), d.line.y1() + shift.at(d.line.y1()), d.line.x2(),
                              d.line.y2() + shift.at(d.line.y2()));
            item.rect = QRect(item.line.p1(), item.line.p2()).normalized();
        } else {
            const int top = d.rect.top() + shift.at(d.rect.top());
            const int bottom = d.rect.top() + d.rect.height();
            int h = bottom + shift.at(bottom) - top;
            if (isText(d.kind) && d.canGrow)
                h = std::max(h, textHeight(c.text(), d.font, d.rect.width() - 2 * d.inset, d.wordWrap));
            item.rect = QRect(d.rect.left(), top, d.rect.width(), h);
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Places the frames' bands where their frames lie, after the section's own
// band among the sources, and gives the heights the section breaks at: its
// top and bottom and the edges of those bands, in order, once each, within
// the section.
std::vector<int> placeFrames(std::vector<Frame> &frames, const Shift &shift, int height,
                             std::vector<Band *> &sources)
{
    std::vector<int> breaks{0, height};
    for (Frame &f : frames) {
        const ControlDef &d = f.control->def();
        int y = d.rect.top() + shift.at(d.rect.top());
        breaks.push_back(y);
        for (Band &b : f.bands) {
            translate(b, d.rect.left(), y);
            sources.push_back(&b);
            y += b.height;
            breaks.push_back(y);
        }
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    breaks.erase(std::remove_if(breaks.begin(), breaks.end(), [&](int b) { return b < 0 || b > height; }),
                 breaks.end());
    return breaks;
}

// The bands a section with frames breaks into, out[first, first +
// bandCount), one between each two breaks, and the bands each item of the
// sources goes to. The sources are the section's own band, then the frames'
// bands one after the other; their items are counted, and given out, in that
// order.
class SectionSplit {
public:
    using Span = std::pair<size_t, size_t>;  // the first and the last band an item goes to
    using SpanAt = std::vector<Span>::const_iterator;

    SectionSplit(std::vector<Band> &out, const std::vector<int> &breaks)
        : out_(out), first_(out.size()), breaks_(breaks)
    {
        for (size_t i = 0; i + 1 < breaks.size() || (i == 0 && breaks.size() == 1); ++i)
            out.push_back(bandOf(breaks.size() == 1 ? 0 : breaks[i + 1] - breaks[i], {}));
        bandCount_ = out.size() - first_;
    }

    // Notes the bands of every item of the sources, and how many each band gets.
    void countSpans(const std::vector<Band *> &sources)
    {
        size_t itemCount = 0;
        for (const Band *source : sources)
            itemCount += source->itemCount();
        spans_.reserve(itemCount);
        counts_.assign(bandCount_, 0);
        for (const Band *source : sources) {
            for (const PrintedItem &item : source->items)
                count(bandsOf(item.kind, item.rect, item.line));
            eachDeferred(*source, [&](const Pending &p) {
                const Place at = placeOf(p);
                count(bandsOf(p.snap->def->kind, at.rect, at.line));
            });
        }
    }

    // A source whose items all go to one band that gets nothing else (a
    // frame's band as a rule) becomes that band's items whole.
    void findWhole(const std::vector<Band *> &sources)
    {
        whole_.assign(sources.size(), 0);
        for (size_t i = 0, at = 0; i < sources.size(); ++i) {
            const size_t n = sources[i]->itemCount();
            const auto begin = spans_.cbegin() + long(at), end = begin + long(n);
            at += n;
            const size_t only = n ? begin->first : 0;
            whole_[i] = n > 0 && counts_[only] == n &&
                        std::all_of(begin, end, [only](const Span &s) { return s.first == only && s.second == only; });
        }
    }

    // When the frames' bands all keep their items to be made, the items they
    // give the section's bands stay to be made too: pending items, after the
    // section's own items, laid out band by band in the arena of the body.
    void reservePending(const std::vector<Band *> &sources, const SnapshotsPtr &snaps)
    {
        pendingCounts_.assign(bandCount_, 0);
        next_.assign(bandCount_, 0);
        if (!std::all_of(sources.begin() + 1, sources.end(), [](const Band *b) { return b->items.empty(); }))
            return;
        deferred_ = true;
        countPending(sources, *snaps);
        size_t base = snaps->pending.size();
        for (size_t k = 0; k < bandCount_; ++k)
            base += pendingCounts_[k];
        snaps->pending.resize(base);
        base = snaps->pending.size();
        for (size_t k = bandCount_; k-- > 0;) {
            if (pendingCounts_[k] == 0)
                continue;
            base -= pendingCounts_[k];
            Band &band = out_[first_ + k];
            band.snaps = snaps;
            band.ofPending = true;
            band.first = next_[k] = base;
            band.count = pendingCounts_[k];
        }
    }

    // Gives every band its items in the order of the sources.
    void distribute(const std::vector<Band *> &sources, Snapshots &snaps)
    {
        size_t at = 0;
        for (size_t i = 0; i < sources.size(); ++i) {
            Band &source = *sources[i];
            const size_t n = source.itemCount();
            const SpanAt begin = spans_.cbegin() + long(at);
            at += n;
            if (n == 0)
                continue;
            if (whole_[i])
                moveWhole(source, begin->first);
            else if (deferred_ && i > 0)
                splitPending(source, begin, snaps);
            else
                splitItems(source, begin);
        }
    }

private:
    void count(Span span)
    {
        spans_.push_back(span);
        for (size_t k = span.first; k <= span.second; ++k)
            ++counts_[k];
    }

    size_t bandAt(int y) const
    {
        const auto it = std::upper_bound(breaks_.begin(), breaks_.end(), y);
        const size_t k = it == breaks_.begin() ? 0 : size_t(it - breaks_.begin()) - 1;
        return std::min(k, bandCount_ - 1);
    }

    // The bands an item goes to, first and last: a vertical rule that runs past
    // a break goes to every band it crosses, any other item to the band of its top.
    Span bandsOf(ControlKind kind, const QRect &rect, const QLine &line) const
    {
        const int top = rect.top();
        const int bottom = rect.top() + rect.height();
        const size_t k = bandAt(top);
        size_t last = k;
        if (kind == ControlKind::Line && line.x1() == line.x2() && bandAt(std::max(top, bottom - 1)) != k) {
            while (last + 1 < bandCount_ && breaks_[last + 1] < bottom)
                ++last;
        }
        return Span{k, last};
    }

    // The pending items each band gets from the frames' bands that are not
    // given whole; those bands' snapshots are kept with the body's.
    void countPending(const std::vector<Band *> &sources, Snapshots &snaps)
    {
        for (size_t i = 1, at = sources[0]->itemCount(); i < sources.size(); ++i) {
            const size_t n = sources[i]->itemCount();
            if (!whole_[i]) {
                for (size_t j = at; j < at + n; ++j) {
                    for (size_t k = spans_[j].first; k <= spans_[j].second; ++k)
                        ++pendingCounts_[k];
                }
            }
            at += n;
            if (sources[i]->snaps && (snaps.kept.empty() || snaps.kept.back() != sources[i]->snaps))
                snaps.kept.push_back(sources[i]->snaps);
        }
    }

    // The source becomes band `only`'s items, moved to the band's top.
    void moveWhole(Band &source, size_t only)
    {
        translate(source, 0, -breaks_[only]);
        Band &to = out_[first_ + only];
        to.items = std::move(source.items);
        to.snaps = std::move(source.snaps);
        to.ofPending = source.ofPending;
        to.first = source.first;
        to.count = source.count;
        to.dx = source.dx;
        to.dy = source.dy;
    }

    // The source's items, still to be made, as pending items of the bands
    // they go to; a rule that crosses a break as one piece per band.
    void splitPending(const Band &source, SpanAt begin, Snapshots &snaps)
    {
        size_t j = 0;
        eachDeferred(source, [&](const Pending &p) {
            const auto [k0, kn] = begin[long(j++)];
            if (k0 == kn) {
                const int b = breaks_[k0];
                snaps.pending[next_[k0]++] = Pending{p.snap, p.dx, p.dy - b, p.from - b, p.to - b, p.piece};
                return;
            }
            const QRect rect = placeOf(p).rect;
            const int top = rect.top();
            const int bottom = rect.top() + rect.height();
            for (size_t k = k0; k <= kn; ++k) {
                const int from = std::max(top, breaks_[k]);
                const int to = std::min(bottom, k + 1 < breaks_.size() ? breaks_[k + 1] : bottom);
                snaps.pending[next_[k]++] =
                    Pending{p.snap, p.dx, p.dy - breaks_[k], from - breaks_[k], to - breaks_[k], true};
            }
        });
    }

    // The source's items made and moved to the bands they go to; a rule that
    // crosses a break as one piece per band.
    void splitItems(Band &source, SpanAt begin)
    {
        const size_t n = source.itemCount();
        makeItems(source);  // in the order of its snapshots, as counted
        for (size_t j = 0; j < n; ++j) {
            PrintedItem &item = source.items[j];
            const auto [k0, kn] = begin[long(j)];
            for (size_t k = k0; k <= kn; ++k) {
                if (out_[first_ + k].items.capacity() == 0 && counts_[k] > pendingCounts_[k])
                    out_[first_ + k].items.reserve(counts_[k] - pendingCounts_[k]);
            }
            if (k0 == kn) {
                translate(item, 0, -breaks_[k0]);
                out_[first_ + k0].items.push_back(std::move(item));
                continue;
            }
            const int top = item.rect.top();
            const int bottom = item.rect.top() + item.rect.height();
            for (size_t k = k0; k <= kn; ++k) {
                PrintedItem piece = item;
                const int from = std::max(top, breaks_[k]);
                const int to = std::min(bottom, k + 1 < breaks_.size() ? breaks_[k + 1] : bottom);
                piece.line = QLine(item.line.x1(), from - breaks_[k], item.line.x1(), to - breaks_[k]);
                piece.rect = QRect(piece.line.p1(), piece.line.p2()).normalized();
                out_[first_ + k].items.push_back(std::move(piece));
            }
        }
    }

    std::vector<Band> &out_;
    const size_t first_;
    const std::vector<int> &breaks_;
    size_t bandCount_ = 0;
    std::vector<Span> spans_;                       // of every item of the sources, in order
    std::vector<size_t> counts_;                    // the items each band gets
    std::vector<char> whole_;                       // of each source: it goes to its band whole
    bool deferred_ = false;                         // the frames' bands' items stay pending
    std::vector<size_t> pendingCounts_, next_;      // of each band: its pending items, the next one to fill
};

}  // namespace

void layoutSection(Section &section, const QString &prefix, int depth, std::vector<Band> &out,
                   const SnapshotsPtr &snaps)
{
    std::vector<Shift::Grower> growers;
    std::vector<Frame> frames;
    measureGrowth(section, prefix, depth, growers, frames);
    if (growers.empty() && frames.empty()) {
        out.push_back(snapshotBand(section, prefix, snaps));
        return;
    }
    const Shift shift(std::move(growers));
    const int height = section.def().height + shift.at(section.def().height);
    std::vector<PrintedItem> items = shiftedItems(section, shift, prefix, snaps->names);
    // Without sub-report frames nothing breaks the section: one band of its
    // height holds every item where it lies.
    if (frames.empty()) {
        out.push_back(bandOf(std::max(0, height), std::move(items)));
        return;
    }
    // The items of the frames' bands, placed where their frames lie; the
    // section breaks between those bands.
    Band own = bandOf(height, std::move(items));
    std::vector<Band *> sources{&own};
    const std::vector<int> breaks = placeFrames(frames, shift, height, sources);
    SectionSplit split(out, breaks);
    split.countSpans(sources);
    split.findWhole(sources);
    split.reservePending(sources, snaps);
    split.distribute(sources, *snaps);
}

std::vector<Band> composeBody(Report &report, const QString &prefix, int depth, bool topLevel)
{
    struct Group {
        bool repeat;
        std::shared_ptr<std::vector<Band>> bands;
    };
    std::vector<Group> groups;
    std::vector<Band> out;
    const auto snaps = std::make_shared<Snapshots>();
    for (Section &s : report.sections()) {
        if (s.kind() == SectionKind::PageHeader || s.kind() == SectionKind::PageFooter)
            continue;
        std::vector<std::shared_ptr<const std::vector<Band>>> headers;
        for (const Group &g : groups) {
            if (g.repeat)
                headers.push_back(g.bands);
        }
        const size_t first = out.size();
        for (long passes = 0;; ++passes) {
            if (passes >= kMaxPasses)
                throw ComError(kRunaway, QStringLiteral("Section %1 laid out without end").arg(s.name()));
            const Report::FormatPass pass = report.format(s);
            if (!pass.cancel && s.visible())
                layoutSection(s, prefix, depth, out, snaps);
            if (!pass.again)
                break;
        }
        for (size_t i = first; i < out.size(); ++i)
            out[i].headers = headers;
        if (topLevel && s.kind() == SectionKind::GroupHeader) {
            // Only a repeated header keeps a copy of its bands for the pages it continues on.
            std::shared_ptr<std::vector<Band>> own;
            if (s.def().repeat) {
                own = std::make_shared<std::vector<Band>>(out.begin() + long(first), out.end());
                for (Band &b : *own)
                    b.headers.clear();
            }
            groups.push_back({s.def().repeat, own});
        } else if (s.kind() == SectionKind::GroupFooter && !groups.empty()) {
            groups.pop_back();
        }
    }
    return out;
}

}  // namespace Platform::report::detail
