#include "EditorHostFixture.h"
#include "engine/BrushMode.h"
#include "engine/ModulationCodes.h"
#include "host/BackgroundAudio.h"
#include "support/TestSignals.h"
#include <sqlite3.h>
#include <cmath>

using namespace brlg;
using namespace brlg::host;
using json = nlohmann::json;

namespace
{
// A musician's first session with the plug-in, as a DAW shows it: a fresh
// home (no settings file, no user presets), the built bundle's editor in a
// real X window at the zoom a first opening gets, driven only by real X
// clicks, drags and keys at the places the layout table gives. What the
// host and the files see is checked after every step, and a picture of
// every step is kept beside the test program ("workflow_*.png").
class MusicianWorkflowHostTest : public EditorHostFixture
{
protected:
    static constexpr double rate = 48000.0;
    // The riser presets run curve 1 over 16 quarter notes: 8 s at 120 bpm,
    // one second per column of its 8-column grid.
    static constexpr int cycleSeconds = 8;

    // One cycle of the same noise through the plug-in from the song's start,
    // the transport playing at 120 bpm, its filters prepared afresh.
    static juce::AudioBuffer<float> render (HostedPlugin& p)
    {
        p.prepare (rate, 512);
        p.playHead.bpm = 120.0;
        p.playHead.playing = true;
        p.playHead.timeInSamples = 0;
        auto audio = noise (cycleSeconds * (int) rate, 11);
        for (int start = 0; start < audio.getNumSamples(); start += 512)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, juce::jmin (512, audio.getNumSamples() - start));
            p.process (block);
        }
        p.playHead.playing = false;
        return audio;
    }

    // The level in dB of each second (each column of the curve), over its
    // middle 60 %, clear of the steps between columns.
    static std::vector<double> levelPerColumn (const juce::AudioBuffer<float>& audio)
    {
        std::vector<double> levels;
        const int second = (int) rate;
        for (int c = 0; c < cycleSeconds; ++c)
        {
            const int from = c * second + second / 5, length = second * 3 / 5;
            double sum = 0.0;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = from; i < from + length; ++i)
                    sum += (double) audio.getSample (ch, i) * audio.getSample (ch, i);
            levels.push_back (10.0 * std::log10 (sum / (2.0 * length) + 1.0e-20));
        }
        return levels;
    }

    static double rmsOfDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        juce::AudioBuffer<float> d (a);
        for (int ch = 0; ch < 2; ++ch)
            d.addFrom (ch, 0, b, ch, 0, b.getNumSamples(), -1.0f);
        return qmtest::rms (d);
    }

    // A curve's value at x from its points in the chunk, straight between them
    // (a brush lays straight segments).
    static double curveValue (const json& curve, double x)
    {
        const auto& points = curve.at ("points");
        for (size_t i = 1; i < points.size(); ++i)
        {
            const double x0 = points[i - 1].at ("x"), x1 = points[i].at ("x");
            if (x <= x1)
            {
                const double y0 = points[i - 1].at ("y"), y1 = points[i].at ("y");
                return x1 - x0 < 1.0e-9 ? y1 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
            }
        }
        return points.back().at ("y");
    }

    static double correlation (const std::vector<double>& a, const std::vector<double>& b)
    {
        const auto n = (double) a.size();
        double ma = 0, mb = 0;
        for (size_t i = 0; i < a.size(); ++i)
            ma += a[i] / n, mb += b[i] / n;
        double sab = 0, saa = 0, sbb = 0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            sab += (a[i] - ma) * (b[i] - mb);
            saa += (a[i] - ma) * (a[i] - ma);
            sbb += (b[i] - mb) * (b[i] - mb);
        }
        return saa > 0 && sbb > 0 ? sab / std::sqrt (saa * sbb) : 0.0;
    }

    // The preset database's row of a preset, as "author|category|factory";
    // empty when there is none. The plug-in keeps the file open: read only.
    juce::String databaseRow (const juce::String& name) const
    {
        sqlite3* db = nullptr;
        juce::String row;
        const auto file = home.folder().getChildFile ("presets.db");
        if (sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            sqlite3_busy_timeout (db, 2000);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2 (db, "SELECT AUTHOR, CATEGORY, FACTORY FROM PRESETS WHERE NAME = ?1;", -1, &statement, nullptr) == SQLITE_OK)
            {
                sqlite3_bind_text (statement, 1, name.toRawUTF8(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step (statement) == SQLITE_ROW)
                    row = juce::String::fromUTF8 ((const char*) sqlite3_column_text (statement, 0)) + "|"
                          + juce::String::fromUTF8 ((const char*) sqlite3_column_text (statement, 1)) + "|"
                          + juce::String (sqlite3_column_int (statement, 2));
            }
            sqlite3_finalize (statement);
        }
        sqlite3_close (db);
        return row;
    }

    // The rows of the save panel as it lays them out: name, author and
    // category, each shrunk by its padding.
    struct SavePanelRows
    {
        juce::Rectangle<int> name, author, category;
    };
    static SavePanelRows savePanelRows (const EditorWindow& window)
    {
        const auto panel = window.layoutBounds ("SavePreset");
        const int h = panel.getHeight();
        auto inner = panel.reduced ((int) (0.04 * h));
        inner.removeFromBottom ((int) (0.14 * h));
        const int row = (int) (0.15 * h), padding = (int) (0.02 * h);
        SavePanelRows rows;
        rows.name = inner.removeFromTop (row).reduced (padding);
        rows.author = inner.removeFromTop (row).reduced (padding);
        rows.category = inner.removeFromTop (row).reduced (padding);
        return rows;
    }

    // The columns in which the top bar's preset name shows its text colour.
    static juce::Range<int> nameInk (const juce::Image& shot, juce::Rectangle<int> area)
    {
        const auto text = themeColour ("Main", "Text");
        juce::Range<int> ink;
        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                if (pixels::difference (shot.getPixelAt (x, y), text) < 40)
                {
                    ink = ink.isEmpty() ? juce::Range<int> (x, x + 1) : ink.getUnionWith (juce::Range<int> (x, x + 1));
                    break;
                }
        return ink;
    }

    // Where the top bar writes the preset's name: between its chevrons.
    static juce::Rectangle<int> nameArea (const EditorWindow& window)
    {
        const auto selector = window.layoutBounds ("PatchSelector");
        return selector.reduced ((int) (0.12f * (float) selector.getWidth()), 0);
    }

    // How wide a name is in the top bar's font, in units of its height.
    static double nameInkWidth (const juce::String& name)
    {
        juce::MemoryBlock bytes;
        juce::File (QM_SOURCE_DIR "/resources/fonts/roboto_regular.ttf").loadFileAsData (bytes);
        const juce::Font font (juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize()));
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font.withHeight (100.0f), name, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, false).getWidth();
    }

    // The view with the pointer off it, once it has stopped changing.
    static juce::Image look (EditorWindow& window, const juce::String& name)
    {
        window.moveTo ({ window.viewBounds().getRight() + 40, window.viewBounds().getBottom() + 40 });
        auto shot = window.settledScreenshot();
        keep (shot, "workflow_" + name + "_" + juce::String (window.zoomStep() * 25) + ".png");
        return shot;
    }

    nlohmann::json modulation() { return chunkOf (*plugin)["modulation"]; }
};
} // namespace

TEST_F (MusicianWorkflowHostTest, FromTheFirstOpeningToASavedSweepThatAFreshInstancePlaysAlike)
{
    const auto presets = home.folder().getChildFile ("presets");
    ASSERT_FALSE (home.settingsFile().exists());
    ASSERT_TRUE (! presets.exists() || presets.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0);
    loadWithSettings ({});
    ASSERT_NE (plugin, nullptr);
    const auto initial = render (*plugin);

    auto window = std::make_unique<EditorWindow> (*plugin);
    ASSERT_TRUE (window->isOpen());
    // a first opening is at 200 %
    const auto firstBounds = window->viewBounds();
    ASSERT_TRUE (window->pumpUntil ([&] { return window->zoomStep() == 8; }, 3000))
        << "opened at " << firstBounds.toString() << ", now " << window->viewBounds().toString();

    // 1. The tour covers the first editor; SKIP TUTORIAL takes it away for good.
    {
        const auto firstSlide = tourSlide (1, window->viewBounds());
        ASSERT_TRUE (window->pumpUntil ([&] { return showsSlide (window->screenshot(), firstSlide); }, 3000));
        ASSERT_TRUE (showsSlide (look (*window, "1_tour"), firstSlide));
        window->click (tourButtons (*window).skip.getCentre());
        EXPECT_TRUE (window->pumpUntil ([&] { return ! showsSlide (window->screenshot(), firstSlide); }, 3000));
        EXPECT_TRUE (window->pumpUntil ([&] { return home.settingsFile().loadFileAsString().contains ("<tour_taken data=\"1\""); }, 3000));
        look (*window, "1_tour_skipped");
    }

    // 2. The preset name opens the browser; "riser" and a click on the first
    // row load a riser: the host's chunk holds its name and sound, and the
    // audio through the host is no longer the default's.
    juce::String riserName;
    int riserInk = 0;
    {
        window->click (window->layoutCentre ("PatchSelector"));
        window->click (window->layoutCentre ("PresetSearch"));
        window->typeText ("riser");
        window->pump (100);
        look (*window, "2_search");
        window->click (presetRowCentre (*window, 0));
        ASSERT_TRUE (window->pumpUntil ([&] { return presetName().startsWith ("Riser "); }, 3000)) << presetName();

        const auto riser = factoryPreset (presetName());
        const auto chunk = chunkOf (*plugin);
        for (const auto& [id, value] : riser.at ("audio_params").items())
            EXPECT_NEAR (chunk.at ("audio_params").at (id).get<double>(), value.get<double>(), 1.0e-4) << id;
        EXPECT_EQ (chunk.at ("modulation"), riser.at ("modulation"));
        EXPECT_EQ (chunk.at ("mseg_data"), riser.at ("mseg_data"));
        EXPECT_EQ (chunk.at ("non_audio").at ("filter"), riser.at ("non_audio").at ("filter"));

        const auto loaded = render (*plugin);
        EXPECT_GT (rmsOfDifference (loaded, initial), 0.25 * qmtest::rms (initial)) << "the riser sounds like the default";
        riserName = presetName();
        riserInk = nameInk (look (*window, "2_riser_loaded"), nameArea (*window)).getLength();
        // the browser's close button, in its top right corner
        window->click (window->layoutCentre ("button_close_on_1"));
    }

    // 3. Curve 1's tab, the square brush, and a stroke rising across the
    // curve editor: every column it crosses becomes a flat step at the
    // pointer's height there, and the chunk holds the new points.
    {
        const auto misc = [this] { return chunkOf (*plugin)["non_audio"]["misc"]; };
        const auto before = chunkOf (*plugin)["mseg_data"][0];
        window->click (curveTab (*window, 1).label);
        EXPECT_TRUE (window->pumpUntil ([&] { return misc()["mseg_selected"] == 1.0; }, 2000)) << misc().dump();
        window->click (window->layoutCentre ("button_square_waveon_1"));
        EXPECT_TRUE (window->pumpUntil ([&] { return misc()["mseg1_brush"] == brlg::BrushMode::square; }, 2000)) << misc().dump();

        const auto area = curveEditorArea (*window);
        window->drag (curvePixel (area, 0.01f, 0.15f), curvePixel (area, 0.99f, 0.9f), 32);
        ASSERT_TRUE (window->pumpUntil ([&] { return chunkOf (*plugin)["mseg_data"][0] != before; }, 2000));
        const auto curve = chunkOf (*plugin)["mseg_data"][0];
        std::vector<double> steps;
        for (int column = 0; column < 8; ++column)
        {
            const double left = curveValue (curve, (column + 0.2) / 8.0), right = curveValue (curve, (column + 0.8) / 8.0);
            EXPECT_NEAR (left, right, 1.0e-3) << "column " << column << " is no flat step: " << curve.dump();
            EXPECT_TRUE (steps.empty() || left >= steps.back() - 1.0e-3) << "column " << column << ": " << curve.dump();
            steps.push_back (left);
        }
        EXPECT_GT (steps.back() - steps.front(), 0.4) << curve.dump();
        look (*window, "3_square_brush_stroke");
    }

    // 4. The riser already sends curve 1 to filter 1's cutoff: the handle's
    // menu clears that first. Then a press on curve 1's handle and a drag
    // on filter 1's frequency knob assign it anew with the drag law's amount
    // (160 px up at 200 %: 160 / 266.67 = +0.6) without turning the knob,
    // and the audio follows the curve: where the curve stands high the
    // assignment opens the filter most.
    {
        const auto curveToCutoff = [this]
        {
            for (const auto& m : modulation())
                if (m["src"] == ModSource::curve1 && m["dst"] == ModDest::filter1Freq)
                    return m["amount"].get<double>();
            return std::nan ("");
        };
        ASSERT_EQ (modulation()[0]["dst"], ModDest::filter1Freq) << "the first item of the handle's menu";
        const auto handle = curveTab (*window, 1).handle;
        const auto menu = clickForMenu (*window, handle, 3);
        ASSERT_FALSE (menu.isEmpty()) << "no menu on curve 1's handle";
        keep (window->screenshot (menuArea (*window)), "workflow_4_handle_menu_200.png");
        window->click ({ menu.getCentreX(), menu.getY() + 12 });
        ASSERT_TRUE (window->pumpUntil ([&] { return std::isnan (curveToCutoff()); }, 3000)) << modulation().dump();
        const auto without = render (*plugin);

        const auto knob = inFilterPanel (*window, "FilterFreq").getCentre();
        const auto frequency = parameterValue ("Filter1 Frequency");
        window->click (handle);
        window->drag (knob, knob.translated (0, -160));
        ASSERT_TRUE (window->pumpUntil ([&] { return ! std::isnan (curveToCutoff()); }, 3000)) << modulation().dump();
        EXPECT_NEAR (curveToCutoff(), 0.6, 1.0e-6);
        EXPECT_EQ (parameterValue ("Filter1 Frequency"), frequency) << "the knob turned in edit mode";
        look (*window, "4_assigned");

        const auto with = render (*plugin);
        const auto levelsWith = levelPerColumn (with), levelsWithout = levelPerColumn (without);
        const auto curve = chunkOf (*plugin)["mseg_data"][0];
        std::vector<double> opened, heights;
        for (int column = 0; column < cycleSeconds; ++column)
        {
            opened.push_back (levelsWith[(size_t) column] - levelsWithout[(size_t) column]);
            heights.push_back (curveValue (curve, (column + 0.5) / cycleSeconds));
        }
        const auto [lowest, highest] = std::minmax_element (opened.begin(), opened.end());
        EXPECT_GT (*highest - *lowest, 3.0) << "the assignment barely moves the sound";
        EXPECT_GT (correlation (opened, heights), 0.9) << "the sound does not follow the curve";
    }

    // 5. The save button, a name, a category and an author, then Return:
    // the preset file, its row in the database, and its name in the top bar.
    {
        window->click (window->layoutCentre ("button_save_off_1"));
        window->typeText ("My Sweep");
        const auto rows = savePanelRows (*window);
        // the category's right arrow steps from "None" to "Sync to Track"
        window->click ({ rows.category.getRight() - rows.category.getHeight() / 2, rows.category.getCentreY() });
        window->click (rows.author.getCentre());
        window->typeText ("Quill Tester");
        look (*window, "5_save_panel");
        window->key ("Return");

        const auto file = presets.getChildFile ("My Sweep.json");
        ASSERT_TRUE (window->pumpUntil ([&] { return file.existsAsFile(); }, 3000));
        const auto saved = json::parse (file.loadFileAsString().toStdString());
        const auto chunk = chunkOf (*plugin);
        EXPECT_EQ (saved.at ("non_audio").at ("string").at ("preset_name"), "My Sweep");
        EXPECT_EQ (saved.at ("non_audio").at ("string").at ("preset_author"), "Quill Tester");
        EXPECT_EQ (saved.at ("non_audio").at ("string").at ("preset_category"), "Sync to Track");
        EXPECT_EQ (saved.at ("modulation"), chunk.at ("modulation"));
        EXPECT_EQ (saved.at ("mseg_data"), chunk.at ("mseg_data"));
        EXPECT_EQ (databaseRow ("My Sweep"), "Quill Tester|Sync to Track|0");
        EXPECT_EQ (presetName(), "My Sweep");
        EXPECT_TRUE (home.settingsFile().loadFileAsString().contains ("<preset_author data=\"Quill Tester\""));

        // The top bar shows "My Sweep": its name is as much narrower than the
        // riser's was as "My Sweep" is in the top bar's font.
        const auto expected = nameInkWidth ("My Sweep") / nameInkWidth (riserName);
        double ratio = 0.0;
        EXPECT_TRUE (window->pumpUntil ([&]
        {
            ratio = (double) nameInk (window->screenshot(), nameArea (*window)).getLength() / riserInk;
            return std::abs (ratio - expected) < 0.04;
        }, 3000)) << "the name is " << ratio << " times as wide as \"" << riserName << "\"; \"My Sweep\" takes " << expected;

        // the README's picture: the sweep playing at 200 %
        plugin->playHead.playing = true;
        {
            BackgroundAudio audio (*plugin);
            window->moveTo ({ window->viewBounds().getRight() + 40, 0 });
            window->pump (1500);
            keep (window->screenshot(), "workflow_5_saved_playing_200.png");
        }
        plugin->playHead.playing = false;
        look (*window, "5_saved");
    }

    // 6. Menu, Zoom, 150 %: an 864 x 576 view; closed and opened again it
    // shows the same state at 150 %.
    {
        ASSERT_TRUE (chooseZoomFromMenu (*window, 1));
        EXPECT_TRUE (window->pumpUntil ([&] { return window->viewBounds().getWidth() == 864; }, 3000));
        EXPECT_EQ (window->viewBounds().getHeight(), 576);
        EXPECT_TRUE (home.settingsFile().loadFileAsString().contains ("<gui_size data=\"6\""));
        const auto shown = look (*window, "6_zoom");
        auto state = chunkOf (*plugin);

        window.reset();
        window = std::make_unique<EditorWindow> (*plugin);
        ASSERT_TRUE (window->isOpen());
        EXPECT_EQ (window->viewBounds().getWidth(), 864);
        EXPECT_EQ (window->viewBounds().getHeight(), 576);
        const auto reopened = look (*window, "6_reopened");
        EXPECT_LT (pixels::shareDiffering (reopened, shown, shown.getBounds(), 8), 0.002);

        auto now = chunkOf (*plugin);
        // the chunk carries the time it was written
        now["non_audio"]["string"].erase ("preset_date");
        state["non_audio"]["string"].erase ("preset_date");
        EXPECT_EQ (now, state);
    }

    // 7. A fresh instance given the saved chunk sounds the same, sample for
    // sample. The curve's smoothing and the filters' memories are running
    // state that no chunk carries: the two may differ while they settle, in
    // the first half second of the first cycle; from then on, and through a whole
    // second cycle, every sample agrees.
    {
        const auto chunk = plugin->getComponentState();
        auto fresh = load (rate, 512);
        ASSERT_NE (fresh, nullptr);
        fresh->setComponentState (chunk);
        const auto settle = (int) (0.5 * rate);
        for (const int cycle : { 1, 2 })
        {
            const auto ours = render (*plugin), theirs = render (*fresh);
            int differing = 0, last = -1;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = cycle == 1 ? settle : 0; i < ours.getNumSamples(); ++i)
                    if (ours.getSample (ch, i) != theirs.getSample (ch, i))
                        ++differing, last = juce::jmax (last, i);
            EXPECT_EQ (differing, 0) << "cycle " << cycle << ": up to sample " << last;
            EXPECT_GT (qmtest::rms (ours), 0.01);
        }
    }
}
