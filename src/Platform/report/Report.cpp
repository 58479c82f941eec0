/*
 * Turns a loaded layout into the live sections and controls of one report run and drives that run.
 * The Report constructor mirrors each SectionDef and ControlDef with a Section and Control that
 * point into the layout, which layout_ keeps alive. Format handlers are stored by lower-case
 * section name and called through format(), which hands the engine the layoutAgain and
 * cancelSection flags of one pass. run() passes the report to detail::composePages and stores the
 * finished Document that show() and exportPdf() use.
 */
#include "Platform/report/Report.h"

#include "Platform/ComError.h"
#include "Platform/report/ReportCompose.h"
#include "Platform/report/ReportPreview.h"

namespace Platform::report {

namespace {
constexpr uint32_t kNotSubReport = hr::OBJECT_ERROR_BASE + 4;
constexpr uint32_t kNotFound = hr::OBJECT_ERROR_BASE + 5;
}  // namespace

void Control::setReport(std::shared_ptr<Report> report)
{
    if (def_->kind != ControlKind::SubReport)
        throw ComError(kNotSubReport, QStringLiteral("Control %1 is no sub-report frame").arg(def_->name));
    report_ = std::move(report);
}

Section::Section(const SectionDef &def) : def_(&def), visible_(def.visible)
{
    // Reserved to its final size so filling it never moves controls; the pointers find() hands out
    // stay valid while nothing else changes the vector.
    controls_.reserve(def.controls.size());
    for (const ControlDef &c : def.controls)
        controls_.emplace_back(c);
}

Control *Section::find(const QString &name)
{
    for (Control &c : controls_) {
        // An empty name matches no control; otherwise the first match in layout order wins,
        // ignoring case.
        if (!name.isEmpty() && c.name().compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

Report::Report(std::shared_ptr<const LayoutDef> layout) : layout_(std::move(layout))
{
    sections_.reserve(layout_->sections.size());
    for (const SectionDef &s : layout_->sections)
        sections_.emplace_back(s);
}

std::shared_ptr<Report> Report::create(const QString &layoutPath)
{
    return std::make_shared<Report>(loadLayout(layoutPath));
}

Report::~Report() = default;

Control *Report::findControl(const QString &name)
{
    for (Section &s : sections_) {
        if (Control *c = s.find(name))
            return c;
    }
    return nullptr;
}

Control &Report::control(const QString &name)
{
    if (Control *c = findControl(name))
        return *c;
    throw ComError(kNotFound, QStringLiteral("Control not found: %1").arg(name));
}

Section &Report::section(const QString &name)
{
    for (Section &s : sections_) {
        if (s.name().compare(name, Qt::CaseInsensitive) == 0)
            return s;
    }
    throw ComError(kNotFound, QStringLiteral("Section not found: %1").arg(name));
}

void Report::setFormatHandler(const QString &sectionName, std::function<void()> handler)
{
    section(sectionName);  // a handler of a section the layout lacks is a mistake: say so now
    // Keyed by the lower-case name so format() finds it whatever the case of the section's own
    // name; a second handler for the same section replaces the first.
    formatHandlers_.insert(sectionName.toLower(), std::move(handler));
}

Report::FormatPass Report::format(Section &section)
{
    // Cleared before the handler so a layoutAgain or cancelSection called outside a Format cannot
    // leak into this pass, and again after it so none is left over for the next.
    again_ = false;
    cancel_ = false;
    const auto handler = formatHandlers_.constFind(section.name().toLower());
    if (handler != formatHandlers_.constEnd() && *handler)
        (*handler)();
    FormatPass pass{again_, cancel_};
    again_ = cancel_ = false;
    return pass;
}

void Report::setPageState(int pageNumber, int pagesMade, bool continues)
{
    pageNumber_ = pageNumber;
    pagesMade_ = pagesMade;
    continues_ = continues;
}

void Report::run()
{
    // Also stops a second run started from an event handler while this one is Running.
    if (state_ != RunState::Idle)
        return;
    state_ = RunState::Running;
    try {
        std::vector<PrintedPage> pages = detail::composePages(*this);
        const QPageLayout layout = detail::clearOfEdges(detail::pageLayoutOf(page_), pages);
        document_ = std::make_shared<Document>(title(), layout, std::move(pages),
                                               windowState_ == WindowState::Maximized);
    } catch (...) {
        // On failure a document with folio paper and no pages still exists for show() and
        // document(), and the state becomes Done so the run is not tried again.
        const QPageLayout folio(folioPageSize(), QPageLayout::Portrait, QMarginsF());
        document_ = std::make_shared<Document>(title(), folio, std::vector<PrintedPage>(),
                                               windowState_ == WindowState::Maximized);
        state_ = RunState::Done;
        throw;
    }
    state_ = RunState::Done;
}

void Report::show()
{
    // A failure of the first run is rethrown here, so showDocument is not reached then; later
    // calls show the empty document.
    run();
    showDocument(document_);
}

bool Report::exportPdf(const QString &path)
{
    run();
    return document_->exportPdf(path);
}

}  // namespace Platform::report
