#pragma once

// What the print dialog (frmCetak) and the return deletion window
// (frmHapusSPT) are both made of: the list of returns with a tick box on
// every row, the filter boxes and the month picker under "Masa Pajak :".

#include "UI/forms/LampListView.h"
#include "UI/forms/ListView.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>

#include <vector>

namespace ReturnListUi {

// The list `name` at `left`/`top`, `width` x 3810 twips, in `font`: rows
// chosen one at a time and never edited, no tree, columns that stay in place.
LampListView *list(QWidget *parent, const QString &name, const QFont &font,
                   const std::vector<Forms::ListColumn> &columns, double left, double top, double width);

// A filter box `name`, 1260 x 285 twips, in `font`.
QCheckBox *filterBox(QWidget *parent, const QString &caption, const QString &name, const QFont &font, double left,
                     double top);

// "dtMsPjk", 2040 x 315 twips in `font`: the month in Indonesian whatever the
// system's locale ("MMMM- yyyy"), with a calendar, on the first of this month
// and disabled: until its filter box is ticked the picker has no say.
QDateEdit *monthPicker(QWidget *parent, const QFont &font, double left, double top);

// The first day of the month of `d`: the picker keeps only month and year.
QDate firstOfMonth(const QDate &d);

// Whether the picker stands on the first of a month; when it does not, it is
// put there, and that change of its own is the one to act on.
bool onFirstOfMonth(QDateEdit *picker);

// A click on a row turns its tick over.
void turnTick(QTreeWidgetItem *item);

}  // namespace ReturnListUi
