#include "engine/ParameterIds.h"
#include "engine/ParameterLayout.h"
#include "support/FakeDialogs.h"
#include "support/ParameterHolder.h"
#include "support/SyntheticMouse.h"
#include "support/UiTestKit.h"
#include "ui/controls/Knob.h"
#include "ui/theme/ColorThemeManager.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace brlg;

namespace
{
// The colour that codes frame i of the fixture strip.
juce::Colour frameColour (int i)
{
    return juce::Colour ((juce::uint8) i, (juce::uint8) 40, (juce::uint8) 200);
}

// A strip of 240 frames of w x h whose frame i is a one-pixel outline in the
// colour coding i, transparent inside, so the tick marks show through.
juce::Image fixtureStrip (int w, int h)
{
    juce::Image strip (juce::Image::ARGB, w, h * Knob::numFrames, true);
    juce::Graphics g (strip);
    for (int i = 0; i < Knob::numFrames; ++i)
    {
        g.setColour (frameColour (i));
        g.drawRect (0, i * h, w, h, 1);
    }
    return strip;
}

// the frame the snapshot shows, or -1 when no single frame outline is drawn at the rectangle
int frameShown (const juce::Image& image, juce::Rectangle<int> where)
{
    const auto c = image.getPixelAt (where.getX(), where.getY());
    if (c.getGreen() != 40 || c.getBlue() != 200)
        return -1;
    const auto bounds = uitest::boundsWhere (image, [c] (juce::Colour p) { return p == c; });
    return bounds == where ? c.getRed() : -1;
}

struct KnobTest : ::testing::Test
{
    FakeDialogs dialogs;
    uitest::Zoom zoom { 8 };
    ParameterHolder holder;
    juce::AudioProcessorValueTreeState state { holder, nullptr, "Quillmarrow", createParameterLayout() };

    void TearDown() override { EXPECT_EQ (dialogs.count(), 0u); }
};

TEST_F (KnobTest, StripFrameFollowsTheSkewedValue)
{
    Knob knob (zoom.getLayout(), true);
    knob.updateColours();
    // a big knob on its expanded layout element: 104 x 112 at step 8
    const auto bounds = zoom.getLayout().getBounds ("FilterFreq", true);
    ASSERT_EQ (bounds.getWidth(), 104);
    ASSERT_EQ (bounds.getHeight(), 112);
    knob.setBounds (bounds);
    knob.setStripImage (fixtureStrip (88, 96), 8);
    // the frequency's range: 20 Hz to 20 kHz, skew 0.25, so 1268.75 Hz is halfway
    knob.setNormalisableRange ({ 20.0, 20000.0, 0.0, 0.25 });

    struct Case { double value; int frame; };
    for (auto c : { Case { 20.0, 0 }, Case { 1268.75, 120 }, Case { 20000.0, 239 }, Case { 20.5, 16 } })  // (0.5 / 19980)^0.25 x 240 = 16.98
    {
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (frameShown (uitest::snapshot (knob), { 8, 8, 88, 96 }), c.frame) << c.value;
    }

    // the same through the parameter: the attachment drives the value
    juce::SliderParameterAttachment attachment (*state.getParameter (ids::filter (1, "_freq")), knob);
    for (auto c : { Case { 20.0, 0 }, Case { 1268.75, 120 }, Case { 20000.0, 239 } })
    {
        auto* p = state.getParameter (ids::filter (1, "_freq"));
        p->setValueNotifyingHost (p->convertTo0to1 ((float) c.value));
        EXPECT_EQ (frameShown (uitest::snapshot (knob), { 8, 8, 88, 96 }), c.frame) << c.value;
    }
}

TEST_F (KnobTest, LoadsTheStripOfTheZoomStepInsideOneStepOfMargin)
{
    for (int step : { 4, 12 })
    {
        zoom.set (step);
        for (bool big : { true, false })
        {
            Knob knob (zoom.getLayout(), big);
            knob.setNumGuides (0);  // the picture alone
            knob.setBounds (zoom.getLayout().getBounds (big ? "FilterFreq" : "FilterVol", true));
            knob.loadStripImage();
            knob.setRange (0.0, 1.0);
            knob.setValue (0.5);

            const auto strip = GuiLayout::getScaledImage (big ? "knob_stripe_big" : "knob_stripe_small", step);
            const int w = (big ? 11 : 8) * step, h = (big ? 12 : 9) * step;
            ASSERT_EQ (strip.getWidth(), w);
            ASSERT_EQ (strip.getHeight(), h * Knob::numFrames);

            const auto expected = uitest::render (knob.getWidth(), knob.getHeight(), [&] (juce::Graphics& g)
            {
                g.drawImageAt (strip.getClippedImage ({ 0, 120 * h, w, h }), step, step);
            });
            EXPECT_TRUE (uitest::samePixels (uitest::snapshot (knob), expected)) << step << " " << big;
        }
    }
}

TEST_F (KnobTest, BubbleTextIsTheKnobsOwnEvenWithAnAttachment)
{
    juce::Component parent;
    Knob before (zoom.getLayout(), true), after (zoom.getLayout(), true), whole (zoom.getLayout(), true);
    before.setPopupDisplay (&parent, 2, " Hz");
    juce::SliderParameterAttachment a1 (*state.getParameter (ids::filter (1, "_freq")), before);
    juce::SliderParameterAttachment a2 (*state.getParameter (ids::filter (2, "_freq")), after);
    after.setPopupDisplay (&parent, 2, " Hz");
    whole.setPopupDisplay (&parent, 0, "");
    juce::SliderParameterAttachment a3 (*state.getParameter (ids::dryWet), whole);

    EXPECT_EQ (before.getTextFromValue (440.0), "440.00 Hz");
    EXPECT_EQ (after.getTextFromValue (440.0), "440.00 Hz");
    // 0 decimals asks for the general format, not for rounding
    EXPECT_EQ (whole.getTextFromValue (12.5), "12.5");
    EXPECT_EQ (whole.getTextFromValue (4.0), "4");

    Knob custom (zoom.getLayout(), false);
    juce::SliderParameterAttachment a4 (*state.getParameter (ids::filter (1, "_vol")), custom);
    custom.setPopupDisplay (&parent, [] (double v) { return juce::String (v, 1) + " dB"; });
    EXPECT_EQ (custom.getTextFromValue (-6.0), "-6.0 dB");
}

TEST_F (KnobTest, BubbleShowsBelowTheKnobOnlyWhileItIsHeld)
{
    juce::Component parent;
    parent.setBounds (0, 0, 400, 400);
    Knob knob (zoom.getLayout(), true);
    knob.updateColours();
    knob.setStripImage (fixtureStrip (88, 96), 8);
    parent.addAndMakeVisible (knob);
    knob.setBounds (100, 50, 104, 112);
    knob.setRange (20.0, 20000.0);
    knob.setValue (440.0);
    knob.setPopupDisplay (&parent, 2, " Hz");

    // hovering shows nothing
    synthetic::move (knob, { 52.0f, 50.0f });
    EXPECT_EQ (knob.getCurrentPopupDisplay(), nullptr);

    const juce::Point<float> at { 52.0f, 50.0f };
    knob.mouseDown (synthetic::mouseEvent (knob, at, at, synthetic::leftButton));
    auto* bubble = knob.getCurrentPopupDisplay();
    ASSERT_NE (bubble, nullptr);
    EXPECT_TRUE (bubble->isVisible());
    EXPECT_EQ (bubble->getParentComponent(), &parent);
    // the box itself lies below the knob (the bubble's top edge leaves room for an arrow we do not draw)
    EXPECT_GT (bubble->getBounds().getCentreY(), knob.getBottom());
    EXPECT_NEAR (bubble->getBounds().getCentreX(), knob.getBounds().getCentreX(), 2);
    uitest::savePreview (uitest::snapshot (parent), "knob_bubble_zoom8");

    // it follows the drag and goes with the release
    knob.mouseDrag (synthetic::mouseEvent (knob, at.translated (0, -30), at, synthetic::leftButton, true));
    EXPECT_GT (knob.getValue(), 440.0);
    EXPECT_NE (knob.getCurrentPopupDisplay(), nullptr);
    knob.mouseUp (synthetic::mouseEvent (knob, at.translated (0, -30), at, {}, true));
    EXPECT_EQ (knob.getCurrentPopupDisplay(), nullptr);
    EXPECT_EQ (parent.getNumChildComponents(), 1);
}

TEST_F (KnobTest, VerticalDragStopsAtTheEnds)
{
    Knob knob (zoom.getLayout(), false);
    knob.setBounds (0, 0, 80, 88);
    knob.setRange (0.0, 1.0);
    knob.setValue (0.5);
    synthetic::drag (knob, { 40, 40 }, { 40, -4000 });
    EXPECT_EQ (knob.getValue(), 1.0);
    synthetic::drag (knob, { 40, 40 }, { 40, 4000 });
    EXPECT_EQ (knob.getValue(), 0.0);
    synthetic::drag (knob, { 40, 40 }, { 40, 20 });
    EXPECT_GT (knob.getValue(), 0.0);
}

TEST_F (KnobTest, GuideAnglesForEveryCount)
{
    const auto pi = juce::MathConstants<float>::pi;
    struct Case { int count; size_t major; size_t minor; };
    // 2 to 8 marks get three minor marks per gap; a count of 1 is one mark at
    // twelve o'clock; none below
    for (auto c : { Case { -3, 0, 0 }, Case { 0, 0, 0 }, Case { 1, 1, 0 }, Case { 2, 2, 3 }, Case { 5, 5, 12 },
                    Case { 8, 8, 21 }, Case { 9, 9, 0 }, Case { 15, 15, 0 }, Case { 16, 16, 0 } })
    {
        std::vector<float> major, minor;
        Knob::getGuideAngles (c.count, major, minor);
        ASSERT_EQ (major.size(), c.major) << c.count;
        ASSERT_EQ (minor.size(), c.minor) << c.count;
        for (auto a : major)
            EXPECT_TRUE (std::isfinite (a) && a >= 1.25f * pi - 1e-5f && a <= 2.75f * pi + 1e-5f) << c.count;
        for (auto a : minor)
            EXPECT_TRUE (std::isfinite (a) && a > 1.25f * pi && a < 2.75f * pi) << c.count;
        if (c.count >= 2)
        {
            EXPECT_FLOAT_EQ (major.front(), 1.25f * pi);
            EXPECT_FLOAT_EQ (major.back(), 2.75f * pi);
        }
        if (c.count % 2 == 1 && c.count > 0)
        {
            EXPECT_NEAR (major[major.size() / 2], 2.0f * pi, 1e-5f) << c.count;  // twelve o'clock
        }
    }

    // the formant knob's 5 marks: minor marks at the quarters of each 67.5 degree gap
    std::vector<float> major, minor;
    Knob::getGuideAngles (5, major, minor);
    EXPECT_NEAR (minor[0] - major[0], (1.5f * pi) / 16.0f, 1e-5f);
    EXPECT_NEAR (minor[3] - major[1], (1.5f * pi) / 16.0f, 1e-5f);
}

TEST_F (KnobTest, DimmingFadesOnlyTheTickMarks)
{
    Knob knob (zoom.getLayout(), true);
    knob.updateColours();
    knob.setBounds (0, 0, 104, 112);
    knob.setStripImage (fixtureStrip (88, 96), 8);
    knob.setNumGuides (5);
    knob.setValue (0.0);

    const auto guide = ColorThemeManager::getInstance().getColour ("Knobs", "Guides");
    const auto normal = uitest::snapshot (knob);
    knob.setDimmed (true);
    const auto dimmed = uitest::snapshot (knob);

    int solidGuide = 0;
    const juce::Image::BitmapData n (normal, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData d (dimmed, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < normal.getHeight(); ++y)
        for (int x = 0; x < normal.getWidth(); ++x)
        {
            const auto a = n.getPixelColour (x, y), b = d.getPixelColour (x, y);
            if (a == guide)
            {
                ++solidGuide;
                // same colour (within premultiplied rounding) at alpha 0x8C
                EXPECT_EQ (b.getAlpha(), 0x8C) << x << "," << y;
                EXPECT_NEAR (b.getRed(), guide.getRed(), 1);
                EXPECT_NEAR (b.getBlue(), guide.getBlue(), 1);
            }
            if (a.getBlue() == 200 && a.getGreen() == 40)
            {
                EXPECT_EQ (a, b);  // the picture is unchanged
            }
        }
    EXPECT_GT (solidGuide, 5);

    // no count draws stray geometry: none, one mark, or marks only
    for (int count : { -1, 0, 1 })
    {
        knob.setNumGuides (count);
        knob.setStripImage ({}, 8);
        const auto ink = uitest::inkBounds (uitest::snapshot (knob));
        if (count < 1)
        {
            EXPECT_TRUE (ink.isEmpty());
        }
        else  // a single mark at twelve o'clock, above the centre
        {
            EXPECT_LT (ink.getBottom(), 53);
        }
    }
}
} // namespace
