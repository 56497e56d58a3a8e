/*
 * Builds and runs the panel for one modulation curve. The constructor binds the smoothing slider
 * to its parameter and fills the run-mode and polarity choices. It stacks the curtain, side bar
 * and warning bubble and hooks the callbacks of the children. Choice changes store their codes
 * through the two MiscChoice members, then either re-check the sync warning or switch the curve
 * editor's bipolar view. The warning depends on two things: the stored run mode, and whether the
 * modulation matrix has the rate destination connected. resized places every child from the
 * editor's layout, converted into this panel's coordinates.
 */
#include "MSEGComponent.h"
#include "editor/QuillmarrowEditor.h"
#include "engine/EngineCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "ui/controls/SettingChoices.h"

namespace brlg
{

namespace
{
// text heights of the choices and captions, as fractions of their own height
constexpr float choiceTextHeight = 0.5555556f;
// Caption text heights as fractions of each label's own height, given per caption.
constexpr float runModeLabelHeight = 0.625f, polarityLabelHeight = 0.625f, smoothLabelHeight = 0.5555556f,
                gridLabelHeight = 0.5555556f, stereoLabelHeight = 0.58823526f;

// Builds the state key for one of this curve's stored codes from the curve number and a suffix
// such as "_run".
juce::Identifier key (const juce::String& number, const char* suffix) { return juce::Identifier (ids::curve (number, suffix)); }
} // namespace

// runMode and polarity read the member number, which is declared before them and so is already
// set. brushKey is declared first, so it uses the parameter n instead.
MSEGComponent::MSEGComponent (QuillmarrowAudioProcessor& p, QuillmarrowEditor& e,
                              juce::AudioProcessorValueTreeState& s, std::string n, MSEGCurveModel& curve,
                              juce::OpenGLContext& context, int scaleDestination, int rateDest)
    : CurtainComponent (e, s),
      brushKey (key (juce::String (n), "_brush")),
      modulationMatrix (&p.modulationMatrix),
      topBar (e, s, n),
      curveEditor (p, e, s, curve, context, n),
      sideBar (e, s, n, this, scaleDestination, rateDest),
      smoothControl (e.getLayout(), {}, "%"),
      runModeChoice (e.getLayout(), s, {}),
      polarityChoice (e.getLayout(), s, {}),
      gridControl (e.getLayout(), s, ids::curve (juce::String (n), "_grid").toStdString()),
      rateDestination (rateDest),
      number (n),
      runMode (s, key (number, "_run"), runModeChoice),
      polarity (s, key (number, "_bi"), polarityChoice)
{
    // The number is 1-based, so "1" gives index 0. Text that is not a number gives 0 and index -1,
    // and an index past curveEngines does the same: the curve editor then gets no runtime and
    // shows no playheads.
    const int index = number.getIntValue() - 1;
    if (index >= 0 && index < (int) std::size (p.curveEngines))
        curveEditor.setRuntimeDisplay (&p.curveEngines[index]);

    // smoothAttachment is declared after smoothControl, so it is destroyed before the slider it is
    // attached to.
    smoothAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (s, ids::curve (number, "_smooth"), smoothControl);

    polarityChoice.setWrapAround();
    for (const auto& item : polarityItems)
        polarityChoice.addItem (item.text, item.id);
    polarityChoice.linkLastItem();
    polarityChoice.setTextHeightFactor (choiceTextHeight);
    // Each change goes through polarityChanged, which stores the code before the view reads it.
    polarityChoice.onChange = [this] { polarityChanged(); };

    runModeChoice.setWrapAround();
    for (const auto& item : runModeItems)
        runModeChoice.addItem (item.text, item.id);
    runModeChoice.linkLastItem();
    runModeChoice.setTextHeightFactor (choiceTextHeight);
    runModeChoice.onChange = [this] { runModeChanged(); };

    addAndMakeVisible (smoothControl);
    addAndMakeVisible (runModeChoice);
    addAndMakeVisible (polarityChoice);
    addAndMakeVisible (sideBar);
    addChildComponent (warningBubble);
    addAndMakeVisible (topBar);
    addAndMakeVisible (curveEditor);
    addAndMakeVisible (gridControl);
    for (auto* label : { &runModeLabel, &polarityLabel, &smoothLabel, &gridLabel, &stereoLabel })
        addAndMakeVisible (label);

    runModeLabel.setTextHeightFactor (runModeLabelHeight);
    polarityLabel.setTextHeightFactor (polarityLabelHeight);
    smoothLabel.setTextHeightFactor (smoothLabelHeight);
    gridLabel.setTextHeightFactor (gridLabelHeight);
    stereoLabel.setTextHeightFactor (stereoLabelHeight);
    // Brush picks in the top bar go to the curve editor and are stored, through setBrushMode.
    topBar.onBrushChanged = [this] (int code) { setBrushMode (code); };

    // In modulation-edit mode the curtain dims the bars, the editor, the
    // choices and the captions; the side bar's knobs and the bubble stay in
    // front of it and usable.
    curtain.toFront (false);
    sideBar.toFront (false);
    warningBubble.toFront (false);

    setCurtainText (hintText);

    // A knob gaining or losing a modulation can change the warning, so it is re-checked and the
    // bubble shows at once.
    sideBar.onKnobModulationChanged = [this] { checkSyncWarning (true); };
    sideBar.onKnobMouseExit = [this] { warningBubble.setVisible (false); };
    // Grid changes only ask the curve editor for a new frame; the editor itself compares the grid
    // counts it built with.
    gridControl.onChange = [this] { curveEditor.markDirty(); };
}

MSEGComponent::~MSEGComponent()
{
    // no change message may reach a panel that is going
    runModeChoice.onChange = nullptr;
    polarityChoice.onChange = nullptr;
    gridControl.onChange = nullptr;
}

// The text is compared against four captions. Any other text, "STEREO" or not, gets the stereo
// caption.
TextLabel& MSEGComponent::getCaption (const std::string& text)
{
    for (auto* label : { &runModeLabel, &polarityLabel, &smoothLabel, &gridLabel })
        if (label->getText() == text)
            return *label;
    return stereoLabel;
}

void MSEGComponent::setBrushMode (int code)
{
    curveEditor.setBrushMode (code);
    // The code is written under this curve's brush key, so updateFromState can show it again.
    writeMiscCode (state, brushKey, code);
}

void MSEGComponent::runModeChanged()
{
    // Stored first, because checkSyncWarning reads the stored run mode rather than the choice.
    runMode.storeSelection();
    checkSyncWarning (true);
}

void MSEGComponent::polarityChanged()
{
    polarity.storeSelection();
    // the view follows the stored code, as the runtime does: only 1 is bipolar
    curveEditor.setBipolar (polarity.getStored() == Polarity::bipolar);
}

void MSEGComponent::checkSyncWarning (bool showBubbleNow)
{
    // Run mode syncToTrack with the rate destination connected gives true. If either is false, the
    // result is false, and setSyncWarning then hides the bubble.
    const bool warn = runMode.getStored() == RunMode::syncToTrack
                      && modulationMatrix->isDestinationConnected (rateDestination);
    setSyncWarning (warn);
    // The bubble is only ever shown here; hiding it is left to setSyncWarning and the hover
    // callbacks.
    if (showBubbleNow && warn)
        warningBubble.setVisible (true);
}

void MSEGComponent::setSyncWarning (bool on)
{
    syncWarning = on;
    runModeLabel.setWarning (on);
    runModeLabel.repaint();
    runModeChoice.setWarning (on);

    if (on)
    {
        // While the warning is on, hovering over the run-mode choice shows the bubble and leaving
        // it hides the bubble.
        runModeChoice.onMouseEnter = [this] { warningBubble.setVisible (true); };
        runModeChoice.onMouseExit = [this] { warningBubble.setVisible (false); };
    }
    else
    {
        // Empty callbacks replace the hover ones, so hovering does nothing once the warning is
        // off.
        runModeChoice.onMouseEnter = [] {};
        runModeChoice.onMouseExit = [] {};
        warningBubble.setVisible (false);
    }
}

void MSEGComponent::updateFromState (juce::AudioProcessorValueTreeState& s)
{
    // the brush is shown and given to the curve editor at once; what was
    // read is not written back
    topBar.selectBrush (readMiscCode (s, brushKey));

    runMode.showStored();
    polarity.showStored();

    curveEditor.layoutPhaseMarkers();
    curveEditor.markDirty();

    sideBar.updateFromState (s);
    // false, so loading a state marks the warning but does not pop up the bubble.
    checkSyncWarning (false);
}

void MSEGComponent::showModulatable()
{
    sideBar.updateModulated();
    setVisible (true);
}

void MSEGComponent::hideCurtain()
{
    // The base class lowers only this panel's curtain; the bars have curtains of their own.
    CurtainComponent::hideCurtain();
    topBar.hideCurtain();
    sideBar.hideCurtain();
}

void MSEGComponent::resized()
{
    curtain.setBounds (getLocalBounds());
    const auto& layout = editor.getLayout();
    // Layout rectangles are in the editor's coordinates. place converts them into this panel's,
    // and placeRounded first rounds float bounds to the nearest whole edges.
    const auto place = [this] (juce::Rectangle<int> r) { return getLocalArea (&editor, r); };
    const auto placeRounded = [&] (const char* name) { return place (layout.getBoundsFloat (name).toNearestIntEdges()); };

    curveEditor.setBounds (placeRounded ("MsegEditor"));
    topBar.setBounds (place (layout.getBounds ("MsegTopBar")));
    sideBar.setBounds (place (layout.getBounds ("MsegSideBar")));
    runModeChoice.setBounds (place (layout.getBounds ("RunMode")));
    polarityChoice.setBounds (place (layout.getBounds ("Polarity")));
    smoothControl.setBounds (place (layout.getBounds ("Smooth")));
    gridControl.setBounds (place (layout.getBounds ("Grid")));
    runModeLabel.setBounds (placeRounded ("RunModeLabel"));
    polarityLabel.setBounds (placeRounded ("PolarityLabel"));
    smoothLabel.setBounds (place (layout.getBounds ("SmoothLabel")));
    gridLabel.setBounds (place (layout.getBounds ("GridLabel")));
    stereoLabel.setBounds (placeRounded ("StereoLabel"));
    warningBubble.setBounds (place (layout.getBounds ("WarningTooltip")));
}

void MSEGComponent::updateColours()
{
    CurtainComponent::updateColours();
    topBar.updateColours();
    curveEditor.updateColours();
    smoothControl.updateColours();
    runModeChoice.updateColours();
    polarityChoice.updateColours();
    sideBar.updateColours();
    warningBubble.updateColours();
    // The grid control is refreshed through its own updateColoursNow.
    gridControl.updateColoursNow();
    for (auto* label : { &runModeLabel, &polarityLabel, &smoothLabel, &gridLabel, &stereoLabel })
        label->updateColours();
}

} // namespace brlg
