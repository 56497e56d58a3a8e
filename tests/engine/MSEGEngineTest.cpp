/*
 * Drives the first curve engine of a prepared processor through its run modes, time modes,
 * modulation inputs and MIDI handling. Each fixture test prepares a full processor at 48 kHz with
 * 512-sample blocks. It then calls the engine's process directly with a silent buffer, a hand-set
 * play head and MIDI placed in the engine's own buffer, so the sample timing is exact. Settings
 * reach the engine through miscTree properties and parameters, and the curve through its model,
 * and take effect on the next process call. Results are read from the display getters and the
 * output buffer. The last test runs the whole processBlock to show that every curve engine gets
 * the host's MIDI and play head.
 */
#include "engine/EngineCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "support/TestSignals.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace
{
namespace Polarity = brlg::Polarity;
namespace RunMode = brlg::RunMode;
namespace TimeMode = brlg::TimeMode;

// A host transport the test sets by hand.
class TestPlayHead : public juce::AudioPlayHead
{
public:
    // Returns no position when hasPosition is false. Otherwise it fills in only the fields that
    // are set, so a test can leave out the tempo or song time, or feed NaN, infinity or 0.
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        PositionInfo info;
        if (bpm)
            info.setBpm (*bpm);
        if (seconds)
            info.setTimeInSeconds (*seconds);
        info.setIsPlaying (playing);
        return info;
    }

    bool hasPosition = true;
    // The defaults give 120 bpm at song time 0 with the transport stopped.
    std::optional<double> bpm = 120.0;
    std::optional<double> seconds = 0.0;
    bool playing = false;
};

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Curve 1 of a prepared processor, driven block by block without the rest of
// the processor, so that modulation and MIDI reach it exactly when the test
// says.
class CurveEngineTest : public ::testing::Test
{
protected:
    // Activates curve 1 in free-running hertz mode. With the default rate knob at 1 Hz, the phase
    // then moves 1/48000 per sample unless a test changes it.
    void SetUp() override
    {
        processor.prepareToPlay (sampleRate, blockSize);
        engine().setActive (true);
        setRunMode (RunMode::freeRunning);
        setTimeMode (TimeMode::hertz);
    }

    // Index 0 holds the engine and model behind the settings prefixed mseg1.
    brlg::MSEGEngine& engine() { return processor.curveEngines[0]; }
    brlg::MSEGCurveModel& curve() { return processor.curveModels[0]; }
    const float* output (int channel) { return engine().getOutput().getReadPointer (channel); }
    // The modulation matrix's rate and scale targets for curve 1, written directly so a test
    // controls the modulation of each sample.
    juce::AudioBuffer<float>& rateModulation() { return processor.modulationMatrix.getTargets().curves[0].rate; }
    juce::AudioBuffer<float>& scaleModulation() { return processor.modulationMatrix.getTargets().curves[0].scale; }

    void setRunMode (int code) { processor.miscTree.setProperty ("mseg1_run", code, nullptr); }
    void setTimeMode (int code) { processor.miscTree.setProperty ("mseg1_timemode", code, nullptr); }
    void setBipolar (bool bipolar)
    {
        processor.miscTree.setProperty ("mseg1_bi", bipolar ? Polarity::bipolar : Polarity::unipolar, nullptr);
    }

    // Fails the test, rather than silently writing nothing, if the id is not a known parameter.
    void setParameter (const juce::String& id, float plainValue)
    {
        ASSERT_NE (processor.parameters.getParameter (id), nullptr) << id;
        qmtest::setPlain (processor.parameters, id, plainValue);
    }

    // Two points at the same height joined by a straight segment. The curve value is y at every
    // phase, so the output shows only smoothing, polarity and scale.
    void setFlatCurve (float y)
    {
        brlg::MSEGCurve flat;
        flat.points = { { 0.0f, y }, { 1.0f, y } };
        flat.curves = { 0.0f };
        curve().setCurveData (flat);
    }

    // Uses a fresh silent stereo buffer for each call, since the engine writes its own output.
    // MIDI is cleared afterwards so events reach only the block they were added for.
    void run (int numSamples, juce::AudioPlayHead* playHead = nullptr)
    {
        juce::AudioBuffer<float> audio (2, numSamples);
        audio.clear();
        juce::dsp::AudioBlock<float> block (audio);
        engine().process (block, playHead);
        engine().midi.clear();
    }

    // position is the event's sample offset within the next block.
    void addMidi (const juce::MidiMessage& message, int position = 0) { engine().midi.addEvent (message, position); }
    void noteOn (int note, int position = 0) { addMidi (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), position); }
    void noteOff (int note, int position = 0) { addMidi (juce::MidiMessage::noteOff (1, note), position); }

    brlg::QuillmarrowAudioProcessor processor;
};

TEST_F (CurveEngineTest, BeatModesFollowTheHostTempo)
{
    struct Case { int timeMode; float beat; float rateHz; };
    // At the play head's default 120 bpm, beat 7 gives 0.5 Hz in time mode 20. The rate display
    // must equal each expected float bit for bit.
    const Case cases[] = {
        { 20, 7.0f, 0.5f },
        { 30, 7.0f, 0.33333334f },  // two thirds of the beat rate (no menu item, but stored presets use it)
        { 40, 7.0f, 0.75f },
        { 20, 14.0f, 5.3333335f },
        { 20, 1.0f, 0.03125f },     // 16 bars per cycle
        { 20, 16.0f, 16.0f },       // a 32nd note
    };

    TestPlayHead host;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "time mode " << c.timeMode << ", beat " << c.beat);
        setTimeMode (c.timeMode);
        setParameter ("mseg1_beat", c.beat);
        run (64, &host);
        EXPECT_TRUE (engine().isBeatSynced());
        // Both channels show the same rate, and the beat display returns the knob value.
        EXPECT_EQ (engine().getRateDisplay (0), c.rateHz);
        EXPECT_EQ (engine().getRateDisplay (1), c.rateHz);
        EXPECT_EQ (engine().getBeatDisplay (0), c.beat);
    }

    // an unknown time mode changes nothing; hertz mode reads the rate knob
    setParameter ("mseg1_beat", 7.0f);
    // An unknown code keeps the previous time mode, so beat 7 still reads 0.5 Hz.
    setTimeMode (99);
    run (64, &host);
    EXPECT_EQ (engine().getRateDisplay (0), 0.5f);
    setTimeMode (TimeMode::hertz);
    run (64, &host);
    // Back in hertz mode, the rate knob's default gives 1 Hz in both the rate and hertz displays.
    EXPECT_FALSE (engine().isBeatSynced());
    EXPECT_EQ (engine().getRateDisplay (0), 1.0f);
    EXPECT_EQ (engine().getHzDisplay (0), 1.0f);
}

TEST_F (CurveEngineTest, TempoIsTakenOnlyWhenUsable)
{
    setTimeMode (TimeMode::beat);  // beat 7: one cycle per 4 quarter notes
    TestPlayHead host;

    struct Step { bool hasPosition; std::optional<double> bpm; float expectedBpm; };
    // Each step keeps or replaces the last usable tempo. Beat 7 gives tempo / 240 Hz, so 90 bpm
    // gives 0.375 Hz. Zero, NaN, negative and out-of-float-range tempos are rejected. A missing
    // position keeps the last tempo, while a position without a tempo falls back to 120.
    const Step steps[] = {
        { true, 90.0, 90.0f },
        { true, 0.0, 90.0f },                                        // a stopped clock is no tempo
        { true, std::numeric_limits<double>::quiet_NaN(), 90.0f },
        { true, -60.0, 90.0f },
        { true, 1.0e300, 90.0f },                                    // does not fit a float
        { false, 150.0, 90.0f },                                     // no position: keep the last tempo
        { true, std::nullopt, 120.0f },                              // a position without tempo means 120
    };

    for (const auto& s : steps)
    {
        host.hasPosition = s.hasPosition;
        host.bpm = s.bpm;
        run (64, &host);
        EXPECT_EQ (engine().getRateDisplay (0), s.expectedBpm / 240.0f);
    }

    // No play head at all also means 120 bpm: 120 / 240 = 0.5 Hz.
    run (64, nullptr);
    EXPECT_EQ (engine().getRateDisplay (0), 0.5f);
}

TEST_F (CurveEngineTest, HertzModeAdvancesByControlSteps)
{
    // rate 1 Hz at 48 kHz: the phase moves 1/48000 per sample; the last,
    // shorter step of a block advances by its own length only
    for (int n : { 480, 100, 31 })
    {
        SCOPED_TRACE (n);
        // A fresh processor for each length, so the phase starts at 0. 480 is several whole
        // control steps, 100 ends with a partial step, and 31 is shorter than one step.
        brlg::QuillmarrowAudioProcessor fresh;
        fresh.prepareToPlay (sampleRate, blockSize);
        auto& e = fresh.curveEngines[0];
        e.setActive (true);
        fresh.miscTree.setProperty ("mseg1_run", RunMode::freeRunning, nullptr);
        fresh.miscTree.setProperty ("mseg1_timemode", TimeMode::hertz, nullptr);

        juce::AudioBuffer<float> audio (2, n);
        juce::dsp::AudioBlock<float> block (audio);
        e.process (block, nullptr);
        // At 1 Hz the phase after n samples is n / 48000, so 100 samples give 0.00208.
        EXPECT_NEAR (e.getPhaseDisplay (0), n / 48000.0f, 1.0e-7f);
        EXPECT_NEAR (e.getPhaseDisplay (1), n / 48000.0f, 1.0e-7f);
        EXPECT_TRUE (e.isRunning());
    }
}

TEST_F (CurveEngineTest, RateModulationScalesThePhaseSpeed)
{
    struct Case { int timeMode; float modulation; float factor; };
    // In time mode 10 the cases fit a factor of 10 to the power 3m: m 1/3 gives 10, and m 5, held
    // at 1, gives 1000. The beat cases step in whole doublings: 0.1 gives one, 0.05 none, and -1
    // gives fifteen halvings, 1/32768.
    const Case cases[] = {
        { 10, 1.0f / 3.0f, 10.0f },   // one decade up
        { 10, -1.0f / 3.0f, 0.1f },
        { 10, 0.0f, 1.0f },
        { 10, 5.0f, 1000.0f },        // summed assignments beyond 1 are held at 1
        { 20, 0.1f, 2.0f },           // whole doublings in the beat modes
        { 20, -0.1f, 0.5f },
        { 20, 0.05f, 1.0f },
        { 20, -1.0f, 1.0f / 32768.0f },
    };

    TestPlayHead host;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "time mode " << c.timeMode << ", modulation " << c.modulation);
        setTimeMode (c.timeMode);
        rateModulation().clear();
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (rateModulation().getWritePointer (ch), c.modulation, blockSize);

        // The base rate is 1 Hz from the default rate knob in hertz mode, and otherwise 0.5 Hz
        // from beat 7 at 120 bpm.
        const float base = c.timeMode == TimeMode::hertz ? 1.0f : 0.5f;
        const float before = engine().getPhaseDisplay (0);
        run (64, &host);
        EXPECT_FLOAT_EQ (engine().getRateDisplay (0), base * c.factor);
        // The advance is wrapped into 0 to 1 because fast cases pass the cycle end within the
        // block. Factor 1000 at 1 Hz moves 64 x 1000 / 48000 = 1.333 cycles, compared as 0.333.
        const float advance = std::fmod (engine().getPhaseDisplay (0) - before + 1.0f, 1.0f);
        EXPECT_NEAR (advance, std::fmod (64.0f * base * c.factor / 48000.0f, 1.0f), 1.0e-5f);
    }

    // modulation that drops to 0 mid-block brings the factor back to 1 at that step
    setTimeMode (TimeMode::hertz);
    rateModulation().clear();
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (rateModulation().getWritePointer (ch), 1.0f / 3.0f, 256);
    const float before = engine().getPhaseDisplay (0);
    run (512, &host);
    // 256 samples at factor 10 plus 256 at factor 1 give 2816 / 48000 = 0.0587 of a cycle.
    EXPECT_NEAR (engine().getPhaseDisplay (0) - before, (256.0f * 10.0f + 256.0f) / 48000.0f, 1.0e-5f);
    EXPECT_EQ (engine().getRateDisplay (0), 1.0f);
}

TEST_F (CurveEngineTest, SmoothingLimitsTheStepPerControlStep)
{
    setFlatCurve (1.0f);
    struct Case { float smooth; float firstStep; };
    // With smoothing 0 the first sample already moves 0.1333 toward the flat level of 1; with
    // smoothing 100 it moves only 0.00132. Sample 32 starts the second control step and holds
    // twice the first value, so the output climbs by a fixed amount per step.
    const Case cases[] = { { 0.0f, 0.13333334f }, { 100.0f, 0.0013201321f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.smooth);
        brlg::QuillmarrowAudioProcessor fresh;
        fresh.prepareToPlay (sampleRate, blockSize);
        // Copies the flat curve from the fixture's model into the fresh processor.
        fresh.curveModels[0].setCurveData (curve().getCurveUnlocked());
        auto* smooth = fresh.parameters.getParameter ("mseg1_smooth");
        // Set on the fresh processor's own parameter, because the fixture's setParameter would
        // write to the fixture's processor.
        smooth->setValueNotifyingHost (smooth->convertTo0to1 (c.smooth));
        auto& e = fresh.curveEngines[0];
        e.setActive (true);
        fresh.miscTree.setProperty ("mseg1_run", RunMode::freeRunning, nullptr);

        juce::AudioBuffer<float> audio (2, 64);
        juce::dsp::AudioBlock<float> block (audio);
        e.process (block, nullptr);
        EXPECT_FLOAT_EQ (e.getOutput().getSample (0, 0), c.firstStep);
        EXPECT_FLOAT_EQ (e.getOutput().getSample (1, 32), 2.0f * c.firstStep);
    }
}

TEST_F (CurveEngineTest, PolarityAndScaleShapeTheOutput)
{
    setFlatCurve (0.25f);
    struct Case { bool bipolar; float scale; float scaleModulation; float expected; float display; };
    // Unipolar output is the curve value times scale. Bipolar maps y to 2y - 1 first, so 0.25
    // gives -0.5. Scale modulation adds twice its value and the sum is held between 0 and 2: 1 + 2
    // x 1 = 3 gives 2, and 1 - 2 = -1 gives 0.
    const Case cases[] = {
        { false, 1.0f, 0.0f, 0.25f, 1.0f },
        { true, 1.0f, 0.0f, -0.5f, 1.0f },
        { true, 0.5f, 0.0f, -0.25f, 0.5f },
        { false, 1.0f, 1.0f, 0.5f, 2.0f },   // scale held at 2
        { false, 1.0f, -1.0f, 0.0f, 0.0f },  // and at 0
        { false, 0.5f, 0.25f, 0.25f, 1.0f }, // modulation counts twice: 0.5 + 2 * 0.25
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "bipolar " << c.bipolar << ", scale " << c.scale << ", mod " << c.scaleModulation);
        setBipolar (c.bipolar);
        setParameter ("mseg1_scale", c.scale);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (scaleModulation().getWritePointer (ch), c.scaleModulation, blockSize);
        run (256);
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_FLOAT_EQ (output (ch)[224], c.expected);
            EXPECT_FLOAT_EQ (engine().getScaleDisplay (ch), c.display);
        }
    }
}

TEST_F (CurveEngineTest, KeyGateIsSilentWithoutANoteEvenWhenBipolar)
{
    setRunMode (RunMode::keyGate);
    setBipolar (true);
    setFlatCurve (0.0f);  // would give -1 when running bipolar

    // With no held note the gate gives 0 rather than the bipolar -1, and the rate display reads 0,
    // yet the engine counts as running.
    run (256);
    for (int g = 0; g < 256; g += 32)
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (output (ch)[g], 0.0f) << g;
    EXPECT_EQ (engine().getRateDisplay (0), 0.0f);
    EXPECT_TRUE (engine().isRunning());

    // a note at sample 100 opens the gate from the step that holds it (96)
    noteOn (60, 100);
    run (256);
    // Sample 64 lies in the step before the note and stays silent. Sample 96 starts the step
    // holding sample 100 and is already negative.
    EXPECT_EQ (output (0)[64], 0.0f);
    EXPECT_LT (output (0)[96], 0.0f);
    EXPECT_EQ (engine().getRateDisplay (0), 1.0f);

    // Releasing the last note closes the gate at once and resets the phase to 0.
    noteOff (60, 0);
    run (64);
    EXPECT_EQ (output (0)[0], 0.0f);
    EXPECT_EQ (engine().getPhaseDisplay (0), 0.0f);
}

TEST_F (CurveEngineTest, OneShotHoldsTheEndOfTheCycleUntilRelease)
{
    setRunMode (RunMode::keyOneShot);
    setParameter ("mseg1_rate", 50.0f);  // one cycle in 960 samples
    // Different start phases per channel show that a release returns each channel to its own
    // start.
    curve().setPhase (0, 0.0f);
    curve().setPhase (1, 0.5f);

    noteOn (60);
    run (512);
    EXPECT_GT (engine().getPhaseDisplay (0), 0.0f);
    EXPECT_LT (engine().getPhaseDisplay (0), 1.0f);

    // Four more blocks make 2560 samples in all, past the 960 of one cycle. The phase stays held
    // just below 1 instead of wrapping.
    for (int i = 0; i < 4; ++i)
        run (512);
    for (int ch = 0; ch < 2; ++ch)
    {
        // Both channels stop at the same held phase, although they started half a cycle apart.
        EXPECT_EQ (engine().getPhaseDisplay (ch), 0.999999f);
        EXPECT_NEAR (output (ch)[480], 0.999999f, 1.0e-6f);  // the rising line's value at its end
    }

    // The note-off silences the output and returns the phases to 0 and 0.5.
    noteOff (60);
    run (64);
    EXPECT_EQ (output (0)[0], 0.0f);
    EXPECT_EQ (engine().getPhaseDisplay (0), 0.0f);
    EXPECT_EQ (engine().getPhaseDisplay (1), 0.5f);

    // a new note fires the cycle again from the start phases
    noteOn (61);
    run (64);
    EXPECT_LT (engine().getPhaseDisplay (0), 0.1f);
}

TEST_F (CurveEngineTest, SecondOverlappingNoteRestartsOnlyOutsideLegato)
{
    struct Case { int runMode; bool restarts; };
    // Each case first clears held notes with controller 123 and runs two blocks. It then adds a
    // second note while the first is still down.
    const Case cases[] = { { RunMode::keyTrig, true }, { RunMode::keyTrigLegato, false }, { RunMode::keyGate, true }, { RunMode::freeRunning, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.runMode);
        setRunMode (c.runMode);
        addMidi (juce::MidiMessage::controllerEvent (1, 123, 0));
        noteOn (60);
        run (512);
        run (512);
        const float held = engine().getPhaseDisplay (0);

        noteOn (64);  // the first note is still down
        run (32);
        const float after = engine().getPhaseDisplay (0);
        // A restart leaves only the 32 samples since the new note, 32 / 48000. Without a restart,
        // the phase goes on from where it was.
        if (c.restarts)
            EXPECT_NEAR (after, 32.0f / 48000.0f, 1.0e-7f);
        else
            EXPECT_NEAR (after, held + 32.0f / 48000.0f, 1.0e-7f);
    }

    // legato: once every note is up, the next note restarts
    setRunMode (RunMode::keyTrigLegato);
    noteOff (60);
    noteOff (64);
    // The release block lets the engine see both notes up before the next note arrives.
    run (512);
    noteOn (67);
    run (32);
    EXPECT_NEAR (engine().getPhaseDisplay (0), 32.0f / 48000.0f, 1.0e-7f);
}

TEST_F (CurveEngineTest, HeldNotesFollowNoteOnsOffsAndPanicMessages)
{
    setRunMode (RunMode::keyTrig);
    using M = juce::MidiMessage;
    struct Case { const char* what; std::vector<M> events; size_t held; };
    // Held notes are counted per note number across channels. Note-on with velocity 0, controller
    // 123 and controller 120 all release, while other controllers and the pitch wheel leave the
    // count alone.
    const Case cases[] = {
        { "two notes on two channels", { M::noteOn (1, 60, (juce::uint8) 90), M::noteOn (5, 62, (juce::uint8) 90) }, 2 },
        { "a repeated note counts once", { M::noteOn (1, 60, (juce::uint8) 90), M::noteOn (2, 60, (juce::uint8) 90) }, 1 },
        { "note-off", { M::noteOn (1, 60, (juce::uint8) 90), M::noteOff (1, 60) }, 0 },
        { "velocity 0 is a note-off", { M::noteOn (1, 60, (juce::uint8) 90), M::noteOn (1, 60, (juce::uint8) 0) }, 0 },
        { "all notes off", { M::noteOn (1, 60, (juce::uint8) 90), M::noteOn (1, 61, (juce::uint8) 90), M::controllerEvent (3, 123, 0) }, 0 },
        { "all sound off", { M::noteOn (1, 60, (juce::uint8) 90), M::controllerEvent (1, 120, 0) }, 0 },
        { "other controllers pass", { M::noteOn (1, 60, (juce::uint8) 90), M::controllerEvent (1, 121, 0), M::pitchWheel (1, 100) }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Controller 123 empties the held set, and run (32) delivers it, so each case starts from
        // zero.
        addMidi (M::controllerEvent (1, 123, 0));
        run (32);
        ASSERT_EQ (engine().getNumHeldNotes(), 0u);
        int position = 0;
        // Events at positions 0, 1 and 2 keep their order in the buffer.
        for (const auto& e : c.events)
            addMidi (e, position++);
        run (64);
        EXPECT_EQ (engine().getNumHeldNotes(), c.held);
    }

    // events of an empty block are not lost
    addMidi (M::controllerEvent (1, 123, 0));
    addMidi (M::noteOn (1, 70, (juce::uint8) 90));
    // A zero-length block still reads its MIDI. The all-notes-off and the new note are both
    // applied, leaving one held note.
    run (0);
    EXPECT_EQ (engine().getNumHeldNotes(), 1u);
}

TEST_F (CurveEngineTest, SyncToTrackFollowsTheSongPosition)
{
    setRunMode (RunMode::syncToTrack);
    setTimeMode (TimeMode::beat);  // beat 7 at 120 bpm: 0.5 Hz, one cycle per 2 s
    curve().setPhase (0, 0.25f);
    curve().setPhase (1, 0.5f);

    TestPlayHead host;
    host.seconds = 3.0;
    // Stopped transport at 3 s is 1.5 cycles at 0.5 Hz. Adding the start phases gives 0.25 + 1.5 =
    // 1.75, wrapped to 0.75, and 0.5 + 1.5 = 2, wrapped to 0.
    run (512, &host);
    // stopped: the phase is the song position's, and does not move in the block
    EXPECT_FLOAT_EQ (engine().getPhaseDisplay (0), 0.75f);
    EXPECT_FLOAT_EQ (engine().getPhaseDisplay (1), 0.0f);

    host.playing = true;
    // While playing, the phase advances within the block from the song position: 480 samples at
    // 0.5 Hz add 0.005.
    run (480, &host);
    EXPECT_NEAR (engine().getPhaseDisplay (0), 0.75f + 480.0f * 0.5f / 48000.0f, 1.0e-6f);

    // no usable song time: the curve sits half a second in
    struct Case { const char* what; bool hasPosition; std::optional<double> seconds; bool nullHead; };
    const Case cases[] = {
        { "no play head", true, 0.0, true },
        { "no position", false, 0.0, false },
        { "no time", true, std::nullopt, false },
        { "0/0 from a host without a process context", true, std::numeric_limits<double>::quiet_NaN(), false },
        { "infinite time", true, std::numeric_limits<double>::infinity(), false },
    };
    // Each kind of missing or unusable song time falls back to 0.5 s, so the right channel sits at
    // 0.5 + 0.25 = 0.75.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestPlayHead broken;
        broken.hasPosition = c.hasPosition;
        broken.seconds = c.seconds;
        run (512, c.nullHead ? nullptr : &broken);
        EXPECT_FLOAT_EQ (engine().getPhaseDisplay (0), 0.5f);  // 0.25 + 0.5 s x 0.5 Hz
        EXPECT_FLOAT_EQ (engine().getPhaseDisplay (1), 0.75f);
    }
}

TEST_F (CurveEngineTest, RandomRedrawOnceACycleWhenSwitchedOn)
{
    setRunMode (RunMode::syncToTrack);
    setTimeMode (TimeMode::beat);
    // Grid X 4 makes a free-brush redraw produce five points, easy to tell from the two of a new
    // curve.
    setParameter ("mseg1_grid_x", 4.0f);
    TestPlayHead host;

    struct Case { bool randomOn; double from; double to; bool redraws; };
    // At beat 7 and 120 bpm one cycle lasts 2 s, so song time 1.8 s is phase 0.9 and 0.2 s is
    // phase 0.1. Only the move from 1.8 to 0.2 crosses a cycle start.
    const Case cases[] = {
        { true, 1.8, 0.2, true },    // the song jumped back over a cycle start
        { true, 0.2, 1.8, false },   // moving on within a cycle
        { false, 1.8, 0.2, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << " -> " << c.to << ", random " << c.randomOn);
        setParameter ("mseg1_rand", c.randomOn ? 1.0f : 0.0f);
        curve().setCurveData (brlg::MSEGCurve());
        host.seconds = c.from;
        run (64, &host);
        // Clears any change flag raised by the first block, so only the jump is measured.
        engine().takeCurveChanged();
        host.seconds = c.to;
        run (64, &host);
        // takeCurveChanged returns the flag and clears it, so hasCurveChanged is false afterwards.
        EXPECT_EQ (engine().takeCurveChanged(), c.redraws);
        EXPECT_EQ (curve().getNumPoints(), c.redraws ? 5u : 2u);  // free brush: grid X + 1 points
        EXPECT_FALSE (engine().hasCurveChanged());
    }

    // free running: a new cycle redraws as the phase wraps
    setRunMode (RunMode::freeRunning);
    setTimeMode (TimeMode::hertz);
    // Rate 50 gives one cycle in 960 samples. The first 512-sample block stays inside the cycle,
    // and the second passes its end at sample 960.
    setParameter ("mseg1_rate", 50.0f);
    setParameter ("mseg1_rand", 1.0f);
    curve().setCurveData (brlg::MSEGCurve());
    run (512);
    EXPECT_FALSE (engine().takeCurveChanged());
    run (512);
    EXPECT_TRUE (engine().takeCurveChanged());
    EXPECT_EQ (curve().getNumPoints(), 5u);
}

TEST_F (CurveEngineTest, RightPhaseFollowsTheLeftAfterAStereoChange)
{
    // The running right channel does not take the set phases 0.1 and 0.85 at once. After 480
    // samples at 1 Hz it shows 0.01, its advance from 0.
    curve().setPhase (0, 0.1f);
    curve().setPhase (1, 0.85f);
    run (480);
    ASSERT_NEAR (engine().getPhaseDisplay (1), 0.01f, 1.0e-6f);

    // syncStereoPhase only requests the change; the phase moves in the next process call.
    engine().syncStereoPhase();
    EXPECT_NEAR (engine().getPhaseDisplay (1), 0.01f, 1.0e-6f);  // applied by the audio thread
    run (32);
    const float left = engine().getPhaseDisplay (0);
    // The right channel then sits 0.75 ahead of the left, the gap between the set phases 0.85 and
    // 0.1.
    EXPECT_NEAR (engine().getPhaseDisplay (1), left + 0.75f, 1.0e-6f);

    // only free running lines the channels up
    setRunMode (RunMode::keyTrig);
    engine().syncStereoPhase();
    run (32);
    // In key-trig mode the request is ignored, and the right phase only advances by the 32
    // samples.
    EXPECT_NEAR (engine().getPhaseDisplay (1), left + 0.75f + 32.0f / 48000.0f, 1.0e-6f);
}

TEST_F (CurveEngineTest, InactiveEngineIsFrozenAndSilent)
{
    setRunMode (RunMode::keyTrig);
    noteOn (60);
    run (512);
    const float left = engine().getPhaseDisplay (0);
    ASSERT_GT (left, 0.0f);
    ASSERT_FALSE (engine().getOutput().hasBeenCleared());

    // While inactive the engine neither advances nor writes output, but it still tracks MIDI.
    // After the alternating note-offs and note-ons, only note 61 is held.
    engine().setActive (false);
    for (int i = 0; i < 20; ++i)
    {
        noteOff (60);
        noteOn (61);
        run (512);
    }
    EXPECT_FALSE (engine().isRunning());
    EXPECT_TRUE (engine().getOutput().hasBeenCleared());
    EXPECT_EQ (engine().getNumHeldNotes(), 1u);

    // Once reactivated, the phase continues from where it stopped, plus 32 / 48000.
    engine().setActive (true);
    run (32);
    EXPECT_NEAR (engine().getPhaseDisplay (0), left + 32.0f / 48000.0f, 1.0e-7f);
    EXPECT_EQ (engine().getNumHeldNotes(), 1u);
}

TEST_F (CurveEngineTest, HostileInputKeepsTheOutputFinite)
{
    // tempo 0, no song time, and modulation far beyond any assignment sum
    struct Case { int runMode; int timeMode; float modulation; };
    // Pairs of run and time modes with rate and scale modulation of 1e30, infinity, NaN or -1e30.
    // Together with tempo 0 and NaN song time, none may push the phase outside 0 to 1 or make the
    // output or the rate display non-finite.
    const Case cases[] = {
        { RunMode::syncToTrack, TimeMode::beat, 1.0e30f },
        { RunMode::freeRunning, TimeMode::hertz, 1.0e30f },
        { RunMode::freeRunning, TimeMode::beat, std::numeric_limits<float>::infinity() },
        { RunMode::keyTrig, TimeMode::hertz, std::numeric_limits<float>::quiet_NaN() },
        { RunMode::keyOneShot, TimeMode::hertz, -1.0e30f },
    };

    TestPlayHead host;
    host.bpm = 0.0;
    host.seconds = std::numeric_limits<double>::quiet_NaN();
    host.playing = true;
    // A fast rate and random redraw are switched on, so any wraps and redraws happen under the
    // same hostile inputs.
    setParameter ("mseg1_rate", 50.0f);
    setParameter ("mseg1_rand", 1.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "run " << c.runMode << ", time " << c.timeMode << ", mod " << c.modulation);
        setRunMode (c.runMode);
        setTimeMode (c.timeMode);
        for (auto* b : { &rateModulation(), &scaleModulation() })
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (b->getWritePointer (ch), c.modulation, blockSize);
        noteOn (60);
        for (int i = 0; i < 8; ++i)
            run (blockSize, &host);

        for (int ch = 0; ch < 2; ++ch)
        {
            const float p = engine().getPhaseDisplay (ch);
            EXPECT_TRUE (p >= 0.0f && p <= 1.0f) << p;
            for (int g = 0; g < blockSize; g += 32)
                EXPECT_TRUE (std::isfinite (output (ch)[g])) << g;
            EXPECT_TRUE (std::isfinite (engine().getRateDisplay (ch)));
        }
    }
}

} // namespace

namespace
{

TEST (CurveEngineInProcessor, EveryCurveGetsTheBlocksMidiAndPlayHead)
{
    // A separate processor driven through processBlock, so MIDI and the play head come through the
    // host path instead of being placed in an engine.
    brlg::QuillmarrowAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    // what JUCE's VST3 wrapper reports for a host without a process context
    TestPlayHead host;
    host.bpm = std::nullopt;
    host.seconds = std::numeric_limits<double>::quiet_NaN();
    processor.setPlayHead (&host);

    for (int i = 0; i < 4; ++i)
    {
        processor.curveEngines[i].setActive (true);
        // Each curve is set to key gate through its own property, named by ids::curve from its
        // 1-based number.
        processor.miscTree.setProperty (brlg::ids::curve (i + 1, "_run"), RunMode::keyGate, nullptr);
    }

    juce::AudioBuffer<float> audio (2, 256);
    audio.clear();
    juce::MidiBuffer midi;
    // One note at sample 10 of a 256-sample block.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
    processor.processBlock (audio, midi);

    for (auto& e : processor.curveEngines)
    {
        EXPECT_EQ (e.getNumHeldNotes(), 1u);
        EXPECT_TRUE (e.isRunning());
        EXPECT_GT (e.getPhaseDisplay (0), 0.0f);
        EXPECT_GT (e.getOutput().getSample (0, 224), 0.0f);  // the rising line, running since the note
    }
    EXPECT_EQ (midi.getNumEvents(), 1);  // the host's buffer is left as it came

    // Detaches the play head before host goes out of scope.
    processor.setPlayHead (nullptr);
}

} // namespace
