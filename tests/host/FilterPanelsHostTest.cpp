#include "EditorHostFixture.h"
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "host/BackgroundAudio.h"

using namespace brlg;
using namespace brlg::host;

namespace
{
// The filter panels and the global section of the built bundle's editor in a
// real X window, driven by real pointer events and looked at on the screen.
class FilterPanelsHostTest : public EditorHostFixture
{
protected:
    static int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += pixels::difference (image.getPixelAt (x, y), colour) <= tolerance ? 1 : 0;
        return n;
    }

    static void save (const juce::Image& image, const juce::String& name)
    {
        EditorWindow::savePng (image, juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (name + ".png"));
    }
};

// Every knob of both panels and the MIX knob answers a real drag, whichever
// of the paired knobs the slot's type shows, at the smallest zoom and at
// 200 %; the host sees the parameter move.
class FilterPanelsAtZoom : public FilterPanelsHostTest, public ::testing::WithParamInterface<int>
{
};

TEST_P (FilterPanelsAtZoom, RealDragsOnEveryShownKnobMoveItsParameter)
{
    const int step = GetParam();
    loadWithZoom (step);
    ASSERT_NE (plugin, nullptr);
    auto document = chunkOf (*plugin);
    document["non_audio"]["filter"]["fil1_type"] = FilterType::formant;
    document["non_audio"]["filter"]["fil2_type"] = FilterType::combMinus;
    // every knob inside its range, so that a drag upwards moves it
    auto& values = document["audio_params"];
    for (const char* id : { "fil1_formant", "fil1_drive", "fil2_res", "fil2_drive", "dry_wet" })
        values[id] = 0.5;
    values["fil1_pan"] = values["fil2_pan"] = 0.0;
    values["fil1_vol"] = values["fil2_vol"] = -20.0;
    values["fil2_freq"] = 1000.0;
    ASSERT_TRUE (restoreStateDocument (*plugin, document));

    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    ASSERT_EQ (window.zoomStep(), step);
    save (window.settledScreenshot(), "filter_panels_formant_comb_" + juce::String (25 * step) + "_percent");

    struct Case
    {
        juce::Rectangle<int> knob;
        const char* parameter;
    };
    const Case cases[] = {
        { inFilterPanel (window, "FilterFormant", 1), "Filter1 Formant" },
        { inFilterPanel (window, "FilterDrive", 1), "Filter1 Drive" },
        { inFilterPanel (window, "FilterVol", 1), "Filter1 Volume" },
        { inFilterPanel (window, "FilterPan", 1), "Filter1 Pan" },
        { inFilterPanel (window, "FilterFreq", 2), "Filter2 Frequency" }, // the comb's pair
        { inFilterPanel (window, "FilterRes", 2), "Filter2 Resonance" },
        { inFilterPanel (window, "FilterDrive", 2), "Filter2 Drive" },
        { inFilterPanel (window, "FilterVol", 2), "Filter2 Volume" },
        { inFilterPanel (window, "FilterPan", 2), "Filter2 Pan" },
        { window.layoutBounds ("DryWet"), "DryWet" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter);
        const auto before = parameterValue (c.parameter);
        ASSERT_GE (before, 0.0f);
        window.drag (c.knob.getCentre(), c.knob.getCentre().translated (0, -40));
        EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return parameterValue (c.parameter) > before; }, 2000));
    }
}

INSTANTIATE_TEST_SUITE_P (Zoom, FilterPanelsAtZoom, ::testing::Values (4, 8),
                          [] (const auto& info) { return "Step" + std::to_string (info.param); });

// With a tempo-synced curve on the cutoff and the host playing, the
// frequency knob draws the cutoff the filter uses now as an arc that moves
// with the curve; a knob without modulation draws none.
TEST_F (FilterPanelsHostTest, LiveArcFollowsATempoSyncedCurveOnTheCutoff)
{
    loadWithZoom (8);
    ASSERT_NE (plugin, nullptr);
    auto document = chunkOf (*plugin);
    // a rising ramp over two seconds at 120 bpm, from 500 Hz up
    document["audio_params"]["fil1_freq"] = 500.0;
    document["non_audio"]["misc"]["mseg1_run"] = RunMode::syncToTrack;
    document["modulation"] = nlohmann::json::array ({ { { "src", ModSource::curve1 }, { "dst", ModDest::filter1Freq }, { "amount", 0.5 } } });
    ASSERT_TRUE (restoreStateDocument (*plugin, document));
    plugin->playHead.bpm = 120.0;
    plugin->playHead.playing = true;

    BackgroundAudio audio (*plugin);
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());

    const auto indicator = themeColour ("Knobs", "Mod Indicator");
    const auto frequency = inFilterPanel (window, "FilterFreq", 1, true);
    const auto resonance = inFilterPanel (window, "FilterRes", 1, true);
    EditorWindow::pump (300);

    // one cycle of the curve, a picture every tenth of a second: the arc
    // grows with the ramp and starts again, over the knob that is modulated only
    int shortest = std::numeric_limits<int>::max(), longest = 0;
    for (int i = 0; i < 22; ++i)
    {
        const auto shot = window.screenshot();
        const int arc = countNear (shot, frequency, indicator, 24);
        shortest = juce::jmin (shortest, arc);
        longest = juce::jmax (longest, arc);
        EXPECT_EQ (countNear (shot, resonance, indicator, 24), 0);
        if (i == 8)
            save (shot, "filter_live_arc_200_percent");
        EditorWindow::pump (100);
    }
    EXPECT_GT (longest, 100);
    EXPECT_GT (longest - shortest, 60);

    audio.stop();
    EXPECT_EQ (audio.nonFiniteBlocks(), 0);
}

// The type menu opens under a real click as a popup of its own and takes
// real keys: a choice reaches the host's state and the panel shows the
// type's controls; a choice inside a family's submenu too.
TEST_F (FilterPanelsHostTest, TypeChosenInTheRealMenuReachesTheHost)
{
    loadWithZoom (8);
    ASSERT_NE (plugin, nullptr);
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    const auto storedType = [this] { return chunkOf (*plugin)["non_audio"]["filter"]["fil1_type"].get<double>(); };
    const auto typeMenu = inFilterPanel (window, "FilterType", 1).getCentre();
    const auto overlay = inFilterPanel (window, "FormantOverlay", 1);
    const auto before = window.settledScreenshot();

    // nothing is highlighted at first (the stored type lies in a submenu):
    // LOW PASS, BAND PASS, HIGH PASS, NOTCH, AllPass, FORMANT
    ASSERT_FALSE (clickForMenu (window, typeMenu).isEmpty()) << "the type menu did not open";
    for (int i = 0; i < 6; ++i)
        window.key ("Down");
    window.key ("Return");
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return storedType() == FilterType::formant; }, 2000));
    // the formant knob stands between where frequency and resonance stood, over its vowel overlay
    const auto formantKnobCore = inFilterPanel (window, "FilterFormant", 1).reduced (3 * window.zoomStep());
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return pixels::shareDiffering (window.screenshot(), before, formantKnobCore, 6) > 0.5; }, 3000))
        << "the formant knob did not come";
    const auto formant = window.settledScreenshot();
    save (formant, "filter_type_formant_200_percent");
    EXPECT_GT (pixels::shareDiffering (formant, before, formantKnobCore, 6), 0.5);
    EXPECT_GT (pixels::shareDiffering (formant, before, overlay.withHeight (2 * window.zoomStep()), 24), 0.05);

    // from FORMANT one down to COMB, into its submenu: COMB +
    ASSERT_FALSE (clickForMenu (window, typeMenu).isEmpty()) << "the type menu did not open again";
    window.key ("Down");
    window.key ("Right");
    window.key ("Return");
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return storedType() == FilterType::combPlus; }, 2000));
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return pixels::shareDiffering (window.screenshot(), before, overlay, 24) < 0.02; }, 2000))
        << "the comb's knobs stand where the multimode filter's stood";
}

} // namespace
