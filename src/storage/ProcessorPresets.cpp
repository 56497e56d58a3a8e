// The processor's preset operations: metadata and loading of preset files
// and embedded presets. They sit with the other file-format code.
#include "StateDocument.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"

namespace brlg
{

void QuillmarrowAudioProcessor::setPresetInfo (const juce::String& name, const juce::String& author,
                                               const juce::String& comment, const juce::String& category)
{
    stringTree.setProperty (ids::presetName, name, nullptr);
    stringTree.setProperty (ids::presetAuthor, author, nullptr);
    stringTree.setProperty (ids::presetComment, comment, nullptr);
    stringTree.setProperty (ids::presetCategory, category, nullptr);
}

void QuillmarrowAudioProcessor::loadPresetFile (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;
    const juce::File file (path);
    if (! file.existsAsFile())
        return;

    juce::MemoryBlock bytes;
    if (file.loadFileAsData (bytes))
        loadPresetFromMemory (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
}

void QuillmarrowAudioProcessor::loadPresetFromMemory (const char* data, int size)
{
    if (data == nullptr || size <= 0)
        return;
    // a parse error stops here: nothing has been applied yet
    if (auto document = StateDocument::parseText (data, (size_t) size))
        loadStateFromJson (*document);
}

} // namespace brlg
