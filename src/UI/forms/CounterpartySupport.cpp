#include "UI/forms/CounterpartySupport.h"

#include "UI/forms/Forms.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace CounterpartyUi {

QToolButton *pageButton(QWidget *parent, PageButton which, const QString &name, double left, double top)
{
    QStyle::StandardPixmap picture = QStyle::SP_MediaSkipBackward;
    switch (which) {
    case PageButton::First: picture = QStyle::SP_MediaSkipBackward; break;
    case PageButton::Previous: picture = QStyle::SP_MediaSeekBackward; break;
    case PageButton::Next: picture = QStyle::SP_MediaSeekForward; break;
    case PageButton::Last: picture = QStyle::SP_MediaSkipForward; break;
    }
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(b->style()->standardIcon(picture));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    Forms::place(b, left, top, 360, 330);
    return b;
}

void placeOnScreen(Forms::Form &form, double width, double height)
{
    form.setWidth(width);
    form.setHeight(height);
    QScreen *screen = nullptr;
    if (QMainWindow *main = Forms::mdiHostWindow())
        screen = main->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    form.setLeft(Forms::twipsOf(free.x()) + (Forms::twipsOf(free.width()) - form.Width()) / 2);
    form.setTop(Forms::twipsOf(free.y()) + (Forms::twipsOf(free.height()) - form.Height()) / 2);
}

RowClickTicks::RowClickTicks(QTreeWidget *list) : QObject(list), list_(list), viewport_(list->viewport())
{
    viewport_->installEventFilter(this);
    connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) { clicked(item); });
    // A refill makes new rows: forget the one pressed.
    connect(list->model(), &QAbstractItemModel::modelReset, this, [this] { pressed_ = nullptr; });
    connect(list->model(), &QAbstractItemModel::rowsRemoved, this, [this] { pressed_ = nullptr; });
}

bool RowClickTicks::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport also sends its events while the list is being destroyed
    // (its children go after the list's own parts): the list is looked at
    // only for a press, and only while it is still a whole list.
    if (event->type() != QEvent::MouseButtonPress || !viewport_ || watched != viewport_)
        return false;
    auto *list = qobject_cast<QTreeWidget *>(list_.data());
    if (list) {
        pressed_ = list->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        wasSelected_ = pressed_ && pressed_->isSelected();
        check_ = pressed_ ? pressed_->checkState(0) : Qt::Unchecked;
    }
    return false;
}

void RowClickTicks::clicked(QTreeWidgetItem *item)
{
    if (!item || item != pressed_ || !wasSelected_)
        return;
    pressed_ = nullptr;
    if (item->checkState(0) != check_)
        return;  // the click was on the check box
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace CounterpartyUi
