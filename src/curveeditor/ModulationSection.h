#pragma once

#include "LineRenderer.h"
#include "MSEGComponent.h"
#include "ModulationSelectorComponent.h"
#include "ui/theme/ColorThemeComponent.h"
#include <atomic>

namespace brlg
{

class ModulationManager;

// The lower part of the editor: the four curve panels, of which exactly one
// is shown, and the column of five source tabs (Curve 1 to 4 and Stereo). A
// click on a curve tab selects that curve, stores the choice in the state
// tree and tells the render thread which curve to draw.
// Only the selected panel's curve editor draws, on the editor's render thread.
// Message thread, except the three OpenGL calls (render thread), which read
// only the selected curve and hand the frame to that panel's curve editor.
class ModulationSection : public juce::Component, public ColorThemeComponent
{
public:
    ModulationSection (QuillmarrowAudioProcessor& processor, QuillmarrowEditor& editor,
                       juce::AudioProcessorValueTreeState& state, juce::OpenGLContext& context);
    ~ModulationSection() override = default;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void updateColours() override;

    void selectCurve (int curve);
    int getSelectedCurve() const { return selectedCurve.load (std::memory_order_acquire); }
    void updateFromState (juce::AudioProcessorValueTreeState& state);
    // the five source handles, Curve 1 to 4 then Stereo, onto the manager's repaint
    // list; the editor calls it once, at the end of its construction
    void registerDragTriggers (ModulationManager* manager);

    void showCurtains();
    void hideCurtains();

    // render thread: draws the selected curve's editor (nothing while no
    // curve 1 to 4 is selected), frees the OpenGL objects of all four, and
    // gives all four the line mode the editor's renderer chose for a new context
    void renderOpenGL();
    void openGLContextClosing();
    void setLineRenderer (LineRenderer mode);
    // whether the selected curve's picture moves by itself (its playheads
    // moved since the last look), so the editor keeps asking for frames. A
    // curve that runs but stands still (in sync with a stopped transport, or
    // no audio coming) needs none. Message thread, once per display refresh.
    bool isAnimating();
    // the mode the curve editors were last given (any thread)
    LineRenderer getLineRenderer() const { return lineRenderer.load (std::memory_order_relaxed); }

    // index 0 to 3
    MSEGComponent& getCurvePanel (int index);
    ModulationSelectorComponent& getCurveSelector (int index);
    ModulationSelectorComponent& getStereoSelector() { return stereoSelector; }

private:
    QuillmarrowAudioProcessor& processor;
    QuillmarrowEditor* editor;
    juce::AudioProcessorValueTreeState* state;
    std::atomic<int> selectedCurve { 1 };
    std::atomic<LineRenderer> lineRenderer { LineRenderer::Lines };
    MSEGComponent curvePanel1, curvePanel2, curvePanel3, curvePanel4;
    ModulationSelectorComponent stereoSelector;
    ModulationSelectorComponent curveSelector1, curveSelector2, curveSelector3, curveSelector4;
    // what the selected curve's playheads showed at the last look
    struct Playheads
    {
        int curve = 0;
        float phase[2] {}, rate[2] {};
        bool operator== (const Playheads& o) const
        {
            return curve == o.curve && phase[0] == o.phase[0] && phase[1] == o.phase[1] && rate[0] == o.rate[0]
                   && rate[1] == o.rate[1];
        }
    };
    Playheads lastPlayheads;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSection)
};

} // namespace brlg
