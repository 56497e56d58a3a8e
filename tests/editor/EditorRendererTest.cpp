#include "editor/QuillmarrowEditor.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/MainConfig.h"
#include "storage/TempAppDataFolder.h"
#include "engine/EngineCodes.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "support/AllocationGuard.h"
#include "support/FakeDialogs.h"
#include "support/MessagePump.h"
#include "support/XWindowGrab.h"
#include "support/PlayingHead.h"
#include "support/ProcessMeasures.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace brlg;

namespace
{
// The editor opened in process on the desktop, as a host shows it, drawing
// through Mesa's llvmpipe under Xvfb. Settings and dialogs are the test's own.
class EditorRendererTest : public ::testing::Test
{
protected:
    void SetUp() override { useSettings (true, 4); }

    // The settings as a file, read into the process-wide object again.
    void useSettings (bool warnOpenGL, int zoom)
    {
        appData.getFolder().createDirectory();
        settingsFile().replaceWithText ("<?xml version=\"1.0\"?>\n<main_config><gui_size data=\"" + juce::String (zoom)
                                        + "\"/><warn_openGL data=\"" + juce::String (warnOpenGL ? 1 : 0)
                                        + "\"/><tour_taken data=\"1\"/></main_config>");
        MainConfig::getInstance().load();
    }

    juce::File settingsFile() const { return appData.getFolder().getChildFile ("configuration.conf"); }

    // Opens the editor on the desktop, with the driver's answers replaced
    // when caps is given, and waits for its first frames.
    QuillmarrowEditor& open (std::function<GLCapabilities()> caps = {})
    {
        editor.reset (processor.createEditor());
        auto& e = *static_cast<QuillmarrowEditor*> (editor.get());
        if (caps != nullptr)
            e.setCapabilityQuery (std::move (caps));
        e.setTopLeftPosition (0, 0);
        e.addToDesktop (0);
        e.setVisible (true);
        EXPECT_TRUE (waitForFrames (e, 3));
        return e;
    }

    // asks for frames (as a moving component would) until count more are drawn
    static bool waitForFrames (QuillmarrowEditor& e, juce::uint32 count)
    {
        const auto target = e.getFramesDrawn() + count;
        return pumpMessagesUntil ([&]
        {
            e.getOpenGLContext().triggerRepaint();
            return e.getFramesDrawn() >= target;
        }, 30000);
    }

    void close() { editor.reset(); }

    static GLCapabilities driver (int major, int minor, float maxLineWidth)
    {
        GLCapabilities caps;
        caps.major = major;
        caps.minor = minor;
        caps.maxLineWidth = maxLineWidth;
        return caps;
    }

    TempAppDataFolder appData;
    FakeDialogs dialogs;
    QuillmarrowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

juce::String describe (juce::Colour c)
{
    return c.toDisplayString (false);
}

// What the window shows at one zoom step: the painted components everywhere
// but in the curve window, where the background texture shows through, with
// the selected curve's fill and line over it. The picture is written beside the
// test program for a person to look at.
void expectCurveWindowShowsTheBackground (QuillmarrowEditor& e, int step, const juce::String& name)
{
    const auto shot = grabWindow (e);
    ASSERT_TRUE (shot.isValid());
    ASSERT_EQ (shot.getWidth(), 144 * step);
    juce::PNGImageFormat png;
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (name);
    file.deleteFile();
    if (juce::FileOutputStream out (file); out.openedOk())
        png.writeImageToStream (shot, out);

    const auto back = GuiLayout::getScaledImage ("screen_back_1_1", step);
    const juce::Point<int> window (7 * step, 48 * step); // "MsegEditorBackground"

    // below the curve editor (which ends at 85 units) and above the window's
    // bottom (86): the background texture alone
    for (const auto x : { 20.0f, 60.0f, 110.0f })
    {
        const juce::Point<int> p ((int) (x * (float) step), (int) (85.5f * (float) step));
        const auto expected = back.getPixelAt (p.x - window.x, p.y - window.y);
        EXPECT_TRUE (near (shot.getPixelAt (p.x, p.y), expected))
            << "step " << step << " at " << p.toString() << ": " << describe (shot.getPixelAt (p.x, p.y)) << " vs "
            << describe (expected);
    }

    // outside the window: the component layer, opaque there, over everything
    const auto painted = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
    for (const auto p : { juce::Point<int> (3, 45), { 70, 30 }, { 130, 90 }, { 100, 4 } })
    {
        const auto at = p * step;
        ASSERT_EQ (painted.getPixelAt (at.x, at.y).getAlpha(), 255) << at.toString();
        EXPECT_TRUE (near (shot.getPixelAt (at.x, at.y), painted.getPixelAt (at.x, at.y)))
            << "step " << step << " at " << at.toString() << ": " << describe (shot.getPixelAt (at.x, at.y))
            << " vs " << describe (painted.getPixelAt (at.x, at.y));
    }
    EXPECT_LT (painted.getPixelAt (60 * step, 70 * step).getAlpha(), 255) << "the face is open over the curve window";

    // inside the curve editor ("MsegEditor", less its inlay) the default
    // rising curve: its fill lightens the background below it, and its line
    // (a pixel or two, soft with FakeAA) stands out of the fill
    const auto curveAt = [step] (float x, float y)
    {
        return juce::Point<float> (7.0f + 118.25f * (0.01f + 0.98f * x), 48.6f + 36.4f * (0.02441f + 0.95118f * (1.0f - y)))
               * (float) step;
    };
    const auto inside = curveAt (0.75f, 0.3f).toInt();
    const auto fill = shot.getPixelAt (inside.x, inside.y).getBrightness();
    EXPECT_GT (fill, back.getPixelAt (inside.x - window.x, inside.y - window.y).getBrightness()) << "step " << step;
    const auto onCurve = curveAt (0.5f, 0.5f).toInt();
    float line = 0.0f;
    for (int y = onCurve.y - 3; y <= onCurve.y + 3; ++y)
        line = juce::jmax (line, shot.getPixelAt (onCurve.x, y).getBrightness());
    EXPECT_GT (line, fill + 0.25f) << "step " << step;
}

// llvmpipe gives a 4.5 core context with wide lines: no warning, Lines, and
// every frame without a GL error. A zoom change rebuilds the textures for the
// new step on the next frame.
TEST_F (EditorRendererTest, DrawsTheBackgroundThroughTheCurveWindowAtTwoZooms)
{
    auto& e = open();
    EXPECT_EQ (e.getModulationSection().getLineRenderer(), LineRenderer::Lines);
    expectCurveWindowShowsTheBackground (e, 4, "renderer_100.png");

    e.setGuiScale (8);
    ASSERT_TRUE (waitForFrames (e, 5));
    expectCurveWindowShowsTheBackground (e, 8, "renderer_200.png");

    EXPECT_EQ (e.getGLErrorCount(), 0);
    EXPECT_EQ (dialogs.count(), 0u);
}

// Zoom changes in quick succession while the render thread draws a running
// curve: every change gives its size at once, no frame meets a GL error, and
// the last step's textures and curve show once the changes stop.
TEST_F (EditorRendererTest, ZoomChangesWhileTheRenderThreadDraws)
{
    auto& e = open();
    processor.prepareToPlay (48000.0, 512);
    auto& engine = processor.curveEngines[0];
    engine.setActive (true);

    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::dsp::AudioBlock<float> block (buffer);
        while (! stop.load())
        {
            engine.process (block, nullptr);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    const int steps[] = { 8, 12, 4, 10, 6, 12, 8, 4 };
    for (int round = 0; round < 5; ++round)
        for (const auto step : steps)
        {
            e.setGuiScale (step);
            EXPECT_EQ (e.getWidth(), 144 * step);
            // sometimes at once, sometimes after the render thread had a frame at this size
            if ((round + step) % 3 == 0)
                EXPECT_TRUE (waitForFrames (e, 1)) << "step " << step;
            else
                drainMessages();
        }

    e.setGuiScale (6);
    ASSERT_TRUE (waitForFrames (e, 5));
    stop = true;
    audio.join();
    engine.setActive (false);
    ASSERT_TRUE (waitForFrames (e, 2));
    expectCurveWindowShowsTheBackground (e, 6, "renderer_after_zooms.png");
    EXPECT_EQ (e.getGLErrorCount(), 0);
}

// The audio thread with the editor open and drawing: every curve running and
// modulating (so the curve picture and the knobs' live arcs move), automation
// and notes in every block. It allocates nothing inside its blocks, and it
// goes on while the message thread stands still.
TEST_F (EditorRendererTest, TheAudioThreadNeitherAllocatesNorWaitsForTheEditor)
{
    auto& e = open();
    constexpr int blockSize = 256;
    processor.prepareToPlay (48000.0, blockSize);
    auto& m = processor.modulationManager;
    m.addModulation (ModSource::curve1, ModDest::filter1Freq, 0.3f);
    m.addModulation (ModSource::curve2, ModDest::filter2Freq, -0.4f);
    m.addModulation (ModSource::curve3, ModDest::dryWet, 0.2f);
    m.addModulation (ModSource::curve4, ModDest::curve1Rate, 0.5f);
    m.addModulation (ModSource::stereo, ModDest::filter1Pan, 0.6f);
    for (int n = 1; n <= 4; ++n)
    {
        processor.miscTree.setProperty (juce::Identifier (ids::curve (n, "_run")), RunMode::freeRunning, nullptr);
        processor.parameters.getParameter (ids::curve (n, "_rand"))->setValueNotifyingHost (1.0f);
    }
    drainMessages();

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, nonFinite { 0 };
    std::atomic<size_t> allocations { 0 };
    std::thread audio ([&]
    {
        juce::Random random (5);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        const auto params = processor.getParameters();
        while (! stop.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));
            midi.clear();
            for (int k = 0; k < 8; ++k)
                midi.addEvent (juce::MidiMessage::noteOn (1, 30 + random.nextInt (60), (juce::uint8) (1 + random.nextInt (127))),
                               random.nextInt (blockSize));
            auto* p = params[random.nextInt (params.size())];
            if (! p->getName (64).containsIgnoreCase ("Volume") && ! p->getName (64).containsIgnoreCase ("Resonance"))
                p->setValueNotifyingHost (random.nextFloat());
            {
                allocation_guard::ScopedCount count;
                processor.processBlock (buffer, midi);
                allocations += count.allocations();
            }
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        ++nonFinite;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    // the message thread draws, zooms and refreshes meanwhile
    for (const auto step : { 6, 4, 8, 4 })
    {
        e.setGuiScale (step);
        EXPECT_TRUE (waitForFrames (e, 5)) << step;
        e.refreshFromState();
    }
    // then stands still: the audio thread must not wait for it
    const int before = blocks.load();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (host::scaledMs (10000));
    while (blocks.load() < before + 50 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    EXPECT_GE (blocks.load(), before + 50) << "the audio thread waited for the message thread";
    drainMessages();

    stop = true;
    audio.join();
    EXPECT_EQ (nonFinite.load(), 0);
    EXPECT_EQ (e.getGLErrorCount(), 0);
    if (allocation_guard::isActive())
    {
        EXPECT_EQ (allocations.load(), 0u) << "the audio thread allocated in " << blocks.load() << " blocks";
    }
}

// A driver without wide lines gets the soft bands; they draw without errors.
TEST_F (EditorRendererTest, FakeAAFromANarrowLineDriverDrawsWithoutErrors)
{
    auto& e = open ([] { return driver (4, 5, 1.0f); });
    EXPECT_EQ (e.getModulationSection().getLineRenderer(), LineRenderer::FakeAA);
    ASSERT_TRUE (waitForFrames (e, 5));
    expectCurveWindowShowsTheBackground (e, 4, "renderer_fakeaa_100.png");
    EXPECT_EQ (e.getGLErrorCount(), 0);
    EXPECT_EQ (dialogs.count(), 0u);
}

// A 2.1 driver is warned about with the exact texts while the editor keeps
// drawing (the render thread never waits for the box). "Don't show this
// again" switches the warning off in the saved settings; "Ok" leaves it on,
// so the next opening asks again.
TEST_F (EditorRendererTest, OldDriverWarningAndBothAnswers)
{
    for (const bool dontShowAgain : { true, false })
    {
        SCOPED_TRACE (dontShowAgain ? "Don't show this again" : "Ok");
        useSettings (true, 4);
        dialogs.taken();

        auto& e = open ([] { return driver (2, 1, 3.0f); });
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs.count() > 0; }, 10000));
        const auto boxes = dialogs.snapshot();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_TRUE (boxes[0].question);
        EXPECT_EQ (boxes[0].title, "OpenGL Version not Supported!");
        EXPECT_EQ (boxes[0].text, "Your OpenGL version seems to be 2.1, but at least 3.0 is required. You might "
                                  "experience graphical glitches or crashes.\n\nYou can try updating your graphics "
                                  "drivers, else your hardware might not be supported");
        EXPECT_EQ (boxes[0].yes, "Don't show this again");
        EXPECT_EQ (boxes[0].no, "Ok");
        EXPECT_TRUE (waitForFrames (e, 5)) << "the editor stopped drawing while the box was open";

        dialogs.answer (0, dontShowAgain);
        EXPECT_EQ (MainConfig::getInstance().getWarnOpenGL(), ! dontShowAgain);
        EXPECT_EQ (settingsFile().loadFileAsString().contains ("<warn_openGL data=\"0\"/>"), dontShowAgain);
        close();

        dialogs.taken();
        auto& again = open ([] { return driver (2, 1, 3.0f); });
        waitForFrames (again, 5);
        drainMessages();
        EXPECT_EQ (dialogs.count(), dontShowAgain ? 0u : 1u);
        EXPECT_EQ (again.getGLErrorCount(), 0);
        close();
    }
}

// A host may close the editor before the message thread gets to the warning:
// the warning then finds no editor and shows nothing.
TEST_F (EditorRendererTest, WarningForAClosedEditorIsDropped)
{
    std::atomic<bool> asked { false };
    editor.reset (processor.createEditor());
    auto& e = *static_cast<QuillmarrowEditor*> (editor.get());
    e.setCapabilityQuery ([&asked]
    {
        asked = true;
        return driver (2, 1, 3.0f);
    });
    e.addToDesktop (0);
    e.setVisible (true);

    // no message is dispatched until the editor is gone
    for (int i = 0; i < 10000 && ! asked; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    ASSERT_TRUE (asked);
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    close();

    drainMessages();
    EXPECT_EQ (dialogs.count(), 0u);
}

// An editor where nothing moves draws no frames; while the selected curve's
// playhead moves it draws at the display's refresh. A curve that runs but
// stands still (no audio coming, or in sync with a stopped transport) draws
// nothing more once its last position is shown, and nor does a stopped one.
TEST_F (EditorRendererTest, DrawsFramesOnlyWhileSomethingMoves)
{
    auto& e = open();
    auto& engine = processor.curveEngines[0];
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::dsp::AudioBlock<float> block (audio);
    // the curve runs in sync with the host's transport, which moves on by a
    // block after each one while it plays
    PlayingHead transport (120.0, 48000.0);
    bool transportMoves = true;
    const auto runCurve = [&] (bool active)
    {
        engine.setActive (active);
        engine.process (block, &transport);
        if (transportMoves)
            transport.advance (512);
        return false;
    };
    const auto settledFrames = [&]
    {
        // the frames asked for so far drawn: none has come for a while (a
        // slow build may still draw the opening's last ones seconds later)
        auto last = e.getFramesDrawn();
        auto since = juce::Time::getMillisecondCounter();
        pumpMessagesUntil ([&]
        {
            if (const auto now = e.getFramesDrawn(); now != last)
            {
                last = now;
                since = juce::Time::getMillisecondCounter();
            }
            return juce::Time::getMillisecondCounter() - since >= (juce::uint32) host::scaledMs (200);
        }, 3000);
        const auto frames = e.getFramesDrawn();
        pumpMessagesUntil ([] { return false; }, 500);
        return std::make_pair (frames, e.getFramesDrawn());
    };

    const auto idle = settledFrames();
    EXPECT_EQ (idle.second, idle.first) << "frames drawn while nothing moved";

    // a block per pump of the message loop: the playhead moves all the time,
    // and ten frames come within half a second; a sanitized build draws far
    // slower and need only draw them (a count, not a rate)
    EXPECT_TRUE (pumpMessagesUntil ([&] { return runCurve (true) || e.getFramesDrawn() - idle.second >= 10; },
                                    host::timingsHold ? 500 : 3000))
        << e.getFramesDrawn() - idle.second << " frames of a moving curve";
    ASSERT_TRUE (engine.isRunning());

    // the transport stops where it is while blocks keep coming
    transportMoves = false;
    pumpMessagesUntil ([&] { return runCurve (true); }, 200);
    const auto heldFrames = e.getFramesDrawn();
    pumpMessagesUntil ([&] { return runCurve (true); }, 500);
    ASSERT_TRUE (engine.isRunning());
    EXPECT_EQ (e.getFramesDrawn(), heldFrames) << "frames drawn while the running curve stood still";

    runCurve (false);
    ASSERT_FALSE (engine.isRunning());
    const auto stopped = settledFrames();
    EXPECT_GT (stopped.first, heldFrames) << "the playhead's last frame cleared";
    EXPECT_EQ (stopped.second, stopped.first);
    EXPECT_EQ (e.getGLErrorCount(), 0);
}

// Every opening makes a context, textures and meshes and every closing
// deletes them: twenty more openings leave no GL error, no extra thread and
// no growing memory behind, and the last one still shows its background.
TEST_F (EditorRendererTest, ReopensTwentyTimesWithoutErrorsOrLeaks)
{
    const auto cycle = [this]
    {
        auto& e = open();
        EXPECT_EQ (e.getGLErrorCount(), 0);
        close();
        drainMessages();
    };

    for (int i = 0; i < 3; ++i)
        cycle();
    const auto threads = qmtest::threadCount();
    const auto memory = qmtest::memoryInUseKilobytes();

    for (int i = 0; i < 19; ++i)
        cycle();

    auto& last = open();
    expectCurveWindowShowsTheBackground (last, 4, "renderer_reopened.png");
    EXPECT_EQ (last.getGLErrorCount(), 0);
    close();
    drainMessages();

    EXPECT_EQ (qmtest::threadCount(), threads);
    EXPECT_LT (qmtest::memoryInUseKilobytes() - memory, 16 * 1024) << "kB grown over twenty openings";
}
} // namespace
