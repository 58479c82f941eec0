/*
 * Builds the list, the filter boxes and the month picker shared by the print and deletion windows,
 * and keeps the picker on the first of a month. When onFirstOfMonth moves the picker, it sets the
 * date itself, and that fires a second dateChanged. The handler acts on that second call, where
 * onFirstOfMonth returns true, so each change of month leads to one load.
 */
#include "UI/returns/ReturnListUi.h"

#include "Platform/Regional.h"
#include "UI/forms/Forms.h"

#include <QHeaderView>
#include <QLocale>

namespace ReturnListUi {

LampListView *list(QWidget *parent, const QString &name, const QFont &font,
                   const std::vector<Forms::ListColumn> &columns, double left, double top, double width)
{
    auto *view = new LampListView(parent);
    view->setObjectName(name);
    view->setFont(font);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setSectionsMovable(false);
    view->header()->setStretchLastSection(false);
    Forms::setColumns(view, columns);
    Forms::place(view, left, top, width, 3810);
    return view;
}

QCheckBox *filterBox(QWidget *parent, const QString &caption, const QString &name, const QFont &font, double left,
                     double top)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setFont(font);
    Forms::place(box, left, top, 1260, 285);
    return box;
}

QDateEdit *monthPicker(QWidget *parent, const QFont &font, double left, double top)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(QStringLiteral("dtMsPjk"));
    picker->setFont(font);
    picker->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    picker->setDisplayFormat(QStringLiteral("MMMM- yyyy"));
    picker->setCalendarPopup(true);
    // Starting on day 1 means the picker's first date already passes onFirstOfMonth.
    picker->setDate(firstOfMonth(Platform::Regional::today()));
    picker->setEnabled(false);
    Forms::place(picker, left, top, 2040, 315);
    return picker;
}

QDate firstOfMonth(const QDate &d) { return QDate(d.year(), d.month(), 1); }

bool onFirstOfMonth(QDateEdit *picker)
{
    const QDate picked = picker->date();
    if (picked.day() == 1)
        return true;
    // A pick on the 17th of a month is set back to the 1st of the same month, and false is
    // returned. The dateChanged from this setDate comes back through the handler with true.
    picker->setDate(firstOfMonth(picked));
    return false;
}

void turnTick(QTreeWidgetItem *item)
{
    // A null item is ignored. Changing the check state fires the list's itemChanged, which is how
    // the windows hear of the new tick.
    if (item)
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace ReturnListUi
