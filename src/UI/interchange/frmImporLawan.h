#pragma once

// The counterparty import window ("IMPOR FILE"): the user picks a
// counterparty file; "View Data" checks its lines and lists the valid and
// the refused ones, "Impor" stores each valid line whose taxpayer number is
// not recorded yet as a new counterparty and reports the counts. A recorded
// counterparty is never changed. The runs and the line check are
// Core::importRuns and Core::lawanFile (core/interchange).

#include "UI/interchange/ImportWindowSupport.h"

#include <QProgressBar>

class frmImporLawan : public ImportWindow::ImportForm {
    Q_OBJECT
public:
    frmImporLawan();
    ~frmImporLawan() override;
    static frmImporLawan &instance() { return Forms::instance<frmImporLawan>(); }

    static constexpr long kHelpContext = 1069;

    QPointer<QLabel> Label3;
    QPointer<QProgressBar> pbImpor;
    QPointer<QLabel> lblRefresh;

    void SetHelpContext() override;
    void AturLayout() override;
    void TampilData();
    void ImporData();
    void cmdSearch_Click() override;
    void cmdView_Click() override;
    void cmdImpor_Click() override;

protected:
    void build(Forms::FormWindow *me) override;
    void lastLoadStep() override { lblRefresh->clear(); }
};
