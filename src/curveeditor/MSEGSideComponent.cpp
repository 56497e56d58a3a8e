/*
 * Builds the side bar of one curve and keeps it in step with that curve's parameters. The
 * constructor attaches the rate, beat and scale knobs and the random button to the curve's
 * parameters, and fills the time-mode choice. It also points each knob's live arc at the curve
 * runtime's display values and forwards the rate and beat knobs' events to the panel. Each change
 * of the time-mode choice, including one that updateFromState brings about, runs timeModeChanged:
 * it stores the code first and then swaps the rate knob for the beat knob. resized takes every
 * position from the editor's layout table.
 */
#include "MSEGSideComponent.h"
#include "editor/QuillmarrowEditor.h"
#include "engine/EngineCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "ui/controls/SettingChoices.h"
#include <cmath>

namespace brlg
{

namespace
{
// the curve panel's choices draw their text a little smaller than the default
constexpr float choiceTextHeight = 0.5555556f;
constexpr float scaleLabelTextHeight = 0.6666667f;
// one guide per beat value
constexpr int beatGuides = 16;
} // namespace

juce::String getBeatDivisionName (double value)
{
    // beat value v = 1 .. 16, from the longest to the shortest
    static const char* const names[] = { "64/4", "32/4", "16/4", "12/4", "8/4", "6/4", "4/4", "3/4",
                                         "2/4",  "3/8",  "1/4",  "3/16", "1/8", "3/32", "1/16", "1/32" };
    // Searches from 16 down and returns the first whole value within 0.1, so 3.05 gives names[2],
    // "16/4"; 0.5 or 16.2 match nothing.
    for (int v = 16; v >= 1; --v)
        if (std::abs (value - v) < 0.1)
            return names[v - 1];
    return {};
}

// The rate and beat knobs are built with the same destination, so whichever of them shows drives
// the same modulation target.
MSEGSideComponent::MSEGSideComponent (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s, std::string n,
                                      juce::Component* panel, int scaleDestination, int rateDestination)
    : CurtainComponent (e, s),
      rateKnob (rateDestination, e, true),
      beatKnob (rateDestination, e, true),
      scaleKnob (scaleDestination, e, true),
      timeModeChoice (e.getLayout(), s, {}),
      randomButton (e.getLayout(), "button_random_on_up", "button_random_on_down", "button_random_off_up",
                    "button_random_off_down"),
      number (std::move (n)),
      timeMode (s, juce::Identifier (ids::curve (juce::String (number), "_timemode")), timeModeChoice)
{
    addAndMakeVisible (rateKnob);
    // Added hidden: showRateOrBeat decides which of the rate and beat knobs shows, and both share
    // one place.
    addChildComponent (beatKnob);
    addAndMakeVisible (scaleKnob);
    addAndMakeVisible (scaleLabel);
    addAndMakeVisible (timeModeChoice);
    addAndMakeVisible (randomButton);
    randomButton.setClickingTogglesState (true);

    // The curve number, e.g. "1", prefixes each parameter id that ids::curve forms with a suffix
    // such as "_rate".
    const auto curve = juce::String (number);
    rateAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (s, ids::curve (curve, "_rate"), rateKnob);
    beatAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (s, ids::curve (curve, "_beat"), beatKnob);
    scaleAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (s, ids::curve (curve, "_scale"), scaleKnob);
    randomAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (s, ids::curve (curve, "_rand"), randomButton);

    // The rate and beat bubbles are drawn within the panel, the scale bubble within this bar.
    rateKnob.setPopupDisplay (panel, 3, " Hz");
    beatKnob.setPopupDisplay (panel, [] (double v) { return getBeatDivisionName (v); });
    scaleKnob.setPopupDisplay (this, 2, " x");
    beatKnob.setNumGuides (beatGuides);
    scaleLabel.setTextHeightFactor (scaleLabelTextHeight);

    timeModeChoice.setWrapAround();
    for (const auto& item : timeModeItems)
        timeModeChoice.addItem (item.text, item.id);
    timeModeChoice.linkLastItem();
    timeModeChoice.onChange = [this] { timeModeChanged(); };
    timeModeChoice.setTextHeightFactor (choiceTextHeight);

    // All three knobs are registered with the editor as modulation destinations.
    e.registerModulatableKnob (&scaleKnob);
    e.registerModulatableKnob (&rateKnob);
    e.registerModulatableKnob (&beatKnob);

    // what the curve's runtime uses after modulation, written by the audio thread
    const int index = curve.getIntValue() - 1;
    auto& processor = e.getProcessor();
    // A number that is not a valid index leaves the knobs without pointers: a non-numeric string
    // reads as 0, which gives index -1.
    if (index >= 0 && index < (int) std::size (processor.curveEngines))
    {
        const auto& runtime = processor.curveEngines[index];
        // Each knob gets two display values, read by the message thread while the audio thread
        // writes them.
        scaleKnob.setModulatedValuePointers (&runtime.getScaleDisplayValue (0), &runtime.getScaleDisplayValue (1));
        rateKnob.setModulatedValuePointers (&runtime.getHzDisplayValue (0), &runtime.getHzDisplayValue (1));
        beatKnob.setModulatedValuePointers (&runtime.getBeatDisplayValue (0), &runtime.getBeatDisplayValue (1));
    }

    for (auto* knob : { &rateKnob, &beatKnob })
    {
        // every report, also one that finds the flag as it was: the panel
        // checks its warning again and shows the bubble while it applies
        knob->onModulationChanged = [this]
        {
            // Checked on every call, because the panel may set or clear the callback after
            // construction.
            if (onKnobModulationChanged)
                onKnobModulationChanged();
        };
        knob->onMouseExit = [this]
        {
            if (onKnobMouseExit)
                onKnobMouseExit();
        };
    }

    // The bar's own curtain is never lowered by the edit mode; the panel's
    // curtain lies behind the whole bar.
    curtain.toFront (false);
    // The curtain is raised first, then each of these controls in front of it; the random button
    // is not in the list, so it stays beneath the curtain.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &rateKnob, &beatKnob, &timeModeChoice, &scaleKnob, &scaleLabel })
        c->toFront (false);
}

// timeMode is destroyed before the choice, so a change reported during teardown must not reach
// timeModeChanged.
MSEGSideComponent::~MSEGSideComponent()
{
    timeModeChoice.onChange = nullptr;
}

void MSEGSideComponent::timeModeChanged()
{
    // The selection is stored before it is read back, so getStored sees the new code.
    timeMode.storeSelection();
    // The knob that shows follows the stored code, as the curve's runtime
    // does: a code the choice does not list (2/3 beat) runs beat-synced.
    showRateOrBeat (timeMode.getStored() == TimeMode::hertz);
}

// Both knobs are refreshed after the swap, the hidden one as well, so each is current whenever it
// shows next.
void MSEGSideComponent::showRateOrBeat (bool hz)
{
    rateKnob.setVisible (hz);
    beatKnob.setVisible (! hz);
    rateKnob.updateModulated();
    beatKnob.updateModulated();
}

void MSEGSideComponent::updateModulated()
{
    for (auto* knob : { &rateKnob, &beatKnob, &scaleKnob })
        knob->updateModulated();
}

// Works on the state given to the constructor through timeMode; the argument is not read.
void MSEGSideComponent::updateFromState (juce::AudioProcessorValueTreeState&)
{
    timeMode.showStored();
}

void MSEGSideComponent::resized()
{
    // Each knob loads its strip image before it is given its bounds.
    for (auto* knob : { &rateKnob, &beatKnob, &scaleKnob })
        knob->loadStripImage();

    const auto& layout = editor.getLayout();
    // Layout bounds are in editor coordinates and are converted into this bar's coordinates.
    const auto place = [this] (juce::Rectangle<int> r) { return getLocalArea (&editor, r); };
    timeModeChoice.setBounds (place (layout.getBounds ("Beat")));
    randomButton.setBounds (place (layout.getBounds ("RandomButton")));
    scaleLabel.setBounds (place (layout.getRoundedBounds ("MsegScaleLabel")));
    scaleKnob.setBounds (place (layout.getRoundedBounds ("MsegScale", true)));
    rateKnob.setBounds (place (layout.getRoundedBounds ("MsegRate", true)));
    // The beat knob copies the rate knob's bounds, so the swap keeps the knob in the same place.
    beatKnob.setBounds (rateKnob.getBounds());
    curtain.setBounds (getLocalBounds());
}

void MSEGSideComponent::updateColours()
{
    // The random button is left out; it is built from images.
    CurtainComponent::updateColours();
    rateKnob.updateColours();
    beatKnob.updateColours();
    timeModeChoice.updateColours();
    scaleKnob.updateColours();
    scaleLabel.updateColours();
}

} // namespace brlg
