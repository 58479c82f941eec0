#pragma once

// The message box service: every message of the system goes through MsgBox.
// The program installs a QMessageBox implementation (PlatformGui); tests
// install ScriptedMessages, which records each message and answers from a
// script.

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace Platform {

// Buttons, icons and answers, with the numbers of the original platform.
namespace mb {
enum : int {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
    DefaultButton2 = 256, DefaultButton3 = 512,
};
enum Answer : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
constexpr int buttonsOf(int style) { return style & 0x0F; }
constexpr int iconOf(int style) { return style & 0xF0; }
}  // namespace mb

class MessageService {
public:
    virtual ~MessageService() = default;
    // title empty: the program's own title.
    virtual int show(const QString &text, int style, const QString &title) = 0;
};

// Installs the service used by MsgBox; returns the one it replaces.
std::shared_ptr<MessageService> setMessageService(std::shared_ptr<MessageService> service);
std::shared_ptr<MessageService> messageService();

// The program's own title, used when a message has none.
void setApplicationTitle(const QString &title);
QString applicationTitle();

int MsgBox(const QString &text, int style = mb::OKOnly, const QString &title = QString());

// Test double: records every message; answers from a queue, and with the
// first button of the box (OK, Yes, Abort, Retry) when the queue is empty.
class ScriptedMessages : public MessageService {
public:
    struct Message {
        QString text;
        int style;
        QString title;  // as passed (empty: no title of its own)
        int icon() const { return mb::iconOf(style); }
        int buttons() const { return mb::buttonsOf(style); }
    };
    int show(const QString &text, int style, const QString &title) override;
    void answer(int a) { answers_.push_back(a); }
    const std::vector<Message> &messages() const { return messages_; }
    QStringList texts() const;
    void clear() { messages_.clear(); answers_.clear(); }

private:
    std::vector<Message> messages_;
    std::deque<int> answers_;
};

// Installs a ScriptedMessages for the life of the object, restoring the
// service it replaced.
class ScopedScriptedMessages {
public:
    ScopedScriptedMessages();
    ~ScopedScriptedMessages();
    ScriptedMessages &operator*() { return *messages_; }
    ScriptedMessages *operator->() { return messages_.get(); }

private:
    std::shared_ptr<ScriptedMessages> messages_;
    std::shared_ptr<MessageService> previous_;
};

}  // namespace Platform
