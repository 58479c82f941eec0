#pragma once

// The posting dialog: the user chooses month, year and correction, sees how
// many invoices of each attachment that correction shows, and posts them
// into the return with the posting engine (mdlLIRNQEL::PostingSPT), which
// drives this window's progress bar. Posting is offered only for the latest
// correction of the period's return (0 when it has none) while the period
// has invoices. Every change of the three inputs recounts at once.
//
// The invoice list hands its period over: it loads the window, sets
// cboMsPjk, dtThPjk and txtCorrSeq, calls RefreshForm and shows it. The rules
// are in core/returns/PostingDialogs.h.

#include "UI/forms/PeriodInputsUi.h"

class frmPosting : public PeriodInputsUi::CountForm {
    Q_OBJECT
public:
    frmPosting();
    static frmPosting &instance() { return Forms::instance<frmPosting>(); }

    QPointer<QProgressBar> pbStatus;

    // Recounts for the three inputs, sets the count captions and whether
    // posting is offered. A failed count keeps what was shown.
    void RefreshForm();

    void SetHelpContext();
    void IsiMasaPajak();
    void cmdEkspor_Click();

protected:
    void build(Forms::FormWindow *me) override;
    bool mayOpen() override;
    void Form_Load() override;
    void recount() override { RefreshForm(); }
};
