#include "StateDocument.h"
#include "engine/MSEGCurve.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include <climits>
#include <cmath>

namespace brlg
{

using json = nlohmann::json;

namespace
{
// Walks a document's events without building it and stops at the first level
// deeper than allowed, before the decoder's recursion can exhaust the stack
// of the host's thread.
class DepthCheck final : public nlohmann::json_sax<json>
{
public:
    bool null() override { return true; }
    bool boolean (bool) override { return true; }
    bool number_integer (number_integer_t) override { return true; }
    bool number_unsigned (number_unsigned_t) override { return true; }
    bool number_float (number_float_t, const string_t&) override { return true; }
    bool string (string_t&) override { return true; }
    bool binary (binary_t&) override { return true; }
    bool start_object (std::size_t) override { return enter(); }
    bool key (string_t&) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array (std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error (std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool enter() { return ++depth <= StateDocument::maxDepth; }
    bool leave() { --depth; return true; }
    int depth = 0;
};

bool isFiniteNumber (const json& value)
{
    return value.is_number() && std::isfinite (value.get<double>());
}

// Codes and counts of the state tree are ints: a value the tree cannot hold
// as one is not ours.
bool fitsInt (const json& value)
{
    // unsigned first: the library counts unsigned numbers as integers too,
    // and one above INT64_MAX read as a signed number would wrap to negative
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= (std::uint64_t) INT_MAX;
    if (value.is_number_integer())
    {
        const auto v = value.get<std::int64_t>();
        return v >= INT_MIN && v <= INT_MAX;
    }
    if (value.is_number_float())
    {
        const auto v = value.get<double>();
        return std::isfinite (v) && v >= (double) INT_MIN && v <= (double) INT_MAX;
    }
    return false;
}

juce::String fromKey (const std::string& key)
{
    return juce::String::fromUTF8 (key.data(), (int) key.size());
}

bool parametersApply (const json& params, const QuillmarrowAudioProcessor& processor)
{
    if (! params.is_object())
        return false;

    for (auto it = params.begin(); it != params.end(); ++it)
        if (! it.key().empty() && processor.parameters.getParameter (fromKey (it.key())) != nullptr
            && ! isFiniteNumber (it.value()))
            return false;

    return true;
}

bool propertiesApply (const json& nonAudio, const QuillmarrowAudioProcessor& processor)
{
    if (! nonAudio.is_object())
        return false;

    for (const auto* name : StateDocument::sectionNames)
    {
        const auto section = nonAudio.find (name);
        if (section == nonAudio.end())
            continue;
        if (! section->is_object())
            return false;

        const auto tree = StateDocument::findSection (processor, name);
        const bool isText = juce::String (name).contains ("string");

        for (auto it = section->begin(); it != section->end(); ++it)
        {
            if (StateDocument::findProperty (tree, it.key()) < 0)
                continue;
            if (isText ? ! it.value().is_string() : ! fitsInt (it.value()))
                return false;
        }
    }
    return true;
}

bool curvesApply (const json& curves)
{
    if (! curves.is_array() || curves.size() < 4)
        return false;

    for (size_t i = 0; i < 4; ++i)
    {
        // the curve model's own reader is the judge of a curve
        MSEGCurve scratch;
        try
        {
            scratch.fromJson (curves[i]);
        }
        catch (const std::exception&)
        {
            return false;
        }
    }
    return true;
}

bool modulationApplies (const json& list)
{
    if (list.is_null())
        return true;
    if (! list.is_array())
        return false;

    for (const auto& entry : list)
    {
        if (! entry.is_object())
            return false;
        const auto amount = entry.find ("amount");
        const auto src = entry.find ("src");
        const auto dst = entry.find ("dst");
        if (amount == entry.end() || src == entry.end() || dst == entry.end())
            return false;
        if (! isFiniteNumber (*amount) || ! fitsInt (*src) || ! fitsInt (*dst))
            return false;
    }
    return true;
}

// Depth of a document already in memory (preset text is parsed without
// recursion, but copying and encoding it recurse).
bool depthWithinLimit (const json& document)
{
    std::vector<std::pair<const json*, int>> pending { { &document, 1 } };
    while (! pending.empty())
    {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (! value->is_structured())
            continue;
        if (depth > StateDocument::maxDepth)
            return false;
        for (const auto& child : *value)
            pending.push_back ({ &child, depth + 1 });
    }
    return true;
}
} // namespace

juce::String StateDocument::getVersionText()
{
    return JucePlugin_VersionString;
}

StateDocument::Version StateDocument::getVersion()
{
    const auto text = getVersionText();
    Version v;
    v.major = text.upToFirstOccurrenceOf (".", false, false).getIntValue();
    v.minor = text.fromFirstOccurrenceOf (".", false, false).upToLastOccurrenceOf (".", false, false).getIntValue();
    v.patch = text.fromLastOccurrenceOf (".", false, false).getIntValue();
    return v;
}

std::optional<json> StateDocument::decodeBson (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return std::nullopt;

    const auto* first = static_cast<const std::uint8_t*> (data);
    const auto* last = first + size;

    try
    {
        DepthCheck check;
        if (! json::sax_parse (first, last, &check, json::input_format_t::bson, true))
            return std::nullopt;

        // strict: the document must end exactly where the bytes end
        return json::from_bson (first, last, true, true);
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

std::vector<std::uint8_t> StateDocument::encodeBson (const json& document)
{
    return json::to_bson (document);
}

std::optional<json> StateDocument::parseText (const char* text, size_t size)
{
    if (text == nullptr)
        return std::nullopt;

    try
    {
        DepthCheck check;
        if (! json::sax_parse (text, text + size, &check, json::input_format_t::json, true))
            return std::nullopt;

        return json::parse (text, text + size);
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

std::optional<int> StateDocument::readPresetVersion (const json& document)
{
    if (! document.is_object())
        return std::nullopt;

    const auto version = document.find ("version");
    if (version == document.end() || ! version->is_object())
        return std::nullopt;

    const auto number = version->find ("preset_version");
    if (number == version->end() || ! number->is_number())
        return std::nullopt;

    // a fractional format number counts by its whole part, as an integer read does
    if (fitsInt (*number))
        return number->get<int>();

    // Beyond an int a format number is still a number: far above ours it is
    // a newer format (the user is told), far below an older one. Only NaN,
    // which BSON can carry, names no format at all.
    const auto value = number->get<double>();
    if (std::isnan (value))
        return std::nullopt;
    return value > 0.0 ? INT_MAX : INT_MIN;
}

juce::String StateDocument::makeUnsupportedVersionMessage (const json& document)
{
    auto field = [&document] (const char* key) -> juce::String
    {
        const auto version = document.find ("version");
        if (version != document.end() && version->is_object())
        {
            const auto value = version->find (key);
            if (value != version->end() && fitsInt (*value))
                return juce::String (value->get<int>());
        }
        // a newer format without its version fields still gets the message
        return "?";
    };

    return "The preset you're trying to load was created on Quillmarrow version "
           + field ("major") + "." + field ("minor") + "." + field ("patch")
           + ", but you're running version " + getVersionText()
           + ". Please download the latest version to load this preset.";
}

bool StateDocument::canApply (const json& document, const QuillmarrowAudioProcessor& processor)
{
    if (! readPresetVersion (document).has_value() || ! depthWithinLimit (document))
        return false;

    for (const auto* key : { "audio_params", "non_audio", "mseg_data", "modulation" })
        if (! document.contains (key))
            return false;

    return parametersApply (document["audio_params"], processor)
        && propertiesApply (document["non_audio"], processor)
        && curvesApply (document["mseg_data"])
        && modulationApplies (document["modulation"]);
}

juce::ValueTree StateDocument::findSection (const QuillmarrowAudioProcessor& processor, const char* name)
{
    return processor.parameters.state.getChildWithName (name);
}

int StateDocument::findProperty (const juce::ValueTree& tree, const std::string& key)
{
    if (key.empty())
        return -1;

    const auto name = fromKey (key);
    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (tree.getPropertyName (i).toString() == name)
            return i;
    return -1;
}

} // namespace brlg
