#pragma once

namespace brlg
{

// The linear glide a filter's cutoff takes towards its parameter (audio
// thread): a new target restarts the glide from where the cutoff is now and
// reaches it after the full ramp length; advancing by a number of samples
// moves on by that many steps, or lands on the target when fewer remain.
class CutoffRamp
{
public:
    explicit CutoffRamp (float initial) noexcept : current (initial), target (initial) {}

    // A new ramp length in samples (0: every change is taken at once); the
    // cutoff stops where the running glide was headed.
    void prepare (int lengthInSamples) noexcept
    {
        length = lengthInSamples;
        countdown = 0;
        current = target;
    }

    // Puts the cutoff at value at once, with nothing left to glide.
    void startAt (float value) noexcept
    {
        current = target = value;
        countdown = 0;
    }

    void setTarget (float value) noexcept
    {
        if (value == target)
            return;

        target = value;
        if (length > 0)
        {
            countdown = length;
            step = (value - current) / static_cast<float> (length);
        }
        else
        {
            current = value;
            countdown = 0;
        }
    }

    void advance (int samples) noexcept
    {
        if (countdown > samples)
        {
            current += static_cast<float> (samples) * step;
            countdown -= samples;
        }
        else
        {
            current = target;
            countdown = 0;
        }
    }

    float getCurrent() const noexcept { return current; }
    int getLength() const noexcept { return length; }

private:
    float current, target;
    float step = 0.0f;
    int countdown = 0;
    int length = 0;
};

} // namespace brlg
