// The behaviour of controls that every window shares: input boxes (box()),
// key handlers, the check when the focus leaves a control (validation),
// clicks and double clicks, default and cancel buttons, F1, and keeping the
// apostrophe out of boxes that refuse it (typed, pasted or dropped).

#include "UI/forms/Forms.h"
#include "UI/forms/FormsInternal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>

#include <algorithm>

namespace Forms {

using detail::globals;
using detail::selectWholeText;

namespace {

// Widgets that take input as one control (not containers, not the inner
// parts of a control).
bool isControl(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w)) {
        const QWidget *p = w->parentWidget();
        return !(qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p));
    }
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractItemView *>(w)
           || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
           || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QTabBar *>(w);
}

// A check box or an option button: a button that holds a choice rather than runs a command.
bool isOption(const QWidget *w) { return qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w); }

int shiftOf(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= vk::ShiftMask;
    if (m & Qt::ControlModifier)
        s |= vk::CtrlMask;
    if (m & Qt::AltModifier)
        s |= vk::AltMask;
    return s;
}

// The virtual key code of a key, 0 when it has none here.
int vkOf(const QKeyEvent *e)
{
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vk::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::PageUp;
    case Qt::Key_PageDown: return vk::PageDown;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    default: return 0;
    }
}

// The character of a key press as the form's key handling sees it; 0 for
// keys that type nothing.
int asciiOf(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return 0;
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty())
        return 0;
    return t.at(0).unicode();
}

int keyOfChar(int c)
{
    if (c >= 'a' && c <= 'z')
        return Qt::Key_A + (c - 'a');
    if (c >= 'A' && c <= 'Z')
        return Qt::Key_A + (c - 'A');
    if (c == 13)
        return Qt::Key_Return;
    if (c == 8)
        return Qt::Key_Backspace;
    if (c == 27)
        return Qt::Key_Escape;
    return c < 0x7f ? c : Qt::Key_unknown;
}

QString withoutApostrophes(QString text)
{
    text.remove(QLatin1Char('\''));
    return text;
}

}  // namespace

namespace detail {

void selectWholeText(QWidget *w)
{
    if (auto *le = qobject_cast<QLineEdit *>(w))
        le->selectAll();
    else if (auto *sb = qobject_cast<QAbstractSpinBox *>(w))
        sb->selectAll();
    else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        if (cb->lineEdit())
            cb->lineEdit()->selectAll();
    } else if (auto *te = qobject_cast<QTextEdit *>(w))
        te->selectAll();
    else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        pe->selectAll();
}

}  // namespace detail

// ------------------------------------------------------------------ behaviour

Form::ControlInfo &Form::info(QWidget *w) { return controls_[w]; }

const Form::ControlInfo *Form::findInfo(const QWidget *w) const
{
    const auto it = controls_.find(w);
    return it == controls_.end() ? nullptr : &it->second;
}

bool Form::owns(const QObject *o) const
{
    if (!loaded_ || !me_ || !o || !o->isWidgetType())
        return false;
    const auto *w = static_cast<const QWidget *>(o);
    return w == me_ || me_->isAncestorOf(w);
}

bool Form::causesValidation(const QWidget *w) const
{
    const ControlInfo *i = findInfo(w);
    return !i || i->causesValidation;
}

void Form::adopt(QWidget *w)
{
    if (!w)
        return;
    w->installEventFilter(this);
    for (QWidget *c : w->findChildren<QWidget *>())
        c->installEventFilter(this);
}

void Form::box(QWidget *w, unsigned flags)
{
    if (!w)
        return;
    info(w).flags = flags;
    if (auto *cb = qobject_cast<QComboBox *>(w)) {
        if (cb->lineEdit())
            info(cb->lineEdit()).flags = flags;
    }
    if (flags & NoApostrophe)
        w->setAcceptDrops(false);  // a dropped text never brings an apostrophe in
}

void Form::onKeyPress(QWidget *w, std::function<void(int &)> handler) { info(w).keyPress = std::move(handler); }

void Form::onKeyDown(QWidget *w, std::function<void(int &, int)> handler) { info(w).keyDown = std::move(handler); }

void Form::onValidate(QWidget *w, std::function<void(bool &)> handler) { info(w).validate = std::move(handler); }

void Form::setCausesValidation(QWidget *w, bool causes) { info(w).causesValidation = causes; }

void Form::onClick(QAbstractButton *b, std::function<void()> handler)
{
    if (!b)
        return;
    QPointer<QAbstractButton> button(b);
    connect(b, &QAbstractButton::clicked, this, [this, button, handler = std::move(handler)]() {
        if (!loaded_ || !button || !owns(button))
            return;
        if (blocked_ == button) {
            blocked_ = nullptr;
            return;
        }
        if (!validateBefore(button))
            return;
        handler();
    });
}

void Form::onClick(QWidget *w, std::function<void()> handler)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        onClick(b, std::move(handler));
        return;
    }
    info(w).click = std::move(handler);
}

void Form::onDblClick(QWidget *w, std::function<void()> handler)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
        info(area->viewport()).dblClick = handler;
    info(w).dblClick = std::move(handler);
}

void Form::setDefaultButton(QAbstractButton *b)
{
    defaultButton_ = b;
    if (auto *pb = qobject_cast<QPushButton *>(b))
        pb->setDefault(true);
}

void Form::setCancelButton(QAbstractButton *b) { cancelButton_ = b; }

bool Form::validateBefore(QWidget *target)
{
    if (!loaded_ || validating_ || !pending_)
        return true;
    if (target == pending_ || (target && !causesValidation(target)))
        return true;
    const ControlInfo *i = findInfo(pending_);
    if (!i || !i->validate) {
        pending_ = nullptr;
        return true;
    }
    QPointer<QWidget> control = pending_;
    bool cancel = false;
    validating_ = true;
    try {
        i->validate(cancel);
    } catch (...) {
        validating_ = false;
        throw;
    }
    validating_ = false;
    if (!loaded_)
        return false;
    if (cancel) {
        if (control)
            control->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (pending_ == control)
        pending_ = nullptr;
    return true;
}

void Form::clickButton(QAbstractButton *b)
{
    if (b && b->isEnabled())
        b->click();
}

void Form::helpKey(QWidget *w)
{
    long context = 0;
    for (QWidget *p = w; p && context == 0; p = (p == me_ ? nullptr : p->parentWidget()))
        context = helpContextOf(p);
    if (context == 0)
        context = HelpContextID;
    if (const auto &handler = globals().helpHandler)
        handler(context);
}

void Form::pasteClean(QLineEdit *le, bool selection)
{
    if (!le || le->isReadOnly())
        return;
    QString text = QApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
    text = withoutApostrophes(text);
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    le->insert(text);
}

void Form::showCleanContextMenu(QLineEdit *le, const QPoint &globalPos)
{
    QMenu *menu = le->createStandardContextMenu();
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction *a : menu->actions()) {
        if (a->text().section(QLatin1Char('\t'), 0, 0) == paste) {
            disconnect(a, &QAction::triggered, le, nullptr);
            QPointer<QLineEdit> box(le);
            connect(a, &QAction::triggered, this, [this, box]() { pasteClean(box, false); });
        }
    }
    menu->exec(globalPos);
    delete menu;
}

bool Form::handleKey(QWidget *w, QKeyEvent *e)
{
    QPointer<QWidget> guard(w);
    auto gone = [&]() { return !loaded_ || !guard || !owns(guard); };
    const ControlInfo *found = findInfo(w);
    const ControlInfo i = found ? *found : ControlInfo{};

    // KeyDown
    if (i.keyDown) {
        int code = vkOf(e);
        if (code != 0) {
            i.keyDown(code, shiftOf(e->modifiers()));
            if (gone() || code == 0)
                return true;
        }
    }

    // F1: the help of the control, or of the form
    if (e->key() == Qt::Key_F1 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        helpKey(w);
        return true;
    }

    // Enter and Escape: the focused command button, the default and the cancel buttons. A check box or an
    // option is no command: Enter runs the default button there, or moves on as in a box, and never ticks it.
    const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
                       && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool option = isOption(w);
    if (enter) {
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && !option) {
            clickButton(b);
            return true;
        }
        if (defaultButton_ && defaultButton_->isEnabled() && defaultButton_->isVisible()) {
            clickButton(defaultButton_);
            return true;
        }
    }
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && cancelButton_
        && cancelButton_->isEnabled() && cancelButton_->isVisible()) {
        clickButton(cancelButton_);
        return true;
    }

    // KeyPress
    const int ascii = asciiOf(e);
    if (ascii != 0) {
        int key = ascii;
        if ((i.flags & NoApostrophe) && key == '\'')
            return true;  // refused without a message
        if (i.keyPress) {
            i.keyPress(key);
            if (gone() || key == 0)
                return true;
        }
        if (key == 13 && ((i.flags & EnterMovesOn) || option)) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            synthesizing_ = true;
            QCoreApplication::sendEvent(w, &tab);
            synthesizing_ = false;
            return true;
        }
        if (key != ascii) {
            QKeyEvent typed(QEvent::KeyPress, keyOfChar(key), Qt::NoModifier, QString(QChar(key)));
            synthesizing_ = true;
            QCoreApplication::sendEvent(w, &typed);
            synthesizing_ = false;
            return true;
        }
    }

    // Pasting into a box that refuses the apostrophe
    if ((i.flags & NoApostrophe) && e->matches(QKeySequence::Paste)) {
        if (auto *le = qobject_cast<QLineEdit *>(w)) {
            pasteClean(le, false);
            return true;
        }
    }
    return false;
}

namespace {

// Whether the picker shows its date whole, as it shows it when it is not
// being typed into: no part of it is half typed or erased.
bool showsWholeDate(const QDateTimeEdit *picker, const QLineEdit *text)
{
    return text->text() == picker->locale().toString(picker->dateTime(), picker->displayFormat());
}

// Makes what a digit or an erasing key is about to change one whole part of
// the picker's date, so that it is typed over from its first character on,
// as after a click into that part:
// - a selection (all of the text after Ctrl+A, a word after a double-click,
//   anything marked with Shift) stands for the part it begins in;
// - a caret in a date shown whole (after Home, End or an arrow key) stands,
//   for a digit, for the part it is in: a digit inserted there would make the
//   part too long, and the picker would drop it.
// A part that is being typed keeps its caret, so its next digit goes on it;
// an erasing key with no selection erases one character, as ever.
void selectTypedPart(QDateTimeEdit *picker, QLineEdit *text, bool digit)
{
    if (picker->sectionCount() == 0)
        return;
    if (text->hasSelectedText()) {
        text->setCursorPosition(text->selectionStart());
    } else if (!digit || !showsWholeDate(picker, text)) {
        return;
    }
    // A caret in the text before the first part (" yyyy") stands for that part.
    const int part = std::clamp(picker->currentSectionIndex(), 0, picker->sectionCount() - 1);
    picker->setSelectedSection(picker->sectionAt(part));
}

}  // namespace

// A date picker moves on to its next part by itself when the digits typed
// fill a part; the separator typed after them ("05/01/2027") then stands for
// that move, and is not taken as a second one.
bool Form::pickerKey(QDateTimeEdit *picker, QKeyEvent *e)
{
    const QString typed = e->text();
    const bool digit = typed.size() == 1 && typed.at(0).isDigit();
    const bool separator = typed.size() == 1 && typed.at(0).isPunct();
    const bool erases = e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete;
    const bool movedOn = pickerMovedOn_ == picker;
    pickerMovedOn_ = nullptr;
    if (separator && movedOn)
        return true;
    QPointer<QDateTimeEdit> guard(picker);
    if (handleKey(picker, e))
        return true;
    if (!guard || !(digit || erases) || picker->isReadOnly())
        return false;
    if (auto *text = picker->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
        selectTypedPart(picker, text, digit);
    if (!digit)
        return false;  // the picker erases the part itself
    const int part = picker->currentSectionIndex();
    picker->removeEventFilter(this);
    QCoreApplication::sendEvent(picker, e);
    if (!guard || !loaded_)
        return true;
    picker->installEventFilter(this);
    if (picker->currentSectionIndex() != part)
        pickerMovedOn_ = picker;
    return true;
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (!loaded_ || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);

    switch (event->type()) {
    case QEvent::ChildAdded:
        watchChild(static_cast<QChildEvent *>(event)->child());
        return false;
    case QEvent::KeyPress:
        return keyPressed(w, static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
        return focusEntered(w, static_cast<QFocusEvent *>(event));
    case QEvent::FocusOut:
        return focusLeft(w, static_cast<QFocusEvent *>(event));
    case QEvent::MouseButtonPress:
        return pressRefused(w);
    case QEvent::MouseButtonDblClick:
        return doubleClicked(w, static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return buttonReleased(w, static_cast<QMouseEvent *>(event));
    case QEvent::ContextMenu:
        return contextMenuAsked(w, static_cast<QContextMenuEvent *>(event));
    default:
        return false;
    }
}

// A control added to a watched widget is watched too.
void Form::watchChild(QObject *child)
{
    if (child->isWidgetType())
        child->installEventFilter(this);
}

// A key on one of the form's controls: Enter, the help key and the keys the
// window handles; a date picker's digits as well.
bool Form::keyPressed(QWidget *w, QKeyEvent *e)
{
    if (synthesizing_ || !owns(w) || !isControl(w))
        return false;
    if (auto *picker = qobject_cast<QDateTimeEdit *>(w))
        return pickerKey(picker, e);
    return handleKey(w, e);
}

// Entering a control: its leaving check becomes due, and a box that selects
// its text on entry has it selected once the focus is in.
bool Form::focusEntered(QWidget *w, QFocusEvent *e)
{
    if (!owns(w))
        return false;
    const ControlInfo *i = findInfo(w);
    if (i && i->validate && !validating_)
        pending_ = w;
    if (!i || !(i->flags & SelectAllOnEntry))
        return false;
    QPointer<QWidget> guard(w);
    w->removeEventFilter(this);
    QCoreApplication::sendEvent(w, e);
    if (guard) {
        w->installEventFilter(this);
        selectWholeText(w);
        // The press that gave the focus goes on to put the caret
        // where it was made, which undoes the selection: it is made
        // again when the button is let go.
        if (e->reason() == Qt::MouseFocusReason)
            selectOnRelease_ = w;
    }
    return true;
}

// Leaving a control whose check is due for another control of the form: the
// check runs, and a refusal keeps the focus (and refuses a button's press
// and click).
bool Form::focusLeft(QWidget *w, QFocusEvent *e)
{
    if (w == selectOnRelease_)
        selectOnRelease_ = nullptr;
    if (w == pickerMovedOn_)
        pickerMovedOn_ = nullptr;
    if (!owns(w) || !pending_ || validating_)
        return false;
    const Qt::FocusReason reason = e->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::NoFocusReason)
        return false;
    QWidget *target = QApplication::focusWidget();
    if (!target || target == pending_ || !owns(target))
        return false;
    if (!validateBefore(target)) {
        auto *button = qobject_cast<QAbstractButton *>(target);
        if (button && (reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason))
            blocked_ = button;  // its press and click are refused as well
        return w == pending_;
    }
    return false;
}

// A press on the button whose leaving check refused it goes no further.
bool Form::pressRefused(QWidget *w) const
{
    return blocked_ && w == blocked_;
}

// A double-click on a control with a double-click handler: the control
// takes the click first, then the handler runs.
bool Form::doubleClicked(QWidget *w, QMouseEvent *e)
{
    if (pressRefused(w))
        return true;
    const ControlInfo *i = findInfo(w);
    if (!i || !i->dblClick || !w->isEnabled() || !owns(w))
        return false;
    auto handler = i->dblClick;
    QPointer<QWidget> guard(w);
    w->removeEventFilter(this);
    QCoreApplication::sendEvent(w, e);
    if (guard && loaded_)
        w->installEventFilter(this);
    handler();
    return true;
}

// A button let go: the end of a refused press, the selection of a box the
// press entered or of a date picker's part clicked, a middle-button paste
// into a box that takes no apostrophe, a click.
bool Form::buttonReleased(QWidget *w, QMouseEvent *e)
{
    if (blocked_ && w == blocked_) {
        blocked_ = nullptr;
        return true;
    }
    if (selectOnRelease_ && (w == selectOnRelease_ || selectOnRelease_->isAncestorOf(w))) {
        QWidget *entered = selectOnRelease_;
        selectOnRelease_ = nullptr;
        if (entered->hasFocus())
            selectWholeText(entered);
    } else if (e->button() == Qt::LeftButton && owns(w)) {
        // A click into a date picker's text selects the part clicked (day,
        // month or year), so that what is typed next replaces it from its
        // first character on.
        auto *picker = qobject_cast<QDateTimeEdit *>(w->parentWidget());
        if (picker && qobject_cast<QLineEdit *>(w) && picker->hasFocus() && !picker->isReadOnly()) {
            picker->setSelectedSection(picker->currentSection());
            pickerMovedOn_ = nullptr;
        }
    }
    const ControlInfo *i = findInfo(w);
    if (!i)
        return false;
    if (e->button() == Qt::MiddleButton && (i->flags & NoApostrophe)) {
        if (auto *le = qobject_cast<QLineEdit *>(w)) {
            le->setCursorPosition(le->cursorPositionAt(e->position().toPoint()));
            pasteClean(le, true);
            return true;
        }
    }
    if (i->click && e->button() == Qt::LeftButton && w->isEnabled() && w->rect().contains(e->position().toPoint())) {
        auto handler = i->click;
        if (validateBefore(w))
            handler();
        return true;
    }
    return false;
}

// The context menu of a box that takes no apostrophe: its paste leaves them out.
bool Form::contextMenuAsked(QWidget *w, QContextMenuEvent *e)
{
    const ControlInfo *i = findInfo(w);
    auto *le = qobject_cast<QLineEdit *>(w);
    if (!i || !le || !(i->flags & NoApostrophe))
        return false;
    showCleanContextMenu(le, e->globalPos());
    return true;
}

bool isOwnFocusChange(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

}  // namespace Forms
