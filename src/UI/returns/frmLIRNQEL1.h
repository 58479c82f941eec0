#pragma once

// The attachment 1 view ("SPT KOVA QEL 1 - D.9.0.71.06") of the return open
// for work: on tab A the invoices of transaction kind 1, on tab B those of
// kind 2, each a paged list with its totals as the last posting stored them,
// and below the tabs the totals of A and B together. The window only reads.
//
// The period, correction and taxpayer are taken when the window loads; each
// list is opened at load and on Enter in its page-size box, and every page
// fill reads its query again. The rules, statements and row texts are
// Core::attachmentViews' (core/returns/AttachmentViews.h).
//
// The attachment 2 view (frmLIRNQEL2) is one such list with its totals: the
// pieces both views are made of are AttachmentViewUi's (AttachmentViewUi.h).

#include "UI/returns/AttachmentViewUi.h"

#include <QTabWidget>

class frmLIRNQEL1 : public AttachmentViewUi::PagedView<2, 9> {
    Q_OBJECT

public:
    frmLIRNQEL1();
    static frmLIRNQEL1 &instance() { return Forms::instance<frmLIRNQEL1>(); }

    QPointer<QTabWidget> SSTabLIRN1;
    QPointer<QTreeWidget> &lvLIRN1a = parts_[0].list;
    QPointer<QTreeWidget> &lvLIRN1b = parts_[1].list;
    QPointer<QLabel> &lblJmlReca = parts_[0].records;
    QPointer<QLabel> &lblJmlRecb = parts_[1].records;
    QPointer<QLineEdit> &txtJmlDataa = parts_[0].size;
    QPointer<QLineEdit> &txtJmlDatab = parts_[1].size;
    QPointer<QLabel> &lblPga = parts_[0].page;
    QPointer<QLabel> &lblPgb = parts_[1].page;
    // cmdFirstLast: tab A 0 first, 1 last; tab B 2 last, 3 first.
    // cmdNextPrevPg: tab A 0 previous, 1 next; tab B 2 next, 3 previous.
    // The nine totals, by the FormRecord field each shows
    // (Core::attachmentViews::totalFields).
    std::array<QPointer<QLineEdit>, 9> &txtKOVALamp1 = totals_;
    const AttachmentViewUi::ListPart &partA() const { return parts_[0]; }
    const AttachmentViewUi::ListPart &partB() const { return parts_[1]; }

    void OpenFakturA() { parts_[0].open(npwp_, period_); }
    void OpenFakturB() { parts_[1].open(npwp_, period_); }
    void ShowPageA() { parts_[0].showPage(); }
    void ShowPageB() { parts_[1].showPage(); }

    void txtJmlDataa_KeyPress(int &keyAscii) { pageSizeKeyPress(0, keyAscii); }
    void txtJmlDatab_KeyPress(int &keyAscii) { pageSizeKeyPress(1, keyAscii); }
    void cmdCetak_Click() override;
    void cmdHelp_Click() override;

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
};
