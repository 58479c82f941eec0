#include "UI/forms/ListView.h"

#include "Platform/Twips.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace Forms {

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;

}  // namespace

void fillList(QTreeWidget *list, const std::vector<Core::ListRow> &rows, bool checkable)
{
    if (!list)
        return;
    const QSignalBlocker quiet(list);
    list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const Core::ListRow &row : rows) {
        auto *item = new QTreeWidgetItem(row.texts);
        item->setData(0, kKeyRole, row.key);
        if (checkable) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
        items.push_back(item);
    }
    list->addTopLevelItems(items);
}

QString rowKey(const QTreeWidgetItem *item) { return item ? item->data(0, kKeyRole).toString() : QString(); }

std::vector<QTreeWidgetItem *> tickedRows(const QTreeWidget *list)
{
    std::vector<QTreeWidgetItem *> out;
    if (!list)
        return out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            out.push_back(item);
    }
    return out;
}

int tickedCount(const QTreeWidget *list) { return static_cast<int>(tickedRows(list).size()); }

void tickAll(QTreeWidget *list, bool ticked)
{
    if (!list)
        return;
    const QSignalBlocker quiet(list);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void setColumns(QTreeWidget *list, const std::vector<ListColumn> &columns)
{
    if (!list)
        return;
    list->setColumnCount(static_cast<int>(columns.size()));
    QStringList captions;
    for (const ListColumn &c : columns)
        captions << QString::fromUtf8(c.caption);
    list->setHeaderLabels(captions);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        list->setColumnWidth(i, Platform::twipsToPixels(columns[static_cast<std::size_t>(i)].width));
}

}  // namespace Forms
