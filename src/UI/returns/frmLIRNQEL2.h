#pragma once

// The attachment 2 view ("SPT KOVA QEL 2 - D.9.0.71.07") of the return open
// for work: one paged list of the attachment 2 invoices of the open
// correction, whatever their transaction kind, and the three totals of the
// sheet as the last posting stored them. It works as one part of the
// attachment 1 view (frmLIRNQEL1.h), its page buttons included: both are an
// AttachmentViewUi::PagedView. The window only reads.

#include "UI/returns/AttachmentViewUi.h"

#include <QGroupBox>

class frmLIRNQEL2 : public AttachmentViewUi::PagedView<1, 3> {
    Q_OBJECT

public:
    frmLIRNQEL2();
    static frmLIRNQEL2 &instance() { return Forms::instance<frmLIRNQEL2>(); }

    QPointer<QGroupBox> Frame1;
    QPointer<QTreeWidget> &lvLIRN2 = parts_[0].list;
    QPointer<QLabel> &lblJmlRec = parts_[0].records;
    QPointer<QLineEdit> &txtJmlData = parts_[0].size;
    QPointer<QLabel> &lblPg = parts_[0].page;
    // cmdFirstLast: 0 first, 1 last; cmdNextPrevPg: 0 previous, 1 next.
    // 0 PPn BM, 1 PPN, 2 DPP (Core::attachmentViews::totalFields).
    std::array<QPointer<QLineEdit>, 3> &txtKOVALamp2 = totals_;
    const AttachmentViewUi::ListPart &part() const { return parts_[0]; }

    void OpenFaktur() { parts_[0].open(npwp_, period_); }
    void ShowPage() { parts_[0].showPage(); }

    void txtJmlData_KeyPress(int &keyAscii) { pageSizeKeyPress(0, keyAscii); }
    void cmdCetak_Click() override;
    void cmdHelp_Click() override;

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
};
