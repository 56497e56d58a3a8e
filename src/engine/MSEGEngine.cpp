#include "MSEGEngine.h"

namespace brlg
{

void MSEGEngine::attach (juce::AudioProcessorValueTreeState&, juce::ValueTree&, std::string n)
{
    number = std::move (n);
}

void MSEGEngine::prepare (float, int blockSize)
{
    output.setSize (2, blockSize);
    output.clear();
}

void MSEGEngine::process (juce::dsp::AudioBlock<float>&, juce::AudioPlayHead*)
{
    output.clear();
}

} // namespace brlg
