#include "storage/Dialogs.h"
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <optional>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// A host may run the plug-in on a machine without a screen: an overwrite or
// delete question must then be answered "no", on the message thread, even
// when it was asked from another thread.
TEST (Dialogs, WithoutAScreenAQuestionIsAnsweredNoOnTheMessageThread)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        GTEST_SKIP() << "a screen is attached: the box would open on it";

    brlg::Dialogs::setInstance (nullptr);
    std::optional<bool> answer;
    bool onMessageThread = false;

    std::thread other ([&]
    {
        brlg::Dialogs::getInstance().askQuestion ("File already exists!", "Are you sure you want to overwrite it?",
                                                  "OK", "Cancel", [&] (bool yes)
        {
            answer = yes;
            onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        });
        brlg::Dialogs::getInstance().showWarning ("Unsupported Version!", "text", "Ok");
    });
    other.join();
    EXPECT_FALSE (answer.has_value());

    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
    ASSERT_TRUE (answer.has_value());
    EXPECT_FALSE (*answer);
    EXPECT_TRUE (onMessageThread);
}
} // namespace
