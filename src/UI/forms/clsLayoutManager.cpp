/*
 * clsLayoutManager owns one clsControl per Add and follows its Form's Activated and Resized
 * signals. A resize clamps the window to the limits and then lays out every control; an activation
 * only clamps. Each measurement and each size change runs as its own resumeNext step, so one
 * failure does not stop the rest. adjusting_ keeps the resizes that clamping itself causes from
 * starting another pass.
 */
#include "UI/forms/clsLayoutManager.h"

#include "Platform/ResumeNext.h"
#include "UI/forms/Forms.h"
#include "UI/forms/clsLayoutSupport.h"

using LayoutSupport::to16;

namespace {

// A step that fails is skipped; nothing is reported.
void step(const std::function<void()> &body) { Platform::resumeNext(body); }

}  // namespace

clsLayoutManager::clsLayoutManager(QObject *parent) : QObject(parent) {}

clsLayoutManager::~clsLayoutManager() = default;

bool clsLayoutManager::resizable() const
{
    // False with no window, an unloaded window or no frame, and also while minimised or maximised.
    if (!form_ || !form_->isLoaded() || !form_->frame())
        return false;
    const QWidget *frame = form_->frame();
    return !(frame->isMinimized() || frame->isMaximized());
}

void clsLayoutManager::setForm(Forms::Form *form)
{
    // The old window's connections are dropped, so only one window is followed; setForm(nullptr)
    // just detaches.
    if (activated_)
        disconnect(activated_);
    if (resized_)
        disconnect(resized_);
    form_ = form;
    if (!form)
        return;
    activated_ = connect(form, &Forms::Form::Activated, this, &clsLayoutManager::formActivated);
    resized_ = connect(form, &Forms::Form::Resized, this, &clsLayoutManager::formResized);
    // The minimum is set as the exact size, not only as a floor: a minimum width of 4800 makes a
    // wider window 4800 wide.
    if (minWidth_ != -1) {
        step([&] {
            if (resizable())
                form->setWidth(minWidth_);
        });
        UpdateUIComponent();
    }
    if (minHeight_ != -1) {
        step([&] {
            if (resizable())
                form->setHeight(minHeight_);
        });
        UpdateUIComponent();
    }
}

void clsLayoutManager::Add(Forms::Form *parent, QWidget *control, bool left, bool top, bool right, bool bottom)
{
    auto entry = std::make_unique<clsControl>();
    entry->setParent(parent);
    entry->setControl(control);
    // Each measurement is its own step; a failed one leaves that field at 0.
    step([&] { entry->setLeft(to16(Forms::leftOf(control))); });
    step([&] { entry->setTop(to16(Forms::topOf(control))); });
    step([&] {
        // With window width 6000, control left 120 and control width 1200, the right margin
        // recorded is 4680.
        if (parent && control)
            entry->setRight(to16(parent->Width() - Forms::leftOf(control) - Forms::widthOf(control)));
    });
    step([&] {
        if (parent && control)
            entry->setBottom(to16(parent->Height() - Forms::topOf(control) - Forms::heightOf(control)));
    });
    entry->Anchor().setLeft(left);
    entry->Anchor().setTop(top);
    entry->Anchor().setRight(right);
    entry->Anchor().setBottom(bottom);
    entry->UpdateUIComponentStatus();
    controls_.push_back(std::move(entry));
}

void clsLayoutManager::UpdateUIComponent()
{
    // Controls are laid out in the order they were added.
    for (const auto &c : controls_)
        c->UpdateUIComponentStatus();
}

void clsLayoutManager::formActivated()
{
    if (!form_)
        return;
    // A size changed here raises a resize, which lays the controls out.
    clampSize();
}

void clsLayoutManager::formResized()
{
    if (!form_ || adjusting_)
        return;
    // The size is corrected first (its own resizes are not followed again),
    // then the controls are laid out once for the final size.
    adjusting_ = true;
    // While adjusting_ is set, the Resized signals raised by setWidth and setHeight return early,
    // so the controls are laid out once, after the final size.
    clampSize();
    adjusting_ = false;
    UpdateUIComponent();
}

void clsLayoutManager::clampSize()
{
    Forms::Form *form = form_;
    // Each limit is a step of its own; a minimum of -1 is never above a size.
    step([&] {
        // A minimum of -1 needs no test, since no width is below it.
        if (resizable() && form->Width() < minWidth_)
            form->setWidth(minWidth_);
    });
    step([&] {
        if (resizable() && form->Height() < minHeight_)
            form->setHeight(minHeight_);
    });
    step([&] {
        // A maximum of -1 does need a test, because every width exceeds -1. With limits of 3000
        // and 9000, a width of 2500 becomes 3000.
        if (resizable() && maxWidth_ != -1 && form->Width() > maxWidth_)
            form->setWidth(maxWidth_);
    });
    step([&] {
        if (resizable() && maxHeight_ != -1 && form->Height() > maxHeight_)
            form->setHeight(maxHeight_);
    });
}
