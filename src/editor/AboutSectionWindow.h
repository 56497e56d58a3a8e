#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace brlg
{

// The about box's own desktop window, opened from the main menu; the editor
// owns at most one and destroys it on its close button.
// Stand-in: an empty window with the close action; its content comes later.
// Message thread only.
class AboutSectionWindow : public juce::DocumentWindow
{
public:
    AboutSectionWindow()
        : juce::DocumentWindow ("About Quillmarrow", juce::Colours::black, juce::DocumentWindow::closeButton, true)
    {
        setResizable (false, false);
    }

    // called by the close button; the opener sets it
    std::function<void()> onClose;

    void closeButtonPressed() override
    {
        if (onClose)
            onClose();
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutSectionWindow)
};

} // namespace brlg
