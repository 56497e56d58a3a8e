#include "ModulationEditorFixture.h"
#include "support/MenuText.h"
#include "support/UiTestKit.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

using namespace brlg;

namespace
{

class DragDropTriggerTest : public ModulationEditorTest
{
protected:
    void assign (const nlohmann::json& list)
    {
        manager().fromJson (list);
        editor->getKnobRegistry().updateModulatedStates();
    }

    juce::MouseEvent at (DragDropTrigger& h, juce::ModifierKeys mods = {})
    {
        const auto centre = h.getLocalBounds().getCentre().toFloat();
        return synthetic::mouseEvent (h, centre, centre, mods);
    }

    static juce::Colour theme (const char* section, const char* key)
    {
        return ColorThemeManager::getInstance().getColour (section, key);
    }
};

// The square in the middle of the handle, inside the ring's inner edge
// (radius 0.25 H), where only the text is drawn.
juce::Image middle (const juce::Image& image)
{
    const auto h = image.getHeight();
    const auto side = (int) (0.32f * (float) h);
    return image.getClippedImage (juce::Rectangle<int> (side, side).withCentre (image.getBounds().getCentre()))
        .createCopy();
}

// Grey ring without text while the source drives nothing; the source's colour
// once it does, with the number of destinations, or "+" while hovered.
TEST_F (DragDropTriggerTest, RingAndCountFollowTheSourcesAssignments)
{
    const auto idle = theme ("Labels", "Text");
    const auto curve2 = theme ("MSEG", "Points2");
    const auto stereo = theme ("Knobs", "Mod Indicator2");
    ASSERT_NE (idle, curve2);

    const auto three = nlohmann::json::array ({ entry (ModSource::curve2, ModDest::filter1Freq, 0.5f),
                                                entry (ModSource::stereo, ModDest::filter2Pan, 0.5f),
                                                entry (ModSource::curve2, ModDest::curve3Rate, 0.5f),
                                                entry (ModSource::curve2, ModDest::filter2Res, 0.5f) });
    struct Case
    {
        int source;
        nlohmann::json list;
        bool hovered;
        juce::Colour colour;
        const char* text;
    };
    const Case cases[] = {
        { ModSource::curve2, nlohmann::json::array(), false, idle, "" },
        { ModSource::curve2, nlohmann::json::array(), true, curve2, "+" },
        { ModSource::curve2, three, false, curve2, "3" },
        { ModSource::curve2, three, true, curve2, "+" },
        { ModSource::stereo, three, false, stereo, "1" },
    };

    // the five states side by side, for a person to look at (previews/drag_handles.png)
    juce::Image sheet (juce::Image::ARGB, 400, 80, true);
    juce::Graphics sheetGraphics (sheet);
    sheetGraphics.fillAll (theme ("ModHandle", "Background"));
    int shown = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.source) + " " + c.text);
        assign (c.list);
        auto& h = handle (c.source);
        c.hovered ? h.mouseEnter (at (h)) : h.mouseExit (at (h));
        const auto image = uitest::snapshot (h);
        const auto w = image.getWidth(), ht = image.getHeight();
        ASSERT_GT (ht, 20);

        // the top of the ring, radius 0.3 H round the middle
        const auto top = image.getPixelAt (w / 2, juce::roundToInt ((float) ht / 2.0f - 0.3f * (float) ht));
        EXPECT_EQ (top, c.colour) << top.toDisplayString (true);

        // the text: the same glyphs as the embedded font draws them, in the ring's colour
        const auto expected = uitest::render (w, ht, [&] (juce::Graphics& g)
        {
            g.setColour (c.colour);
            g.setFont (getCustomFont().withHeight (0.4f * (float) ht));
            g.drawText (c.text, 0, 0, w, ht, juce::Justification::centred, false);
        });
        EXPECT_TRUE (uitest::samePixels (middle (image), middle (expected)));
        EXPECT_EQ (uitest::inkBounds (middle (expected)).isEmpty(), std::string (c.text).empty());
        sheetGraphics.drawImageAt (image, 80 * shown++, 0);
    }
    uitest::savePreview (sheet, "drag_handles");
}

// A handle that has not been handed the manager draws nothing and offers no menu.
TEST_F (DragDropTriggerTest, UnregisteredHandleIsBlank)
{
    assign (nlohmann::json::array ({ entry (ModSource::curve1, ModDest::filter1Freq, 0.5f) }));
    DragDropTrigger loose (*editor, ModSource::curve1);
    loose.updateColours ("1");
    loose.setBounds (0, 0, 40, 40);
    loose.mouseEnter (at (loose));
    EXPECT_TRUE (uitest::inkBounds (uitest::snapshot (loose)).isEmpty());
    loose.mouseDown (at (loose, rightButton));
    EXPECT_TRUE (dialogs.menusShown().empty());
}

// A left press starts edit mode for the handle's source; a right press offers
// to clear, nothing when the source drives nothing.
TEST_F (DragDropTriggerTest, LeftPressStartsEditModeRightPressOnUnusedShowsNoMenu)
{
    auto& h = handle (ModSource::curve3);
    h.mouseDown (at (h, rightButton));
    EXPECT_TRUE (dialogs.menusShown().empty());
    EXPECT_FALSE (anyKnobInEditMode());

    h.mouseDown (at (h, synthetic::leftButton));
    for (auto* k : editor->getKnobRegistry().getKnobs())
    {
        EXPECT_TRUE (k->isInModulationEditMode());
        EXPECT_EQ (k->getEditSource(), ModSource::curve3);
    }
}

// The clear menu lists the source's destinations in the manager's order, with
// "Clear all" for two or more. A choice removes what it names, including
// assignments to knobs not on screen, drops the rings of knobs left without
// any, and clears the hover.
TEST_F (DragDropTriggerTest, ClearMenuRemovesTheSourcesAssignments)
{
    const auto toFreq = entry (ModSource::curve2, ModDest::filter1Freq, 0.5f);
    const auto toRate = entry (ModSource::curve2, ModDest::curve3Rate, 0.5f);
    const auto toPan = entry (ModSource::curve2, ModDest::filter2Pan, 0.5f);
    const auto other = entry (ModSource::stereo, ModDest::filter2Pan, 0.5f);
    const auto three = nlohmann::json::array ({ toFreq, toRate, other, toPan });
    const auto one = nlohmann::json::array ({ toFreq, other });

    struct Case
    {
        nlohmann::json start;
        int id;
        nlohmann::json after;
        bool panModulated, freqModulated;
    };
    const Case cases[] = {
        { three, 0, three, true, true },
        { three, 20001, nlohmann::json::array ({ toFreq, other, toPan }), true, true },
        { three, 30000, nlohmann::json::array ({ other }), true, false },
        { one, 20000, nlohmann::json::array ({ other }), true, false },
    };
    const std::string threeMenu = "20000 Clear modulation Filter 1 Freq | 20001 Clear modulation MSEG 3 Rate | "
                                  "20002 Clear modulation Filter 2 Pan | --- | 30000 Clear all modulations";

    auto& h = handle (ModSource::curve2);
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (std::to_string (c.id) + " of " + c.start.dump());
        assign (c.start);
        h.mouseEnter (at (h));
        h.mouseDown (at (h, rightButton));
        ASSERT_EQ (dialogs.menusShown().size(), i + 1);
        EXPECT_EQ (describeMenu (dialogs.menusShown().back().menu),
                   c.start.size() == 4 ? threeMenu : "20000 Clear modulation Filter 1 Freq");

        dialogs.chooseInMenu (i, c.id);
        EXPECT_EQ (modulations(), c.after);
        EXPECT_EQ (knob (ModDest::filter2Pan).isModulated(), c.panModulated);
        EXPECT_EQ (knob (ModDest::filter1Freq).isModulated(), c.freqModulated);
        EXPECT_EQ (h.isHovered(), c.id == 0) << "a chosen item clears the hover";
    }
}

// A menu answered after the editor closed (its handle gone) does nothing.
TEST_F (DragDropTriggerTest, NoActionAfterTheHandleDied)
{
    const auto list = nlohmann::json::array ({ entry (ModSource::curve4, ModDest::filter1Freq, 0.5f),
                                               entry (ModSource::curve4, ModDest::filter1Res, 0.5f) });
    assign (list);
    auto& h = handle (ModSource::curve4);
    h.mouseDown (at (h, rightButton));
    ASSERT_EQ (dialogs.menusShown().size(), 1u);

    closeEditor();
    dialogs.chooseInMenu (0, 30000);
    EXPECT_EQ (modulations(), list);
}

} // namespace
