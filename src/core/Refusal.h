#pragma once

// What a rule of a window answers: accepted, or refused with the message
// (text, buttons and icon, title) and the control that takes the focus
// afterwards, named by the window's own index of its controls. A refusal is
// the program's one failure type, and a verdict its one outcome type: a rule
// and a statement report the same way (Platform/Outcome.h).
//
//     Verdict checkNumber(const QString &digits)
//     {
//         if (digits.size() != 15)
//             return Refusal{kNotFifteen, mb::Information, kKonfirmasi, NumberBox};
//         return {};                          // accepted
//     }
//     ...
//     if (const Verdict v = checkNumber(text); !v.ok())
//         refuse(v);                          // the window shows it and focuses v.focus()

#include "Platform/MessageService.h"
#include "Platform/Outcome.h"

namespace Core {

using Refusal = Platform::Failure;
using Verdict = Platform::Outcome;  // ok(): accepted

}  // namespace Core
