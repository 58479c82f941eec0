#pragma once

// What the posting dialog (frmPosting), the empty-return dialog
// (frmSPTNonTrans) and the export window (frmEksporFile) are made of: the
// three inputs of a return's period and the progress bar with its caption.

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <array>

namespace PeriodInputsUi {

// In `parent` at `left`, tops given top to bottom, each 315 twips high:
// "cboMsPjk", the month list (chosen from, not typed into), 1800 wide;
// "dtThPjk", the year (" yyyy", from 1601 to 9999), 1035 wide;
// "txtCorrSeq", the correction ("0", centred, at most two digits, digits
// only also when pasted or dropped), 495 wide.
struct Inputs {
    QComboBox *month;
    QDateEdit *year;
    QLineEdit *corr;
};
Inputs make(QWidget *parent, const QFont &font, double left, const std::array<double, 3> &tops);

// "Progress :" in bold italic at `left`/`top`, and under it the bar
// `barName` from 0 to 100 without its text, `width` twips wide.
struct Progress {
    QLabel *caption;
    QProgressBar *bar;
};
Progress progress(QWidget *parent, double left, double top, double width,
                  const QString &barName = QStringLiteral("pbStatus"));

}  // namespace PeriodInputsUi
