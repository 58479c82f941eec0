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
// are in UI/core/returns/PostingDialogs.h.

#include "UI/core/returns/Posting.h"
#include "UI/forms/Forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

class frmPosting : public Forms::Form {
    Q_OBJECT
public:
    frmPosting();
    static frmPosting &instance() { return Forms::instance<frmPosting>(); }

    QPointer<QLabel> lblHeading;
    QPointer<QFrame> fraInput;
    QPointer<QComboBox> cboMsPjk;
    QPointer<QDateEdit> dtThPjk;
    QPointer<QLineEdit> txtCorrSeq;
    QPointer<QLabel> lblPK;  // count of attachment 1, after its tag ":"
    QPointer<QLabel> lblPM;  // count of attachment 2, after its tag ":"
    QPointer<QLabel> lblProgress;
    QPointer<QProgressBar> pbStatus;
    QPointer<QFrame> fraLine;
    QPointer<QPushButton> cmdEkspor;
    QPointer<QPushButton> cmdClose;

    // Recounts for the three inputs, sets the count captions and whether
    // posting is offered. A failed count keeps what was shown.
    void RefreshForm();
    // The period the three inputs show.
    Core::posting::Period period() const;

    void SetHelpContext();
    void IsiMasaPajak();
    void cmdEkspor_Click();
    void cmdClose_Click();
    void txtCorrSeq_KeyPress(int &keyAscii);
    void txtCorrSeq_Change();

protected:
    void build(Forms::FormWindow *me) override;
    void Form_Load() override;
};
