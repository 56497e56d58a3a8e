/*
 * Holds one process-wide JSON theme, loaded from the embedded default on first use, and turns its
 * entries into colours. A lookup of a missing entry returns the missing-colour constant and opens
 * at most one asynchronous question per section and key through the dialogs layer. An OK answer
 * adds the entry, so later lookups find it.
 */
#include "ColorThemeManager.h"
#include "storage/Dialogs.h"
#include "storage/Resources.h"

namespace brlg
{

ColorThemeManager& ColorThemeManager::getInstance()
{
    // This function-local static is built once, on the first call, and lives until the program
    // exits, which the answer callback's captured this relies on.
    static ColorThemeManager instance;
    return instance;
}

ColorThemeManager::ColorThemeManager()
{
    int size = 0;
    if (const auto* data = getNamedResource ("default_theme_json", size))
        loadTheme (data, size);
}

void ColorThemeManager::loadTheme (const char* jsonText, int length)
{
    if (jsonText == nullptr || length <= 0)
    {
        // Null or empty text gives an empty theme, so every lookup misses and asks.
        theme = nlohmann::json::object();
        return;
    }
    // a document that does not parse leaves an empty theme, not an exception
    theme = nlohmann::json::parse (jsonText, jsonText + length, nullptr, false);
    if (! theme.is_object())
        theme = nlohmann::json::object();
}

bool ColorThemeManager::hasColour (const std::string& section, const std::string& key) const
{
    const auto s = theme.find (section);
    return s != theme.end() && s->is_object() && s->contains (key);
}

juce::Colour ColorThemeManager::colourFromJson (const nlohmann::json& entry)
{
    // a malformed entry reads as the missing-colour pink rather than throwing
    if (! entry.is_array() || entry.size() < 3 || ! entry[0].is_number() || ! entry[1].is_number() || ! entry[2].is_number())
    {
        jassertfalse;
        return juce::Colour (missingColour);
    }
    // Only the low 8 bits of each number count, so 300 reads as 44; a non-integer is truncated by
    // get<long long>, and elements past the third are ignored.
    const auto channel = [&] (size_t i) { return static_cast<juce::uint8> (entry[i].get<long long>() & 0xff); };
    return juce::Colour (channel (0), channel (1), channel (2));
}

juce::Colour ColorThemeManager::getColour (const std::string& section, const std::string& key)
{
    // hasColour is checked first so that operator[] never inserts an empty section or key into the
    // theme.
    if (hasColour (section, key))
        return colourFromJson (theme[section][key]);

    askToCreateColour (section, key);
    return juce::Colour (missingColour);
}

void ColorThemeManager::askToCreateColour (const std::string& section, const std::string& key)
{
    const auto id = section + '\n' + key;
    // While a question for the same entry is open, insert fails and no second dialog opens.
    if (! pendingQuestions.insert (id).second)
        return;

    Dialogs::getInstance().askQuestion ("Accessing Unknown Color!",
                                        "Do you want to create color " + juce::String (section) + ", " + juce::String (key),
                                        "OK", "Cancel",
                                        [this, section, key, id] (bool ok)
                                        {
                                            // The id is erased before the answer is acted on, so
                                            // after Cancel the next lookup of the same entry asks
                                            // again.
                                            pendingQuestions.erase (id);
                                            if (ok)
                                                createColour (section, key);
                                        });
}

void ColorThemeManager::createColour (const std::string& section, const std::string& key)
{
    auto& s = theme[section];
    if (! s.is_object())
        s = nlohmann::json::object();
    if (! s.contains (key))
        s[key] = { 255, 20, 147 };
}

} // namespace brlg
