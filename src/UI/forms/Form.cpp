// The form: its windows, loading and unloading, showing (modeless and
// modal), geometry, caption and focus; and the program-wide state of the
// framework (the MDI host, all forms, the instances, End, the help handler).

#include "UI/forms/Forms.h"
#include "UI/forms/FormsInternal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Forms {

using detail::globals;
using detail::invalidProperty;
using detail::px;
using detail::selectWholeText;

namespace {

// The title bar of a window with a border: its close box and its buttons as
// designed.
Qt::WindowFlags titleBarFlags(bool controlBox, bool minButton, bool maxButton)
{
    // CustomizeWindowHint makes Qt show only the hints that are set, so a title bar starts with
    // its title alone and each design flag adds one button; a false controlBox also drops the
    // system menu.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (controlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maxButton)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// A sizable window is resized; any other keeps the new size fixed.
void setFrameSize(QWidget &frame, bool sizable, const QSize &size)
{
    // setFixedSize pins the minimum and maximum to this size, so a window whose border is not
    // sizable cannot be dragged to another size, and later width or height changes keep it pinned.
    if (sizable)
        frame.resize(size);
    else
        frame.setFixedSize(size);
}

}  // namespace

// ------------------------------------------------------------------ windows

FormWindow::FormWindow(Form *form) : form_(form) {}

void FormWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // resized() returns early while the form is loading or unloaded, so the resizes done inside
    // Load raise no Form_Resize.
    if (form_)
        form_->resized();
}

void FormWindow::closeEvent(QCloseEvent *e)
{
    // The form decides; its unloading hides and destroys the window.
    e->ignore();
    // A form without a control box ignores the request in closeRequested; since the event was
    // ignored, its window stays open.
    if (form_)
        form_->closeRequested();
}

// The outer window of a form that is not a child of the main window.
class FormFrame : public QWidget {
public:
    FormFrame(Form *form, QWidget *owner, Qt::WindowFlags flags) : QWidget(owner, flags), form_(form)
    {
        // A form's window going away never counts toward QApplication quitting when its last
        // visible window closes.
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
        // ActivationChange arrives on both gaining and losing activation; isActiveWindow keeps
        // only the gain. MDI children get theirs from the subWindowActivated connection made in
        // Load.
        if (e->type() == QEvent::ActivationChange && isActiveWindow() && form_)
            form_->activated();
    }

private:
    // The guarded pointer becomes null once the form object is destroyed, so events still reaching
    // the frame then are dropped.
    QPointer<Form> form_;
};

// ------------------------------------------------------------------ the form

Form::Form(const QString &name)
{
    setObjectName(name);
    // Every constructed form registers here, and allForms copies this list; the destructor takes
    // the entry out again.
    globals().forms.push_back(this);
}

Form::~Form()
{
    auto &forms = globals().forms;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    // frame_ is set by Load and cleared by teardown, so this branch runs only for a form destroyed
    // while its window still exists.
    if (frame_) {
        QWidget *frame = frame_.data();
        // The members are cleared first so that owns() and the loaded_ checks in resized,
        // activated and the event filter all fail while the window is being deleted.
        frame_ = nullptr;
        me_ = nullptr;
        sub_ = nullptr;
        loaded_ = false;
        // The derived form is gone already: nothing of it (its filter, its
        // controls' handlers) may run while the window goes, such as a box's
        // leaving handler when the closing window takes its focus away.
        unhook(frame);
        // This cuts every signal connection from the window's objects whose receiver is this form,
        // such as button click lambdas, before deletion can emit them.
        for (QObject *child : frame->findChildren<QObject *>())
            QObject::disconnect(child, nullptr, this, nullptr);
        // The window is deleted at once rather than with deleteLater, because the form it calls
        // back into does not outlive this destructor.
        delete frame;
    }
}

void Form::Load()
{
    // A second call while loaded, or from inside its own Form_Load, does nothing; a false mayOpen
    // leaves the form unloaded and its state untouched.
    if (loaded_ || loading_)
        return;
    if (!mayOpen())
        return;
    loading_ = true;
    // A form can be loaded again after an unload, so per-load state is reset; the old entries
    // would point into the deleted window.
    controls_.clear();
    defaultButton_ = nullptr;
    cancelButton_ = nullptr;
    pending_ = nullptr;
    blocked_ = nullptr;
    selectOnRelease_ = nullptr;
    pickerMovedOn_ = nullptr;
    HelpContextID = 0;

    me_ = new FormWindow(this);
    me_->setObjectName(objectName());
    if (design_.hasFont)
        me_->setFont(design_.font);
    if (design_.backColor.isValid())
        setBackColor(me_, design_.backColor);

    // A form becomes an MDI child only when it is designed as one, is not being loaded for
    // ShowModal, and an area has been registered with setMdiHost; otherwise it gets a frame window
    // owned by the host window.
    const bool mdi = design_.mdiChild && !wantModal_ && mdiArea();
    if (mdi) {
        Qt::WindowFlags flags = Qt::SubWindow;
        if (design_.border == Border::None)
            flags |= Qt::FramelessWindowHint;
        else
            flags |= titleBarFlags(design_.controlBox, design_.minButton, design_.maxButton);
        sub_ = new QMdiSubWindow(nullptr, flags);
        // With delete-on-close off, the area closing the sub-window does not destroy it; teardown
        // removes it with deleteLater.
        sub_->setAttribute(Qt::WA_DeleteOnClose, false);
        sub_->setObjectName(objectName() + QStringLiteral("Frame"));
        sub_->setWidget(me_);
        if (design_.border == Border::None)
            sub_->setContentsMargins(0, 0, 0, 0);
        mdiArea()->addSubWindow(sub_, flags);
        frame_ = sub_;
        // The area signals for any of its sub-windows, so the lambda compares with sub_;
        // activation_ is kept so that unhook can disconnect it.
        activation_ = connect(mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *s) {
            if (s && s == sub_)
                activated();
        });
    } else {
        Qt::WindowFlags flags = Qt::Dialog;
        if (design_.border == Border::None)
            flags = Qt::Window | Qt::FramelessWindowHint;
        else
            flags |= titleBarFlags(design_.controlBox, design_.minButton, design_.maxButton);
        // mdiHostWindow() may be null when no host is set, which makes the frame a parentless
        // top-level window.
        auto *frame = new FormFrame(this, mdiHostWindow(), flags);
        frame->setObjectName(objectName() + QStringLiteral("Frame"));
        // A zero-margin layout makes the form widget fill the frame exactly, so ScaleWidth and
        // ScaleHeight equal the frame's inner size.
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(me_);
        frame_ = frame;
    }
    frame_->setWindowTitle(design_.caption);
    // The design size is applied to the frame widget itself; for a frame window this excludes the
    // system title bar and border, which Width() and Height() later include through frameGeometry.
    setFrameSize(*frame_, design_.border == Border::Sizable, QSize(px(design_.width), px(design_.height)));
    frame_->move(px(design_.left), px(design_.top));
    if (!design_.enabled)
        frame_->setEnabled(false);

    // loaded_ is set before build so that owns(), the event filter and any handler called from
    // Form_Load see a loaded form, and so Form_Load can unload it.
    loaded_ = true;
    try {
        build(me_);
        adopt(frame_);
        Form_Load();
    } catch (...) {
        // If build, adopt or Form_Load throws, a form still loaded is torn down before the
        // exception goes on, so no half-built window stays.
        loading_ = false;
        if (loaded_)
            teardown();
        throw;
    }
    loading_ = false;
    if (!loaded_)
        return;  // Form_Load unloaded the form
    // Only a sub-window is shown by Load; a frame window stays hidden until Show or ShowModal.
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
        // A disabled sub-window is shown and raised but not made the active one.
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
    // An MDI child, a form already modal, or one whose frame is visible cannot enter the modal
    // loop.
    if (loaded_ && (sub_ || isModal() || (frame_ && frame_->isVisible())))
        throw Platform::ComError(0x800A0190, QStringLiteral("Form already displayed; can't show modally"));
    if (!loaded_) {
        // wantModal_ makes Load build a frame window instead of a sub-window; it is reset on both
        // the normal and the throwing path.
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
    // The local loop runs until teardown quits it through modalLoop_, so ShowModal returns only
    // once the form has been unloaded.
    QEventLoop loop;
    modalLoop_ = &loop;
    frame_->setWindowModality(Qt::ApplicationModal);
    frame_->show();
    frame_->raise();
    frame_->activateWindow();
    // Showing can raise Form_Activate, which may unload the form; teardown's quit would then come
    // before exec and be lost, so the loop is skipped.
    if (loaded_)
        loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
}

bool Form::unload(int unloadMode)
{
    if (!loaded_)
        return true;
    // A nested unload from inside Form_QueryUnload or Form_Unload returns false instead of running
    // the handlers a second time.
    if (unloading_)
        return false;
    unloading_ = true;
    bool cancel = false;
    try {
        Form_QueryUnload(cancel, unloadMode);
        // Form_Unload is skipped when QueryUnload cancelled or already unloaded the form.
        if (!cancel && loaded_)
            Form_Unload(cancel);
    } catch (...) {
        unloading_ = false;
        throw;
    }
    unloading_ = false;
    if (cancel)
        return false;
    // A handler may have unloaded the form itself, and teardown must not run twice.
    if (loaded_)
        teardown();
    return true;
}

void Form::unhook(QWidget *frame)
{
    // This detaches the form from the window it built: the MDI activation link, its filter on the
    // frame and every descendant, and the control entries.
    if (activation_)
        disconnect(activation_);
    if (frame) {
        frame->removeEventFilter(this);
        for (QWidget *w : frame->findChildren<QWidget *>())
            w->removeEventFilter(this);
    }
    controls_.clear();
}

void Form::teardown()
{
    // loaded_ goes false first so that events raised while the window is hidden find an unloaded
    // form and call no handlers.
    loaded_ = false;
    QWidget *frame = frame_.data();
    unhook(frame);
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
    // Quitting the loop lets ShowModal return.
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
    if (!loaded_ || !design_.controlBox)
        return;  // a window without a close box closes only through its own buttons
    // FormControlMenu is passed as the unload mode; if the unload is cancelled, the window stays
    // as it was.
    unload(FormControlMenu);
}

void Form::resized()
{
    if (!loaded_ || loading_)
        return;
    Form_Resize();
    // The signal is not emitted when Form_Resize unloaded the form.
    if (loaded_)
        emit Resized();
}

void Form::activated()
{
    if (!loaded_ || loading_)
        return;
    Form_Activate();
    // The signal is not emitted when Form_Activate unloaded the form.
    if (loaded_)
        emit Activated();
}

// ------------------------------------------------------------------ geometry

namespace {

// The outer rectangle of a form's window in pixels: a sub-window as it stands
// in the main window, a window of its own with its frame.
QRect outerRect(const QWidget &frame, bool sub)
{
    // A sub-window's geometry already holds its title bar and is measured in the area's viewport;
    // a frame window's frameGeometry adds the system decorations.
    return sub ? QRect(frame.x(), frame.y(), frame.width(), frame.height()) : frame.frameGeometry();
}

// The size in pixels of one side of a form's window whose outer size there
// is `twips`: a window of its own without its frame, never below 0.
int frameSide(const QWidget &frame, bool sub, double twips, Qt::Orientation side)
{
    // If px(twips) is 808 and the decorations add 8 pixels in width, the frame widget gets 800, so
    // the outer width read back by Width() matches the request.
    int pixels = px(twips);
    if (!sub)
        pixels -= side == Qt::Horizontal ? frame.frameGeometry().width() - frame.width()
                                         : frame.frameGeometry().height() - frame.height();
    // A requested outer size smaller than the decorations clamps to 0 rather than going negative.
    return std::max(pixels, 0);
}

}  // namespace

double Form::Left() const
{
    // When unloaded, the getters return the design values, not the last position of the window.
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
    // The other coordinate is kept; QWidget::move on a window places its outer frame, matching
    // what Left and Top read back. Setters do nothing while unloaded.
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
    // Negative sizes are refused even while the form is unloaded.
    if (twips < 0)
        invalidProperty();
    if (frame_)
        setFrameSize(*frame_, design_.border == Border::Sizable, QSize(frameSide(*frame_, sub_, twips, Qt::Horizontal),
                                                                       frame_->height()));
}

void Form::setHeight(double twips)
{
    if (twips < 0)
        invalidProperty();
    if (frame_)
        setFrameSize(*frame_, design_.border == Border::Sizable,
                     QSize(frame_->width(), frameSide(*frame_, sub_, twips, Qt::Vertical)));
}

// The scale sizes measure the inner form widget, without title bar or border.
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
    // Focus on a widget of another form, or on none, gives null.
    return owns(w) ? w : nullptr;
}

void Form::SetFocus(QWidget *w)
{
    if (!w || !owns(w))
        return;
    w->setFocus(Qt::OtherFocusReason);
    const ControlInfo *i = findInfo(w);
    // Controls flagged SelectAllOnEntry get their whole text selected after programmatic focus
    // too, as the FocusIn filter does for user focus.
    if (i && (i->flags & SelectAllOnEntry))
        selectWholeText(w);
}

void Form::focusControl(int index)
{
    QWidget *w = control(index);
    if (!w || !owns(w))
        return;
    // A control on a tab page not shown takes no focus: its page comes forward first.
    for (QWidget *holder = w->parentWidget(); holder && holder != me_.data(); holder = holder->parentWidget()) {
        // Each enclosing QTabWidget between the control and the form, nested ones included,
        // switches to the page that holds it.
        auto *tabs = qobject_cast<QTabWidget *>(holder);
        for (int tab = 0; tabs && tab < tabs->count(); ++tab) {
            if (tabs->widget(tab)->isAncestorOf(w))
                tabs->setCurrentIndex(tab);
        }
    }
    SetFocus(w);
}

bool Form::refuse(const Platform::Outcome &outcome)
{
    if (outcome.ok())
        return false;
    outcome.show();
    // The outcome's display may unload the form, so focus is moved only if it is still loaded.
    if (loaded_)
        focusControl(outcome.focus());
    return true;
}

// ------------------------------------------------------------------ the program

void setMdiHost(QMainWindow *window, QMdiArea *area)
{
    globals().host = window;
    globals().area = area;
}

QMainWindow *mdiHostWindow() { return globals().host; }

QMdiArea *mdiArea() { return globals().area; }

// A copy is returned so callers can unload or destroy forms while iterating.
std::vector<Form *> allForms() { return globals().forms; }

void destroyAll()
{
    // The map is emptied before any delete, so a findInstance during the deletions finds nothing,
    // and a form registered then survives this loop.
    auto instances = std::move(globals().instances);
    globals().instances.clear();
    for (auto &entry : instances)
        delete entry.second;
}

void End(int exitCode)
{
    // End records the flag and the code and calls the end action if one is set; it unloads no form
    // itself.
    globals().ended = true;
    globals().exitCode = exitCode;
    if (globals().endAction)
        globals().endAction(exitCode);
}

int exitCode() { return globals().exitCode; }

bool hasEnded() { return globals().ended; }

void setEndAction(std::function<void(int exitCode)> action) { globals().endAction = std::move(action); }

void resetEnded()
{
    globals().ended = false;
    globals().exitCode = 0;
}

void setHelpHandler(std::function<void(long context)> handler) { globals().helpHandler = std::move(handler); }

namespace detail {

Globals &globals()
{
    // The function-local static is built on first use, so it exists before the first form
    // registers.
    static Globals g;
    return g;
}

Form *findInstance(std::type_index type)
{
    const auto it = globals().instances.find(type);
    return it == globals().instances.end() ? nullptr : it->second;
}

// One instance per dynamic type: a second form of the same type replaces the entry.
void addInstance(std::type_index type, Form *form) { globals().instances[type] = form; }

}  // namespace detail

}  // namespace Forms
