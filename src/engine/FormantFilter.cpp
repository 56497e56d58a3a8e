#include "FormantFilter.h"

namespace brlg
{

void FormantFilter::attach (juce::AudioProcessorValueTreeState&, const juce::String&) {}
void FormantFilter::prepare (float) {}
void FormantFilter::reset() {}
void FormantFilter::process (juce::dsp::AudioBlock<float>&) {}

} // namespace brlg
