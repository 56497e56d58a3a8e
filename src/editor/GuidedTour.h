#pragma once

#include "ui/controls/TextButton.h"
#include "ui/theme/ColorThemeComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace brlg
{

class QuillmarrowEditor;

// The guided tour: six full-editor slides that explain the interface, laid
// over the whole editor, with NEXT and SKIP TUTORIAL (FINISH TUTORIAL on the
// last slide) where the top bar's strip lies. The editor shows it until the
// user has once skipped or finished it, and the main menu shows it again from
// the first slide. There is no way back to an earlier slide. Message thread
// only.
class GuidedTour : public juce::Component, public ColorThemeComponent
{
public:
    explicit GuidedTour (QuillmarrowEditor* editor);
    ~GuidedTour() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void updateColours() override;

    // back to the first slide with NEXT and SKIP TUTORIAL
    void reset();
    // one slide on; past the last one the tour finishes
    void nextStep();
    // hides the tour (back on the first slide) and marks it as taken; the
    // settings are written only when that changes them
    void finish();
    // the picture of the current step while the tour is shown; a step outside
    // the six keeps the old one. A hidden tour holds no picture.
    void loadSlideImage();

    static constexpr int slideCount = 6;
    int getStep() const { return step; }
    const juce::Image& getSlide() const { return slide; }
    juce::Button& getNextButton() { return nextButton; }
    juce::Button& getSkipButton() { return skipButton; }
    juce::Button& getFinishButton() { return finishButton; }

private:
    void showButtonsForStep();

    QuillmarrowEditor* editor;
    TextButton nextButton { "NEXT" };
    TextButton skipButton { "SKIP TUTORIAL" };
    TextButton finishButton { "FINISH TUTORIAL" };
    int step = 0;
    juce::Image slide;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuidedTour)
};

} // namespace brlg
