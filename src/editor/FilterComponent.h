#pragma once

#include "CurtainComponent.h"
#include "curveeditor/ModulatableKnob.h"
#include "engine/EngineCodes.h"
#include "ui/controls/ColorThemeDropDown.h"
#include "ui/controls/ImgButton.h"
#include "ui/controls/TextLabel.h"

#include <memory>
#include <string>
#include <vector>

namespace brlg
{

// The panel of one filter slot: its type menu, frequency, resonance,
// formant, drive, gain and pan knobs and its power switch. The knobs are
// modulation destinations that draw the live values the slot's engine
// modules publish. Two knob pairs share the frequency and resonance
// parameters: the A pair shows the multimode filter's values, the B pair the
// comb filter's; the filter type decides which pair (or the formant knob)
// is shown. The knobs stay in front of the panel's curtain, so they remain
// usable in modulation-edit mode while the type menu and the power switch
// dim behind it. Message thread only.
class FilterComponent : public CurtainComponent
{
public:
    FilterComponent (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state, bool firstSlot);
    ~FilterComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;

    // The stored type into the menu and the controls shown; a code the menu
    // has no item for shows no selection and stays stored as it is.
    void refreshFromState (juce::AudioProcessorValueTreeState& state);
    // Shows the controls of the type and takes the frequency and resonance
    // knobs' modulated state afresh.
    void setFilterType (int code);
    // Dims everything but gain, pan and the power switch (the slot is off).
    void setDimmed (bool dimmed);
    // The type menu's choice: writes the slot's type into the state tree
    // when it changed, clears the slot's filter memories and shows the type.
    void storeFilterType();

    // Texts of the knobs' value bubbles. Gain: dB with two decimals, "-inf dB"
    // below the level the output stage treats as silence. Vowel: where the
    // formant position lies between the five vowels.
    static juce::String gainText (double decibels);
    static juce::String vowelText (double position);
    static constexpr float silenceDb = -54.9f;

    int getFilterType() const { return filterType; }
    bool isDimmed() const { return dimmed; }
    bool isPowerOn() const { return powerButton.getToggleState(); }

    // the controls, for the editor's tests
    ModulatableKnob& getFrequencyKnob (bool comb) { return comb ? frequencyB : frequencyA; }
    ModulatableKnob& getResonanceKnob (bool comb) { return comb ? resonanceB : resonanceA; }
    ModulatableKnob& getFormantKnob() { return formantKnob; }
    ModulatableKnob& getDriveKnob() { return driveKnob; }
    ModulatableKnob& getVolumeKnob() { return volumeKnob; }
    ModulatableKnob& getPanKnob() { return panKnob; }
    ColorThemeDropDown& getTypeMenu() { return typeMenu; }
    ImgButton& getPowerButton() { return powerButton; }
    // "FREQ", "FORMANT", "RES", "DRIVE", "GAIN" or "PAN"
    TextLabel& getLabel (const std::string& text);
    bool isFormantOverlayShown() const { return filterType == FilterType::formant && formantOverlay.isValid(); }
    juce::Rectangle<int> getFormantOverlayArea() const { return formantOverlay.getBounds() + formantOverlayPosition; }

private:
    int filterType;
    bool firstSlot;
    std::string typeKey;
    std::string slotNumber;
    ModulatableKnob frequencyA, resonanceA, frequencyB, resonanceB, formantKnob, driveKnob, volumeKnob, panKnob;
    // draws its own popup in its own menu look
    ColorThemeDropDown typeMenu;
    TextLabel freqLabel { "FREQ" }, formantLabel { "FORMANT" }, resLabel { "RES" }, driveLabel { "DRIVE" },
        gainLabel { "GAIN" }, panLabel { "PAN" };
    ImgButton powerButton;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    juce::Image formantOverlay;
    juce::Point<int> formantOverlayPosition;
    bool dimmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterComponent)
};

} // namespace brlg
