#pragma once

// The pop-up menus of the menu strip: named lists of entries, each shown as a
// QMenu at a point of its owner window.
//
// An entry has a caption, a parent entry (0 for a top-level entry) and an
// index: its position in the order in which the entries of the list were
// added, counted from 1, separators and sub-menu headers included. A caption
// of "-" is a separator line; an entry that other entries name as their
// parent is a sub-menu header. Neither can be chosen.
//
// Showing a list returns at once (the menu stays open while the user
// chooses); the choice is handed to the caller's function with the chosen
// entry's index once the menu has closed and its own event handling has
// returned (Forms::afterPick), so that what the entry opens may run an event
// loop of its own (a message box, a modal window). The menu is deleted after
// that. A menu closed without a choice hands over nothing.

#include <QColor>
#include <QFont>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

class PopupMenu : public QObject {
    Q_OBJECT
public:
    explicit PopupMenu(QObject *parent = nullptr);
    ~PopupMenu() override;

    // The window over which the menus open.
    void setOwner(QWidget *owner);
    // Drawing: the colour of the highlighted entry, the colour of the text
    // and the frame, and the entries' font.
    void setColours(const QColor &first, const QColor &second);
    void setFont(const QFont &font);

    // The current list.
    void Clear();
    // Adds an entry; returns its index.
    int AddItem(const QString &caption, int parentIndex, const QString &key);
    // An entry that can be chosen is enabled unless set otherwise.
    void setItemEnabled(int index, bool enabled);
    bool isItemEnabled(int index) const;
    int count() const { return static_cast<int>(entries_.size()); }
    QString caption(int index) const;
    int parentOf(int index) const;
    bool isHeader(int index) const;
    bool isSeparator(int index) const;

    // Keeps the current list under a name, and makes a kept list current.
    void Store(const QString &name);
    void Restore(const QString &name);
    bool hasList(const QString &name) const { return stored_.count(name) != 0; }

    // Shows the current list as a pop-up menu with its top-left corner at
    // (left, top), twips of the owner window. `chosen` runs with the index
    // of the entry the user chooses, from the event loop after the menu has
    // closed. A menu still open closes first.
    void ShowPopupMenu(double left, double top, std::function<void(int)> chosen);
    // The menu open now, or null.
    QMenu *shownMenu() const { return shown_; }
    void closeMenu();

private:
    struct Entry {
        QString caption;
        int parent = 0;
        QString key;
        bool enabled = true;
    };
    // `picked` is where the menu's entries note the index chosen.
    QMenu *makeMenu(QWidget *parent, int parentIndex, const std::shared_ptr<int> &picked);
    // The step after a menu has closed: the chosen entry's action, then the
    // menu's deletion.
    void closed(const QPointer<QMenu> &menu, const std::shared_ptr<int> &picked,
                const std::function<void(int)> &chosen);
    void styleMenu(QMenu *menu) const;

    QPointer<QWidget> owner_;
    QColor first_;
    QColor second_;
    QFont font_;
    bool hasFont_ = false;
    std::vector<Entry> entries_;
    std::map<QString, std::vector<Entry>> stored_;
    QPointer<QMenu> shown_;
    std::vector<QPointer<QMenu>> closing_;  // closed, their step still to come
};
