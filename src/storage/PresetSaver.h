#pragma once

#include "PresetFiles.h"
#include <juce_core/juce_core.h>
#include <functional>
#include <memory>

namespace brlg
{

class QuillmarrowAudioProcessor;
class PresetDatabase;

// What the save panel's fields hold.
struct PresetFields
{
    juce::String name, author, comment, category;

    bool operator== (const PresetFields& o) const
    {
        return name == o.name && author == o.author && comment == o.comment && category == o.category;
    }
};

// True while the save button must do nothing: the name or the author is
// empty, or the name cannot name a preset file.
bool hasMissingField (const PresetFields& fields);

// Saves the current sound as a user preset: remembers the author for the next
// save, stamps the metadata into the state, writes the preset file (asking
// before an overwrite) and indexes it. onFinished runs afterwards with the
// outcome, also when the user refused the overwrite, for the panel to refresh
// the browser and close or stay. A write that failed gives the sound back the
// name, author, comment and category it had, since nothing was saved under the
// new ones. Returns false (and does nothing) while a field is missing.
bool savePreset (QuillmarrowAudioProcessor& processor, std::weak_ptr<PresetDatabase> database,
                 const PresetFields& fields, std::function<void (WriteOutcome)> onFinished = {});

} // namespace brlg
