#pragma once

// The forms framework of the program.
//
// A form is one object for the life of the program: its members survive
// while its window comes and goes. Each load makes the window and its
// controls anew, as the form's build() designs them, and runs Form_Load; each
// unload runs Form_QueryUnload and Form_Unload and destroys the window. A form
// is either a child window of the main window (inside its MDI area) or a
// window of its own (shown modal or modeless).
//
// Positions and sizes are in twips (15 twips = 1 pixel): a form's Left, Top,
// Width and Height are its outer frame, relative to the MDI area for a child
// window and to the screen otherwise.
//
// Behaviour that every window shares is declared once per control in build():
// box() for input boxes (whole text selected on entry, Enter moves the focus
// on, apostrophe refused), onKeyPress/onKeyDown, onValidate (the check when
// the focus leaves a control, which can keep the focus there and runs before
// the click of a button that causes validation), onClick/onDblClick, default
// and cancel buttons, help context numbers (F1). Change handling needs nothing
// of the framework: connect to the controls' change signals (textChanged,
// toggled, currentIndexChanged, dateChanged), which also fire when code sets
// the control.

#include "Platform/Outcome.h"

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <typeindex>
#include <vector>

class QAbstractButton;
class QContextMenuEvent;
class QDateTimeEdit;
class QLabel;
class QEvent;
class QEventLoop;
class QFocusEvent;
class QMouseEvent;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

namespace Forms {

class Form;

// ------------------------------------------------------------------ colours

inline QColor rgb(int r, int g, int b) { return QColor(r, g, b); }
// The pale yellow of boxes that cannot be typed into.
inline const QColor kReadOnlyColour(254, 253, 224);

// A font by family and point size.
QFont font(const QString &family, double points, bool bold = false, bool italic = false);

// Background of a box or label (all colour groups, so that it also holds
// while the control is disabled); an invalid colour gives back the system's.
void setBackColor(QWidget *w, const QColor &colour);
// Colour of the text of a box or label.
void setForeColor(QWidget *w, const QColor &colour);
// The read-only look: the pale yellow background, or the system's window
// background again.
void setReadOnlyLook(QWidget *w, bool readOnly);
// Locks (read-only) or unlocks a box and gives it the matching look. A control
// that cannot be read-only is disabled or enabled instead.
void lock(QWidget *w, bool locked);

// The heading band across the top of a window: the text centred in bold
// Verdana 9.75, white on dark blue, `width` twips wide and 495 high.
QLabel *headingBand(QWidget *parent, const QString &text, double width);

// ------------------------------------------------------------------ placing

// Places a control in its parent, in twips.
void place(QWidget *w, double left, double top, double width, double height);
void move(QWidget *w, double left, double top);
double twipsOf(int pixels);
// A control's place and size in twips. A negative width or height is refused
// with a ComError ("Invalid property value") and changes nothing.
double leftOf(const QWidget *w);
double topOf(const QWidget *w);
double widthOf(const QWidget *w);
double heightOf(const QWidget *w);
void setLeft(QWidget *w, double twips);
void setTop(QWidget *w, double twips);
void setWidth(QWidget *w, double twips);
void setHeight(QWidget *w, double twips);

// ------------------------------------------------------------------ focus

// Whether a focus event is a change of the user's inside the window, not the
// coming and going of a pop-up or of another window.
bool isOwnFocusChange(const QEvent *event);

// ------------------------------------------------------------------ help

// Help context number of a control (0: none).
void setHelpContext(QWidget *w, long context);
long helpContextOf(const QWidget *w);

// ------------------------------------------------------------------ masked box

// An input box over an input mask. The mask is written with the characters
// "#" (digit), "9" (digit or blank), "?" (letter), "A" (letter or digit),
// "a" (letter, digit or blank), "&" (any character), "C" (any character or
// blank), ">" and "<" (capitals, small letters from here), "\" (the next
// character as it stands); every other character is a literal. Unfilled
// places show the prompt character ("_" unless set).
class MaskedBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedBox(QWidget *parent = nullptr);
    // An empty mask gives a plain box. Setting a mask empties the box.
    void setMask(const QString &mask);
    QString Mask() const { return mask_; }
    void setPromptChar(QChar prompt);
    QChar PromptChar() const { return prompt_; }
    // The text as shown: literals and typed characters, the prompt character
    // in every unfilled place.
    QString Text() const;
    // The characters typed, without the literals and the unfilled places.
    QString ClipText() const;

private:
    void apply();
    QString mask_;
    QChar prompt_ = QLatin1Char('_');
    std::vector<bool> literal_;  // per shown position
};

// ------------------------------------------------------------------ picture

// A picture control: draws its image (stretched to its size, or at its
// natural size from the top-left corner) whatever its enabled state.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return picture_; }
    void setStretch(bool stretch);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap picture_;
    bool stretch_ = true;
};

// ------------------------------------------------------------------ flags

// Behaviour of an input box (box()).
enum BoxFlag : unsigned {
    SelectAllOnEntry = 1,  // entering the box selects its whole text
    EnterMovesOn = 2,      // Enter moves the focus on, as Tab does
    NoApostrophe = 4,      // the apostrophe is refused, typed or pasted
    FreeText = SelectAllOnEntry | EnterMovesOn | NoApostrophe,
    RuledBox = SelectAllOnEntry | EnterMovesOn,  // a box with a typing rule of its own
};

// Why a form is asked to unload (Form_QueryUnload).
enum UnloadMode { FormControlMenu = 0, FormCode = 1, AppWindows = 2, AppTaskManager = 3, FormMDIForm = 4 };

enum class Border { None, FixedSingle, Sizable };

// Virtual key codes for onKeyDown and the shift mask.
namespace vk {
enum : int {
    Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Escape = 27, Space = 32, PageUp = 33, PageDown = 34,
    End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46, F1 = 112,
};
enum : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };
}  // namespace vk

// ------------------------------------------------------------------ windows

// The client area of a form's window: the parent of its controls.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(Form *form);
    Form *form() const { return form_; }

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    Form *form_;
};

// ------------------------------------------------------------------ the form

class Form : public QObject {
    Q_OBJECT
public:
    explicit Form(const QString &name);
    ~Form() override;
    QString name() const { return objectName(); }

    // Makes the window and its controls as designed and runs Form_Load; a
    // child window of the main window is shown as well. Nothing when loaded,
    // nor when mayOpen() refuses the opening.
    void Load();
    // Loads when needed and shows the window modeless; a window that is open
    // already is brought to the front without loading it again.
    void Show();
    // Loads, shows the window modal and returns when it has been unloaded.
    void ShowModal();
    // Runs Form_QueryUnload and Form_Unload and destroys the window; false
    // when one of them refused. True when not loaded.
    bool Unload() { return unload(FormCode); }
    bool unload(int unloadMode);
    void Hide();

    bool isLoaded() const { return loaded_; }
    bool isModal() const { return modalLoop_ != nullptr; }
    bool isMdiChild() const { return design_.mdiChild; }
    // The client area (the parent of the controls) and the outer window;
    // null when not loaded.
    FormWindow *me() const { return me_.data(); }
    QWidget *frame() const { return frame_.data(); }

    // Outer frame in twips. When not loaded: the designed values; setting
    // then does nothing. A negative width or height is refused with a
    // ComError ("Invalid property value").
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    // Size of the client area in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;

    QString Caption() const;
    void setCaption(const QString &caption);

    // Free text for the callers; empty again after each unload.
    QString Tag;
    // Help context number of the form itself; 0 again at each load.
    long HelpContextID = 0;

    // The control that has the focus inside this form, or null.
    QWidget *ActiveControl() const;
    // Puts the focus into a control as entering it does: a box that selects
    // its text on entry has its whole text selected, also when the focus
    // comes back to it (after a message).
    void SetFocus(QWidget *w);
    // Puts the focus into the control of the window's own index (control()),
    // bringing forward the tab page that holds it; nothing for an index the
    // window has no control for (-1: none).
    void focusControl(int index);
    // A refusal or failure the core handed back: shows the head of the chain
    // and, while the window is still loaded, focuses the control its
    // focus() names. Whether it failed; nothing is shown on success.
    //
    //     if (refuse(Core::invoiceNumber::check(txtNoUrut->text())))
    //         return;
    bool refuse(const Platform::Outcome &outcome);

    // Runs the check of the control whose leaving is pending, as a click on
    // `target` would; false when the check kept the focus there.
    bool validateBefore(QWidget *target);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Internal use of the windows.
    void closeRequested();
    void resized();
    void activated();

signals:
    // The window was activated or resized (after Form_Activate and
    // Form_Resize), for helpers that follow a window, such as a layout
    // manager. Not raised while the form loads.
    void Activated();
    void Resized();

protected:
    // How the window is made; set in the constructor of the form.
    struct Design {
        bool mdiChild = true;
        Border border = Border::FixedSingle;
        bool controlBox = true;  // a close box
        bool minButton = false;
        bool maxButton = false;
        bool showInTaskbar = false;
        bool enabled = true;
        bool maximized = false;
        double left = 0, top = 0;          // twips
        double width = 4800, height = 3600;  // twips, outer
        QString caption;
        QColor backColor;  // invalid: the system's
        QFont font;
        bool hasFont = false;
    };
    Design design_;
    void setDesignFont(const QFont &f) { design_.font = f; design_.hasFont = true; }

    // Makes the controls as designed, children of `me`.
    virtual void build(FormWindow *me) = 0;
    // Asked before the window is made: false keeps it closed (the window
    // has told the user why).
    virtual bool mayOpen() { return true; }
    // The control of an index the core's refusals name (Platform::Failure's
    // focus), by the window's own numbering; null for none.
    virtual QWidget *control(int /*index*/) const { return nullptr; }
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(bool &cancel, int unloadMode) {}
    virtual void Form_Unload(bool &cancel) {}

    // Behaviour of controls, declared in build().
    void box(QWidget *w, unsigned flags = FreeText);
    // keyAscii: the character typed (13 Enter, 27 Escape, 8 Backspace); set it
    // to 0 to drop the key, or to another character to type that instead.
    void onKeyPress(QWidget *w, std::function<void(int &keyAscii)> handler);
    // keyCode: a vk:: code; set it to 0 to drop the key. shift: vk:: masks.
    void onKeyDown(QWidget *w, std::function<void(int &keyCode, int shift)> handler);
    // The check when the focus leaves the control for one that causes
    // validation; setting cancel keeps the focus in the control.
    void onValidate(QWidget *w, std::function<void(bool &cancel)> handler);
    // Whether moving to the control (or clicking it) runs the pending check;
    // on unless set off.
    void setCausesValidation(QWidget *w, bool causes);
    // A click of a button (by mouse, key or code) after the pending check.
    void onClick(QAbstractButton *b, std::function<void()> handler);
    // A click on any other control (a label, a picture); not while disabled.
    void onClick(QWidget *w, std::function<void()> handler);
    void onDblClick(QWidget *w, std::function<void()> handler);
    // Enter anywhere in the form but on a button runs the default button
    // (before any box's own Enter handling, so a form with a default button
    // never moves on with Enter); Escape runs the cancel button.
    void setDefaultButton(QAbstractButton *b);
    void setCancelButton(QAbstractButton *b);

private:
    friend class FormFrame;
    struct ControlInfo {
        unsigned flags = 0;
        bool causesValidation = true;
        std::function<void(int &)> keyPress;
        std::function<void(int &, int)> keyDown;
        std::function<void(bool &)> validate;
        std::function<void()> click;
        std::function<void()> dblClick;
    };
    ControlInfo &info(QWidget *w);
    const ControlInfo *findInfo(const QWidget *w) const;
    bool owns(const QObject *o) const;
    bool causesValidation(const QWidget *w) const;
    void adopt(QWidget *w);
    void teardown();
    // Takes the form's filter off the window and its controls and drops the
    // controls' handlers.
    void unhook(QWidget *frame);
    bool handleKey(QWidget *w, QKeyEvent *e);
    bool pickerKey(QDateTimeEdit *picker, QKeyEvent *e);
    // The event filter's handling, one function per kind of event.
    void watchChild(QObject *child);
    bool keyPressed(QWidget *w, QKeyEvent *e);
    bool focusEntered(QWidget *w, QFocusEvent *e);
    bool focusLeft(QWidget *w, QFocusEvent *e);
    bool pressRefused(QWidget *w) const;
    bool doubleClicked(QWidget *w, QMouseEvent *e);
    bool buttonReleased(QWidget *w, QMouseEvent *e);
    bool contextMenuAsked(QWidget *w, QContextMenuEvent *e);
    void helpKey(QWidget *w);
    void pasteClean(QLineEdit *le, bool selection);
    void showCleanContextMenu(QLineEdit *le, const QPoint &globalPos);
    void clickButton(QAbstractButton *b);

    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    QPointer<FormWindow> me_;
    QPointer<QWidget> frame_;
    QPointer<QMdiSubWindow> sub_;
    QEventLoop *modalLoop_ = nullptr;
    bool wantModal_ = false;
    std::map<const QWidget *, ControlInfo> controls_;
    QPointer<QAbstractButton> defaultButton_;
    QPointer<QAbstractButton> cancelButton_;
    QPointer<QWidget> pending_;        // the control whose leaving check is due
    QPointer<QWidget> blocked_;        // a button whose press the check refused
    QPointer<QWidget> selectOnRelease_;  // a box a mouse press entered: its text is selected after the press
    QPointer<QWidget> pickerMovedOn_;    // a date picker whose typed part filled up and moved on to the next
    bool synthesizing_ = false;
    bool validating_ = false;
    QMetaObject::Connection activation_;
};

// ------------------------------------------------------------------ the program

// The main window and MDI area in which child forms open (set by the main
// window when it is made).
void setMdiHost(QMainWindow *window, QMdiArea *area);
QMainWindow *mdiHostWindow();
QMdiArea *mdiArea();

// All forms made so far.
std::vector<Form *> allForms();

// The one instance of a form class, made on first use.
template <class T>
T &instance();

// Destroys every form and its window without running any closing step, so
// that the next instance() makes them anew (the end of the program, tests).
void destroyAll();

// Ends the program at once: no window's closing steps run. The action is the
// program's (main installs one that leaves the process); without one the
// program only notes that it has ended and leaves its event loop. A start
// that is refused ends with a non-zero exit code.
void End(int exitCode = 0);
bool hasEnded();
int exitCode();  // the code End was given; 0 until then
void setEndAction(std::function<void(int exitCode)> action);
void resetEnded();

// What F1 in a form opens: the handler is given the help context number of
// the focused control (or of its nearest parent that has one, else of the
// form). The program installs one that opens its help file; without one F1
// does nothing.
void setHelpHandler(std::function<void(long context)> handler);

namespace detail {
Form *findInstance(std::type_index type);
void addInstance(std::type_index type, Form *form);
}  // namespace detail

template <class T>
T &instance()
{
    Form *f = detail::findInstance(std::type_index(typeid(T)));
    if (!f) {
        f = new T();
        detail::addInstance(std::type_index(typeid(T)), f);
    }
    return *static_cast<T *>(f);
}

}  // namespace Forms
