#include "support/ParameterHolder.h"
#include "support/TestSignals.h"
#include "engine/FilterOutputStage.h"
#include "engine/ParameterLayout.h"
#include <gtest/gtest.h>
#include <cmath>

using brlg::FilterOutputStage;

namespace
{
// The output stage of slot 2 with its own modulation buffers.
struct StageFixture
{
    StageFixture()
    {
        for (auto* b : { &driveModulation, &volumeModulation, &panModulation })
            b->clear();
        stage.attach (parameters, "2");
        stage.setModulationBuffers (&driveModulation, &volumeModulation, &panModulation);
    }

    void set (const char* id, float plain) { qmtest::setPlain (parameters, id, plain); }

    // n samples of (left, right) through the stage; returns the last pair
    std::pair<float, float> run (float left, float right, int n = 64)
    {
        buffer.setSize (2, n);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), left, n);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (1), right, n);
        juce::dsp::AudioBlock<float> block (buffer);
        stage.process (block);
        return { buffer.getSample (0, n - 1), buffer.getSample (1, n - 1) };
    }

    ParameterHolder holder;
    juce::AudioProcessorValueTreeState parameters { holder, nullptr, "Quillmarrow", brlg::createParameterLayout() };
    juce::AudioBuffer<float> driveModulation { 2, 512 }, volumeModulation { 2, 512 }, panModulation { 2, 512 };
    juce::AudioBuffer<float> buffer;
    FilterOutputStage stage;
};

void fillModulation (juce::AudioBuffer<float>& b, int channel, float value)
{
    juce::FloatVectorOperations::fill (b.getWritePointer (channel), value, b.getNumSamples());
}
} // namespace

TEST (FilterOutputStage, SaturationCurve)
{
    struct Case { float x; float expected; };
    for (auto c : { Case { 0.0f, 0.0f }, Case { 3.5f, 0.99818f }, Case { -3.5f, -0.99818f }, Case { 7.0f, 1.0012f },
                    Case { 10.0f, 1.0092f }, Case { 0.5f, (float) std::tanh (0.5) } })
        EXPECT_NEAR (brlg::fastTanh (c.x), c.expected, 5.0e-5f) << "x = " << c.x;
}

// Drive on DC 1.0: none below 0.01, a dry/saturated blend below 1, full
// saturation at 1 and harder still when modulation pushes past 1.
TEST (FilterOutputStage, DriveRegions)
{
    struct Case { float drive; float modulation; float expected; };
    const Case cases[] {
        { 0.0f, 0.0f, 1.0f },
        { 0.01f, 0.0f, 1.0f },
        { 0.5f, 0.0f, 0.99909f },
        { 1.0f, 0.0f, 0.99818f },
        { 1.0f, 1.0f, 1.00117f },
        { 0.2f, -1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        StageFixture f;
        f.set ("fil2_drive", c.drive);
        fillModulation (f.driveModulation, 0, c.modulation);
        fillModulation (f.driveModulation, 1, c.modulation);
        const auto [l, r] = f.run (1.0f, 1.0f);
        EXPECT_NEAR (l, c.expected, 1.0e-5f) << "drive " << c.drive << " + " << c.modulation;
        EXPECT_EQ (l, r);
        EXPECT_FLOAT_EQ (f.stage.getDisplayDrive (0).load(), std::max (0.0f, c.drive + c.modulation));
    }
}

// Volume in dB with 70 dB per unit of modulation; -55 dB and below is
// exact silence.
TEST (FilterOutputStage, VolumeAndItsModulation)
{
    struct Case { float volume; float modulation; float expectedGain; float expectedDb; };
    const Case cases[] {
        { 0.0f, 0.0f, 1.0f, 0.0f },
        { 15.0f, 0.0f, 5.6234f, 15.0f },
        { -6.0f, 0.0f, 0.50119f, -6.0f },
        { -55.0f, 0.0f, 0.0f, -55.0f },
        { 0.0f, -1.0f, 0.0f, -70.0f },
        { -20.0f, 0.5f, 5.6234f, 15.0f },
    };

    for (const auto& c : cases)
    {
        StageFixture f;
        f.set ("fil2_vol", c.volume);
        fillModulation (f.volumeModulation, 0, c.modulation);
        fillModulation (f.volumeModulation, 1, c.modulation);
        const auto [l, r] = f.run (0.5f, -0.25f);
        EXPECT_NEAR (l, 0.5f * c.expectedGain, 1.0e-4f) << "volume " << c.volume << " + " << c.modulation;
        EXPECT_NEAR (r, -0.25f * c.expectedGain, 1.0e-4f) << "volume " << c.volume << " + " << c.modulation;
        if (c.expectedGain == 0.0f)
        {
            EXPECT_EQ (f.buffer.getMagnitude (0, f.buffer.getNumSamples()), 0.0f);
        }
        EXPECT_NEAR (f.stage.getDisplayVolumeDb (0).load(), c.expectedDb, 1.0e-3f);
    }
}

// Cross-feed pan on (a, b) = (0.8, 0.3): the side panned away from moves
// into the other one. Pan modulation counts double and is read from
// channel 0 only, so the Stereo source (0 left, 1 right) cannot move it.
TEST (FilterOutputStage, CrossFeedPan)
{
    const float a = 0.8f, b = 0.3f;
    struct Case { float pan; float modLeft; float modRight; float expectedL; float expectedR; float expectedPan; };
    const Case cases[] {
        { 0.0f, 0.0f, 0.0f, a, b, 0.0f },
        { 1.0f, 0.0f, 0.0f, 0.0f, a + b, 1.0f },
        { 0.5f, 0.0f, 0.0f, 0.5f * a, b + 0.5f * a, 0.5f },
        { -1.0f, 0.0f, 0.0f, a + b, 0.0f, -1.0f },
        { -0.5f, 0.0f, 0.0f, a + 0.5f * b, 0.5f * b, -0.5f },
        { 0.0f, 0.25f, 0.0f, 0.5f * a, b + 0.5f * a, 0.5f },
        { 0.5f, 1.0f, 0.0f, 0.0f, a + b, 1.0f },
        { 0.0f, 0.0f, 1.0f, a, b, 0.0f },
    };

    for (const auto& c : cases)
    {
        StageFixture f;
        f.set ("fil2_pan", c.pan);
        fillModulation (f.panModulation, 0, c.modLeft);
        fillModulation (f.panModulation, 1, c.modRight);
        const auto [l, r] = f.run (a, b);
        EXPECT_NEAR (l, c.expectedL, 1.0e-6f) << "pan " << c.pan << " mod " << c.modLeft << "/" << c.modRight;
        EXPECT_NEAR (r, c.expectedR, 1.0e-6f) << "pan " << c.pan << " mod " << c.modLeft << "/" << c.modRight;
        EXPECT_FLOAT_EQ (f.stage.getDisplayPan().load(), c.expectedPan);
    }
}

// A switched-off slot is not driven, but its pan and volume still act.
TEST (FilterOutputStage, SwitchedOffSlotSkipsDriveOnly)
{
    StageFixture f;
    f.set ("fil2_enabled", 0.0f);
    f.set ("fil2_drive", 1.0f);
    f.set ("fil2_pan", 1.0f);
    f.set ("fil2_vol", -6.0f);
    const auto [l, r] = f.run (0.6f, 0.2f);
    EXPECT_EQ (l, 0.0f);
    EXPECT_NEAR (r, 0.8f * 0.50119f, 1.0e-5f);
}

// Modulation is sampled once per 32 samples, at the control index: a value
// that appears between two control indices is ignored until the next one.
TEST (FilterOutputStage, ModulationIsReadAtControlSteps)
{
    StageFixture f;
    // silence at index 0 and 64, unity elsewhere
    for (int ch = 0; ch < 2; ++ch)
    {
        f.volumeModulation.setSample (ch, 0, -1.0f);
        f.volumeModulation.setSample (ch, 64, -1.0f);
    }
    f.run (1.0f, 1.0f, 100);
    for (int i = 0; i < 100; ++i)
    {
        const float expected = (i < 32 || (i >= 64 && i < 96)) ? 0.0f : 1.0f;
        ASSERT_EQ (f.buffer.getSample (0, i), expected) << "sample " << i;
        ASSERT_EQ (f.buffer.getSample (1, i), expected) << "sample " << i;
    }
}
