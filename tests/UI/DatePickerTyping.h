#pragma once

// Typing into a date picker of a real window as the user does: a key or a
// click that puts the caret or a selection into the picker (Home, End,
// Ctrl+A, a double-click, a click into one of its parts), maybe Backspace,
// then the digits and separators of a date. What the tests of the windows
// with pickers share; each window brings its own table of cases.

#include "UITestSupport.h"

#include <QDateTimeEdit>
#include <QLineEdit>

#include <functional>

namespace PickerTyping {

enum class Gesture {
    Entered,      // the picker just entered (its first part selected)
    Home,         // the Home key
    End,          // the End key
    Right,        // Home, then the Right arrow: the caret inside the first part
    SelectAll,    // Ctrl+A
    Click,        // a click before the character `at`
    DoubleClick,  // a double-click on the character `at`
};

struct Case {
    const char *what;
    Gesture gesture;
    int at;       // the character clicked (Click, DoubleClick)
    bool erase;   // Backspace after the gesture
    const char *typed;
    QDate date;   // the picker's date afterwards
};

inline QLineEdit *textOf(QDateTimeEdit *picker) { return picker->findChild<QLineEdit *>(); }

// A point of the picker's text where a click puts the caret before the
// character at `index`.
inline QPoint before(QLineEdit *text, int index)
{
    const int y = text->height() / 2;
    int x = 0;
    while (x < text->width() && text->cursorPositionAt(QPoint(x, y)) < index)
        ++x;
    return QPoint(x + 1, y);
}

// Plays a case on a picker whose window holds `elsewhere` too (the focus
// starts there), from the date `start`, and checks the date typed. `focus`
// moves the focus as the window's user would; the picker leaves it only with
// its date put back to `start`, so that a window's check on leaving the
// picker passes.
inline void play(QDateTimeEdit *picker, QWidget *elsewhere, const QDate &start, const Case &c,
                 const std::function<void(QWidget *)> &focus)
{
    SCOPED_TRACE(c.what);
    QLineEdit *text = textOf(picker);
    ASSERT_TRUE(text);
    focus(elsewhere);
    picker->setDate(start);
    switch (c.gesture) {
    case Gesture::Click:
        QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, before(text, c.at));
        break;
    case Gesture::DoubleClick:
        QTest::mouseDClick(text, Qt::LeftButton, Qt::NoModifier, before(text, c.at));
        break;
    default:
        focus(picker);
        break;
    }
    UITest::pump(1);
    ASSERT_TRUE(picker->hasFocus());
    switch (c.gesture) {
    case Gesture::Home: QTest::keyClick(picker, Qt::Key_Home); break;
    case Gesture::End: QTest::keyClick(picker, Qt::Key_End); break;
    case Gesture::Right:
        QTest::keyClick(picker, Qt::Key_Home);
        QTest::keyClick(picker, Qt::Key_Right);
        break;
    case Gesture::SelectAll: QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier); break;
    default: break;
    }
    if (c.erase)
        QTest::keyClick(picker, Qt::Key_Backspace);
    QTest::keyClicks(picker, QString::fromLatin1(c.typed));  // the keys go to the focused picker
    EXPECT_EQ(picker->date(), c.date) << "the date " << picker->date().toString(Qt::ISODate).toStdString()
                                      << ", shown as \"" << text->text().toStdString() << "\"";
    picker->setDate(start);
    focus(elsewhere);
}

}  // namespace PickerTyping
