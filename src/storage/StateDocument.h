#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <nlohmann/json.hpp>
#include <cstdint>
#include <optional>
#include <vector>

namespace brlg
{

class QuillmarrowAudioProcessor;

// The state document as bytes and as a checked object: decoding of host
// chunks (BSON) and preset text, encoding, the format version and the check
// that a document can be applied as a whole. The processor's writer and reader
// (stateToJson, loadStateFromJson) are built on it.
class StateDocument
{
public:
    // The format number this build writes; documents up to it are read.
    static constexpr int presetVersion = 1;

    // A state document nests five levels (document, "mseg_data", curve,
    // "points", point). Anything far deeper is not ours, and the decoders
    // recurse, so deeper data is refused before it is decoded.
    static constexpr int maxDepth = 32;

    struct Version
    {
        int major = 0, minor = 0, patch = 0;
    };

    // The plug-in's own version text ("1.0.4") and its three fields, split at
    // the first and at the last dot.
    static juce::String getVersionText();
    static Version getVersion();

    // Exactly one BSON document filling all the bytes; nothing on any fault.
    static std::optional<nlohmann::json> decodeBson (const void* data, size_t size);
    // The BSON bytes of a document (an object).
    static std::vector<std::uint8_t> encodeBson (const nlohmann::json& document);
    // Standard JSON text (a preset file); nothing on any fault.
    static std::optional<nlohmann::json> parseText (const char* text, size_t size);

    // "version" -> "preset_version" read as an integer (its whole part; a
    // number beyond an int as INT_MAX or INT_MIN), or nothing when the
    // document has no such number (then it is not a state document).
    static std::optional<int> readPresetVersion (const nlohmann::json& document);

    // What the user reads when a document comes from a newer format.
    static juce::String makeUnsupportedVersionMessage (const nlohmann::json& document);

    // Whether the reader can apply every part of the document: all sections
    // present with the right types, finite numbers, integers where the state
    // keeps codes, four curves that the curve model accepts, a modulation list
    // of well-formed entries. Entries naming no parameter or property are not
    // looked at; the reader skips them.
    static bool canApply (const nlohmann::json& document, const QuillmarrowAudioProcessor& processor);

    // The state-tree child of that name, or an invalid tree.
    static juce::ValueTree findSection (const QuillmarrowAudioProcessor& processor, const char* name);
    // The index of the property named key in tree, or -1 (looked up without
    // adding key to the framework's identifier pool).
    static int findProperty (const juce::ValueTree& tree, const std::string& key);

    static constexpr const char* sectionNames[] = { "misc", "string", "filter" };
};

} // namespace brlg
