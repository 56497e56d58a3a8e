#include "EditorHostFixture.h"
#include "host/BackgroundAudio.h"

using namespace brlg::host;

namespace
{
// The built bundle's editor in a real X window, with the plug-in's settings
// in a home of the test's own.
class EditorHostTest : public EditorHostFixture
{
protected:
    // the theme's curtain colour, as the editor reads it
    static juce::Colour dimColour() { return themeColour ("Main", "Dim Curtain"); }

    // The share of area's pixels that show what was there before under a
    // curtain: the theme's curtain colour at alpha 217 over the old pixel.
    // With brightOnly, only the pixels that were bright before count: what a
    // control drew, not the background showing through around it.
    static double shareDimmed (const juce::Image& after, const juce::Image& before, juce::Rectangle<int> area,
                               bool brightOnly = false)
    {
        const auto dim = dimColour().withAlpha ((juce::uint8) 217);
        int dimmed = 0, total = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                if (brightOnly && before.getPixelAt (x, y).getBrightness() < 0.3f)
                    continue;
                ++total;
                if (pixels::difference (after.getPixelAt (x, y), before.getPixelAt (x, y).overlaidWith (dim)) <= 3)
                    ++dimmed;
            }
        return total > 0 ? (double) dimmed / total : 0.0;
    }

    // the chunk without the date, which the writer stamps on every save
    static nlohmann::json soundOf (brlg::host::HostedPlugin& p)
    {
        auto chunk = chunkOf (p);
        chunk["non_audio"]["string"].erase ("preset_date");
        return chunk;
    }
};

// The view has the fixed size of the stored zoom step, 144 x 96 layout units
// times the step; a stored step outside 4..12 is brought into that range.
class EditorViewSize : public EditorHostTest, public ::testing::WithParamInterface<std::pair<int, int>>
{
};

TEST_P (EditorViewSize, FollowsTheZoomSetting)
{
    const auto [stored, step] = GetParam();
    const auto open = openAt (stored);
    ASSERT_NE (open, nullptr);
    auto& window = *open;

    EXPECT_EQ (window.viewBounds(), juce::Rectangle<int> (0, 0, 144 * step, 96 * step));
    const auto shot = window.settledScreenshot();
    keep (shot, ("editor_stored_" + std::to_string (stored) + ".png").c_str());
    EXPECT_EQ (shot.getBounds(), window.viewBounds());
    // something is drawn, also where no image exists for the step
    EXPECT_FALSE (pixels::uniform (shot, shot.getBounds(), shot.getPixelAt (0, 0), 8));
    // and the background picture covers the editor at every step: the clear
    // colour of the OpenGL layer shows nowhere but in shadows
    int black = 0;
    for (int y = 0; y < shot.getHeight(); y += 4)
        for (int x = 0; x < shot.getWidth(); x += 4)
            black += pixels::difference (shot.getPixelAt (x, y), juce::Colours::black) <= 2 ? 1 : 0;
    EXPECT_LT ((double) black / ((shot.getWidth() / 4) * (shot.getHeight() / 4)), 0.02) << "black where the background belongs";
}

INSTANTIATE_TEST_SUITE_P (ZoomSteps, EditorViewSize,
                          ::testing::Values (std::pair { 4, 4 }, std::pair { 6, 6 }, std::pair { 8, 8 }, std::pair { 10, 10 },
                                             std::pair { 12, 12 }, std::pair { 0, 8 }, std::pair { 3, 8 }, std::pair { 7, 7 },
                                             std::pair { 13, 12 }, std::pair { 1000, 12 }),
                          [] (const auto& info) { return "Stored" + std::to_string (info.param.first); });

// The editor has its five fixed sizes only: a host that offers the view more
// room (its user dragging the window's edge) gets the plug-in's size back,
// and the editor neither grows into the room nor stretches; offered less, it
// keeps its size all the same.
TEST_F (EditorHostTest, AHostCannotResizeTheView)
{
    const auto open = openAt (8);
    ASSERT_NE (open, nullptr);
    auto& window = *open;
    const auto fixed = window.viewBounds();
    const auto before = window.settledScreenshot();

    window.offerViewSize (fixed.getWidth() + 200, fixed.getHeight() + 100);
    const auto offered = juce::Rectangle<int> (0, 0, fixed.getWidth() + 200, fixed.getHeight() + 100);
    window.settledScreenshot();
    const auto after = window.screenshot (offered);
    keep (after, "editor_offered_more_room.png");
    EXPECT_LT (pixels::shareDiffering (after, before, fixed, 8), 0.01) << "the editor as it was";
    // the room beyond the editor is the host window's own black
    EXPECT_TRUE (pixels::uniform (after, offered.withLeft (fixed.getRight()), juce::Colours::black, 8));
    EXPECT_TRUE (pixels::uniform (after, offered.withTop (fixed.getBottom()), juce::Colours::black, 8));

    window.offerViewSize (fixed.getWidth() / 2, fixed.getHeight() / 2);
    window.settledScreenshot();
    window.offerViewSize (fixed.getWidth(), fixed.getHeight());
    EXPECT_LT (pixels::shareDiffering (window.settledScreenshot(), before, fixed, 8), 0.01) << "nothing laid out anew";
}

// At 200 % the window shows the background picture, transparent exactly
// over the curve window, where the OpenGL renderer's drawing shows through
// the component layer: around the curve editor, the background texture.
TEST_F (EditorHostTest, ScreenshotShowsTheBackgroundAndTheCurveWindow)
{
    const auto open = openAt (8);
    ASSERT_NE (open, nullptr);
    auto& window = *open;
    const auto shot = window.settledScreenshot();
    keep (shot, "editor_200_percent.png");

    const juce::File images (QM_IMAGES_DIR);
    const auto background = juce::ImageFileFormat::loadFrom (images.getChildFile ("Face_background_1200.png"));
    const auto curveBackground = juce::ImageFileFormat::loadFrom (images.getChildFile ("screen_back_1_1200.png"));
    ASSERT_EQ (background.getBounds(), shot.getBounds());

    // the sections' controls cover parts of the picture; most of it shows
    EXPECT_LT (pixels::shareDiffering (shot, background, shot.getBounds(), 6), 0.25);

    // the picture is see-through exactly over the curve window
    const auto curveWindow = window.layoutBounds ("MsegEditorBackground");
    const auto alphaAt = [&background] (juce::Point<int> p) { return background.getPixelAt (p.x, p.y).getAlpha(); };
    EXPECT_EQ (alphaAt (curveWindow.getTopLeft()), 0);
    EXPECT_EQ (alphaAt (curveWindow.getBottomRight() - juce::Point<int> (1, 1)), 0);
    EXPECT_EQ (alphaAt (curveWindow.getTopLeft() - juce::Point<int> (1, 1)), 255);
    EXPECT_EQ (alphaAt (curveWindow.getBottomRight()), 255);

    // above and below the curve editor the renderer's background texture shows
    const auto curveEditor = LayoutTable::standard().boundsFloat ("MsegEditor", window.zoomStep()).toNearestIntEdges();
    ASSERT_EQ (curveBackground.getBounds().getWidth(), curveWindow.getWidth());
    for (const auto& band : { curveWindow.withBottom (curveEditor.getY()), curveWindow.withTop (curveEditor.getBottom()) })
    {
        ASSERT_FALSE (band.isEmpty());
        const auto drawn = shot.getClippedImage (band);
        const auto texture = curveBackground.getClippedImage (band - curveWindow.getPosition());
        EXPECT_LT (pixels::shareDiffering (drawn, texture, drawn.getBounds(), 6), 0.05) << band.toString();
    }
}

// Host automation of the global switch lowers the power-off curtain over
// everything but the global section, whose switch stays reachable: a real
// click on it turns the plug-in on again, while a drag on a dimmed knob
// changes nothing until then.
TEST_F (EditorHostTest, PowerOffCurtainFollowsHostAutomationAndLeavesTheSwitchReachable)
{
    const auto open = openAt (8);
    ASSERT_NE (open, nullptr);
    auto& window = *open;
    const auto before = window.settledScreenshot();

    const auto processing = window.layoutBounds ("ProcessingSection");
    const auto powerSwitch = window.layoutBounds ("button_power_on_3");
    ASSERT_TRUE (plugin->setNormalised ("Plugin Enabled", 0.0f));
    ASSERT_TRUE (EditorWindow::pumpUntil ([&] { return shareDimmed (window.screenshot(), before, processing) > 0.95; }, 5000))
        << "the power-off curtain did not come down";

    const auto off = window.settledScreenshot();
    keep (off, "editor_power_off.png");
    EXPECT_GT (shareDimmed (off, before, window.layoutBounds ("ModulationSection")), 0.95);
    EXPECT_GT (shareDimmed (off, before, window.layoutBounds ("DryWet")), 0.95); // the global section's own curtain
    EXPECT_LT (shareDimmed (off, before, powerSwitch, true), 0.5) << "the power switch stays bright";
    EXPECT_LT (shareDimmed (off, before, window.layoutBounds ("TopBar").withHeight (window.layoutBounds ("DisabledCurtain").getY())), 0.05);

    const auto frequency = inFilterPanel (window, "FilterFreq", 1).getCentre();
    const auto frequencyBefore = parameterValue ("Filter1 Frequency");
    window.drag (frequency, frequency.translated (0, 60));
    EXPECT_EQ (parameterValue ("Filter1 Frequency"), frequencyBefore);

    window.click (powerSwitch.getCentre());
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return parameterValue ("Plugin Enabled") > 0.5f; }, 2000));
    EXPECT_EQ (chunkOf (*plugin)["audio_params"]["enabled"].get<double>(), 1.0);
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return shareDimmed (window.screenshot(), before, processing) < 0.05; }, 3000));

    window.drag (frequency, frequency.translated (0, 60));
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return parameterValue ("Filter1 Frequency") < frequencyBefore; }, 2000));
}

// A press on a source's handle lowers all thirteen section curtains; the
// knobs stay bright in front of them; a real click on any curtain ends the
// mode and changes nothing else.
TEST_F (EditorHostTest, ModulationEditModeDimsTheSectionsUntilACurtainIsClicked)
{
    const auto open = openAt (8);
    ASSERT_NE (open, nullptr);
    auto& window = *open;
    const auto before = window.settledScreenshot();
    const auto chunkBefore = soundOf (*plugin);

    // curve 1's tab: its handle fills the lower half
    const auto tab = window.layoutBounds ("button_stereo_14_on_2");
    window.click ({ tab.getCentreX(), tab.getBottom() - tab.getHeight() / 4 });
    const auto topBar = window.layoutBounds ("TopBar");
    ASSERT_TRUE (EditorWindow::pumpUntil ([&] { return shareDimmed (window.screenshot(), before, topBar) > 0.95; }, 5000))
        << "modulation-edit mode did not start";

    const auto dimmed = window.settledScreenshot();
    keep (dimmed, "editor_modulation_edit.png");
    struct Section
    {
        juce::Rectangle<int> area;
        double least; // knobs in front of the curtain stay bright
    };
    const Section sections[] = {
        { window.layoutBounds ("Filter1"), 0.5 },
        { window.layoutBounds ("Filter2"), 0.5 },
        { window.layoutBounds ("MsegSection"), 0.8 },
        { window.layoutBounds ("button_stereo_14_on_2"), 0.95 },
        { window.layoutBounds ("button_stereo_14_on_3"), 0.95 },
        { window.layoutBounds ("button_stereo_14_on_4"), 0.95 },
        { window.layoutBounds ("button_stereo_14_on_5"), 0.95 },
        { window.layoutBounds ("button_stereo_on_1"), 0.95 },
        { topBar, 0.95 },
        { window.layoutBounds ("GlobalSection"), 0.95 },
    };
    for (const auto& s : sections)
        EXPECT_GT (shareDimmed (dimmed, before, s.area), s.least) << s.area.toString();
    EXPECT_LT (shareDimmed (dimmed, before, inFilterPanel (window, "FilterDrive", 2), true), 0.1) << "the knobs stay bright";

    // the save button lies under the top bar's curtain
    window.click (window.layoutCentre ("button_save_off_1"));
    EXPECT_TRUE (EditorWindow::pumpUntil ([&] { return shareDimmed (window.screenshot(), before, topBar) < 0.01; }, 3000))
        << "the click did not end modulation-edit mode";
    const auto after = window.settledScreenshot();
    EXPECT_LT (pixels::shareDiffering (after, before, after.getBounds(), 3), 0.01);
    EXPECT_EQ (soundOf (*plugin), chunkBefore);
}

// Opening and closing the editor again and again while the host plays
// never disturbs the audio, never crashes, and leaks nothing (the leak
// report at unload fails the test).
TEST_F (EditorHostTest, OpensAndClosesFiftyTimesWhileAudioRuns)
{
    loadWithZoom (4);
    ASSERT_NE (plugin, nullptr);
    BackgroundAudio audio (*plugin);

    for (int i = 0; i < 50; ++i)
    {
        EditorWindow window (*plugin, 3000);
        ASSERT_TRUE (window.isOpen()) << i;
        ASSERT_EQ (window.viewBounds().getWidth(), 576) << i;
        if (i % 10 == 0)
            EXPECT_FALSE (pixels::uniform (window.screenshot(), window.viewBounds(), juce::Colours::black, 8)) << i;
    }

    const int blocks = audio.blocksProcessed();
    EditorWindow::pump (100);
    audio.stop();
    EXPECT_GT (audio.blocksProcessed(), blocks);
    EXPECT_GT (blocks, 50);
    EXPECT_EQ (audio.nonFiniteBlocks(), 0);
}
} // namespace

namespace
{
// The run command, asked for a picture, leaves one of the editor beside its
// output file: the sound it played, at the user's zoom, without the tour, and
// nothing written into the user's own plug-in folder.
TEST (RunCommandPicture, ShowsTheEditorAtTheUsersZoomBesideTheOutput)
{
    PluginHome user;
    user.writeSettings (4, false);
    const auto settingsBefore = user.settingsFile().loadFileAsString();
    const auto out = user.folder().getSiblingFile ("played.wav");

    juce::ChildProcess run;
    ASSERT_TRUE (run.start (juce::StringArray { QM_RUN_TOOL, "--seconds", "0.5", "--out", out.getFullPathName(), "--screenshot" },
                            juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = run.readAllProcessOutput();
    ASSERT_TRUE (run.waitForProcessToFinish (60000));
    EXPECT_EQ (run.getExitCode(), 0u) << output;

    const auto picture = juce::ImageFileFormat::loadFrom (out.withFileExtension ("png"));
    ASSERT_TRUE (picture.isValid()) << output;
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 576, 384));
    EXPECT_TRUE (output.contains ("Editor picture written to " + out.withFileExtension ("png").getFullPathName())) << output;

    // the tour would have darkened the whole picture; the top bar's preset name shows
    const auto background = juce::ImageFileFormat::loadFrom (juce::File (QM_IMAGES_DIR).getChildFile ("Face_background_1100.png"));
    EXPECT_LT (pixels::shareDiffering (picture, background, picture.getBounds(), 6), 0.5);

    EXPECT_EQ (user.settingsFile().loadFileAsString(), settingsBefore);
    EXPECT_FALSE (user.folder().getChildFile ("presets.db").exists());
}
} // namespace
