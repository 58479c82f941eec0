#pragma once

// The invoice import window ("IMPOR FILE"): the user chooses the tax period
// and correction the invoices belong to, picks an interchange file and a
// range of its lines. "View Data" checks the range and lists the valid and
// the refused lines; "Impor" checks it again, stores each valid line that is
// not stored yet and reports the counts. The runs and the line checks are
// Core::importRuns and Core::importChecks (UI/core/interchange).

#include "UI/forms/Forms.h"
#include "UI/interchange/ImportWindowSupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <memory>

class ClsLoadText;
class clsLayoutManager;

class frmImporFile : public Forms::Form {
    Q_OBJECT
public:
    frmImporFile();
    ~frmImporFile() override;
    static frmImporFile &instance() { return Forms::instance<frmImporFile>(); }

    static constexpr long kHelpContext = 1066;

    // The file choice's open dialog cdgImpor (ImportWindow::showOpenDialog
    // unless a test answers in its place).
    ImportWindow::OpenDialogRunner runOpenDialog = ImportWindow::showOpenDialog;

    QPointer<QLabel> Label1, Label2;
    QPointer<QGroupBox> fraExcel;
    QPointer<QLabel> Label9;
    QPointer<QComboBox> cboMsPjk;
    QPointer<QDateEdit> dtThPjk;
    QPointer<QLineEdit> txtPemb;
    QPointer<QPlainTextEdit> txtFileName;
    QPointer<QPushButton> cmdSearch;
    QPointer<QLineEdit> txtAwal, txtAkhir;
    QPointer<QPushButton> cmdView, cmdImpor;
    QPointer<QGroupBox> fraValid;
    QPointer<QTreeWidget> lvValid;
    // 0 first page, 1 last page; 0 previous page, 1 next page. They do nothing.
    std::array<QPointer<QToolButton>, 2> cmdFirstLast;
    std::array<QPointer<QToolButton>, 2> cmdNextPrevPg;
    QPointer<QLabel> Label13, lblPg;
    QPointer<QGroupBox> Frame1;
    QPointer<QTreeWidget> lvInvalid;
    QPointer<QPushButton> cmdClose, cmdHelp;

    // The text of the last line check.
    QString sHasilValidasi() const { return sHasilValidasi_; }
    // The loaded file (null before the first choice).
    const ClsLoadText *loader() const { return text_.get(); }
    const clsLayoutManager *layoutManager() const { return layout_.get(); }
    // The chosen period and correction as the line checks take them.
    Core::importChecks::LineContext chosen() const;

    void SetHelpContext();
    void AturLayout();
    void IsiMasaPajak();
    void cmdSearch_Click();
    void cmdView_Click();
    void cmdImpor_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
    void Form_Unload(bool &cancel) override;

private:
    void buildInputs();
    void buildLists(Forms::FormWindow *me);
    // The range check of both runs; empties the refused list when it passes.
    std::optional<Core::importRuns::Range> checkedRange();
    void show(const Core::importRuns::RunResult &result);

    std::unique_ptr<ClsLoadText> text_;
    std::unique_ptr<clsLayoutManager> layout_;
    QString sHasilValidasi_;
};
