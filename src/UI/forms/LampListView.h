#pragma once

#include <QPersistentModelIndex>
#include <QTreeWidget>

// The list of the attachment texts, and of the lists built like it. A click
// on an item's tick box changes only the tick (the selection stays where it
// was); a click anywhere else on an item selects it and is an item click.
class LampListView : public QTreeWidget {
public:
    explicit LampListView(QWidget *parent = nullptr);
    // Where an item's tick box is drawn, in viewport coordinates.
    QRect checkBoxRect(const QTreeWidgetItem *item) const;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QTreeWidgetItem *boxAt(const QPoint &pos) const;
    QPersistentModelIndex pressedBox_;  // the item whose tick box a press began on
};
