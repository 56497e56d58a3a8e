#include "FilterComponent.h"
#include "QuillmarrowEditor.h"
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"

namespace brlg
{

namespace
{
int destination (bool first, int slot1, int slot2) { return first ? slot1 : slot2; }
}

FilterComponent::FilterComponent (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s, bool first)
    : CurtainComponent (e, s),
      filterType (FilterType::lowPass24),
      firstSlot (first),
      typeKey ((first ? ids::fil1Type : ids::fil2Type).toString().toStdString()),
      slotNumber (first ? "1" : "2"),
      frequencyA (destination (first, ModDest::filter1Freq, ModDest::filter2Freq), e, true),
      resonanceA (destination (first, ModDest::filter1Res, ModDest::filter2Res), e, true),
      frequencyB (destination (first, ModDest::filter1Freq, ModDest::filter2Freq), e, true),
      resonanceB (destination (first, ModDest::filter1Res, ModDest::filter2Res), e, true),
      formantKnob (destination (first, ModDest::filter1Formant, ModDest::filter2Formant), e, true),
      driveKnob (destination (first, ModDest::filter1Drive, ModDest::filter2Drive), e, true),
      volumeKnob (destination (first, ModDest::filter1Vol, ModDest::filter2Vol), e, false),
      panKnob (destination (first, ModDest::filter1Pan, ModDest::filter2Pan), e, false)
{
    for (auto* knob : { &frequencyA, &resonanceA, &frequencyB, &resonanceB })
        addAndMakeVisible (knob);
    addChildComponent (formantKnob);
    for (auto* knob : { &driveKnob, &volumeKnob, &panKnob })
        addAndMakeVisible (knob);
    addAndMakeVisible (powerButton);

    for (auto* knob : { &frequencyA, &resonanceA, &frequencyB, &resonanceB, &formantKnob, &driveKnob, &volumeKnob, &panKnob })
        e.registerModulatableKnob (knob);

    const auto n = juce::String (slotNumber);
    const std::pair<ModulatableKnob*, const char*> bindings[] = {
        { &frequencyA, "_freq" }, { &resonanceA, "_res" }, { &frequencyB, "_freq" }, { &resonanceB, "_res" },
        { &formantKnob, "_formant" }, { &driveKnob, "_drive" }, { &volumeKnob, "_vol" }, { &panKnob, "_pan" },
    };
    for (const auto& [knob, suffix] : bindings)
        sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (s, ids::filter (n, suffix), *knob));
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (s, ids::filter (n, "_enabled"), powerButton);

    powerButton.setClickingTogglesState (true);
    powerButton.onStateChange = [this] { setDimmed (! powerButton.getToggleState()); };

    // the knobs stay usable in front of the curtain; type menu and power switch dim behind it
    curtain.toFront (false);
    for (auto* knob : { &frequencyA, &resonanceA, &frequencyB, &resonanceB, &formantKnob, &driveKnob, &volumeKnob, &panKnob })
        knob->toFront (false);

    setFilterType (filterType);
}

FilterComponent::~FilterComponent() = default;

void FilterComponent::setFilterType (int code)
{
    filterType = code;
    const bool formant = code == FilterType::formant;
    const bool comb = code == FilterType::combPlus || code == FilterType::combMinus;

    frequencyA.setVisible (! formant && ! comb);
    resonanceA.setVisible (! formant && ! comb);
    frequencyB.setVisible (comb);
    resonanceB.setVisible (comb);
    formantKnob.setVisible (formant);

    for (auto* knob : { &frequencyA, &frequencyB, &resonanceA, &resonanceB })
        knob->updateModulated();
    repaint();
}

void FilterComponent::setDimmed (bool shouldBeDimmed)
{
    dimmed = shouldBeDimmed;
    repaint();
}

void FilterComponent::refreshFromState (juce::AudioProcessorValueTreeState& s)
{
    const auto filters = s.state.getChildWithName (ids::filterChild);
    setFilterType ((int) filters.getProperty (juce::Identifier (typeKey), FilterType::lowPass24));
}

void FilterComponent::resized()
{
    curtain.setBounds (getLocalBounds());
    const auto& layout = editor.getLayout();

    // these elements are in panel coordinates and serve both panels
    frequencyA.setBounds (layout.getBounds ("FilterFreq", true));
    frequencyB.setBounds (frequencyA.getBounds());
    resonanceA.setBounds (layout.getBounds ("FilterRes", true));
    resonanceB.setBounds (resonanceA.getBounds());
    driveKnob.setBounds (layout.getBounds ("FilterDrive", true));
    formantKnob.setBounds (layout.getBounds ("FilterFormant", true));
    volumeKnob.setBounds (layout.getBounds ("FilterVol", true));
    panKnob.setBounds (layout.getBounds ("FilterPan", true));

    // the power buttons' elements are in editor coordinates
    powerButton.setBounds (getLocalArea (&editor, layout.getBounds ("button_power_on_" + slotNumber)));
}

void FilterComponent::updateColours()
{
    CurtainComponent::updateColours();
}

} // namespace brlg
