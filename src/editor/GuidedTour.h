#pragma once

#include "ui/theme/ColorThemeComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace brlg
{

class QuillmarrowEditor;

// The guided tour: six slides over the whole editor with next, skip and
// finish buttons. It shows at the first opening (until the tour is taken)
// and from the main menu.
// Stand-in: a dark cover with one button that finishes the tour; the slides
// come later. Message thread only.
class GuidedTour : public juce::Component, public ColorThemeComponent
{
public:
    explicit GuidedTour (QuillmarrowEditor* editor);
    ~GuidedTour() override = default;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;

    // back to the first slide
    void reset() {}
    // marks the tour as taken and hides it
    void finish();

private:
    QuillmarrowEditor* editor;
    juce::TextButton skipButton { "Skip Tutorial" };
    juce::Colour background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuidedTour)
};

} // namespace brlg
