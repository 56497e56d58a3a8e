#pragma once

#include <string>
#include <vector>

namespace brlg
{

// One factory preset as embedded in the library: the compact JSON state
// document, read in place.
struct FactoryPreset
{
    int size = 0;
    const char* data = nullptr;
};

// Appends the 27 factory presets in the order the preset browser imports them.
void makeFactoryPresetList (std::vector<FactoryPreset>& list);

// Appends the embedded preset of that name (as the user sees it, e.g.
// "Dotted Madness_json"): spaces become underscores, as in the resource names.
void addFactoryPreset (std::vector<FactoryPreset>& list, const std::string& name);

// The embedded preset of that name, looked up as addFactoryPreset does; data
// is null and size 0 when nothing of that name is embedded.
FactoryPreset findFactoryPreset (const std::string& name);

} // namespace brlg
