/*
 * Builds the period inputs and the progress row of the return dialogs out of plain Qt widgets.
 * Each widget is parented to `parent`, named, given its font and placed in twips through
 * Forms::place. Both functions hand the pointers back in a struct, and the widgets belong to
 * `parent`.
 */
#include "UI/returns/PeriodInputsUi.h"

#include "UI/forms/Forms.h"

#include <QRegularExpressionValidator>

namespace PeriodInputsUi {

Inputs make(QWidget *parent, const QFont &font, double left, const std::array<double, 3> &tops)
{
    Inputs in{new QComboBox(parent), new QDateEdit(parent), new QLineEdit(QStringLiteral("0"), parent)};
    in.month->setObjectName(QStringLiteral("cboMsPjk"));
    in.month->setFont(font);
    in.month->setEditable(false);
    Forms::place(in.month, left, tops[0], 1800, 315);

    in.year->setObjectName(QStringLiteral("dtThPjk"));
    in.year->setFont(font);
    in.year->setDisplayFormat(QStringLiteral(" yyyy"));
    in.year->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    Forms::place(in.year, left, tops[1], 1035, 315);

    in.corr->setObjectName(QStringLiteral("txtCorrSeq"));
    in.corr->setFont(font);
    in.corr->setAlignment(Qt::AlignCenter);
    in.corr->setMaxLength(2);
    // The validator is parented to the box, so it goes with it. "[0-9]*" also accepts an empty
    // text, and setMaxLength caps the digits at two.
    in.corr->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), in.corr));
    Forms::place(in.corr, left, tops[2], 495, 315);
    return in;
}

Progress progress(QWidget *parent, double left, double top, double width, const QString &barName)
{
    Progress p{new QLabel(QStringLiteral("Progress :"), parent), new QProgressBar(parent)};
    p.caption->setFont(Forms::font(QStringLiteral("Tahoma"), 8.25, true, true));
    Forms::place(p.caption, left, top, 1500, 255);
    p.bar->setObjectName(barName);
    p.bar->setRange(0, 100);
    p.bar->setValue(0);
    p.bar->setTextVisible(false);
    // The bar sits 270 twips under the caption's top, 15 twips below the 255-high caption: with
    // `top` at 1000 the caption spans 1000 to 1255 and the bar starts at 1270.
    Forms::place(p.bar, left, top + 270, width, 255);
    return p;
}

}  // namespace PeriodInputsUi
