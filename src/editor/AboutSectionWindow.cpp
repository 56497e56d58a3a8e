/*
 * Builds the about box's black, fixed-size window with only a close button, and passes close
 * presses to the opener's onClose.
 */
#include "AboutSectionWindow.h"

namespace brlg
{

AboutSectionWindow::AboutSectionWindow (const juce::String& title)
    : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::closeButton, true)
{
    setResizable (false, false);
    setUsingNativeTitleBar (false);
}

AboutSectionWindow::~AboutSectionWindow() = default;

void AboutSectionWindow::closeButtonPressed()
{
    if (onClose)
        onClose();
}

} // namespace brlg
