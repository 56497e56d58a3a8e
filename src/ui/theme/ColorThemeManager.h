#pragma once

#include <juce_graphics/juce_graphics.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace brlg
{

// The process-wide colour theme: named sections of named opaque colours,
// parsed once from the embedded default theme and shared by every editor.
// Used on the message thread only.
class ColorThemeManager
{
public:
    static ColorThemeManager& getInstance();

    // Makes the given JSON text the current theme. Text that does not parse
    // leaves an empty theme.
    void loadTheme (const char* jsonText, int length);

    bool hasColour (const std::string& section, const std::string& key) const;

    // The colour of the entry. A missing entry asks whether to create it and
    // answers hot pink for this request, whatever the answer.
    juce::Colour getColour (const std::string& section, const std::string& key);

    // Asks (asynchronously, through the dialogs layer) whether to add the
    // missing entry; OK adds it as deep pink, Cancel leaves the theme alone.
    void askToCreateColour (const std::string& section, const std::string& key);

    static juce::Colour colourFromJson (const nlohmann::json& entry);

    static constexpr juce::uint32 missingColour = 0xffff69b4;  // (255, 105, 180)
    static constexpr juce::uint32 createdColour = 0xffff1493;  // (255, 20, 147)

private:
    ColorThemeManager();
    void createColour (const std::string& section, const std::string& key);

    nlohmann::json theme = nlohmann::json::object();
    // entries whose question is on screen, so a repaint storm asks only once
    std::set<std::string> pendingQuestions;

    JUCE_DECLARE_NON_COPYABLE (ColorThemeManager)
};

} // namespace brlg
