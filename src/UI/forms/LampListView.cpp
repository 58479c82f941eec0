/*
 * Makes a click on an item's tick box change only the tick. A left press on the box is remembered
 * in pressedBox_ and swallowed, so the selection does not move. The matching release toggles the
 * tick only if it lands on the same item's box. The box is found by asking the style for the check
 * indicator's rectangle, built from the same view option the item is drawn with. Any other press
 * or release goes to QTreeWidget unchanged.
 */
#include "UI/forms/LampListView.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

LampListView::LampListView(QWidget *parent) : QTreeWidget(parent) {}

QRect LampListView::checkBoxRect(const QTreeWidgetItem *item) const
{
    if (!item)
        return {};
    const QModelIndex index = indexFromItem(item, 0);
    QStyleOptionViewItem option;
    // Takes the view's own font, palette and layout settings, so the rectangle matches where the
    // indicator is painted.
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.index = index;
    option.text = item->text(0);
    // Without the check-indicator feature the style has no indicator to place.
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = item->checkState(0);
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

QTreeWidgetItem *LampListView::boxAt(const QPoint &pos) const
{
    QTreeWidgetItem *item = itemAt(pos);
    // The tick box sits only in the first column, so a point in any other column, or on an item
    // without a tick box, is no box.
    if (!item || !(item->flags() & Qt::ItemIsUserCheckable) || columnAt(pos.x()) != 0)
        return nullptr;
    return checkBoxRect(item).contains(pos) ? item : nullptr;
}

void LampListView::mousePressEvent(QMouseEvent *e)
{
    // Cleared on every press, so a release that follows a press elsewhere never toggles.
    pressedBox_ = QPersistentModelIndex();
    if (e->button() == Qt::LeftButton) {
        if (QTreeWidgetItem *item = boxAt(e->position().toPoint())) {
            pressedBox_ = QPersistentModelIndex(indexFromItem(item, 0));
            e->accept();
            return;  // the selection stays where it was
        }
    }
    QTreeWidget::mousePressEvent(e);
}

void LampListView::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The second click of a double click on a tick box is a click of its own.
    if (e->button() == Qt::LeftButton && boxAt(e->position().toPoint())) {
        // Handled as a fresh press, so its release toggles again: two quick clicks tick and
        // untick.
        mousePressEvent(e);
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(e);
}

void LampListView::mouseReleaseEvent(QMouseEvent *e)
{
    if (pressedBox_.isValid() && e->button() == Qt::LeftButton) {
        // Copied before the member is cleared, because the release must be compared with the press
        // that began it.
        const QModelIndex pressed = pressedBox_;
        pressedBox_ = QPersistentModelIndex();
        QTreeWidgetItem *item = boxAt(e->position().toPoint());
        // A press on one box and a release on another box, or off any box, changes nothing.
        if (item && indexFromItem(item, 0) == pressed)
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        // The release is taken even when nothing toggled, so the base class never sees a release
        // whose press it did not get.
        e->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(e);
}
