#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace brlg
{

// The about box's own desktop window, opened from the main menu: black,
// with a close button only, not resizable, not modal. The editor owns at
// most one and destroys it on its close button or when the editor goes.
// Message thread only.
class AboutSectionWindow : public juce::DocumentWindow
{
public:
    // on the desktop, hidden until the opener has sized and placed it
    explicit AboutSectionWindow (const juce::String& title);
    ~AboutSectionWindow() override;

    // called by the close button; the opener sets it
    std::function<void()> onClose;

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutSectionWindow)
};

} // namespace brlg
