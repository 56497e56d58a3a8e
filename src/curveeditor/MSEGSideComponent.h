#pragma once

#include "MiscChoice.h"
#include "ModulatableKnob.h"
#include "editor/CurtainComponent.h"
#include "ui/controls/ImgButton.h"
#include "ui/controls/LeftRightDropdown.h"
#include "ui/controls/TextLabel.h"
#include <functional>
#include <memory>
#include <string>

namespace brlg
{

// The bar beside a curve editor: the rate knob (time mode "HZ") or the beat
// knob (any other time mode) in one place, the scale knob, the time-mode
// choice and the random button. Its knobs are modulation destinations and
// stay usable in modulation-edit mode, in front of the panel's curtain.
// Message thread only; the knobs' live arcs read display values the curve's
// runtime writes on the audio thread.
class MSEGSideComponent : public CurtainComponent
{
public:
    // panel: the curve panel, inside which the rate and beat knobs show their
    // value bubbles
    MSEGSideComponent (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state, std::string number,
                       juce::Component* panel, int scaleDestination, int rateDestination);
    ~MSEGSideComponent() override;

    // called whenever the rate or the beat knob sets its modulated flag, also
    // when a refresh or a tab selection finds it as it was; empty until the
    // panel sets it
    std::function<void()> onKnobModulationChanged;
    // called when the mouse leaves the rate or the beat knob; empty until the panel sets it
    std::function<void()> onKnobMouseExit;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void updateColours() override;

    // change callback of the time-mode choice: stores the code, then shows
    // the rate knob for "HZ" and the beat knob otherwise
    void timeModeChanged();
    void showRateOrBeat (bool hz);
    void updateModulated();
    // selects the stored time mode; the change callback follows when it changed
    void updateFromState (juce::AudioProcessorValueTreeState& state);

    ModulatableKnob& getRateKnob() { return rateKnob; }
    ModulatableKnob& getBeatKnob() { return beatKnob; }
    ModulatableKnob& getScaleKnob() { return scaleKnob; }
    LeftRightDropdown& getTimeModeChoice() { return timeModeChoice; }
    ImgButton& getRandomButton() { return randomButton; }
    TextLabel& getScaleLabel() { return scaleLabel; }

private:
    ModulatableKnob rateKnob, beatKnob, scaleKnob;
    TextLabel scaleLabel { "SCALE" };
    LeftRightDropdown timeModeChoice;
    ImgButton randomButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> rateAttachment, beatAttachment,
        scaleAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> randomAttachment;
    std::string number;
    MiscChoice timeMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSEGSideComponent)
};

// The beat knob's value bubble: the note length of a beat value from 1
// ("64/4") to 16 ("1/32"), within 0.1 of a whole value; empty otherwise.
juce::String getBeatDivisionName (double value);

} // namespace brlg
