#pragma once

// What the two import windows share: their base ImportWindow::ImportForm
// with the title band, the file frame, the file choice and its loader, the
// report lists and how a run's rows fill them under the busy pointer, the
// commands and their wiring, the loading steps and the layout registration;
// and the helpers that place their own controls.

#include "core/interchange/ImportRuns.h"
#include "UI/forms/Forms.h"
#include "UI/forms/ListView.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTreeWidget>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class ClsLoadText;
class QFileDialog;
class clsLayoutManager;

namespace ImportWindow {

// The windows' font: Tahoma 8.25.
QFont plainFont();

// A control of a window: named, in the windows' font, placed in twips.
template <class T>
T *make(QWidget *parent, const char *name, double left, double top, double width, double height)
{
    auto *c = new T(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setFont(plainFont());
    Forms::place(c, left, top, width, height);
    return c;
}

// A command button of the windows' size.
QPushButton *button(QWidget *parent, const char *name, const char *caption, double left, double top);
// The locked box of several lines that shows the chosen file: blue text on
// the pale yellow of a locked box, no border.
QPlainTextEdit *fileNameBox(QWidget *parent, double left, double top);

// Shows the open dialog, set up, and gives the chosen file name: an empty
// text when the dialog came back without one, nothing after Cancel. The
// program shows it modally; tests answer in its place.
using OpenDialogRunner = std::function<std::optional<QString>(QFileDialog &cdgImpor)>;
std::optional<QString> showOpenDialog(QFileDialog &dialog);

// The typing of a number box: digits and Backspace; Enter moves on; every
// other key is dropped.
void digitsOnly(int &keyAscii);

// An import window: a maximised child window "IMPOR FILE" with its title on
// a band, the frame fraExcel of its inputs on a grey panel, the file choice
// (txtFileName, cmdSearch) and the run buttons cmdView and cmdImpor, the
// valid list lvValid in fraValid and the refused list lvInvalid in Frame1,
// and cmdClose and cmdHelp at the bottom. The window places the file and run
// controls and adds its own.
class ImportForm : public Forms::Form {
    Q_OBJECT
public:
    ~ImportForm() override;

    // The file choice's open dialog cdgImpor (showOpenDialog unless a test
    // answers in its place).
    OpenDialogRunner runOpenDialog = showOpenDialog;

    QPointer<QLabel> Label1, Label2;
    QPointer<QGroupBox> fraExcel;
    QPointer<QPlainTextEdit> txtFileName;
    QPointer<QPushButton> cmdSearch, cmdView, cmdImpor;
    QPointer<QGroupBox> fraValid;
    QPointer<QTreeWidget> lvValid;
    QPointer<QGroupBox> Frame1;
    QPointer<QTreeWidget> lvInvalid;
    QPointer<QPushButton> cmdClose, cmdHelp;

    // The chosen file's name (empty before the first choice).
    QString fileName() const { return fileName_; }
    // The loaded file (null before the first choice).
    const ClsLoadText *loader() const { return text_.get(); }
    const clsLayoutManager *layoutManager() const { return layout_.get(); }

    // The help number on the window and its controls.
    virtual void SetHelpContext() = 0;
    // The window's size and the anchors of its controls.
    virtual void AturLayout() = 0;
    virtual void cmdSearch_Click() = 0;
    virtual void cmdView_Click() = 0;
    virtual void cmdImpor_Click() = 0;
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    ImportForm(const QString &name, double width, double height, long helpContext);

    // The band Label1 across the top with the title Label2 on it.
    void buildTitle(Forms::FormWindow *me, const QString &title);
    // The frame fraExcel with its grey panel, named panelName, which is returned.
    QLabel *buildInputFrame(Forms::FormWindow *me, const char *panelName);
    // fraValid with lvValid of these columns.
    void buildValidList(Forms::FormWindow *me, const std::vector<Forms::ListColumn> &columns);
    // Frame1 of this height with lvInvalid.
    void buildRefusedList(Forms::FormWindow *me, double height);
    // cmdClose at this place, cmdHelp beside it; every command wired.
    void buildCommands(Forms::FormWindow *me, double left, double top);
    void setRunsEnabled(bool enabled);

    // The help number on the window, the shared controls and these.
    void setHelpContexts(std::initializer_list<QWidget *> own);
    // Sizes the window and registers the anchors: the title, the frames and
    // the commands on the window, the panel in fraExcel, lvValid and the page
    // controls (right edge) in fraValid, lvInvalid in Frame1.
    void registerLayout(double width, double height, QWidget *panel,
                        std::initializer_list<QWidget *> pageControls = {});

    // Shows the open dialog: the chosen name (empty when the dialog gave
    // none), nothing after Cancel or when the window has closed meanwhile.
    std::optional<QString> chooseFile();
    // Shows the file, loads it into a new loader in place of the earlier one
    // and enables the runs. Its read failure is left to the runs to report.
    // The read lets pending events through, so the window may close while it
    // reads: false then, and nothing more is done.
    bool loadFile(const QString &name);
    // Runs a view or an import under the busy pointer and shows what it told
    // in turn; when it got past its opening checks, it empties both lists and
    // lists its rows, each message shown with the rows listed before the run
    // told it (the closing counts after them all). The result, or nothing
    // when the window has closed meanwhile.
    std::optional<Core::importRuns::RunResult> run(const std::function<Core::importRuns::RunResult()> &runner);
    // After message `index` of the run's messages has been shown.
    virtual void shown(const Core::importRuns::RunResult &, std::size_t /*index*/) {}

    // The loading steps: the help numbers, a new layout manager and its
    // anchors, centred, then lastLoadStep(); a failing step ends them
    // silently.
    bool mayOpen() override;
    void Form_Load() override;
    virtual void lastLoadStep() {}
    void Form_Unload(bool &cancel) override;

private:
    long helpContext_;
    QString fileName_;
    // Shared with a read in progress, which keeps its loader when the window
    // closes meanwhile.
    std::shared_ptr<ClsLoadText> text_;
    std::unique_ptr<clsLayoutManager> layout_;
};

}  // namespace ImportWindow
