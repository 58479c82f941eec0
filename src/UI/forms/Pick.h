#pragma once

// The one way to run what a pick starts: a chosen entry of a pop-up menu, a
// row picked from a pop-up list.
//
// A menu or list calls its pick from inside its own mouse or key handling.
// What the pick starts may show a message box or open a modal window, whose
// event loop then runs nested inside that handling; a pop-up that goes once
// it is closed (deleteLater) can be deleted in that loop while its handler
// is still on the stack. So the pick only notes what was chosen, and the
// action runs through afterPick: once the pop-up's handling has returned and
// control is back in the event loop. A pop-up that is deleted once closed is
// deleted by the same queued step, after its action.

#include <QObject>

#include <functional>

namespace Forms {

// Runs `action` from the event loop, after the event being handled now has
// been handled in full. Nothing runs when `context` is gone by then.
void afterPick(QObject *context, std::function<void()> action);

}  // namespace Forms
