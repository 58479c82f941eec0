#include "Platform/MessageService.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

namespace Platform {

namespace {

// The answer of a box whose user takes the first button.
int firstButtonOf(int style)
{
    switch (mb::buttonsOf(style)) {
    case mb::AbortRetryIgnore: return mb::Abort;
    case mb::YesNoCancel:
    case mb::YesNo: return mb::Yes;
    case mb::RetryCancel: return mb::Retry;
    case mb::OKOnly:
    case mb::OKCancel:
    default: return mb::OK;
    }
}

// Used until the program installs its own: shows nothing and takes the first
// button, so that a library used without a screen goes on.
class SilentMessages : public MessageService {
public:
    int show(const QString &, int style, const QString &) override { return firstButtonOf(style); }
};

struct State {
    QMutex mutex;
    std::shared_ptr<MessageService> service = std::make_shared<SilentMessages>();
    QString title;
    bool titleSet = false;
};

State &state()
{
    static State s;
    return s;
}

}  // namespace

std::shared_ptr<MessageService> setMessageService(std::shared_ptr<MessageService> service)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (!service)
        service = std::make_shared<SilentMessages>();
    std::swap(s.service, service);
    return service;
}

std::shared_ptr<MessageService> messageService()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.service;
}

void setApplicationTitle(const QString &title)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.title = title;
    s.titleSet = true;
}

QString applicationTitle()
{
    State &s = state();
    {
        QMutexLocker lock(&s.mutex);
        if (s.titleSet)
            return s.title;
    }
    return QCoreApplication::applicationName();
}

int MsgBox(const QString &text, int style, const QString &title)
{
    // Hold a reference of our own: the service may be replaced while the box is open.
    const std::shared_ptr<MessageService> service = messageService();
    return service->show(text, style, title);
}

int ScriptedMessages::show(const QString &text, int style, const QString &title)
{
    messages_.push_back(Message{text, style, title});
    if (answers_.empty())
        return firstButtonOf(style);
    const int a = answers_.front();
    answers_.pop_front();
    return a;
}

QStringList ScriptedMessages::texts() const
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(messages_.size()));
    for (const Message &m : messages_)
        list.append(m.text);
    return list;
}

ScopedScriptedMessages::ScopedScriptedMessages()
    : messages_(std::make_shared<ScriptedMessages>()), previous_(setMessageService(messages_))
{
}

ScopedScriptedMessages::~ScopedScriptedMessages()
{
    setMessageService(previous_);
}

}  // namespace Platform
