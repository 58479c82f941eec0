#pragma once

// Filling a report-view list (QTreeWidget) with the rows of a page, with or
// without a check box on every row, and reading back the keys and the ticks.
// The rows are made by the window's rules (core), not here.

#include "core/Paging.h"

#include <QString>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace Forms {

// Empties the list and adds one row per entry of `rows`, each text in its
// column; with `checkable` every row gets an unticked check box in its first
// column. Filling sends no item-changed notice to the window (signals of the
// list are blocked meanwhile).
void fillList(QTreeWidget *list, const std::vector<Core::ListRow> &rows, bool checkable);

// The key that fillList kept with a row.
QString rowKey(const QTreeWidgetItem *item);

// The rows whose check box is ticked, top to bottom.
std::vector<QTreeWidgetItem *> tickedRows(const QTreeWidget *list);
int tickedCount(const QTreeWidget *list);

// Ticks or unticks every row (signals blocked, as in fillList).
void tickAll(QTreeWidget *list, bool ticked);

// The columns of a list, each with its caption and width in twips. A caption
// wider than its column is drawn elided at its end ("..."), as the cells are;
// the width holds.
struct ListColumn {
    const char *caption;
    double width;
};
void setColumns(QTreeWidget *list, const std::vector<ListColumn> &columns);

}  // namespace Forms
