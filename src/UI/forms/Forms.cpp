/*
 * Runs a forms framework on Qt widgets: sizes and positions are given in twips and turned into
 * pixels, and there are helpers for colours, locking and help contexts, a masked line edit and a
 * picture widget. A Form builds its window on Load, either as a sub-window of the registered MDI
 * area or as a frame window of its own, and installs itself as the event filter of every widget in
 * it. Key, focus, mouse and context-menu events are then routed through the per-widget ControlInfo
 * entries registered by box, onKeyPress, onValidate, onClick and the rest. When focus moves to a
 * control that causes validation, the pending control's validate handler runs first. Unload asks
 * Form_QueryUnload and Form_Unload, then tears the window down and ends any modal loop.
 * Program-wide state lives in one function-local Globals.
 */
#include "UI/forms/Forms.h"

#include "Platform/ComError.h"
#include "Platform/Twips.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace Forms {

namespace {

// The number of the original platform's "Invalid property value".
constexpr uint32_t kInvalidPropertyValue = 0x800A017C;
// Help contexts are stored as a dynamic Qt property under this name; helpContextOf reads it back.
const char *const kHelpProperty = "HelpContextID";

struct Globals {
    QPointer<QMainWindow> host;
    QPointer<QMdiArea> area;
    std::vector<Form *> forms;
    std::map<std::type_index, Form *> instances;
    std::function<void()> endAction;
    std::function<void(long)> helpHandler;
    bool ended = false;
};

Globals &globals()
{
    static Globals g;
    return g;
}

// Every twips value becomes pixels through Platform::twipsToPixels, so its rounding applies
// everywhere.
int px(double twips) { return Platform::twipsToPixels(twips); }

[[noreturn]] void invalidProperty()
{
    throw Platform::ComError(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
}

void setRole(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = w->palette();
    // An invalid colour restores the application palette's colour for this widget's class; all
    // three groups are set so the colour stays the same when the window is inactive or the widget
    // is disabled.
    const QColor c = colour.isValid() ? colour : QApplication::palette(w).color(role);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, role, c);
    w->setPalette(p);
}

// Widgets that take input as one control (not containers, not the inner
// parts of a control).
bool isControl(const QWidget *w)
{
    // The line edit inside a spin box or combo box does not count as a control; only the outer
    // widget does.
    if (qobject_cast<const QLineEdit *>(w)) {
        const QWidget *p = w->parentWidget();
        return !(qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p));
    }
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractItemView *>(w)
           || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
           || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QTabBar *>(w);
}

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
    // Letters map to the uppercase code whatever the Shift state: Qt::Key_C gives 'A' + 2 = 'C'.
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
    // Return and Enter give 13, Escape 27, Backspace 8; Tab and Delete give 0 so they never reach
    // a keyPress handler. Other keys give the first typed character, which already carries Shift,
    // as 'a' or 'A'.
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
    // This is the reverse of asciiOf, used for synthesized key events; both cases map to Qt's
    // single uppercase letter keys.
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
    // Other ASCII characters pass through, since Qt's key codes for printable ASCII equal the
    // character codes.
    return c < 0x7f ? c : Qt::Key_unknown;
}

QString withoutApostrophes(QString text)
{
    text.remove(QLatin1Char('\''));
    return text;
}

void selectWholeText(QWidget *w)
{
    if (auto *le = qobject_cast<QLineEdit *>(w))
        le->selectAll();
    else if (auto *sb = qobject_cast<QAbstractSpinBox *>(w))
        sb->selectAll();
    else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        // Only an editable combo box has text to select; other widgets are left as they are.
        if (cb->lineEdit())
            cb->lineEdit()->selectAll();
    } else if (auto *te = qobject_cast<QTextEdit *>(w))
        te->selectAll();
    else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        pe->selectAll();
}

}  // namespace

// ------------------------------------------------------------------ helpers

QFont font(const QString &family, double points, bool bold, bool italic)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void setBackColor(QWidget *w, const QColor &colour)
{
    if (!w)
        return;
    // Editing and list widgets paint their input area with the Base role, and autoFillBackground
    // is left as it is for them.
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w)
        || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w)) {
        setRole(w, QPalette::Base, colour);
        return;
    }
    // A combo box uses Base for its editor and list and Button for its closed face, so both are
    // set.
    if (qobject_cast<QComboBox *>(w)) {
        setRole(w, QPalette::Base, colour);
        setRole(w, QPalette::Button, colour);
        return;
    }
    // Other widgets paint the Window role only with autoFillBackground, so an invalid colour turns
    // filling off and the parent shows through.
    setRole(w, QPalette::Window, colour);
    w->setAutoFillBackground(colour.isValid());
}

void setForeColor(QWidget *w, const QColor &colour)
{
    if (!w)
        return;
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w)
        || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QComboBox *>(w)
        || qobject_cast<QAbstractItemView *>(w))
        setRole(w, QPalette::Text, colour);
    else if (qobject_cast<QAbstractButton *>(w))
        setRole(w, QPalette::ButtonText, colour);
    // WindowText is set for every widget in addition to the role of its kind, so its labels and
    // frames change too.
    setRole(w, QPalette::WindowText, colour);
}

void setReadOnlyLook(QWidget *w, bool readOnly)
{
    // An invalid QColor puts back the palette default through setRole.
    setBackColor(w, readOnly ? kReadOnlyColour : QColor());
}

void lock(QWidget *w, bool locked)
{
    if (!w)
        return;
    // Editors become read-only, keeping selection and scrolling; other widgets are disabled. In
    // both cases the read-only look follows.
    if (auto *le = qobject_cast<QLineEdit *>(w))
        le->setReadOnly(locked);
    else if (auto *sb = qobject_cast<QAbstractSpinBox *>(w))
        sb->setReadOnly(locked);
    else if (auto *te = qobject_cast<QTextEdit *>(w))
        te->setReadOnly(locked);
    else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        pe->setReadOnly(locked);
    else
        w->setEnabled(!locked);
    setReadOnlyLook(w, locked);
}

void place(QWidget *w, double left, double top, double width, double height)
{
    if (w)
        w->setGeometry(px(left), px(top), px(width), px(height));
}

void move(QWidget *w, double left, double top)
{
    if (w)
        w->move(px(left), px(top));
}

double twipsOf(int pixels) { return Platform::pixelsToTwips(pixels); }

double leftOf(const QWidget *w) { return w ? twipsOf(w->x()) : 0; }
double topOf(const QWidget *w) { return w ? twipsOf(w->y()) : 0; }
double widthOf(const QWidget *w) { return w ? twipsOf(w->width()) : 0; }
double heightOf(const QWidget *w) { return w ? twipsOf(w->height()) : 0; }

void setLeft(QWidget *w, double twips)
{
    if (w)
        w->move(px(twips), w->y());
}

void setTop(QWidget *w, double twips)
{
    if (w)
        w->move(w->x(), px(twips));
}

void setWidth(QWidget *w, double twips)
{
    // Negative values are refused before the null check, so they throw even for a null widget.
    if (twips < 0)
        invalidProperty();
    if (w)
        w->resize(px(twips), w->height());
}

void setHeight(QWidget *w, double twips)
{
    if (twips < 0)
        invalidProperty();
    if (w)
        w->resize(w->width(), px(twips));
}

void setHelpContext(QWidget *w, long context)
{
    if (w)
        w->setProperty(kHelpProperty, QVariant::fromValue<qlonglong>(context));
}

long helpContextOf(const QWidget *w)
{
    if (!w)
        return 0;
    const QVariant v = w->property(kHelpProperty);
    // A widget without the property gives 0, which helpKey treats as having no context of its own.
    return v.isValid() ? static_cast<long>(v.toLongLong()) : 0;
}

// ------------------------------------------------------------------ masked box

MaskedBox::MaskedBox(QWidget *parent) : QLineEdit(parent) {}

void MaskedBox::setMask(const QString &mask)
{
    // apply clears the text, so the typed value is lost when the mask changes.
    mask_ = mask;
    apply();
}

void MaskedBox::setPromptChar(QChar prompt)
{
    prompt_ = prompt;
    // The prompt is part of the input mask, so the mask is rebuilt and the typed text put back.
    if (!mask_.isEmpty()) {
        const QString typed = text();
        apply();
        setText(typed);
    }
}

void MaskedBox::apply()
{
    // Mask characters are turned into QLineEdit mask syntax, and each displayed position records
    // whether it is a literal. Mask "##-A" becomes "99-N" with literal_ false, false, true, false;
    // the prompt follows after ';'.
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    QString qt;
    literal_.clear();
    for (int i = 0; i < mask_.size(); ++i) {
        const QChar c = mask_.at(i);
        auto placeholder = [&](char q) {
            qt += QLatin1Char(q);
            literal_.push_back(false);
        };
        switch (c.unicode()) {
        case '#': placeholder('9'); break;
        case '9': placeholder('0'); break;
        case '?': placeholder('A'); break;
        case 'A': placeholder('N'); break;
        case 'a': placeholder('n'); break;
        case '&': placeholder('X'); break;
        case 'C': placeholder('x'); break;
        // Case markers add no displayed position, so they push nothing to literal_, which keeps it
        // in step with displayText.
        case '>':
        case '<': qt += c; break;
        case '\\':
            // A backslash makes the next character a literal; a backslash at the end of the mask
            // is dropped.
            if (i + 1 < mask_.size()) {
                ++i;
                qt += QLatin1Char('\\');
                qt += mask_.at(i);
                literal_.push_back(true);
            }
            break;
        default:
            // Characters special to QLineEdit masks are escaped so they show as themselves.
            if (qtSpecial.contains(c))
                qt += QLatin1Char('\\');
            qt += c;
            literal_.push_back(true);
            break;
        }
    }
    // An empty mask removes the input mask, and the box behaves as a plain line edit.
    if (qt.isEmpty())
        setInputMask(QString());
    else
        setInputMask(qt + QLatin1Char(';') + prompt_);
    // The old text may not fit the new mask, so the box starts empty.
    clear();
}

QString MaskedBox::Text() const
{
    // With a mask, displayText holds the literals and the prompt characters in place.
    return mask_.isEmpty() ? text() : displayText();
}

QString MaskedBox::ClipText() const
{
    if (mask_.isEmpty())
        return text();
    const QString shown = displayText();
    QString out;
    for (int i = 0; i < shown.size() && i < static_cast<int>(literal_.size()); ++i) {
        // Only typed positions are kept: "99-N" showing "12-_" with prompt '_' gives "12".
        if (!literal_[static_cast<std::size_t>(i)] && shown.at(i) != prompt_)
            out += shown.at(i);
    }
    return out;
}

// ------------------------------------------------------------------ picture

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap &picture)
{
    picture_ = picture;
    update();
}

void PictureBox::setStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without stretch the picture is drawn at its own size from the top-left corner and clipped by
    // the widget.
    if (stretch_)
        p.drawPixmap(rect(), picture_);
    else
        p.drawPixmap(0, 0, picture_);
}

// ------------------------------------------------------------------ windows

FormWindow::FormWindow(Form *form) : form_(form) {}

void FormWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // resized() ignores calls while loading or unloaded.
    if (form_)
        form_->resized();
}

void FormWindow::closeEvent(QCloseEvent *e)
{
    // The form decides; its unloading hides and destroys the window.
    e->ignore();
    if (form_)
        form_->closeRequested();
}

// The outer window of a form that is not a child of the main window.
class FormFrame : public QWidget {
public:
    FormFrame(Form *form, QWidget *owner, Qt::WindowFlags flags) : QWidget(owner, flags), form_(form)
    {
        // A form's frame never makes QApplication quit as the last window closed.
        setAttribute(Qt::WA_QuitOnClose, false);
    }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        e->ignore();
        if (form_)
            form_->closeRequested();
    }
    void changeEvent(QEvent *e) override
    {
        QWidget::changeEvent(e);
        // Only gaining activation raises Form_Activate; sub-windows are handled through the area's
        // signal.
        if (e->type() == QEvent::ActivationChange && isActiveWindow() && form_)
            form_->activated();
    }

private:
    // This pointer becomes null once the form is destroyed.
    QPointer<Form> form_;
};

// ------------------------------------------------------------------ the form

Form::Form(const QString &name)
{
    setObjectName(name);
    // allForms copies this list; the destructor removes the form from it.
    globals().forms.push_back(this);
}

Form::~Form()
{
    auto &forms = globals().forms;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    // Clearing the members before the delete makes owns() and the loaded_ checks fail while the
    // window goes.
    if (frame_) {
        QWidget *frame = frame_.data();
        frame_ = nullptr;
        me_ = nullptr;
        sub_ = nullptr;
        loaded_ = false;
        delete frame;
    }
}

void Form::Load()
{
    if (loaded_ || loading_)
        return;
    loading_ = true;
    // A reloaded form must not keep entries or buttons of its deleted window.
    controls_.clear();
    defaultButton_ = nullptr;
    cancelButton_ = nullptr;
    pending_ = nullptr;
    blocked_ = nullptr;
    HelpContextID = 0;

    me_ = new FormWindow(this);
    me_->setObjectName(objectName());
    if (design_.hasFont)
        me_->setFont(design_.font);
    if (design_.backColor.isValid())
        setBackColor(me_, design_.backColor);

    // A modal load or a missing area gives a frame window instead of a sub-window.
    const bool mdi = design_.mdiChild && !wantModal_ && mdiArea();
    if (mdi) {
        Qt::WindowFlags flags = Qt::SubWindow;
        if (design_.border == Border::None) {
            flags |= Qt::FramelessWindowHint;
        } else {
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (design_.controlBox)
                flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (design_.minButton)
                flags |= Qt::WindowMinimizeButtonHint;
            if (design_.maxButton)
                flags |= Qt::WindowMaximizeButtonHint;
        }
        sub_ = new QMdiSubWindow(nullptr, flags);
        sub_->setAttribute(Qt::WA_DeleteOnClose, false);
        sub_->setObjectName(objectName() + QStringLiteral("Frame"));
        sub_->setWidget(me_);
        if (design_.border == Border::None)
            sub_->setContentsMargins(0, 0, 0, 0);
        // The area takes ownership of the parentless sub-window created above.
        mdiArea()->addSubWindow(sub_, flags);
        frame_ = sub_;
        activation_ = connect(mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *s) {
            if (s && s == sub_)
                activated();
        });
    } else {
        Qt::WindowFlags flags = Qt::Dialog;
        if (design_.border == Border::None) {
            flags = Qt::Window | Qt::FramelessWindowHint;
        } else {
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (design_.controlBox)
                flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (design_.minButton)
                flags |= Qt::WindowMinimizeButtonHint;
            if (design_.maxButton)
                flags |= Qt::WindowMaximizeButtonHint;
        }
        auto *frame = new FormFrame(this, mdiHostWindow(), flags);
        frame->setObjectName(objectName() + QStringLiteral("Frame"));
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(me_);
        frame_ = frame;
    }
    frame_->setWindowTitle(design_.caption);
    // A window whose border is not sizable gets a fixed size that cannot be dragged.
    if (design_.border == Border::Sizable)
        frame_->resize(px(design_.width), px(design_.height));
    else
        frame_->setFixedSize(px(design_.width), px(design_.height));
    frame_->move(px(design_.left), px(design_.top));
    if (!design_.enabled)
        frame_->setEnabled(false);

    // The form counts as loaded during build and Form_Load, so their handlers work and may unload
    // it.
    loaded_ = true;
    try {
        build(me_);
        adopt(frame_);
        Form_Load();
    } catch (...) {
        loading_ = false;
        if (loaded_)
            teardown();
        throw;
    }
    loading_ = false;
    if (!loaded_)
        return;  // Form_Load unloaded the form
    // Frame windows wait for Show or ShowModal to appear.
    if (sub_) {
        if (design_.maximized)
            sub_->showMaximized();
        else
            sub_->show();
    }
}

void Form::Show()
{
    if (!loaded_) {
        Load();
        if (!loaded_)
            return;
    }
    if (sub_) {
        sub_->show();
        sub_->raise();
        if (mdiArea() && sub_->isEnabled())
            mdiArea()->setActiveSubWindow(sub_);
    } else if (frame_) {
        if (design_.maximized)
            frame_->showMaximized();
        else
            frame_->show();
        frame_->raise();
        frame_->activateWindow();
    }
}

void Form::ShowModal()
{
    // Modal display is refused for an MDI child, a modal form, or a visible frame.
    if (loaded_ && (sub_ || isModal() || (frame_ && frame_->isVisible())))
        throw Platform::ComError(0x800A0190, QStringLiteral("Form already displayed; can't show modally"));
    if (!loaded_) {
        wantModal_ = true;
        try {
            Load();
        } catch (...) {
            wantModal_ = false;
            throw;
        }
        wantModal_ = false;
        if (!loaded_)
            return;
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    frame_->setWindowModality(Qt::ApplicationModal);
    frame_->show();
    frame_->raise();
    frame_->activateWindow();
    // If showing already unloaded the form, the loop is not started, since its quit has been
    // missed.
    if (loaded_)
        loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
}

bool Form::unload(int unloadMode)
{
    if (!loaded_)
        return true;
    // Re-entering unload from its own handlers returns false.
    if (unloading_)
        return false;
    unloading_ = true;
    bool cancel = false;
    try {
        Form_QueryUnload(cancel, unloadMode);
        if (!cancel && loaded_)
            Form_Unload(cancel);
    } catch (...) {
        unloading_ = false;
        throw;
    }
    unloading_ = false;
    if (cancel)
        return false;
    if (loaded_)
        teardown();
    return true;
}

void Form::teardown()
{
    // Marking the form unloaded first keeps handlers from running during hide and delete.
    loaded_ = false;
    if (activation_)
        disconnect(activation_);
    QWidget *frame = frame_.data();
    if (frame) {
        frame->removeEventFilter(this);
        for (QWidget *w : frame->findChildren<QWidget *>())
            w->removeEventFilter(this);
    }
    controls_.clear();
    defaultButton_ = nullptr;
    cancelButton_ = nullptr;
    pending_ = nullptr;
    blocked_ = nullptr;
    me_ = nullptr;
    frame_ = nullptr;
    sub_ = nullptr;
    Tag.clear();
    if (frame) {
        frame->hide();
        frame->deleteLater();  // also when the unload runs inside one of its own handlers
    }
    // This ends the loop that ShowModal is waiting in.
    if (modalLoop_)
        modalLoop_->quit();
}

void Form::Hide()
{
    if (frame_)
        frame_->hide();
}

void Form::closeRequested()
{
    // Without a control box the close request is dropped and the window stays open.
    if (!loaded_ || !design_.controlBox)
        return;  // a window without a close box closes only through its own buttons
    unload(FormControlMenu);
}

void Form::resized()
{
    if (!loaded_ || loading_)
        return;
    Form_Resize();
    if (loaded_)
        emit Resized();
}

void Form::activated()
{
    if (!loaded_ || loading_)
        return;
    Form_Activate();
    if (loaded_)
        emit Activated();
}

// ------------------------------------------------------------------ geometry

namespace {

// The outer rectangle of a form's window in pixels: a sub-window as it stands
// in the main window, a window of its own with its frame.
QRect outerRect(const QWidget &frame, bool sub)
{
    return sub ? QRect(frame.x(), frame.y(), frame.width(), frame.height()) : frame.frameGeometry();
}

}  // namespace

double Form::Left() const
{
    return frame_ ? twipsOf(outerRect(*frame_, sub_).x()) : design_.left;
}

double Form::Top() const
{
    return frame_ ? twipsOf(outerRect(*frame_, sub_).y()) : design_.top;
}

double Form::Width() const
{
    return frame_ ? twipsOf(outerRect(*frame_, sub_).width()) : design_.width;
}

double Form::Height() const
{
    return frame_ ? twipsOf(outerRect(*frame_, sub_).height()) : design_.height;
}

void Form::setLeft(double twips)
{
    if (frame_)
        frame_->move(px(twips), outerRect(*frame_, sub_).y());
}

void Form::setTop(double twips)
{
    if (frame_)
        frame_->move(outerRect(*frame_, sub_).x(), px(twips));
}

void Form::setWidth(double twips)
{
    if (twips < 0)
        invalidProperty();
    if (!frame_)
        return;
    int w = px(twips);
    // A frame window's decorations are subtracted so the outer width read by Width() matches the
    // request; a sub-window's size is already outer.
    if (!sub_)
        w -= frame_->frameGeometry().width() - frame_->width();
    w = std::max(w, 0);
    if (design_.border == Border::Sizable)
        frame_->resize(w, frame_->height());
    else
        frame_->setFixedSize(w, frame_->height());
}

void Form::setHeight(double twips)
{
    if (twips < 0)
        invalidProperty();
    if (!frame_)
        return;
    int h = px(twips);
    if (!sub_)
        h -= frame_->frameGeometry().height() - frame_->height();
    h = std::max(h, 0);
    if (design_.border == Border::Sizable)
        frame_->resize(frame_->width(), h);
    else
        frame_->setFixedSize(frame_->width(), h);
}

double Form::ScaleWidth() const { return me_ ? twipsOf(me_->width()) : design_.width; }

double Form::ScaleHeight() const { return me_ ? twipsOf(me_->height()) : design_.height; }

QString Form::Caption() const { return frame_ ? frame_->windowTitle() : design_.caption; }

void Form::setCaption(const QString &caption)
{
    if (frame_)
        frame_->setWindowTitle(caption);
}

QWidget *Form::ActiveControl() const
{
    QWidget *w = QApplication::focusWidget();
    return owns(w) ? w : nullptr;
}

void Form::SetFocus(QWidget *w)
{
    if (!w || !owns(w))
        return;
    w->setFocus(Qt::OtherFocusReason);
    const ControlInfo *i = findInfo(w);
    if (i && (i->flags & SelectAllOnEntry))
        selectWholeText(w);
}

// ------------------------------------------------------------------ behaviour

Form::ControlInfo &Form::info(QWidget *w) { return controls_[w]; }

const Form::ControlInfo *Form::findInfo(const QWidget *w) const
{
    // Unlike info(), this never creates an entry, so reading cannot grow controls_.
    const auto it = controls_.find(w);
    return it == controls_.end() ? nullptr : &it->second;
}

bool Form::owns(const QObject *o) const
{
    // Only widgets of a loaded form's inner widget count; the frame and its title bar are outside
    // it.
    if (!loaded_ || !me_ || !o || !o->isWidgetType())
        return false;
    const auto *w = static_cast<const QWidget *>(o);
    return w == me_ || me_->isAncestorOf(w);
}

bool Form::causesValidation(const QWidget *w) const
{
    const ControlInfo *i = findInfo(w);
    // A widget with no entry causes validation by default.
    return !i || i->causesValidation;
}

void Form::adopt(QWidget *w)
{
    if (!w)
        return;
    // Widgets that exist now get the filter here; ones added later get it from the ChildAdded case
    // of eventFilter.
    w->installEventFilter(this);
    for (QWidget *c : w->findChildren<QWidget *>())
        c->installEventFilter(this);
}

void Form::box(QWidget *w, unsigned flags)
{
    if (!w)
        return;
    info(w).flags = flags;
    // An editable combo box's line edit gets the same flags, so the focus, mouse and context-menu
    // handling that sees the editor applies them too.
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
    // The guarded pointer lets the lambda notice a button deleted after the connection was made.
    QPointer<QAbstractButton> button(b);
    connect(b, &QAbstractButton::clicked, this, [this, button, handler = std::move(handler)]() {
        if (!loaded_ || !button || !owns(button))
            return;
        // A click on a button whose focus was refused by failed validation is swallowed once.
        if (blocked_ == button) {
            blocked_ = nullptr;
            return;
        }
        // The pending control's validation runs before the handler, and a cancel keeps the click
        // from acting.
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
    // Non-button clicks fire from the left-button release in eventFilter.
    info(w).click = std::move(handler);
}

void Form::onDblClick(QWidget *w, std::function<void()> handler)
{
    // A scroll area's mouse events reach its viewport, so the handler is registered there too; it
    // is copied before the move.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
        info(area->viewport()).dblClick = handler;
    info(w).dblClick = std::move(handler);
}

void Form::setDefaultButton(QAbstractButton *b)
{
    defaultButton_ = b;
    // setDefault gives the push button its default look; Enter itself is routed by handleKey.
    if (auto *pb = qobject_cast<QPushButton *>(b))
        pb->setDefault(true);
}

void Form::setCancelButton(QAbstractButton *b) { cancelButton_ = b; }

bool Form::validateBefore(QWidget *target)
{
    // This returns true when the target may go ahead: nothing is pending, a validation is already
    // running, or the form is unloaded.
    if (!loaded_ || validating_ || !pending_)
        return true;
    // Moving back to the pending control, or to one that does not cause validation, leaves the
    // pending control unchecked.
    if (target == pending_ || (target && !causesValidation(target)))
        return true;
    const ControlInfo *i = findInfo(pending_);
    // A pending control without a handler is dropped.
    if (!i || !i->validate) {
        pending_ = nullptr;
        return true;
    }
    // The handler may delete the control or move focus, so it is held by a guarded pointer.
    QPointer<QWidget> control = pending_;
    bool cancel = false;
    // validating_ keeps the focus events caused by the handler from arming or running another
    // validation.
    validating_ = true;
    try {
        i->validate(cancel);
    } catch (...) {
        validating_ = false;
        throw;
    }
    validating_ = false;
    // A handler that unloaded the form stops the action.
    if (!loaded_)
        return false;
    // On cancel the focus goes back and the control stays pending.
    if (cancel) {
        if (control)
            control->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The pending mark is cleared only if the handler left it on this control.
    if (pending_ == control)
        pending_ = nullptr;
    return true;
}

void Form::clickButton(QAbstractButton *b)
{
    // A disabled button is ignored; click() emits clicked, which goes through onClick's
    // validation.
    if (b && b->isEnabled())
        b->click();
}

void Form::helpKey(QWidget *w)
{
    long context = 0;
    // The walk goes up from the widget and stops at the form widget or at the first nonzero
    // context: a box with 0 inside a frame with 120 gives 120.
    for (QWidget *p = w; p && context == 0; p = (p == me_ ? nullptr : p->parentWidget()))
        context = helpContextOf(p);
    // With no context found, the form's HelpContextID is used, which Load resets to 0.
    if (context == 0)
        context = HelpContextID;
    if (const auto &handler = globals().helpHandler)
        handler(context);
}

void Form::pasteClean(QLineEdit *le, bool selection)
{
    if (!le || le->isReadOnly())
        return;
    // selection reads the primary selection, which middle-click pasting uses.
    QString text = QApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
    text = withoutApostrophes(text);
    // A QLineEdit holds one line, so line breaks become spaces; insert replaces the selection.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    le->insert(text);
}

void Form::showCleanContextMenu(QLineEdit *le, const QPoint &globalPos)
{
    QMenu *menu = le->createStandardContextMenu();
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction *a : menu->actions()) {
        // The Paste entry is found by its translated text before the tab that holds the shortcut,
        // and its own paste is replaced by the clean one.
        if (a->text().section(QLatin1Char('\t'), 0, 0) == paste) {
            disconnect(a, &QAction::triggered, le, nullptr);
            // The box may be deleted while the menu is open, so the lambda holds a guarded
            // pointer.
            QPointer<QLineEdit> box(le);
            connect(a, &QAction::triggered, this, [this, box]() { pasteClean(box, false); });
        }
    }
    // exec blocks until the menu closes, so it can be deleted right after.
    menu->exec(globalPos);
    delete menu;
}

bool Form::handleKey(QWidget *w, QKeyEvent *e)
{
    // Handlers may unload the form or delete the widget; gone() is checked after each one before
    // going on.
    QPointer<QWidget> guard(w);
    auto gone = [&]() { return !loaded_ || !guard || !owns(guard); };
    const ControlInfo *found = findInfo(w);
    // The entry is copied because an unload inside a handler clears controls_, which would destroy
    // the handlers being run.
    const ControlInfo i = found ? *found : ControlInfo{};

    // KeyDown
    if (i.keyDown) {
        // Keys with no code raise no KeyDown; a handler that sets the code to 0 swallows the key.
        int code = vkOf(e);
        if (code != 0) {
            i.keyDown(code, shiftOf(e->modifiers()));
            if (gone() || code == 0)
                return true;
        }
    }

    // F1: the help of the control, or of the form
    if (e->key() == Qt::Key_F1 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // F1 with no modifier, or only the keypad one, asks for help and is consumed.
        helpKey(w);
        return true;
    }

    // Enter and Escape: the focused button, the default and the cancel buttons
    const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
                       && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Enter clicks the focused button, or else the enabled and visible default button; Ctrl or Alt
    // with Enter, and Enter with no button to click, go on to the KeyPress step.
    if (enter) {
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            clickButton(b);
            return true;
        }
        if (defaultButton_ && defaultButton_->isEnabled() && defaultButton_->isVisible()) {
            clickButton(defaultButton_);
            return true;
        }
    }
    // Escape clicks the cancel button only without any modifier.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && cancelButton_
        && cancelButton_->isEnabled() && cancelButton_->isVisible()) {
        clickButton(cancelButton_);
        return true;
    }

    // KeyPress
    const int ascii = asciiOf(e);
    if (ascii != 0) {
        int key = ascii;
        // NoApostrophe boxes drop the apostrophe before any keyPress handler sees it.
        if ((i.flags & NoApostrophe) && key == '\'')
            return true;  // refused without a message
        if (i.keyPress) {
            // A handler that sets the key to 0 swallows it.
            i.keyPress(key);
            if (gone() || key == 0)
                return true;
        }
        // EnterMovesOn turns the Enter into a Tab sent to the widget, so focus moves on;
        // synthesizing_ lets that event through the filter untouched.
        if (key == 13 && (i.flags & EnterMovesOn)) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            synthesizing_ = true;
            QCoreApplication::sendEvent(w, &tab);
            synthesizing_ = false;
            return true;
        }
        // A handler that changed the character gets the original swallowed and the new one typed
        // instead: 'a' changed to 'A' sends Qt::Key_A with text "A".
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
        // The paste shortcut in a NoApostrophe line edit inserts cleaned clipboard text instead.
        if (auto *le = qobject_cast<QLineEdit *>(w)) {
            pasteClean(le, false);
            return true;
        }
    }
    return false;
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    // Once the form is unloaded, every event passes through unchanged.
    if (!loaded_ || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);

    switch (event->type()) {
    case QEvent::ChildAdded: {
        // Widgets added after adopt, at any depth below a filtered widget, get the filter as they
        // appear.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            child->installEventFilter(this);
        break;
    }
    case QEvent::KeyPress:
        // Only widgets that count as controls get key handling, and synthesized events go straight
        // to the widget.
        if (!synthesizing_ && owns(w) && isControl(w))
            return handleKey(w, static_cast<QKeyEvent *>(event));
        break;
    case QEvent::FocusIn: {
        if (!owns(w))
            break;
        const ControlInfo *i = findInfo(w);
        // Entering a control with a validate handler makes it pending, unless a validation is
        // running.
        if (i && i->validate && !validating_)
            pending_ = w;
        if (i && (i->flags & SelectAllOnEntry)) {
            QPointer<QWidget> guard(w);
            // The widget handles its own FocusIn first, with the filter removed to avoid
            // recursion, so the select-all comes after its focus handling; returning true stops a
            // second delivery.
            w->removeEventFilter(this);
            QCoreApplication::sendEvent(w, event);
            if (guard) {
                w->installEventFilter(this);
                selectWholeText(w);
            }
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        if (!owns(w) || !pending_ || validating_)
            break;
        // Popups, window activation changes and reasonless focus loss run no validation.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::NoFocusReason)
            break;
        // During FocusOut, focusWidget() already names the widget receiving focus.
        QWidget *target = QApplication::focusWidget();
        if (!target || target == pending_ || !owns(target))
            break;
        // On failure validateBefore has already put the focus back on the pending control.
        if (!validateBefore(target)) {
            auto *button = qobject_cast<QAbstractButton *>(target);
            // A button reached by mouse or shortcut is also blocked, so its coming press and click
            // do nothing.
            if (button && (reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason))
                blocked_ = button;  // its press and click are refused as well
            // Only the pending control's own FocusOut is swallowed.
            return w == pending_;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Presses on a blocked button are swallowed; its release clears the block.
        if (blocked_ && w == blocked_)
            return true;
        if (event->type() == QEvent::MouseButtonDblClick) {
            const ControlInfo *i = findInfo(w);
            // The widget handles the double click first, with the filter removed, then the copied
            // handler runs; the filter returns only if the widget still exists and the form is
            // loaded, since the handler may unload it.
            if (i && i->dblClick && w->isEnabled() && owns(w)) {
                auto handler = i->dblClick;
                QPointer<QWidget> guard(w);
                w->removeEventFilter(this);
                QCoreApplication::sendEvent(w, event);
                if (guard && loaded_)
                    w->installEventFilter(this);
                handler();
                return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        // The release ends the blocked press, so the button returns to normal.
        if (blocked_ && w == blocked_) {
            blocked_ = nullptr;
            return true;
        }
        const ControlInfo *i = findInfo(w);
        if (!i)
            break;
        if (me->button() == Qt::MiddleButton && (i->flags & NoApostrophe)) {
            if (auto *le = qobject_cast<QLineEdit *>(w)) {
                // A middle click in a NoApostrophe line edit moves the cursor to the click point
                // and pastes the cleaned selection.
                le->setCursorPosition(le->cursorPositionAt(me->position().toPoint()));
                pasteClean(le, true);
                return true;
            }
        }
        // A left release inside the widget counts as a click; the event is consumed even when
        // validation refuses it.
        if (i->click && me->button() == Qt::LeftButton && w->isEnabled() && w->rect().contains(me->position().toPoint())) {
            auto handler = i->click;
            if (validateBefore(w))
                handler();
            return true;
        }
        break;
    }
    case QEvent::ContextMenu: {
        const ControlInfo *i = findInfo(w);
        auto *le = qobject_cast<QLineEdit *>(w);
        // NoApostrophe line edits get a menu whose Paste strips apostrophes.
        if (i && le && (i->flags & NoApostrophe)) {
            showCleanContextMenu(le, static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// ------------------------------------------------------------------ the program

void setMdiHost(QMainWindow *window, QMdiArea *area)
{
    globals().host = window;
    globals().area = area;
}

QMainWindow *mdiHostWindow() { return globals().host; }

QMdiArea *mdiArea() { return globals().area; }

std::vector<Form *> allForms() { return globals().forms; }

void destroyAll()
{
    // The map is empty before the first delete, so lookups during the deletions find nothing.
    auto instances = std::move(globals().instances);
    globals().instances.clear();
    for (auto &entry : instances)
        delete entry.second;
}

void End()
{
    // End sets the flag and calls the end action if one is set; it unloads no forms.
    globals().ended = true;
    if (globals().endAction)
        globals().endAction();
}

bool hasEnded() { return globals().ended; }

void setEndAction(std::function<void()> action) { globals().endAction = std::move(action); }

// This clears the flag so a later End can be recognized.
void resetEnded() { globals().ended = false; }

void setHelpHandler(std::function<void(long context)> handler) { globals().helpHandler = std::move(handler); }

namespace detail {

Form *findInstance(std::type_index type)
{
    // Gives null when no form of this dynamic type has been added.
    const auto it = globals().instances.find(type);
    return it == globals().instances.end() ? nullptr : it->second;
}

void addInstance(std::type_index type, Form *form) { globals().instances[type] = form; }

}  // namespace detail

}  // namespace Forms
