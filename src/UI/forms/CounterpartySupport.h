#pragma once

// Pieces the three counterparty windows share: the picture buttons of a
// paged list, placing a dialog in the middle of the screen, and the rule
// that a click on a row that was selected already toggles its check mark.

#include <QObject>
#include <QPointer>
#include <QTreeWidget>

class QToolButton;
class QWidget;

namespace Forms {
class Form;
}

namespace CounterpartyUi {

enum class PageButton { First, Previous, Next, Last };

// A picture button of a paged list (it takes no focus), placed in twips.
QToolButton *pageButton(QWidget *parent, PageButton which, const QString &name, double left, double top);

// Gives a shown dialog of its own (not a child of the main window) its
// designed outer size in twips (its frame included, which is known only once
// the window is shown) and places it in the middle of the screen's free area.
void placeOnScreen(Forms::Form &form, double width, double height);

// Follows the clicks on a list with check boxes: a click on a row that was
// selected before the click toggles the row's check mark (its item-changed
// notice then goes out as for a tick by the user). A click on the check box
// itself is left to the list, which toggles it once. Made by the window,
// owned by the list.
class RowClickTicks : public QObject {
public:
    explicit RowClickTicks(QTreeWidget *list);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clicked(QTreeWidgetItem *item);
    // Plain object pointers: a QPointer of the list's own type would be
    // cast down while the list is being destroyed.
    QPointer<QObject> list_;
    QPointer<QObject> viewport_;
    QTreeWidgetItem *pressed_ = nullptr;
    bool wasSelected_ = false;
    Qt::CheckState check_ = Qt::Unchecked;
};

}  // namespace CounterpartyUi
