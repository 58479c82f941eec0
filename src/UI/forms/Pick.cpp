/*
 * Queues the action to run later in the event loop; a null context or an empty action runs
 * nothing.
 */
#include "UI/forms/Pick.h"

#include <QMetaObject>

#include <utility>

namespace Forms {

void afterPick(QObject *context, std::function<void()> action)
{
    if (!context || !action)
        return;
    QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
}

}  // namespace Forms
