/*
 * Holds the four curve panels and the five source tabs of the lower editor area, and shows at most
 * one panel at a time. A curve tab's click runs selectCurve, which writes the choice to the state
 * tree's misc child, publishes it through an atomic and swaps which panel and tab are shown;
 * updateFromState runs the same path with the stored code. The render-thread calls read that
 * atomic and hand the frame only to the selected panel. isAnimating compares the selected curve's
 * playheads with the previous look to decide whether more frames are needed.
 */
#include "ModulationSection.h"
#include "editor/QuillmarrowEditor.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"

namespace brlg
{

ModulationSection::ModulationSection (QuillmarrowAudioProcessor& p, QuillmarrowEditor& e,
                                      juce::AudioProcessorValueTreeState& s, juce::OpenGLContext& context)
    : processor (p), editor (&e), state (&s),
      curvePanel1 (p, e, s, "1", p.curveModels[0], context, ModDest::curve1Scale, ModDest::curve1Rate),
      curvePanel2 (p, e, s, "2", p.curveModels[1], context, ModDest::curve2Scale, ModDest::curve2Rate),
      curvePanel3 (p, e, s, "3", p.curveModels[2], context, ModDest::curve3Scale, ModDest::curve3Rate),
      curvePanel4 (p, e, s, "4", p.curveModels[3], context, ModDest::curve4Scale, ModDest::curve4Rate),
      stereoSelector (e, s, "", ModSource::stereo, "button_stereo_off_1", "button_stereo_off_1"),
      curveSelector1 (e, s, "1", ModSource::curve1, "button_stereo_14_off_2", "button_stereo_14_on_2"),
      curveSelector2 (e, s, "2", ModSource::curve2, "button_stereo_14_off_3", "button_stereo_14_on_3"),
      curveSelector3 (e, s, "3", ModSource::curve3, "button_stereo_14_off_4", "button_stereo_14_on_4"),
      curveSelector4 (e, s, "4", ModSource::curve4, "button_stereo_14_off_5", "button_stereo_14_on_5")
{
    curveSelector1.setContentArea (0.13f, 0.05f, 0.87f, 0.9f);
    curveSelector2.setContentArea (0.13f, 0.055f, 0.87f, 0.905f);
    curveSelector3.setContentArea (0.13f, 0.065f, 0.87f, 0.915f);
    curveSelector4.setContentArea (0.13f, 0.08f, 0.87f, 0.93f);
    stereoSelector.setContentArea (0.13f, 0.09f, 0.87f, 0.87f);

    // Tab i (0 to 3) selects curve i + 1, the 1-based code stored under msegSelected; the stereo
    // tab's select does nothing.
    for (int i = 0; i < 4; ++i)
        getCurveSelector (i).onSelect = [this, i] { selectCurve (i + 1); };
    stereoSelector.onSelect = [] {};

    // Only panel 1 starts visible; later, selectCurve decides which panel shows.
    addAndMakeVisible (curvePanel1);
    addChildComponent (curvePanel2);
    addChildComponent (curvePanel3);
    addChildComponent (curvePanel4);
    for (int i = 0; i < 4; ++i)
        addAndMakeVisible (getCurveSelector (i));
    addAndMakeVisible (stereoSelector);
}

MSEGComponent& ModulationSection::getCurvePanel (int index)
{
    // Indexes 1 to 3 map to panels 2 to 4; any other index, out-of-range ones included, falls back
    // to panel 1.
    switch (index)
    {
        case 1: return curvePanel2;
        case 2: return curvePanel3;
        case 3: return curvePanel4;
        default: return curvePanel1;
    }
}

ModulationSelectorComponent& ModulationSection::getCurveSelector (int index)
{
    switch (index)
    {
        case 1: return curveSelector2;
        case 2: return curveSelector3;
        case 3: return curveSelector4;
        default: return curveSelector1;
    }
}

void ModulationSection::selectCurve (int curve)
{
    // the tree's listeners hear it only when it changes
    writeMiscCode (*state, ids::msegSelected, curve);

    // The release store pairs with the acquire load in getSelectedCurve, which renderOpenGL and
    // isAnimating use.
    selectedCurve.store (curve, std::memory_order_release);

    // Everything is hidden first, so a code outside 1 to 4 (0 from a missing property, say) leaves
    // no panel shown and no tab selected.
    for (int i = 0; i < 4; ++i)
    {
        getCurveSelector (i).setSelected (false);
        getCurvePanel (i).setVisible (false);
    }

    if (curve >= 1 && curve <= 4)
    {
        getCurveSelector (curve - 1).setSelected (true);
        getCurvePanel (curve - 1).showModulatable();
    }
}

void ModulationSection::updateFromState (juce::AudioProcessorValueTreeState& s)
{
    // Selecting the code just read writes nothing back, since writeMiscCode finds it equal to the
    // stored value.
    selectCurve (readMiscCode (s, ids::msegSelected));
    for (int i = 0; i < 4; ++i)
        getCurvePanel (i).updateFromState (s);
}

void ModulationSection::registerDragTriggers (ModulationManager* manager)
{
    for (int i = 0; i < 4; ++i)
        getCurveSelector (i).registerDragTrigger (manager);
    stereoSelector.registerDragTrigger (manager);
}

void ModulationSection::showCurtains()
{
    for (int i = 0; i < 4; ++i)
        getCurvePanel (i).showCurtain();
    for (int i = 0; i < 4; ++i)
        getCurveSelector (i).showCurtain();
    stereoSelector.showCurtain();
}

void ModulationSection::hideCurtains()
{
    for (int i = 0; i < 4; ++i)
        getCurvePanel (i).hideCurtain();
    for (int i = 0; i < 4; ++i)
        getCurveSelector (i).hideCurtain();
    stereoSelector.hideCurtain();
}

void ModulationSection::resized()
{
    const auto& layout = editor->getLayout();
    // Layout bounds are in the editor's coordinates; getLocalArea turns them into this section's.
    const auto toSection = [this] (juce::Rectangle<int> r) { return getLocalArea (editor, r); };

    const auto panelArea = toSection (layout.getBounds ("MsegSection"));
    // All four panels share one area; only their visibility differs.
    for (int i = 0; i < 4; ++i)
        getCurvePanel (i).setBounds (panelArea);

    stereoSelector.setBounds (toSection (layout.getBounds ("button_stereo_on_1")));
    // Curve tabs 1 to 4 use the layout entries numbered 2 to 5; the stereo tab uses entry 1.
    for (int i = 0; i < 4; ++i)
        getCurveSelector (i).setBounds (toSection (layout.getBounds ("button_stereo_14_on_" + std::to_string (i + 2))));
}

void ModulationSection::updateColours()
{
    for (int i = 0; i < 4; ++i)
        getCurvePanel (i).updateColours();
    for (int i = 0; i < 4; ++i)
        getCurveSelector (i).updateColours (std::to_string (i + 1));
    stereoSelector.updateColours ("S");
}

void ModulationSection::setLineRenderer (LineRenderer mode)
{
    // Every panel gets the mode, hidden ones included, so a panel selected later draws with it
    // too.
    lineRenderer.store (mode, std::memory_order_relaxed);
    for (int i = 0; i < 4; ++i)
        getCurvePanel (i).setLineRenderer (mode);
}

void ModulationSection::renderOpenGL()
{
    const int curve = getSelectedCurve();
    if (curve >= 1 && curve <= 4)
        getCurvePanel (curve - 1).renderOpenGL();
}

bool ModulationSection::isAnimating()
{
    // the playheads and their trails are drawn from the phase and the rate
    // alone; a curve that stops (or another one selected) still needs the
    // frame that takes its playhead away
    Playheads now;
    const int curve = getSelectedCurve();
    if (curve >= 1 && curve <= 4 && processor.curveEngines[curve - 1].isRunning())
    {
        const auto& engine = processor.curveEngines[curve - 1];
        now.curve = curve;
        for (int channel = 0; channel < 2; ++channel)
        {
            now.phase[channel] = engine.getPhaseDisplay (channel);
            now.rate[channel] = engine.getRateDisplay (channel);
        }
    }
    // Example: curve 2 ran at the last look and has now stopped, so now keeps its defaults (curve
    // 0, zeros) and differs; one more frame is asked for, and the next call, finding the same
    // defaults, returns false.
    const bool moved = ! (now == lastPlayheads);
    lastPlayheads = now;
    return moved;
}

void ModulationSection::openGLContextClosing()
{
    // All four panels are told, not only the selected one.
    for (int i = 0; i < 4; ++i)
        getCurvePanel (i).openGLContextClosing();
}

} // namespace brlg
