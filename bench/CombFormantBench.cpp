// One filter slot running the comb (plus and minus) or the formant filter,
// each followed by the slot's output stage, on a 512-sample stereo block at
// 48 kHz. Items are sample frames, so the report reads in samples per second.
// Argument 1 feeds a moving modulation (cutoff and resonance for the comb,
// formant position for the formant filter), 0 none.
#include "SlotRig.h"
#include "engine/EngineCodes.h"
#include "engine/FormantFilter.h"
#include "engine/StereoCombFilter.h"

namespace
{
using namespace slotbench;

void combSlot (benchmark::State& state, int type)
{
    juce::ScopedNoDenormals noDenormals;
    SlotRig rig (state.range (0) != 0);
    brlg::StereoCombFilter comb;
    comb.attach (rig.parameters, rig.filterTree, "1");
    rig.filterTree.setProperty ("fil1_type", type, nullptr);
    comb.setModulationBuffers (&rig.frequency, &rig.resonance);
    comb.prepare (sampleRate);
    rig.run (state, comb);
}

void CombPlusSlot (benchmark::State& state) { combSlot (state, brlg::FilterType::combPlus); }
BENCHMARK (CombPlusSlot)->Arg (0)->Arg (1);

void CombMinusSlot (benchmark::State& state) { combSlot (state, brlg::FilterType::combMinus); }
BENCHMARK (CombMinusSlot)->Arg (0)->Arg (1);

void FormantSlot (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    SlotRig rig (state.range (0) != 0);
    brlg::FormantFilter formant;
    formant.attach (rig.parameters, "1");
    formant.setModulationBuffer (&rig.formant);
    formant.prepare (sampleRate);
    rig.run (state, formant);
}
BENCHMARK (FormantSlot)->Arg (0)->Arg (1);
} // namespace
