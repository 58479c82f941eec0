#pragma once

// One run of a stored layout: the report object that a print creates, fills
// by control name, hands to the engine and shows. The engine raises the
// events as it lays the report out (ReportStart, Format of each section,
// PageEnd, ReportEnd), composes every page at once when the report is run,
// and then reads run state 2 (Done). Nothing waits or polls: run() returns
// with the pages made.
//
// Order of one run: ReportStart; then the body sections (all but the page
// header and footer) in their layout order, each formatted and laid out
// once, a detail section again for as long as its Format asks for it
// (layoutAgain); a sub-report frame runs its report where its section is
// laid out, the frame growing with the sub-report's bands and pushing what
// lies below it in the section down; then the pages are made: for each page
// the page header is formatted, the bands that fit are placed, the page
// footer is formatted and placed at the foot of the page, and PageEnd is
// raised; finally ReportEnd. A band is never split; one taller than a page
// starts a page of its own.

#include "Platform/report/ReportDocument.h"
#include "Platform/report/ReportLayout.h"

#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Platform::report {

class Report;

enum class Orientation { Portrait = 1, Landscape = 2 };
enum class RunState { Idle = 0, Running = 1, Done = 2 };
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

inline constexpr int kPaperFolio = 14;  // 8.5 by 13 inches

// The page settings of a report. The four page measures, in twips, in the
// order in which the layouts name them: bottom, left, right and top margin.
// The pages keep kEdgeClearance from every paper edge whatever the margins
// say: a top or bottom margin below it counts as it, and the pages move left
// or right by the least that keeps what they print clear of the side edges.
struct PageSettings {
    int paperSize = kPaperFolio;
    int bottomMargin = 1440;
    int leftMargin = 1440;
    int rightMargin = 1440;
    int topMargin = 1440;
    Orientation orientation = Orientation::Portrait;
};

// A control of a running report.
class Control {
public:
    explicit Control(const ControlDef &def) : def_(&def), text_(def.text), visible_(def.visible) {}
    const ControlDef &def() const { return *def_; }
    const QString &name() const { return def_->name; }
    ControlKind kind() const { return def_->kind; }
    const QString &text() const { return text_; }
    void setText(const QString &text) { text_ = text; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    // Sub-report frames: the report the frame runs (null: the frame prints
    // empty). Other controls throw ComError (OBJECT_ERROR_BASE + 4).
    void setReport(std::shared_ptr<Report> report);
    const std::shared_ptr<Report> &report() const { return report_; }

private:
    const ControlDef *def_;
    QString text_;
    bool visible_;
    std::shared_ptr<Report> report_;
};

class Section {
public:
    explicit Section(const SectionDef &def);
    const SectionDef &def() const { return *def_; }
    const QString &name() const { return def_->name; }
    SectionKind kind() const { return def_->kind; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    std::vector<Control> &controls() { return controls_; }
    const std::vector<Control> &controls() const { return controls_; }
    Control *find(const QString &name);

private:
    const SectionDef *def_;
    bool visible_;
    std::vector<Control> controls_;
};

class Report {
public:
    explicit Report(std::shared_ptr<const LayoutDef> layout);
    // A report of the layout file (see loadLayout); throws ComError.
    static std::shared_ptr<Report> create(const QString &layoutPath);
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    const LayoutDef &layout() const { return *layout_; }
    const QString &title() const { return layout_->title; }

    // Controls by name, in any section. control() throws ComError
    // (OBJECT_ERROR_BASE + 5, "Control not found: <name>") when there is none.
    Control &control(const QString &name);
    Control *findControl(const QString &name);
    void setText(const QString &controlName, const QString &text) { control(controlName).setText(text); }
    QString text(const QString &controlName) { return control(controlName).text(); }
    Section &section(const QString &name);  // throws as control()

    PageSettings &pageSettings() { return page_; }
    const PageSettings &pageSettings() const { return page_; }
    // The paper size of the report's printer, given to the printer dialog.
    int printerPaperSize() const { return printerPaperSize_; }
    void setPrinterPaperSize(int paperSize) { printerPaperSize_ = paperSize; }
    WindowState windowState() const { return windowState_; }
    void setWindowState(WindowState state) { windowState_ = state; }

    // Events. A handler's exception ends the run (run() rethrows it) unless
    // the handler catches it.
    std::function<void()> onReportStart;
    std::function<void()> onPageEnd;
    std::function<void()> onReportEnd;
    void setFormatHandler(const QString &sectionName, std::function<void()> handler);

    // Inside a section's Format: lay the same section out once more after
    // this pass (one band per record of a list).
    void layoutAgain() { again_ = true; }
    // Inside a section's Format: this pass prints nothing (a list that has
    // run out of records prints no empty band).
    void cancelSection() { cancel_ = true; }

    // While the pages are made: the page being laid out (1 first), the pages
    // made before it, and, in the page footer's Format and in PageEnd,
    // whether the body goes on on a next page.
    int pageNumber() const { return pageNumber_; }
    int pageCount() const { return pagesMade_; }
    bool pageContinues() const { return continues_; }

    // Runs the report once: composes every page and sets the run state to
    // Done. A report that has run is not run again. A failure leaves the run
    // state Done with a document without pages and is rethrown.
    void run();
    RunState runState() const { return state_; }
    std::shared_ptr<const Document> document() const { return document_; }

    // Runs the report when it has not run and shows its pages (showDocument).
    void show();
    // Runs the report when it has not run and writes its pages into a PDF;
    // false when the file cannot be written.
    bool exportPdf(const QString &path);

    // The engine's own use: the state of the pass being formatted.
    struct FormatPass {
        bool again = false;
        bool cancel = false;
    };
    FormatPass format(Section &section);
    void setPageState(int pageNumber, int pagesMade, bool continues);
    void setRunState(RunState state) { state_ = state; }
    std::vector<Section> &sections() { return sections_; }

private:
    std::shared_ptr<const LayoutDef> layout_;
    std::vector<Section> sections_;
    QMap<QString, std::function<void()>> formatHandlers_;
    PageSettings page_;
    int printerPaperSize_ = kPaperFolio;
    WindowState windowState_ = WindowState::Normal;
    RunState state_ = RunState::Idle;
    std::shared_ptr<const Document> document_;
    bool again_ = false;
    bool cancel_ = false;
    int pageNumber_ = 0;
    int pagesMade_ = 0;
    bool continues_ = false;
};

}  // namespace Platform::report
