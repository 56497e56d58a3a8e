#pragma once

#include "LineRenderer.h"
#include "MSEGGLEditor.h"
#include "ModulatableKnob.h"
#include "editor/CurtainComponent.h"
#include <juce_opengl/juce_opengl.h>

namespace brlg
{

class MSEGCurveModel;
class QuillmarrowAudioProcessor;

// The curve panel of one of the four modulation curves. Stand-in: it carries
// the panel's curtain with its hint, the curve editor (at "MsegEditor",
// under the curtain) and the three modulatable knobs of the side bar (scale,
// rate, beat), registered with the editor in that order and kept in front of
// the curtain; the bars and choices come later. Message thread, except the
// three OpenGL calls, which the modulation section makes on the render
// thread and which touch only the curve editor.
class MSEGComponent : public CurtainComponent
{
public:
    MSEGComponent (QuillmarrowAudioProcessor& processor, QuillmarrowEditor& editor,
                   juce::AudioProcessorValueTreeState& state, std::string number, MSEGCurveModel& curve,
                   juce::OpenGLContext& context, int scaleDestination, int rateDestination);
    ~MSEGComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    // the panel's own curtain; hiding also hides the curtains of its bars
    void showCurtain() override;
    void hideCurtain() override;
    void updateColours() override;

    void updateFromState (juce::AudioProcessorValueTreeState& state);
    // refreshes the side-bar knobs' modulated flags and shows the panel
    void showModulatable();

    // render thread: the curve editor's frame and its context's lifecycle
    void renderOpenGL() { curveEditor.renderOpenGL(); }
    void openGLContextClosing() { curveEditor.openGLContextClosing(); }
    void setLineRenderer (LineRenderer mode) { curveEditor.setLineRenderer (mode); }

    MSEGGLEditor& getCurveEditor() { return curveEditor; }

    static constexpr const char* hintText = "Drag a knob to start modulation!";

private:
    juce::String number;
    MSEGGLEditor curveEditor;
    ModulatableKnob rateKnob, beatKnob, scaleKnob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> rateAttachment, beatAttachment,
        scaleAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSEGComponent)
};

} // namespace brlg
