/*
 * PopupMenu keeps a flat vector of entries addressed by 1-based index, with parent indexes forming
 * the menu tree, plus named copies of that vector in stored_. ShowPopupMenu builds a fresh QMenu
 * tree with makeMenu. Each action there only writes its index into a shared int. When the menu
 * hides, closed() is deferred through Forms::afterPick; it takes that int, resets it, calls the
 * caller's function and deletes the menu. shown_ tracks the open menu, and closing_ tracks hidden
 * menus whose deferred step has not yet run, so the destructor can delete them.
 */
#include "UI/forms/PopupMenu.h"

#include "Platform/Twips.h"
#include "UI/forms/Pick.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <utility>

PopupMenu::PopupMenu(QObject *parent) : QObject(parent) {}

PopupMenu::~PopupMenu()
{
    // Hiding the open menu raises aboutToHide, which files it into closing_, so the loop below
    // deletes it too.
    closeMenu();
    // Their queued step goes with this object: the menus go without it.
    for (const QPointer<QMenu> &menu : closing_) {
        if (menu)
            menu->deleteLater();
    }
}

void PopupMenu::setOwner(QWidget *owner) { owner_ = owner; }

void PopupMenu::setColours(const QColor &first, const QColor &second)
{
    first_ = first;
    second_ = second;
}

void PopupMenu::setFont(const QFont &font)
{
    font_ = font;
    hasFont_ = true;
}

void PopupMenu::Clear() { entries_.clear(); }

int PopupMenu::AddItem(const QString &caption, int parentIndex, const QString &key)
{
    Entry e;
    e.caption = caption;
    e.parent = parentIndex;
    e.key = key;
    entries_.push_back(e);
    // The index is the new size, so the first entry gets 1. parentIndex is stored as given; an
    // index that no entry has keeps this entry out of every menu built.
    return count();
}

void PopupMenu::setItemEnabled(int index, bool enabled)
{
    // Out-of-range indexes are ignored. Separators and headers can be set, but isItemEnabled
    // reports them false regardless.
    if (index >= 1 && index <= count())
        entries_[static_cast<std::size_t>(index - 1)].enabled = enabled;
}

bool PopupMenu::isItemEnabled(int index) const
{
    if (index < 1 || index > count() || isSeparator(index) || isHeader(index))
        return false;
    return entries_[static_cast<std::size_t>(index - 1)].enabled;
}

QString PopupMenu::caption(int index) const
{
    return index >= 1 && index <= count() ? entries_[static_cast<std::size_t>(index - 1)].caption : QString();
}

int PopupMenu::parentOf(int index) const
{
    return index >= 1 && index <= count() ? entries_[static_cast<std::size_t>(index - 1)].parent : 0;
}

bool PopupMenu::isHeader(int index) const
{
    if (index < 1 || index > count())
        return false;
    // A header is any entry named as parent by at least one other entry, found by scanning the
    // whole list each time.
    for (const Entry &e : entries_) {
        if (e.parent == index)
            return true;
    }
    return false;
}

bool PopupMenu::isSeparator(int index) const { return caption(index) == QLatin1String("-"); }

// The list is copied; storing under a name already used replaces it.
void PopupMenu::Store(const QString &name) { stored_[name] = entries_; }

void PopupMenu::Restore(const QString &name)
{
    const auto it = stored_.find(name);
    // An unknown name leaves an empty list rather than the previous one.
    entries_ = it == stored_.end() ? std::vector<Entry>{} : it->second;
}

void PopupMenu::styleMenu(QMenu *menu) const
{
    if (hasFont_)
        menu->setFont(font_);
    // Unset (invalid) colours fall back to dark grey text and a pale olive highlight. The text
    // colour also draws the frame, and the highlight colour also draws separators.
    const QColor text = second_.isValid() ? second_ : QColor(51, 51, 51);
    const QColor highlight = first_.isValid() ? first_ : QColor(204, 204, 153);
    menu->setStyleSheet(QStringLiteral("QMenu { background-color: white; border: 1px solid %1; padding: 2px; }"
                                       "QMenu::item { color: %1; padding: 4px 24px 4px 18px; }"
                                       "QMenu::item:selected { background-color: %2; color: %1; }"
                                       "QMenu::item:disabled { color: rgb(150, 150, 150); }"
                                       "QMenu::separator { height: 1px; background: %2; margin: 3px 6px; }")
                            .arg(text.name(), highlight.name()));
}

QMenu *PopupMenu::makeMenu(QWidget *parent, int parentIndex, const std::shared_ptr<int> &picked)
{
    auto *menu = new QMenu(parent);
    styleMenu(menu);
    // Entries are visited in index order, taking only children of parentIndex, so siblings appear
    // in the order they were added.
    for (int i = 1; i <= count(); ++i) {
        const Entry &e = entries_[static_cast<std::size_t>(i - 1)];
        if (e.parent != parentIndex)
            continue;
        // The separator test comes first, so a "-" entry named as a parent still shows as a line.
        if (isSeparator(i)) {
            menu->addSeparator();
            continue;
        }
        if (isHeader(i)) {
            // The sub-menu is a child of this menu, so deleting the top menu deletes the whole
            // tree.
            QMenu *sub = makeMenu(menu, i, picked);
            sub->setTitle(e.caption);
            sub->setObjectName(e.caption);
            menu->addMenu(sub);
            continue;
        }
        QAction *a = menu->addAction(e.caption);
        a->setData(i);
        a->setEnabled(e.enabled);
        const int index = i;
        // Only noted here, inside the menu's own handling of the click or
        // key: the action runs once the menu has closed (closed()).
        connect(a, &QAction::triggered, this, [picked, index] { *picked = index; });
    }
    return menu;
}

void PopupMenu::ShowPopupMenu(double left, double top, std::function<void(int)> chosen)
{
    closeMenu();
    if (!owner_)
        return;
    // A value of 0 means no choice. The same int is shared by every action in the tree and by the
    // deferred step.
    const auto picked = std::make_shared<int>(0);
    QMenu *menu = makeMenu(owner_, 0, picked);
    // The guard lets the deferred step see a menu deleted in the meantime as null.
    const QPointer<QMenu> guard(menu);
    // The menu hides before the chosen entry triggers, both inside the
    // menu's handling of the click: the step after it is queued, and so
    // sees the choice.
    connect(menu, &QMenu::aboutToHide, this, [this, guard, picked, chosen] {
        // shown_ is cleared only if it is still this menu; closeMenu clears it before hiding.
        if (shown_ == guard)
            shown_ = nullptr;
        closing_.push_back(guard);
        Forms::afterPick(this, [this, guard, picked, chosen] { closed(guard, picked, chosen); });
    });
    shown_ = menu;
    // Twips are converted to pixels in the owner's coordinates, then mapped to the screen; popup
    // returns at once.
    menu->popup(owner_->mapToGlobal(QPoint(Platform::twipsToPixels(left), Platform::twipsToPixels(top))));
}

void PopupMenu::closed(const QPointer<QMenu> &menu, const std::shared_ptr<int> &picked,
                       const std::function<void(int)> &chosen)
{
    // The exchange resets the choice to 0, so it is handed over at most once.
    const int index = std::exchange(*picked, 0);
    // This also prunes entries whose menus are already gone.
    closing_.erase(std::remove_if(closing_.begin(), closing_.end(),
                                  [&menu](const QPointer<QMenu> &m) { return !m || m == menu; }),
                   closing_.end());
    if (index > 0 && chosen)
        chosen(index);
    // deleteLater runs after this step returns, so the menu and its sub-menus outlive the caller's
    // function.
    if (menu)
        menu->deleteLater();
}

void PopupMenu::closeMenu()
{
    if (shown_) {
        QMenu *menu = shown_;
        // shown_ is cleared before hide(), so the aboutToHide handler does not touch it. The
        // deferred step is still queued and usually hands over nothing.
        shown_ = nullptr;
        menu->hide();
    }
}
