#pragma once

#include "ui/layout/GuiLayout.h"
#include "ui/lookandfeel/KnobFeels.h"
#include "ui/theme/ColorThemeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <string>
#include <vector>

namespace brlg
{

// The rotary control: a slider (vertical drag, no text box) drawn as one
// frame of a 240-frame image strip chosen by its value, over a ring of tick
// marks, with a value bubble below it while it is held. Used as is for the
// mix knob and as the base of the modulatable knobs, whose paint puts the
// modulation rings between drawGuides and drawStrip. Message thread only.
class Knob : public juce::Slider,
             public ColorThemeComponent
{
public:
    static constexpr int numFrames = 240;

    // big: the 11 x 12 unit strip ("knob_stripe_big"), else 8 x 9 units
    Knob (const GuiLayout& layout, bool big);
    ~Knob() override;

    // Loads the strip for the layout's current zoom step, inset by one step on
    // every side. Owners call it from their layout pass after every resize.
    void loadStripImage();
    // Draws from the given strip instead, inset by the margin, until the next
    // loadStripImage: for previews and tests with a strip of known frames.
    void setStripImage (const juce::Image& strip, int margin);

    // The value bubble, shown inside parent from the press until the release.
    // Its text is juce::String (v, decimals) + suffix (0 decimals: the general
    // number format, 12.5 stays 12.5), or what textFromValue returns. It wins
    // over the text function a parameter attachment installs.
    void setPopupDisplay (juce::Component* parent, int decimals, const std::string& suffix);
    void setPopupDisplay (juce::Component* parent, std::function<juce::String (double)> textFromValue);
    juce::String getTextFromValue (double value) override;

    // number of tick marks; 15 at construction
    void setNumGuides (int count);
    int getNumGuides() const { return numGuides; }

    // tick marks at alpha 0x8C; the picture is unchanged
    void setDimmed (bool shouldBeDimmed);
    bool isDimmed() const { return dimmed; }

    // guide colour "Knobs"/"Guides", bubble text "ValueDisplay"/"Text", then
    // the bubble's look
    void updateColours() override;

    void drawGuides (juce::Graphics&);
    void drawStrip (juce::Graphics&);
    void paint (juce::Graphics&) override;
    void resized() override;

    // The strip frame shown for the current value.
    int getFrameIndex();

    // Geometry from the last layout pass, for subclasses that draw round the knob.
    juce::Point<float> getKnobCentre() const { return { centreX, centreY }; }
    int getKnobSize() const { return size; }
    float getRadiusRatio() const { return radiusRatio; }
    const GuiLayout& getLayout() const { return layout; }

    // Angles (0 at twelve o'clock, clockwise) of the major and minor tick
    // marks for a guide count: count marks evenly over the rotary range, the
    // first and last at its ends (one mark: twelve o'clock; none for a count
    // below 1), and, for 2 to 8 marks, three minor marks in every gap.
    static void getGuideAngles (int count, std::vector<float>& major, std::vector<float>& minor);

    static constexpr float startAngle = juce::MathConstants<float>::pi * 1.25f;
    static constexpr float endAngle = juce::MathConstants<float>::pi * 2.75f;

private:
    KnobFeels feels;
    int numGuides = 15;
    int size = 0;
    juce::String valueSuffix;
    std::function<juce::String (double)> bubbleText;
    juce::Colour guideColour;
    juce::Image strip;
    int stripMarginX = 0, stripMarginY = 0;
    const GuiLayout& layout;
    bool dimmed = false;
    const bool big;
    const float centreRatioX, centreRatioY;
    float centreX = 0.0f, centreY = 0.0f;
    const float radiusRatio = 0.3f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

} // namespace brlg
