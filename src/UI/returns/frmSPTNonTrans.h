#pragma once

// The empty-return dialog: creates the return of a period in which the
// taxpayer had no transactions, the three sheets of correction 0 with their
// initial values. It tests that the period holds no invoice row of the
// correction and then runs the posting engine (mdlLIRNQEL::PostingSPT) for a
// return without transactions, which drives this window's progress bar. The
// correction box is read-only and always shows "0". The rules are in
// core/returns/PostingDialogs.h.

#include "core/returns/Posting.h"
#include "UI/forms/Forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

class frmSPTNonTrans : public Forms::Form {
    Q_OBJECT
public:
    frmSPTNonTrans();
    static frmSPTNonTrans &instance() { return Forms::instance<frmSPTNonTrans>(); }

    QPointer<QLabel> lblHeading;
    QPointer<QComboBox> cboMsPjk;
    QPointer<QDateEdit> dtThPjk;
    QPointer<QLineEdit> txtCorrSeq;
    QPointer<QLabel> lblProgress;
    QPointer<QProgressBar> pbStatus;
    QPointer<QPushButton> cmdCreate;
    QPointer<QPushButton> cmdClose;
    QPointer<QPushButton> cmdHelp;

    // The period the three inputs show.
    Platform::Period period() const;

    void SetHelpContext();
    void IsiMasaPajak();
    void cmdCreate_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    void build(Forms::FormWindow *me) override;
    bool mayOpen() override;
    void Form_Load() override;
};
