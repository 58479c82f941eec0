/*
 * Re-applies one control's anchor rules against its window's current size in four steps. Each step
 * runs through Platform::resumeNext, so a failure skips only that step. The order matters: the
 * width and height steps read the control's left and top after the first two steps may have moved
 * it.
 */
#include "UI/forms/clsControl.h"

#include "Platform/ResumeNext.h"
#include "UI/forms/Forms.h"
#include "UI/forms/clsLayoutSupport.h"

using LayoutSupport::to16;

void clsControl::UpdateUIComponentStatus()
{
    // Nothing happens until there is a loaded window.
    if (!parent_ || !parent_->isLoaded())
        return;
    // A value that cannot be set is skipped, and the next one is set.
    const auto step = [](const std::function<void()> &body) { Platform::resumeNext(body); };
    step([&] {
        if (anchor_.Left() || !control_)
            return;
        // With window width 6000, control width 1200 and Right 300, the control goes to 4500; the
        // recorded Left follows it.
        const qint16 left = to16(parent_->Width() - Forms::widthOf(control_) - right_);
        left_ = left;
        Forms::setLeft(control_, left);
    });
    step([&] {
        if (anchor_.Top() || !control_)
            return;
        const qint16 top = to16(parent_->Height() - Forms::heightOf(control_) - bottom_);
        top_ = top;
        Forms::setTop(control_, top);
    });
    step([&] {
        if (!anchor_.Right() || !control_)
            return;
        // With window width 6000, left 120 and Right 300, the width becomes 5580.
        Forms::setWidth(control_, to16(parent_->Width() - Forms::leftOf(control_) - right_));
    });
    step([&] {
        if (!anchor_.Bottom() || !control_)
            return;
        Forms::setHeight(control_, to16(parent_->Height() - Forms::topOf(control_) - bottom_));
    });
}
