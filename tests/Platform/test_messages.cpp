/*
 * Tests the message-box layer that every MsgBox call goes through. ScopedScriptedMessages installs
 * a scripted service for its scope that records each box (text, style, title) and answers from a
 * queue filled by answer(). Once the queue is empty, it answers with the box's first button.
 * Scopes nest, and leaving one puts the previous service back. With no service installed, a silent
 * default also takes the first button. The application title reads back what was set.
 */
#include "Platform/GuiMessageService.h"
#include "Platform/MessageService.h"

#include <gtest/gtest.h>

namespace mb = Platform::mb;
using Platform::MsgBox;

namespace {

TEST(Messages, ScriptedMessagesRecordAndAnswerFromTheQueueThenWithTheFirstButton)
{
    // The scripted service stays in place until the end of this test, and its answers are used in
    // order: the first box gets No and the second Cancel.
    Platform::ScopedScriptedMessages msgs;
    msgs->answer(mb::No);
    msgs->answer(mb::Cancel);

    // The style is a sum of a button set, an icon and a default button; the recorded message
    // splits it back into buttons(), icon() and the style bits checked below.
    EXPECT_EQ(MsgBox(QStringLiteral("Hapus data?"), mb::YesNo + mb::Question + mb::DefaultButton2, QStringLiteral("Konfirmasi")),
              mb::No);
    EXPECT_EQ(MsgBox(QStringLiteral("Simpan?"), mb::YesNoCancel + mb::Exclamation), mb::Cancel);
    // The queue is empty by now, so this OK-only box answers OK.
    EXPECT_EQ(MsgBox(QStringLiteral("Unable to create DSN"), mb::Critical, QStringLiteral("Error")), mb::OK);

    ASSERT_EQ(msgs->messages().size(), 3u);
    const auto &first = msgs->messages()[0];
    EXPECT_EQ(first.text, QStringLiteral("Hapus data?"));
    EXPECT_EQ(first.buttons(), mb::YesNo);
    EXPECT_EQ(first.icon(), mb::Question);
    EXPECT_EQ(first.style & mb::DefaultButton2, mb::DefaultButton2);
    EXPECT_EQ(first.title, QStringLiteral("Konfirmasi"));
    EXPECT_TRUE(msgs->messages()[1].title.isEmpty());  // no title of its own
    EXPECT_EQ(msgs->messages()[1].icon(), mb::Exclamation);
    EXPECT_EQ(msgs->messages()[2].icon(), mb::Critical);
    EXPECT_EQ(msgs->texts(), (QStringList{QStringLiteral("Hapus data?"), QStringLiteral("Simpan?"),
                                          QStringLiteral("Unable to create DSN")}));

    // With the queue empty each box answers with its first button.
    struct Case { int style; int answer; };
    // The first button wins even where DefaultButton2 is set: OKCancel with the second button as
    // default still answers OK.
    const Case cases[] = {
        {mb::OKOnly, mb::OK},          {mb::OKCancel + mb::DefaultButton2, mb::OK},
        {mb::AbortRetryIgnore, mb::Abort}, {mb::YesNoCancel + mb::Information, mb::Yes},
        {mb::YesNo + mb::DefaultButton2, mb::Yes}, {mb::RetryCancel, mb::Retry},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MsgBox(QStringLiteral("x"), c.style), c.answer) << c.style;

    // clear() drops the recorded messages.
    msgs->clear();
    EXPECT_TRUE(msgs->messages().empty());
}

TEST(Messages, ScopedServiceRestoresThePreviousOne)
{
    // A service is installed before any scope is opened, so there is one to restore.
    const auto before = Platform::messageService();
    ASSERT_TRUE(before);
    {
        Platform::ScopedScriptedMessages outer;
        {
            // Each scope records only the boxes shown while it is the innermost one: outer never
            // sees "inner".
            Platform::ScopedScriptedMessages inner;
            MsgBox(QStringLiteral("inner"));
            EXPECT_EQ(inner->texts(), QStringList{QStringLiteral("inner")});
        }
        MsgBox(QStringLiteral("outer"));
        EXPECT_EQ(outer->texts(), QStringList{QStringLiteral("outer")});
    }
    // The very same service object is back, not merely a service of the same kind.
    EXPECT_EQ(Platform::messageService(), before);
}

TEST(Messages, WithoutAServiceOfItsOwnABoxTakesTheFirstButton)
{
    // Installing no service leaves the silent default, which never blocks.
    const auto previous = Platform::setMessageService(nullptr);
    EXPECT_EQ(MsgBox(QStringLiteral("x"), mb::YesNo), mb::Yes);
    EXPECT_EQ(MsgBox(QStringLiteral("x"), mb::RetryCancel), mb::Retry);
    // Puts back the service that setMessageService returned, so later tests see it.
    Platform::setMessageService(previous);
}

TEST(Messages, ApplicationTitle)
{
    const QString previous = Platform::applicationTitle();
    Platform::setApplicationTitle(QStringLiteral("SPT Pajak Pertambahan Nilai KOVA QEL"));
    EXPECT_EQ(Platform::applicationTitle(), QStringLiteral("SPT Pajak Pertambahan Nilai KOVA QEL"));
    // Restored so that later tests see the title they started with.
    Platform::setApplicationTitle(previous);

    // The on-screen service is one of the services (it is not shown here: a box would wait for a user).
    std::shared_ptr<Platform::MessageService> gui = std::make_shared<Platform::GuiMessageService>();
    EXPECT_TRUE(gui);
}

}  // namespace
