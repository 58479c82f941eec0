#pragma once

// What the posting dialog (frmPosting), the empty-return dialog
// (frmSPTNonTrans) and the export window (frmEksporFile) are made of: the
// three inputs of a return's period with their captions and the progress bar
// with its caption; the posting dialog and the export window share the rest
// of their design as well (CountForm).

#include "core/returns/PostingDialogs.h"
#include "UI/forms/Forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <array>
#include <functional>

namespace PeriodInputsUi {

// In `parent`, tops given top to bottom, each 315 twips high, 180 twips right
// of `colonLeft`:
// "cboMsPjk", the month list (chosen from, not typed into), 1800 wide;
// "dtThPjk", the year (" yyyy", from 1601 to 9999), 1035 wide;
// "txtCorrSeq", the correction ("0", centred, at most two digits, digits
// only also when pasted or dropped), 495 wide.
// Beside them, from `left` to just before `colonLeft`, their captions "Masa
// Pajak", "Tahun Pajak" and "Pembetulan Ke", each with ":" at `colonLeft`.
struct Inputs {
    QComboBox *month;
    QDateEdit *year;
    QLineEdit *corr;
};
Inputs make(QWidget *parent, const QFont &font, double left, double colonLeft, const std::array<double, 3> &tops);

// The correction box of a window that checks each period typed (the count
// windows here, the package window): a key typed into it, Enter aside, is a
// digit or Backspace, or is dropped, and it replaces the whole text.
void correctionKeyPress(QLineEdit *corr, int &keyAscii);
// After a change of that box in the loaded `form`: an emptied box shows "0"
// again (a change that comes back here); otherwise `check` runs and, while
// the form stays loaded, the box's text is selected.
void correctionChanged(const Forms::Form &form, QLineEdit *corr, const std::function<void()> &check);

// "Progress :" in bold italic at `left`/`top`, and under it the bar
// `barName` from 0 to 100 without its text, `width` twips wide.
struct Progress {
    QLabel *caption;
    QProgressBar *bar;
};
Progress progress(QWidget *parent, double left, double top, double width,
                  const QString &barName = QStringLiteral("pbStatus"));

// The posting dialog and the export window: a heading band, the sunken frame
// "fraInput" with the period inputs and the two attachments' counts, the
// progress bar, a line and the buttons "cmdEkspor" (the window's action) and
// "cmdClose" ("&Keluar", also Escape). Every change of the three inputs
// recounts (recount); an emptied correction box shows "0" again, and a key
// typed into it replaces its text.
class CountForm : public Forms::Form {
    Q_OBJECT
public:
    QPointer<QLabel> lblHeading;
    QPointer<QFrame> fraInput;
    QPointer<QComboBox> cboMsPjk;
    QPointer<QDateEdit> dtThPjk;
    QPointer<QLineEdit> txtCorrSeq;
    QPointer<QLabel> lblPK;  // count of attachment 1, after its tag ":"
    QPointer<QLabel> lblPM;  // count of attachment 2, after its tag ":"
    QPointer<QLabel> lblProgress;
    QPointer<QFrame> fraLine;
    QPointer<QPushButton> cmdEkspor;
    QPointer<QPushButton> cmdClose;

    // The period the three inputs show.
    Platform::Period period() const;

    void cmdClose_Click();
    void txtCorrSeq_KeyPress(int &keyAscii);
    void txtCorrSeq_Change();

protected:
    using Form::Form;

    // What differs between the windows; the window is `width` + 330 twips wide.
    struct Design {
        QString heading;
        double width;      // of the frame, the progress bar and the line
        double colonLeft;  // of the frame's colons and count values
        std::array<QString, 2> countCaptions;
        QString barName;
        QString actionCaption;
    };
    // Makes the controls and wires all but cmdEkspor's click; gives the
    // progress bar.
    QProgressBar *buildCountForm(Forms::FormWindow *me, const Design &design);
    // Recounts for the three inputs and shows the result (showOffer).
    virtual void recount() = 0;
    // Shows the counts and whether the action is offered.
    void showOffer(const Core::postingDialogs::Counts &shown, bool offered);
};

}  // namespace PeriodInputsUi
