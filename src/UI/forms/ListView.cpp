#include "UI/forms/ListView.h"

#include "Platform/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QTreeWidget>

namespace Forms {

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;

// The style of the lists' headers: the application's, but a caption wider
// than the room its section gives it is drawn elided, ending in "...", where
// the style would draw it whole and the section cut it off (a centred one at
// both sides). Qt 6.4 draws a header's text whole whatever its elide mode.
class HeaderStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
        if (element != CE_HeaderLabel || !header) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QFont font = painter->font();
        font.setBold(font.bold() || (header->state & State_On));  // as the label is drawn
        int room = header->rect.width();
        if (!header->icon.isNull())
            room -= proxy()->pixelMetric(PM_SmallIconSize, header, widget) + 2;
        // A caption fits as the lists measure it, in whole pixels.
        const QFontMetrics fm(font);
        if (fm.horizontalAdvance(header->text) <= room) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionHeader elided = *header;
        elided.text = fm.elidedText(header->text, Qt::ElideRight, room);
        QProxyStyle::drawControl(element, &elided, painter, widget);
    }
};

QStyle *headerStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new HeaderStyle;
        style->setParent(qApp);
    }
    return style;
}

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
    list->header()->setStyle(headerStyle());
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        list->setColumnWidth(i, Platform::twipsToPixels(columns[static_cast<std::size_t>(i)].width));
}

}  // namespace Forms
