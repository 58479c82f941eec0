#pragma once

// The attachment 2 view ("SPT KOVA QEL 2 - D.9.0.71.07") of the return open
// for work: one paged list of the attachment 2 invoices of the open
// correction, whatever their transaction kind, and the three totals of the
// sheet as the last posting stored them. It works as one part of the
// attachment 1 view (frmLIRNQEL1.h), its page buttons included. The window
// only reads.

#include "UI/returns/AttachmentViewUi.h"

#include <QGroupBox>

class frmLIRNQEL2 : public AttachmentViewUi::View {
    Q_OBJECT

    AttachmentViewUi::ListPart part_{Core::attachmentViews::Listing::Lamp2};

public:
    frmLIRNQEL2();
    static frmLIRNQEL2 &instance() { return Forms::instance<frmLIRNQEL2>(); }

    QPointer<QGroupBox> Frame1;
    QPointer<QTreeWidget> &lvLIRN2 = part_.list;
    QPointer<QLabel> &lblJmlRec = part_.records;
    QPointer<QLineEdit> &txtJmlData = part_.size;
    QPointer<QLabel> &lblPg = part_.page;
    // 0 first, 1 last; 0 previous, 1 next.
    std::array<QPointer<QToolButton>, 2> cmdFirstLast;
    std::array<QPointer<QToolButton>, 2> cmdNextPrevPg;
    // 0 PPn BM, 1 PPN, 2 DPP (Core::attachmentViews::totalFields).
    std::array<QPointer<QLineEdit>, 3> txtKOVALamp2;
    const AttachmentViewUi::ListPart &part() const { return part_; }

    void LoadTotals();
    void OpenFaktur() { part_.open(npwp_, period_); }
    void ShowPage() { part_.showPage(); }
    void SetHelpContext();

    void cmdFirstLast_Click(int index);
    void cmdNextPrevPg_Click(int index);
    void txtJmlData_KeyPress(int &keyAscii);
    void cmdCetak_Click() override;
    void cmdHelp_Click() override;

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
    void Form_Unload(bool &cancel) override;
};
