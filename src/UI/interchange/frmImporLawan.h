#pragma once

// The counterparty import window ("IMPOR FILE"): the user picks a
// counterparty file; "View Data" checks its lines and lists the valid and
// the refused ones, "Impor" stores each valid line whose taxpayer number is
// not recorded yet as a new counterparty and reports the counts. A recorded
// counterparty is never changed. The runs and the line check are
// Core::importRuns and Core::lawanFile (UI/core/interchange).

#include "UI/forms/Forms.h"
#include "UI/interchange/ImportWindowSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

class ClsLoadText;
class clsLayoutManager;

class frmImporLawan : public Forms::Form {
    Q_OBJECT
public:
    frmImporLawan();
    ~frmImporLawan() override;
    static frmImporLawan &instance() { return Forms::instance<frmImporLawan>(); }

    static constexpr long kHelpContext = 1069;

    // The file choice's open dialog cdgImpor (ImportWindow::showOpenDialog
    // unless a test answers in its place).
    ImportWindow::OpenDialogRunner runOpenDialog = ImportWindow::showOpenDialog;

    QPointer<QLabel> Label1, Label2;
    QPointer<QGroupBox> fraExcel;
    QPointer<QLabel> Label3;
    QPointer<QPlainTextEdit> txtFileName;
    QPointer<QPushButton> cmdSearch, cmdView, cmdImpor;
    QPointer<QProgressBar> pbImpor;
    QPointer<QLabel> lblRefresh;
    QPointer<QGroupBox> fraValid;
    QPointer<QTreeWidget> lvValid;
    QPointer<QGroupBox> Frame1;
    QPointer<QTreeWidget> lvInvalid;
    QPointer<QPushButton> cmdClose, cmdHelp;

    QString fileName() const { return fileName_; }
    const ClsLoadText *loader() const { return text_.get(); }
    const clsLayoutManager *layoutManager() const { return layout_.get(); }

    void SetHelpContext();
    void AturLayout();
    void TampilData();
    void ImporData();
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
    void show(const Core::importRuns::RunResult &result);

    QString fileName_;
    std::unique_ptr<ClsLoadText> text_;
    std::unique_ptr<clsLayoutManager> layout_;
};
