// The processor's preset operations: metadata and loading of preset files
// and embedded presets. They sit with the other file-format code.
#include "StateDocument.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"

namespace brlg
{

// Stamps the processor's own "string" child through the static overload below.
void QuillmarrowAudioProcessor::setPresetInfo (const juce::String& name, const juce::String& author,
                                               const juce::String& comment, const juce::String& category)
{
    setPresetInfo (stringTree, name, author, comment, category);
}

// Takes any tree handle, so a caller holding one can restore metadata without the processor.
void QuillmarrowAudioProcessor::setPresetInfo (juce::ValueTree stringChild, const juce::String& name,
                                               const juce::String& author, const juce::String& comment,
                                               const juce::String& category)
{
    // No undo manager is given, so these edits are not undoable; each setProperty notifies the
    // tree's listeners separately.
    stringChild.setProperty (ids::presetName, name, nullptr);
    stringChild.setProperty (ids::presetAuthor, author, nullptr);
    stringChild.setProperty (ids::presetComment, comment, nullptr);
    stringChild.setProperty (ids::presetCategory, category, nullptr);
}

void QuillmarrowAudioProcessor::loadPresetFile (const juce::String& path)
{
    // Relative paths are refused rather than resolved against the working directory.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;
    const juce::File file (path);
    if (! file.existsAsFile())
        return;

    juce::MemoryBlock bytes;
    // A file that cannot be read is ignored silently and the current state stays.
    if (file.loadFileAsData (bytes))
        loadPresetFromMemory (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
}

void QuillmarrowAudioProcessor::loadPresetFromMemory (const char* data, int size)
{
    // Null or empty data returns before parsing; after a successful parse, loadStateFromJson still
    // checks the version and canApply before anything changes.
    if (data == nullptr || size <= 0)
        return;
    // a parse error stops here: nothing has been applied yet
    if (auto document = StateDocument::parseText (data, (size_t) size))
        loadStateFromJson (*document);
}

} // namespace brlg
