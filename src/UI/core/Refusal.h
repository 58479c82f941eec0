#pragma once

// What a rule of a window answers when it refuses the window's values: the
// message (text, buttons and icon, title) and the control that takes the
// focus afterwards, named by the window's own index of its controls.

#include "Platform/MessageService.h"

#include <QString>

#include <optional>

namespace Core {

struct Refusal {
    QString text;
    int style = Platform::mb::OKOnly;  // buttons + icon, as MsgBox takes them
    QString title;
    int focus = -1;  // the window's control index; -1: none
};

using Verdict = std::optional<Refusal>;  // empty: accepted

}  // namespace Core
