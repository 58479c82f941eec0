#pragma once

// The invoice import window ("IMPOR FILE"): the user chooses the tax period
// and correction the invoices belong to, picks an interchange file and a
// range of its lines. "View Data" checks the range and lists the valid and
// the refused lines; "Impor" checks it again, stores each valid line that is
// not stored yet and reports the counts. The runs and the line checks are
// Core::importRuns and Core::importChecks (core/interchange).

#include "UI/interchange/ImportWindowSupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

#include <array>

class frmImporFile : public ImportWindow::ImportForm {
    Q_OBJECT
public:
    frmImporFile();
    ~frmImporFile() override;
    static frmImporFile &instance() { return Forms::instance<frmImporFile>(); }

    static constexpr long kHelpContext = 1066;

    QPointer<QLabel> Label9;
    QPointer<QComboBox> cboMsPjk;
    QPointer<QDateEdit> dtThPjk;
    QPointer<QLineEdit> txtPemb;
    QPointer<QLineEdit> txtAwal, txtAkhir;
    // 0 first page, 1 last page; 0 previous page, 1 next page. They do nothing.
    std::array<QPointer<QToolButton>, 2> cmdFirstLast;
    std::array<QPointer<QToolButton>, 2> cmdNextPrevPg;
    QPointer<QLabel> Label13, lblPg;

    // The text of the last line check.
    QString sHasilValidasi() const { return sHasilValidasi_; }
    // The chosen period and correction as the line checks take them.
    Core::importChecks::LineContext chosen() const;

    void SetHelpContext() override;
    void AturLayout() override;
    void IsiMasaPajak();
    void cmdSearch_Click() override;
    void cmdView_Click() override;
    void cmdImpor_Click() override;

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
    void lastLoadStep() override { IsiMasaPajak(); }
    QWidget *control(int index) const override;

private:
    void buildInputs();
    // The page buttons and the page label under the valid list.
    void buildPaging();
    // The range check of both runs; empties the refused list when it passes.
    std::optional<Core::importRuns::Range> checkedRange();
    // What a run leaves beyond its lists and messages: the last line check.
    void show(const std::optional<Core::importRuns::RunResult> &result);
    // A range beyond the file lowers "Data Akhir" once its message is shown,
    // before what the run tells after it.
    void shown(const Core::importRuns::RunResult &result, std::size_t index) override;

    QString sHasilValidasi_;
};
