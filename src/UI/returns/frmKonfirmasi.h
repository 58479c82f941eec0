#pragma once

// The return confirmation: the modal dialog the return chooser shows for a
// return that has its main sheet, with the period in its tag text
// (month ";" year ";" correction). The user reopens that return, or makes
// its next correction N + 1 from it: the copy of its sheets and notes, the
// new main sheet's report date and the posting of N + 1 run as one unit with
// this dialog's progress bar, and a failure undoes all of it and leaves the
// dialog open for another try. This dialog is the only writer of the open
// return of the SessionContext (gMsPjk, gThPjk, gCorrSeq, gSPTEditable),
// which it writes only once its choice has succeeded. The rules are in
// core/returns/ReturnChoice.h.

#include "core/returns/Posting.h"
#include "UI/forms/Forms.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <array>

class frmKonfirmasi : public Forms::Form {
    Q_OBJECT
public:
    frmKonfirmasi();
    static frmKonfirmasi &instance() { return Forms::instance<frmKonfirmasi>(); }

    static constexpr double kWidth = 4920;
    static constexpr double kHeight = 2670;

    QPointer<QLabel> lblHeading;
    std::array<QPointer<QRadioButton>, 2> optSPT;  // 0 reopen, 1 new correction
    QPointer<QProgressBar> pbStatus;               // shown while the posting runs
    QPointer<QPushButton> cmdOK;
    QPointer<QPushButton> cmdCancel;

    void SetHelpContext();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void build(Forms::FormWindow *me) override;
    bool mayOpen() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    // The chosen return becomes the open one; both windows close.
    void openReturn(const Platform::Period &period, bool editable);
    // Makes and opens correction from.corr + 1.
    void makeNextCorrection(const Platform::Period &from);
    bool placed_ = false;
};
