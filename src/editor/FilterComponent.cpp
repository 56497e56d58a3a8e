#include "FilterComponent.h"
#include "QuillmarrowEditor.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "ui/controls/FilterTypeMenu.h"

namespace brlg
{

namespace
{
int destination (bool first, int slot1, int slot2) { return first ? slot1 : slot2; }

std::string powerImage (const char* look, const std::string& number) { return "button_power_" + std::string (look) + "_" + number; }

bool isComb (int code) { return code == FilterType::combPlus || code == FilterType::combMinus; }
} // namespace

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
      panKnob (destination (first, ModDest::filter1Pan, ModDest::filter2Pan), e, false),
      typeMenu (e.getLayout(), s),
      powerButton (e.getLayout(), powerImage ("on_up", slotNumber), powerImage ("on_down", slotNumber),
                   powerImage ("off_up", slotNumber), powerImage ("off_down", slotNumber))
{
    powerButton.setHoverImage (powerImage ("hover", slotNumber));

    addFilterTypeItems (typeMenu);
    // the closed menu's text is smaller than the control's default
    typeMenu.setTextHeightFactor (5.0f / 9.0f);
    typeMenu.onChange = [this] { storeFilterType(); };

    for (auto* knob : { &frequencyA, &resonanceA, &frequencyB, &resonanceB, &formantKnob, &driveKnob, &volumeKnob, &panKnob })
        addAndMakeVisible (knob);
    for (auto* label : { &freqLabel, &formantLabel, &resLabel, &driveLabel, &gainLabel, &panLabel })
        addAndMakeVisible (label);
    addAndMakeVisible (typeMenu);
    addAndMakeVisible (powerButton);

    // five marks for the five vowels
    formantKnob.setNumGuides (5);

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

    // what the slot's modules actually use, after modulation and clamping,
    // written by the audio thread
    auto& processor = e.getProcessor();
    const int slot = first ? 0 : 1;
    const auto& va = processor.vaFilters[slot];
    const auto& comb = processor.combFilters[slot];
    const auto& formant = processor.formantFilters[slot];
    const auto& output = processor.outputStages[slot];
    frequencyA.setModulatedValuePointers (&va.getDisplayCutoff (0), &va.getDisplayCutoff (1));
    resonanceA.setModulatedValuePointers (&va.getDisplayResonance (0), &va.getDisplayResonance (1));
    frequencyB.setModulatedValuePointers (&comb.getDisplayCutoff (0), &comb.getDisplayCutoff (1));
    resonanceB.setModulatedValuePointers (&comb.getDisplayFeedback (0), &comb.getDisplayFeedback (1));
    formantKnob.setModulatedValuePointers (&formant.getDisplayPosition (0), &formant.getDisplayPosition (1));
    driveKnob.setModulatedValuePointers (&output.getDisplayDrive (0), &output.getDisplayDrive (1));
    volumeKnob.setModulatedValuePointers (&output.getDisplayVolumeDb (0), &output.getDisplayVolumeDb (1));
    panKnob.setModulatedValuePointers (&output.getDisplayPan(), &output.getDisplayPan());

    // Every change of the button's state, the attachment's included. The
    // attachment has already set the initial state, so the owner dims the
    // panel once after building it.
    powerButton.setClickingTogglesState (true);
    powerButton.onStateChange = [this] { setDimmed (! powerButton.getToggleState()); };

    // the knobs and their captions stay usable in front of the curtain; type
    // menu and power switch dim behind it
    curtain.toFront (false);
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &frequencyA, &resonanceA, &frequencyB, &resonanceB, &freqLabel, &resLabel, &formantKnob, &formantLabel,
             &driveKnob, &driveLabel, &volumeKnob, &panKnob, &gainLabel, &panLabel })
        c->toFront (false);

    for (auto* knob : { &frequencyA, &frequencyB })
        knob->setPopupDisplay (&e, 1, " Hz");
    for (auto* knob : { &resonanceA, &resonanceB, &driveKnob, &panKnob })
        knob->setPopupDisplay (&e, 2, "");
    volumeKnob.setPopupDisplay (&e, [] (double v) { return gainText (v); });
    formantKnob.setPopupDisplay (&e, [] (double v) { return vowelText (v); });

    // the controls of the initial type; the editor's refresh shows the stored one
    setFilterType (filterType);
}

FilterComponent::~FilterComponent() = default;

juce::String FilterComponent::gainText (double decibels)
{
    // compared as the parameter stores it: -54.9 as a float lies a little
    // below -54.9 as a double
    if ((float) decibels < silenceDb)
        return "-inf dB";
    return juce::String (decibels, 2) + " dB";
}

juce::String FilterComponent::vowelText (double position)
{
    // four steps between each pair of neighbouring vowels, A I O E U, and the
    // position rounded to the nearest step
    static const char* const steps[] = { "---A---", "--A---I", "-A---I-", "A---I--", "---I---", "--I---O",
                                         "-I---O-", "I---O--", "---O---", "--O---E", "-O---E-", "O---E--",
                                         "---E---", "--E---U", "-E---U-", "E---U--", "---U---" };
    const auto k = (long long) (position * 4.0 * 4.0 + 0.5);
    return k >= 1 && k <= 16 ? steps[k] : steps[0];
}

TextLabel& FilterComponent::getLabel (const std::string& text)
{
    for (auto* label : { &freqLabel, &formantLabel, &resLabel, &driveLabel, &gainLabel })
        if (label->getText() == text)
            return *label;
    return panLabel;
}

void FilterComponent::setFilterType (int code)
{
    filterType = code;
    const bool formant = code == FilterType::formant;
    const bool comb = isComb (code);

    frequencyA.setVisible (! formant && ! comb);
    resonanceA.setVisible (! formant && ! comb);
    frequencyB.setVisible (comb);
    resonanceB.setVisible (comb);
    freqLabel.setVisible (! formant);
    resLabel.setVisible (! formant);
    formantKnob.setVisible (formant);
    formantLabel.setVisible (formant);

    for (auto* knob : { &frequencyA, &frequencyB, &resonanceA, &resonanceB })
        knob->updateModulated();
    repaint();
}

void FilterComponent::setDimmed (bool shouldBeDimmed)
{
    dimmed = shouldBeDimmed;
    for (auto* knob : { &frequencyA, &frequencyB, &driveKnob, &formantKnob, &resonanceA, &resonanceB })
        knob->setDimmed (dimmed);
    typeMenu.setDimmed (dimmed);
    for (auto* label : { &freqLabel, &driveLabel, &formantLabel, &resLabel })
        label->setDimmed (dimmed);
    repaint();
}

void FilterComponent::storeFilterType()
{
    // 0: no item is selected, as for a stored code the menu does not list;
    // that code stays as it is
    const int code = typeMenu.getSelectedId();
    if (code == 0)
        return;

    auto filters = state.state.getChildWithName (ids::filterChild);
    const juce::Identifier key (typeKey);
    if (filters.isValid() && filters.getProperty (key) != juce::var (code))
    {
        // the processor's listener switches the slot's module at once; the
        // modules of the new type start from silence, not from whatever they
        // held when the slot last used them
        filters.setProperty (key, code, nullptr);
        editor.getProcessor().resetFilter (firstSlot ? 0 : 1);
    }
    setFilterType (code);
}

void FilterComponent::refreshFromState (juce::AudioProcessorValueTreeState& s)
{
    const auto code = (int) s.state.getChildWithName (ids::filterChild).getProperty (juce::Identifier (typeKey));
    // Without a change message: the choice is the stored value already, and a
    // message still queued when a later load changes the state would write
    // this one back over it.
    typeMenu.setSelectedId (code, juce::dontSendNotification);
    setFilterType (code);
}

void FilterComponent::resized()
{
    curtain.setBounds (getLocalBounds());
    const auto& layout = editor.getLayout();

    for (auto* knob : { &frequencyA, &frequencyB, &resonanceA, &resonanceB, &driveKnob, &formantKnob, &volumeKnob, &panKnob })
        knob->loadStripImage();

    // these elements are in panel coordinates and serve both panels
    typeMenu.setBounds (layout.getBoundsFloat ("FilterType").toNearestIntEdges());

    frequencyA.setBounds (layout.getBounds ("FilterFreq", true));
    frequencyB.setBounds (frequencyA.getBounds());
    resonanceA.setBounds (layout.getBounds ("FilterRes", true));
    resonanceB.setBounds (resonanceA.getBounds());
    driveKnob.setBounds (layout.getBounds ("FilterDrive", true));
    formantKnob.setBounds (layout.getBounds ("FilterFormant", true));
    volumeKnob.setBounds (layout.getBounds ("FilterVol", true));
    panKnob.setBounds (layout.getBounds ("FilterPan", true));

    freqLabel.setBounds (layout.getBounds ("FilterFreqLabel"));
    resLabel.setBounds (layout.getBounds ("FilterResLabel"));
    driveLabel.setBounds (layout.getBounds ("FilterDriveLabel"));
    formantLabel.setBounds (layout.getBounds ("FilterFormantLabel"));
    gainLabel.setBounds (layout.getBounds ("FilterVolLabel"));
    panLabel.setBounds (layout.getBounds ("FilterPanLabel"));

    // the power buttons' elements are in editor coordinates
    powerButton.setBounds (getLocalArea (&editor, layout.getBounds ("button_power_on_" + slotNumber)));

    formantOverlay = layout.getScaledImage ("formant_overlay");
    formantOverlayPosition = layout.getBounds ("FormantOverlay").getTopLeft();
}

void FilterComponent::paint (juce::Graphics& g)
{
    // behind the formant knob, whose vowel scale it shows
    if (filterType == FilterType::formant && formantOverlay.isValid())
    {
        g.setOpacity (1.0f);
        g.drawImageAt (formantOverlay, formantOverlayPosition.x, formantOverlayPosition.y);
    }
}

void FilterComponent::updateColours()
{
    CurtainComponent::updateColours();
    for (auto* knob : { &frequencyA, &resonanceA, &frequencyB, &resonanceB, &formantKnob, &driveKnob, &volumeKnob, &panKnob })
        knob->updateColours();
    typeMenu.updateColours();
    for (auto* label : { &freqLabel, &formantLabel, &resLabel, &driveLabel, &gainLabel, &panLabel })
        label->updateColours();
}

} // namespace brlg
