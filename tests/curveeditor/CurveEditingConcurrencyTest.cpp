#include "CurveEditorFixture.h"
#include "engine/EngineCodes.h"
#include "engine/ParameterIds.h"
#include "support/AllocationGuard.h"
#include <atomic>
#include <chrono>
#include <thread>

namespace BrushMode = brlg::BrushMode;
using Ids = brlg::MSEGBaseEditor::MenuIds;

namespace
{

// The invariants every reader of a curve relies on. Reads only: safe on the
// audio thread.
bool isValid (const brlg::MSEGCurve& c)
{
    const auto& p = c.points;
    if (p.size() < 2 || c.curves.size() + 1 < p.size())
        return false;
    if (p.front().x != 0.0f || std::abs (p.back().x - 1.0f) > 1e-6f)
        return false;
    for (size_t i = 0; i < p.size(); ++i)
    {
        if (! (p[i].y >= -1e-6f && p[i].y <= 1.0f + 1e-6f))
            return false;
        if (i > 0 && ! (p[i - 1].x <= p[i].x))
            return false;
    }
    return true;
}

bool isValid (const brlg::MSEGCurveModel& model)
{
    const juce::SpinLock::ScopedLockType hold (model.getLock());
    return isValid (model.getCurveUnlocked());
}

// The user edits curve 1 with the mouse and the menu while the audio thread
// runs it and redraws it at random every block, to a different number of
// points each time. Neither side may ever see a broken curve, the editor
// must never write through an index the redraw made stale, and the audio
// thread must not allocate. scripts/sanitize.sh runs this under ThreadSanitizer too.
TEST_F (CurveEditorTest, EditingWhileTheAudioThreadRedrawsTheCurve)
{
    constexpr int blockSize = 256;
    processor.prepareToPlay (48000.0, blockSize);
    processor.miscTree.setProperty (juce::Identifier (brlg::ids::curve (1, "_run")), brlg::RunMode::freeRunning, nullptr);
    processor.parameters.getParameter (brlg::ids::curve (1, "_rand"))->setValueNotifyingHost (1.0f);
    auto& engine = processor.curveEngines[0];
    engine.setActive (true);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, brokenOnAudio { 0 };
    std::atomic<size_t> allocations { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::dsp::AudioBlock<float> block (buffer);

        for (int b = 0; ! stop.load(); ++b)
        {
            {
                allocation_guard::ScopedCount count;
                engine.process (block, nullptr);
                // the curve's stored brush on a grid that changes every block
                curve().randomise (1 + b % 32, 1 + (b * 7) % 24);
                if (! isValid (curve()))
                    ++brokenOnAudio;
                allocations += count.allocations();
            }
            ++blocks;
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        }
    });

    const int brushes[] = { BrushMode::free, BrushMode::triangle, BrushMode::square, BrushMode::pulse,
                            BrushMode::sawTooth, BrushMode::ramp, BrushMode::triangular };
    const int menuIds[] = { 0, Ids::addPoint, Ids::triangle, Ids::sine8, Ids::sine16, Ids::square, Ids::sawUp,
                            Ids::sawDown, Ids::copyCurve, Ids::pasteCurve, Ids::mirrorX, Ids::mirrorY,
                            Ids::repeatBase + 2, Ids::repeatBase + 5, Ids::repeatBase + 8, Ids::brushRandom };

    juce::Random random (20240613);
    auto anywhere = [&random] { return juce::Point<float> (random.nextFloat() * 1.2f - 0.1f, random.nextFloat() * 1.2f - 0.1f); };
    auto chooseAnyItem = [&] (const juce::PopupMenu&) { return menuIds[random.nextInt ((int) std::size (menuIds))]; };

    // a point, handle or marker as it is now, so presses grab something
    auto somethingToGrab = [&]
    {
        const auto n = curve().getNumPoints();
        const auto i = (size_t) random.nextInt ((int) n);
        switch (random.nextInt (3))
        {
            case 0: return juce::Point<float> (curve().getX (i), curve().getY (i));
            case 1: return juce::Point<float> ((curve().getX (i) + curve().getX (i + 1)) * 0.5f, curve().getY (i));
            default: return juce::Point<float> (curve().getPhase (0) + 0.01f, 0.96f);
        }
    };

    int operations = 0, brokenOnMessage = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (3);

    while (std::chrono::steady_clock::now() < end)
    {
        switch (random.nextInt (9))
        {
            case 0:
                // point editing half of the time, the six brushes share the rest
                editor.setBrushMode (random.nextBool() ? BrushMode::free : brushes[random.nextInt ((int) std::size (brushes))]);
                break;
            case 1: editor.setGrid (1 + random.nextInt (32), 1 + random.nextInt (24)); break;
            case 2: { const auto p = anywhere(); move (p.x, p.y); break; }
            case 3:
            case 4:
            {
                // hover, press, drag in steps, release: points, handles, markers or a stroke
                const auto from = somethingToGrab();
                move (from.x, from.y);
                press (from.x, from.y);
                for (int step = 0, steps = 1 + random.nextInt (6); step < steps; ++step)
                {
                    // mouse events come far apart next to the audio blocks:
                    // give the redraw a chance to land between two of them
                    std::this_thread::sleep_for (std::chrono::microseconds (150));
                    const auto to = anywhere();
                    dragTo (to.x, to.y);
                    if (! isValid (curve()))
                        ++brokenOnMessage;
                }
                release (from.x, from.y);
                break;
            }
            case 5: { const auto p = anywhere(); move (p.x, p.y); doubleClick (p.x, p.y); break; }
            case 6:
            {
                // deletes, straightens or opens the menu, which is answered at once
                // (by a stand-in of its own, so the recorded menus do not pile up)
                {
                    FakeDialogs menuAnswers;
                    menuAnswers.chooseFromMenu = chooseAnyItem;
                    const auto p = somethingToGrab();
                    move (p.x, p.y);
                    rightClick (p.x, p.y);
                    release (p.x, p.y);
                }
                brlg::Dialogs::setInstance (&dialogs);
                break;
            }
            case 7: editor.handleCurveMenuResult (menuIds[random.nextInt ((int) std::size (menuIds))]); break;
            default: editor.mouseExit (event ({ -5.0f, -5.0f })); break;
        }

        ++operations;
        if (! isValid (curve()))
            ++brokenOnMessage;
    }

    stop = true;
    audio.join();

    EXPECT_GT (blocks.load(), 100) << "the audio thread ran all along";
    EXPECT_GT (operations, 100);
    EXPECT_EQ (brokenOnAudio.load(), 0);
    EXPECT_EQ (brokenOnMessage, 0);
    if (allocation_guard::isActive())
    {
        EXPECT_EQ (allocations.load(), 0u) << "the audio thread allocated";
    }
}

} // namespace
