#include "Dialogs.h"
#include "QueuedWindowEvents.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>

namespace brlg
{

namespace
{
// Shows the framework's alert window on the message thread.
class AlertWindowDialogs final : public Dialogs
{
public:
    void showWarning (const juce::String& title, const juce::String& text, const juce::String& button) override
    {
        const auto options = juce::MessageBoxOptions()
                                 .withIconType (juce::MessageBoxIconType::WarningIcon)
                                 .withTitle (title)
                                 .withMessage (text)
                                 .withButton (button);
        show (options, nullptr);
    }

    void askQuestion (const juce::String& title, const juce::String& text,
                      const juce::String& yesButton, const juce::String& noButton,
                      std::function<void (bool)> onAnswer) override
    {
        const auto options = juce::MessageBoxOptions()
                                 .withIconType (juce::MessageBoxIconType::WarningIcon)
                                 .withTitle (title)
                                 .withMessage (text)
                                 .withButton (yesButton)
                                 .withButton (noButton);
        show (options, std::move (onAnswer));
    }

    void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                   std::function<void (int)> onResult) override
    {
        // the menu's items are copied into the window the framework opens
        juce::PopupMenu shown (menu);
        eventPump.windowOpened();
        shown.showMenuAsync (options, [this, onResult = std::move (onResult)] (int id)
        {
            eventPump.windowClosed();
            if (onResult)
                onResult (id);
        });
    }

private:
    // Delivers the window events that the boxes' and menus' own X calls may
    // leave queued (QueuedWindowEvents.h) while any of them is open, so a
    // close request or a click never waits for some later event.
    class EventPump : private juce::Timer
    {
    public:
        void windowOpened()
        {
            if (openWindows++ == 0)
                startTimerHz (60);
        }

        void windowClosed()
        {
            if (openWindows > 0 && --openWindows == 0)
                stopTimer();
        }

    private:
        void timerCallback() override { deliverQueuedWindowEvents(); }

        int openWindows = 0;
    };

    // message thread only; lives as long as the plug-in's code
    EventPump eventPump;

    void show (const juce::MessageBoxOptions& options, std::function<void (bool)> onAnswer)
    {
        auto showHere = [this, options, onAnswer = std::move (onAnswer)]
        {
            // A host may run the plug-in without any screen (render farms,
            // headless servers): there the box cannot appear and a question
            // takes the cautious answer.
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            {
                if (onAnswer)
                    onAnswer (false);
                return;
            }

            // With two buttons the alert window returns 1 for the first and 0
            // for the second (and for closing the box).
            eventPump.windowOpened();
            juce::AlertWindow::showAsync (options, [this, onAnswer] (int result)
            {
                eventPump.windowClosed();
                if (onAnswer)
                    onAnswer (result == 1);
            });
        };

        if (juce::MessageManager::existsAndIsCurrentThread())
            showHere();
        else
            juce::MessageManager::callAsync (std::move (showHere));
    }
};

std::atomic<Dialogs*>& replacementSlot()
{
    static std::atomic<Dialogs*> slot { nullptr };
    return slot;
}
} // namespace

Dialogs& Dialogs::getInstance()
{
    if (auto* replacement = replacementSlot().load (std::memory_order_acquire))
        return *replacement;

    static AlertWindowDialogs alertWindows;
    return alertWindows;
}

void Dialogs::setInstance (Dialogs* replacement)
{
    replacementSlot().store (replacement, std::memory_order_release);
}

} // namespace brlg
