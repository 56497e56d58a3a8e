#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace brlg
{

// The message boxes the user must answer or acknowledge (unsupported preset
// version, overwrite and delete questions) and every popup menu the editor
// opens. The plug-in runs without modal loops, so every box and menu is
// asynchronous: a call returns at once and a question or a menu answers
// through its callback on the message thread. Any thread may call;
// the box itself is always shown on the message thread. Tests put their own
// implementation in place to read the exact texts and to answer questions.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A warning with a single button.
    virtual void showWarning (const juce::String& title, const juce::String& text, const juce::String& button) = 0;

    // A warning that asks: onAnswer (true) when the user picks the first
    // button (OK, Yes), false for the second one or when the box is closed
    // unanswered. Without a screen to show it on the answer is false.
    virtual void askQuestion (const juce::String& title, const juce::String& text,
                              const juce::String& yesButton, const juce::String& noButton,
                              std::function<void (bool)> onAnswer) = 0;

    // A popup menu: onResult (id) with the chosen item's id, or 0 when the
    // menu was dismissed. Message thread only. The options carry the
    // look-and-feel, the target component and the minimum width.
    virtual void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                           std::function<void (int)> onResult) = 0;

    // The implementation in use: the one put in place by setInstance, or the
    // framework's alert windows.
    static Dialogs& getInstance();

    // Puts a replacement in place (null goes back to the alert windows). The
    // caller keeps it alive until it is taken out again.
    static void setInstance (Dialogs* replacement);
};

} // namespace brlg
