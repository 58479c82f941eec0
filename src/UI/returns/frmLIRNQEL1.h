#pragma once

// The attachment 1 view ("SPT KOVA QEL 1 - D.9.0.71.06") of the return open
// for work: on tab A the invoices of transaction kind 1, on tab B those of
// kind 2, each a paged list with its totals as the last posting stored them,
// and below the tabs the totals of A and B together. The window only reads.
//
// The period, correction and taxpayer are taken when the window loads; each
// list is opened at load and on Enter in its page-size box, and every page
// fill reads its query again. The rules, statements and row texts are
// Core::attachmentViews' (UI/core/returns/AttachmentViews.h).
//
// The attachment 2 view (frmLIRNQEL2) is one such list with its totals: the
// pieces both views are made of are AttachmentViewUi's (AttachmentViewUi.h).

#include "UI/returns/AttachmentViewUi.h"

#include <QTabWidget>

class frmLIRNQEL1 : public AttachmentViewUi::View {
    Q_OBJECT

    AttachmentViewUi::ListPart partA_{Core::attachmentViews::Listing::Lamp1A};
    AttachmentViewUi::ListPart partB_{Core::attachmentViews::Listing::Lamp1B};

public:
    frmLIRNQEL1();
    static frmLIRNQEL1 &instance() { return Forms::instance<frmLIRNQEL1>(); }

    QPointer<QTabWidget> SSTabLIRN1;
    QPointer<QTreeWidget> &lvLIRN1a = partA_.list;
    QPointer<QTreeWidget> &lvLIRN1b = partB_.list;
    QPointer<QLabel> &lblJmlReca = partA_.records;
    QPointer<QLabel> &lblJmlRecb = partB_.records;
    QPointer<QLineEdit> &txtJmlDataa = partA_.size;
    QPointer<QLineEdit> &txtJmlDatab = partB_.size;
    QPointer<QLabel> &lblPga = partA_.page;
    QPointer<QLabel> &lblPgb = partB_.page;
    // Tab A: 0 first, 1 last; tab B: 2 last, 3 first.
    std::array<QPointer<QToolButton>, 4> cmdFirstLast;
    // Tab A: 0 previous, 1 next; tab B: 2 next, 3 previous.
    std::array<QPointer<QToolButton>, 4> cmdNextPrevPg;
    // The nine totals, by the FormRecord field each shows
    // (Core::attachmentViews::totalFields).
    std::array<QPointer<QLineEdit>, 9> txtKOVALamp1;
    const AttachmentViewUi::ListPart &partA() const { return partA_; }
    const AttachmentViewUi::ListPart &partB() const { return partB_; }

    void LoadTotals();
    void OpenFakturA() { partA_.open(npwp_, period_); }
    void OpenFakturB() { partB_.open(npwp_, period_); }
    void ShowPageA() { partA_.showPage(); }
    void ShowPageB() { partB_.showPage(); }
    void SetHelpContext();

    void cmdFirstLast_Click(int index);
    void cmdNextPrevPg_Click(int index);
    void txtJmlDataa_KeyPress(int &keyAscii);
    void txtJmlDatab_KeyPress(int &keyAscii);
    void cmdCetak_Click() override;
    void cmdHelp_Click() override;

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
    void Form_Unload(bool &cancel) override;
};
