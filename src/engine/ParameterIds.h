#pragma once

#include <juce_core/juce_core.h>

// Ids of the automatable parameters and of the state-tree properties. Keys
// are composed from a prefix and a suffix at run time ("fil" + "1" + "_freq").
namespace brlg::ids
{

inline const juce::String dryWet { "dry_wet" };
inline const juce::String enabled { "enabled" };

inline juce::String filter (int number, const char* suffix) { return "fil" + juce::String (number) + suffix; }
inline juce::String filter (const juce::String& number, const char* suffix) { return "fil" + number + suffix; }
inline juce::String curve (int number, const char* suffix) { return "mseg" + juce::String (number) + suffix; }
inline juce::String curve (const juce::String& number, const char* suffix) { return "mseg" + number + suffix; }

// state-tree children and their keys
inline const juce::Identifier stateType { "Quillmarrow" };
inline const juce::Identifier misc { "misc" };
inline const juce::Identifier string { "string" };
inline const juce::Identifier filterChild { "filter" };
inline const juce::Identifier routing { "routing" };
inline const juce::Identifier msegSelected { "mseg_selected" };
inline const juce::Identifier presetName { "preset_name" };
inline const juce::Identifier presetAuthor { "preset_author" };
inline const juce::Identifier presetComment { "preset_comment" };
inline const juce::Identifier presetCategory { "preset_category" };
inline const juce::Identifier presetDate { "preset_date" };
inline const juce::Identifier fil1Type { "fil1_type" };
inline const juce::Identifier fil2Type { "fil2_type" };

} // namespace brlg::ids
