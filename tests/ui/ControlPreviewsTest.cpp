/*
 * Builds a sheet holding each control of this layer at zoom steps 4 and 12, snapshots it and saves
 * it as a preview image. It checks the width and that no dialog appeared over the run. The sheet
 * owns its children through a vector of unique pointers. It collects those that take theme colours
 * and refreshes their colours, and those of its look-and-feel objects, once every child exists.
 * paint fills the theme background, and paintOverChildren adds a four-row popup menu drawn by the
 * menu look.
 */
#include "support/FakeDialogs.h"
#include "support/UiTestKit.h"
#include "ui/controls/BigTextButton.h"
#include "ui/controls/BrushImgButton.h"
#include "ui/controls/ImgButton.h"
#include "ui/controls/Knob.h"
#include "ui/controls/TextButton.h"
#include "ui/controls/TextDisplay.h"
#include "ui/controls/TextLabel.h"
#include "ui/lookandfeel/MenuFeels.h"
#include "ui/lookandfeel/SearchEditorLAF.h"
#include "ui/lookandfeel/TableHeaderFeels.h"
#include "ui/theme/ColorThemeManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace brlg;

namespace
{
// A sheet of every control of this layer as the panels will place them,
// drawn at one zoom step, for a person to look at (previews/*.png beside the
// test program). Also checks that none of them asks for a missing colour.
struct Sheet : juce::Component
{
    // The sheet is 144 by 60 zoom units: 576 by 240 pixels at step 4 and 1728 by 720 at step 12.
    explicit Sheet (const GuiLayout& l) : layout (l)
    {
        const auto u = (float) layout.getZoomStep();
        setSize (roundToInt (144 * u), roundToInt (60 * u));
        auto& theme = ColorThemeManager::getInstance();
        background = theme.getColour ("Main", "Background");

        // two filter panels side by side, the second switched off and dimmed
        for (int panel = 0; panel < 2; ++panel)
        {
            // The second panel is moved 63 units right, which is 252 pixels at step 4.
            const auto dx = panel * 63 * layout.getZoomStep();
            const bool off = panel == 1;
            struct K { const char* element; const char* label; const char* labelElement; bool big; int guides; double value; };
            for (auto k : { K { "FilterFreq", "FREQ", "FilterFreqLabel", true, 15, 0.7 },
                            K { "FilterRes", "RES", "FilterResLabel", true, 15, 0.2 },
                            K { "FilterDrive", "DRIVE", "FilterDriveLabel", true, 15, 0.0 },
                            K { "FilterVol", "GAIN", "FilterVolLabel", false, 15, 0.5 },
                            K { "FilterPan", "PAN", "FilterPanLabel", false, 15, 1.0 } })
            {
                // Only the switched-off panel's frequency knob becomes a "FORMANT" knob with 5
                // guides instead of 15.
                const bool formant = off && k.guides == 15 && std::string (k.element) == "FilterFreq";
                auto* knob = add (std::make_unique<Knob> (layout, k.big));
                knob->setRange (0.0, 1.0);
                knob->setValue (k.value);
                knob->setNumGuides (formant ? 5 : k.guides);
                knob->setBounds (layout.getBounds (k.element, true).translated (dx, 0));
                knob->loadStripImage();
                // In the off panel, only the three big knobs and their labels are dimmed. GAIN and
                // PAN stay as they are.
                knob->setDimmed (off && k.big);
                auto* label = add (std::make_unique<TextLabel> (formant ? "FORMANT" : k.label));
                label->setBounds (layout.getBounds (k.labelElement).translated (dx, 0));
                label->setDimmed (off && k.big);
            }
            auto* power = add (std::make_unique<ImgButton> (layout, "button_power_on_up_1", "button_power_on_down_1",
                                                            "button_power_off_up_1", "button_power_off_down_1"));
            power->setToggleState (! off, juce::dontSendNotification);
            // The power buttons are lifted 9 units above their layout position.
            power->setBounds (layout.getBounds ("button_power_on_1").translated (dx, -9 * layout.getZoomStep()));
        }

        // below: captions, displays, the search box, a table header, buttons
        auto at = [&] (float x, float y, float w, float h)
        {
            // Converts sheet units to rounded pixels: at step 4, at (2, 33, 23.5, 3) gives x 8, y
            // 132, width 94 and height 12.
            return juce::Rectangle<float> (x * u, y * u, w * u, h * u).toNearestInt();
        };
        auto* nameLabel = add (std::make_unique<TextLabel> ("PRESET NAME"));
        nameLabel->setTextHeightFactor (0.625f);
        nameLabel->setBounds (at (2, 33, 23.5f, 3));
        add (std::make_unique<TextDisplay> ("INIT PATCH"))->setBounds (at (2, 36, 23.5f, 6));
        auto* comment = add (std::make_unique<TextDisplay> ("This is the init preset, a clean start: both filters open, "
                                                            "no curve assigned, the mix fully wet."));
        comment->setMultiLine();
        comment->setBounds (at (28, 33, 36, 12.5f));
        auto* warn = add (std::make_unique<TextLabel> ("RUN MODE"));
        warn->setTextHeightFactor (0.625f);
        warn->setWarning (true);
        warn->setBounds (at (2, 42, 23, 3.3f));

        // The look is set on the editor before it draws. The destructor clears it again while
        // searchFeels still exists.
        search.setLookAndFeel (&searchFeels);
        search.setText ("lead");
        search.setBounds (at (66, 33, 45, 5.3f));
        addAndMakeVisible (search);

        header.setLookAndFeel (&headerFeels);
        header.addColumn ("Name", 2, 150);
        header.addColumn ("Author", 3, 150);
        header.addColumn ("Date", 5, 150);
        // Column 2 ("Name") is shown as the sort column, in forward order.
        header.setSortColumnId (2, true);
        header.setColour (juce::TableHeaderComponent::textColourId, theme.getColour ("Browser", "Text"));
        // A transparent header background lets the sheet's own background show through.
        header.setColour (juce::TableHeaderComponent::backgroundColourId, juce::Colours::transparentBlack);
        header.setBounds (at (66, 40, 60, 3.8f));
        // Stretch-to-fit makes the three 150-pixel columns share whatever width the header is
        // given.
        header.setStretchToFitActive (true);
        addAndMakeVisible (header);

        add (std::make_unique<TextButton> ("NEXT"))->setBounds (at (2, 47, 10, 3));
        auto* hovered = add (std::make_unique<TextButton> ("SKIP TUTORIAL"));
        hovered->setBounds (at (13, 47, 24, 3));
        // The hovered look is forced through the state, so the preview shows it without a mouse.
        hovered->setState (juce::Button::buttonOver);

        auto* save = add (std::make_unique<BigTextButton> ("Save"));
        save->setToggleState (true, juce::dontSendNotification);
        save->setBounds (at (2, 52, 14, 6));
        auto* cancel = add (std::make_unique<BigTextButton> ("Cancel"));
        cancel->setToggleState (true, juce::dontSendNotification);
        // Both big buttons are on, so the dimmed Cancel can be compared directly with Save.
        cancel->setDimmed (true);
        cancel->setBounds (at (17, 52, 14, 6));

        struct B { int brush; const char* name; int width; };
        // The four brush buttons sit side by side from x 34, at 34, 52, 70 and 87 units. They end
        // at 105, just left of the favourite button at 106.
        float x = 34;
        int i = 0;
        for (auto b : { B { 10, "free_wave", 18 }, B { 20, "triangle_wave", 18 }, B { 30, "square_wave", 17 },
                        B { 40, "pulse_wave", 18 } })
        {
            const std::string base = std::string ("button_") + b.name;
            auto* brush = add (std::make_unique<BrushImgButton> (layout, b.brush, base + "_off_1", base + "_on_1", base + "_hover_1"));
            brush->setBounds (at (x, 51, (float) b.width, 7));
            // The first brush (free wave) is shown selected, and the third (square wave) is shown
            // hovered.
            brush->setToggleState (i == 0, juce::dontSendNotification);
            if (i == 2)
                brush->setState (juce::Button::buttonOver);
            x += (float) b.width;
            ++i;
        }

        auto* favourite = add (std::make_unique<ImgButton> (layout, "button_favorite_on_up", "button_favorite_on_down",
                                                            "button_favorite_off_up", "button_favorite_off_down"));
        favourite->setToggleState (true, juce::dontSendNotification);
        favourite->setBounds (at (106, 51, 7, 7));
        // Three of the four picture slots share one picture; only off-up differs. Since the button
        // is shown hovered, its hover picture is what appears.
        auto* close = add (std::make_unique<ImgButton> (layout, "button_close_on_1", "button_close_on_1",
                                                        "button_close_off_1", "button_close_on_1"));
        close->setHoverImage ("button_close_hover");
        close->setBounds (at (114, 51, 7, 7));
        close->setState (juce::Button::buttonOver);

        // Colours are refreshed last, after every themed child has been added to themed by add().
        menuFeels.updateColours();
        searchFeels.updateColours();
        for (auto* c : themed)
            c->updateColours();
    }

    ~Sheet() override
    {
        search.setLookAndFeel (nullptr);
        header.setLookAndFeel (nullptr);
    }

    template <typename C>
    C* add (std::unique_ptr<C> c)
    {
        // The raw pointer is taken before ownership moves into owned. themed keeps only non-owning
        // pointers, valid while owned holds the components.
        auto* raw = c.get();
        addAndMakeVisible (*raw);
        // Only children that derive from ColorThemeComponent are collected for updateColours.
        if (auto* t = dynamic_cast<ColorThemeComponent*> (raw))
            themed.push_back (t);
        owned.push_back (std::move (c));
        return raw;
    }

    static int roundToInt (float v) { return juce::roundToInt (v); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (background);
    }

    // a menu of four rows drawn by the menu look, right of the buttons
    void paintOverChildren (juce::Graphics& g) override
    {
        // The menu sits 44 units down, its right edge near 143 units. Its width and row height
        // come from the menu look's ideal size for "Clear modulation Curve 1".
        const auto u = layout.getZoomStep();
        int w = 0, h = 0;
        menuFeels.getIdealPopupMenuItemSize ("Clear modulation Curve 1", false, 0, w, h);
        // The height is four rows plus 4 pixels, which leaves a 2-pixel margin above the first row
        // and below the last.
        juce::Rectangle<int> area (143 * u - w - 2, 44 * u, w + 2, 4 * h + 4);
        // Saving and restoring the graphics state keeps the clip and origin change from reaching
        // anything drawn later.
        g.saveState();
        g.reduceClipRegion (area);  // the menu background fills its whole window
        g.setOrigin (area.getPosition());
        menuFeels.drawPopupMenuBackground (g, area.getWidth(), area.getHeight());
        int y = 2;
        struct Row { const char* text; bool active, highlighted, ticked; };
        for (auto r : { Row { "Edit modulation Curve 1", true, false, false }, Row { "Clear modulation Curve 1", true, true, false },
                        Row { "Clear all modulations", false, false, false }, Row { "LOW PASS 24", true, false, true } })
        {
            // Each row starts 1 pixel in, inside an area 2 pixels wider than the row. The second
            // row is drawn highlighted, the third inactive and the fourth ticked.
            menuFeels.drawPopupMenuItem (g, { 1, y, w, h }, false, r.active, r.highlighted, r.ticked, false, r.text, {}, nullptr, nullptr);
            y += h;
        }
        g.restoreState();
    }

    const GuiLayout& layout;
    juce::Colour background;
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<ColorThemeComponent*> themed;
    MenuFeels menuFeels;
    SearchEditorLAF searchFeels;
    TableHeaderFeels headerFeels;
    juce::TextEditor search;
    juce::TableHeaderComponent header;
};

TEST (ControlPreviews, EveryControlAtTheSmallestAndLargestZoom)
{
    FakeDialogs dialogs;
    // Both ends of the zoom range are drawn, each with fresh settings.
    for (int step : { 4, 12 })
    {
        // A new Zoom for each step gives a new temporary settings folder and restores the zoom
        // setting at the end of the iteration. The sheet, declared after it, is destroyed first.
        uitest::Zoom zoom (step);
        Sheet sheet (zoom.getLayout());
        const auto image = uitest::snapshot (sheet);
        uitest::savePreview (image, "controls_zoom" + juce::String (step));
        // Matches the constructor's size: 144 units times the step, 576 pixels at step 4.
        EXPECT_EQ (image.getWidth(), 144 * step);

    }
    // Checked after both steps, so a dialog raised at either zoom fails the test.
    EXPECT_EQ (dialogs.count(), 0u);
}
} // namespace
