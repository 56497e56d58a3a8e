/*
 * Builds the list of embedded factory presets by turning each display name into a resource name
 * and fetching that resource's bytes in place. makeFactoryPresetList appends the names in array
 * order through addFactoryPreset, which appends through findFactoryPreset.
 */
#include "FactoryPresets.h"

#include "Resources.h"

#include <algorithm>
#include <juce_core/juce_core.h>

namespace brlg
{

void makeFactoryPresetList (std::vector<FactoryPreset>& list)
{
    static const char* const names[] = {
        "Bolero",
        "Computations",
        "Dotted Madness",
        "Drifting",
        "Ethereal Whale Song",
        "Eurhythmic",
        "Haunted Mansion",
        "Instant Groove",
        "Metallic Sequence",
        "Modulation Crossfade",
        "Noisy Intentions",
        "Offbeat Spike",
        "Open The Gates",
        "Particulants",
        "Pattern",
        "Phaser",
        "Plucky Movement",
        "Riser Bandpass",
        "Riser Comb",
        "Rising Groove",
        "Robotocize",
        "SequenceInterruptor",
        "Serate",
        "Sixteenth Groove",
        "SterRhythmic",
        "The Wands Have Walls",
        "Voice Chamber",
    };

    // The suffix is added before any space is replaced, so "Dotted Madness" becomes "Dotted
    // Madness_json" here and "Dotted_Madness_json" in findFactoryPreset.
    for (const auto* name : names)
        addFactoryPreset (list, std::string (name) + "_json");
}

FactoryPreset findFactoryPreset (const std::string& name)
{
    auto resourceName = name;
    std::replace (resourceName.begin(), resourceName.end(), ' ', '_');

    FactoryPreset preset;
    // getNamedResource fills preset.size through its reference parameter and returns the data
    // pointer.
    preset.data = getNamedResource (resourceName.c_str(), preset.size);
    return preset;
}

void addFactoryPreset (std::vector<FactoryPreset>& list, const std::string& name)
{
    const auto preset = findFactoryPreset (name);
    // every listed preset is embedded; a miss here is a packaging fault
    jassert (preset.data != nullptr);
    // The entry is appended even when data is null, because jassert does nothing in release
    // builds; PresetDatabase skips such entries.
    list.push_back (preset);
}

} // namespace brlg
