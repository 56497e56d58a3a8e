#pragma once

#include "LineRenderer.h"
#include "MSEGGLEditor.h"
#include "MSEGSideComponent.h"
#include "MSEGTopBarComponent.h"
#include "MiscChoice.h"
#include "editor/CurtainComponent.h"
#include "editor/WarningTooltip.h"
#include "ui/controls/DropdownSlider.h"
#include "ui/controls/DualNumberSelector.h"
#include "ui/controls/LeftRightDropdown.h"
#include "ui/controls/TextLabel.h"
#include <juce_opengl/juce_opengl.h>
#include <memory>

namespace brlg
{

class MSEGCurveModel;
class ModulationMatrix;
class QuillmarrowAudioProcessor;

// The panel of one of the four modulation curves: the curve editor with the
// brush buttons above it, the side bar with rate or beat, scale, time mode
// and random, and below it run mode, polarity, smoothing, grid and their
// captions. The automatable settings are bound to their parameters; run
// mode, polarity, time mode and brush are codes in the state tree's child
// "misc", written only when the user changes them. The panel warns when the
// curve's rate is modulated while the curve runs in sync with the host.
//
// In modulation-edit mode its curtain dims everything but the side bar and
// the warning bubble, which lie in front of it; the curtain carries the
// hint "Drag a knob to start modulation!" until the first modulation.
//
// Message thread, except the three OpenGL calls, which the modulation
// section makes on the render thread and which touch only the curve editor.
class MSEGComponent : public CurtainComponent
{
public:
    MSEGComponent (QuillmarrowAudioProcessor& processor, QuillmarrowEditor& editor,
                   juce::AudioProcessorValueTreeState& state, std::string number, MSEGCurveModel& curve,
                   juce::OpenGLContext& context, int scaleDestination, int rateDestination);
    ~MSEGComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    // Edit mode lowers the panel's own curtain only (the inherited
    // showCurtain); hiding also hides the curtains of its bars.
    void hideCurtain() override;
    void updateColours() override;

    // Shows the stored brush, run mode, polarity and time mode (the choices'
    // change callbacks follow later, and only where the selection changed)
    // and marks the sync warning without showing the bubble.
    void updateFromState (juce::AudioProcessorValueTreeState& state);
    // refreshes the side-bar knobs' modulated flags, which checks the sync
    // warning again and shows its bubble while it applies, and shows the panel
    void showModulatable();

    // the top bar's brush: on the curve editor (cursor, curve model) and stored
    void setBrushMode (int code);
    // change callbacks of the run-mode and polarity choices
    void runModeChanged();
    void polarityChanged();

    // The warning applies while the curve's rate has a modulation and the
    // curve runs in sync with the host (SYNC TO TRACK). Marks the caption and
    // the run-mode choice, and shows the bubble at once when asked to.
    void checkSyncWarning (bool showBubbleNow);
    void setSyncWarning (bool on);
    bool isSyncWarningOn() const { return syncWarning; }

    // render thread: the curve editor's frame and its context's lifecycle
    void renderOpenGL() { curveEditor.renderOpenGL(); }
    void openGLContextClosing() { curveEditor.openGLContextClosing(); }
    void setLineRenderer (LineRenderer mode) { curveEditor.setLineRenderer (mode); }

    MSEGGLEditor& getCurveEditor() { return curveEditor; }
    MSEGTopBarComponent& getTopBar() { return topBar; }
    MSEGSideComponent& getSideBar() { return sideBar; }
    WarningTooltip& getWarningBubble() { return warningBubble; }
    DropdownSlider& getSmoothControl() { return smoothControl; }
    LeftRightDropdown& getRunModeChoice() { return runModeChoice; }
    LeftRightDropdown& getPolarityChoice() { return polarityChoice; }
    DualNumberSelector& getGridControl() { return gridControl; }
    // "RUN MODE", "POLARITY", "SMOOTH", "GRID" or "STEREO"
    TextLabel& getCaption (const std::string& text);

    static constexpr const char* hintText = "Drag a knob to start modulation!";

private:
    juce::Identifier brushKey;
    ModulationMatrix* modulationMatrix;
    MSEGTopBarComponent topBar;
    MSEGGLEditor curveEditor;
    MSEGSideComponent sideBar;
    WarningTooltip warningBubble;
    DropdownSlider smoothControl;
    LeftRightDropdown runModeChoice;
    LeftRightDropdown polarityChoice;
    DualNumberSelector gridControl;
    TextLabel runModeLabel { "RUN MODE" }, polarityLabel { "POLARITY" }, smoothLabel { "SMOOTH" }, gridLabel { "GRID" },
        stereoLabel { "STEREO" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> smoothAttachment;
    int rateDestination;
    juce::String number;
    MiscChoice runMode, polarity;
    bool syncWarning = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSEGComponent)
};

} // namespace brlg
